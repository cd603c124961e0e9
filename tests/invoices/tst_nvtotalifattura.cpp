/*
 * Checks the totals of an invoice, from the texts of its rows to the amounts as printed.
 * NVTotaliFattura::leggi turns a price and a VAT rate into whole cents and a whole percentage, the
 * constructor adds up the rows read, and NVDenaro::testo writes the sums with two decimals. The
 * first test follows that whole path, the second looks at the reading alone.
 */
#include "NVDenaro.h"
#include "NVTotaliFattura.h"

#include <QTest>

using Righe = QList<QPair<QString, QString>>; // unit price, VAT rate as the table shows them

class TstNVTotaliFattura : public QObject
{
    Q_OBJECT

private slots:
    void totali_data();
    void totali();
    void lettura_data();
    void lettura();
};

void TstNVTotaliFattura::totali_data()
{
    QTest::addColumn<Righe>("righe");
    QTest::addColumn<int>("quantita");
    QTest::addColumn<QString>("imponibile");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("totale");
    // An invoice without rows is valid and gives zeros, not empty texts.
    QTest::newRow("no rows") << Righe{} << 0 << "0.00"
                             << "0.00"
                             << "0.00";
    QTest::newRow("100 at 20") << Righe{{"100", "20"}} << 1 << "100.00"
                               << "20.00"
                               << "120.00";
    // Each row's VAT is rounded once, 0.005 to 0.01, and the rows' VAT summed:
    // the total is the sum of the rows' totals.
    QTest::newRow("two of 0.05 at 10") << Righe{{"0.05", "10"}, {"0.05", "10"}} << 2 << "0.10"
                                       << "0.02"
                                       << "0.12";
    // 1.005 + 2.115 + 2.625 + 0.055 half up row by row: 1.01 + 2.12 + 2.63 + 0.06.
    QTest::newRow("half cents row by row")
        << Righe{{"10.05", "10"}, {"21.15", "10"}, {"12.50", "21"}, {"0.25", "22"}} << 4 << "43.95"
        << "5.82"
        << "49.77";
    // In cents, 25 times 22 is 550, and a hundredth of it is 5.5, which becomes 6.
    QTest::newRow("0.25 at 22 rounds half up") << Righe{{"0.25", "22"}} << 1 << "0.25"
                                               << "0.06"
                                               << "0.31";
    QTest::newRow("12.50 at 21 rounds half up") << Righe{{"12.50", "21"}} << 1 << "12.50"
                                                << "2.63"
                                                << "15.13";
    // 22 %: 10.00 + 0.25 = 10.25 -> 2.255 -> 2.26; 10 %: 0.05 -> 0.005 -> 0.01; 0 %: nothing.
    QTest::newRow("mixed rates") << Righe{{"10.00", "22"}, {"0.05", "10"}, {"0,25", "22"}, {"3", "0"}} << 4 << "13.30"
                                 << "2.27"
                                 << "15.57";
    // A row that cannot be read still counts in the quantity. Price and rate fail separately: "5"
    // with rate "x" keeps its 5.00 and pays no VAT.
    QTest::newRow("unreadable texts count as 0") << Righe{{"abc", "22"}, {"", ""}, {"5", "x"}} << 3 << "5.00"
                                                 << "0.00"
                                                 << "5.00";
    // The VAT is -5.5 cents and becomes -6; rounding halves towards the higher value would give
    // -5.
    QTest::newRow("a negative sum rounds away from zero") << Righe{{"-0.25", "22"}} << 1 << "-0.25"
                                                          << "-0.06"
                                                          << "-0.31";
    // The price is 5,000,000,000 cents, more than 32 bits can hold, and the total is twice that.
    QTest::newRow("largest price at 100") << Righe{{"50000000", "100"}} << 1 << "50000000.00"
                                          << "50000000.00"
                                          << "100000000.00";
}

void TstNVTotaliFattura::totali()
{
    QFETCH(Righe, righe);
    QList<NVTotaliFattura::Riga> lette;
    // The rows go through leggi, so a mistake in reading a text shows up in the totals too.
    for (const auto& r : righe)
        lette << NVTotaliFattura::leggi(r.first, r.second);
    const NVTotaliFattura t(lette);
    QTEST(t.quantita(), "quantita");
    QTEST(NVDenaro::testo(t.imponibile()), "imponibile");
    QTEST(NVDenaro::testo(t.iva()), "iva");
    QTEST(NVDenaro::testo(t.totale()), "totale");
}

void TstNVTotaliFattura::lettura_data()
{
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<qint64>("centesimi");
    QTest::addColumn<int>("aliquota");
    QTest::newRow("point") << "12.50"
                           << "22" << qint64(1250) << 22;
    // A single decimal counts as tenths, so "12,5" is 1250 cents and not 1205, and the spaces
    // around the rate are ignored.
    QTest::newRow("comma") << "12,5"
                           << " 4 " << qint64(1250) << 4;
    // A price with a third decimal is not rounded or cut to 1.00: it reads as 0, while its rate is
    // still taken.
    QTest::newRow("three decimals") << "1.005"
                                    << "10" << qint64(0) << 10;
    QTest::newRow("empty") << ""
                           << "" << qint64(0) << 0;
}

void TstNVTotaliFattura::lettura()
{
    QFETCH(QString, prezzo);
    QFETCH(QString, iva);
    const NVTotaliFattura::Riga r = NVTotaliFattura::leggi(prezzo, iva);
    QTEST(r.centesimi, "centesimi");
    QTEST(r.iva, "aliquota");
}

// Nothing here needs a window, so the test runs with a core application and no display.
QTEST_GUILESS_MAIN(TstNVTotaliFattura)
#include "tst_nvtotalifattura.moc"
