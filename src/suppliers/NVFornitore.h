#pragma once

#include "NVModuloIndirizzo.h"

#include <QWidget>

class NVDialogIndirReso;
class QTableWidget;

// Enters a new supplier (mode 0) or changes the one opened from the supplier
// grid (mode 1), in `fornitori`. In mode 1 it also lists, adds, opens and
// deletes the supplier's return addresses.
class NVFornitore : public QWidget, public NVModuloIndirizzo
{
    Q_OBJECT

public:
    explicit NVFornitore(QWidget* parent);

    bool visFornitore(const QString& chiave);
    bool controllaDati() override;
    void setFornitoreID(const QString& chiave) { fornitoreID = chiave; }
    void preparaInserimento();
    void preparaModifica();
    void visIndirizziReso();

    // Deletes the return address only while no D.D.T. uses it.
    static QString istruzioneCancellazioneReso(const QString& chiave);

public slots:
    void delIndirReso();
    void addFornitore();
    void addIndirReso();
    void editIndirReso();
    void cercaProvincia() { lookupProvincia(); }
    void cercaCAP() { lookupCAP(); }

private:
    void creaCampi();
    void creaSezioneIndirizzi();
    QList<QLineEdit*> campi() const override;
    bool inserisci() override;
    bool aggiorna() override;
    bool mostraRiga(const QString& chiave) override { return visFornitore(chiave); }
    void mostraSalvato(const QString& chiave) override;
    void mostraNuovo() override;
    // The columns of the form's fields, in their order.
    static const QStringList& colonne();
    bool indirizzoUsato(const QString& chiave);
    void mostraSezioneIndirizzi(bool mostra);

    QPushButton* pulsanteAggiungiIndirizzo;
    QPushButton* pulsanteVisualizzaIndirizzo;
    QPushButton* pulsanteCancellaIndirizzo;
    QLineEdit* campoEtichetta;
    QLineEdit* campoPiva;
    QLineEdit* campoCf;
    QLineEdit* campoBanca;
    QLineEdit* campoAbi;
    QLineEdit* campoCab;
    QLineEdit* campoCin;
    QLineEdit* campoCc;
    QLineEdit* campoSitoweb;
    QTableWidget* tabellaIndirizzi;
    NVDialogIndirReso* dialogIndirReso;
    QMessageBox* msgScegli;
    QString fornitoreID;
    QLabel* etichettaIndirizzi;
};
