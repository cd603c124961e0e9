#pragma once

#include "NVModuloIndirizzo.h"

#include <QWidget>

// The shop's own company data: the single row of `aziende`, key 1. Shown in
// insert mode on the first run, when the row is missing, and in edit mode
// from the company menu entry.
class NVAzienda : public QWidget, public NVModuloIndirizzo
{
    Q_OBJECT

public:
    explicit NVAzienda(QWidget* parent);

    bool visAzienda(const QString& chiave);
    // Mode 0, "Inserisci": the company to insert, with what the form holds.
    void preparaInserimento();
    bool controllaDati() override;
    void setAziendaID(const QString& chiave) { aziendaID = chiave; }

    QPushButton* pulsanteIntestazioni;

public slots:
    void addAzienda();
    void cercaProvincia() { lookupProvincia(); }
    void cercaCAP() { lookupCAP(); }

private:
    QList<QLineEdit*> campi() const override;
    // The columns the form writes, in their order, and their values.
    static const QStringList& colonne();
    QStringList valori() const;
    bool inserisci() override;
    bool aggiorna() override;
    bool mostraRiga(const QString& chiave) override { return visAzienda(chiave); }
    void mostraSalvato(const QString& chiave) override;
    void mostraNuovo() override { preparaInserimento(); }
    void mostraMenu(bool dopoInserimento);

    QLineEdit* campoPiva;
    QLineEdit* campoSitoweb;
    QString aziendaID;
};
