/*
 * Checks that the program's arithmetic on money, done in whole cents as qint64, gives the same
 * figures as the database server working on decimals. The first slots cover text to cents, cents
 * to text and percentages. The last two run SQL on a test database, with expressions supplied by
 * NVGuadagno and NVDenaro, and compare the answers with the C++ functions on the same amounts;
 * they need creaTabelle() to succeed first. The table casi serves both the percentage test and the
 * first server test, so a case added there is tried on both sides.
 */
#include "NVDenaro.h"
#include "NVGuadagno.h"
#include "NVTestDb.h"

#include <QTest>

class TstNVDenaro : public QObject
{
    Q_OBJECT

private slots:
    void centesimi_data();
    void centesimi();
    void testo_data();
    void testo();
    void italiano_data();
    void italiano();
    void percentuale_data();
    void percentuale();
    void dalServer_data();
    void dalServer();
    void serverRoundsAsTheProgram();
    void discountAndCutAsTheServer();
};

namespace {

// Amounts whose VAT falls on half a cent or next to it: price, rate, VAT.
struct Caso {
    const char* prezzo;
    int iva;
    const char* imposta;
};

// The VAT is the price in cents times the rate over 100, with halves rounded away from zero: 1005
// cents at 10 is 100.5, so 101. A negative amount that rounds to nothing loses its minus sign, as
// -0.04 does.
const Caso casi[] = {
    {"10.05", 10, "1.01"},        // 1.005: as a double 10.05 * 0.1 is 1.00499...
    {"21.15", 10, "2.12"},        // 2.115
    {"1.15", 10, "0.12"},         // 0.115
    {"0.05", 10, "0.01"},         // 0.005
    {"0.25", 22, "0.06"},         // 0.055
    {"12.50", 21, "2.63"},        // 2.625
    {"0.04", 10, "0.00"},         // 0.004
    {"0.15", 10, "0.02"},         // 0.015
    {"2.35", 10, "0.24"},         // 0.235
    {"99999.95", 10, "10000.00"}, // 9999.995
    {"-10.05", 10, "-1.01"},      // half away from zero below zero too
    {"-0.05", 10, "-0.01"},
    {"-0.04", 10, "0.00"},
    {"49999999.95", 22, "10999999.99"}, // 10999999.989
    {"50000000.00", 100, "50000000.00"},
    {"-50000000.00", 22, "-11000000.00"},
    {"33.33", 0, "0.00"},
    {"33.33", 4, "1.33"}, // 1.3332
};

} // namespace

void TstNVDenaro::centesimi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<qint64>("atteso");
    QTest::newRow("whole") << "12" << true << qint64(1200);
    QTest::newRow("one decimal") << "12.5" << true << qint64(1250);
    QTest::newRow("two decimals") << "0.99" << true << qint64(99);
    QTest::newRow("trailing point") << "7." << true << qint64(700);
    QTest::newRow("negative") << "-0.75" << true << qint64(-75);
    QTest::newRow("blanks") << " 3.10 " << true << qint64(310);
    QTest::newRow("upper bound") << "50000000" << true << qint64(5000000000);
    QTest::newRow("lower bound") << "-50000000.00" << true << qint64(-5000000000);
    QTest::newRow("above bound") << "50000000.01" << false << qint64(0);
    QTest::newRow("three decimals") << "1.234" << false << qint64(0);
    QTest::newRow("comma") << "1,50" << true << qint64(150);
    // With a comma the points are thousands separators and must stand every three digits: 1.250,00
    // is 125000 cents, 1.23,4 is refused. Without a comma a point is the decimal sign, so 1.250
    // has three decimals and is refused.
    QTest::newRow("thousands and comma") << "1.250,00" << true << qint64(125000);
    QTest::newRow("millions") << "1.234.567,89" << true << qint64(123456789);
    QTest::newRow("thousands point alone") << "1.250" << false << qint64(0);
    QTest::newRow("thousands out of place") << "1.23,4" << false << qint64(0);
    QTest::newRow("two commas") << "12,5,0" << false << qint64(0);
    QTest::newRow("exponent") << "1e5" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0);
}

void TstNVDenaro::centesimi()
{
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    QFETCH(qint64, atteso);
    const auto valore = NVDenaro::centesimi(testo);
    QCOMPARE(valore.has_value(), valido);
    // centesimiOZero gives 0 for a refused text, which is why those rows expect 0. Only
    // has_value() above tells a refusal from a real zero.
    QCOMPARE(NVDenaro::centesimiOZero(testo), atteso);
}

void TstNVDenaro::testo_data()
{
    QTest::addColumn<qint64>("centesimi");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("zero") << qint64(0) << "0.00";
    QTest::newRow("cents") << qint64(5) << "0.05";
    // In whole numbers -5 / 100 is 0, so the sign cannot come from the part before the point.
    QTest::newRow("negative cents") << qint64(-5) << "-0.05";
    QTest::newRow("price") << qint64(1250) << "12.50";
    QTest::newRow("large") << qint64(5000000000) << "50000000.00";
}

void TstNVDenaro::testo()
{
    QFETCH(qint64, centesimi);
    QFETCH(QString, atteso);
    QCOMPARE(NVDenaro::testo(centesimi), atteso);
}

void TstNVDenaro::italiano_data()
{
    QTest::addColumn<qint64>("centesimi");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("zero") << qint64(0) << "0,00";
    QTest::newRow("cents") << qint64(5) << "0,05";
    QTest::newRow("negative cents") << qint64(-5) << "-0,05";
    QTest::newRow("price") << qint64(1900) << "19,00";
    QTest::newRow("three digits") << qint64(99999) << "999,99";
    QTest::newRow("thousands") << qint64(123450) << "1.234,50";
    QTest::newRow("negative thousands") << qint64(-123450) << "-1.234,50";
    QTest::newRow("largest") << qint64(5000000000) << "50.000.000,00";
}

void TstNVDenaro::italiano()
{
    QFETCH(qint64, centesimi);
    QFETCH(QString, atteso);
    QCOMPARE(NVDenaro::italiano(centesimi), atteso);
}

void TstNVDenaro::percentuale_data()
{
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<int>("iva");
    QTest::addColumn<QString>("imposta");
    for (const Caso& c : casi)
        QTest::addRow("%s at %d", c.prezzo, c.iva)
            << QString::fromLatin1(c.prezzo) << c.iva << QString::fromLatin1(c.imposta);
}

void TstNVDenaro::percentuale()
{
    QFETCH(QString, prezzo);
    QFETCH(int, iva);
    QFETCH(QString, imposta);
    const qint64 centesimi = NVDenaro::dalServer(prezzo);
    QCOMPARE(NVDenaro::testo(NVDenaro::percentuale(centesimi, iva)), imposta);
    // The price with VAT must be the price plus the VAT already rounded: 1005 + 101 = 1106 cents.
    QCOMPARE(NVGuadagno::acquistoIvato(centesimi, iva), centesimi + NVDenaro::dalServer(imposta));
}

void TstNVDenaro::dalServer_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<qint64>("atteso");
    QTest::newRow("price") << "12.50" << qint64(1250);
    QTest::newRow("negative") << "-0.05" << qint64(-5);
    QTest::newRow("whole") << "7" << qint64(700);
    QTest::newRow("one decimal") << "7.5" << qint64(750);
    // An empty text counts as 0 here, while centesimi() refuses it. The next row also goes past
    // the 50 million that centesimi() accepts, as a sum may.
    QTest::newRow("NULL") << "" << qint64(0);
    QTest::newRow("sum beyond a price") << "123456789012.34" << qint64(12345678901234);
    // The figure must be rounded once: going through 1.005 first would turn 1.0049 into 1.01.
    QTest::newRow("third decimal below half") << "1.0049" << qint64(100);
    QTest::newRow("third decimal half") << "1.005" << qint64(101);
    QTest::newRow("negative half") << "-1.005" << qint64(-101);
}

void TstNVDenaro::dalServer()
{
    QFETCH(QString, testo);
    QTEST(NVDenaro::dalServer(testo), "atteso");
}

// The server's figures, piece by piece and summed, are the program's to the
// cent: the same VAT, the same price with VAT, the same profit.
void TstNVDenaro::serverRoundsAsTheProgram()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    qint64 sommaIva = 0;
    qint64 sommaGuadagno = 0;
    for (const Caso& c : casi) {
        QVERIFY(db.esegui(QStringLiteral("INSERT INTO articoli (prezzo, prezzo_pub, iva) VALUES (%1, 35.00, %2)")
                              .arg(QLatin1String(c.prezzo))
                              .arg(c.iva)
                              .toLatin1()));
        // The program's side adds up amounts already rounded piece by piece, and the server's sums
        // below must match it. Two pieces of 0.05 at 10 give 0.01 + 0.01 = 0.02, whereas 10% of
        // their total, 0.10, is only 0.01.
        const qint64 prezzo = NVDenaro::dalServer(QLatin1String(c.prezzo));
        sommaIva += NVDenaro::percentuale(prezzo, c.iva);
        sommaGuadagno += NVGuadagno::diPezzo(3500, prezzo, c.iva);
    }
    // The two-argument arg() fills both places in one pass, so a percent sign inside the first
    // expression is not taken for a placeholder. Sorting by articoloID is what lets row i be
    // compared with casi[i].
    const QList<QStringList> righe =
        db.campi(QStringLiteral("SELECT prezzo,iva,%1,%2 FROM articoli ORDER BY articoloID")
                     .arg(NVGuadagno::sqlIvaAcquisto(), NVGuadagno::sql())
                     .toLatin1());
    QCOMPARE(righe.size(), int(std::size(casi)));
    for (int i = 0; i < righe.size(); ++i) {
        const qint64 prezzo = NVDenaro::dalServer(righe[i][0]);
        QCOMPARE(righe[i][2], QString::fromLatin1(casi[i].imposta));
        QCOMPARE(NVDenaro::dalServer(righe[i][3]), NVGuadagno::diPezzo(3500, prezzo, casi[i].iva));
    }
    const QStringList somme = db.campi(QStringLiteral("SELECT SUM(%1),SUM(%2) FROM articoli")
                                           .arg(NVGuadagno::sqlIvaAcquisto(), NVGuadagno::sql())
                                           .toLatin1())
                                  .value(0);
    QCOMPARE(somme.value(0), NVDenaro::testo(sommaIva));
    QCOMPARE(somme.value(1), NVDenaro::testo(sommaGuadagno));
}

// Every list price from 10.00 to 30.00 at the usual discounts, and every
// price up to 5.00 with the usual VAT rates: the discounted price is the
// server's exact decimal rounded half up, the price with VAT cut to the cent
// is the server's TRUNCATE, and the discount read back from the rounded
// price is the server's rounded to a hundredth.
void TstNVDenaro::discountAndCutAsTheServer()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // p joins 1000-2000 and 2000-3000 cents, and the plain UNION drops the second 2000, which
    // leaves 2001 prices for the eight discounts. Since c starts at 1000, the division by c/100
    // never meets zero.
    const QList<QStringList> sconti =
        db.campi("WITH RECURSIVE n(c) AS (SELECT 0 UNION ALL SELECT c+1 FROM n WHERE c<1000), "
                 "p(c) AS (SELECT c+1000 FROM n UNION SELECT c+2000 FROM n), "
                 "s(s) AS (SELECT 5 UNION ALL SELECT 10 UNION ALL SELECT 15 UNION ALL SELECT 20 UNION ALL SELECT 25 "
                 "UNION ALL SELECT 30 UNION ALL SELECT 33 UNION ALL SELECT 50) "
                 "SELECT c,s,ROUND(c/100*(100-s)/100,2),ROUND((c/100-ROUND(c/100*(100-s)/100,2))*100/(c/100),2) "
                 "FROM p,s ORDER BY c,s");
    QCOMPARE(sconti.size(), 2001 * 8);
    // Mismatches are counted instead of compared one by one, so a failure shows how many there
    // are. The size check above keeps an empty result from passing.
    int diversi = 0;
    for (const QStringList& r : sconti) {
        const qint64 listino = r[0].toLongLong();
        // Discounts are in hundredths of a percent, so 5 becomes 500 and testo() can print them
        // with two decimals. The discount read back may differ from the one given: 10.05 less 5%
        // is 9.55, and 0.50 on 10.05 is 4.98%.
        const qint64 prezzo = NVDenaro::scontato(listino, r[1].toLongLong() * 100);
        if (NVDenaro::testo(prezzo) != r[2] || NVDenaro::testo(NVDenaro::sconto(listino, prezzo)) != r[3])
            ++diversi;
    }
    QCOMPARE(diversi, 0);
    // 49.75 less 10% is 44.775, exactly half a cent, and goes up.
    QCOMPARE(NVDenaro::testo(NVDenaro::scontato(4975, 1000)), QString("44.78"));

    // Prices run from -5.00 to 5.00, zero included, so 1001 of them meet five rates. The inner
    // query names its columns prezzo and i because the expression is built on those names.
    const QList<QStringList> ivati =
        db.campi(QStringLiteral("WITH RECURSIVE p(c) AS (SELECT -500 UNION ALL SELECT c+1 FROM p WHERE c<500), "
                                "i(i) AS (SELECT 4 UNION ALL SELECT 10 UNION ALL SELECT 20 UNION ALL SELECT 21 "
                                "UNION ALL SELECT 22) "
                                "SELECT c,i,%1 FROM (SELECT c,i,c/100 AS prezzo FROM p,i) t ORDER BY c,i")
                     .arg(NVDenaro::sqlConPercentualeTroncata(QStringLiteral("prezzo"), QStringLiteral("i")))
                     .toLatin1());
    QCOMPARE(ivati.size(), 1001 * 5);
    diversi = 0;
    for (const QStringList& r : ivati)
        if (NVDenaro::testo(NVDenaro::conPercentualeTroncata(r[0].toLongLong(), r[1].toInt())) != r[2])
            ++diversi;
    QCOMPARE(diversi, 0);
    // 0.99 with 20% is 1.188: cut it gives 1.18, rounded it would give 1.19.
    QCOMPARE(NVDenaro::testo(NVDenaro::conPercentualeTroncata(99, 20)), QString("1.18"));
}

QTEST_GUILESS_MAIN(TstNVDenaro)
#include "tst_nvdenaro.moc"
