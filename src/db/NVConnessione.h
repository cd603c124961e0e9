#pragma once

#include "NVImpostazioni.h"
#include "NVRisultato.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

struct st_mysql;

// One client connection to the server. Every connection speaks utf8mb4,
// runs with the same non-strict session sql_mode with backslash escapes on,
// waits at most `secondiAttesa` for a lock another workstation holds (table,
// metadata or row lock), and never reconnects by itself: a silent reconnect
// would drop the named locks and table locks that the connection holds.
class NVConnessione
{
public:
    static constexpr const char* sqlMode = "NO_ENGINE_SUBSTITUTION";
    // The bound of every wait on another workstation's lock, in seconds.
    static constexpr int secondiAttesa = 5;

    NVConnessione();
    ~NVConnessione();
    NVConnessione(const NVConnessione&) = delete;
    NVConnessione& operator=(const NVConnessione&) = delete;

    // Connects with the settings; conDb false connects to the server alone.
    bool apri(const NVImpostazioni& imp, bool conDb = true);
    void chiudi();
    bool isAperta() const { return static_cast<bool>(mysql); }
    // True when an open connection is idle and the server has not closed
    // it: nothing has arrived on it since its last statement. A server that
    // ends a connection (time out, restart, KILL) closes its socket, which
    // this sees without a round trip to the server.
    bool isViva() const;
    // From the server's answer to the last statement: a transaction is
    // open, autocommit is off.
    bool inTransazione() const;
    bool isAutocommit() const;

    // Sends one statement; false when the server refuses it.
    bool invia(const QByteArray& istruzione);
    // The result set of the last statement, or an empty one when it gave none.
    NVRisultato risultato();
    // Streams the rows of the last statement's result straight from the
    // server (mysql_use_result), handing each row's fields and their lengths
    // to the reader; nothing is kept. False when the statement gave no result
    // set or the read broke off.
    bool leggiRighe(const std::function<void(char** campi, const unsigned long* lunghezze)>& lettore);
    // Reads and frees whatever result set the last statement produced.
    void scartaRisultato();
    qint64 righeToccate() const;
    // The server's error number of the last failure, 0 when none.
    unsigned int codiceErrore() const;
    // The server's or client library's own text for the last failure.
    QString erroreServer() const;
    // True when the last failure was the connection's, not the statement's:
    // never opened, server gone, connection lost.
    bool isPersa() const;
    // True when the last statement gave up waiting for a lock another
    // connection holds, or was chosen as a deadlock's victim.
    bool isOccupata() const;
    // True when connecting was refused because the server, or this
    // account, has reached its limit of connections.
    bool isPiena() const;

private:
    struct Chiudi {
        void operator()(st_mysql* m) const;
    };
    std::unique_ptr<st_mysql, Chiudi> mysql;
    QString ultimoErrore;
    unsigned int ultimoCodice = 0;
};
