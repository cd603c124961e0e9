#include "NVBackup.h"
#include "NVCompressione.h"
#include "NVConnessione.h"
#include "NVTestDb.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTest>

namespace {

// A name the program does not take for this computer's that still reaches
// the test server, which listens on 127.0.0.1 only: the short form of that
// address. It plays a server on another computer.
const QByteArray lontano = "127.1";

} // namespace

// The client's compressed protocol is used for a server on another computer
// only, by the program's connections and by the backup's dump tool alike.
class TstNVCompressione : public QObject
{
    Q_OBJECT

private slots:
    void perServer_data();
    void perServer();
    void dumpToolOption_data();
    void dumpToolOption();
    void connectionOfTheProgram_data();
    void connectionOfTheProgram();
    void dumpOfAnotherComputersServer();
};

void TstNVCompressione::perServer_data()
{
    QTest::addColumn<QByteArray>("indirizzo");
    QTest::addColumn<bool>("compressa");
    const QByteArray nome = QSysInfo::machineHostName().toLatin1();
    QTest::newRow("no name") << QByteArray() << false;
    QTest::newRow("localhost") << QByteArray("localhost") << false;
    QTest::newRow("localhost, capitals") << QByteArray("LocalHost") << false;
    QTest::newRow("IPv4 loopback") << QByteArray("127.0.0.1") << false;
    QTest::newRow("IPv6 loopback") << QByteArray("::1") << false;
    QTest::newRow("this computer's name") << nome << false;
    QTest::newRow("this computer's name, capitals") << nome.toUpper() << false;
    QTest::newRow("another computer's address") << QByteArray("192.168.1.20") << true;
    QTest::newRow("another computer's name") << QByteArray("server.negozio.it") << true;
    QTest::newRow("a name that starts like localhost") << QByteArray("localhost2") << true;
}

void TstNVCompressione::perServer()
{
    QFETCH(QByteArray, indirizzo);
    QFETCH(bool, compressa);
    NVImpostazioni imp;
    imp.serverAddr = indirizzo;
    QCOMPARE(NVCompressione::perServer(imp), compressa);
}

// The option is said either way: an option file of the tool's own asking for
// compression does not slow a dump on this computer.
void TstNVCompressione::dumpToolOption_data()
{
    QTest::addColumn<QByteArray>("indirizzo");
    QTest::addColumn<QString>("opzione");
    QTest::newRow("this computer") << QByteArray("127.0.0.1") << "--skip-compress";
    QTest::newRow("another computer") << QByteArray("server.negozio.it") << "--compress";
}

void TstNVCompressione::dumpToolOption()
{
    QFETCH(QByteArray, indirizzo);
    QFETCH(QString, opzione);
    NVImpostazioni imp = NVTestDb::server();
    imp.serverAddr = indirizzo;
    const QStringList argomenti = NVBackup::argomenti(imp, "opzioni.cnf", "dump.sql");
    QVERIFY(argomenti.contains(opzione));
    QCOMPARE(argomenti.filter(QRegularExpression("compress")).size(), 1);
    QCOMPARE(argomenti.first(), QString("--defaults-extra-file=opzioni.cnf"));
    QCOMPARE(argomenti.last(), QString::fromLatin1(imp.dbName));
}

// The server itself says whether the session is compressed; statements sent
// together and a result of many rows go through either way.
void TstNVCompressione::connectionOfTheProgram_data()
{
    QTest::addColumn<QByteArray>("indirizzo");
    QTest::addColumn<QString>("stato");
    QTest::newRow("this computer") << QByteArray("127.0.0.1") << "OFF";
    QTest::newRow("another computer") << lontano << "ON";
}

void TstNVCompressione::connectionOfTheProgram()
{
    QFETCH(QByteArray, indirizzo);
    QFETCH(QString, stato);
    NVTestDb db;
    NVImpostazioni imp = db.impostazioni();
    imp.serverAddr = indirizzo;
    NVConnessione conn;
    QVERIFY2(conn.apri(imp), qPrintable(conn.erroreServer()));
    QVERIFY(conn.invia("CREATE TABLE t (x INT, testo TEXT); INSERT INTO t SELECT seq, REPEAT('scarpa ', 40) "
                       "FROM seq_1_to_5000"));
    NVRisultato compressione = conn.seleziona("SHOW SESSION STATUS LIKE 'Compression'");
    QVERIFY(compressione.prossima());
    QCOMPARE(compressione.campo(1), stato);
    NVRisultato righe = conn.seleziona("SELECT x, testo FROM t ORDER BY x");
    int lette = 0;
    while (righe.prossima())
        lette += righe.campo(1).size() == 280 ? 1 : 0;
    QCOMPARE(lette, 5000);
}

// The real tool with --compress, against the real server.
void TstNVCompressione::dumpOfAnotherComputersServer()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    NVImpostazioni imp = db.impostazioni();
    imp.serverAddr = lontano;
    QCOMPARE(db.copiaDiProva(imp), QString());
}

QTEST_GUILESS_MAIN(TstNVCompressione)
#include "tst_nvcompressione.moc"
