#pragma once

#include "NVGriglia.h"

// The supplier list: searches `fornitori`, opens suppliers, shows their
// warehouse, prints the list and the header sheets, and deletes a supplier
// together with its return addresses.
class NVGrigliaFor : public NVGriglia
{
    Q_OBJECT

public:
    explicit NVGrigliaFor(QWidget* parent);

    // Deletes the supplier only while no D.D.T., deadline or piece names it.
    static QString istruzioneCancellazione(const QString& chiave);

    QPushButton* pulsanteIntestazioni;
    QAction* azioneMagazzino;

public slots:
    void visFornitori();
    void delFornitori();

protected:
    void cerca() override { visFornitori(); }
    void cancella() override { delFornitori(); }

private:
    enum class Cancellazione { Fatta, Nessuna, Errore };
    static QStringList riga(const NVRisultato& r);
    QList<Riferimento> riferimenti(const QString& chiave) const;
    void eliminaFornitore(const QString& chiave);
    Cancellazione cancellaInsieme(NVsql* connessione, const QString& chiave, QString* errata);

    QMessageBox* msgErrore;
};
