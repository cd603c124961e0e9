#pragma once

#include <chrono>
#include <memory>
#include <mutex>

struct st_mysql;

// The heartbeat of this workstation's connections. The server ends every
// session of the program once it has heard nothing on it for
// NVConnessione::secondiInattivita, whatever the session holds (the till, a
// section, table locks): a workstation frozen, suspended or gone frees what
// it held within that bound, with no setting on the server. While the
// program runs, a thread of its own sends a ping ("DO 0") on every open
// connection that has been idle for `secondiBattito`, so the connections it
// keeps (the lock connections holding a section or the till, those parked
// for their next use, the one kept for one-shot statements) live through any
// pause of the user, and through an action of the program that keeps the
// main thread busy (a long statistics query, a long print): the thread needs
// neither the event loop nor the main thread. It speaks only while the
// window lives, though (NVPolso): once the window's event loop has stood
// still for NVPolso::secondiFermo, the heartbeat falls silent with it, and
// a window that hangs frees what it held as a frozen workstation does.
//
// Each connection shares a `Linea` with the heartbeat: whoever uses the
// handle holds its mutex, so the heartbeat never speaks on a connection in
// use (it only tries the mutex, and passes on when it is taken) nor on one
// whose result set is still to be read. The heartbeat closes nothing: a
// connection whose ping went unanswered, or was answered by a close, is
// marked, and the program drops it at its next use as it drops one found
// lost by a statement. A ping it confirmed leaves the connection trusted
// for NVConnessione::secondiRiposo: the next statement needs no ping of its
// own.
class NVBattito
{
public:
    using Orologio = std::chrono::steady_clock;
    // A connection's state as the heartbeat left it.
    enum class Stato { sana, chiusa, muta };

    struct Linea {
        std::recursive_mutex uso;
        // The rest is read and written only under `uso`.
        st_mysql* mysql = nullptr;
        Orologio::time_point ultimoUso = Orologio::now();
        // A result set is still to be read: nothing else may be sent.
        bool inSospeso = false;
        Stato stato = Stato::sana;
    };

    // An idle connection is pinged once it has been idle this long: within
    // NVConnessione::secondiInattivita twice over.
    static constexpr int secondiBattito = 8;
    // The heartbeat waits this long for the answer to its ping.
    static constexpr int millisecondiRisposta = 2000;

    // The heartbeat looks after the connection as long as the line lives;
    // the first call starts its thread.
    static void iscrivi(const std::shared_ptr<Linea>& linea);
    // Pings the line's connection ("DO 0") and waits `millisecondi` for the
    // answer: sana when it came (the line's use is then confirmed now),
    // muta when it did not, chiusa when the link was found closed. Called
    // under the line's `uso`; the line's `stato` is left to the caller.
    static Stato ping(Linea& linea, int millisecondi);

private:
    static void ciclo();
    static void battito(Linea& linea);
};
