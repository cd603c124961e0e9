/*
 * Checks the escaping of text for SQL in two ways: against strings written out by hand, then by
 * sending the results to a database through NVTestDb and reading them back. The table test covers
 * escapeStringa, escapeLike and sqlValore on the same inputs, so their differences show row by
 * row. The server tests confirm that the expected strings mean to the server what the table
 * assumes.
 */
#include "NVEscape.h"
#include "NVTestDb.h"

#include <QTest>

class TstNVEscape : public QObject
{
    Q_OBJECT

private slots:
    void escape_data();
    void escape();
    void identificatore();
    void roundTripOnServer();
    void likeMatchesLiteralBackslash();
};

void TstNVEscape::escape_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("like");
    QTest::newRow("plain") << "Rossi"
                           << "Rossi"
                           << "Rossi";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("apostrophe") << "D'Amico"
                                << "D\\'Amico"
                                << "D\\'Amico";
    // C++ halves the backslashes written here: one in the text becomes two in a value and four for
    // LIKE. The SQL literal turns four into two, and LIKE reads two as one real backslash.
    QTest::newRow("backslash") << "a\\b"
                               << "a\\\\b"
                               << "a\\\\\\\\b";
    QTest::newRow("backslash before apostrophe") << "\\'"
                                                 << "\\\\\\'"
                                                 << "\\\\\\\\\\'";
    // % and _ pass through both functions unchanged, so in a LIKE they still act as wildcards.
    QTest::newRow("wildcards kept") << "50%_x"
                                    << "50%_x"
                                    << "50%_x";
    // Built from a QChar because a plain "\0" literal would convert to an empty string.
    QTest::newRow("nul") << QString(QChar(0)) << "\\0"
                         << "\\0";
    QTest::newRow("accents") << "Forlì"
                             << "Forlì"
                             << "Forlì";
}

void TstNVEscape::escape()
{
    QFETCH(QString, testo);
    QFETCH(QString, valore);
    QFETCH(QString, like);
    QCOMPARE(escapeStringa(testo), valore);
    QCOMPARE(escapeLike(testo), like);
    QCOMPARE(sqlValore(testo), "'" + valore + "'");
}

void TstNVEscape::identificatore()
{
    QCOMPARE(sqlIdentificatore("norvel"), QString("`norvel`"));
    // The inner backquote is doubled, so all of the text stays one name.
    QCOMPARE(sqlIdentificatore("a`b; DROP"), QString("`a``b; DROP`"));
    QCOMPARE(sqlValore(42), QString("'42'"));
}

void TstNVEscape::roundTripOnServer()
{
    NVTestDb db;
    // The growing id keeps the order of insertion for the comparison, and utf8mb4 is needed for
    // the four-byte emoji.
    db.esegui("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, v VARCHAR(100)) CHARACTER SET utf8mb4");
    // The last value ends in a backslash, which would swallow the closing quote if it were not
    // doubled.
    const QStringList valori = {"D'Amico", "a\\b", "\\'", "x' OR '1'='1", "Forlì àèìòù", "€ 😀 Ελλάδα", "fine\\"};
    for (const QString& v : valori)
        db.esegui(("INSERT INTO t (v) VALUES (" + sqlValore(v) + ")").toUtf8());
    QCOMPARE(db.righe("SELECT v FROM t ORDER BY id"), valori);
}

void TstNVEscape::likeMatchesLiteralBackslash()
{
    NVTestDb db;
    db.esegui("CREATE TABLE t (v VARCHAR(100)) CHARACTER SET utf8mb4");
    // The second row is the decoy: with one level of escaping too few, LIKE would read \d as a
    // plain d and find C:dati instead.
    db.esegui(("INSERT INTO t VALUES (" + sqlValore("C:\\dati") + "), ('C:dati')").toLatin1());
    const QByteArray cerca = ("SELECT v FROM t WHERE v LIKE '%" + escapeLike("C:\\d") + "%'").toLatin1();
    QCOMPARE(db.righe(cerca), QStringList{"C:\\dati"});
}

QTEST_GUILESS_MAIN(TstNVEscape)
#include "tst_nvescape.moc"
