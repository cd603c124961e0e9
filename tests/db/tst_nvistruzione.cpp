/*
 * Checks how NVIstruzione::leggi judges SQL text, with no server involved. Each test passes a
 * statement, or several joined by semicolons, to that one call and compares fields of the Effetti
 * it returns: giudizio() the five about the session and its locks, the other tests one field each.
 * Many rows come in near pairs, where a literal, a comment or one more word changes the answer, so
 * a change in the parsing shows up in the row that names it.
 */
#include "NVIstruzione.h"

#include <QTest>

class TstNVIstruzione : public QObject
{
    Q_OBJECT

private slots:
    void giudizio_data();
    void giudizio();
    void inserimento_data();
    void inserimento();
    void conferma_data();
    void conferma();
    void lettura_data();
    void lettura();
};

// sessione: changes the session; azzera: only a reset takes it back;
// blocca/sblocca: LOCK/UNLOCK TABLES; lock: may take a named lock.
void TstNVIstruzione::giudizio_data()
{
    // The five flags after the text are all bool and are filled in this order, so two swapped
    // values in a row still compile and only show as a failed comparison.
    QTest::addColumn<QByteArray>("istruzione");
    QTest::addColumn<bool>("sessione");
    QTest::addColumn<bool>("azzera");
    QTest::addColumn<bool>("blocca");
    QTest::addColumn<bool>("sblocca");
    QTest::addColumn<bool>("lock");
    // clang-format off
    QTest::newRow("select") << QByteArray("SELECT * FROM articoli WHERE articoloID='5'") << false << false << false << false << false;
    // A write to an ordinary table is no change of session: these flags tell what stays behind on
    // the connection, not what happens to the data.
    QTest::newRow("update") << QByteArray("UPDATE articoli SET stato='1' WHERE articoloID='5'") << false << false << false << false << false;
    QTest::newRow("insert") << QByteArray("INSERT INTO clienti VALUES('0','x')") << false << false << false << false << false;
    // The name resembles GET_LOCK, but the function only asks whether a lock is free.
    QTest::newRow("is_free_lock reads only") << QByteArray("SELECT IS_FREE_LOCK('n.bolle')") << false << false << false << false << false;
    QTest::newRow("last_insert_id") << QByteArray("SELECT LAST_INSERT_ID()") << false << false << false << false << false;
    QTest::newRow("system variable read") << QByteArray("SELECT @@version") << false << false << false << false << false;
    // The backslash keeps the quote after @v from closing the literal, so GET_LOCK is still inside
    // it; LOCK in backquotes is a table name.
    QTest::newRow("words in literals") << QByteArray("SELECT 'SET x' , \"GET_LOCK(\" FROM `LOCK` WHERE a='@v\\'GET_LOCK'") << false << false << false << false << false;
    // All three comment styles are passed over; the -- and # ones end at the line break.
    QTest::newRow("words in comments") << QByteArray("SELECT 1 /* GET_LOCK */ -- SET x\n# LOCK\n") << false << false << false << false << false;
    QTest::newRow("account name") << QByteArray("SELECT 'norvel'@'localhost'") << false << false << false << false << false;
    QTest::newRow("set session") << QByteArray("SET SESSION lock_wait_timeout=5") << true << true << false << false << false;
    // Autocommit set alone marks the session but asks for no reset, since another SET can put it
    // back. One more variable in the same SET, as two rows below, makes the reset necessary.
    QTest::newRow("set autocommit, lower case, leading blanks") << QByteArray("  \n set autocommit=0") << true << false << false << false << false;
    QTest::newRow("set session autocommit") << QByteArray("SET SESSION autocommit=1") << true << false << false << false << false;
    QTest::newRow("set autocommit and more") << QByteArray("SET autocommit=0, sql_mode=''") << true << true << false << false << false;
    QTest::newRow("set after comment") << QByteArray("/* x */ SET NAMES latin1") << true << true << false << false << false;
    QTest::newRow("versioned comment") << QByteArray("/*!40101 SET @x=1 */") << true << true << false << false << false;
    QTest::newRow("MariaDB executable comment") << QByteArray("/*M!100101 SET lock_wait_timeout=1 */") << true << true << false << false << false;
    // The code in the comment belongs to the SELECT around it: GET_LOCK is found there and sets
    // sessione and lock, but not azzera.
    QTest::newRow("executable comment inside a select") << QByteArray("SELECT 1 /*M! , GET_LOCK('x',0) */") << true << false << false << false << true;
    // Table locks need no reset, because UNLOCK TABLES takes them back.
    QTest::newRow("lock tables") << QByteArray("LOCK TABLES articoli WRITE") << true << false << true << false << false;
    QTest::newRow("lock table") << QByteArray("lock table articoli read") << true << false << true << false << false;
    QTest::newRow("unlock tables") << QByteArray("UNLOCK TABLES") << true << false << false << true << false;
    QTest::newRow("start transaction") << QByteArray("START TRANSACTION") << true << false << false << false << false;
    QTest::newRow("begin") << QByteArray("BEGIN") << true << false << false << false << false;
    QTest::newRow("commit") << QByteArray("COMMIT") << true << false << false << false << false;
    QTest::newRow("rollback") << QByteArray("ROLLBACK") << true << false << false << false << false;
    // Joined statements give one answer: UNLOCK TABLES sets sblocca, and SET autocommit=1 still
    // asks for no reset.
    QTest::newRow("save's end in one round trip") << QByteArray("COMMIT; UNLOCK TABLES; SET autocommit=1") << true << false << false << true << false;
    // One statement is enough to require the reset: SELECT 1 leaves nothing behind, SET @v=1 does.
    QTest::newRow("statements joined, the second needs a reset") << QByteArray("SELECT 1;SET @v=1") << true << true << false << false << false;
    QTest::newRow("semicolon in a literal") << QByteArray("SELECT ';UNLOCK TABLES'") << false << false << false << false << false;
    // Not a plain sum of the two statements: the later UNLOCK TABLES clears blocca and leaves only
    // sblocca.
    QTest::newRow("lock, then its release") << QByteArray("LOCK TABLES t WRITE; UNLOCK TABLES") << true << false << false << true << false;
    QTest::newRow("savepoint") << QByteArray("SAVEPOINT a") << true << false << false << false << false;
    QTest::newRow("get_lock") << QByteArray("SELECT GET_LOCK('n.fatture',0)") << true << false << false << false << true;
    // Blanks between the function's name and its parenthesis must not hide the call.
    QTest::newRow("get_lock spaced, lower case") << QByteArray("select get_lock ('n.x', 0)") << true << false << false << false << true;
    // Letting a lock go changes the session but takes none, so lock stays false.
    QTest::newRow("release_lock") << QByteArray("SELECT RELEASE_LOCK('n.fatture')") << true << false << false << false << false;
    QTest::newRow("release_all_locks") << QByteArray("SELECT RELEASE_ALL_LOCKS()") << true << false << false << false << false;
    // The assignment is what counts: @n with := needs a reset, while @n merely read, in the next
    // row, leaves every flag false.
    QTest::newRow("user variable") << QByteArray("SELECT @n:=COUNT(*) FROM articoli") << true << true << false << false << false;
    QTest::newRow("user variable read") << QByteArray("SELECT @n IS NULL, @n") << false << false << false << false << false;
    QTest::newRow("user variable, spaced") << QByteArray("SELECT @n  := 2") << true << true << false << false << false;
    QTest::newRow("into user variable") << QByteArray("SELECT COUNT(*) INTO @n FROM articoli") << true << true << false << false << false;
    // The variable's name holds a blank, so the := has to be looked for after the closing
    // backquote.
    QTest::newRow("backquoted user variable") << QByteArray("SELECT @`a b` := 1") << true << true << false << false << false;
    QTest::newRow("quoted user variable") << QByteArray("SELECT @'v':=1") << true << true << false << false << false;
    QTest::newRow("double-quoted user variable") << QByteArray("SELECT 1 INTO @\"v\"") << true << true << false << false << false;
    QTest::newRow("quoted user variable read") << QByteArray("SELECT @`v`, @'w'") << false << false << false << false << false;
    // Both effects are reported: azzera for the variable, lock for GET_LOCK.
    QTest::newRow("get_lock with a user variable") << QByteArray("SELECT @g:=GET_LOCK('x',0)") << true << true << false << false << true;
    // The default database belongs to the connection, so whatever uses it next would work on the
    // wrong one without a reset.
    QTest::newRow("use") << QByteArray("USE altro") << true << true << false << false << false;
    QTest::newRow("temporary table") << QByteArray("CREATE TEMPORARY TABLE t (id INT)") << true << true << false << false << false;
    // OR REPLACE stands between CREATE and TEMPORARY and must be passed over; without TEMPORARY,
    // as in "create or replace table", the session is untouched.
    QTest::newRow("create or replace temporary") << QByteArray("create or replace temporary table t (id INT)") << true << true << false << false << false;
    QTest::newRow("drop temporary") << QByteArray("DROP TEMPORARY TABLE t") << true << true << false << false << false;
    QTest::newRow("create table") << QByteArray("CREATE TABLE t (id INT)") << false << false << false << false << false;
    QTest::newRow("create or replace table") << QByteArray("CREATE OR REPLACE TABLE t (id INT)") << false << false << false << false << false;
    QTest::newRow("prepare") << QByteArray("PREPARE s FROM 'SELECT 1'") << true << true << false << false << false;
    // This locks tables too, but is reported as needing a reset and not as blocca, which is kept
    // for LOCK TABLES.
    QTest::newRow("flush with read lock") << QByteArray("FLUSH TABLES WITH READ LOCK") << true << true << false << false << false;
    QTest::newRow("xa") << QByteArray("XA START 'x'") << true << true << false << false << false;
    // Empty text is accepted and has no effects.
    QTest::newRow("empty") << QByteArray("") << false << false << false << false << false;
    // clang-format on
}

void TstNVIstruzione::giudizio()
{
    QFETCH(QByteArray, istruzione);
    QFETCH(bool, sessione);
    QFETCH(bool, azzera);
    QFETCH(bool, blocca);
    QFETCH(bool, sblocca);
    QFETCH(bool, lock);
    // Read once, so the five comparisons judge the same result; the first that differs ends the
    // row.
    const NVIstruzione::Effetti e = NVIstruzione::leggi(istruzione);
    QCOMPARE(e.cambiaSessione, sessione);
    QCOMPARE(e.richiedeAzzeramento, azzera);
    QCOMPARE(e.bloccaTabelle, blocca);
    QCOMPARE(e.sbloccaTabelle, sblocca);
    QCOMPARE(e.prendeLock, lock);
}

// Statements that write new rows: the one-shot ones go in a transaction.
void TstNVIstruzione::inserimento_data()
{
    QTest::addColumn<QByteArray>("istruzione");
    QTest::addColumn<bool>("inserisce");
    QTest::newRow("insert") << QByteArray("INSERT INTO scadenze VALUES ('0','x')") << true;
    QTest::newRow("insert lower case, after a comment") << QByteArray("/* x */ insert into t select 1") << true;
    // REPLACE counts as an insert, since it writes a new row even where it removes an old one.
    QTest::newRow("replace") << QByteArray("REPLACE INTO t VALUES (1)") << true;
    // An UPDATE changes rows that exist, and the word in its literal does not count.
    QTest::newRow("update") << QByteArray("UPDATE t SET a='INSERT'") << false;
    QTest::newRow("select") << QByteArray("SELECT 'INSERT'") << false;
    QTest::newRow("delete") << QByteArray("DELETE FROM t") << false;
}

void TstNVIstruzione::inserimento()
{
    QFETCH(QByteArray, istruzione);
    QFETCH(bool, inserisce);
    QCOMPARE(NVIstruzione::leggi(istruzione).inserisce, inserisce);
}

// Statements sent together of which one commits: their answer lost, what
// they wrote may be kept. The word in a literal or a comment is no COMMIT.
void TstNVIstruzione::conferma_data()
{
    QTest::addColumn<QByteArray>("istruzione");
    QTest::addColumn<bool>("conferma");
    QTest::newRow("commit alone") << QByteArray("commit") << true;
    QTest::newRow("a write, its record, then the commit")
        << QByteArray("START TRANSACTION;UPDATE t SET a=1;INSERT INTO esiti SELECT 'x' FROM DUAL;COMMIT") << true;
    // The COMMIT is found between other statements too, not just at the end.
    QTest::newRow("a record, the commit and the release")
        << QByteArray("INSERT INTO esiti VALUES ('x');COMMIT; UNLOCK TABLES; SET autocommit=1") << true;
    // Setting autocommit does not count as a commit here.
    QTest::newRow("the rollback and the release") << QByteArray("ROLLBACK; UNLOCK TABLES; SET autocommit=1") << false;
    // Cutting the text at each semicolon without regard to quotes would leave a piece beginning
    // with COMMIT; the next row sets the same trap in a comment.
    QTest::newRow("the word in a literal") << QByteArray("UPDATE t SET note='x;COMMIT'") << false;
    QTest::newRow("the word in a comment") << QByteArray("UPDATE t SET a=1 /*; COMMIT */") << false;
}

void TstNVIstruzione::conferma()
{
    QFETCH(QByteArray, istruzione);
    QFETCH(bool, conferma);
    QCOMPARE(NVIstruzione::leggi(istruzione).conferma, conferma);
}

// Statements that may go again on a new connection when the kept one was
// lost under them: they write nothing, here or in the session.
void TstNVIstruzione::lettura_data()
{
    QTest::addColumn<QByteArray>("istruzione");
    QTest::addColumn<bool>("legge");
    QTest::newRow("select") << QByteArray("SELECT * FROM articoli WHERE articoloID='5'") << true;
    QTest::newRow("select after a comment, lower case") << QByteArray("/* x */ select 1") << true;
    QTest::newRow("show") << QByteArray("SHOW TABLES") << true;
    // Neither the literal nor the backquoted table name makes this a write.
    QTest::newRow("words of writes in literals") << QByteArray("SELECT 'INSERT INTO t' FROM `UPDATE`") << true;
    QTest::newRow("insert") << QByteArray("INSERT INTO t VALUES (1)") << false;
    // The SELECT inside does not make it a read: sent twice, it could add the rows twice.
    QTest::newRow("insert from a select") << QByteArray("INSERT INTO t SELECT * FROM u") << false;
    QTest::newRow("update") << QByteArray("UPDATE t SET a=1") << false;
    QTest::newRow("delete") << QByteArray("DELETE FROM t") << false;
    // A commit sent again on a new connection would confirm nothing, as the open transaction ended
    // with the old one.
    QTest::newRow("commit") << QByteArray("COMMIT") << false;
    // It changes no table but writes a file on the server, and a second run would find that file
    // already there.
    QTest::newRow("select into a file") << QByteArray("SELECT * FROM t INTO OUTFILE '/tmp/x'") << false;
    QTest::newRow("select into a variable") << QByteArray("SELECT 1 INTO @v") << false;
    // The lock belongs to the connection that took it, so a SELECT that calls GET_LOCK is no mere
    // read.
    QTest::newRow("select taking a named lock") << QByteArray("SELECT GET_LOCK('n.bolle',0)") << false;
    // DO returns no rows and is run for its effect, here the release of the session's locks.
    QTest::newRow("do") << QByteArray("DO RELEASE_ALL_LOCKS()") << false;
}

void TstNVIstruzione::lettura()
{
    QFETCH(QByteArray, istruzione);
    QFETCH(bool, legge);
    QCOMPARE(NVIstruzione::leggi(istruzione).soloLettura, legge);
}

// Makes a main() with a QCoreApplication, so the test runs without a display. The .moc included
// after it is needed because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TstNVIstruzione)
#include "tst_nvistruzione.moc"
