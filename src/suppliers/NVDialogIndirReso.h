#pragma once

#include "NVModuloIndirizzo.h"

#include <QDialog>

// Enters (mode 0) or changes (mode 1) one address to which goods go back to
// a supplier, in `indirizzi_reso`. The supplier form opens it and sets its
// mode and keys each time.
class NVDialogIndirReso : public QDialog, public NVModuloIndirizzo
{
    Q_OBJECT

public:
    explicit NVDialogIndirReso(QWidget* parent);

    void setFornitoreID(const QString& chiave) { fornitoreID = chiave; }
    void setIndirResoID(const QString& chiave) { indirResoID = chiave; }
    bool visIndirReso(const QString& chiave);
    // Mode 0, "Aggiungi": a new address of the supplier set.
    void preparaInserimento();
    // Mode 1, "Salva modifiche": the address `chiave`, once shown.
    void preparaModifica(const QString& chiave);
    bool controllaDati() override;

    QPushButton* pulsanteAnnulla;

public slots:
    void addIndirReso();
    void cercaProvincia() { lookupProvincia(); }
    void cercaCAP() { lookupCAP(); }

private:
    QList<QLineEdit*> campi() const override;
    // The columns the form's edits write, in their order.
    static QStringList colonne();
    bool inserisci() override;
    bool aggiorna() override;
    bool mostraRiga(const QString& chiave) override { return visIndirReso(chiave); }
    void mostraSalvato(const QString& chiave) override;
    void mostraNuovo() override { preparaInserimento(); }
    void aggiornaElenco();

    QString fornitoreID;
    QString indirResoID;
};
