#include "NVConnessione.h"

#include <mysql.h>
#include <poll.h>

namespace {

// An unreachable host is given up after this many seconds.
constexpr unsigned int secondiConnessione = 5;
// The client library numbers its own failures from 2000: the statement or the
// connection never reached a working server.
constexpr unsigned int primoErroreClient = 2000;
constexpr unsigned int ultimoErroreClient = 2999;
// The server's own codes for a connection it ended.
constexpr unsigned int erroreSpegnimento = 1053;
constexpr unsigned int erroreConnessioneTerminata = 1927;
// A lock wait past the session's bound, and a deadlock's victim.
constexpr unsigned int erroreAttesaBlocco = 1205;
constexpr unsigned int erroreStallo = 1213;
// Connections refused at the limit: the server's, the global one per
// account, and the account's own.
constexpr unsigned int erroreTroppeConnessioni = 1040;
constexpr unsigned int erroreTroppeConnessioniUtente = 1203;
constexpr unsigned int erroreLimiteUtente = 1226;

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

} // namespace

void NVConnessione::Chiudi::operator()(st_mysql* m) const
{
    mysql_close(m);
}

NVConnessione::NVConnessione() = default;
NVConnessione::~NVConnessione() = default;

bool NVConnessione::apri(const NVImpostazioni& imp, bool conDb)
{
    chiudi();
    ultimoCodice = 0;
    ultimoErrore = imp.difetto(conDb);
    if (!ultimoErrore.isEmpty())
        return false;
    std::unique_ptr<st_mysql, Chiudi> handle(mysql_init(nullptr));
    if (!handle) {
        ultimoErrore = QStringLiteral("mysql_init");
        return false;
    }
    const my_bool noReconnect = 0;
    const QByteArray attesa = QByteArray::number(secondiAttesa);
    const QByteArray initCommand = QByteArray("SET SESSION sql_mode='") + sqlMode + "', lock_wait_timeout=" + attesa +
                                   ", innodb_lock_wait_timeout=" + attesa;
    mysql_options(handle.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(handle.get(), MYSQL_INIT_COMMAND, initCommand.constData());
    mysql_options(handle.get(), MYSQL_OPT_RECONNECT, &noReconnect);
    mysql_options(handle.get(), MYSQL_OPT_CONNECT_TIMEOUT, &secondiConnessione);

    const QByteArray db = conDb ? imp.dbName : QByteArray();
    const unsigned int porta = imp.serverPort.toUInt();
    if (!mysql_real_connect(handle.get(), imp.serverAddr.constData(), imp.userLog.constData(), imp.userPwd.constData(),
                            db.isEmpty() ? nullptr : db.constData(), porta, nullptr, 0)) {
        ultimoCodice = mysql_errno(handle.get());
        ultimoErrore = testoErrore(handle.get());
        return false;
    }
    mysql = std::move(handle);
    return true;
}

void NVConnessione::chiudi()
{
    mysql.reset();
}

bool NVConnessione::isViva() const
{
    if (!mysql)
        return false;
    pollfd socket{static_cast<int>(mysql_get_socket(mysql.get())), POLLIN | POLLPRI | POLLRDHUP, 0};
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

bool NVConnessione::invia(const QByteArray& istruzione)
{
    if (!mysql)
        return false;
    if (mysql_real_query(mysql.get(), istruzione.constData(), static_cast<unsigned long>(istruzione.size())) != 0) {
        ultimoCodice = mysql_errno(mysql.get());
        ultimoErrore = testoErrore(mysql.get());
        return false;
    }
    ultimoCodice = 0;
    return true;
}

NVRisultato NVConnessione::risultato()
{
    return mysql ? NVRisultato(mysql_store_result(mysql.get())) : NVRisultato();
}

bool NVConnessione::leggiRighe(const std::function<void(char**, const unsigned long*)>& lettore)
{
    if (!mysql)
        return false;
    MYSQL_RES* res = mysql_use_result(mysql.get());
    if (!res) {
        ultimoCodice = mysql_errno(mysql.get());
        ultimoErrore = testoErrore(mysql.get());
        return false;
    }
    while (MYSQL_ROW riga = mysql_fetch_row(res))
        lettore(riga, mysql_fetch_lengths(res));
    ultimoCodice = mysql_errno(mysql.get());
    if (ultimoCodice != 0)
        ultimoErrore = testoErrore(mysql.get());
    mysql_free_result(res);
    return ultimoCodice == 0;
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
    return !mysql || (ultimoCodice >= primoErroreClient && ultimoCodice <= ultimoErroreClient) ||
           ultimoCodice == erroreSpegnimento || ultimoCodice == erroreConnessioneTerminata;
}

bool NVConnessione::isOccupata() const
{
    return ultimoCodice == erroreAttesaBlocco || ultimoCodice == erroreStallo;
}

bool NVConnessione::isPiena() const
{
    // The account's own limit refuses a statement too (too many queries
    // per hour); only at connecting is it a limit of connections.
    return !mysql && (ultimoCodice == erroreTroppeConnessioni || ultimoCodice == erroreTroppeConnessioniUtente ||
                      ultimoCodice == erroreLimiteUtente);
}
