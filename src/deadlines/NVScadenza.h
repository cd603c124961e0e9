#pragma once

#include "NVCampoData.h"
#include "NVRigaModulo.h"
#include "NVScadenze.h"
#include "NVScrittura.h"

#include <QString>
#include <QWidget>

class NVFinestra;
class NVsql;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTextEdit;

// Enters a new payment deadline (mode 0, while the main window holds the
// deadline section) or changes the one opened from the deadline list
// (mode 1), in `scadenze`.
class NVScadenza : public QWidget
{
    Q_OBJECT

public:
    explicit NVScadenza(QWidget* parent);

    void setModo(int valore) { modo = valore; }
    bool isModo(int valore) const { return modo == valore; }
    void setScadenzaID(const QString& chiave) { scadenzaID = chiave; }
    // Captions of a new deadline, and the form emptied.
    void preparaInserimento();
    // Captions of a loaded deadline; the fields stay as loaded.
    void preparaModifica();
    void pulisciCampi();
    // Lists the suppliers after "no supplier" and selects `chiave`, or "no
    // supplier" when it is not listed.
    void caricaFornitori(const QString& chiave);
    bool visScadenza(const QString& chiave);
    // True when a field is wrong, after its message.
    bool controllaDati();

    QGroupBox* gruppo;
    QPushButton* pulsante;

public slots:
    void addScadenza();

private:
    QLabel* etichetta(const QString& testo, int x, int y);
    NVScadenze::Scadenza valori() const;
    // The deadline's row as the form holds it (NVRigaModulo).
    NVRigaModulo::Riga riga() const;
    // "La scadenza «Bolletta luce» del 15/12/2026", as typed.
    NVScrittura::Descrizione descrizione() const;
    NVScrittura::Verdetto scrivi();
    bool inAttesa();
    bool inserisci();
    bool aggiorna();
    // The insert mode's button and title.
    void mostraInserimento();
    void mostraNuova();
    void mostraSalvata(const QString& chiave);
    void nonAggiornata(const QString& chiave);
    bool avvisa(const QString& testo, QWidget* campo);

    QComboBox* comboFornitore;
    QComboBox* comboStato;
    QLineEdit* campoDescrizione;
    QLineEdit* campoSomma;
    NVCampoData* editData;
    QTextEdit* campoNote;
    NVFinestra* finestra;
    NVsql* sql;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    QString scadenzaID;
    // The saves of the deadline shown, whose answer may be lost.
    NVScrittura scrittura{QStringLiteral("scadenze"), QStringLiteral("scadenzaID")};
    int modo = 0;
};
