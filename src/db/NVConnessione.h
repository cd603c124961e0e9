#pragma once

#include "NVAbbandonate.h"
#include "NVBattito.h"
#include "NVImpostazioni.h"
#include "NVRisultato.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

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
// (NVAbbandonate, through the marker every connection holds).
//
// A session the server keeps for a workstation that vanished, froze or was
// suspended never blocks the shop for long: whatever it holds (the till, a
// section, table locks, a transaction), the server ends it once it has
// heard nothing on it for `secondiInattivita`. While the program runs and
// its window lives (NVPolso), its heartbeat (NVBattito) speaks on every idle
// connection well within that bound, so a living workstation keeps its
// connections, and what they hold, for as long as it likes.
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
    // How long the server keeps a session on which it hears nothing, inside
    // a transaction or not, whatever it holds.
    static constexpr int secondiInattivita = 20;
    // A kept connection that neither a statement nor the heartbeat has
    // confirmed for longer than this is asked whether it still answers
    // before it is used again, and waits `millisecondiVerifica` for the
    // answer. The heartbeat confirms an idle connection more often.
    static constexpr int secondiRiposo = 10;
    static constexpr int millisecondiVerifica = 2000;

    NVConnessione();
    ~NVConnessione();
    NVConnessione(const NVConnessione&) = delete;
    NVConnessione& operator=(const NVConnessione&) = delete;

    // Connects with the settings; conDb false connects to the server alone.
    // `risposta` replaces the bound on the server's answers for work known
    // to take longer (converting a large database).
    bool apri(const NVImpostazioni& imp, bool conDb = true, unsigned int risposta = secondiRisposta);
    // The same, for the program's own work: once the server has been found
    // silent, the rest of the user's action fails at once, as lost
    // (sospendiFinoAlProssimoEvento).
    bool apriNellAzione(const NVImpostazioni& imp, bool conDb = true, unsigned int risposta = secondiRisposta);
    void chiudi();
    // Takes over the other connection's open link with its session, as
    // the other left it; the other is closed.
    void prendiDa(NVConnessione& altra);
    // Drops the connection without a word to the server, which may no longer
    // hear it: the session it leaves there is ended by the next connection
    // that reaches the server.
    void abbandona();
    bool isAperta() const { return static_cast<bool>(mysql); }
    // True when an open connection is idle and the server has not closed
    // it: nothing has arrived on it since its last statement, and the
    // heartbeat found nothing wrong with it. A server that ends a connection
    // (time out, restart, KILL) closes its socket, which this sees without a
    // round trip to the server.
    bool isViva() const;
    // Whether a kept connection can be used again: it is open, the server has
    // not closed it and, when it has been idle for more than `secondiRiposo`,
    // it answers a ping within `millisecondiVerifica`. One that fails is
    // dropped without a word; one whose ping, its own or the heartbeat's,
    // went unanswered leaves the server silent (isServerMuto).
    bool isRiutilizzabile();
    // Nothing said on it for longer than the server keeps a silent session:
    // a close found on it is the server's own time out.
    bool isScaduta() const;
    // Releases every named lock the session holds, but its marker.
    bool rilasciaLock();
    // The unique named lock that this session holds while it lives.
    QByteArray marcatore() const { return marca; }
    // The markers of the sessions this workstation left on the server that
    // this connection found still there as it opened. It ends each with a
    // KILL; one whose KILL failed is left to the next connection.
    const QList<QByteArray>& trovateAllApertura() const { return trovate; }
    // Those of them that the server had not ended: one it ended (killed)
    // may still be winding down, with its marker, as this connection opens.
    const QList<QByteArray>& viveAllApertura() const { return vive; }
    // From the server's answer to the last statement: a transaction is
    // open, autocommit is off.
    bool inTransazione() const;
    bool isAutocommit() const;
    // Resets the session as a new connection finds it: transaction rolled
    // back, table locks and named locks released, session and user
    // variables, temporary tables and prepared statements gone; then the
    // connection's own settings again. False when the connection failed.
    bool azzera();

    // Sends one statement; false when the server refuses it. Statements
    // joined by ";" travel together, in one round trip: they run in turn up
    // to the first that fails, and none of them may return rows.
    bool invia(const QByteArray& istruzione);
    // The result set of the last statement, or an empty one when it gave
    // none; empty also when reading it failed (codiceErrore() tells).
    NVRisultato risultato();
    // invia() then risultato(): an empty result also when the statement
    // was refused.
    NVRisultato seleziona(const QByteArray& istruzione);
    // Streams the rows of the last statement's result straight from the
    // server (mysql_use_result), handing each row's fields and their lengths
    // to the reader; nothing is kept. False when the statement gave no result
    // set or the read broke off.
    bool leggiRighe(const std::function<void(char** campi, const unsigned long* lunghezze)>& lettore);
    // Reads and frees whatever result set the last statement produced.
    void scartaRisultato();
    qint64 righeToccate() const;
    // The rows that statement `indice` (from 0) of the last statements sent
    // together changed; 0 for one that did not run.
    qint64 righeToccate(int indice) const { return righeIstruzioni.value(indice); }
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
    // True when the last statement was sent and the connection was lost
    // before its answer came, or the answer was that the session had been
    // ended (killed while the statement ran, or as it arrived): the server
    // may have run it or not.
    bool isEsitoIgnoto() const { return esitoIgnoto; }
    // True when the last statement was sent inside a transaction (opened,
    // or autocommit off): what it wrote is kept only by a later COMMIT.
    bool eraInTransazione() const { return inTransazionePrima; }
    // The server's id of this connection's session, kept after a loss.
    quint64 idSessione() const { return idServer; }
    // True when the last statement failed before it could reach the server
    // (the connection was found closed as it was about to be sent, or the
    // sending failed): it did not run, and may be sent again on a new
    // connection.
    bool isNonConsegnata() const { return nonConsegnata; }
    // True when the last statement gave up waiting for a lock another
    // connection holds, or was chosen as a deadlock's victim.
    bool isOccupata() const;
    // True when connecting was refused because the server, or this
    // account, has reached its limit of connections.
    bool isPiena() const;
    // True when connecting was refused because this account is locked on
    // the server (NVErroreServer::utenteBloccato).
    bool isBloccata() const;

    // True from the moment a connection lost its server until a new one
    // reaches it: an idle connection is then not trusted, since a link that
    // went silent shows nothing on it until a statement waits in vain.
    static bool isServerMuto();
    // Once the server has been found silent, the rest of the user's action
    // (until control returns to the event loop) opens no new connection
    // through apriNellAzione, each with its own bound: it fails at once.
    static void sospendiFinoAlProssimoEvento();

private:
    struct Chiudi {
        void operator()(st_mysql* m) const;
    };
    void registra();
    void perdita(bool inviata);
    // Drops the connection and notes its session as left on the server.
    void lascia();
    bool verifica();
    bool risultatiSeguenti();
    // Drops a connection on which the heartbeat found the server silent or
    // gone; false when there was none.
    bool guastaNelBattito();
    std::unique_lock<std::recursive_mutex> uso() const;
    void tieni(std::unique_ptr<st_mysql, Chiudi> nuova);
    bool impostaSessione();
    void chiudiAbbandonate();
    void attendiFine(const QByteArray& ids);

    std::unique_ptr<st_mysql, Chiudi> mysql;
    QString ultimoErrore;
    unsigned int ultimoCodice = 0;
    bool caduta = false;
    bool senzaRisposta = false;
    bool esitoIgnoto = false;
    bool inTransazionePrima = false;
    bool nonConsegnata = false;
    quint64 idServer = 0;
    unsigned int limiteRisposta = secondiRisposta;
    std::chrono::steady_clock::time_point inizioIstruzione;
    // The handle as the heartbeat sees it, and the last moment the server
    // was heard on it.
    std::shared_ptr<NVBattito::Linea> linea;
    // The server as the settings name it, and this session's marker on it.
    QByteArray server;
    QByteArray marca;
    QList<QByteArray> trovate;
    QList<QByteArray> vive;
    QList<qint64> righeIstruzioni;
};
