#pragma once

#include "NVConnessione.h"
#include "NVEsito.h"
#include "NVImpostazioni.h"
#include "NVIstruzione.h"
#include "NVRisultato.h"
#include "NVScrittura.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

class QMessageBox;
namespace NVRigaModulo {
struct Riga;
}

// The program's way into the server. Statements run either one-shot (on the
// idle connection kept for them, see NVRiserva, which carries no session
// state from one statement to the next) or on the object's open connection
// between connetti() and disconnetti(), which is where named locks, LOCK
// TABLES and transactions live. Silent forms (raw...) only record the
// outcome; the reporting forms also show failures in "Errore".
class NVsql : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* versioneProgramma = "1.0";

    explicit NVsql(QWidget* parent);
    ~NVsql() override;

    // Opens the object's connection, or takes up again the one its last use
    // left idle while the server still holds it open.
    bool connetti();
    // Gives back whatever the open connection holds (an open transaction is
    // rolled back, then table locks and named locks are released) and ends
    // the use. The connection stays open, idle, for the next connetti()
    // unless a statement of this use failed or something could not be
    // given back: then it is closed.
    void disconnetti();
    bool isConnesso() const { return connesso; }
    // True while the open connection is in use and its server still holds
    // it open, as far as this end can tell without a round trip.
    bool isViva() const { return connesso && mysql.isViva(); }
    bool isErrore(int valore) const { return codice() == valore; }
    QString getLastId() const { return lastId; }
    int getRighe() const { return righe; }
    // The server's own text for the last failure.
    QString getErroreServer() const { return erroreServer; }
    // The last failure in the user's words, for the settings dialog: what
    // stopped the connection (NVErroreServer::motivoCollegamento), or the
    // program's own reason for a step of the set-up. The server's text is
    // in the log.
    QString motivoGuasto() const;
    // True when the last operation gave up waiting for a lock that another
    // workstation holds, or lost a deadlock to it: the archive is in use.
    bool isOccupato() const { return guasto == Guasto::occupato; }
    // True when the last operation could not connect because the server, or
    // the account, has reached its maximum number of connections.
    bool isPieno() const { return guasto == Guasto::pieno; }
    // True when the last operation could not connect because the program's
    // account is locked on the server, as during the restore of a backup.
    bool isBloccato() const { return guasto == Guasto::bloccato; }
    // True when the server answered and turned the connection away for now,
    // with the settings right (isPieno, isBloccato): only waiting helps, and
    // a new connection would be turned away alike.
    bool isRespinto() const { return isPieno() || isBloccato(); }
    // True when the last operation's statement reached the server and the
    // connection was lost before its answer came.
    bool isEsitoIgnoto() const { return guasto == Guasto::persa && rispostaPersa; }
    // True when that statement was a write that may have happened: a COMMIT,
    // or an INSERT, UPDATE, DELETE or REPLACE outside a transaction. The
    // session that sent it is sessioneEsitoIgnoto().
    bool isScritturaIgnota() const { return guasto == Guasto::persa && esitoIgnoto; }
    quint64 sessioneEsitoIgnoto() const { return sessioneIgnota; }
    // The marker of that session (NVConnessione::marcatore()).
    QByteArray marcatoreEsitoIgnoto() const { return marcatoreIgnoto; }

    // The write of `scrittura`'s shown record, described by `descrizione`,
    // `contenuto` being what the form holds of it (NVScrittura::scrivi,
    // NVScrittura::impronta), one-shot: `istruzione` builds it with the
    // token it is given, carrying esito.assegnazione() itself (an UPDATE of
    // esito.chiave(), with esito.condizioneVersione(): over the version the
    // record has and, over a write found done, what that write sent,
    // `inviato`) or, when esito.isNuova(), writing one new row, which is
    // marked in the same transaction (an INSERT, under `chiaveNuova` when
    // it names the key, else under the one LAST_INSERT_ID() reads); the
    // write is recorded in its transaction here. A new record whose earlier
    // INSERT was found written is an edit of that row. What is found first
    // of the writes the form left pending for other records is shown
    // (regola), but for a new row's write that the record is typed again
    // exactly as, which this save settles. scritta, giaScritta or corretta
    // when written (getLastId() gives the row's key); every failure, every
    // unknown outcome and what became of a write found done is shown here
    // (the form then shows the record as stored). A statement that changed
    // no row (an edit of a row gone or saved elsewhere, an INSERT whose own
    // condition or key let it insert nothing) wrote nothing, marked and
    // recorded nothing: rifiutata, with isErrore(0).
    NVScrittura::Verdetto scrivi(NVScrittura& scrittura, const NVScrittura::Descrizione& descrizione,
                                 const QByteArray& contenuto,
                                 const std::function<QString(const NVEsito& esito)>& istruzione,
                                 const QString& chiaveNuova = QString(), const QString& inviato = QString());
    // The same, of a form's one row (NVRigaModulo): its INSERT when new
    // (under riga.chiaveInserita when it names the key), else its edit over
    // the version the record has and, over a save found done, over what
    // that save sent.
    NVScrittura::Verdetto scrivi(NVScrittura& scrittura, const NVScrittura::Descrizione& descrizione,
                                 const NVRigaModulo::Riga& riga);
    // Shows what is found of the writes pending for records the form no
    // longer shows: one box each, nothing when none is pending. Once one is
    // found done, scritturaTrovata() tells the lists that show such rows.
    // `contenuto`, at a save, is what the form holds: a new record typed
    // again as one of them was sent takes it back, untold
    // (NVScrittura::regola).
    void regola(NVScrittura& scrittura, const QByteArray& contenuto = QByteArray());
    // What a box tells of the shown record's write found not done, or of
    // which nothing more is known, or found done and then changed or
    // deleted by another save.
    void riportaEsito(const NVScrittura& scrittura, NVScrittura::Verdetto verdetto,
                      const NVScrittura::Descrizione& descrizione);
    // What the user reads of a server gone, of an archive another
    // workstation holds and of a full server, wherever it is found.
    static QString messaggioServerPerso();
    // A statement the server ended before it was done (killed, or its
    // session ended), which wrote nothing.
    static QString messaggioInterrotta();
    static QString messaggioArchivioOccupato();
    static QString messaggioServerPieno();
    // What a box tells the user of the last operation's failure. Never the
    // statement: every failure goes to the program's log (standard error)
    // with its statement and the server's reason.
    QString messaggioErrore() const;
    // The same, with `seIgnoto` in place of it for a lost answer
    // (isEsitoIgnoto) when given: see riportaErrore.
    QString messaggioErrore(const QString& seIgnoto) const;
    // Shows the last operation's failure, if any, as the reporting forms do;
    // true when there was none. `seIgnoto`, when given, tells a lost answer
    // (isEsitoIgnoto) in place of the usual text, which asks the user to
    // check the operation before repeating it: for work the program starts
    // by itself and does again, such as the start-up repairs.
    bool riportaErrore(const QString& seIgnoto = QString());

    NVRisultato rawQuery(const char* istruzione);
    NVRisultato rawQuery(const std::string& istruzione);
    NVRisultato rawQueryConn(const char* istruzione);
    NVRisultato rawQueryConn(const std::string& istruzione);
    NVRisultato rawQueryConn(const QString& istruzione);
    void rawEsegui(const char* istruzione, bool id);
    void rawEsegui(const std::string& istruzione, bool id);
    void rawEseguiConn(const char* istruzione, bool id);
    void rawEseguiConn(const std::string& istruzione, bool id);
    void rawEseguiConn(const QString& istruzione, bool id);
    // A write of one row whose outcome may have to be looked up: the UPDATE
    // or DELETE `istruzione` and `registrazione`, the record of its write
    // (NVEsito::registrazioneSeScritta), in one transaction and one round
    // trip, one-shot or on the open connection. getRighe() is what the
    // statement changed; a lost answer is a write whose outcome is unknown
    // (isScritturaIgnota).
    void rawScrivi(const QString& istruzione, const QString& registrazione);
    void rawScriviConn(const QString& istruzione, const QString& registrazione);

    NVRisultato query(const char* istruzione);
    NVRisultato query(const std::string& istruzione);
    NVRisultato query(const QString& istruzione);
    NVRisultato queryConn(const char* istruzione);
    NVRisultato queryConn(const std::string& istruzione);
    NVRisultato queryConn(const QString& istruzione);
    // One-shot select whose rows stream to the reader as the server sends
    // them (nothing stored on the client); reported like query().
    bool leggi(const QString& istruzione,
               const std::function<void(char** campi, const unsigned long* lunghezze)>& lettore);
    bool esegui(const char* istruzione, bool id = false);
    bool esegui(const std::string& istruzione, bool id = false);
    bool esegui(const QString& istruzione, bool id = false);
    bool eseguiConn(const char* istruzione, bool id = false);
    bool eseguiConn(const std::string& istruzione, bool id = false);
    bool eseguiConn(const QString& istruzione, bool id = false);
    // For a statement that carries a secret: like esegui, but a failure shows
    // the server's own error text in place of the statement.
    bool eseguiRiservato(const QString& istruzione);

    // Named locks, on the open connection.
    bool isFreeLock(const QString& nome);
    bool getLock(const QString& nome, const QString& timeout);
    // Section locks: the database name followed by `suffisso` (".fatture").
    // Taken on the open connection at once or refused, never waited for.
    bool prendiSezione(const QString& suffisso);
    // True when no workstation holds it: asked on the open connection, or on
    // one opened and closed for the question. False also when it cannot be
    // told; isErrore(0) is then false and the failure has been shown.
    bool sezioneLibera(const QString& suffisso);

    QString getCampo(int indice, const QString& tabella);
    QString getPassword();

    QString getServerAddr() const { return QString::fromLatin1(imp.serverAddr); }
    QString getServerPort() const { return QString::fromLatin1(imp.serverPort); }
    QString getUserLog() const { return QString::fromLatin1(imp.userLog); }
    QString getUserPwd() const { return QString::fromLatin1(imp.userPwd); }
    QString getDbName() const { return QString::fromLatin1(imp.dbName); }
    const NVImpostazioni& getImpostazioni() const { return imp; }

    static QString timestamp();
    static QString dataDaTimestamp(const QString& ts, bool iso);
    static QString oraDaTimestamp(const QString& ts);
    static QString dataOraDaTimestamp(const QString& ts);

    // config.cfg in the working directory. scriviConfig is false (logged)
    // when the file could not be rewritten: it keeps the earlier settings,
    // which this object then holds. A file that cannot be read is never
    // taken for a missing one: the settings are kept and say why they
    // cannot be used (NVImpostazioni::difetto), naming the file.
    void leggiConfig();
    bool scriviConfig(const QString& addr, const QString& port, const QString& user, const QString& pwd,
                      const QString& db);

    // Database set-up, run by the start-up check. These show no message:
    // a failure leaves its reason in getErroreServer() and the log, and
    // isRespinto() tells a server that turned the settings away for now.
    bool testServer();
    // False, and nothing logged, when the database does not exist yet.
    bool testDb();
    bool creaDb();
    bool dbVuoto();
    // True when any table of the creation script is missing.
    bool dbIncompleto();
    // Runs the creation script, stopping at the first refusal.
    bool resetDb();
    double getVersioneDb();
    bool dbPiuRecente();
    // An earlier version's database: Latin-1 text, keys, the column of the
    // writes' tokens or the table of their records missing.
    bool dbDaAggiornare();
    // Converts it to utf8mb4 and adds the missing keys and columns.
    // What an update of the database is doing now, for a progress window.
    using Avanzamento = std::function<void(const QString& passo)>;
    // Converting a large database waits for each of its statements this long.
    static constexpr unsigned int secondiAggiornamento = 3600;
    // How long a workstation waits for another one that is updating the same
    // database before it gives up, with the reason in motivoGuasto().
    static constexpr int secondiTurnoAggiornamento = 600;
    bool aggiornaDb(const Avanzamento& avanzamento = {}, int secondiTurno = secondiTurnoAggiornamento);

signals:
    // A write of a record the form no longer shows, whose answer was lost,
    // was found done (regola): its row is stored, or was and then changed or
    // deleted since (at any workstation, this one too).
    void scritturaTrovata();

private:
    // Why the last operation failed; `script`: a set-up step stopped for a
    // reason of the program's own, told in erroreServer (the creation script
    // could not be read, another workstation kept updating the database).
    enum class Guasto { nessuno, connessione, pieno, bloccato, persa, occupato, istruzione, script };

    // The last outcome as callers read it: 0 none, 1 the connection's, 2 the
    // statement's, 3 the creation script's.
    int codice() const;

    NVRisultato selezione(const QByteArray& istruzione, bool suConnessione);
    void esecuzione(const QByteArray& istruzione, bool id, bool suConnessione);
    NVRisultato selezionaSu(NVConnessione& conn, const QByteArray& istruzione);
    void eseguiSu(NVConnessione& conn, const QByteArray& istruzione, bool id);
    void inserisciSu(NVConnessione& conn, const QByteArray& istruzione, bool id);
    void registrataSu(NVConnessione& conn, const QByteArray& istruzione);
    // Runs `lavoro` on a one-shot connection, which goes back for the next
    // statement only when `lavoro` leaves no failure.
    void suConnessioneSingola(const QByteArray& istruzione, const std::function<void(NVConnessione&)>& lavoro);
    void suConnessioneSingola(const QByteArray& istruzione, const NVIstruzione::Effetti& effetti,
                              const std::function<void(NVConnessione&)>& lavoro);
    void provaConnessione(const QByteArray& istruzione);
    void suAperta(const NVIstruzione::Effetti& effetti, const std::function<void()>& lavoro);
    bool restituisciTutto();
    void iniziaUso();
    void parcheggia();
    void lasciaParcheggio();
    NVRisultato riporta(NVRisultato risultato);
    // The start of every operation: no failure yet.
    void azzera();
    bool sessioneFinita(const QByteArray& marcatore) const;
    // Sends `istruzione`, the write NVsql::scrivi was given, and tells what
    // came of it.
    NVScrittura::Invio invio(const NVEsito& esito, const QString& istruzione, const QString& chiaveNuova);
    // Records why `istruzione` failed on `conn` (never connected, connection
    // lost, lock wait given up, statement refused) and logs it.
    void fallita(const NVConnessione& conn, const QByteArray& istruzione);
    // An open-connection operation without an open connection.
    void senzaConnessione(const QByteArray& istruzione);
    bool eseguiSulServer(const QByteArray& istruzione, bool conDb);
    void mostraErrore(const QString& testo);
    bool lock(const QString& istruzione);
    bool daConvertire();
    bool daConvertire(NVConnessione& conn);
    bool turnoAggiornamento(NVConnessione& conn, const Avanzamento& passo, int secondiTurno);
    bool convertiDb(NVConnessione& conn, const Avanzamento& passo);
    bool aggiungiChiavi(NVConnessione& conn, const Avanzamento& passo);
    bool aggiungiColonne(NVConnessione& conn, const Avanzamento& passo);
    bool aggiungiRegistro(NVConnessione& conn, const Avanzamento& passo);
    bool eseguiAggiornamento(NVConnessione& conn, const QString& istruzione);

    QString lastId;
    NVConnessione mysql;
    int righe = 0;
    NVImpostazioni imp;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    QMessageBox* msgErrore;
    bool connesso = false;
    QString erroreServer;
    unsigned int codiceServer = 0;
    bool senzaRisposta = false;
    Guasto guasto = Guasto::nessuno;
    bool rispostaPersa = false;
    bool esitoIgnoto = false;
    quint64 sessioneIgnota = 0;
    QByteArray marcatoreIgnoto;
    // The statement was ended on the server, which answered (a kill, its
    // session ended), not lost on the way.
    bool terminata = false;
    // The statements that mark and record the write being sent, in its
    // transaction (NVEsito::marca, NVEsito::registrazione).
    QByteArray registrazione;
    // While true the statement carries a secret: the log names it only.
    bool riservata = false;
    // What the current use of the open connection has taken, and whether a
    // statement of it failed.
    bool tabelleBloccate = false;
    bool lockPresi = false;
    bool daAzzerare = false;
    bool usoFallito = false;
};
