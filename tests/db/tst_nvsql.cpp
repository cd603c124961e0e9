#include "FintoModale.h"
#include "NVConnessione.h"
#include "NVCursoreOccupato.h"
#include "NVEscape.h"
#include "NVLetturaFerma.h"
#include "NVProxy.h"
#include "NVSentinella.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVUtentePieno.h"
#include "NVsql.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A loopback server that answers every connection with the one error
// packet a server sends when it turns a client away at the handshake, as a
// full server does; the real client library reads it.
class ServerCheRifiuta
{
public:
    ServerCheRifiuta(int codice, const QByteArray& testo)
    {
        presa = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in indirizzo{};
        indirizzo.sin_family = AF_INET;
        indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t lunghezza = sizeof indirizzo;
        auto* generico = reinterpret_cast<sockaddr*>(&indirizzo);
        if (bind(presa, generico, lunghezza) != 0 || listen(presa, 4) != 0 ||
            getsockname(presa, generico, &lunghezza) != 0)
            qFatal("refusing server: cannot listen");
        porta = QByteArray::number(ntohs(indirizzo.sin_port));
        const QByteArray corpo =
            "\xff" + QByteArray(1, char(codice & 0xff)) + QByteArray(1, char(codice >> 8)) + "#08004" + testo;
        const auto n = corpo.size();
        pacchetto = QByteArray(1, char(n & 0xff)) + char((n >> 8) & 0xff) + char(n >> 16) + char(0) + corpo;
        filo = std::thread([this] { servi(); });
    }
    ~ServerCheRifiuta()
    {
        fine = true;
        filo.join();
        close(presa);
    }
    ServerCheRifiuta(const ServerCheRifiuta&) = delete;
    ServerCheRifiuta& operator=(const ServerCheRifiuta&) = delete;

    QByteArray numero() const { return porta; }

private:
    void servi()
    {
        while (!fine) {
            pollfd attesa{presa, POLLIN, 0};
            if (poll(&attesa, 1, 50) <= 0)
                continue;
            const int cliente = accept(presa, nullptr, nullptr);
            if (cliente < 0)
                continue;
            if (write(cliente, pacchetto.constData(), size_t(pacchetto.size())) != pacchetto.size())
                qWarning("refusing server: short write");
            close(cliente);
        }
    }

    int presa = -1;
    QByteArray porta;
    QByteArray pacchetto;
    std::atomic<bool> fine{false};
    std::thread filo;
};

} // namespace

class TstNVsql : public QObject
{
    Q_OBJECT

private slots:
    void selectWithoutRowsIsNoError();
    void reportingForms_data();
    void reportingForms();
    void sessionWaitsBounded();
    void archiveInUse_data();
    void archiveInUse();
    void busyCursorWhileWaiting();
    void busyCursorNests();
    void openConnectionMissing();
    void lostOpenConnection();
    void cutLinkWhileStatementRuns_data();
    void cutLinkWhileStatementRuns();
    void connettiFails();
    void connectionTurnedAway_data();
    void connectionTurnedAway();
    void turnedAwayCodes_data();
    void turnedAwayCodes();
    void lastIdAndRighe();
    void oneShotLeavesOpenConnectionAlone();
    void namedLocksAcrossWorkstations();
    void lockOnSameConnection_data();
    void lockOnSameConnection();
    void disconnettiFreesEveryLock();
    void disconnettiOnLostConnection();
    void getCampoAndPassword();
    void unicodeRoundTrip();
    void configCreatedWithDefaults();
    void scriviConfigRewritesAndReloads();
    void timestamps();
};

void TstNVsql::selectWithoutRowsIsNoError()
{
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT)");
    FintoModale modale;
    NVsql sql(nullptr);
    NVRisultato r = sql.query("SELECT * FROM t");
    QVERIFY(r);
    QCOMPARE(r.numRighe(), 0);
    QVERIFY(sql.isErrore(0));
    QVERIFY(modale.visti().isEmpty());
}

void TstNVsql::reportingForms_data()
{
    QTest::addColumn<QString>("istruzione");
    QTest::addColumn<bool>("select");
    QTest::addColumn<int>("errore");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("select ok") << "SELECT 1" << true << 0 << "";
    QTest::newRow("select syntax error") << "SELEC 1" << true << 2 << NVTest::queryErrata;
    QTest::newRow("select without result set") << "UPDATE t SET id=1" << true << 2 << NVTest::queryErrata;
    QTest::newRow("execution ok") << "UPDATE t SET id=1" << false << 0 << "";
    QTest::newRow("execution refused") << "UPDATE nessuna SET id=1" << false << 2 << NVTest::queryErrata;
}

void TstNVsql::reportingForms()
{
    QFETCH(QString, istruzione);
    QFETCH(bool, select);
    QFETCH(int, errore);
    QFETCH(QString, messaggio);
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT)");
    FintoModale modale;
    if (!messaggio.isEmpty()) {
        modale.attendiErrore();
        // the statement goes to the log, once for each form below
        NVTest::attendiNelRegistro(istruzione);
        NVTest::attendiNelRegistro(istruzione);
    }
    NVsql sql(nullptr);
    const bool ok = select ? static_cast<bool>(sql.query(istruzione)) : sql.esegui(istruzione);
    QCOMPARE(ok, errore == 0);
    QVERIFY(sql.isErrore(errore));
    QCOMPARE(modale.testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    if (!messaggio.isEmpty()) {
        QCOMPARE(modale.ultimo().titolo, QString("Errore"));
        QCOMPARE(modale.ultimo().icona, QMessageBox::Critical);
        QCOMPARE(modale.ultimo().modalita, Qt::WindowModal);
    }
    // the silent forms record the same outcome and show nothing
    modale.svuota();
    if (select)
        sql.rawQuery(istruzione.toStdString());
    else
        sql.rawEsegui(istruzione.toStdString(), false);
    QVERIFY(sql.isErrore(errore));
    QVERIFY(modale.visti().isEmpty());
}

// Every connection the program opens, one-shot or open, waits for another
// workstation's locks a few seconds at most, the same for all.
void TstNVsql::sessionWaitsBounded()
{
    NVTestDb db;
    FintoModale modale;
    NVsql sql(nullptr);
    const QString attese = QString("%1|%1").arg(NVConnessione::secondiAttesa);
    const char* domanda = "SELECT CONCAT_WS('|', @@lock_wait_timeout, @@innodb_lock_wait_timeout)";
    QCOMPARE(sql.query(domanda).primoCampo(), attese);
    QVERIFY(sql.connetti());
    QCOMPARE(sql.queryConn(domanda).primoCampo(), attese);
    QCOMPARE(sql.queryConn("SELECT @@sql_mode").primoCampo(), QString(NVConnessione::sqlMode));
    sql.disconnetti();
    QVERIFY(modale.visti().isEmpty());
}

void TstNVsql::archiveInUse_data()
{
    QTest::addColumn<QByteArrayList>("altra");
    QTest::addColumn<QString>("istruzione");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("aperta");
    const QByteArrayList tabella{"LOCK TABLES t WRITE"};
    QTest::newRow("table locked, one-shot select") << tabella << "SELECT * FROM t" << true << false;
    QTest::newRow("table locked, one-shot update") << tabella << "UPDATE t SET id=2" << false << false;
    QTest::newRow("table locked, open connection") << tabella << "SELECT * FROM t" << true << true;
    QTest::newRow("table lock waiting for a read lock")
        << QByteArrayList{"LOCK TABLES t READ"} << "LOCK TABLES t WRITE" << false << true;
    QTest::newRow("row held by a transaction")
        << QByteArrayList{"START TRANSACTION", "UPDATE t SET id=3 WHERE id=1"} << "UPDATE t SET id=2" << false << false;
    // the server's answer to the victim of a deadlock, given by a trigger
    QTest::newRow("deadlock victim") << QByteArrayList{"CREATE TRIGGER stallo BEFORE UPDATE ON t FOR EACH ROW SIGNAL "
                                                       "SQLSTATE '40001' SET MYSQL_ERRNO=1213, MESSAGE_TEXT='Deadlock'"}
                                     << "UPDATE t SET id=2" << false << true;
}

// A statement that ends waiting for another workstation (or chosen as a
// deadlock's victim) shows one box that says so and no statement; the
// statement goes to the log. Once the other workstation lets go it runs.
void TstNVsql::archiveInUse()
{
    QFETCH(QByteArrayList, altra);
    QFETCH(QString, istruzione);
    QFETCH(bool, select);
    QFETCH(bool, aperta);
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT) ENGINE=InnoDB");
    db.esegui("INSERT INTO t VALUES (1)");
    auto postazione = db.altraPostazione();
    for (const QByteArray& s : altra)
        QVERIFY(postazione->invia(s));
    FintoModale modale;
    modale.attendiErrore();
    NVsql sql(nullptr);
    if (aperta)
        QVERIFY(sql.connetti());
    NVTest::attendiNelRegistro(istruzione);
    const auto esegui = [&] {
        if (select)
            return aperta ? static_cast<bool>(sql.queryConn(istruzione)) : static_cast<bool>(sql.query(istruzione));
        return aperta ? sql.eseguiConn(istruzione) : sql.esegui(istruzione);
    };
    QVERIFY(!esegui());
    QVERIFY(sql.isOccupato());
    QVERIFY(sql.isErrore(2));
    QCOMPARE(modale.testi(), QStringList{NVTest::archivioOccupato});
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));

    // The other workstation lets go: nothing was changed, and the same
    // statement runs once the server has ended its session, and so let go of
    // its table and its row.
    const QByteArray id = QByteArray::number(postazione->idSessione());
    postazione.reset();
    QTRY_COMPARE_WITH_TIMEOUT(db.valore("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=" + id),
                              QString("0"), NVTest::limiteEvento);
    db.esegui("DROP TRIGGER IF EXISTS stallo");
    QCOMPARE(db.valore("SELECT id FROM t"), QString("1"));
    QCoreApplication::processEvents();
    modale.svuota();
    QVERIFY(esegui());
    QVERIFY(!sql.isOccupato());
    QVERIFY(modale.visti().isEmpty());
    sql.disconnetti();
}

// While a statement waits for another workstation the cursor is busy; it is
// itself again before the box that tells the outcome.
void TstNVsql::busyCursorWhileWaiting()
{
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT)");
    auto altra = std::make_unique<NVSentinella>(db.impostazioni());
    QVERIFY(altra->esegui("LOCK TABLES t WRITE"));
    FintoModale modale;
    NVsql sql(nullptr);
    std::atomic<int> forma{-1};
    altra->quando("SELECT ID FROM information_schema.PROCESSLIST WHERE DB=DATABASE() AND "
                  "INFO = 'INSERT INTO t VALUES (7)'",
                  [&](NVSentinella& s, const QByteArray&) {
                      // the GUI thread is blocked in the statement: nothing
                      // changes the cursor meanwhile (it is only read here)
                      const QCursor* cursore = QGuiApplication::overrideCursor();
                      forma = cursore ? cursore->shape() : Qt::ArrowCursor;
                      s.esegui("UNLOCK TABLES");
                  });
    const bool eseguita = sql.esegui("INSERT INTO t VALUES (7)");
    QVERIFY(altra->fine());
    QVERIFY(eseguita);
    QCOMPARE(forma.load(), int(Qt::WaitCursor));
    QVERIFY(!QGuiApplication::overrideCursor());

    // The same when the wait ends in the box: the box sees the normal cursor.
    QVERIFY(altra->esegui("LOCK TABLES t WRITE"));
    bool normale = false;
    modale.rispondi([&](QDialog*) {
        normale = !QGuiApplication::overrideCursor();
        return int(QMessageBox::Ok);
    });
    NVTest::attendiNelRegistro("INSERT INTO t VALUES (8)");
    QVERIFY(!sql.esegui("INSERT INTO t VALUES (8)"));
    QVERIFY(normale);
    QCOMPARE(modale.testi(), QStringList{NVTest::archivioOccupato});
}

void TstNVsql::busyCursorNests()
{
    QVERIFY(!QGuiApplication::overrideCursor());
    {
        const NVCursoreOccupato fuori;
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            const NVCursoreOccupato dentro;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(QGuiApplication::overrideCursor());
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TstNVsql::openConnectionMissing()
{
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT)");
    FintoModale modale;
    modale.attendiErrore(4);
    NVsql sql(nullptr);
    QVERIFY(!sql.queryConn("SELECT 1"));
    QVERIFY(sql.isErrore(1));
    QCoreApplication::processEvents(); // the next user action
    QVERIFY(!sql.eseguiConn("INSERT INTO t VALUES (1)"));
    QVERIFY(sql.isErrore(1));
    QCOMPARE(modale.testi(), QStringList(2, "Errore di connessione al database!"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM t"), QString("0"));

    // Within one action the failure is told once, and no later box of the
    // same action follows it.
    QCoreApplication::processEvents();
    modale.svuota();
    QVERIFY(!sql.queryConn("SELECT 1"));
    QVERIFY(!sql.eseguiConn("INSERT INTO t VALUES (1)"));
    QVERIFY(!sql.esegui("INSERT INTO t VALUES ('x', 'y')"));
    QVERIFY(sql.isErrore(2));
    QCOMPARE(modale.testi(), QStringList{"Errore di connessione al database!"});
    QCoreApplication::processEvents();
    QVERIFY(!sql.esegui("INSERT INTO t VALUES ('x', 'y')"));
    QCOMPARE(modale.testi().size(), 2);
    QVERIFY(modale.testi().last().startsWith("Query errata!"));
}

// The server drops the open connection: the next statements on it are told
// as ended on the server, which answers, never "Query errata!".
void TstNVsql::lostOpenConnection()
{
    NVTestDb db;
    FintoModale modale;
    modale.attendiErrore(2);
    NVsql sql(nullptr);
    QVERIFY(sql.connetti());
    const QString id = sql.queryConn("SELECT CONNECTION_ID()").primoCampo();
    db.esegui("KILL " + id.toUtf8());
    QVERIFY(!sql.queryConn("SELECT 1"));
    QVERIFY(sql.isErrore(1));
    QCoreApplication::processEvents();
    QVERIFY(!sql.eseguiConn("SELECT 1"));
    QVERIFY(sql.isErrore(1));
    QCOMPARE(modale.testi(), QStringList(2, NVsql::messaggioInterrotta()));
    sql.disconnetti();
    QVERIFY(sql.connetti());
    QVERIFY(sql.eseguiConn("SELECT 1"));
}

void TstNVsql::cutLinkWhileStatementRuns_data()
{
    QTest::addColumn<QStringList>("istruzioni"); // the last one is held on the server, %1 its read
    QTest::newRow("read") << QStringList{"SELECT %1"};
    QTest::newRow("write in a transaction") << QStringList{"START TRANSACTION", "INSERT INTO t VALUES (%1)"};
}

// The link breaks on the way while the statement's session goes on running
// it on the server: the server did not end it, so the failure is never told
// as an operation the server interrupted ("nulla è stato scritto"), but as a
// server that could not be reached.
void TstNVsql::cutLinkWhileStatementRuns()
{
    QFETCH(QStringList, istruzioni);
    NVTestDb db;
    QVERIFY(db.esegui("CREATE TABLE t (x LONGBLOB) ENGINE=InnoDB"));
    NVLetturaFerma fermo;
    QVERIFY(fermo.isCreata());
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    FintoModale modale;
    modale.attendiErrore();
    NVsql sql(nullptr);
    QVERIFY(sql.connetti());
    const QByteArray id = sql.queryConn("SELECT CONNECTION_ID()").primoCampo().toUtf8();
    for (int i = 0; i < istruzioni.size() - 1; ++i)
        QVERIFY(sql.eseguiConn(istruzioni.at(i)));
    // The link breaks once the session waits in opening the pipe: the
    // program ends the session it left as soon as it connects again, and a
    // session ended before it got there (its statement already shown, on a
    // busy machine) would never run it.
    std::atomic<bool> inCorso{false};
    NVSentinella altra(db.impostazioni());
    altra.quando("SELECT TID FROM information_schema.PROCESSLIST WHERE ID=" + id + " AND INFO LIKE '%LOAD_FILE%'",
                 [&inCorso](NVSentinella&, const QByteArray& tid) {
                     const auto limite =
                         std::chrono::steady_clock::now() + std::chrono::milliseconds(NVTest::limiteEvento);
                     while (!NVLetturaFerma::attendeApertura(tid) && std::chrono::steady_clock::now() < limite)
                         std::this_thread::sleep_for(std::chrono::milliseconds(5));
                     inCorso = true;
                 });
    proxy.tagliaDopo("LOAD_FILE", [&inCorso] {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(NVTest::limiteEvento);
        while (!inCorso && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    QVERIFY(!sql.eseguiConn(QString(istruzioni.last()).arg(QString::fromUtf8(fermo.espressione()))));
    QVERIFY(proxy.rispostaPersa());
    QVERIFY(altra.fine());
    QVERIFY(sql.isErrore(1));
    // The session is still on the server, reading.
    QTRY_VERIFY_WITH_TIMEOUT(db.valore("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=" + id +
                                       " AND INFO LIKE '%LOAD_FILE%'") == QLatin1String("1"),
                             NVTest::limiteEvento);
    QCOMPARE(modale.testi(), QStringList{NVsql::messaggioServerPerso()});
    QVERIFY(!modale.testi().constFirst().contains("nulla è stato scritto"));
    sql.disconnetti();
    fermo.apri();
    QVERIFY(fermo.isAperta());
    QCOMPARE(db.valore("SELECT COUNT(*) FROM t"), QString("0"));
}

void TstNVsql::connettiFails()
{
    NVTestDb db;
    FintoModale modale;
    modale.attendiErrore(2);
    NVsql sql(nullptr);
    sql.scriviConfig(sql.getServerAddr(), sql.getServerPort(), sql.getUserLog(), "sbagliata", sql.getDbName());
    QVERIFY(!sql.connetti());
    QVERIFY(!sql.isConnesso());
    QVERIFY(sql.isErrore(1));
    QCoreApplication::processEvents();
    QVERIFY(!sql.esegui("SELECT 1"));
    QCOMPARE(modale.testi(), QStringList(2, "Errore di connessione al database!"));
}

void TstNVsql::connectionTurnedAway_data()
{
    QTest::addColumn<int>("operazione");
    QTest::addColumn<bool>("bloccato");
    const char* operazioni[] = {"one-shot select", "one-shot execution", "open connection"};
    for (int operazione = 0; operazione < 3; ++operazione) {
        QTest::addRow("full: %s", operazioni[operazione]) << operazione << false;
        QTest::addRow("account locked: %s", operazioni[operazione]) << operazione << true;
    }
}

// The server refuses one more connection, or the program's account is locked
// as a restore leaves it: every way into the server says so in the program's
// words, once per action; the server's own text goes to the log. Once a
// connection is free again, or the account unlocked, the same object works.
void TstNVsql::connectionTurnedAway()
{
    QFETCH(int, operazione);
    QFETCH(bool, bloccato);
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT)");
    NVUtentePieno utente;
    const NVImpostazioni imp = utente.impostazioni(db);
    FintoModale modale;
    modale.attendiErrore();
    NVsql sql(nullptr);
    sql.scriviConfig(QString::fromLatin1(imp.serverAddr), QString::fromLatin1(imp.serverPort),
                     QString::fromLatin1(imp.userLog), QString::fromLatin1(imp.userPwd),
                     QString::fromLatin1(imp.dbName));
    // the kept connection goes with the others: a new one is needed
    QVERIFY(sql.query("SELECT 1"));
    QVERIFY(utente.respingi(db, bloccato));
    const QString motivo = bloccato ? "this account is locked" : "max_user_connections";
    NVTest::attendiConnessioneNelRegistro(motivo);
    const auto esegui = [&] {
        switch (operazione) {
        case 0:
            return static_cast<bool>(sql.query("SELECT * FROM t"));
        case 1:
            return sql.esegui("UPDATE t SET id=1");
        default:
            return sql.connetti();
        }
    };
    QVERIFY(!esegui());
    QCOMPARE(sql.isPieno(), !bloccato);
    QCOMPARE(sql.isBloccato(), bloccato);
    QVERIFY(sql.isRespinto());
    QVERIFY(sql.isErrore(1));
    QVERIFY(!sql.isConnesso());
    QVERIFY2(sql.getErroreServer().contains(motivo), qPrintable(sql.getErroreServer()));
    QCOMPARE(modale.testi(), QStringList{bloccato ? NVTest::utenteBloccato : NVTest::serverPieno});
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    QCOMPARE(modale.ultimo().icona, QMessageBox::Critical);
    // the rest of the action stays quiet
    NVTest::attendiConnessioneNelRegistro(motivo);
    QVERIFY(!esegui());
    QCOMPARE(modale.visti().size(), 1);
    QCoreApplication::processEvents();
    if (bloccato)
        utente.sblocca();
    else
        utente.libera();
    QVERIFY(esegui());
    QVERIFY(!sql.isRespinto());
    sql.disconnetti();
}

void TstNVsql::turnedAwayCodes_data()
{
    QTest::addColumn<int>("codice");
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("server's limit") << 1040 << QByteArray("Too many connections") << NVTest::serverPieno;
    QTest::newRow("global limit per account")
        << 1203 << QByteArray("User norvel already has more than 'max_user_connections' active connections")
        << NVTest::serverPieno;
    QTest::newRow("account's own limit")
        << 1226 << QByteArray("User 'norvel' has exceeded the 'max_user_connections' resource (current value: 1)")
        << NVTest::serverPieno;
    QTest::newRow("account locked") << 4151 << QByteArray("Access denied, this account is locked")
                                    << NVTest::utenteBloccato;
    QTest::newRow("access denied: neither")
        << 1045 << QByteArray("Access denied for user 'norvel'") << "Errore di connessione al database!";
}

// Every code by which a server turns a client away at its limit of
// connections is a full server, and that of a locked account a locked
// account, each told in the program's words; any other refusal is neither.
void TstNVsql::turnedAwayCodes()
{
    QFETCH(int, codice);
    QFETCH(QByteArray, testo);
    QFETCH(QString, messaggio);
    NVTestDb db;
    const ServerCheRifiuta server(codice, testo);
    FintoModale modale;
    modale.attendiErrore();
    NVsql sql(nullptr);
    sql.scriviConfig(sql.getServerAddr(), QString::fromLatin1(server.numero()), sql.getUserLog(), sql.getUserPwd(),
                     sql.getDbName());
    const bool pieno = messaggio == NVTest::serverPieno;
    const bool bloccato = messaggio == NVTest::utenteBloccato;
    NVTest::attendiConnessioneNelRegistro(QRegularExpression::escape(QString::fromLatin1(testo)));
    QVERIFY(!sql.testServer());
    QCOMPARE(sql.isPieno(), pieno);
    QCOMPARE(sql.isBloccato(), bloccato);
    QCOMPARE(sql.getErroreServer(), QString::fromLatin1(testo));
    NVTest::attendiConnessioneNelRegistro(QRegularExpression::escape(QString::fromLatin1(testo)));
    QVERIFY(!sql.connetti());
    QCOMPARE(sql.isPieno(), pieno);
    QCOMPARE(sql.isBloccato(), bloccato);
    QCOMPARE(modale.testi(), QStringList{messaggio});
}

void TstNVsql::lastIdAndRighe()
{
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, v INT)");
    FintoModale modale;
    modale.attendiErrore();
    NVsql sql(nullptr);
    QCOMPARE(sql.getLastId(), QString("0"));
    QVERIFY(sql.esegui("INSERT INTO t VALUES ('0', '5')", true));
    QCOMPARE(sql.getLastId(), QString("1"));
    QVERIFY(sql.esegui(QString("INSERT INTO t VALUES (NULL, '6')"), true));
    QCOMPARE(sql.getLastId(), QString("2"));
    QVERIFY(!sql.esegui("INSERT INTO t VALUES ('x', 'y', 'z')", true));
    QCOMPARE(sql.getLastId(), QString("2")); // a failed flagged execution keeps the old key
    QVERIFY(sql.esegui("UPDATE t SET v='9' WHERE id='77'"));
    QCOMPARE(sql.getRighe(), 0);
    QVERIFY(sql.esegui("UPDATE t SET v='9'"));
    QCOMPARE(sql.getRighe(), 2);
    QVERIFY(sql.connetti());
    QVERIFY(sql.eseguiConn("INSERT INTO t VALUES ('0', '7')", true));
    QCOMPARE(sql.getLastId(), QString("3"));
    QVERIFY(sql.eseguiConn("DELETE FROM t WHERE v='9'"));
    QCOMPARE(sql.getRighe(), 2);
    sql.disconnetti();
    QCOMPARE(modale.visti().size(), 1);
}

void TstNVsql::oneShotLeavesOpenConnectionAlone()
{
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT)");
    FintoModale modale;
    NVsql sql(nullptr);
    const QString nome = sql.getDbName() + ".fatture";
    QVERIFY(sql.connetti());
    QVERIFY(sql.getLock(nome, "0"));
    QVERIFY(sql.esegui("INSERT INTO t VALUES (1)"));
    QVERIFY(sql.query("SELECT * FROM t"));
    QVERIFY(sql.isConnesso());
    QCOMPARE(db.valore(("SELECT IS_FREE_LOCK('" + nome + "')").toLatin1()), QString("0"));
    QVERIFY(sql.eseguiConn("INSERT INTO t VALUES (2)"));
    sql.disconnetti();
    QVERIFY(!sql.isConnesso());
    QCOMPARE(db.valore(("SELECT IS_FREE_LOCK('" + nome + "')").toLatin1()), QString("1"));
    QVERIFY(modale.visti().isEmpty());
}

void TstNVsql::namedLocksAcrossWorkstations()
{
    NVTestDb db;
    FintoModale modale;
    NVsql sql(nullptr);
    const QString nome = sql.getDbName() + ".bolle";
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia(("SELECT GET_LOCK('" + nome + "',0)").toLatin1()));
    altra->scartaRisultato();
    QVERIFY(sql.connetti());
    QVERIFY(!sql.isFreeLock(nome));
    QVERIFY(!sql.getLock(nome, "0"));
    altra->chiudi(); // the holder goes away: the server frees its lock as it sees the disconnection
    QTRY_VERIFY_WITH_TIMEOUT(sql.isFreeLock(nome), NVTest::limiteEvento);
    QVERIFY(sql.getLock(nome, "0"));
    QVERIFY(sql.getLock(sql.getDbName() + ".articoli", "0")); // one connection, several locks
    auto terza = db.altraPostazione();
    QVERIFY(terza->invia(("SELECT GET_LOCK('" + nome + "',0)").toLatin1()));
    QCOMPARE(terza->risultato().primoCampo(), QString("0"));
    sql.disconnetti();
    QVERIFY(modale.visti().isEmpty());
}

void TstNVsql::lockOnSameConnection_data()
{
    // lock names are server-wide: each test run keeps to its own database's prefix
    QTest::addColumn<QString>("suffisso");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("plain name") << ".scadenze"
                                << "0";
    QTest::newRow("name and wait escaped") << "x'),SLEEP(5),('"
                                           << "0); DROP DATABASE x; --";
}

// Taken, seen taken by this connection and by the server, released on the
// same connection and then free.
void TstNVsql::lockOnSameConnection()
{
    QFETCH(QString, suffisso);
    QFETCH(QString, attesa);
    NVTestDb db;
    FintoModale modale;
    NVsql sql(nullptr);
    const QString nome = sql.getDbName() + suffisso;
    QVERIFY(sql.connetti());
    QVERIFY(sql.getLock(nome, "0"));
    QVERIFY(sql.getLock(sql.getDbName() + ".y", attesa));
    QVERIFY(!sql.isFreeLock(nome));
    QCOMPARE(db.valore(("SELECT IS_USED_LOCK(" + sqlValore(nome) + ") IS NOT NULL").toLatin1()), QString("1"));
    QVERIFY(sql.eseguiConn("SELECT RELEASE_LOCK(" + sqlValore(nome) + ")"));
    QVERIFY(sql.isFreeLock(nome));
    sql.disconnetti();
}

// Another workstation finds the locks free as soon as disconnetti returns,
// not only once the server has handled the closed connection: a lock taken
// twice, and a second lock, all go. Repeated, as a late release shows only
// now and then.
void TstNVsql::disconnettiFreesEveryLock()
{
    NVTestDb db;
    FintoModale modale;
    NVsql sql(nullptr);
    const QStringList nomi{sql.getDbName() + ".bolle", sql.getDbName() + ".bolle", sql.getDbName() + ".fatture"};
    auto altra = db.altraPostazione();
    const auto libero = [&altra](const QString& nome) {
        if (!altra->invia("SELECT IS_FREE_LOCK(" + sqlValore(nome).toUtf8() + ")"))
            return QStringLiteral("rifiutata");
        return altra->risultato().primoCampo();
    };
    for (int volta = 0; volta < 20; ++volta) {
        QVERIFY(sql.connetti());
        for (const QString& nome : nomi)
            QVERIFY(sql.getLock(nome, "0"));
        QCOMPARE(libero(nomi.first()), QString("0"));
        sql.disconnetti();
        QVERIFY(!sql.isConnesso());
        for (const QString& nome : nomi)
            QCOMPARE(libero(nome), QString("1"));
    }
    QVERIFY(modale.visti().isEmpty());
}

// On a connection the server has dropped there is nothing to give back:
// disconnetti shows no box and leaves the last statement's outcome, which
// callers read after it, as it was. Without an open connection it does
// nothing at all.
void TstNVsql::disconnettiOnLostConnection()
{
    NVTestDb db;
    FintoModale modale;
    modale.attendiErrore();
    NVsql sql(nullptr);
    sql.disconnetti();
    QVERIFY(sql.connetti());
    QVERIFY(sql.getLock(sql.getDbName() + ".carico", "0"));
    db.esegui("KILL " + sql.queryConn("SELECT CONNECTION_ID()").primoCampo().toUtf8());
    QVERIFY(!sql.queryConn("SELECT 1"));
    QCOMPARE(modale.testi(), QStringList{NVsql::messaggioInterrotta()});
    const QString motivo = sql.getErroreServer();
    QCoreApplication::processEvents(); // a new user action: a box would show again
    modale.svuota();
    sql.disconnetti();
    QVERIFY(!sql.isConnesso());
    QVERIFY(sql.isErrore(1));
    QCOMPARE(sql.getErroreServer(), motivo);
    QVERIFY(modale.visti().isEmpty());
}

void TstNVsql::getCampoAndPassword()
{
    NVTestDb db;
    db.esegui("CREATE TABLE pref_varie (prefID INT AUTO_INCREMENT PRIMARY KEY, password VARCHAR(255), x VARCHAR(9))");
    FintoModale modale;
    NVsql sql(nullptr);
    QCOMPARE(sql.getCampo(1, "pref_varie"), QString());
    QCOMPARE(sql.getPassword(), QString());
    db.esegui("INSERT INTO pref_varie VALUES (1, 'segreta', NULL)");
    QCOMPARE(sql.getCampo(1, "pref_varie"), QString("segreta"));
    QCOMPARE(sql.getCampo(2, "pref_varie"), QString());
    QCOMPARE(sql.getPassword(), QString("segreta"));
    QVERIFY(modale.visti().isEmpty());
}

void TstNVsql::unicodeRoundTrip()
{
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, v VARCHAR(5)) CHARACTER SET utf8mb4");
    FintoModale modale;
    NVsql sql(nullptr);
    // VARCHAR(5) counts characters: five of them fit whatever their bytes.
    const QStringList valori = {"Città", "€ Ω", "😀😀😀😀😀", "Ελλάδ"};
    for (const QString& v : valori)
        QVERIFY(sql.esegui(QString("INSERT INTO t (v) VALUES (") + sqlValore(v) + ")"));
    NVRisultato r = sql.query("SELECT v FROM t ORDER BY id");
    for (const QString& v : valori) {
        QVERIFY(r.prossima());
        QCOMPARE(r.campo(0), v);
    }
    QVERIFY(modale.visti().isEmpty());
}

void TstNVsql::configCreatedWithDefaults()
{
    NVTestDb db;
    QFile::remove("config.cfg");
    NVsql sql(nullptr);
    QFile file("config.cfg");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().split('\n').size(), 11);
    QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    QCOMPARE(sql.getServerPort(), QString("3306"));
    QCOMPARE(sql.getUserLog(), QString("root"));
    QCOMPARE(sql.getUserPwd(), QString());
    QCOMPARE(sql.getDbName(), QString("norvel"));
}

void TstNVsql::scriviConfigRewritesAndReloads()
{
    NVTestDb db;
    QFile::remove("config.cfg");
    QFile vecchio("config.cfg");
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("[DB_NAME]\nprima\r\n[SERVER_ADDR]\nx\r\n");
    vecchio.close();
    NVsql prima(nullptr);
    NVsql sql(nullptr);
    QCOMPARE(sql.getDbName(), QString("prima"));
    sql.scriviConfig("srv", "", "utente", "pa'ss\\", QString(300, 'd'));
    QFile file("config.cfg");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             "[SERVER_ADDR]\nsrv\n[SERVER_PORT]\n\n[USER_LOG]\nutente\n[USER_PWD]\npa'ss\\\n[DB_NAME]\n" +
                 QByteArray(300, 'd') + "\n");
    QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(sql.getServerAddr(), QString("srv"));
    QCOMPARE(sql.getUserPwd(), QString("pa'ss\\"));
    QCOMPARE(sql.getDbName(), QString(254, 'd'));
    QCOMPARE(prima.getDbName(), QString("prima")); // objects made earlier keep their settings
}

void TstNVsql::timestamps()
{
    const QString ts = NVsql::timestamp();
    const QDateTime ora = QDateTime::fromSecsSinceEpoch(ts.toLongLong());
    QCOMPARE(NVsql::dataDaTimestamp(ts, true), ora.toString("yyyy-MM-dd"));
    QCOMPARE(NVsql::dataDaTimestamp(ts, false), ora.toString("dd-MM-yyyy"));
    QCOMPARE(NVsql::oraDaTimestamp(ts), ora.toString("hh:mm:ss"));
    const QDateTime epoca = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()).toLocalTime();
    QCOMPARE(NVsql::dataDaTimestamp("0", true), epoca.toString("yyyy-MM-dd"));
    QCOMPARE(NVsql::oraDaTimestamp("0"), epoca.toString("hh:mm:ss"));
    QCOMPARE(NVsql::dataDaTimestamp("abc", true), epoca.toString("yyyy-MM-dd"));
    QCOMPARE(NVsql::dataOraDaTimestamp("0"), epoca.toString(Qt::ISODate));
}

QTEST_MAIN(TstNVsql)
#include "tst_nvsql.moc"
