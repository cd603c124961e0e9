#pragma once

#include "FintoModale.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <type_traits>

class QComboBox;

// Look-ups shared by the widget tests. A missing widget fails the running
// test through QtTest with the name it was looked up by; the test then goes
// on with a throw-away widget of the same type and ends cleanly instead of
// crashing the whole program.
namespace NVTest {

// What a box says of a failed statement: refused by the server, given up
// waiting for another workstation, or the server gone. Never the statement.
inline const QString queryErrata =
    QStringLiteral("Query errata!\nL'operazione non è stata eseguita: i dettagli sono nel registro del programma.");
inline const QString archivioOccupato =
    QStringLiteral("L'archivio è in uso da un'altra postazione.\nRiprova tra qualche istante.");
inline const QString serverIrraggiungibile =
    QStringLiteral("Il server del database non è raggiungibile.\nRiprova tra qualche istante.");
inline const QString serverPieno =
    QStringLiteral("Il server del database ha raggiunto il numero massimo di connessioni.\nChiudi il programma su "
                   "un'altra postazione o chiedi all'amministratore del server di aumentarlo, poi riprova.");
inline const QString utenteBloccato =
    QStringLiteral("L'utente del programma è bloccato sul server del database, come durante il ripristino di una "
                   "copia di sicurezza.\nRiprova quando il ripristino è finito; se nessun ripristino è in corso, "
                   "chiedi all'amministratore del server di sbloccarlo.");

// The bound of a test's wait for an event the program or the server owes it
// (a lock given back, a session ended, a row written once the server goes
// on): far beyond how long it takes on a loaded machine, so that only its
// absence fails the test. QTRY_COMPARE_WITH_TIMEOUT(..., NVTest::limiteEvento).
constexpr int limiteEvento = 60000;

// The turns of a test's 20 ms timer that may come between a click on
// "Annulla" and the box that tells the end of a work apart from the window
// (NVInDisparte), which looks at it every tenth of a second and stops it at
// the first look after the click: that look comes within five of them; a
// stop that finds a file taking its name waits `attesaMs` more for it. A
// loop held back by a loaded machine fires each due timer once when it goes
// on, so the count does not grow with the load; a stop heard at a later
// look, or once a hung call returns, takes many more.
constexpr int giriAllAnnulla(int attesaMs = 0)
{
    return 15 + attesaMs / 20;
}

// Expects the program's log to name a connection refused with the server's
// text matching `motivo` (a regular expression); the test fails if it is
// never logged.
void attendiConnessioneNelRegistro(const QString& motivo);

// Expects the program's log to name a failed statement that contains
// `istruzione` (a regular expression when `modello`); the test fails if it
// is never logged.
void attendiNelRegistro(const QString& istruzione, bool modello = false);

void segnalaMancante(const char* classe, const QString& nome);

// The child of `genitore` of type T named `nome`. For a type without a
// default constructor a missing child gives null: QVERIFY such a pointer.
template <class T> T* figlio(QObject* genitore, const QString& nome)
{
    if (T* trovato = genitore->findChild<T*>(nome))
        return trovato;
    segnalaMancante(T::staticMetaObject.className(), nome);
    if constexpr (std::is_default_constructible_v<T>) {
        T* sostituto = new T;
        if constexpr (std::is_base_of_v<QWidget, T>)
            sostituto->setParent(qobject_cast<QWidget*>(genitore));
        else
            sostituto->setParent(genitore);
        return sostituto;
    } else {
        return nullptr;
    }
}

template <class T> T* figlio(QObject* genitore, const char* nome)
{
    return figlio<T>(genitore, QLatin1String(nome));
}

// The line edit named `nome`.
QLineEdit* campo(QObject* genitore, const QString& nome);

// Types `testo` into the emptied field key by key, as the user does: what
// the field keeps is what it lets through.
void scrivi(QLineEdit* campo, const QString& testo);
// The same in a date field: all its text selected (as a triple click does),
// then the keys.
void scriviData(QDateEdit* campo, const QString& testo);
// Shows the window of `w` and makes it the active one, so that clicks and
// Tab move the keyboard focus as they do for the user; false when it could
// not be activated.
bool attiva(QWidget* w);
// Types into a date field of the active window as the user does: a click
// into it, Ctrl+A, then the keys over the selection.
void digitaData(QDateEdit* campo, const QString& testo);
// Types each of `testi` into the date field that way and clicks `pulsante`
// with the mouse after each, which takes the focus from the field; the
// texts of the boxes the clicks showed.
QStringList dateEClic(FintoModale& modale, QDateEdit* campo, QAbstractButton* pulsante, const QStringList& testi);

// Clicks the push button named `nome`.
void clicca(QObject* genitore, const QString& nome);

// The text of a cell; an empty cell reads "<vuota>".
QString cella(const QTableWidget* tabella, int r, int c);

// The texts of column `c`, top to bottom; an empty cell reads "<vuota>".
QStringList colonna(const QTableWidget* tabella, int c);

// The entries of a combo box, top to bottom.
QStringList voci(const QComboBox* combo);

// The first row whose cell in column `c` reads `testo`, -1 when none.
int riga(const QTableWidget* tabella, const QString& testo, int c = 0);

// Selects the row whose first cell reads `chiave`, as a click on it does;
// nothing when no row does.
void scegliRiga(QTableWidget* tabella, const QString& chiave);

// Makes the cell in column `c` of the row whose first cell reads `chiave`
// the current one, as a click on it does; nothing when no row does.
void vaiACella(QTableWidget* tabella, const QString& chiave, int c);

// The columns of a grid's delete cases, as `risposta` (the answer to the
// question), `riferimento` (a statement run before), `lock` (a section held
// by another workstation) and `messaggio` (the box after the question, none
// when empty), with the three cases every grid has: deleted, "No", closed.
void casiCancellazione(const QString& cancellato);

// One more delete case, the question answered "Si".
void casoCancellazione(const char* nome, const QString& riferimento, const QString& lock, const QString& messaggio);

// The cases of the one-line form of a return address: columns `campi`
// (nome, indirizzo, cap, citta, provincia) and `riga`, the line.
void casiRigaReso();

// Clicks a save button, answers its question with "Si" and returns the
// texts of the boxes that followed the question.
QStringList salvaConSi(FintoModale& modale, QAbstractButton* pulsante);

// In the piece picker that `apri` opens, adds the listed pieces with these
// keys one by one, then closes it.
template <class Selettore> void prendiPezzi(FintoModale& modale, QAbstractButton* apri, const QStringList& chiavi)
{
    modale.rispondi([=](QDialog* d) {
        auto* selettore = static_cast<Selettore*>(d);
        for (const QString& chiave : chiavi) {
            const int r = riga(selettore->tabella, chiave);
            if (r >= 0) {
                selettore->tabella->setCurrentCell(r, 0);
                selettore->pulsanteAggiungiSelezionato->click();
            }
        }
        return int(QDialog::Rejected);
    });
    apri->click();
}

// In the piece picker that `apri` opens, types `testo` into its field named
// `campo` (a date field when it is one) and searches; the keys listed and the
// texts of the boxes shown by that search.
struct RicercaSelettore {
    QStringList chiavi;
    QStringList testi;
    QString digitato;
};
template <class Selettore>
RicercaSelettore cercaNelSelettore(FintoModale& modale, QAbstractButton* apri, const QString& campo,
                                   const QString& testo)
{
    RicercaSelettore esito;
    modale.rispondi([&](QDialog* d) {
        auto* selettore = static_cast<Selettore*>(d);
        if (auto* data = selettore->template findChild<QDateEdit*>(campo)) {
            scriviData(data, testo);
        } else {
            QLineEdit* edit = selettore->template findChild<QLineEdit*>(campo);
            scrivi(edit, testo);
            esito.digitato = edit->text();
        }
        const qsizetype prima = modale.visti().size();
        selettore->visMagazzino();
        for (qsizetype i = prima; i < modale.visti().size(); ++i)
            esito.testi << modale.visti().at(i).testo;
        esito.chiavi = colonna(selettore->tabella, 0);
        return int(QDialog::Rejected);
    });
    apri->click();
    return esito;
}

// Every caption of `w` that the window shows is whole: its text ends inside
// `w` and no line edit of `w` starts inside it.
void didascalieFuoriDaiCampi(const QWidget* w);

// Every label and check box among the direct children of `contenitore` shows
// its text whole: the widget is as wide as its text and no other visible
// child but a group box lies over it.
void didascalieScoperte(QWidget* contenitore);

} // namespace NVTest
