/*
 * Checks that a typed amount is read alike by two functions: NVNumero::centesimi, which gives
 * whole cents, and NVNumero::leggi, which gives a number with up to two decimals. leggi_data()
 * fills the table and leggi() runs both on each row with the same bounds, 50 million either way,
 * so they must accept and refuse the same texts.
 */
#include "NVNumero.h"

#include <QTest>

class TstNVNumero : public QObject
{
    Q_OBJECT

private slots:
    void leggi_data();
    void leggi();
};

void TstNVNumero::leggi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<qint64>("centesimi");
    QTest::newRow("virgola") << "12,50" << true << qint64(1250);
    QTest::newRow("punto") << "12.50" << true << qint64(1250);
    QTest::newRow("un decimale") << "12,5" << true << qint64(1250);
    QTest::newRow("intero") << "12" << true << qint64(1200);
    QTest::newRow("separatore finale") << "12," << true << qint64(1200);
    QTest::newRow("spazi attorno") << " 3,10 " << true << qint64(310);
    QTest::newRow("negativo") << "-0,75" << true << qint64(-75);
    QTest::newRow("limite") << "50000000" << true << qint64(5000000000);
    QTest::newRow("oltre il limite") << "50000000,01" << false << qint64(0);
    // Thousands separators are not read here: point or comma can each be the decimal sign, but not
    // both in one text.
    QTest::newRow("migliaia e decimali") << "1.250,00" << false << qint64(0);
    QTest::newRow("due virgole") << "12,5,0" << false << qint64(0);
    QTest::newRow("tre decimali") << "1,234" << false << qint64(0);
    QTest::newRow("vuoto") << "" << false << qint64(0);
    QTest::newRow("lettere") << "abc" << false << qint64(0);
    QTest::newRow("nan") << "nan" << false << qint64(0);
    QTest::newRow("inf") << "inf" << false << qint64(0);
    QTest::newRow("esponente") << "1e3" << false << qint64(0);
    QTest::newRow("spazio interno") << "1 250" << false << qint64(0);
}

void TstNVNumero::leggi()
{
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    QFETCH(qint64, centesimi);
    const auto c = NVNumero::centesimi(testo, -5000000000, 5000000000);
    const auto d = NVNumero::leggi(testo, 2, -50000000, 50000000);
    QCOMPARE(c.has_value(), valido);
    QCOMPARE(d.has_value(), valido);
    // A refused text gives an empty result, which must not be dereferenced. The number is rounded
    // because a hundred times a decimal fraction may fall just beside the whole cent.
    if (valido) {
        QCOMPARE(*c, centesimi);
        QCOMPARE(qRound64(*d * 100), centesimi);
    }
}

QTEST_GUILESS_MAIN(TstNVNumero)
#include "tst_nvnumero.moc"
