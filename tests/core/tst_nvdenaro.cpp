#include "NVDenaro.h"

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
};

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
    QCOMPARE(NVDenaro::centesimiOZero(testo), atteso);
}

void TstNVDenaro::testo_data()
{
    QTest::addColumn<qint64>("centesimi");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("zero") << qint64(0) << "0.00";
    QTest::newRow("cents") << qint64(5) << "0.05";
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

QTEST_GUILESS_MAIN(TstNVDenaro)
#include "tst_nvdenaro.moc"
