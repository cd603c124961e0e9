#pragma once

#include <QByteArray>
#include <QList>
#include <chrono>

// The sessions this workstation left on a server without closing them: a
// connection dropped because the server or the link stopped answering may
// still be open on the server, with the till or a section it held, until
// the server notices that this end is gone. The next connection that
// reaches the server ends them (see NVConnessione), so the workstation gets
// its own locks back at once when the link returns.
class NVAbbandonate
{
public:
    using Istante = std::chrono::steady_clock::time_point;

    struct Sessione {
        // The server's id of the session, and when this end began to open it.
        quint64 id = 0;
        Istante apertura;
    };

    // `server` names the server as the settings do ("host:port").
    static void aggiungi(const QByteArray& server, const Sessione& sessione);
    // Takes out the sessions left on `server`.
    static QList<Sessione> prendi(const QByteArray& server);
    // Whether an id given by a server that has been up for `secondiServer`
    // seconds can still be the session opened at `apertura`: a server
    // started after that moment gives its ids anew, and the same number
    // then names another workstation's session. Whole seconds are compared
    // so that a doubt never ends a session.
    static bool stessaVita(const Sessione& sessione, qint64 secondiServer, Istante adesso);
};
