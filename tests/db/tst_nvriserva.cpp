#include "FintoModale.h"
#include "NVConnessione.h"
#include "NVEscape.h"
#include "NVRiserva.h"
#include "NVSentinella.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QTest>
#include <memory>

// Connections kept between statements: one-shot statements share one idle
// connection, each object keeps its own open connection between uses; what
// a use took is given back, a failure or a server that closed the
// connection never leaves a broken one in use, and nothing is ever sent
// twice.
class TstNVRiserva : public QObject
{
    Q_OBJECT

private slots:
    void oneShotStatementsShareOneConnection();
    void closedByServerIsReopened_data();
    void closedByServerIsReopened();
    void errorDropsConnection_data();
    void errorDropsConnection();
    void databaseGoneIsAConnectionError();
    void lostStatementIsNeverReplayed();
    void transactionIsNeverReplayed();
    void sessionStatement_data();
    void sessionStatement();
    void useGivesEverythingBack_data();
    void useGivesEverythingBack();
    void fewIdleConnections();
};

namespace {

QString idSingola(NVsql& sql)
{
    return sql.query("SELECT CONNECTION_ID()").primoCampo();
}

QString idAperta(NVsql& sql)
{
    return sql.queryConn("SELECT CONNECTION_ID()").primoCampo();
}

} // namespace

void TstNVRiserva::oneShotStatementsShareOneConnection()
{
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY)");
    FintoModale modale;
    NVsql sql(nullptr);
    NVsql altro(nullptr);
    const QString id = idSingola(sql);
    QVERIFY(!id.isEmpty());
    QVERIFY(sql.esegui("INSERT INTO t VALUES (NULL)", true));
    QCOMPARE(sql.getLastId(), QString("1"));
    QString letto;
    QVERIFY(sql.leggi("SELECT CONNECTION_ID()", [&](char** campi, const unsigned long*) { letto = campi[0]; }));
    QCOMPARE(letto, id);
    QCOMPARE(idSingola(altro), id);
    QVERIFY(sql.connetti());
    QVERIFY(idAperta(sql) != id); // the open connection is another one
    QCOMPARE(idSingola(sql), id);
    sql.disconnetti();
    QVERIFY(modale.visti().isEmpty());
}

void TstNVRiserva::closedByServerIsReopened_data()
{
    QTest::addColumn<bool>("aperta");
    QTest::newRow("one-shot") << false;
    QTest::newRow("object's own, between uses") << true;
}

// KILL from another workstation stands for a time-out or a restart of the
// server; repeated, as a close seen late would show only now and then.
void TstNVRiserva::closedByServerIsReopened()
{
    QFETCH(bool, aperta);
    NVTestDb db;
    FintoModale modale;
    NVsql sql(nullptr);
    const auto id = [&] {
        if (!aperta)
            return idSingola(sql);
        if (!sql.connetti())
            return QString();
        const QString letto = idAperta(sql);
        sql.disconnetti();
        return letto;
    };
    QString prima = id();
    for (int volta = 0; volta < 20; ++volta) {
        db.esegui("KILL " + prima.toLatin1());
        const QString dopo = id();
        QVERIFY(!dopo.isEmpty());
        QVERIFY(dopo != prima);
        QCOMPARE(id(), dopo);
        prima = dopo;
    }
    QVERIFY(modale.visti().isEmpty());
}

void TstNVRiserva::errorDropsConnection_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("select refused") << "query";
    QTest::newRow("select without result set") << "query update";
    QTest::newRow("execution refused") << "esegui";
    QTest::newRow("streamed select refused") << "leggi";
    QTest::newRow("statement of a use") << "eseguiConn";
}

void TstNVRiserva::errorDropsConnection()
{
    QFETCH(QString, caso);
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT)");
    FintoModale modale;
    modale.attendiErrore();
    NVsql sql(nullptr);
    const bool aperta = caso == "eseguiConn";
    const auto id = [&] {
        if (!aperta)
            return idSingola(sql);
        sql.connetti();
        const QString letto = idAperta(sql);
        sql.disconnetti();
        return letto;
    };
    const QString prima = id();
    if (caso == "query")
        QVERIFY(!sql.query("SELEC 1"));
    else if (caso == "query update")
        QVERIFY(!sql.query("UPDATE t SET id=2"));
    else if (caso == "esegui")
        QVERIFY(!sql.esegui("INSERT INTO t VALUES ('x', 'y')"));
    else if (caso == "leggi")
        QVERIFY(!sql.leggi("SELECT nessuna FROM t", [](char**, const unsigned long*) {}));
    else {
        QVERIFY(sql.connetti());
        QVERIFY(!sql.eseguiConn("INSERT INTO t VALUES ('x', 'y')"));
        sql.disconnetti();
    }
    QCOMPARE(modale.testi(), QStringList{NVTest::queryErrata});
    const QString dopo = id();
    QVERIFY(!dopo.isEmpty());
    QVERIFY(dopo != prima);
    QCOMPARE(id(), dopo); // and the new one is kept again
}

// The database goes while the program keeps a connection to it: the
// statements fail as a connection error, as they do on a new connection, and
// are not sent again.
void TstNVRiserva::databaseGoneIsAConnectionError()
{
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT)");
    FintoModale modale;
    modale.attendiErrore(2);
    NVsql sql(nullptr);
    QVERIFY(!idSingola(sql).isEmpty());
    db.esegui("DROP DATABASE `" + db.nome().toLatin1() + "`");
    QVERIFY(!sql.query("SELECT * FROM t"));
    QVERIFY(sql.isErrore(1));
    QCoreApplication::processEvents();
    QVERIFY(!sql.esegui("INSERT INTO t VALUES (1)"));
    QVERIFY(sql.isErrore(1));
    QCOMPARE(modale.testi(), QStringList(2, "Errore di connessione al database!"));
    db.esegui("CREATE DATABASE `" + db.nome().toLatin1() + "`");
    QVERIFY(sql.esegui("CREATE TABLE t (id INT)"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM t"), QString("0"));
}

// The connection is lost while the statement waits on the server (another
// workstation holds the table): it fails, and it is not sent again on a new
// connection behind the user's back.
void TstNVRiserva::lostStatementIsNeverReplayed()
{
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT)");
    FintoModale modale;
    modale.attendiErrore();
    NVsql sql(nullptr);
    const QString id = idSingola(sql);
    NVSentinella altra(db.impostazioni());
    QVERIFY(altra.esegui("LOCK TABLES t WRITE"));
    // Once the program's INSERT waits for the table, its session is ended.
    altra.quando("SELECT ID FROM information_schema.PROCESSLIST WHERE ID=" + id.toLatin1() +
                     " AND INFO LIKE 'INSERT INTO t%'",
                 [](NVSentinella& s, const QByteArray& chi) { s.esegui("KILL " + chi); });
    const bool eseguita = sql.esegui("INSERT INTO t VALUES (1)");
    QVERIFY(altra.fine());
    QVERIFY(altra.esegui("UNLOCK TABLES"));
    QVERIFY(!eseguita);
    QCOMPARE(modale.visti().size(), 1);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM t"), QString("0"));
    QCoreApplication::processEvents();
    QVERIFY(sql.esegui("INSERT INTO t VALUES (2)"));
    QCOMPARE(db.righe("SELECT id FROM t"), QStringList{"2"});
}

// The server drops the connection in the middle of a transaction: what
// follows fails, nothing of it reaches the server on another connection, and
// the transaction's rows are gone.
void TstNVRiserva::transactionIsNeverReplayed()
{
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT) ENGINE=InnoDB");
    FintoModale modale;
    modale.attendiErrore(1);
    NVsql sql(nullptr);
    QVERIFY(sql.connetti());
    QVERIFY(sql.eseguiConn("START TRANSACTION"));
    QVERIFY(sql.eseguiConn("INSERT INTO t VALUES (1)"));
    db.esegui("KILL " + idAperta(sql).toLatin1());
    QVERIFY(!sql.eseguiConn("INSERT INTO t VALUES (2)"));
    QVERIFY(sql.isErrore(1));
    QVERIFY(!sql.eseguiConn("COMMIT"));
    sql.disconnetti();
    QCOMPARE(modale.testi(), QStringList{NVsql::messaggioInterrotta()});
    QCOMPARE(db.valore("SELECT COUNT(*) FROM t"), QString("0"));
    QCoreApplication::processEvents();
    QVERIFY(sql.connetti());
    QVERIFY(sql.eseguiConn("INSERT INTO t VALUES (3)"));
    sql.disconnetti();
    QCOMPARE(db.righe("SELECT id FROM t"), QStringList{"3"});
}

void TstNVRiserva::sessionStatement_data()
{
    QTest::addColumn<QString>("istruzione");
    QTest::addColumn<bool>("rifiuta");
    QTest::newRow("session variable") << "SET SESSION lock_wait_timeout=7" << true;
    QTest::newRow("table lock") << "LOCK TABLES t WRITE" << true;
    QTest::newRow("transaction") << "START TRANSACTION" << true;
    QTest::newRow("autocommit") << "SET autocommit=0" << true;
    QTest::newRow("named lock") << "SELECT GET_LOCK('%1.x',0)" << true;
    QTest::newRow("user variable") << "SELECT @n:=1" << true;
    QTest::newRow("session variable, program") << "SET SESSION lock_wait_timeout=7" << false;
    QTest::newRow("autocommit, program") << "SET autocommit=0" << false;
    QTest::newRow("transaction, program") << "START TRANSACTION" << false;
}

// A statement that would leave state behind never reaches the shared
// connection: under test it is refused and shown as a wrong statement, in
// the program it runs on a connection of its own.
void TstNVRiserva::sessionStatement()
{
    QFETCH(QString, istruzione);
    QFETCH(bool, rifiuta);
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT)");
    FintoModale modale;
    NVsql sql(nullptr);
    istruzione.replace("%1", sql.getDbName());
    const QString id = idSingola(sql);
    NVRiserva::setRifiutaSessione(rifiuta);
    if (rifiuta) {
        modale.attendiErrore();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("changes the session"));
    }
    QCOMPARE(sql.esegui(istruzione), !rifiuta);
    NVRiserva::setRifiutaSessione(true);
    QCOMPARE(modale.testi(), rifiuta ? QStringList{NVTest::queryErrata} : QStringList());
    QCOMPARE(idSingola(sql), id);
    const QByteArray stato =
        "SELECT CONCAT_WS('|', @@in_transaction, IF(@@autocommit, 1, 0), @@lock_wait_timeout <> 7, "
        "IS_FREE_LOCK(" +
        sqlValore(sql.getDbName() + ".x").toUtf8() + "), @n IS NULL)";
    QCOMPARE(sql.query(stato).primoCampo(), QString("0|1|1|1|1"));
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia("SET SESSION lock_wait_timeout=1"));
    QVERIFY(altra->invia("INSERT INTO t VALUES (1)"));
}

void TstNVRiserva::useGivesEverythingBack_data()
{
    QTest::addColumn<QStringList>("istruzioni");
    const QString lock = "SELECT GET_LOCK('%1.fatture',0)";
    QTest::newRow("named lock") << QStringList{lock};
    QTest::newRow("table lock") << QStringList{"LOCK TABLES t WRITE", "INSERT INTO t VALUES (9)"};
    QTest::newRow("transaction") << QStringList{"START TRANSACTION", "INSERT INTO t VALUES (1)"};
    QTest::newRow("autocommit off") << QStringList{"SET autocommit=0", "INSERT INTO t VALUES (1)"};
    QTest::newRow("everything") << QStringList{lock, "SET autocommit=0", "LOCK TABLES t WRITE",
                                               "INSERT INTO t VALUES (1)"};
    QTest::newRow("released by the caller")
        << QStringList{lock, "SELECT RELEASE_LOCK('%1.fatture')", "LOCK TABLES t WRITE", "UNLOCK TABLES"};
    QTest::newRow("session variables") << QStringList{"SET SESSION lock_wait_timeout=77, sql_mode='ANSI'"};
    QTest::newRow("user variables") << QStringList{"SELECT @`w`:=2"};
    QTest::newRow("temporary table") << QStringList{"CREATE OR REPLACE TEMPORARY TABLE tmp (i INT)"};
    QTest::newRow("executable comment") << QStringList{"/*M!100000 SET SESSION lock_wait_timeout=77 */"};
    QTest::newRow("everything, session too") << QStringList{lock,
                                                            "SET autocommit=0",
                                                            "LOCK TABLES t WRITE",
                                                            "INSERT INTO t VALUES (1)",
                                                            "SET @v=1",
                                                            "SET SESSION innodb_lock_wait_timeout=77"};
}

// Whatever a use took is given back when it ends, so another workstation
// finds it free at once; uncommitted rows are rolled back; the next use
// takes up the same connection, clean.
void TstNVRiserva::useGivesEverythingBack()
{
    QFETCH(QStringList, istruzioni);
    NVTestDb db;
    db.esegui("CREATE TABLE t (id INT) ENGINE=InnoDB");
    db.esegui("INSERT INTO t VALUES (9)");
    FintoModale modale;
    NVsql sql(nullptr);
    const QString nome = sql.getDbName() + ".fatture";
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia("SET SESSION lock_wait_timeout=1, innodb_lock_wait_timeout=1"));
    QVERIFY(sql.connetti());
    const QString id = idAperta(sql);
    for (const QString& istruzione : istruzioni)
        QVERIFY2(sql.eseguiConn(QString(istruzione).replace("%1", sql.getDbName())), qPrintable(istruzione));
    sql.disconnetti();
    QVERIFY(altra->invia("SELECT IS_FREE_LOCK(" + sqlValore(nome).toUtf8() + ")"));
    QCOMPARE(altra->risultato().primoCampo(), QString("1"));
    QVERIFY(altra->invia("DELETE FROM t WHERE id=9"));
    QCOMPARE(db.righe("SELECT id FROM t"), QStringList());
    QVERIFY(sql.connetti());
    QCOMPARE(idAperta(sql), id);
    QCOMPARE(sql.queryConn("SELECT CONCAT_WS('|', @@in_transaction, IF(@@autocommit, 1, 0), @@lock_wait_timeout, "
                           "@@innodb_lock_wait_timeout, @@sql_mode, IFNULL(@v, '-'), IFNULL(@`w`, '-'))")
                 .primoCampo(),
             QString("0|1|5|5|NO_ENGINE_SUBSTITUTION|-|-"));
    QVERIFY(sql.eseguiConn("CREATE TEMPORARY TABLE tmp (i INT)"));
    sql.disconnetti();
    QVERIFY(modale.visti().isEmpty());
}

// Only the few objects used last keep their connection idle; an older one
// opens a new connection at its next use.
void TstNVRiserva::fewIdleConnections()
{
    NVTestDb db;
    FintoModale modale;
    std::vector<std::unique_ptr<NVsql>> oggetti;
    QStringList id;
    for (int k = 0; k < 6; ++k) {
        oggetti.push_back(std::make_unique<NVsql>(nullptr));
        QVERIFY(oggetti.back()->connetti());
        id << idAperta(*oggetti.back());
        oggetti.back()->disconnetti();
    }
    const auto riprendi = [&](int k) {
        oggetti[k]->connetti();
        const QString letto = idAperta(*oggetti[k]);
        oggetti[k]->disconnetti();
        return letto;
    };
    QCOMPARE(riprendi(5), id[5]);
    QCOMPARE(riprendi(2), id[2]);
    QVERIFY(riprendi(0) != id[0]); // 3 is the oldest idle one now, and goes
    QVERIFY(riprendi(3) != id[3]);
    // An object that goes leaves no entry behind: five objects used since,
    // four of them idle, all keep theirs.
    oggetti[2].reset();
    const QString uno = riprendi(1);
    QCOMPARE(riprendi(5), id[5]);
    QCOMPARE(riprendi(1), uno);
    QVERIFY(modale.visti().isEmpty());
}

QTEST_MAIN(TstNVRiserva)
#include "tst_nvriserva.moc"
