/*
 * Exercises NVsql's set-up of a database against a live server: probing server and database,
 * creating the database, running query/resetDB.sql, and reading back the mark and version in table
 * db. Each test builds an NVTestDb first, then a FintoModale that records message boxes, then the
 * NVsql under test, so destruction runs in the reverse order. Most failures must stay silent and
 * be readable from NVsql's state afterwards; the tests that expect a box announce it before the
 * call that raises it.
 */
#include "FintoModale.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVUtentePieno.h"
#include "NVsql.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The server counts out the connection testServer closed a moment after the
// client: until then the account's one connection is still taken. Tries
// testDb again until it succeeds, within the bound of such an event (each
// try connects, so no QTRY here).
bool testDbAppenaLibero(NVsql& sql)
{
    QDeadlineTimer scadenza(NVTest::limiteEvento);
    // The first try happens before the deadline is looked at, so a free connection costs no wait
    // and an expired deadline still returns a real answer.
    bool aperto = sql.testDb();
    while (!aperto && !scadenza.hasExpired()) {
        QTest::qWait(20);
        aperto = sql.testDb();
    }
    return aperto;
}

// Writes the script at the path, relative to the current directory, where resetDb looks for it.
// WriteOnly truncates, so an earlier script is replaced whole. The file is closed, and so flushed,
// when the function returns, before the caller runs resetDb.
void scriviScript(const QByteArray& testo)
{
    QDir().mkpath("query");
    QFile file("query/resetDB.sql");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(testo);
}

} // namespace

class TstNVsqlSetup : public QObject
{
    Q_OBJECT

private slots:
    void freshServer();
    void creaDbQuotesTheName();
    void creaDbWithoutServer();
    void turnedAwayTold_data();
    void turnedAwayTold();
    void dbVuoto_data();
    void dbVuoto();
    void dbVuotoReportsConnectionError();
    void resetDbStopsAtFirstRefusal();
    void resetDbWithoutScript();
    void versione_data();
    void versione();
    void versioneWithoutTable();
};

void TstNVsqlSetup::freshServer()
{
    // With false the database does not exist yet: testServer succeeds below while testDb fails,
    // the state of a first installation.
    NVTestDb db(false);
    FintoModale modale;
    NVsql sql(nullptr);
    QVERIFY(sql.testServer());
    QVERIFY(!sql.testDb());
    sql.creaDb();
    QVERIFY(sql.isErrore(0));
    QVERIFY(sql.testDb());
    // Created but without any table, the database counts as empty; that is what calls for the
    // script.
    QVERIFY(sql.dbVuoto());
    // The first statement spans two lines, so resetDb has to split at semicolons and not at line
    // ends. The row holds the exact mark dbVuoto looks for, and version 1.0 is the highest that
    // dbPiuRecente does not call newer.
    scriviScript("CREATE TABLE IF NOT EXISTS db (\n norvel VARCHAR(10), ver VARCHAR(10));\n"
                 "INSERT INTO db VALUES ('Norvel!', '1.0');\n");
    sql.resetDb();
    QVERIFY(!sql.dbVuoto());
    QVERIFY(!sql.dbPiuRecente());
    // The default set is read from the server's catalogue, because creaDb reports success whatever
    // character set the new database got.
    QCOMPARE(db.valore("SELECT DEFAULT_CHARACTER_SET_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='" +
                       db.nome().toLatin1() + "'"),
             QString("utf8mb4"));
    QVERIFY(modale.visti().isEmpty());
}

void TstNVsqlSetup::creaDbQuotesTheName()
{
    NVTestDb db(false);
    FintoModale modale;
    NVsql sql(nullptr);
    // Hyphen, space and backtick are all illegal in an unquoted identifier, and the backtick would
    // also end a quoted one too early.
    const QString nome = db.nome() + "-x y`z";
    sql.scriviConfig(sql.getServerAddr(), sql.getServerPort(), sql.getUserLog(), sql.getUserPwd(), nome);
    QVERIFY(!sql.testDb());
    sql.creaDb();
    QVERIFY(sql.isErrore(0));
    QVERIFY(sql.testDb());
    sql.creaDb(); // exists already: refused by the server
    QVERIFY(sql.isErrore(2));
    // Inside backticks a backtick is written twice: a name ending in y`z becomes y``z. This
    // database has a name other than db.nome(), so the test drops it itself.
    QString quotato = nome;
    quotato.replace("`", "``");
    db.esegui(("DROP DATABASE `" + quotato + "`").toLatin1());
    QVERIFY(modale.visti().isEmpty());
}

void TstNVsqlSetup::creaDbWithoutServer()
{
    NVTestDb db(false);
    FintoModale modale;
    NVsql sql(nullptr);
    // Only address and port change, to a local port where no server is expected to answer. creaDb
    // then has to report 1, no connection, as distinct from the 2 of a server that refuses the
    // statement.
    sql.scriviConfig("127.0.0.1", "1", sql.getUserLog(), sql.getUserPwd(), sql.getDbName());
    QVERIFY(!sql.testServer());
    sql.creaDb();
    QVERIFY(sql.isErrore(1));
    QVERIFY(modale.visti().isEmpty());
}

void TstNVsqlSetup::turnedAwayTold_data()
{
    QTest::addColumn<QString>("messaggio"); // the box's text; empty: not turned away
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("motivo"); // the server's text
    QTest::newRow("no connection left") << NVTest::serverPieno << "pieno"
                                        << "max_user_connections";
    QTest::newRow("account locked") << NVTest::utenteBloccato << "pieno"
                                    << "this account is locked";
    // The control row: the login fails here too, but for the password, so isRespinto must stay
    // false although the connection is refused.
    QTest::newRow("wrong password: not turned away") << QString() << "sbagliata"
                                                     << "Access denied for user";
}

// The start-up check tells a server that refuses one more connection, or the
// program's account locked as a restore leaves it, from settings that do not
// work, silently, keeping the server's text.
void TstNVsqlSetup::turnedAwayTold()
{
    QFETCH(QString, messaggio);
    QFETCH(QString, password);
    QFETCH(QString, motivo);
    // The expected message also selects the set-up: only the locked row locks the account, the
    // other two take up its connection.
    const bool bloccato = messaggio == NVTest::utenteBloccato;
    NVTestDb db;
    NVUtentePieno utente;
    QVERIFY(utente.respingi(db, bloccato));
    const NVImpostazioni imp = utente.impostazioni(db);
    FintoModale modale;
    NVsql sql(nullptr);
    sql.scriviConfig(QString::fromLatin1(imp.serverAddr), QString::fromLatin1(imp.serverPort),
                     QString::fromLatin1(imp.userLog), password, QString::fromLatin1(imp.dbName));
    // Both probes have the same signature, so one loop calls them through a member pointer. The
    // expected log text is announced anew before each call, since each makes its own failing
    // connection.
    for (const auto& prova : {&NVsql::testServer, &NVsql::testDb}) {
        NVTest::attendiConnessioneNelRegistro(motivo);
        QVERIFY(!(sql.*prova)());
        QCOMPARE(sql.isRespinto(), !messaggio.isEmpty());
        QCOMPARE(sql.isBloccato(), bloccato);
        QVERIFY2(sql.getErroreServer().contains(motivo), qPrintable(sql.getErroreServer()));
        if (!messaggio.isEmpty())
            QCOMPARE(sql.messaggioErrore(), messaggio);
    }
    if (bloccato)
        utente.sblocca();
    else
        utente.libera();
    // Once the account is usable again the same NVsql must connect and drop its refused state. The
    // wrong password row is left out because its settings still fail.
    if (!messaggio.isEmpty()) {
        QVERIFY(sql.testServer());
        QVERIFY(testDbAppenaLibero(sql));
        QVERIFY(!sql.isRespinto());
    }
    QVERIFY(modale.visti().isEmpty());
}

// The database is non-empty only if norvel holds exactly 'Norvel!'; a missing table, no row, NULL
// or a near match all count as empty.
void TstNVsqlSetup::dbVuoto_data()
{
    QTest::addColumn<QByteArrayList>("preparazione");
    QTest::addColumn<bool>("vuoto");
    const QByteArray tabella = "CREATE TABLE db (norvel VARCHAR(20), ver VARCHAR(10))";
    QTest::newRow("no table") << QByteArrayList{} << true;
    QTest::newRow("no row") << QByteArrayList{tabella} << true;
    QTest::newRow("NULL mark") << QByteArrayList{tabella, "INSERT INTO db VALUES (NULL, '1.0')"} << true;
    // A case-insensitive collation would find 'norvel!' equal to the mark, so the comparison must
    // not depend on the column's collation.
    QTest::newRow("other case") << QByteArrayList{tabella, "INSERT INTO db VALUES ('norvel!', '1.0')"} << true;
    // VARBINARY compares every byte, so the blank counts: eight bytes against the mark's seven.
    // Many text collations ignore trailing blanks.
    QTest::newRow("trailing blank") << QByteArrayList{"CREATE TABLE db (norvel VARBINARY(20), ver VARCHAR(10))",
                                                      "INSERT INTO db VALUES ('Norvel! ', '1.0')"}
                                    << true;
    QTest::newRow("mark") << QByteArrayList{tabella, "INSERT INTO db VALUES ('Norvel!', '1.0')"} << false;
}

void TstNVsqlSetup::dbVuoto()
{
    QFETCH(QByteArrayList, preparazione);
    QFETCH(bool, vuoto);
    NVTestDb db;
    for (const QByteArray& istruzione : preparazione)
        db.esegui(istruzione);
    FintoModale modale;
    NVsql sql(nullptr);
    QCOMPARE(sql.dbVuoto(), vuoto);
    QVERIFY(modale.visti().isEmpty());
}

void TstNVsqlSetup::dbVuotoReportsConnectionError()
{
    NVTestDb db;
    FintoModale modale;
    // Unlike testDb, dbVuoto reports a failed connection in a box, and the comparison of testi
    // below allows exactly one.
    modale.attendiErrore();
    NVsql sql(nullptr);
    sql.scriviConfig(sql.getServerAddr(), sql.getServerPort(), sql.getUserLog(), "sbagliata", sql.getDbName());
    QVERIFY(!sql.dbVuoto()); // not "empty": the script must not run on a database we cannot read
    QCOMPARE(modale.testi(), QStringList{"Errore di connessione al database!"});
}

void TstNVsqlSetup::resetDbStopsAtFirstRefusal()
{
    NVTestDb db;
    FintoModale modale;
    // The third statement names a table that does not exist. Rows 2 and 3 come after it, so table
    // a must end with 1 alone: what ran before the refusal stays, and nothing after it runs.
    scriviScript("\nCREATE TABLE a (\n x INT);\n\nINSERT INTO a VALUES (1);\nINSERT INTO nessuna VALUES (1);\n"
                 "INSERT INTO a VALUES\n (2);\r\nINSERT INTO a VALUES (3)");
    NVsql sql(nullptr);
    // A refusal stops the script with the server's reason and no box: the
    // start-up check shows it once.
    QVERIFY(!sql.resetDb());
    QCOMPARE(db.righe("SELECT x FROM a ORDER BY x"), QStringList({"1"}));
    QVERIFY2(sql.getErroreServer().contains("nessuna"), qPrintable(sql.getErroreServer()));
    QVERIFY(modale.visti().isEmpty());
}

void TstNVsqlSetup::resetDbWithoutScript()
{
    NVTestDb db;
    FintoModale modale;
    NVsql sql(nullptr);
    // With no script to read, resetDb changes nothing: the database is still empty and no box
    // appears.
    sql.resetDb();
    QVERIFY(sql.dbVuoto());
    QVERIFY(modale.visti().isEmpty());
}

// The boundary is 1.0: '1.01' reads as 1.01 and is newer, while '1' equals 1.0 and is not. NULL
// and text that is no number read as 0.0, hence never newer.
void TstNVsqlSetup::versione_data()
{
    QTest::addColumn<QByteArray>("ver");
    QTest::addColumn<double>("versione");
    QTest::addColumn<bool>("piuRecente");
    QTest::newRow("1.0") << QByteArray("'1.0'") << 1.0 << false;
    QTest::newRow("1") << QByteArray("'1'") << 1.0 << false;
    QTest::newRow("0.9") << QByteArray("'0.9'") << 0.9 << false;
    QTest::newRow("1.01") << QByteArray("'1.01'") << 1.01 << true;
    QTest::newRow("2") << QByteArray("'2'") << 2.0 << true;
    QTest::newRow("NULL") << QByteArray("NULL") << 0.0 << false;
    QTest::newRow("not a number") << QByteArray("'uno'") << 0.0 << false;
}

void TstNVsqlSetup::versione()
{
    QFETCH(QByteArray, ver);
    QFETCH(double, versione);
    QFETCH(bool, piuRecente);
    NVTestDb db;
    db.esegui("CREATE TABLE db (norvel VARCHAR(20), ver VARCHAR(10))");
    // The row brings its own quotes, so that NULL can go in bare: VALUES ('Norvel!', NULL) and not
    // the text 'NULL'.
    db.esegui("INSERT INTO db VALUES ('Norvel!', " + ver + ")");
    FintoModale modale;
    NVsql sql(nullptr);
    QCOMPARE(sql.getVersioneDb(), versione);
    QCOMPARE(sql.dbPiuRecente(), piuRecente);
    QVERIFY(!sql.dbDaAggiornare());
    QVERIFY(modale.visti().isEmpty());
}

// A missing table gives 0.0 just like a NULL version, but the failed query is also logged and
// shown in one box. Both expectations are set before the call.
void TstNVsqlSetup::versioneWithoutTable()
{
    NVTestDb db;
    FintoModale modale;
    modale.attendiErrore();
    NVsql sql(nullptr);
    NVTest::attendiNelRegistro("SELECT ver FROM db");
    QCOMPARE(sql.getVersioneDb(), 0.0);
    QCOMPARE(modale.testi(), QStringList{NVTest::queryErrata});
}

// The Q_OBJECT class is defined in this .cpp, so moc's output has to be included after it.
QTEST_MAIN(TstNVsqlSetup)
#include "tst_nvsqlsetup.moc"
