#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class NVFinestra;
class NVRisultato;
class NVsql;
class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTableWidget;

// What the search screens have in common: a result table over a search box,
// the side buttons, the context menu, listing with the user's sort kept,
// and the pieces of a guarded delete.
class NVGriglia : public QWidget
{
    Q_OBJECT

public:
    // Lays the screen out for the main window's size.
    virtual void ridimensiona(int w, int h);

    QTableWidget* tabella;
    QPushButton* pulsanteVisualizza;
    QPushButton* pulsanteCancella;
    QPushButton* pulsanteCerca;
    QPushButton* pulsanteAzzera;
    QPushButton* pulsanteStampa;
    QAction* azioneVisualizza;
    QAction* azioneCancella;

public slots:
    // Empties the search texts, then lists.
    virtual void resRicerca();

protected:
    // `cosa` names the record in the action texts: "il cliente selezionato".
    NVGriglia(QWidget* parent, const QString& titoloRicerca, const QString& cosa);

    // The slots of the concrete grid behind "Cerca" and "Cancella".
    virtual void cerca() = 0;
    virtual void cancella() = 0;

    void contextMenuEvent(QContextMenuEvent* evento) override;

    QLineEdit* campoRicerca(const char* nome, const QString& etichetta, int xEtichetta, int y, int xCampo,
                            int larghezza, int massimo);
    // The seven search fields of the customer and supplier lists, placed
    // alike and read in the order NVRicerca::anagrafica expects.
    void creaRicercaAnagrafica();
    // The table of those lists: `titoli` and `larghezze`, then the street and
    // the town lines for the print engine's header sheets, hidden.
    void configuraTabellaAnagrafica(QStringList titoli, QList<int> larghezze);
    static QStringList testiRicerca(const QList<QLineEdit*>& campi);
    // Sets the keyboard focus chain to follow `ordine`.
    static void ordinaTab(const QList<QWidget*>& ordine);
    QPushButton* pulsanteLaterale(const char* nome, const QString& icona, const QString& testo);
    void configuraTabella(const QStringList& titoli, const QList<int>& larghezze);
    // A filter choice: `tutti` (key "0") first, then the key and name of each
    // row of `istruzione`; `id` stays chosen when it is listed. True when any
    // row was listed.
    bool caricaScelta(QComboBox* combo, const QString& tutti, const QString& istruzione, const QString& id);

    // Runs the select and shows one row per record; `nessuno` when nothing
    // matched and the information box is not already open.
    using Riga = std::function<QStringList(const NVRisultato&)>;
    void elenca(const QString& istruzione, const Riga& riga, const QString& nessuno);
    // The same for the rows of `nomeTabella` that the search fields of the
    // customer and supplier lists select.
    void elencaAnagrafica(const QString& nomeTabella, const Riga& riga, const QString& nessuno);

    // The key of the current row, after the not-selected message and the
    // question; empty when the delete must not go on. Only "Si" goes on:
    // Esc and the close button mean "No".
    QString chiaveDaCancellare(const QString& nessunoSelezionato, const QString& domanda);

    struct Riferimento {
        QString istruzione;
        QString messaggio;
    };
    enum class Esito { Nessuno, Trovato, Errore };
    // The first check that finds a row shows its message.
    Esito cercaRiferimenti(const QList<Riferimento>& riferimenti);
    // Tests, without taking them, the section locks of the other workstations
    // on the main window's lock connection, which is closed again after.
    bool lockLiberi(const QStringList& suffissi);
    NVsql* connessioneLock() const;

    int colonne = 0;
    NVFinestra* finestra;
    NVsql* sql;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    QMessageBox* msgScegli;
    QGroupBox* gruppoRicerca;
    QList<QPushButton*> laterali;
    QList<QAction*> menu;
    QList<QLineEdit*> campiAnagrafica;
};
