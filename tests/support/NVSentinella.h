#pragma once

#include "NVCampoLetto.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

struct NVImpostazioni;
struct st_mysql;

// Another workstation that acts while the test's thread is held inside the
// program: a save that waits for a lock this one holds, a statement to be
// ended on the server while it runs. It runs on a thread of its own, over a
// raw client connection of its own, and touches nothing else: no Qt object,
// none of the program's connections or state, no QtTest call. What it saw
// and whatever went wrong are reported on the test's thread by fine().
//
//     NVSentinella altra(db.impostazioni());
//     QVERIFY(altra.esegui("LOCK TABLES scadenze WRITE"));
//     altra.quando("SELECT ID FROM information_schema.PROCESSLIST WHERE ...",
//                  [](NVSentinella& s, const QByteArray& id) { s.esegui("KILL " + id); });
//     modulo.pulsante->click();   // held until the KILL
//     QVERIFY(altra.fine());
class NVSentinella
{
public:
    using Azione = std::function<void(NVSentinella&, const QByteArray& campo)>;

    // Opens the connection on the test's thread; the test fails when the
    // server refuses it (and every statement fails after).
    explicit NVSentinella(const NVImpostazioni& imp);
    ~NVSentinella();
    NVSentinella(const NVSentinella&) = delete;
    NVSentinella& operator=(const NVSentinella&) = delete;

    // Runs a statement and drops its result: on the test's thread before
    // quando() (taking a lock, opening a transaction) or after fine(), or on
    // its own thread in quando()'s action. False when refused; the first
    // error is kept for fine().
    bool esegui(const QByteArray& istruzione);
    // The first field of the first row of a query, from the same places.
    NVCampoLetto leggi(const QByteArray& istruzione);
    // On its own thread, asks `domanda` every 10 ms until it gives a row
    // whose first field is not NULL; then runs `azione` with that field. It
    // gives up when fine() is called first, or after `limite`.
    void quando(const QByteArray& domanda, Azione azione, std::chrono::milliseconds limite = std::chrono::minutes(2));
    // On the test's thread: stops waiting and joins the thread. Fails the
    // test and returns false unless the row came and every statement
    // succeeded: QVERIFY(altra.fine()).
    [[nodiscard]] bool fine();
    // The row came and the action ran (once fine() has returned).
    bool vista() const { return arrivata; }

private:
    bool invia(const QByteArray& istruzione);
    void annota(const QByteArray& istruzione);

    st_mysql* mysql = nullptr;
    std::thread filo;
    std::atomic<bool> basta{false};
    std::atomic<bool> arrivata{false};
    QByteArray domandaAttesa;
    QString errore;
};
