#include "NVConnessione.h"

#include "NVErroreServer.h"
#include "NVEscape.h"

#include <QDebug>
#include <QStringList>
#include <QThread>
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

bool muto = false;

// The client library's "lost connection during query": the statement went
// out whole, its answer never came.
constexpr unsigned int rispostaPersa = 2013;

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

// The session settings of every connection, at its opening and after a reset.
QByteArray impostazioniSessione()
{
    const QByteArray attesa = QByteArray::number(NVConnessione::secondiAttesa);
    return QByteArray("SET SESSION sql_mode='") + NVConnessione::sqlMode + "', lock_wait_timeout=" + attesa +
           ", innodb_lock_wait_timeout=" + attesa;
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

NVConnessione::NVConnessione() = default;
NVConnessione::~NVConnessione() = default;

bool NVConnessione::apri(const NVImpostazioni& imp, bool conDb, unsigned int risposta)
{
    chiudi();
    ultimoCodice = 0;
    caduta = false;
    senzaRisposta = false;
    esitoIgnoto = false;
    ultimoErrore = imp.difetto(conDb);
    if (!ultimoErrore.isEmpty())
        return false;
    std::unique_ptr<st_mysql, Chiudi> handle(mysql_init(nullptr));
    if (!handle) {
        ultimoErrore = QStringLiteral("mysql_init");
        return false;
    }
    const my_bool noReconnect = 0;
    const QByteArray initCommand = impostazioniSessione();
    mysql_options(handle.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(handle.get(), MYSQL_INIT_COMMAND, initCommand.constData());
    mysql_options(handle.get(), MYSQL_OPT_RECONNECT, &noReconnect);
    mysql_options(handle.get(), MYSQL_OPT_CONNECT_TIMEOUT, &secondiConnessione);
    mysql_options(handle.get(), MYSQL_OPT_READ_TIMEOUT, &risposta);
    mysql_options(handle.get(), MYSQL_OPT_WRITE_TIMEOUT, &risposta);

    const QByteArray db = conDb ? imp.dbName : QByteArray();
    const unsigned int porta = imp.serverPort.toUInt();
    const Orologio::time_point apertura = Orologio::now();
    if (!mysql_real_connect(handle.get(), imp.serverAddr.constData(), imp.userLog.constData(), imp.userPwd.constData(),
                            db.isEmpty() ? nullptr : db.constData(), porta, nullptr, 0)) {
        ultimoCodice = mysql_errno(handle.get());
        ultimoErrore = testoErrore(handle.get());
        senzaRisposta = Orologio::now() - apertura >= std::chrono::seconds(secondiConnessione);
        return false;
    }
    chiusuraBrusca(handle.get());
    mysql = std::move(handle);
    server = imp.serverAddr + ':' + imp.serverPort;
    sessione = {mysql_thread_id(mysql.get()), apertura};
    muto = false;
    chiudiAbbandonate();
    return isAperta();
}

void NVConnessione::chiudi()
{
    mysql.reset();
}

bool NVConnessione::isViva() const
{
    if (!mysql || muto)
        return false;
    const my_socket s = mysql_get_socket(mysql.get());
    if (s < 0)
        return false;
    pollfd socket{static_cast<int>(s), POLLIN | POLLPRI | POLLRDHUP, 0};
    return poll(&socket, 1, 0) == 0;
}

bool NVConnessione::inTransazione() const
{
    return (statoServer(mysql.get()) & SERVER_STATUS_IN_TRANS) != 0;
}

bool NVConnessione::isAutocommit() const
{
    return (statoServer(mysql.get()) & SERVER_STATUS_AUTOCOMMIT) != 0;
}

bool NVConnessione::azzera()
{
    if (!mysql)
        return false;
    if (mysql_reset_connection(mysql.get()) != 0) {
        registra();
        return false;
    }
    return impostaSessione();
}

bool NVConnessione::impostaSessione()
{
    const bool impostata = invia(impostazioniSessione());
    scartaRisultato();
    return impostata;
}

bool NVConnessione::invia(const QByteArray& istruzione)
{
    esitoIgnoto = false;
    if (!mysql)
        return false;
    inTransazionePrima = inTransazione() || !isAutocommit();
    if (mysql_real_query(mysql.get(), istruzione.constData(), static_cast<unsigned long>(istruzione.size())) != 0) {
        registra();
        esitoIgnoto = caduta && ultimoCodice == rispostaPersa;
        return false;
    }
    ultimoCodice = 0;
    return true;
}

// Notes the last failure; one that lost the connection drops it.
void NVConnessione::registra()
{
    ultimoCodice = mysql_errno(mysql.get());
    ultimoErrore = testoErrore(mysql.get());
    if (NVErroreServer::connessionePersa(ultimoCodice))
        abbandona();
}

void NVConnessione::abbandona()
{
    if (!mysql)
        return;
    caduta = true;
    muto = true;
    NVAbbandonate::aggiungi(server, sessione);
    mysql.reset();
}

NVRisultato NVConnessione::risultato()
{
    if (!mysql)
        return NVRisultato();
    MYSQL_RES* res = mysql_store_result(mysql.get());
    if (!res && mysql_errno(mysql.get()) != 0)
        registra();
    return NVRisultato(res);
}

bool NVConnessione::leggiRighe(const std::function<void(char**, const unsigned long*)>& lettore)
{
    if (!mysql)
        return false;
    MYSQL_RES* res = mysql_use_result(mysql.get());
    if (!res) {
        registra();
        return false;
    }
    while (MYSQL_ROW riga = mysql_fetch_row(res))
        lettore(riga, mysql_fetch_lengths(res));
    const bool interrotta = mysql_errno(mysql.get()) != 0;
    if (interrotta) {
        ultimoCodice = mysql_errno(mysql.get());
        ultimoErrore = testoErrore(mysql.get());
    }
    mysql_free_result(res);
    if (interrotta && NVErroreServer::connessionePersa(ultimoCodice))
        abbandona();
    return !interrotta;
}

void NVConnessione::scartaRisultato()
{
    NVRisultato scarto = risultato();
}

qint64 NVConnessione::righeToccate() const
{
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

// Ends the sessions this workstation left on the server, when they are
// still there and still its own (the server has not been restarted since
// they were opened), and waits a moment for them to be gone with their
// locks. Whatever this cannot do is tried again by the next connection.
void NVConnessione::chiudiAbbandonate()
{
    const QList<NVAbbandonate::Sessione> lasciate = NVAbbandonate::prendi(server);
    if (lasciate.isEmpty())
        return;
    QStringList elenco;
    for (const NVAbbandonate::Sessione& s : lasciate)
        elenco << sqlValore(static_cast<qint64>(s.id));
    const QByteArray ids = elenco.join(QLatin1Char(',')).toUtf8();
    NVRisultato aperte = invia("SELECT ID,(SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE "
                               "VARIABLE_NAME='UPTIME') FROM information_schema.PROCESSLIST WHERE ID IN (" +
                               ids + ")")
                             ? risultato()
                             : NVRisultato();
    if (!aperte) {
        for (const NVAbbandonate::Sessione& s : lasciate)
            NVAbbandonate::aggiungi(server, s);
        return;
    }
    const Orologio::time_point adesso = Orologio::now();
    QStringList chiuse;
    while (aperte.prossima()) {
        const quint64 id = aperte.campo(0).toULongLong();
        const qint64 secondiServer = aperte.campo(1).toLongLong();
        for (const NVAbbandonate::Sessione& s : lasciate) {
            if (s.id == id && NVAbbandonate::stessaVita(s, secondiServer, adesso) &&
                invia("KILL CONNECTION " + sqlValore(static_cast<qint64>(id)).toUtf8()))
                chiuse << sqlValore(static_cast<qint64>(id));
        }
    }
    for (int atteso = 0; !chiuse.isEmpty() && atteso < millisecondiFineSessioni; atteso += millisecondiControllo) {
        NVRisultato restanti = invia("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID IN (" +
                                     chiuse.join(QLatin1Char(',')).toUtf8() + ")")
                                   ? risultato()
                                   : NVRisultato();
        if (!restanti || restanti.primoCampo() == QLatin1String("0"))
            break;
        QThread::msleep(millisecondiControllo);
    }
    if (!chiuse.isEmpty())
        qWarning().noquote() << QStringLiteral(
                                    "Norvel: chiuse sul server le sessioni lasciate da questa postazione: %1")
                                    .arg(chiuse.join(QLatin1Char(',')));
    if (mysql)
        ultimoCodice = 0;
}

bool NVConnessione::isPiena() const
{
    // The account's own limit refuses a statement too (too many queries
    // per hour); only at connecting is it a limit of connections.
    return !mysql && NVErroreServer::serverPieno(ultimoCodice);
}
