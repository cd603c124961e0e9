#include "NVImpostazioni.h"

#include <QBuffer>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

NVImpostazioni leggi(const QByteArray& testo, NVImpostazioni imp = {})
{
    QBuffer file;
    file.setData(testo);
    file.open(QIODevice::ReadOnly);
    imp.leggi(file);
    return imp;
}

QByteArrayList elenco(const NVImpostazioni& imp)
{
    return {imp.serverAddr, imp.serverPort, imp.userLog, imp.userPwd, imp.dbName};
}

} // namespace

class TstNVImpostazioni : public QObject
{
    Q_OBJECT

private slots:
    void lettura_data();
    void lettura();
    void predefinite();
    void scritturaInOrdineFisso();
    void valoreTroppoLungoTagliato();
    void resoPrivato_data();
    void resoPrivato();
};

void TstNVImpostazioni::lettura_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArrayList>("atteso");
    const QByteArrayList base = {"h", "3307", "u", "p", "d"};
    QTest::newRow("bracketed keys")
        << QByteArray("[SERVER_ADDR]\nh\n[SERVER_PORT]\n3307\n[USER_LOG]\nu\n[USER_PWD]\np\n[DB_NAME]\nd\n") << base;
    QTest::newRow("bare keys") << QByteArray(
                                      "SERVER_ADDR\nh\nSERVER_PORT\n3307\nUSER_LOG\nu\nUSER_PWD\np\nDB_NAME\nd\n")
                               << base;
    QTest::newRow("any order") << QByteArray("[DB_NAME]\nd\n[USER_PWD]\np\nUSER_LOG\nu\n[SERVER_PORT]\n3307\n"
                                             "[SERVER_ADDR]\nh\n")
                               << base;
    QTest::newRow("CR LF") << QByteArray("[SERVER_ADDR]\r\nh\r\n[SERVER_PORT]\r\n3307\r\n[USER_LOG]\r\nu\r\n"
                                         "[USER_PWD]\r\np\r\n[DB_NAME]\r\nd\r\n")
                           << base;
    QTest::newRow("last pair wins") << QByteArray("[DB_NAME]\nold\n[DB_NAME]\nnew\n")
                                    << QByteArrayList{"", "", "", "", "new"};
    QTest::newRow("key with blank or lower case skipped with its value")
        << QByteArray(" [DB_NAME]\nx\n[db_name]\ny\n[DB_NAME] \nz\n[USER_LOG]\nu\n")
        << QByteArrayList{"", "", "u", "", ""};
    QTest::newRow("value keeps blanks and tabs")
        << QByteArray("[USER_PWD]\n pw\t \n") << QByteArrayList{"", "", "", " pw\t ", ""};
    QTest::newRow("file ends after key") << QByteArray("[USER_LOG]\nu\n[DB_NAME]")
                                         << QByteArrayList{"", "", "u", "", ""};
    QTest::newRow("file ends after key line ending")
        << QByteArray("[USER_LOG]\nu\n[DB_NAME]\n") << QByteArrayList{"", "", "u", "", ""};
    QTest::newRow("extra blank line shifts pairs")
        << QByteArray("[SERVER_ADDR]\nh\n\n[SERVER_PORT]\n3307\n[USER_LOG]\nu\n")
        << QByteArrayList{"h", "", "", "", ""};
    QTest::newRow("latin1 value") << QByteArray("[USER_PWD]\nperch\xe8\n")
                                  << QByteArrayList{"", "", "", "perch\xe8", ""};
}

void TstNVImpostazioni::lettura()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArrayList, atteso);
    QCOMPARE(elenco(leggi(file)), atteso);
}

void TstNVImpostazioni::predefinite()
{
    const NVImpostazioni imp = NVImpostazioni::predefinite();
    QCOMPARE(imp.serverAddr, QSysInfo::machineHostName().toLatin1());
    QCOMPARE(imp.serverPort, QByteArray("3306"));
    QCOMPARE(imp.userLog, QByteArray("root"));
    QCOMPARE(imp.userPwd, QByteArray());
    QCOMPARE(imp.dbName, QByteArray("norvel"));
}

void TstNVImpostazioni::scritturaInOrdineFisso()
{
    NVImpostazioni imp;
    imp.serverAddr = "srv";
    imp.serverPort = "";
    imp.userLog = "u";
    imp.userPwd = "p'\\";
    imp.dbName = "d";
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    imp.scrivi(file);
    QCOMPARE(file.data(), QByteArray("[SERVER_ADDR]\nsrv\n[SERVER_PORT]\n\n[USER_LOG]\nu\n[USER_PWD]\np'\\\n"
                                     "[DB_NAME]\nd\n"));
    QCOMPARE(elenco(leggi(file.data())), elenco(imp));
}

void TstNVImpostazioni::valoreTroppoLungoTagliato()
{
    const QByteArray lungo(300, 'x');
    const NVImpostazioni imp = leggi("[SERVER_ADDR]\n" + lungo + "\n[SERVER_PORT]\n3306\n");
    QCOMPARE(imp.serverAddr, QByteArray(254, 'x'));
    QCOMPARE(imp.serverPort, QByteArray("3306"));
}

void TstNVImpostazioni::resoPrivato_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("esito");
    QTest::addColumn<int>("modoDopo");
    const int ristretto = int(NVImpostazioni::Accesso::Ristretto);
    const int privato = int(NVImpostazioni::Accesso::Privato);
    QTest::newRow("readable by all") << 0644 << ristretto << 0600;
    QTest::newRow("readable by the group") << 0640 << ristretto << 0600;
    QTest::newRow("readable by others only") << 0604 << ristretto << 0600;
    QTest::newRow("writable by the group") << 0620 << ristretto << 0600;
    QTest::newRow("open to everybody") << 0777 << ristretto << 0600;
    QTest::newRow("owner only") << 0600 << privato << 0600;
    QTest::newRow("owner reads only") << 0400 << privato << 0400;
    QTest::newRow("no file") << -1 << privato << -1;
}

// A settings file that other users may read or write is made private; one
// that is private already is left as it is.
void TstNVImpostazioni::resoPrivato()
{
    QFETCH(int, modo);
    QFETCH(int, esito);
    QFETCH(int, modoDopo);
    QTemporaryDir dir;
    const QString percorso = dir.filePath("config.cfg");
    const QByteArray nativo = QFile::encodeName(percorso);
    if (modo >= 0) {
        QFile file(percorso);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[USER_PWD]\nsegreta\n");
        file.close();
        QCOMPARE(::chmod(nativo.constData(), mode_t(modo)), 0);
    }
    QCOMPARE(int(NVImpostazioni::rendiPrivato(percorso)), esito);
    struct stat st {
    };
    const int dopo = ::stat(nativo.constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    QCOMPARE(QString::number(dopo, 8), QString::number(modoDopo, 8));
}

QTEST_GUILESS_MAIN(TstNVImpostazioni)
#include "tst_nvimpostazioni.moc"
