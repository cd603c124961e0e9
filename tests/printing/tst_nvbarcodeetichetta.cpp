/*
 * Checks which barcode module width, in pixels, NVBarcodeEtichetta picks for a label sheet, and
 * how many columns and rows of labels it says the page can hold. Each case builds a layout from
 * text fields, hands it over with a resolution, a page size and a caption height, and compares the
 * answers with figures worked out by hand. The results are then tested a second way: against the
 * real cells from NVGeometriaFoglio, or by building a new layout from the reported maximum counts.
 * The cases share only the constants and the layout builder, so they do not depend on running
 * order.
 */
#include "NVBarcodeEtichetta.h"
#include "NVCode128.h"
#include "NVGeometriaFoglio.h"

#include <QTest>

namespace {

// A4 at 96 dots per inch.
const QSize a4(794, 1123);
// The caption line under the bars.
constexpr int didascalia = 14;

// The label layout as the database creation script leaves it (margins of
// 5 mm, 8 rows of 3 labels, the large code 60 pixels high), with changes.
NVLayoutStampa formato(const QString& righe, const QString& colonne, const QString& piccolo,
                       const QString& altezza = "60", const QString& margine = "5")
{
    // The fields are read by position, so their order must match what daRiga expects. The one
    // margin value fills all four margins, so a change takes twice its size from both the width
    // and the height of the page.
    return NVLayoutStampa::daRiga(NVLayoutStampa::Etichette, {"1", margine, margine, "0", margine, margine, "0", righe,
                                                              colonne, "", piccolo, altezza, "31"});
}

} // namespace

// Qt Test runs the private slots and pairs them by name: the slot ending in _data fills a table
// first, then its partner runs once for each row. Renaming one of a pair without the other breaks
// the link.
class TstNVBarcodeEtichetta : public QObject
{
    Q_OBJECT

private slots:
    void readableModule_data();
    void readableModule();
    void codeThatFitsTheCell_data();
    void codeThatFitsTheCell();
    void textLinesCount_data();
    void textLinesCount();
};

void TstNVBarcodeEtichetta::readableModule_data()
{
    // Values streamed into a row must follow the order and exact types of these columns, and
    // QFETCH later finds them by the same names.
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("modulo");
    QTest::newRow("72 dpi: 0.35 mm") << 72.0 << 1;
    QTest::newRow("96 dpi: 0.26 mm") << 96.0 << 1;
    QTest::newRow("101.6 dpi: exactly 0.25 mm") << 101.6 << 1;
    // One pixel here is 25.4 / 120 = 0.21 mm, under the quarter millimetre, so the count goes up
    // to two pixels, 0.42 mm.
    QTest::newRow("120 dpi: 0.21 mm is too thin") << 120.0 << 2;
    QTest::newRow("192 dpi") << 192.0 << 2;
    // Two pixels would give 0.17 mm, three give 0.254 mm.
    QTest::newRow("300 dpi") << 300.0 << 3;
    QTest::newRow("600 dpi") << 600.0 << 6;
}

// The small code's module is the fewest whole pixels at least a quarter of
// a millimetre wide; the large one has twice as many.
void TstNVBarcodeEtichetta::readableModule()
{
    QFETCH(double, dpi);
    QFETCH(int, modulo);
    QCOMPARE(NVBarcodeEtichetta::moduloPiccolo(dpi), modulo);
    // The tolerance is for the 101.6 dpi row, where the width equals the minimum and
    // floating-point rounding could land just below it.
    QVERIFY(modulo / dpi * 25.4 >= NVBarcodeEtichetta::moduloMinimoMm - 1e-9);
    // The page grows with the resolution so that the paper keeps its physical size. With a single
    // column there is width enough for the large code at each resolution in the table.
    QCOMPARE(NVBarcodeEtichetta(formato("8", "1", "0"), dpi, a4 * (dpi / 96), didascalia).modulo(), 2 * modulo);
    QCOMPARE(NVBarcodeEtichetta(formato("8", "1", "1"), dpi, a4 * (dpi / 96), didascalia).modulo(), modulo);
}

void TstNVBarcodeEtichetta::codeThatFitsTheCell_data()
{
    QTest::addColumn<QString>("righe");
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("piccolo");
    QTest::addColumn<QString>("altezza");
    QTest::addColumn<QString>("margine");
    QTest::addColumn<int>("modulo");
    // Both maximum counts are worked out with the small code even when the row asks for the large
    // one, which is why the first row expects 6 columns and not 3.
    QTest::addColumn<int>("colonneMassime");
    QTest::addColumn<int>("righeMassime");
    // 756 pixels across: the large code (224) fits three columns, the small
    // one (112) six; 1085 pixels down, 74 for bars and caption: 14 rows.
    QTest::newRow("1 column, large") << "8"
                                     << "1"
                                     << "0"
                                     << "60"
                                     << "5" << 2 << 6 << 14;
    QTest::newRow("3 columns, large") << "8"
                                      << "3"
                                      << "0"
                                      << "60"
                                      << "5" << 2 << 6 << 14;
    // 756 / 4 = 189 pixels a cell: too narrow for 224, enough for 112.
    QTest::newRow("4 columns, large gives way to small") << "8"
                                                         << "4"
                                                         << "0"
                                                         << "60"
                                                         << "5" << 1 << 6 << 14;
    QTest::newRow("4 columns, small") << "8"
                                      << "4"
                                      << "1"
                                      << "60"
                                      << "5" << 1 << 6 << 14;
    QTest::newRow("6 columns, small") << "8"
                                      << "6"
                                      << "1"
                                      << "60"
                                      << "5" << 1 << 6 << 14;
    // 756 / 7 = 108 pixels, short of the 112 of the small code, so the module is 0, meaning no
    // code is drawn at all.
    QTest::newRow("7 columns, none") << "8"
                                     << "7"
                                     << "1"
                                     << "60"
                                     << "5" << 0 << 6 << 14;
    QTest::newRow("7 columns, large asked: none") << "8"
                                                  << "7"
                                                  << "0"
                                                  << "60"
                                                  << "5" << 0 << 6 << 14;
    // 1085 / 15 leaves 72 pixels for the 74 needed. Unlike a lack of width, a lack of height is
    // not cured by the small code.
    QTest::newRow("15 rows, bars 60 high: none") << "15"
                                                 << "3"
                                                 << "0"
                                                 << "60"
                                                 << "5" << 0 << 6 << 14;
    // Lower bars need 36 + 14 = 50 pixels, and 1085 / 50 gives 21 rows.
    QTest::newRow("15 rows, bars 36 high") << "15"
                                           << "3"
                                           << "0"
                                           << "36"
                                           << "5" << 2 << 6 << 21;
    // Two margins of 90 mm take about 680 pixels, leaving 114 across, one small code, and 443
    // down, five rows of 74.
    QTest::newRow("wide margins: 1 column only") << "8"
                                                 << "2"
                                                 << "1"
                                                 << "60"
                                                 << "90" << 0 << 1 << 5;
    // Two margins of 120 mm take about 907 pixels, more than the 794 of the width. The column
    // count must stop at 0 and not go negative, while the 216 pixels left in height still hold two
    // rows.
    QTest::newRow("margins wider than the paper") << "8"
                                                  << "1"
                                                  << "1"
                                                  << "60"
                                                  << "120" << 0 << 0 << 2;
}

void TstNVBarcodeEtichetta::codeThatFitsTheCell()
{
    QFETCH(QString, righe);
    QFETCH(QString, colonne);
    QFETCH(QString, piccolo);
    QFETCH(QString, altezza);
    QFETCH(QString, margine);
    QFETCH(int, modulo);
    QFETCH(int, colonneMassime);
    QFETCH(int, righeMassime);
    const NVLayoutStampa l = formato(righe, colonne, piccolo, altezza, margine);
    const NVBarcodeEtichetta b(l, 96, a4, didascalia);
    QCOMPARE(b.modulo(), modulo);
    QCOMPARE(b.colonneMassime(), colonneMassime);
    QCOMPARE(b.righeMassime(), righeMassime);
    // whatever is chosen stands whole in every cell of the page
    const NVGeometriaFoglio g(l, 96, a4, 1, 1);
    // With a module of 0 there is no code to measure, so the loop is skipped.
    for (int k = 0; modulo > 0 && k < g.celle(); ++k) {
        QVERIFY(g.cella(k).width() >= NVCode128::moduliSimbolo * modulo);
        QVERIFY(g.cella(k).height() >= altezza.toInt() + didascalia);
    }
}

void TstNVBarcodeEtichetta::textLinesCount_data()
{
    QTest::addColumn<QString>("righe");
    QTest::addColumn<QString>("colonne");
    // The width is that of the widest line, the height that of all lines together, so 45 stands
    // for three lines of 15.
    QTest::addColumn<QSize>("testi");
    QTest::addColumn<int>("modulo");
    QTest::addColumn<bool>("inLarghezza");
    QTest::addColumn<bool>("inAltezza");
    QTest::addColumn<int>("colonneMassime");
    QTest::addColumn<int>("righeMassime");
    // 756 pixels across: a line 300 wide fits two columns of 378, not three
    // of 252; 1085 down: bars, caption and three lines of 15 (119) fit nine
    // rows of 120, not ten.
    QTest::newRow("no text: the code alone decides") << "8"
                                                     << "3" << QSize(0, 0) << 2 << true << true << 6 << 14;
    QTest::newRow("line as wide as the cell") << "8"
                                              << "3" << QSize(252, 45) << 2 << true << true << 3 << 9;
    QTest::newRow("a pixel wider") << "8"
                                   << "3" << QSize(253, 45) << 2 << false << true << 2 << 9;
    QTest::newRow("wide line, three columns") << "8"
                                              << "3" << QSize(300, 45) << 2 << false << true << 2 << 9;
    // Each cell is 108 pixels high: enough for the 74 of bars and caption, so the module stays 2,
    // but not for the 119 with the text.
    QTest::newRow("three lines, ten rows") << "10"
                                           << "2" << QSize(300, 45) << 2 << true << false << 2 << 9;
    // With two lines the need drops to 60 + 14 + 30 = 104 pixels, and ten rows fit.
    QTest::newRow("two lines, ten rows") << "10"
                                         << "2" << QSize(300, 30) << 2 << true << true << 2 << 10;
    // The line exceeds the 756 usable pixels, so even one column is too many and the maximum is 0.
    // The row count is independent of this and stays at 10.
    QTest::newRow("wider than the paper") << "8"
                                          << "1" << QSize(800, 30) << 2 << false << true << 0 << 10;
}

// The text lines count with the code: the code's module stays what the
// cell allows it, while the most columns and rows are those in which the
// code, its caption and every line fit.
void TstNVBarcodeEtichetta::textLinesCount()
{
    QFETCH(QString, righe);
    QFETCH(QString, colonne);
    QFETCH(QSize, testi);
    QFETCH(int, modulo);
    QFETCH(bool, inLarghezza);
    QFETCH(bool, inAltezza);
    QFETCH(int, colonneMassime);
    QFETCH(int, righeMassime);
    const NVBarcodeEtichetta b(formato(righe, colonne, "0"), 96, a4, didascalia, testi);
    QCOMPARE(b.modulo(), modulo);
    QCOMPARE(b.testiInLarghezza(), inLarghezza);
    QCOMPARE(b.entraInAltezza(), inAltezza);
    QCOMPARE(b.colonneMassime(), colonneMassime);
    QCOMPARE(b.righeMassime(), righeMassime);
    // the most columns and rows named do hold everything
    if (colonneMassime > 0 && righeMassime > 0) {
        // A maximum of 0 cannot be laid out, hence the condition above. The large code is
        // requested, but at 6 columns a cell is 126 pixels wide and the small one takes its place,
        // so only a module above 0 is required.
        const NVBarcodeEtichetta giusto(formato(QString::number(righeMassime), QString::number(colonneMassime), "0"),
                                        96, a4, didascalia, testi);
        QVERIFY(giusto.modulo() > 0 && giusto.testiInLarghezza() && giusto.entraInAltezza());
    }
}

// The guiless main creates no GUI application, so the code under test must work without fonts or
// windows. The moc include has to follow because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TstNVBarcodeEtichetta)
#include "tst_nvbarcodeetichetta.moc"
