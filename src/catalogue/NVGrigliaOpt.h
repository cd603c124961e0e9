#pragma once

#include "NVGriglia.h"

// The list of one option table at a time (colours, soles, heels or seasons,
// as the main window sets it): searches by code, description and label, and
// deletes an option that no piece carries. The search texts stay when the
// list moves to another table.
class NVGrigliaOpt : public NVGriglia
{
    Q_OBJECT

public:
    explicit NVGrigliaOpt(QWidget* parent);

    void setTabella(const QString& nome);
    void setCampoID(const QString& nome) { campoID = nome; }
    QString getTabella() const { return nomeTabella; }
    // Texts in the order code, description, label.
    static QString istruzioneRicerca(const QString& tabella, const QStringList& testi);
    // The delete carries its own reference check, so a piece loaded by another
    // workstation after the checks keeps the option.
    static QString istruzioneCancellazione(const QString& tabella, const QString& campoID, const QString& chiave);

public slots:
    void visOption();
    void delOption();

protected:
    void cerca() override { visOption(); }
    void cancella() override { delOption(); }

private:
    bool tabellaValida() const;
    QList<Riferimento> riferimenti(const QString& chiave) const;

    QLineEdit* campoCodice;
    QLineEdit* campoDescrizione;
    QLineEdit* campoEtichetta;
    QString nomeTabella;
    QString campoID;
};
