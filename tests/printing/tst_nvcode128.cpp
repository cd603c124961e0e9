#include "NVCode128.h"

#include <QSet>
#include <QTest>

class TstNVCode128 : public QObject
{
    Q_OBJECT

private slots:
    void checkValue_data();
    void checkValue();
    void patternTable();
    void symbolModules();
    void validKeys_data();
    void validKeys();
};

void TstNVCode128::checkValue_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("didascalia");
    QTest::newRow("123") << "123" << 18 << "0000000123-18";
    QTest::newRow("ten zeros") << "0" << 2 << "0000000000-2";
    QTest::newRow("last pair weighs five") << "1" << 7 << "0000000001-7";
    QTest::newRow("middle pair weighs three") << "10000" << 5 << "0000010000-5";
    QTest::newRow("every pair") << "1234567890" << 85 << "1234567890-85";
    QTest::newRow("all nines") << "9999999999" << 45 << "9999999999-45";
}

void TstNVCode128::checkValue()
{
    QFETCH(QString, chiave);
    QFETCH(int, check);
    QFETCH(QString, didascalia);
    QCOMPARE(NVCode128::checkCode128(NVCode128::dieciCifre(chiave)), check);
    QCOMPARE(NVCode128::didascalia(chiave), didascalia);
    const QList<int> valori = NVCode128::valori(chiave);
    QCOMPARE(valori.size(), 8);
    QCOMPARE(valori.first(), NVCode128::startC);
    QCOMPARE(valori.at(6), check);
    QCOMPARE(valori.last(), NVCode128::stop);
}

// Every symbol character has 11 modules in three bars and three spaces,
// starts with a bar, has an even count of bar modules, and differs from all
// others; STOP carries its termination bar.
void TstNVCode128::patternTable()
{
    QSet<QString> visti;
    for (int v = 0; v <= 105; ++v) {
        const QString p = NVCode128::pattern(v);
        QCOMPARE(p.size(), 11);
        QVERIFY2(p.startsWith('1') && p.endsWith('0'), qPrintable(QString::number(v)));
        QCOMPARE(p.count('1') % 2, 0);
        QCOMPARE(p.split('0', Qt::SkipEmptyParts).size(), 3);
        QVERIFY2(!visti.contains(p), qPrintable(QString::number(v)));
        visti.insert(p);
    }
    QCOMPARE(NVCode128::pattern(0), QString("11011001100"));
    QCOMPARE(NVCode128::pattern(18), QString("11001110010"));
    QCOMPARE(NVCode128::pattern(105), QString("11010011100"));
    QCOMPARE(NVCode128::pattern(106), QString("1100011101011"));
    QCOMPARE(NVCode128::pattern(107), QString("00000000000"));
}

void TstNVCode128::symbolModules()
{
    const QString m = NVCode128::moduli("123");
    QCOMPARE(m.size(), NVCode128::moduliSimbolo);
    QVERIFY(m.startsWith(QString(11, '0')));
    QVERIFY(m.endsWith("1100011101011" + QString(11, '0')));
    QCOMPARE(m.mid(11, 11), NVCode128::pattern(105));
    QCOMPARE(m.mid(66, 11), NVCode128::pattern(23));
    QCOMPARE(m.mid(77, 11), NVCode128::pattern(18));
}

void TstNVCode128::validKeys_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<bool>("valida");
    QTest::newRow("one digit") << "7" << true;
    QTest::newRow("ten digits") << "4294967295" << true;
    QTest::newRow("eleven digits") << "12345678901" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letters") << "12A" << false;
    QTest::newRow("blank") << "12 " << false;
}

void TstNVCode128::validKeys()
{
    QFETCH(QString, chiave);
    QFETCH(bool, valida);
    QCOMPARE(NVCode128::chiaveValida(chiave), valida);
}

QTEST_GUILESS_MAIN(TstNVCode128)
#include "tst_nvcode128.moc"
