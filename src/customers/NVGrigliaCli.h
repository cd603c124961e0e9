#pragma once

#include "NVGriglia.h"

// The customer list: searches `clienti`, opens and deletes customers, and
// hands its rows to the print engine for the header sheets.
class NVGrigliaCli : public NVGriglia
{
    Q_OBJECT

public:
    explicit NVGrigliaCli(QWidget* parent);

    // Deletes the customer only while no invoice and no piece names it.
    static QString istruzioneCancellazione(const QString& chiave);

    QPushButton* pulsanteIntestazioni;

public slots:
    void visClienti();
    void delClienti();

protected:
    void cerca() override { visClienti(); }
    void cancella() override { delClienti(); }

private:
    static QStringList riga(const NVRisultato& r);
    QList<Riferimento> riferimenti(const QString& chiave) const;
    void eliminaCliente(const QString& chiave);
};
