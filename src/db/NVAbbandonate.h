#pragma once

#include <QByteArray>
#include <QList>

// The sessions this workstation left on a server without closing them: a
// connection dropped because the server or the link stopped answering may
// still be open on the server, with the till or a section it held, until
// the server notices that this end is gone. The next connection that
// reaches the server ends them (see NVConnessione), so the workstation gets
// its own locks back at once when the link returns.
//
// A session is known by its marker, a named lock of a unique name that
// every connection takes as it opens: the server tells which session still
// holds it (IS_USED_LOCK), and none does once that session has ended or the
// server has been restarted. No clock and no session number is trusted, so
// a session of another workstation is never taken for one of ours.
//
// The markers are kept in the file `nomeFile` of the working directory,
// beside config.cfg, one "host:port marker" a line: a program started
// again after a crash or an outage ends the sessions its earlier run left.
// Every instance of the program started in that directory shares the file:
// each change is made under its lock (NVFileCondiviso), and a rewrite that
// fails leaves the file as it was.
class NVAbbandonate
{
public:
    static constexpr const char* nomeFile = "sessioni_lasciate.txt";

    // `server` names the server as the settings do ("host:port").
    // False (logged) when the marker could not be recorded.
    static bool aggiungi(const QByteArray& server, const QByteArray& marcatore);
    // Takes out the markers of the sessions left on `server`; none when the
    // file could not be rewritten without them.
    static QList<QByteArray> prendi(const QByteArray& server);
};
