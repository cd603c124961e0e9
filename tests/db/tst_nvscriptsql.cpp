/*
 * Runs short SQL scripts through NVScriptSql::istruzioni, one data row at a time, and compares the
 * statements returned with those expected. The rows fix a line-based rule: lines are joined with
 * their ends removed, and a semicolon closes a statement when it is the last character of its
 * line.
 */
#include "NVScriptSql.h"

#include <QBuffer>
#include <QTest>

class TstNVScriptSql : public QObject
{
    Q_OBJECT

private slots:
    void istruzioni_data();
    void istruzioni();
};

void TstNVScriptSql::istruzioni_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArrayList>("attese");
    QTest::newRow("one per line") << QByteArray("SELECT 1;\nSELECT 2;\n") << QByteArrayList{"SELECT 1;", "SELECT 2;"};
    QTest::newRow("indented continuation keeps its blank")
        << QByteArray("CREATE TABLE t (\n  a INT);\n") << QByteArrayList{"CREATE TABLE t (  a INT);"};
    // Nothing replaces the line end, so a continuation line needs its own leading blank to stay
    // apart from the word before.
    QTest::newRow("word against word fuses") << QByteArray("SELECT\n1;\n") << QByteArrayList{"SELECT1;"};
    QTest::newRow("last statement without semicolon dropped")
        << QByteArray("SELECT 1;\nSELECT 2") << QByteArrayList{"SELECT 1;"};
    QTest::newRow("empty lines harmless")
        << QByteArray("\nSELECT 1;\n\n\nSELECT 2;\n\n") << QByteArrayList{"SELECT 1;", "SELECT 2;"};
    QTest::newRow("CR LF endings") << QByteArray("SELECT\r\n 1;\r\nSELECT 2;\r\n")
                                   << QByteArrayList{"SELECT 1;", "SELECT 2;"};
    QTest::newRow("semicolon not last is no end") << QByteArray("INSERT INTO t VALUES ('a;b'),\n('c');\n")
                                                  << QByteArrayList{"INSERT INTO t VALUES ('a;b'),('c');"};
    // The blank, not the semicolon, ends the first line, so both lines come back as one entry.
    QTest::newRow("trailing blank after semicolon")
        << QByteArray("SELECT 1; \nSELECT 2;\n") << QByteArrayList{"SELECT 1; SELECT 2;"};
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
}

void TstNVScriptSql::istruzioni()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArrayList, attese);
    QBuffer file;
    // QBuffer ignores setData() while open, so the script is set before open().
    file.setData(script);
    file.open(QIODevice::ReadOnly);
    QCOMPARE(NVScriptSql::istruzioni(file), attese);
}

QTEST_GUILESS_MAIN(TstNVScriptSql)
#include "tst_nvscriptsql.moc"
