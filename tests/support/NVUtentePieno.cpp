/*
 * Lends a test one server account whose new connections can be made to fail, by connection limit
 * or by lock, while the administrator's account keeps working. Account statements, and the checks
 * that sessions are gone, go through short-lived administrator connections. occupa() and riempi()
 * note the server's id of each session they open, and libera() closes those sessions and waits
 * until the ids have left the process list. riempi() and blocca() may run on another thread, so
 * they only store their outcome under the mutex; riempito() and bloccato() later turn it into a
 * test failure on the test's thread.
 */
#include "NVUtentePieno.h"

#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QCoreApplication>
#include <QTest>
#include <mysql.h>

namespace {

const QByteArray password = "pieno";
// More than the program ever holds: riempi() stops there.
constexpr int massimoRiempimento = 64;

// A failed QVERIFY2 returns from this function only: the test is marked failed, but the caller
// goes on to its next statement.
void amministra(const QByteArray& istruzione)
{
    NVConnessione conn;
    QVERIFY2(conn.apri(NVTestDb::server(), false), qPrintable(conn.erroreServer()));
    QVERIFY2(conn.invia(istruzione), qPrintable(conn.erroreServer()));
    conn.scartaRisultato();
}

} // namespace

// The process id keeps test programs running side by side apart. Two objects alive in one process
// would share the name, and the second would drop the first's account.
NVUtentePieno::NVUtentePieno()
    : nome("pieno_" + QByteArray::number(QCoreApplication::applicationPid())), amministratore(NVTestDb::server())
{
    amministra("DROP USER IF EXISTS '" + nome + "'@'127.0.0.1'");
    amministra("CREATE USER '" + nome + "'@'127.0.0.1' IDENTIFIED BY '" + password + "' WITH MAX_USER_CONNECTIONS 1");
    amministra("GRANT ALL ON *.* TO '" + nome + "'@'127.0.0.1'");
}

NVUtentePieno::~NVUtentePieno()
{
    // Dropping an account does not end its open sessions, so they are closed first.
    libera();
    amministra("DROP USER IF EXISTS '" + nome + "'@'127.0.0.1'");
}

NVImpostazioni NVUtentePieno::impostazioni(const NVTestDb& db) const
{
    NVImpostazioni imp = db.impostazioni();
    imp.userLog = nome;
    imp.userPwd = password;
    return imp;
}

bool NVUtentePieno::occupa(const NVTestDb& db)
{
    occupante = std::make_unique<NVConnessione>();
    if (occupante->apri(impostazioni(db)) && occupante->invia("SELECT CONNECTION_ID()")) {
        std::lock_guard<std::mutex> g(mutex);
        idOccupanti << occupante->risultato().primoCampo().toLatin1();
        return true;
    }
    QTest::qFail(qPrintable(occupante->erroreServer()), __FILE__, __LINE__);
    return false;
}

// With a limit of 3 and one connection open, two more succeed and the third attempt ends the loop
// with the server's text. If all 64 succeed, the initial text stays and riempito() fails.
void NVUtentePieno::riempi(const NVImpostazioni& imp)
{
    std::lock_guard<std::mutex> g(mutex);
    fineRiempimento = "no connection refused";
    for (int i = 0; i < massimoRiempimento; ++i) {
        st_mysql* m = mysql_init(nullptr);
        if (!mysql_real_connect(m, imp.serverAddr.constData(), imp.userLog.constData(), imp.userPwd.constData(),
                                imp.dbName.constData(), imp.serverPort.toUInt(), nullptr, 0)) {
            // The text belongs to the handle, so it is copied before mysql_close() frees it.
            fineRiempimento = mysql_error(m);
            mysql_close(m);
            return;
        }
        riempitive.push_back(m);
        idOccupanti << QByteArray::number(qulonglong(mysql_thread_id(m)));
    }
}

bool NVUtentePieno::riempito() const
{
    std::lock_guard<std::mutex> g(mutex);
    const bool rifiutata = fineRiempimento.find("max_user_connections") != std::string::npos;
    if (!rifiutata)
        QTest::qFail(fineRiempimento.c_str(), __FILE__, __LINE__);
    return rifiutata;
}

void NVUtentePieno::libera()
{
    QList<QByteArray> ids;
    {
        std::lock_guard<std::mutex> g(mutex);
        occupante.reset();
        for (st_mysql* m : riempitive)
            mysql_close(m);
        riempitive.clear();
        // Taking the ids out empties the shared list and lets the wait below run without the
        // mutex.
        ids.swap(idOccupanti);
    }
    // With no ids the query would end in "IN ()", which is a syntax error.
    if (ids.isEmpty())
        return;
    NVConnessione conn;
    QVERIFY2(conn.apri(NVTestDb::server(), false), qPrintable(conn.erroreServer()));
    // The server ends a closed connection a moment after the client.
    QTRY_VERIFY_WITH_TIMEOUT(
        conn.invia("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID IN (" + ids.join(',') + ")") &&
            conn.risultato().primoCampo() == QLatin1String("0"),
        NVTest::limiteEvento);
}

void NVUtentePieno::limita(int connessioni)
{
    chiudiConnessioni();
    amministra("ALTER USER '" + nome + "'@'127.0.0.1' WITH MAX_USER_CONNECTIONS " + QByteArray::number(connessioni));
}

void NVUtentePieno::chiudiConnessioni()
{
    libera();
    NVConnessione conn;
    QVERIFY2(conn.apri(NVTestDb::server(), false), qPrintable(conn.erroreServer()));
    // The server counts a killed connection out only once it has ended it,
    // and the program may open its ready connections meanwhile (it does so
    // when it next waits for the user): each try ends whatever is there.
    const auto nessuna = [&] {
        if (!conn.invia("SELECT ID FROM information_schema.PROCESSLIST WHERE USER = '" + nome + "'"))
            return false;
        NVRisultato aperte = conn.risultato();
        if (aperte.numRighe() == 0)
            return true;
        while (aperte.prossima())
            conn.invia("KILL " + aperte.campo(0).toLatin1());
        // False even after the kills: only a later try that finds no session at all ends the wait.
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(nessuna(), NVTest::limiteEvento);
}

bool NVUtentePieno::blocca()
{
    st_mysql* m = mysql_init(nullptr);
    const QByteArray istruzione = "ALTER USER '" + nome + "'@'127.0.0.1' ACCOUNT LOCK";
    // If the connection fails, && skips the statement and mysql_error() below gives the
    // connection's error.
    const bool fatto = mysql_real_connect(m, amministratore.serverAddr.constData(), amministratore.userLog.constData(),
                                          amministratore.userPwd.constData(), nullptr,
                                          amministratore.serverPort.toUInt(), nullptr, 0) &&
                       mysql_query(m, istruzione.constData()) == 0;
    std::lock_guard<std::mutex> g(mutex);
    bloccoFallito = fatto ? std::string() : std::string("ALTER USER … ACCOUNT LOCK: ") + mysql_error(m);
    mysql_close(m);
    return fatto;
}

bool NVUtentePieno::bloccato() const
{
    std::lock_guard<std::mutex> g(mutex);
    if (!bloccoFallito.empty())
        QTest::qFail(bloccoFallito.c_str(), __FILE__, __LINE__);
    return bloccoFallito.empty();
}

void NVUtentePieno::sblocca()
{
    amministra("ALTER USER '" + nome + "'@'127.0.0.1' ACCOUNT UNLOCK");
}

bool NVUtentePieno::respingi(const NVTestDb& db, bool bloccando)
{
    if (!bloccando) {
        // Closes every session first, so occupa() finds the single place free and the next
        // connection is the one refused.
        limita(1);
        return occupa(db);
    }
    (void)blocca(); // a refusal fails the test at bloccato()
    if (!bloccato())
        return false;
    // Comes after the lock: in the reverse order the program could reconnect between the two steps
    // and keep that session, since a lock leaves open ones alone.
    chiudiConnessioni();
    return true;
}
