#pragma once

#include "NVGriglia.h"

class QComboBox;

// The list of saved invoices, filtered by customer, number, goods type and
// receipt number, newest first. Viewing and printing belong to the main
// window; deleting is allowed for the newest invoice alone and runs under
// ".fatture", taken on a connection of the grid's own.
class NVGrigliaFat : public NVGriglia
{
    Q_OBJECT

public:
    explicit NVGrigliaFat(QWidget* parent);

    bool caricaClienti(const QString& id);
    void ridimensiona(int w, int h) override;

    QComboBox* comboClienti;
    QLineEdit* editNumero;
    QLineEdit* editTipologia;
    QLineEdit* editScontrino;

public slots:
    void visFatture(int indice);
    void visFatture();
    void delFatture();
    void resRicerca() override;

protected:
    void cerca() override { visFatture(); }
    void cancella() override { delFatture(); }

private:
    QString istruzioneRicerca() const;
    enum class Esito { Fatta, NonUltima, Errore };
    Esito elimina(const QString& chiave, QString* errore);

    NVsql* sqlLock;
    QMessageBox* msgErrore;
};
