#include "FintoModale.h"
#include "NVAbbandonate.h"
#include "NVConnessione.h"
#include "NVEsito.h"
#include "NVImpostazioni.h"
#include "NVProxy.h"
#include "NVRiserva.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QElapsedTimer>
#include <QTest>
#include <memory>

// A link to the server that goes silent: every wait ends within the bound,
// a statement the program gave up on is never delivered when the link comes
// back, and the session the program left on the server with its locks is
// ended by its next connection, so the next action works at once.
class TstNVRete : public QObject
{
    Q_OBJECT

private slots:
    void silentLinkIsBounded_data();
    void silentLinkIsBounded();
    void abandonedWriteIsNeverDelivered();
    void abandonedSessionIsEnded();
    void sameServerLife_data();
    void sameServerLife();
};

namespace {

// The promised bound of any action on a server or link that stopped answering.
constexpr qint64 limite = 30000;

enum Connessione { Tenuta, InUso, Nuova };

} // namespace

void TstNVRete::silentLinkIsBounded_data()
{
    QTest::addColumn<int>("connessione");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("kept idle connection") << int(Tenuta) << NVTest::serverIrraggiungibile;
    // The statement went out before the link fell silent: it may have run.
    QTest::newRow("open connection in use") << int(InUso) << NVEsito::messaggioOperazioneIgnota();
    QTest::newRow("new connection") << int(Nuova) << QString("Errore di connessione al database!");
}

void TstNVRete::silentLinkIsBounded()
{
    QFETCH(int, connessione);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(db.esegui("CREATE TABLE t (id INT)"));
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    NVRiserva::svuota();
    FintoModale modale;
    NVsql sql(nullptr);
    if (connessione == Tenuta)
        QVERIFY(sql.query("SELECT 1"));
    if (connessione == InUso) {
        QVERIFY(sql.connetti());
        QVERIFY(sql.getLock(sql.getDbName() + ".fatture", "0"));
    }

    proxy.silenzia();
    modale.attendiErrore();
    QElapsedTimer orologio;
    orologio.start();
    const bool riuscita =
        connessione == InUso ? sql.eseguiConn("INSERT INTO t VALUES (1)") : sql.esegui("INSERT INTO t VALUES (1)");
    QVERIFY(!riuscita);
    QVERIFY2(orologio.elapsed() < limite, qPrintable(QString::number(orologio.elapsed())));
    QCOMPARE(modale.testi(), QStringList{messaggio});
    sql.disconnetti();
    proxy.riprendi();

    // The link is back: the next action works at once, and what was given up
    // on was never written.
    QCoreApplication::processEvents();
    modale.svuota();
    QVERIFY(sql.connetti());
    QVERIFY(sql.getLock(sql.getDbName() + ".fatture", "0"));
    QVERIFY(sql.eseguiConn("INSERT INTO t VALUES (2)"));
    sql.disconnetti();
    QVERIFY(sql.esegui("INSERT INTO t VALUES (3)"));
    QVERIFY(modale.visti().isEmpty());
    QCOMPARE(db.righe("SELECT id FROM t ORDER BY id"), (QStringList{"2", "3"}));
}

// The statement sent into a silent link sits unacknowledged; the program
// gives up and resets the connection, so nothing is left to deliver when the
// link comes back.
void TstNVRete::abandonedWriteIsNeverDelivered()
{
    NVTestDb db;
    QVERIFY(db.esegui("CREATE TABLE t (id INT)"));
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    NVImpostazioni imp = db.impostazioni();
    imp.serverPort = QByteArray::number(proxy.porta());
    NVConnessione conn;
    QVERIFY(conn.apri(imp));
    proxy.silenzia();
    QVERIFY(!conn.invia("INSERT INTO t VALUES (1)"));
    QVERIFY(conn.isCaduta());
    QVERIFY(!conn.isViva());
    QVERIFY(NVConnessione::isServerMuto());
    proxy.riprendi();
    QTest::qWait(500);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM t"), QString("0"));
    // A new connection trusts the server again.
    NVConnessione nuova;
    QVERIFY(nuova.apri(imp));
    QVERIFY(!NVConnessione::isServerMuto());
}

// The till taken through a link that then goes silent: the server keeps the
// session (a lost reset never reaches it), and with it the till, until the
// workstation's next connection ends it.
void TstNVRete::abandonedSessionIsEnded()
{
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    NVRiserva::svuota();
    FintoModale modale;
    NVsql cassa(nullptr);
    QVERIFY(cassa.connetti());
    QVERIFY(cassa.prendiSezione(".venditacassa"));
    const QByteArray libera = "SELECT IS_FREE_LOCK('" + db.nome().toLatin1() + ".venditacassa')";

    proxy.silenzia();
    modale.attendiErrore();
    QVERIFY(!cassa.queryConn("SELECT 1"));
    cassa.disconnetti();
    proxy.riprendi();
    QCOMPARE(db.valore(libera), QString("0"));

    QCoreApplication::processEvents();
    QVERIFY(cassa.connetti());
    QCOMPARE(db.valore(libera), QString("1"));
    QVERIFY(cassa.prendiSezione(".venditacassa"));
    cassa.disconnetti();
    QCOMPARE(db.valore(libera), QString("1"));
}

// An id left behind names the same session only if the server has been up
// since before it was opened: after a restart the server hands the same
// numbers to other workstations.
void TstNVRete::sameServerLife_data()
{
    QTest::addColumn<qint64>("eta");
    QTest::addColumn<qint64>("server");
    QTest::addColumn<bool>("stessa");
    QTest::newRow("server up long before") << qint64(60) << qint64(3600) << true;
    QTest::newRow("server restarted since") << qint64(60) << qint64(20) << false;
    QTest::newRow("same second: in doubt, another") << qint64(60) << qint64(60) << false;
    QTest::newRow("one second more") << qint64(60) << qint64(61) << true;
}

void TstNVRete::sameServerLife()
{
    QFETCH(qint64, eta);
    QFETCH(qint64, server);
    QFETCH(bool, stessa);
    const auto adesso = std::chrono::steady_clock::now();
    const NVAbbandonate::Sessione s{7, adesso - std::chrono::milliseconds(eta * 1000 + 300)};
    QCOMPARE(NVAbbandonate::stessaVita(s, server, adesso), stessa);
}

QTEST_MAIN(TstNVRete)
#include "tst_nvrete.moc"
