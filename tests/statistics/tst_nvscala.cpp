/*
 * Checks the arithmetic of a chart's vertical axis without drawing: rounding a raw step to a handy
 * one, building an axis with its ticks around the data, mapping a value to a pixel row and writing
 * a value as text. The expected numbers are worked out by hand.
 */
#include "NVScala.h"

#include <QTest>

class TstNVScala : public QObject
{
    Q_OBJECT

private slots:
    void passoTondo_data();
    void passoTondo();
    void asse_data();
    void asse();
    void pixelRows();
    void testo();
};

void TstNVScala::passoTondo_data()
{
    QTest::addColumn<double>("grezzo");
    QTest::addColumn<double>("passo");
    QTest::newRow("one") << 1.0 << 1.0;
    // The step is the smallest of 1, 2 or 5 times a power of ten that is not below the raw one, so
    // 1.001 already needs 2.
    QTest::newRow("just above one") << 1.001 << 2.0;
    QTest::newRow("three tenths") << 0.3 << 0.5;
    QTest::newRow("250") << 250.0 << 500.0;
    QTest::newRow("seven") << 7.0 << 10.0;
    QTest::newRow("two hundred") << 200.0 << 200.0;
    // This quotient lies a hair above 1 in binary floating point and must still give 1, not 2.
    QTest::newRow("division noise") << 0.30000000000000004 / 0.3 << 1.0;
    QTest::newRow("zero") << 0.0 << 1.0;
    QTest::newRow("negative") << -3.0 << 1.0;
}

void TstNVScala::passoTondo()
{
    QFETCH(double, grezzo);
    QFETCH(double, passo);
    QCOMPARE(NVScala::passoTondo(grezzo), passo);
}

void TstNVScala::asse_data()
{
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("massimo");
    QTest::addColumn<QVector<double>>("tacche");
    QTest::newRow("profits and a loss") << -250.5 << 1000.0 << QVector<double>{-500, 0, 500, 1000};
    QTest::newRow("profits only") << 3.0 << 7.0 << QVector<double>{0, 2, 4, 6, 8};
    // Zero belongs on the axis even when both limits lie on one side of it.
    QTest::newRow("losses only") << -0.3 << -0.1 << QVector<double>{-0.3, -0.2, -0.1, 0};
    QTest::newRow("nothing") << 0.0 << 0.0 << QVector<double>{0, 0.2, 0.4, 0.6, 0.8, 1};
    QTest::newRow("below one euro") << 0.0 << 0.4 << QVector<double>{0, 0.1, 0.2, 0.3, 0.4};
}

void TstNVScala::asse()
{
    QFETCH(double, minimo);
    QFETCH(double, massimo);
    QFETCH(QVector<double>, tacche);
    const NVScala scala(minimo, massimo);
    const QVector<double> trovate = scala.tacche();
    QCOMPARE(trovate.size(), tacche.size());
    for (int i = 0; i < tacche.size(); ++i)
        QVERIFY2(qAbs(trovate[i] - tacche[i]) < 1e-9, qPrintable(QString::number(trovate[i])));
    QVERIFY(scala.basso() <= qMin(0.0, minimo) && scala.alto() >= qMax(0.0, massimo));
}

void TstNVScala::pixelRows()
{
    // 0 at the foot, 1000 at the top of a 200-row band starting at row 10.
    const NVScala scala(0, 1000);
    QCOMPARE(scala.y(1000, 10, 210), 10.0);
    QCOMPARE(scala.y(0, 10, 210), 210.0);
    // Rows grow downwards: 210 - 250 / 1000 * 200 = 160.
    QCOMPARE(scala.y(250, 10, 210), 160.0);
}

void TstNVScala::testo()
{
    QCOMPARE(NVScala::testo(249.8333333), QStringLiteral("249.83"));
    // A value that rounds to zero loses its minus sign.
    QCOMPARE(NVScala::testo(-0.001), QStringLiteral("0.00"));
    QCOMPARE(NVScala::testo(-5), QStringLiteral("-5.00"));
}

QTEST_APPLESS_MAIN(TstNVScala)
#include "tst_nvscala.moc"
