/*
 * Runs the installed query/resetDB.sql through NVsql::resetDb and compares the result with
 * ExpectedSchema, reading the server's own catalogue. The script must be repeatable: a second full
 * run, or a run after one that stopped halfway, has to end in the same complete database without
 * duplicate rows. The expected lists and the script therefore have to change together.
 */
#include "ExpectedSchema.h"
#include "FintoModale.h"
#include "NVScriptSql.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QFile>
#include <QTest>

namespace {

// Visible columns in table order, so a moved column fails the comparison as much as a missing one.
// Invisible columns are left out here and checked separately by the test.
QStringList colonne(const NVTestDb& db, const QString& tabella)
{
    return db.righe(("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA='" + db.nome() +
                     "' AND TABLE_NAME='" + tabella + "' AND EXTRA NOT LIKE '%INVISIBLE%' ORDER BY ORDINAL_POSITION")
                        .toLatin1());
}

QStringList attese(const ExpectedSchema::Columns& elenco)
{
    QStringList nomi;
    for (const std::string& nome : elenco)
        nomi << QString::fromStdString(nome);
    return nomi;
}

} // namespace

class TstResetDb : public QObject
{
    Q_OBJECT

private slots:
    void scriptTwiceGivesTheFullSchema();
    void halfRunIsCompletedByARerun();
};

void TstResetDb::scriptTwiceGivesTheFullSchema()
{
    NVTestDb db;
    db.installaFile();
    FintoModale modale;
    NVsql sql(nullptr);
    QVERIFY(sql.dbVuoto());
    sql.resetDb();
    QVERIFY(!sql.dbVuoto());
    // Kept from the first run, to show after the second that no postal code was inserted twice.
    const NVCampoLetto capDopoPrimo = db.valore("SELECT COUNT(*) FROM cap");
    sql.resetDb();
    QCOMPARE(modale.testi(), QStringList());

    // The count catches a table the expected list does not know; the loop below catches missing
    // tables and differing columns.
    QCOMPARE(
        db.valore(("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='" + db.nome() + "'").toLatin1()),
        QString::number(ExpectedSchema::tables.size()));
    for (const auto& [tabella, elenco] : ExpectedSchema::tables) {
        const QString nome = QString::fromStdString(tabella);
        QCOMPARE(colonne(db, nome), attese(elenco));
    }
    QStringList conGettone;
    for (const std::string& tabella : ExpectedSchema::tokenTables)
        conGettone << QString::fromStdString(tabella);
    // The catalogue gives the default as an SQL literal, so an empty string appears as two quote
    // characters. The result is sorted by table name, and tokenTables must be in that same order.
    QCOMPARE(db.righe(("SELECT TABLE_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA='" + db.nome() +
                       "' AND COLUMN_NAME='esito' AND EXTRA LIKE '%INVISIBLE%' AND IS_NULLABLE='NO' AND "
                       "COLUMN_DEFAULT=\"''\" AND COLUMN_TYPE='varchar(32)' ORDER BY TABLE_NAME")
                          .toLatin1()),
             conGettone);
    // Rows are still read and inserted by position, as before the column.
    QVERIFY(db.esegui("INSERT INTO servizi VALUES (0, 'S1', 'Riparazione', '12.00', 22, '', '2026-12-14', "
                      "'10:00:00', 0)"));
    // Nine values went in without a column list and nine fields come back: the invisible column
    // takes part in neither.
    QCOMPARE(db.campi("SELECT * FROM servizi").value(0).size(), 9);
    // DISTINCT reduces all tables to one row only if they share engine and collation.
    QCOMPARE(db.righe(("SELECT DISTINCT ENGINE, TABLE_COLLATION FROM information_schema.TABLES WHERE TABLE_SCHEMA='" +
                       db.nome() + "'")
                          .toLatin1()),
             QStringList{"InnoDB|utf8mb4_general_ci"});
    // Tables that hold a single row: a plain INSERT repeated by the second run would give 2.
    for (const char* singola : {"db", "pref_varie", "pref_stampante_in", "pref_stampante_et"})
        QCOMPARE(db.valore(QByteArray("SELECT COUNT(*) FROM ") + singola), QString("1"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM cap"), capDopoPrimo);
    // Guards the comparison above, which two empty tables would also pass.
    QVERIFY(capDopoPrimo.toInt() > 8000);
    // The accented letter shows that the script's encoding survives the way to the server and
    // back.
    QCOMPARE(db.righe("SELECT citta, provincia FROM cap WHERE citta LIKE 'Forl%' AND cap='47121'"),
             QStringList{"Forlì|FC"});
    QCOMPARE(sql.getVersioneDb(), 1.0);
}

void TstResetDb::halfRunIsCompletedByARerun()
{
    NVTestDb db;
    db.installaFile();
    QFile script("query/resetDB.sql");
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QList<QByteArray> istruzioni = NVScriptSql::istruzioni(script);
    // a first run that stopped halfway through the postal codes
    for (const QByteArray& istruzione : istruzioni.mid(0, istruzioni.size() / 2))
        db.esegui(istruzione);
    FintoModale modale;
    NVsql sql(nullptr);
    // The mark must come in the script's second half, so that an interrupted run still counts as
    // empty. Moving it forward would make a partial database look finished.
    QVERIFY(sql.dbVuoto());
    const int capPrima = db.valore("SELECT COUNT(*) FROM cap").toInt();
    sql.resetDb();
    QCOMPARE(modale.testi(), QStringList());
    QVERIFY(!sql.dbVuoto());
    QVERIFY(db.valore("SELECT COUNT(*) FROM cap").toInt() > capPrima);
    // Total and distinct counts agree only if the rerun repeated no row. COUNT(DISTINCT) also
    // skips rows with a NULL in any of the three columns, so these would show up too.
    QCOMPARE(db.valore("SELECT COUNT(*) FROM cap"), db.valore("SELECT COUNT(DISTINCT cap, citta, provincia) FROM cap"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM pref_varie"), QString("1"));
}

QTEST_MAIN(TstResetDb)
#include "tst_resetdb.moc"
