#include "NVsql.h"

#include "NVChiaviDb.h"
#include "NVCursoreOccupato.h"
#include "NVErroreServer.h"
#include "NVEscape.h"
#include "NVIstruzione.h"
#include "NVModale.h"
#include "NVRigaModulo.h"
#include "NVRiserva.h"
#include "NVScriptSql.h"
#include "NVTempo.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <deque>
#include <iterator>

namespace {

const char* const fileConfig = NVImpostazioni::nomeFile;
const char* const scriptCreazione = "query/resetDB.sql";
constexpr unsigned int erroreTabellaInesistente = 1146;
constexpr unsigned int erroreDbInesistente = 1049;
constexpr unsigned int erroreChiaveDoppia = 1062;

// The tables of the creation script.
const char* const tabelle[] = {
    "db",           "pref_varie",     "pref_stampante_in", "pref_stampante_et",      "cap",    "aziende",  "clienti",
    "fornitori",    "indirizzi_reso", "servizi",           "tipi_articolo",          "colori", "fondi",    "tacchi",
    "stagioni",     "articoli",       "fatture",           "fatture_elementi_extra", "bolle",  "scadenze", "esiti",
    "esiti_blocchi"};

// A statement whose lost answer leaves a write that may have happened: one
// sent with a COMMIT, or a write outside a transaction (inside one it is
// rolled back with the session that lost it).
bool scritturaIgnota(const NVConnessione& conn, const QByteArray& istruzione)
{
    if (NVIstruzione::leggi(istruzione).conferma)
        return true;
    const QByteArray parola = istruzione.trimmed().left(8).toUpper();
    for (const char* inizio : {"INSERT", "UPDATE", "DELETE", "REPLACE"})
        if (parola.startsWith(inizio))
            return !conn.eraInTransazione();
    return false;
}

QByteArray bytes(const std::string& testo)
{
    return QByteArray(testo.data(), static_cast<qsizetype>(testo.size()));
}

// True when the key is there afterwards, or left out because rows already
// share its values.
bool aggiungiChiave(NVConnessione& conn, const QString& tabella, const QString& nome, bool sostituisce)
{
    const NVChiaviDb::Chiave* chiave = NVChiaviDb::trova(tabella, nome);
    return !chiave || conn.invia(NVChiaviDb::istruzioneAggiunta(*chiave, sostituisce).toUtf8()) ||
           (chiave->unica && conn.codiceErrore() == erroreChiaveDoppia);
}

// Objects whose connection waits idle for their next use, the least
// recently used first; beyond a few the oldest is closed, so a workstation
// keeps only a handful of connections open on the shop's server.
constexpr size_t massimoParcheggiate = 4;

std::deque<NVsql*>& parcheggiate()
{
    static std::deque<NVsql*> elenco;
    return elenco;
}

} // namespace

NVsql::NVsql(QWidget* parent) : QWidget(parent), lastId(QStringLiteral("0"))
{
    // Owned by its parent so its open connection closes with it, but never
    // shown.
    setVisible(false);
    msgInfo = NVModale::creaInfo(parent);
    msgAvviso = NVModale::creaAvviso(parent);
    msgErrore = NVModale::creaErrore(parent);
    leggiConfig();
}

NVsql::~NVsql()
{
    lasciaParcheggio();
}

// --- connection -----------------------------------------------------------

// Takes up again the connection the last use left idle when the server
// still holds it open (asked when neither a statement nor the heartbeat has
// confirmed it for a while), else takes one of those waiting ready
// (NVRiserva), else opens a new one.
bool NVsql::connetti()
{
    azzera();
    if (mysql.isRiutilizzabile()) {
        if (!connesso)
            iniziaUso();
        connesso = true;
        return true;
    }
    iniziaUso();
    bool aperta = false;
    if (std::unique_ptr<NVConnessione> pronta = NVRiserva::prendiPronta(imp)) {
        mysql.prendiDa(*pronta);
        aperta = true;
    } else {
        const NVCursoreOccupato occupato;
        aperta = mysql.apriNellAzione(imp);
    }
    if (!aperta) {
        fallita(mysql, QByteArray());
        riportaErrore();
        connesso = false;
        return false;
    }
    connesso = true;
    return true;
}

// Everything is given back explicitly, also before a close: the server
// frees a closed connection's locks only once it has handled the
// disconnection, which the next GET_LOCK or IS_FREE_LOCK of any workstation
// can precede. Silent, and the outcome of the last statement stays what
// callers read: on a connection the server has dropped the locks are gone
// already.
void NVsql::disconnetti()
{
    if (!connesso)
        return;
    connesso = false;
    if (NVConnessione::isServerMuto())
        mysql.abbandona();
    else if (restituisciTutto() && !usoFallito)
        parcheggia();
    else
        mysql.chiudi();
}

// A use that changed the session in a way no single statement takes back
// (session or user variables, temporary tables, prepared statements) ends
// with a reset; otherwise what it took is given back one by one. ROLLBACK
// comes first: UNLOCK TABLES would commit an open transaction.
bool NVsql::restituisciTutto()
{
    if (daAzzerare)
        return mysql.azzera();
    const auto invia = [this](const char* istruzione) {
        const bool ok = mysql.invia(istruzione);
        mysql.scartaRisultato();
        return ok;
    };
    bool resa = !mysql.inTransazione() || invia("ROLLBACK");
    if (tabelleBloccate)
        resa = invia("UNLOCK TABLES") && resa;
    if (!mysql.isAutocommit())
        resa = invia("SET autocommit=1") && resa;
    if (lockPresi)
        resa = mysql.rilasciaLock() && resa;
    return resa;
}

void NVsql::iniziaUso()
{
    lasciaParcheggio();
    tabelleBloccate = false;
    lockPresi = false;
    daAzzerare = false;
    usoFallito = false;
}

void NVsql::parcheggia()
{
    std::deque<NVsql*>& elenco = parcheggiate();
    elenco.push_back(this);
    if (elenco.size() > massimoParcheggiate) {
        elenco.front()->mysql.chiudi();
        elenco.pop_front();
    }
}

void NVsql::lasciaParcheggio()
{
    std::deque<NVsql*>& elenco = parcheggiate();
    elenco.erase(std::remove(elenco.begin(), elenco.end(), this), elenco.end());
}

// Runs a statement on the open connection, noting what it takes and whether
// it failed. While the use holds nothing on the connection, one that the
// server closed for being silent (the program was stopped or suspended
// meanwhile, so its heartbeat was too) is replaced before the statement.
void NVsql::suAperta(const NVIstruzione::Effetti& effetti, const std::function<void()>& lavoro)
{
    const bool libera = mysql.isAperta() && !usoFallito && !lockPresi && !tabelleBloccate && !daAzzerare &&
                        !mysql.inTransazione() && mysql.isAutocommit();
    if (libera && !mysql.isViva() && mysql.isScaduta() && !mysql.apriNellAzione(imp)) {
        fallita(mysql, QByteArray());
        usoFallito = true;
        return;
    }
    lockPresi = lockPresi || effetti.prendeLock;
    tabelleBloccate = tabelleBloccate || effetti.bloccaTabelle;
    daAzzerare = daAzzerare || effetti.richiedeAzzeramento;
    lavoro();
    if (codice() != 0)
        usoFallito = true;
    else if (effetti.sbloccaTabelle)
        tabelleBloccate = false;
}

// --- outcome ----------------------------------------------------------------

void NVsql::azzera()
{
    guasto = Guasto::nessuno;
    rispostaPersa = false;
    esitoIgnoto = false;
    terminata = false;
}

int NVsql::codice() const
{
    switch (guasto) {
    case Guasto::nessuno:
        return 0;
    case Guasto::connessione:
    case Guasto::pieno:
    case Guasto::bloccato:
    case Guasto::persa:
        return 1;
    case Guasto::occupato:
    case Guasto::istruzione:
        return 2;
    case Guasto::script:
        return 3;
    }
    return 0;
}

void NVsql::fallita(const NVConnessione& conn, const QByteArray& istruzione)
{
    erroreServer = conn.erroreServer();
    codiceServer = conn.codiceErrore();
    senzaRisposta = conn.isSenzaRisposta();
    rispostaPersa = conn.isEsitoIgnoto();
    esitoIgnoto = rispostaPersa && scritturaIgnota(conn, istruzione);
    sessioneIgnota = conn.idSessione();
    marcatoreIgnoto = conn.marcatore();
    if (conn.isPiena())
        guasto = Guasto::pieno;
    else if (conn.isBloccata())
        guasto = Guasto::bloccato;
    else if (conn.isCaduta())
        guasto = Guasto::persa;
    else if (!conn.isAperta())
        guasto = Guasto::connessione;
    else if (conn.isPersa())
        guasto = Guasto::persa;
    else if (conn.isOccupata())
        guasto = Guasto::occupato;
    else
        guasto = Guasto::istruzione;
    terminata = NVErroreServer::interrotta(codiceServer) ||
                (guasto == Guasto::persa && !senzaRisposta && sessioneFinita(marcatoreIgnoto));
    const QString testo = riservata ? QStringLiteral("(istruzione riservata)") : QString::fromUtf8(istruzione);
    qWarning().noquote() << QStringLiteral("Norvel: %1 (%2)%3")
                                .arg(conn.isAperta() || conn.isCaduta() ? QStringLiteral("istruzione non eseguita")
                                                                        : QStringLiteral("connessione non riuscita"),
                                     erroreServer, testo.isEmpty() ? QString() : QStringLiteral(": ") + testo);
}

// A connection that closed at once, not after the bound of a silent link:
// its session, left to the next connection to end, found already gone
// there, or still winding down after the server ended it, was ended on the
// server (killed, or its server stopping), which answers. One still alive
// there was cut on the way.
bool NVsql::sessioneFinita(const QByteArray& marcatore) const
{
    if (marcatore.isEmpty())
        return false;
    NVConnessione conn;
    return conn.apriNellAzione(imp) && !conn.viveAllApertura().contains(marcatore);
}

void NVsql::senzaConnessione(const QByteArray& istruzione)
{
    guasto = Guasto::connessione;
    qWarning().noquote() << QStringLiteral("Norvel: nessuna connessione aperta: %1").arg(QString::fromUtf8(istruzione));
}

// --- silent forms -----------------------------------------------------------

void NVsql::suConnessioneSingola(const QByteArray& istruzione, const std::function<void(NVConnessione&)>& lavoro)
{
    suConnessioneSingola(istruzione, NVIstruzione::leggi(istruzione), lavoro);
}

// A statement that changes the session never goes on the kept connection:
// under test it is refused outright, in the program it gets a connection of
// its own that closes after it. A statement that could not reach the server
// on the kept connection (found closed as it was about to be sent) never
// ran, and goes once more on a new connection; so does a read that lost
// the kept connection, whatever it may have done. A write that reached the
// server is never sent again: the server may have run it before its session
// was ended (killed while it ran, error 1927), and its outcome stays unknown.
void NVsql::suConnessioneSingola(const QByteArray& istruzione, const NVIstruzione::Effetti& effetti,
                                 const std::function<void(NVConnessione&)>& lavoro)
{
    const bool diSessione = effetti.cambiaSessione;
    if (diSessione && NVRiserva::rifiutaSessione()) {
        guasto = Guasto::istruzione;
        erroreServer = QStringLiteral("statement that changes the session refused on a one-shot connection");
        qWarning("NVsql: %s: %s", qPrintable(erroreServer), istruzione.constData());
        return;
    }
    bool riusata = false;
    std::unique_ptr<NVConnessione> conn =
        diSessione ? std::make_unique<NVConnessione>() : NVRiserva::prendi(imp, riusata);
    if (diSessione)
        conn->apriNellAzione(imp);
    if (!conn->isAperta()) {
        fallita(*conn, istruzione);
        return;
    }
    lavoro(*conn);
    if (codice() != 0 && riusata && (conn->isNonConsegnata() || (effetti.soloLettura && conn->isEsitoIgnoto()))) {
        riusata = false;
        if (!conn->apriNellAzione(imp)) {
            fallita(*conn, istruzione);
            return;
        }
        azzera();
        lavoro(*conn);
    }
    if (codice() == 2 && riusata)
        provaConnessione(istruzione);
    else if (codice() == 0 && conn->codiceErrore() == 0 && !diSessione)
        NVRiserva::restituisci(imp, std::move(conn));
}

// A statement refused on a connection opened earlier may have failed only
// because that connection's database or rights went away meanwhile (a
// dropped database, a changed account): a new connection tells, without
// sending the statement again. When it cannot be opened the failure is the
// connection's, as it would have been with a connection of the statement's
// own; when it can, it is kept for the next statement.
void NVsql::provaConnessione(const QByteArray& istruzione)
{
    auto nuova = std::make_unique<NVConnessione>();
    if (!nuova->apriNellAzione(imp)) {
        fallita(*nuova, istruzione);
        return;
    }
    NVRiserva::restituisci(imp, std::move(nuova));
}

NVRisultato NVsql::selezionaSu(NVConnessione& conn, const QByteArray& istruzione)
{
    NVRisultato risultato = conn.seleziona(istruzione);
    if (!risultato)
        fallita(conn, istruzione);
    return risultato;
}

NVRisultato NVsql::selezione(const QByteArray& istruzione, bool suConnessione)
{
    const NVCursoreOccupato occupato;
    azzera();
    NVRisultato risultato;
    const NVIstruzione::Effetti effetti = NVIstruzione::leggi(istruzione);
    if (!suConnessione)
        suConnessioneSingola(istruzione, effetti,
                             [&](NVConnessione& conn) { risultato = selezionaSu(conn, istruzione); });
    else if (!connesso)
        senzaConnessione(istruzione);
    else
        suAperta(effetti, [&] { risultato = selezionaSu(mysql, istruzione); });
    return risultato;
}

// The rows the statement changed are read before its key: the key's own
// SELECT would count as one.
void NVsql::eseguiSu(NVConnessione& conn, const QByteArray& istruzione, bool id)
{
    if (!conn.invia(istruzione))
        fallita(conn, istruzione);
    conn.scartaRisultato();
    righe = static_cast<int>(conn.righeToccate());
    if (id && codice() == 0) {
        lastId = QStringLiteral("0");
        if (conn.invia("SELECT LAST_INSERT_ID()")) {
            NVRisultato chiave = conn.risultato();
            if (chiave && chiave.prossima())
                lastId = chiave.campo(0);
        }
    }
}

// New rows written one-shot are committed only once the server has answered
// for them. A server that stops with the statement in hand, after the
// program gave up waiting, runs it when it goes on and then finds the
// connection gone: the transaction is rolled back, and a save the user was
// told failed is not written behind his back, to be written again when he
// retries. Only a COMMIT whose answer is lost leaves the row's fate open:
// the statements that mark the row and record the write (registrazione)
// travel with it, so the write is found again.
void NVsql::inserisciSu(NVConnessione& conn, const QByteArray& istruzione, bool id)
{
    // Nothing before the COMMIT is kept when its answer is lost: the session
    // that lost it is rolled back.
    if (!conn.invia("START TRANSACTION")) {
        fallita(conn, istruzione);
        esitoIgnoto = false;
        return;
    }
    eseguiSu(conn, istruzione, id);
    const int toccate = righe;
    esitoIgnoto = false;
    if (codice() != 0 || toccate == 0) {
        conn.invia("ROLLBACK");
        return;
    }
    const QByteArray conferma = registrazione.isEmpty() ? QByteArray("COMMIT") : registrazione + ";COMMIT";
    if (conn.invia(conferma)) {
        righe = toccate;
    } else {
        fallita(conn, conferma);
        esitoIgnoto = conn.isEsitoIgnoto();
    }
}

// A one-shot UPDATE and the record of its write go in one transaction and
// one round trip: the record is written only when the statement changed its
// row, that is when the row carries the write's token
// (NVEsito::registrazioneSeScritta).
void NVsql::registrataSu(NVConnessione& conn, const QByteArray& istruzione)
{
    const QByteArray lotto = "START TRANSACTION;" + istruzione + ';' + registrazione + ";COMMIT";
    if (!conn.invia(lotto))
        fallita(conn, lotto);
    conn.scartaRisultato();
    righe = static_cast<int>(conn.righeToccate(1));
}

void NVsql::esecuzione(const QByteArray& istruzione, bool id, bool suConnessione)
{
    const NVCursoreOccupato occupato;
    azzera();
    const NVIstruzione::Effetti effetti = NVIstruzione::leggi(istruzione);
    if (!suConnessione)
        suConnessioneSingola(istruzione, effetti, [&](NVConnessione& conn) {
            if (effetti.inserisce)
                inserisciSu(conn, istruzione, id);
            else if (!registrazione.isEmpty())
                registrataSu(conn, istruzione);
            else
                eseguiSu(conn, istruzione, id);
        });
    else if (!connesso)
        senzaConnessione(istruzione);
    else if (!registrazione.isEmpty())
        suAperta(effetti, [&] { registrataSu(mysql, istruzione); });
    else
        suAperta(effetti, [&] { eseguiSu(mysql, istruzione, id); });
}

void NVsql::rawScrivi(const QString& istruzione, const QString& registrata)
{
    registrazione = registrata.toUtf8();
    const auto fine = qScopeGuard([this] { registrazione.clear(); });
    esecuzione(istruzione.toUtf8(), false, false);
}

void NVsql::rawScriviConn(const QString& istruzione, const QString& registrata)
{
    registrazione = registrata.toUtf8();
    const auto fine = qScopeGuard([this] { registrazione.clear(); });
    esecuzione(istruzione.toUtf8(), false, true);
}

NVRisultato NVsql::rawQuery(const char* istruzione)
{
    return selezione(istruzione, false);
}

NVRisultato NVsql::rawQuery(const std::string& istruzione)
{
    return selezione(bytes(istruzione), false);
}

NVRisultato NVsql::rawQueryConn(const char* istruzione)
{
    return selezione(istruzione, true);
}

NVRisultato NVsql::rawQueryConn(const std::string& istruzione)
{
    return selezione(bytes(istruzione), true);
}

NVRisultato NVsql::rawQueryConn(const QString& istruzione)
{
    return rawQueryConn(istruzione.toUtf8().toStdString());
}

void NVsql::rawEsegui(const char* istruzione, bool id)
{
    esecuzione(istruzione, id, false);
}

void NVsql::rawEsegui(const std::string& istruzione, bool id)
{
    esecuzione(bytes(istruzione), id, false);
}

void NVsql::rawEseguiConn(const char* istruzione, bool id)
{
    esecuzione(istruzione, id, true);
}

void NVsql::rawEseguiConn(const std::string& istruzione, bool id)
{
    esecuzione(bytes(istruzione), id, true);
}

void NVsql::rawEseguiConn(const QString& istruzione, bool id)
{
    rawEseguiConn(istruzione.toUtf8().toStdString(), id);
}

// --- reporting forms --------------------------------------------------------

void NVsql::mostraErrore(const QString& testo)
{
    NVModale::mostra(msgErrore, testo);
}

NVRisultato NVsql::riporta(NVRisultato risultato)
{
    if (!risultato)
        riportaErrore();
    return risultato;
}

QString NVsql::messaggioErrore() const
{
    switch (guasto) {
    case Guasto::nessuno:
    case Guasto::script: // resetDb's callers read the reason in getErroreServer()
        break;
    case Guasto::connessione:
        return tr("Errore di connessione al database!");
    case Guasto::pieno:
        return messaggioServerPieno();
    case Guasto::bloccato:
        return NVErroreServer::messaggioUtenteBloccato();
    case Guasto::persa:
        if (esitoIgnoto)
            return NVEsito::messaggioOperazioneIgnota();
        return terminata ? messaggioInterrotta() : messaggioServerPerso();
    case Guasto::occupato:
        return messaggioArchivioOccupato();
    case Guasto::istruzione:
        if (terminata)
            return messaggioInterrotta();
        return tr("Query errata!\nL'operazione non è stata eseguita: i dettagli sono nel registro del programma.");
    }
    return QString();
}

QString NVsql::messaggioErrore(const QString& seIgnoto) const
{
    return isEsitoIgnoto() && !seIgnoto.isEmpty() ? seIgnoto : messaggioErrore();
}

QString NVsql::motivoGuasto() const
{
    if (guasto == Guasto::script)
        return erroreServer;
    return NVErroreServer::motivoCollegamento(codiceServer, senzaRisposta, getServerAddr(), getServerPort(),
                                              getUserLog(), getDbName());
}

QString NVsql::messaggioServerPerso()
{
    return tr("Il server del database non è raggiungibile.\nRiprova tra qualche istante.");
}

// Only ever told of a statement that could not have written: one in a
// transaction left uncommitted, or a read. A write that may have been done
// before its end is looked up instead.
QString NVsql::messaggioInterrotta()
{
    return tr("Il server del database ha interrotto l'operazione prima che finisse: nulla è stato scritto.\n"
              "Riprova tra qualche istante.");
}

QString NVsql::messaggioArchivioOccupato()
{
    return tr("L'archivio è in uso da un'altra postazione.\nRiprova tra qualche istante.");
}

QString NVsql::messaggioServerPieno()
{
    return tr("Il server del database ha raggiunto il numero massimo di connessioni.\n"
              "Chiudi il programma su un'altra postazione o chiedi all'amministratore del server di aumentarlo, "
              "poi riprova.");
}

// A server out of reach, or an archive that another workstation holds, fails
// every statement of the user's action alike; the first failure says so and
// every box that would follow it in the same action, which could only
// misread the failure, stays unshown.
bool NVsql::riportaErrore(const QString& seIgnoto)
{
    if (guasto == Guasto::nessuno || guasto == Guasto::script)
        return guasto == Guasto::nessuno;
    mostraErrore(messaggioErrore(seIgnoto));
    if (guasto != Guasto::istruzione)
        NVModale::taciFinoAlProssimoEvento();
    // The box has let the event loop run: the rest of the action still
    // tries no new connection of a server found silent.
    if (NVConnessione::isServerMuto())
        NVConnessione::sospendiFinoAlProssimoEvento();
    return false;
}

NVRisultato NVsql::query(const char* istruzione)
{
    return riporta(rawQuery(istruzione));
}

NVRisultato NVsql::query(const std::string& istruzione)
{
    return riporta(rawQuery(istruzione));
}

NVRisultato NVsql::query(const QString& istruzione)
{
    return query(istruzione.toUtf8().toStdString());
}

bool NVsql::leggi(const QString& istruzione, const std::function<void(char**, const unsigned long*)>& lettore)
{
    const QByteArray testo = istruzione.toUtf8();
    azzera();
    {
        const NVCursoreOccupato occupato;
        // Once a row has been handed over, the read is no longer one that
        // may go again: the reader would get that row twice.
        NVIstruzione::Effetti effetti = NVIstruzione::leggi(testo);
        const auto consegna = [&](char** campi, const unsigned long* lunghezze) {
            effetti.soloLettura = false;
            lettore(campi, lunghezze);
        };
        suConnessioneSingola(testo, effetti, [&](NVConnessione& conn) {
            if (!conn.invia(testo) || !conn.leggiRighe(consegna))
                fallita(conn, testo);
        });
    }
    return riportaErrore();
}

NVRisultato NVsql::queryConn(const char* istruzione)
{
    return riporta(rawQueryConn(istruzione));
}

NVRisultato NVsql::queryConn(const std::string& istruzione)
{
    return riporta(rawQueryConn(istruzione));
}

NVRisultato NVsql::queryConn(const QString& istruzione)
{
    return queryConn(istruzione.toUtf8().toStdString());
}

bool NVsql::esegui(const char* istruzione, bool id)
{
    rawEsegui(istruzione, id);
    return riportaErrore();
}

bool NVsql::esegui(const std::string& istruzione, bool id)
{
    rawEsegui(istruzione, id);
    return riportaErrore();
}

bool NVsql::esegui(const QString& istruzione, bool id)
{
    return esegui(istruzione.toUtf8().toStdString(), id);
}

bool NVsql::eseguiConn(const char* istruzione, bool id)
{
    rawEseguiConn(istruzione, id);
    return riportaErrore();
}

bool NVsql::eseguiConn(const std::string& istruzione, bool id)
{
    rawEseguiConn(istruzione, id);
    return riportaErrore();
}

bool NVsql::eseguiConn(const QString& istruzione, bool id)
{
    return eseguiConn(istruzione.toUtf8().toStdString(), id);
}

bool NVsql::eseguiRiservato(const QString& istruzione)
{
    riservata = true;
    const auto fine = qScopeGuard([this] { riservata = false; });
    rawEsegui(istruzione.toUtf8().toStdString(), false);
    return riportaErrore();
}

// --- writes whose outcome is found again ------------------------------------

NVScrittura::Verdetto NVsql::scrivi(NVScrittura& scrittura, const NVScrittura::Descrizione& descrizione,
                                    const QByteArray& contenuto,
                                    const std::function<QString(const NVEsito&)>& istruzione,
                                    const QString& chiaveNuova, const QString& inviato)
{
    regola(scrittura, contenuto);
    const NVScrittura::Verdetto v = scrittura.scrivi(
        imp, descrizione, [&](const NVEsito& esito) { return invio(esito, istruzione(esito), chiaveNuova); }, contenuto,
        inviato);
    switch (v) {
    case NVScrittura::Verdetto::rifiutata:
        riportaErrore();
        break;
    case NVScrittura::Verdetto::correzioneRifiutata:
        mostraErrore(scrittura.messaggioCorrezione(messaggioErrore()));
        NVModale::taciFinoAlProssimoEvento();
        break;
    case NVScrittura::Verdetto::nonScritta:
    case NVScrittura::Verdetto::ignota:
    case NVScrittura::Verdetto::inAttesa:
    case NVScrittura::Verdetto::scaduta:
    case NVScrittura::Verdetto::modificataDopo:
    case NVScrittura::Verdetto::cancellataDopo:
        riportaEsito(scrittura, v, descrizione);
        break;
    case NVScrittura::Verdetto::scritta:
    case NVScrittura::Verdetto::giaScritta:
    case NVScrittura::Verdetto::corretta:
        // Found written after a lost answer, or written over the row found:
        // one row, the one the record is.
        azzera();
        lastId = scrittura.chiaveScritta();
        righe = 1;
        break;
    }
    return v;
}

NVScrittura::Verdetto NVsql::scrivi(NVScrittura& scrittura, const NVScrittura::Descrizione& descrizione,
                                    const NVRigaModulo::Riga& riga)
{
    return scrivi(
        scrittura, descrizione, NVRigaModulo::contenuto(riga),
        [&](const NVEsito& esito) { return NVRigaModulo::istruzione(riga, esito); }, riga.chiaveInserita,
        NVRigaModulo::inviato(riga));
}

// A new row is marked in the transaction that inserts it, and gives its key
// (the one its INSERT names, or the server's); the write is recorded in its
// transaction (an edit only when it changed its row). An INSERT that
// inserted nothing is rolled back before the mark and the record
// (inserisciSu).
NVScrittura::Invio NVsql::invio(const NVEsito& esito, const QString& istruzione, const QString& chiaveNuova)
{
    const bool nuova = esito.isNuova();
    const bool chiaveDelServer = nuova && chiaveNuova.isEmpty();
    registrazione = (nuova ? esito.marca(chiaveNuova) + QLatin1Char(';') + esito.registrazione(chiaveNuova)
                           : esito.registrazioneSeScritta(esito.chiave()))
                        .toUtf8();
    {
        const auto fine = qScopeGuard([this] { registrazione.clear(); });
        esecuzione(istruzione.toUtf8(), chiaveDelServer, false);
    }
    const QString chiave = !nuova ? esito.chiave() : chiaveDelServer ? lastId : chiaveNuova;
    if (codice() == 0)
        return righe > 0 ? NVScrittura::Invio::eseguita(chiave) : NVScrittura::Invio::rifiutata();
    if (!isScritturaIgnota())
        return NVScrittura::Invio::rifiutata();
    return NVScrittura::Invio::ignota(marcatoreIgnoto, chiave);
}

void NVsql::regola(NVScrittura& scrittura, const QByteArray& contenuto)
{
    if (!scrittura.haAltreSospese())
        return;
    const QList<NVScrittura::Avviso> avvisi = scrittura.regola(imp, contenuto);
    bool trovata = false;
    for (const NVScrittura::Avviso& a : avvisi) {
        NVModale::mostra(a.verdetto == NVScrittura::Verdetto::scritta ? msgInfo : msgAvviso, a.testo);
        trovata = trovata || NVScrittura::isTrovata(a.verdetto);
    }
    if (trovata)
        emit scritturaTrovata();
}

void NVsql::riportaEsito(const NVScrittura& scrittura, NVScrittura::Verdetto verdetto,
                         const NVScrittura::Descrizione& descrizione)
{
    const QString testo = scrittura.messaggio(verdetto, descrizione);
    if (testo.isEmpty())
        return;
    mostraErrore(testo);
    NVModale::taciFinoAlProssimoEvento();
}

// --- locks and single values ------------------------------------------------

bool NVsql::lock(const QString& istruzione)
{
    NVRisultato risultato = queryConn(istruzione);
    return risultato && risultato.primoCampo() == QLatin1String("1");
}

bool NVsql::isFreeLock(const QString& nome)
{
    return lock(QStringLiteral("SELECT IS_FREE_LOCK(") + sqlValore(nome) + QLatin1Char(')'));
}

bool NVsql::getLock(const QString& nome, const QString& timeout)
{
    return lock(QStringLiteral("SELECT GET_LOCK(") + sqlValore(nome) + QLatin1Char(',') + sqlValore(timeout) +
                QLatin1Char(')'));
}

bool NVsql::prendiSezione(const QString& suffisso)
{
    return getLock(getDbName() + suffisso, QStringLiteral("0"));
}

bool NVsql::sezioneLibera(const QString& suffisso)
{
    const bool propria = !connesso;
    if (propria && !connetti())
        return false;
    const bool libera = isFreeLock(getDbName() + suffisso);
    if (propria)
        disconnetti();
    return libera;
}

QString NVsql::getCampo(int indice, const QString& tabella)
{
    NVRisultato risultato = query(QStringLiteral("SELECT * FROM ") + sqlIdentificatore(tabella));
    return risultato && risultato.prossima() ? risultato.campo(indice) : QString();
}

QString NVsql::getPassword()
{
    NVRisultato risultato = query("SELECT password FROM pref_varie");
    return risultato ? risultato.primoCampo() : QString();
}

// --- time stamps --------------------------------------------------------------

QString NVsql::timestamp()
{
    return NVTempo::timestamp();
}

QString NVsql::dataDaTimestamp(const QString& ts, bool iso)
{
    return NVTempo::dataDaTimestamp(ts, iso);
}

QString NVsql::oraDaTimestamp(const QString& ts)
{
    return NVTempo::oraDaTimestamp(ts);
}

QString NVsql::dataOraDaTimestamp(const QString& ts)
{
    return NVTempo::dataOraDaTimestamp(ts);
}

// --- config.cfg ---------------------------------------------------------------

void NVsql::leggiConfig()
{
    const QString percorso = QString::fromLatin1(fileConfig);
    NVImpostazioni::creaSeManca(percorso);
    imp.carica(percorso);
}

bool NVsql::scriviConfig(const QString& addr, const QString& port, const QString& user, const QString& pwd,
                         const QString& db)
{
    NVImpostazioni nuove;
    nuove.serverAddr = addr.toLatin1();
    nuove.serverPort = port.toLatin1();
    nuove.userLog = user.toLatin1();
    nuove.userPwd = pwd.toLatin1();
    nuove.dbName = db.toLatin1();
    const bool salvate = nuove.salva(QString::fromLatin1(fileConfig));
    leggiConfig();
    // An idle connection was made with the old settings.
    if (!connesso) {
        lasciaParcheggio();
        mysql.chiudi();
    }
    return salvate;
}

// --- database set-up ------------------------------------------------------------

bool NVsql::testServer()
{
    azzera();
    NVConnessione prova;
    if (prova.apri(imp, false))
        return true;
    fallita(prova, QByteArray());
    return false;
}

// A connection that answers is kept for the statements that follow.
bool NVsql::testDb()
{
    azzera();
    auto prova = std::make_unique<NVConnessione>();
    if (!prova->apri(imp, true)) {
        // A new shop's database, which the start-up creates next: nothing
        // failed, and the log stays quiet.
        if (prova->codiceErrore() == erroreDbInesistente) {
            codiceServer = prova->codiceErrore();
            erroreServer = prova->erroreServer();
            return false;
        }
        fallita(*prova, QByteArray());
        return false;
    }
    NVRiserva::restituisci(imp, std::move(prova));
    return true;
}

bool NVsql::creaDb()
{
    const QString istruzione =
        QStringLiteral("CREATE DATABASE ") + sqlIdentificatore(getDbName()) + QStringLiteral(" CHARACTER SET utf8mb4");
    return eseguiSulServer(istruzione.toUtf8(), false);
}

// Runs one statement on a connection of its own, to the server alone or to
// the database, silently; a failure leaves the server's reason in
// erroreServer.
bool NVsql::eseguiSulServer(const QByteArray& istruzione, bool conDb)
{
    const NVCursoreOccupato occupato;
    azzera();
    if (conDb) {
        suConnessioneSingola(istruzione, [&](NVConnessione& conn) { eseguiSu(conn, istruzione, false); });
        return codice() == 0;
    }
    NVConnessione conn;
    if (!conn.apriNellAzione(imp, conDb)) {
        fallita(conn, istruzione);
        return false;
    }
    eseguiSu(conn, istruzione, false);
    return codice() == 0;
}

bool NVsql::dbVuoto()
{
    const char* istruzione = "SELECT norvel from db";
    bool senzaTabella = false;
    NVRisultato risultato;
    azzera();
    suConnessioneSingola(istruzione, [&](NVConnessione& conn) {
        if (conn.invia(istruzione)) {
            risultato = conn.risultato();
        } else if (conn.codiceErrore() == erroreTabellaInesistente) {
            guasto = Guasto::istruzione;
            erroreServer = conn.erroreServer();
            senzaTabella = true;
        } else {
            fallita(conn, istruzione);
        }
    });
    if (senzaTabella)
        return true;
    if (codice() != 0) {
        riportaErrore();
        return false;
    }
    return !risultato.prossima() || risultato.campo(0) != QLatin1String("Norvel!");
}

bool NVsql::dbIncompleto()
{
    QStringList nomi;
    for (const char* tabella : tabelle)
        nomi << sqlValore(QLatin1String(tabella));
    const QString istruzione =
        QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                       "TABLE_NAME IN (") +
        nomi.join(QLatin1Char(',')) + QLatin1Char(')');
    NVRisultato risultato = rawQuery(istruzione.toUtf8().toStdString());
    return !risultato || risultato.primoCampo().toInt() < static_cast<int>(std::size(tabelle));
}

bool NVsql::resetDb()
{
    const QString percorso = QString::fromLatin1(scriptCreazione);
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        const QFileInfo info(percorso);
        guasto = Guasto::script;
        erroreServer = tr("Impossibile leggere il file %1 nella cartella %2: %3")
                           .arg(info.fileName(), info.absolutePath(), file.errorString());
        return false;
    }
    // The script is Latin-1 text; the connection speaks UTF-8.
    const QList<QByteArray> istruzioni = NVScriptSql::istruzioni(file);
    for (const QByteArray& istruzione : istruzioni) {
        if (!eseguiSulServer(QString::fromLatin1(istruzione).toUtf8(), true))
            return false;
    }
    return true;
}

// A database made by an earlier program version may speak Latin-1, its
// default or any table not yet in utf8mb4, and may lack keys and indexes.
bool NVsql::dbDaAggiornare()
{
    NVRisultato mancanti = rawQuery(NVChiaviDb::istruzioneMancanti().toUtf8().toStdString());
    NVRisultato senzaEsito = rawQuery(NVEsito::istruzioneColonneMancanti().toUtf8().toStdString());
    NVRisultato senzaRegistro = rawQuery(NVEsito::istruzioneRegistroMancante().toUtf8().toStdString());
    return daConvertire() || (mancanti && mancanti.numRighe() > 0) || (senzaEsito && senzaEsito.numRighe() > 0) ||
           (senzaRegistro && senzaRegistro.numRighe() > 0);
}

// The conversion and the new keys rewrite whole tables, which on years of
// stock takes far longer than any statement of the daily work: they run on a
// connection of their own that waits for the server as long as that needs.
// Workstations started together on an earlier version's database take turns
// under a lock of the database's own, held by that connection until it
// closes; each does only what is still missing once its turn has come.
bool NVsql::aggiornaDb(const Avanzamento& avanzamento, int secondiTurno)
{
    azzera();
    NVConnessione lavori;
    if (!lavori.apri(imp, true, secondiAggiornamento)) {
        fallita(lavori, QByteArray());
        return false;
    }
    const auto passo = [&](const QString& testo) {
        if (avanzamento)
            avanzamento(testo);
    };
    return turnoAggiornamento(lavori, passo, secondiTurno) && (!daConvertire(lavori) || convertiDb(lavori, passo)) &&
           aggiungiChiavi(lavori, passo) && aggiungiColonne(lavori, passo) && aggiungiRegistro(lavori, passo);
}

// Asks for the lock a second at a time, so that the progress window is
// redrawn while another workstation updates the database.
bool NVsql::turnoAggiornamento(NVConnessione& conn, const Avanzamento& passo, int secondiTurno)
{
    const QByteArray prendi = (QStringLiteral("SELECT GET_LOCK(") +
                               sqlValore(getDbName() + QStringLiteral(".aggiornamento")) + QStringLiteral(", 1)"))
                                  .toUtf8();
    for (int secondo = 0; secondo <= secondiTurno; ++secondo) {
        NVRisultato risultato = selezionaSu(conn, prendi);
        if (!risultato)
            return false;
        if (risultato.primoCampo() == QLatin1String("1"))
            return true;
        passo(tr("Un'altra postazione sta aggiornando il database: attendo che finisca…"));
    }
    guasto = Guasto::script;
    erroreServer = tr("un'altra postazione lo sta aggiornando e non ha ancora finito; riprova tra qualche minuto");
    qWarning().noquote() << QStringLiteral("Norvel: aggiornamento del database non avviato: %1").arg(erroreServer);
    return false;
}

// The column of the writes' tokens, where a table lacks it.
bool NVsql::aggiungiColonne(NVConnessione& conn, const Avanzamento& passo)
{
    NVRisultato mancanti = selezionaSu(conn, NVEsito::istruzioneColonneMancanti().toUtf8());
    bool riuscito = static_cast<bool>(mancanti);
    while (riuscito && mancanti.prossima()) {
        passo(tr("Colonne della tabella %1…").arg(mancanti.campo(0)));
        riuscito = eseguiAggiornamento(conn, NVEsito::istruzioneAggiunta(mancanti.campo(0)));
    }
    return riuscito;
}

// The tables where the writes whose answer may be lost record their tokens.
bool NVsql::aggiungiRegistro(NVConnessione& conn, const Avanzamento& passo)
{
    NVRisultato mancanti = selezionaSu(conn, NVEsito::istruzioneRegistroMancante().toUtf8());
    bool riuscito = static_cast<bool>(mancanti);
    while (riuscito && mancanti.prossima()) {
        passo(tr("Tabella %1…").arg(mancanti.campo(0)));
        riuscito = eseguiAggiornamento(conn, NVEsito::creazioneRegistro(mancanti.campo(0)));
    }
    return riuscito;
}

bool NVsql::eseguiAggiornamento(NVConnessione& conn, const QString& istruzione)
{
    eseguiSu(conn, istruzione.toUtf8(), false);
    return codice() == 0;
}

namespace {

// The tables of the database not in utf8mb4 or not InnoDB yet (a backup of
// an earlier version may hold MyISAM ones, where a save would not be all or
// nothing), each with what it lacks.
const char* const tabelleDaConvertire =
    "SELECT TABLE_NAME, ENGINE <> 'InnoDB', TABLE_COLLATION NOT LIKE 'utf8mb4%' FROM information_schema.TABLES WHERE "
    "TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE' AND (ENGINE <> 'InnoDB' OR TABLE_COLLATION NOT LIKE "
    "'utf8mb4%')";

// How many of the database and its tables are still to convert.
const char* const istruzioneDaConvertire =
    "SELECT (SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = DATABASE() AND "
    "DEFAULT_CHARACTER_SET_NAME <> 'utf8mb4') + (SELECT COUNT(*) FROM information_schema.TABLES WHERE "
    "TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE' AND (ENGINE <> 'InnoDB' OR TABLE_COLLATION NOT LIKE "
    "'utf8mb4%'))";

} // namespace

bool NVsql::daConvertire()
{
    NVRisultato risultato = rawQuery(istruzioneDaConvertire);
    return risultato && risultato.primoCampo().toInt() > 0;
}

bool NVsql::daConvertire(NVConnessione& conn)
{
    NVRisultato risultato = selezionaSu(conn, istruzioneDaConvertire);
    return risultato && risultato.primoCampo().toInt() > 0;
}

// Converts the database and each of its tables in place, to utf8mb4 and
// InnoDB; every row is kept, each text column keeps its length in
// characters.
bool NVsql::convertiDb(NVConnessione& conn, const Avanzamento& passo)
{
    const QString nome = sqlIdentificatore(getDbName());
    if (!eseguiAggiornamento(conn, QStringLiteral("ALTER DATABASE ") + nome + QStringLiteral(" CHARACTER SET utf8mb4")))
        return false;
    NVRisultato daConvertire = selezionaSu(conn, tabelleDaConvertire);
    if (!daConvertire)
        return false;
    while (daConvertire.prossima()) {
        const QString tabella = daConvertire.campo(0);
        QStringList modifiche;
        if (daConvertire.campo(1) == QLatin1String("1"))
            modifiche << QStringLiteral("ENGINE=InnoDB");
        if (daConvertire.campo(2) == QLatin1String("1"))
            modifiche << QStringLiteral("CONVERT TO CHARACTER SET utf8mb4");
        passo(tr("Conversione della tabella %1…").arg(tabella));
        if (!eseguiAggiornamento(conn, QStringLiteral("ALTER TABLE ") + sqlIdentificatore(tabella) + QLatin1Char(' ') +
                                           modifiche.join(QStringLiteral(", "))))
            return false;
    }
    return true;
}

// Adds each missing key. Rows that already share an invoice or D.D.T.
// number keep the unique key out and stay as they are: nothing is changed
// in the shop's documents, and the saves number new ones apart under their
// own lock; the key is tried again at the next start.
bool NVsql::aggiungiChiavi(NVConnessione& conn, const Avanzamento& passo)
{
    NVRisultato mancanti = selezionaSu(conn, NVChiaviDb::istruzioneMancanti().toUtf8());
    bool riuscito = static_cast<bool>(mancanti);
    while (riuscito && mancanti.prossima()) {
        passo(tr("Indici della tabella %1…").arg(mancanti.campo(0)));
        riuscito = aggiungiChiave(conn, mancanti.campo(0), mancanti.campo(1), mancanti.campo(2) == QLatin1String("1"));
        if (!riuscito)
            fallita(conn, QByteArray());
    }
    return riuscito;
}

double NVsql::getVersioneDb()
{
    NVRisultato risultato = query("SELECT ver FROM db");
    const QString testo = risultato && risultato.prossima() ? risultato.campo(0) : QStringLiteral("0.0");
    bool ok = false;
    const double versione = testo.trimmed().toDouble(&ok);
    return ok ? versione : 0.0;
}

bool NVsql::dbPiuRecente()
{
    return QString::fromLatin1(versioneProgramma).toDouble() < getVersioneDb();
}
