#include "NVConnessione.h"

#include "NVCompressione.h"
#include "NVErroreServer.h"
#include "NVEscape.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <errmsg.h>
#include <mysql.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

using Orologio = std::chrono::steady_clock;

// An unreachable host, or one that accepts the connection and then says
// nothing, is given up after this many seconds.
constexpr unsigned int secondiConnessione = 5;
// How long a new connection waits for the sessions it ended to be gone.
constexpr int millisecondiFineSessioni = 2000;
constexpr int millisecondiControllo = 50;
// The server's answer to a KILL of a session that no longer exists.
constexpr unsigned int erroreSessioneSconosciuta = 1094;

bool muto = false;
bool sospese = false;

// A unique name for a session's marker: 39 characters, within the server's
// limit for a named lock.
QByteArray nuovoMarcatore()
{
    quint32 caso[4];
    QRandomGenerator::system()->fillRange(caso);
    return "norvel." + QByteArray(reinterpret_cast<const char*>(caso), sizeof caso).toHex();
}

unsigned int statoServer(st_mysql* m)
{
    unsigned int stato = 0;
    if (m)
        mariadb_get_infov(m, MARIADB_CONNECTION_SERVER_STATUS, &stato);
    return stato;
}

QString testoErrore(st_mysql* m)
{
    return QString::fromUtf8(mysql_error(m));
}

// The session settings of every connection, at its opening and after a
// reset. The same statement takes the session's marker: the lock wait's
// value is the same whatever GET_LOCK answers.
QByteArray impostazioniSessione(const QByteArray& marcatore)
{
    const QByteArray attesa = QByteArray::number(NVConnessione::secondiAttesa);
    const QByteArray inattivita = QByteArray::number(NVConnessione::secondiInattivita);
    return QByteArray("SET SESSION sql_mode='") + NVConnessione::sqlMode + "', lock_wait_timeout=IF(GET_LOCK(" +
           sqlValore(QString::fromLatin1(marcatore)).toUtf8() + ",0)," + attesa + ',' + attesa +
           "), innodb_lock_wait_timeout=" + attesa + ", idle_transaction_timeout=" + inattivita +
           ", wait_timeout=" + inattivita;
}

// For each marker, the session that holds it (0 for none) and whether the
// server has already ended that session, which then lingers only to wind
// down: its command in the process list is then "Killed" (1, else 0; an
// account sees only its own sessions there).
QByteArray domandaTitolari(const QList<QByteArray>& marcatori)
{
    QStringList domande;
    for (const QByteArray& m : marcatori) {
        const QString titolare = QStringLiteral("IS_USED_LOCK(%1)").arg(sqlValore(QString::fromLatin1(m)));
        domande << QStringLiteral("IFNULL(%1,0)").arg(titolare)
                << QStringLiteral("(SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=%1 AND "
                                  "COMMAND='Killed')")
                       .arg(titolare);
    }
    return "SELECT " + domande.join(QLatin1Char(',')).toUtf8();
}

// The server has closed its end: its close has arrived, whatever else
// (an unread result) is waiting on the socket.
bool chiusaDalServer(st_mysql* m)
{
    pollfd socket{static_cast<int>(mysql_get_socket(m)), POLLRDHUP, 0};
    return poll(&socket, 1, 0) > 0;
}

// Closing the socket then resets the connection at once, dropping whatever
// is still unsent or unacknowledged: a statement the server never received
// is never delivered after the program gave up on it.
void chiusuraBrusca(st_mysql* m)
{
    const my_socket s = mysql_get_socket(m);
    if (s < 0)
        return;
    const linger subito{1, 0};
    setsockopt(s, SOL_SOCKET, SO_LINGER, &subito, sizeof subito);
}

} // namespace

void NVConnessione::Chiudi::operator()(st_mysql* m) const
{
    mysql_close(m);
}

NVConnessione::NVConnessione() : linea(std::make_shared<NVBattito::Linea>())
{
    NVBattito::iscrivi(linea);
}

NVConnessione::~NVConnessione()
{
    chiudi();
}

std::unique_lock<std::recursive_mutex> NVConnessione::uso() const
{
    return std::unique_lock<std::recursive_mutex>(linea->uso);
}

// The handle in use from now on, as the heartbeat sees it too; the one it
// replaces is closed.
void NVConnessione::tieni(std::unique_ptr<st_mysql, Chiudi> nuova)
{
    const auto u = uso();
    linea->mysql = nuova.get();
    linea->stato = NVBattito::Stato::sana;
    linea->inSospeso = false;
    linea->ultimoUso = Orologio::now();
    mysql.swap(nuova);
}

bool NVConnessione::apri(const NVImpostazioni& imp, bool conDb, unsigned int risposta)
{
    chiudi();
    ultimoCodice = 0;
    caduta = false;
    senzaRisposta = false;
    esitoIgnoto = false;
    nonConsegnata = false;
    idServer = 0;
    trovate.clear();
    vive.clear();
    ultimoErrore = imp.difetto(conDb);
    if (!ultimoErrore.isEmpty())
        return false;
    std::unique_ptr<st_mysql, Chiudi> handle(mysql_init(nullptr));
    if (!handle) {
        ultimoErrore = QStringLiteral("mysql_init");
        return false;
    }
    const my_bool noReconnect = 0;
    marca = nuovoMarcatore();
    const QByteArray initCommand = impostazioniSessione(marca);
    mysql_options(handle.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(handle.get(), MYSQL_INIT_COMMAND, initCommand.constData());
    mysql_options(handle.get(), MYSQL_OPT_RECONNECT, &noReconnect);
    mysql_options(handle.get(), MYSQL_OPT_CONNECT_TIMEOUT, &secondiConnessione);
    mysql_options(handle.get(), MYSQL_OPT_READ_TIMEOUT, &risposta);
    mysql_options(handle.get(), MYSQL_OPT_WRITE_TIMEOUT, &risposta);
    // Rows from a server on another computer travel compressed.
    if (NVCompressione::perServer(imp))
        mysql_options(handle.get(), MYSQL_OPT_COMPRESS, nullptr);

    const QByteArray db = conDb ? imp.dbName : QByteArray();
    const unsigned int porta = imp.serverPort.toUInt();
    const auto apertura = Orologio::now();
    if (!mysql_real_connect(handle.get(), imp.serverAddr.constData(), imp.userLog.constData(), imp.userPwd.constData(),
                            db.isEmpty() ? nullptr : db.constData(), porta, nullptr, CLIENT_MULTI_STATEMENTS)) {
        ultimoCodice = mysql_errno(handle.get());
        ultimoErrore = testoErrore(handle.get());
        senzaRisposta = Orologio::now() - apertura >= std::chrono::seconds(secondiConnessione);
        return false;
    }
    chiusuraBrusca(handle.get());
    idServer = mysql_thread_id(handle.get());
    tieni(std::move(handle));
    server = imp.serverAddr + ':' + imp.serverPort;
    limiteRisposta = risposta;
    // The server answers again: the rest of the action may use it.
    muto = false;
    sospese = false;
    chiudiAbbandonate();
    return isAperta();
}

bool NVConnessione::apriNellAzione(const NVImpostazioni& imp, bool conDb, unsigned int risposta)
{
    if (!sospese)
        return apri(imp, conDb, risposta);
    chiudi();
    ultimoCodice = CR_SERVER_LOST;
    caduta = true;
    esitoIgnoto = false;
    nonConsegnata = false;
    ultimoErrore = QStringLiteral("server silent earlier in this action: no new connection tried");
    return false;
}

bool NVConnessione::isScaduta() const
{
    const auto u = uso();
    return Orologio::now() - linea->ultimoUso >= std::chrono::seconds(secondiInattivita);
}

void NVConnessione::chiudi()
{
    tieni({});
}

void NVConnessione::prendiDa(NVConnessione& altra)
{
    std::unique_ptr<st_mysql, Chiudi> presa;
    NVBattito::Orologio::time_point confermata;
    {
        const auto u = altra.uso();
        confermata = altra.linea->ultimoUso;
        altra.linea->mysql = nullptr;
        presa = std::move(altra.mysql);
    }
    ultimoCodice = 0;
    ultimoErrore.clear();
    caduta = false;
    senzaRisposta = false;
    esitoIgnoto = false;
    nonConsegnata = false;
    idServer = altra.idServer;
    server = altra.server;
    marca = altra.marca;
    limiteRisposta = altra.limiteRisposta;
    const auto u = uso();
    tieni(std::move(presa));
    linea->ultimoUso = confermata;
}

bool NVConnessione::isViva() const
{
    const auto u = uso();
    if (!mysql || muto || linea->stato != NVBattito::Stato::sana)
        return false;
    const my_socket s = mysql_get_socket(mysql.get());
    if (s < 0)
        return false;
    pollfd socket{static_cast<int>(s), POLLIN | POLLPRI | POLLRDHUP, 0};
    return poll(&socket, 1, 0) == 0;
}

bool NVConnessione::isRiutilizzabile()
{
    const auto u = uso();
    if (!mysql)
        return false;
    if (muto) {
        abbandona();
        return false;
    }
    if (guastaNelBattito())
        return false;
    if (!isViva()) {
        chiudi();
        return false;
    }
    return Orologio::now() - linea->ultimoUso < std::chrono::seconds(secondiRiposo) || verifica();
}

// A ping of the heartbeat went unanswered: the server or the link is silent,
// as a statement that waited in vain would have found. One answered by a
// close leaves the session, if it still lives, to the next connection.
bool NVConnessione::guastaNelBattito()
{
    switch (linea->stato) {
    case NVBattito::Stato::sana:
        return false;
    case NVBattito::Stato::muta:
        abbandona();
        break;
    case NVBattito::Stato::chiusa:
        lascia();
        break;
    }
    return true;
}

// The ping of a connection that has been idle: sent, then its answer waited
// for within the short bound. A link that answers with its end closed (the
// server ended the session while this workstation was away) is dropped; one
// that does not answer in time leaves the server silent.
bool NVConnessione::verifica()
{
    switch (NVBattito::ping(*linea, millisecondiVerifica)) {
    case NVBattito::Stato::sana:
        return true;
    case NVBattito::Stato::muta:
        abbandona();
        sospendiFinoAlProssimoEvento();
        break;
    case NVBattito::Stato::chiusa:
        lascia();
        break;
    }
    return false;
}

bool NVConnessione::rilasciaLock()
{
    const bool rilasciati =
        invia("DO RELEASE_ALL_LOCKS(), GET_LOCK(" + sqlValore(QString::fromLatin1(marca)).toUtf8() + ",0)");
    scartaRisultato();
    return rilasciati;
}

bool NVConnessione::inTransazione() const
{
    const auto u = uso();
    return (statoServer(mysql.get()) & SERVER_STATUS_IN_TRANS) != 0;
}

bool NVConnessione::isAutocommit() const
{
    const auto u = uso();
    return (statoServer(mysql.get()) & SERVER_STATUS_AUTOCOMMIT) != 0;
}

bool NVConnessione::azzera()
{
    const auto u = uso();
    if (!mysql)
        return false;
    inizioIstruzione = Orologio::now();
    if (mysql_reset_connection(mysql.get()) != 0) {
        registra();
        return false;
    }
    return impostaSessione();
}

bool NVConnessione::impostaSessione()
{
    const bool impostata = invia(impostazioniSessione(marca));
    scartaRisultato();
    return impostata;
}

// Sent, then answered: a connection already closed by the server, or a
// failure to send, tells a statement that never reached the server from one
// whose answer was lost.
bool NVConnessione::invia(const QByteArray& istruzione)
{
    const auto u = uso();
    esitoIgnoto = false;
    nonConsegnata = false;
    if (!mysql)
        return false;
    if (linea->stato != NVBattito::Stato::sana) {
        ultimoCodice = CR_SERVER_GONE_ERROR;
        ultimoErrore = QStringLiteral("connection found silent or closed by the heartbeat");
        nonConsegnata = true;
        guastaNelBattito();
        return false;
    }
    if (chiusaDalServer(mysql.get())) {
        // The server has closed the connection (its time out, a KILL, a
        // restart): the statement is not sent.
        ultimoCodice = CR_SERVER_GONE_ERROR;
        ultimoErrore = QStringLiteral("connection closed by the server");
        nonConsegnata = true;
        caduta = true;
        chiudi();
        return false;
    }
    inTransazionePrima = inTransazione() || !isAutocommit();
    inizioIstruzione = Orologio::now();
    if (mysql_send_query(mysql.get(), istruzione.constData(), static_cast<unsigned long>(istruzione.size())) != 0) {
        perdita(false);
        return false;
    }
    righeIstruzioni.clear();
    if (mysql_read_query_result(mysql.get()) != 0 || !risultatiSeguenti()) {
        registra();
        return false;
    }
    ultimoCodice = 0;
    linea->inSospeso = mysql_field_count(mysql.get()) > 0;
    linea->ultimoUso = Orologio::now();
    return true;
}

// The answers of the statements sent with the first, none of which returns
// rows; false at the first that failed.
bool NVConnessione::risultatiSeguenti()
{
    righeIstruzioni << static_cast<qint64>(mysql_affected_rows(mysql.get()));
    while (mysql_field_count(mysql.get()) == 0 && mysql_more_results(mysql.get())) {
        if (mysql_next_result(mysql.get()) > 0)
            return false;
        righeIstruzioni << static_cast<qint64>(mysql_affected_rows(mysql.get()));
    }
    return true;
}

void NVConnessione::registra()
{
    perdita(true);
}

// Notes the last failure; one that lost the connection drops it. A
// statement that was sent has an unknown outcome, also when the server's
// own answer is that the session has been ended (1927): a session killed
// while the statement ran, or just after it was done, may have written it,
// and one killed while idle cannot be told from it once the statement has
// gone. Only one found closed before sending, or that could not be sent,
// surely did not run (see invia). A loss that took the whole
// bound of the answer is a silent server or link: the session may live on
// there, and the server is not tried again in this action; an end that
// came sooner is the server's or the link's close. Either way the session
// is left to the next connection, which ends it if it is still there.
void NVConnessione::perdita(bool inviata)
{
    ultimoCodice = mysql_errno(mysql.get());
    ultimoErrore = testoErrore(mysql.get());
    if (!NVErroreServer::connessionePersa(ultimoCodice))
        return;
    nonConsegnata = !inviata;
    esitoIgnoto = inviata;
    const auto bound = std::chrono::milliseconds(limiteRisposta * 1000 - 500);
    if (esitoIgnoto && Orologio::now() - inizioIstruzione >= bound) {
        abbandona();
        sospendiFinoAlProssimoEvento();
        return;
    }
    lascia();
}

void NVConnessione::abbandona()
{
    if (!mysql)
        return;
    muto = true;
    lascia();
}

void NVConnessione::lascia()
{
    if (!mysql)
        return;
    caduta = true;
    NVAbbandonate::aggiungi(server, marca);
    chiudi();
}

NVRisultato NVConnessione::risultato()
{
    const auto u = uso();
    if (!mysql)
        return NVRisultato();
    linea->inSospeso = false;
    MYSQL_RES* res = mysql_store_result(mysql.get());
    if (!res && mysql_errno(mysql.get()) != 0)
        registra();
    return NVRisultato(res);
}

NVRisultato NVConnessione::seleziona(const QByteArray& istruzione)
{
    return invia(istruzione) ? risultato() : NVRisultato();
}

bool NVConnessione::leggiRighe(const std::function<void(char**, const unsigned long*)>& lettore)
{
    const auto u = uso();
    if (!mysql)
        return false;
    linea->inSospeso = false;
    MYSQL_RES* res = mysql_use_result(mysql.get());
    if (!res) {
        registra();
        return false;
    }
    while (MYSQL_ROW riga = mysql_fetch_row(res))
        lettore(riga, mysql_fetch_lengths(res));
    const bool interrotta = mysql_errno(mysql.get()) != 0;
    mysql_free_result(res);
    if (interrotta)
        perdita(true);
    return !interrotta;
}

void NVConnessione::scartaRisultato()
{
    NVRisultato scarto = risultato();
}

qint64 NVConnessione::righeToccate() const
{
    const auto u = uso();
    return mysql ? static_cast<qint64>(mysql_affected_rows(mysql.get())) : 0;
}

QString NVConnessione::erroreServer() const
{
    return ultimoErrore;
}

unsigned int NVConnessione::codiceErrore() const
{
    return ultimoCodice;
}

bool NVConnessione::isPersa() const
{
    return !mysql || NVErroreServer::connessionePersa(ultimoCodice);
}

bool NVConnessione::isOccupata() const
{
    return NVErroreServer::archivioOccupato(ultimoCodice);
}

bool NVConnessione::isServerMuto()
{
    return muto;
}

void NVConnessione::sospendiFinoAlProssimoEvento()
{
    if (sospese || !QCoreApplication::instance())
        return;
    sospese = true;
    QTimer::singleShot(0, [] { sospese = false; });
}

// Ends the sessions this workstation left on the server that are still
// there: the server names the session that holds each one's marker, and
// none once it has ended or the server has been restarted. One it has
// already ended (killed) may still be on its way out, holding its marker.
// Then waits a moment for them to be gone with their locks. Whatever this
// cannot do is tried again by the next connection.
void NVConnessione::chiudiAbbandonate()
{
    const QList<QByteArray> lasciate = NVAbbandonate::prendi(server);
    if (lasciate.isEmpty())
        return;
    NVRisultato titolari = seleziona(domandaTitolari(lasciate));
    if (!titolari || !titolari.prossima()) {
        for (const QByteArray& m : lasciate)
            NVAbbandonate::aggiungi(server, m);
        return;
    }
    QStringList chiuse;
    for (int i = 0; i < lasciate.size(); ++i) {
        const qint64 id = titolari.campo(2 * i).toLongLong();
        if (id == 0)
            continue;
        trovate << lasciate[i];
        if (titolari.campo(2 * i + 1) == QLatin1String("0"))
            vive << lasciate[i];
        // A session gone between the question and its KILL is ended too.
        if (invia("KILL CONNECTION " + sqlValore(id).toUtf8()) || ultimoCodice == erroreSessioneSconosciuta)
            chiuse << sqlValore(id);
        else
            NVAbbandonate::aggiungi(server, lasciate[i]);
    }
    attendiFine(chiuse.join(QLatin1Char(',')).toUtf8());
    if (!chiuse.isEmpty())
        qWarning().noquote() << QStringLiteral(
                                    "Norvel: chiuse sul server le sessioni lasciate da questa postazione: %1")
                                    .arg(chiuse.join(QLatin1Char(',')));
    if (mysql) {
        ultimoCodice = 0;
        esitoIgnoto = false;
        nonConsegnata = false;
    }
}

void NVConnessione::attendiFine(const QByteArray& ids)
{
    for (int atteso = 0; !ids.isEmpty() && atteso < millisecondiFineSessioni; atteso += millisecondiControllo) {
        NVRisultato restanti = invia("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID IN (" + ids + ")")
                                   ? risultato()
                                   : NVRisultato();
        if (!restanti || restanti.primoCampo() == QLatin1String("0"))
            break;
        QThread::msleep(millisecondiControllo);
    }
}

bool NVConnessione::isPiena() const
{
    // The account's own limit refuses a statement too (too many queries
    // per hour); only at connecting is it a limit of connections.
    return !mysql && NVErroreServer::serverPieno(ultimoCodice);
}

bool NVConnessione::isBloccata() const
{
    return !mysql && NVErroreServer::utenteBloccato(ultimoCodice);
}
