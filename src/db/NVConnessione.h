#pragma once

#include "NVAbbandonate.h"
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
// metadata or row lock), waits at most `secondiRisposta` for any answer of
// the server, and never reconnects by itself: a silent reconnect would drop
// the named locks and table locks that the connection holds.
//
// A connection whose server or link stops answering is dropped, never used
// again: its close is abortive, so what it had sent and the server had not
// yet received is thrown away rather than delivered when the link returns,
// and its session is ended by the next connection that reaches the server
// (NVAbbandonate).
class NVConnessione
{
public:
    static constexpr const char* sqlMode = "NO_ENGINE_SUBSTITUTION";
    // The bound of every wait on another workstation's lock, in seconds.
    static constexpr int secondiAttesa = 5;
    // The bound of every wait on the server's answer, in seconds: well above
    // the longest statement of the program's daily work (a lock wait of
    // `secondiAttesa` included), well below what a user waits before giving
    // up on a frozen window.
    static constexpr unsigned int secondiRisposta = 10;

    NVConnessione();
    ~NVConnessione();
    NVConnessione(const NVConnessione&) = delete;
    NVConnessione& operator=(const NVConnessione&) = delete;

    // Connects with the settings; conDb false connects to the server alone.
    // `risposta` replaces the bound on the server's answers for work known
    // to take longer (converting a large database).
    bool apri(const NVImpostazioni& imp, bool conDb = true, unsigned int risposta = secondiRisposta);
    void chiudi();
    // Drops the connection without a word to the server, which may no longer
    // hear it: the session it leaves there is ended by the next connection
    // that reaches the server.
    void abbandona();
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
    // Resets the session as a new connection finds it: transaction rolled
    // back, table locks and named locks released, session and user
    // variables, temporary tables and prepared statements gone; then the
    // connection's own settings again. False when the connection failed.
    bool azzera();

    // Sends one statement; false when the server refuses it.
    bool invia(const QByteArray& istruzione);
    // The result set of the last statement, or an empty one when it gave
    // none; empty also when reading it failed (codiceErrore() tells).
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
    // True when the connection was open and its last statement lost it:
    // the server or the link stopped answering, or the server ended it. It
    // has been dropped.
    bool isCaduta() const { return caduta; }
    // True when the last attempt to connect failed only after waiting the
    // whole connection bound: the server never answered.
    bool isSenzaRisposta() const { return senzaRisposta; }
    // True when the last statement was sent whole and the connection was
    // lost before its answer came: the server may have run it or not.
    bool isEsitoIgnoto() const { return esitoIgnoto; }
    // True when the last statement was sent inside a transaction (opened,
    // or autocommit off): what it wrote is kept only by a later COMMIT.
    bool eraInTransazione() const { return inTransazionePrima; }
    // The server's id of this connection's session, kept after a loss.
    quint64 idSessione() const { return sessione.id; }
    // True when the last statement gave up waiting for a lock another
    // connection holds, or was chosen as a deadlock's victim.
    bool isOccupata() const;
    // True when connecting was refused because the server, or this
    // account, has reached its limit of connections.
    bool isPiena() const;

    // True from the moment a connection lost its server until a new one
    // reaches it: an idle connection is then not trusted, since a link that
    // went silent shows nothing on it until a statement waits in vain.
    static bool isServerMuto();

private:
    struct Chiudi {
        void operator()(st_mysql* m) const;
    };
    void registra();
    bool impostaSessione();
    void chiudiAbbandonate();

    std::unique_ptr<st_mysql, Chiudi> mysql;
    QString ultimoErrore;
    unsigned int ultimoCodice = 0;
    bool caduta = false;
    bool senzaRisposta = false;
    bool esitoIgnoto = false;
    bool inTransazionePrima = false;
    // The server as the settings name it, and this session on it.
    QByteArray server;
    NVAbbandonate::Sessione sessione;
};
