#include "FintoModale.h"
#include "NVAbbandonate.h"
#include "NVConnessione.h"
#include "NVFileCondiviso.h"
#include "NVImpostazioni.h"
#include "NVLetturaFerma.h"
#include "NVLimiteFile.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>

// The files that every instance of the program started in one working
// directory shares: the markers of the sessions left on the server and
// config.cfg. Instances are real processes: this test run again with an
// instance's argument.
class TstNVAbbandonate : public QObject
{
    Q_OBJECT

private slots:
    void sessionsEndedByTheNextConnection();
    void sessionEndedButStillLeaving();
    void instancesAtOnceLoseNoMarker();
    void lockOfAnotherInstance_data();
    void lockOfAnotherInstance();
    void failedWriteKeepsThePreviousFile_data();
    void failedWriteKeepsThePreviousFile();
};

namespace {

const char* const comandoMarcatori = "--istanza-marcatori";
const char* const comandoBlocco = "--istanza-blocco";
constexpr int marcatoriPerIstanza = 300;

// An instance's work: adds its markers one by one and, every third one,
// takes back all of its server's, printing each marker taken.
int istanzaMarcatori(const QByteArray& server)
{
    for (int i = 0; i < marcatoriPerIstanza; ++i) {
        if (!NVAbbandonate::aggiungi(server, server + '-' + QByteArray::number(i)))
            return 1;
        if (i % 3 != 2)
            continue;
        for (const QByteArray& preso : NVAbbandonate::prendi(server))
            std::printf("%s\n", preso.constData());
    }
    return 0;
}

// An instance that holds the markers' lock until its input closes.
int istanzaBlocco()
{
    NVFileCondiviso file(QString::fromLatin1(NVAbbandonate::nomeFile));
    if (!file.blocca())
        return 1;
    std::printf("preso\n");
    std::fflush(stdout);
    char c;
    while (read(STDIN_FILENO, &c, 1) > 0) {
    }
    return 0;
}

QProcess* avvia(const QStringList& argomenti, QObject* padre)
{
    auto* istanza = new QProcess(padre);
    istanza->setWorkingDirectory(QDir::currentPath());
    istanza->setProcessChannelMode(QProcess::SeparateChannels);
    istanza->start(QCoreApplication::applicationFilePath(), argomenti);
    return istanza;
}

QByteArray contenuto(const char* nome)
{
    QFile file(QString::fromLatin1(nome));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void scriviFile(const char* nome, const QByteArray& testo)
{
    QFile file(QString::fromLatin1(nome));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(testo), testo.size());
}

enum Scrittura { AggiuntaMarcatore, PresaMarcatori, ImpostazioniSalvate, ImpostazioniDalProgramma };

} // namespace

// Two instances add and take markers at once in the same directory: every
// marker added is either taken exactly once or still in the file.
// The next connection ends the sessions this workstation left that are
// still there, and counts one as ended only once its KILL succeeded: one
// the server refuses to end (here an account without the right ends
// another's) stays found there, alive, and is handed to the connection
// after; one already gone is not found.
void TstNVAbbandonate::sessionsEndedByTheNextConnection()
{
    NVTestDb db;
    const QByteArray utente = "norvel_ridotto_" + db.nome().right(8).toLatin1();
    QVERIFY(db.esegui("CREATE USER '" + utente + "'@'127.0.0.1' IDENTIFIED BY 'ridotto'"));
    const auto togli = qScopeGuard([&] { db.esegui("DROP USER '" + utente + "'@'127.0.0.1'"); });
    QVERIFY(db.esegui("GRANT SELECT ON `" + db.nome().toLatin1() + "`.* TO '" + utente + "'@'127.0.0.1'"));
    NVImpostazioni ridotto = db.impostazioni();
    ridotto.userLog = utente;
    ridotto.userPwd = "ridotto";
    const QByteArray server = ridotto.serverAddr + ':' + ridotto.serverPort;

    auto viva = db.altraPostazione();
    auto finita = db.altraPostazione();
    const QByteArray vivaMarcatore = viva->marcatore();
    const QByteArray finitaMarcatore = finita->marcatore();
    finita.reset();
    QTRY_COMPARE(db.valore("SELECT IS_USED_LOCK('" + finitaMarcatore + "') IS NULL"), QString("1"));
    QVERIFY(NVAbbandonate::aggiungi(server, vivaMarcatore));
    QVERIFY(NVAbbandonate::aggiungi(server, finitaMarcatore));
    {
        NVConnessione conn;
        QVERIFY(conn.apri(ridotto));
        QCOMPARE(conn.trovateAllApertura(), QList<QByteArray>{vivaMarcatore});
    }
    // Handed to the next connection (the test's own would end it), and alive.
    QCOMPARE(NVAbbandonate::prendi(server), QList<QByteArray>{vivaMarcatore});
    QCOMPARE(db.valore("SELECT IS_USED_LOCK('" + vivaMarcatore + "') IS NOT NULL"), QString("1"));

    // An account that may end it does, and it is gone with its locks.
    QVERIFY(NVAbbandonate::aggiungi(server, vivaMarcatore));
    NVImpostazioni pieno = db.impostazioni();
    NVConnessione conn;
    QVERIFY(conn.apri(pieno));
    QCOMPARE(conn.trovateAllApertura(), QList<QByteArray>{vivaMarcatore});
    QTRY_COMPARE(db.valore("SELECT IS_USED_LOCK('" + vivaMarcatore + "') IS NULL"), QString("1"));
    QCOMPARE(NVAbbandonate::prendi(server), QList<QByteArray>());
}

// A session that the server has already ended (killed) may still be on its
// way out, with its marker, as the next connection opens: it is found there,
// so that its end is waited for, but told apart from one still alive. Here
// it is held on its way out in a read that no KILL reaches.
void TstNVAbbandonate::sessionEndedButStillLeaving()
{
    NVTestDb db;
    const NVImpostazioni imp = db.impostazioni();
    NVLetturaFerma fermo;
    QVERIFY(fermo.isCreata());
    auto viva = db.altraPostazione();
    auto uccisa = db.altraPostazione();
    const QByteArray numero = QByteArray::number(uccisa->idSessione());
    std::atomic<bool> finita{false};
    bool letta = true;
    std::thread lettura([&] {
        letta = uccisa->invia(fermo.lettura());
        finita = true;
    });
    const auto libera = qScopeGuard([&] {
        fermo.apri();
        if (lettura.joinable())
            lettura.join();
    });
    const QByteArray comando = "SELECT COMMAND FROM information_schema.PROCESSLIST WHERE ID=" + numero;
    QTRY_COMPARE_WITH_TIMEOUT(db.valore("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=" + numero +
                                        " AND INFO LIKE '%LOAD_FILE%'"),
                              QString("1"), NVTest::limiteEvento);
    QVERIFY(db.esegui("KILL " + numero));
    // The workstation hears of the end at once; the session stays on the
    // server, ended, with its marker.
    QTRY_VERIFY_WITH_TIMEOUT(finita, NVTest::limiteEvento);
    lettura.join();
    QVERIFY(!letta);
    QVERIFY(uccisa->isCaduta());
    QCOMPARE(db.valore(comando), QString("Killed"));
    QCOMPARE(db.valore("SELECT IS_USED_LOCK('" + uccisa->marcatore() + "')"), QString::fromLatin1(numero));
    // Left to the next connection (the test's own have taken it so far).
    const QByteArray server = imp.serverAddr + ':' + imp.serverPort;
    NVAbbandonate::prendi(server);
    QVERIFY(NVAbbandonate::aggiungi(server, uccisa->marcatore()));
    QVERIFY(NVAbbandonate::aggiungi(server, viva->marcatore()));

    NVConnessione conn;
    QVERIFY(conn.apri(imp));
    QCOMPARE(conn.trovateAllApertura(), (QList<QByteArray>{uccisa->marcatore(), viva->marcatore()}));
    QCOMPARE(conn.viveAllApertura(), QList<QByteArray>{viva->marcatore()});
    // Still on its way out: the read holds it there.
    QCOMPARE(db.valore(comando), QString("Killed"));
    QVERIFY(!fermo.isAperta());
    fermo.apri();
    QVERIFY(fermo.isAperta());
    QTRY_COMPARE_WITH_TIMEOUT(db.valore("SELECT IS_USED_LOCK('" + uccisa->marcatore() + "') IS NULL"), QString("1"),
                              NVTest::limiteEvento);
}

void TstNVAbbandonate::instancesAtOnceLoseNoMarker()
{
    NVTestDb db(false);
    const QList<QByteArray> server{"primo:3306", "secondo:3306"};
    QList<QProcess*> istanze;
    for (const QByteArray& s : server)
        istanze << avvia({QString::fromLatin1(comandoMarcatori), QString::fromLatin1(s)}, this);
    QMap<QByteArray, QList<QByteArray>> trovati;
    for (int i = 0; i < istanze.size(); ++i) {
        QVERIFY(istanze[i]->waitForFinished(120000));
        QCOMPARE(istanze[i]->exitStatus(), QProcess::NormalExit);
        QCOMPARE(istanze[i]->exitCode(), 0);
        trovati[server[i]] = istanze[i]->readAllStandardOutput().split('\n');
        trovati[server[i]].removeAll(QByteArray());
    }
    for (const QByteArray& riga : contenuto(NVAbbandonate::nomeFile).split('\n')) {
        const QList<QByteArray> parti = riga.split(' ');
        if (parti.size() == 2)
            trovati[parti[0]] << parti[1];
    }
    for (const QByteArray& s : server) {
        QList<QByteArray> attesi;
        for (int i = 0; i < marcatoriPerIstanza; ++i)
            attesi << s + '-' + QByteArray::number(i);
        QList<QByteArray> visti = trovati.value(s);
        std::sort(visti.begin(), visti.end());
        std::sort(attesi.begin(), attesi.end());
        QCOMPARE(visti, attesi);
    }
}

// Another instance holds the markers' lock: a live one is waited for a
// bounded time, and then the marker is refused, never written past its
// lock; one that died holding it does not keep the lock.
void TstNVAbbandonate::lockOfAnotherInstance_data()
{
    QTest::addColumn<bool>("viva");
    QTest::newRow("live instance: refused after the bound") << true;
    QTest::newRow("instance that died: lock taken over") << false;
}

void TstNVAbbandonate::lockOfAnotherInstance()
{
    QFETCH(bool, viva);
    NVTestDb db(false);
    const QByteArray prima = "srv:3306 norvel.prima\n";
    scriviFile(NVAbbandonate::nomeFile, prima);
    QProcess* altra = avvia({QString::fromLatin1(comandoBlocco)}, this);
    QVERIFY(altra->waitForReadyRead(30000));
    QCOMPARE(altra->readLine(), QByteArray("preso\n"));
    if (!viva) {
        altra->kill();
        QVERIFY(altra->waitForFinished(30000));
    }
    if (viva)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("sessioni_lasciate.txt non aggiornato"));
    QCOMPARE(NVAbbandonate::aggiungi("srv:3306", "norvel.dopo"), !viva);
    QCOMPARE(contenuto(NVAbbandonate::nomeFile), viva ? prima : prima + QByteArray("srv:3306 norvel.dopo\n"));
    if (viva) {
        altra->closeWriteChannel();
        QVERIFY(altra->waitForFinished(30000));
    }
}

// A rewrite that cannot be written whole (here the file-size limit) leaves
// the file as it was, says so in the log, and the caller is told.
void TstNVAbbandonate::failedWriteKeepsThePreviousFile_data()
{
    QTest::addColumn<int>("scrittura");
    QTest::newRow("marker added") << int(AggiuntaMarcatore);
    QTest::newRow("markers taken") << int(PresaMarcatori);
    QTest::newRow("settings saved") << int(ImpostazioniSalvate);
    QTest::newRow("settings saved by the start-up check") << int(ImpostazioniDalProgramma);
}

void TstNVAbbandonate::failedWriteKeepsThePreviousFile()
{
    QFETCH(int, scrittura);
    NVTestDb db(false);
    // Well past the limit, which leaves room for the lock file.
    constexpr int limite = 512;
    QByteArray marcatori;
    for (int i = 0; i < 30; ++i)
        marcatori += "srv:3306 norvel." + QByteArray(32, char('a' + i % 26)) + '\n';
    scriviFile(NVAbbandonate::nomeFile, marcatori + "altro:3306 norvel.altro\n");
    const QByteArray impostazioni = contenuto(NVImpostazioni::nomeFile);
    FintoModale modale;
    NVsql sql(nullptr);
    NVImpostazioni lunghe = db.impostazioni();
    lunghe.userPwd = QByteArray(NVImpostazioni::lunghezzaMassima, 'p');
    lunghe.dbName = QByteArray(NVImpostazioni::lunghezzaMassima, 'd');
    const bool suMarcatori = scrittura == AggiuntaMarcatore || scrittura == PresaMarcatori;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(suMarcatori ? "sessioni_lasciate.txt non aggiornato"
                                                                      : "config.cfg non aggiornato"));
    {
        const NVLimiteFile limitato(limite);
        if (scrittura == AggiuntaMarcatore)
            QVERIFY(!NVAbbandonate::aggiungi("srv:3306", "norvel.nuovo"));
        else if (scrittura == PresaMarcatori)
            QCOMPARE(NVAbbandonate::prendi("altro:3306"), QList<QByteArray>());
        else if (scrittura == ImpostazioniSalvate)
            QVERIFY(!lunghe.salva(QString::fromLatin1(NVImpostazioni::nomeFile)));
        else
            QVERIFY(!sql.scriviConfig("srv", "3306", "utente", QString(NVImpostazioni::lunghezzaMassima, 'p'),
                                      QString(NVImpostazioni::lunghezzaMassima, 'd')));
    }
    QVERIFY(marcatori.size() > limite);
    QCOMPARE(contenuto(NVAbbandonate::nomeFile), marcatori + "altro:3306 norvel.altro\n");
    QCOMPARE(contenuto(NVImpostazioni::nomeFile), impostazioni);
    QCOMPARE(QDir().entryList(QDir::Files).size(), 2); // nothing half-written is left beside them
    QCOMPARE(sql.getDbName(), db.nome());
    QVERIFY(modale.visti().isEmpty());
}

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], comandoMarcatori) == 0)
        return istanzaMarcatori(QByteArray(argv[2]));
    if (argc == 2 && qstrcmp(argv[1], comandoBlocco) == 0)
        return istanzaBlocco();
    QApplication app(argc, argv);
    TstNVAbbandonate test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nvabbandonate.moc"
