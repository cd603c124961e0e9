#pragma once

#include "NVCampoData.h"
#include "NVGriglia.h"

#include <QDate>
#include <QHash>
#include <functional>

class QCheckBox;
class QComboBox;

// The deadline list: searches `scadenze` by supplier, state, texts, amount
// and month of the due date, colours the amount by state and the due date by
// how close it is, marks deadlines paid or unpaid and deletes them.
class NVGrigliaSca : public NVGriglia
{
    Q_OBJECT

public:
    explicit NVGrigliaSca(QWidget* parent);

    // Lists the suppliers after "all" and selects `chiave`, or "all" when it
    // is not listed; true when at least one supplier was listed.
    bool caricaFornitori(const QString& chiave);

    QAction* azionePaga;
    QAction* azioneNonPaga;

public slots:
    void visScadenze();
    void delScadenze();
    void pagaScadenze();
    void nonPagaScadenze();
    // Every filter back to its first value, then one search.
    void resRicerca() override;

protected:
    void cerca() override { visScadenze(); }
    void cancella() override { delScadenze(); }

private:
    struct Stato {
        QString pagamento;
        QDate scadenza;
    };
    QString erroreMese();
    QStringList riga(const NVRisultato& r);
    void colora();
    // Asks, runs the statement on the current deadline and says how it went.
    void agisci(const QString& domanda, const std::function<QString(const QString&)>& istruzione, const QString& fatto);

    QLineEdit* campoNote;
    QLineEdit* campoSomma;
    QLineEdit* campoDescrizione;
    // The month filter, typed as month and year ("marzo 2026", "03/2026").
    NVCampoData* editMese;
    QCheckBox* checkMesi;
    QComboBox* comboFornitore;
    QComboBox* comboStato;
    QHash<QString, Stato> stati;
};
