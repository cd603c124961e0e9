/*
 * Checks how dated sales are split into years, months or days, against results worked out by hand.
 * The checks go from reading one date text, to counting the periods between two dates, to the
 * finished series of labels, values and average. Amounts go in as whole cents and come out as
 * euros, so 5050 becomes 50.5. The tests share no state with each other.
 */
#include "NVPeriodi.h"

#include <QTest>

using R = NVPeriodi::Raggruppamento;

class TstNVPeriodi : public QObject
{
    Q_OBJECT

private slots:
    void leggiGiorno_data();
    void leggiGiorno();
    void contaPeriodi_data();
    void contaPeriodi();
    void serie_data();
    void serie();
    void nothingSoldGivesNoBarAndZeroAverage();
    void manyPeriodsShareBars();
    void farApartDatesEnd();
};

void TstNVPeriodi::leggiGiorno_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("giorno");
    QTest::newRow("day") << "2009-07-21" << QDate(2009, 7, 21);
    // A zero month or day is no calendar day, so a null QDate is expected, just as for text that
    // holds no date.
    QTest::newRow("zero date") << "0000-00-00" << QDate();
    QTest::newRow("zero month") << "2009-00-00" << QDate();
    QTest::newRow("zero day") << "2009-07-00" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("not a date") << "abc" << QDate();
}

void TstNVPeriodi::leggiGiorno()
{
    QFETCH(QString, testo);
    QFETCH(QDate, giorno);
    QCOMPARE(NVPeriodi::leggiGiorno(testo), giorno);
}

void TstNVPeriodi::contaPeriodi_data()
{
    QTest::addColumn<QDate>("primo");
    QTest::addColumn<QDate>("ultimo");
    QTest::addColumn<int>("raggruppamento");
    QTest::addColumn<qint64>("periodi");
    // Both ends count: 3 May 2007 to 1 January 2009 touches 2007, 2008 and 2009, hence 3, however
    // little of a year is covered.
    QTest::newRow("2007 to 2009") << QDate(2007, 5, 3) << QDate(2009, 1, 1) << int(R::Anni) << qint64(3);
    QTest::newRow("July to September") << QDate(2009, 7, 31) << QDate(2009, 9, 1) << int(R::Mesi) << qint64(3);
    QTest::newRow("across new year") << QDate(2009, 12, 31) << QDate(2010, 1, 1) << int(R::Mesi) << qint64(2);
    QTest::newRow("same day") << QDate(2009, 7, 21) << QDate(2009, 7, 21) << int(R::Giorni) << qint64(1);
    QTest::newRow("leap year") << QDate(2008, 2, 28) << QDate(2008, 3, 1) << int(R::Giorni) << qint64(3);
    // No range gives 0 and not an error, whether the dates are null or the wrong way round.
    QTest::newRow("null dates") << QDate() << QDate() << int(R::Giorni) << qint64(0);
    QTest::newRow("last before first") << QDate(2010, 1, 1) << QDate(2009, 1, 1) << int(R::Anni) << qint64(0);
}

void TstNVPeriodi::contaPeriodi()
{
    QFETCH(QDate, primo);
    QFETCH(QDate, ultimo);
    QFETCH(int, raggruppamento);
    QFETCH(qint64, periodi);
    QCOMPARE(NVPeriodi::contaPeriodi(primo, ultimo, R(raggruppamento)), periodi);
}

void TstNVPeriodi::serie_data()
{
    QTest::addColumn<int>("raggruppamento");
    QTest::addColumn<QStringList>("etichette");
    QTest::addColumn<QVector<double>>("valori");
    QTest::addColumn<double>("media");
    // Sales on 31 Dec 2007 (+100), 31 Dec 2009 (+50.5 and -20) and 2 Jan 2010 (+9.5),
    // one with a zero date (left out).
    QTest::newRow("years") << int(R::Anni) << QStringList{"2007", "2008", "2009", "2010"}
                           << QVector<double>{100, 0, 30.5, 9.5} << 35.0;
    // The average divides by the days shown, the empty 1 January included: (30.5 + 0 + 9.5) / 3.
    QTest::newRow("days") << int(R::Giorni) << QStringList{"31-12-09", "01-01-10", "02-01-10"}
                          << QVector<double>{30.5, 0, 9.5} << 40.0 / 3;
}

void TstNVPeriodi::serie()
{
    QFETCH(int, raggruppamento);
    QFETCH(QStringList, etichette);
    QFETCH(QVector<double>, valori);
    QFETCH(double, media);
    QList<NVPeriodi::Giorno> giorni{
        {QDate(2009, 12, 31), 5050}, {QDate(2010, 1, 2), 950}, {QDate(2009, 12, 31), -2000}, {QDate(), 100000}};
    // The 2007 sale joins for years only; by day it would stretch the series to 734 labels.
    if (raggruppamento == R::Anni)
        giorni.append({QDate(2007, 12, 31), 10000});
    const NVPeriodi::Serie s = NVPeriodi::serie(giorni, R(raggruppamento), 1000);
    QCOMPARE(s.etichette, etichette);
    QCOMPARE(s.valori, valori);
    QCOMPARE(s.media, media);
}

void TstNVPeriodi::nothingSoldGivesNoBarAndZeroAverage()
{
    // A list holding just an undated sale must end like an empty list.
    for (const QList<NVPeriodi::Giorno>& giorni :
         {QList<NVPeriodi::Giorno>{}, QList<NVPeriodi::Giorno>{{QDate(), 1000}}}) {
        const NVPeriodi::Serie s = NVPeriodi::serie(giorni, R::Mesi, 1000);
        QVERIFY(s.etichette.isEmpty());
        QVERIFY(s.valori.isEmpty());
        QCOMPARE(s.media, 0.0);
    }
}

void TstNVPeriodi::manyPeriodsShareBars()
{
    // Ten days with at most four bars: three days a bar, the last bar one day.
    QList<NVPeriodi::Giorno> giorni;
    for (int d = 1; d <= 10; ++d)
        giorni.append({QDate(2009, 7, d), d * 100});
    const NVPeriodi::Serie s = NVPeriodi::serie(giorni, R::Giorni, 4);
    QCOMPARE(s.etichette, (QStringList{"01-07-09", "04-07-09", "07-07-09", "10-07-09"}));
    QCOMPARE(s.valori, (QVector<double>{6, 15, 24, 10}));
    // The average is per bar and not per day: 55 euros over 4 bars.
    QCOMPARE(s.media, 55.0 / 4);
}

void TstNVPeriodi::farApartDatesEnd()
{
    // A mistyped year far back must not make millions of bars.
    const QList<NVPeriodi::Giorno> giorni{{QDate(1000, 1, 1), 100}, {QDate(9999, 12, 31), 200}};
    const NVPeriodi::Serie s = NVPeriodi::serie(giorni, R::Giorni, 4000);
    QVERIFY(s.valori.size() <= 4000);
    // Merging about 3.3 million days must keep the outer sales: 100 cents in the first bar and 200
    // in the last make 3.0.
    QCOMPARE(s.valori.first() + s.valori.last(), 3.0);
}

QTEST_APPLESS_MAIN(TstNVPeriodi)
#include "tst_nvperiodi.moc"
