/*
 * Checks how labels are laid out on a printed sheet: how many fit, which page a label falls on,
 * and its rectangle in pixels. The tests build a format from text fields through one helper, hand
 * it to the geometry with a resolution, a sheet size and a 1-based start cell, then compare the
 * answers. Label indexes count from 0 and page numbers from 1. The start cell shortens the first
 * page, while later pages begin at their first cell.
 */
#include "NVGeometriaFoglio.h"

#include <QTest>

namespace {

// A4 at 96 dots per inch.
const QSize a4(794, 1123);

NVLayoutStampa formato(const QString& righe, const QString& colonne, const QStringList& distanze = {})
{
    // m_destro, m_alto, r_oriz, m_sinistro, m_basso, r_vert
    QStringList campi{"1"};
    // A list shorter than six is padded with "0", so a test gives just the leading distances it
    // needs. Position decides the meaning: in the checks below the first value moves the cells
    // from the left edge and the fourth holds them off the right one.
    for (int i = 0; i < 6; ++i)
        campi << distanze.value(i, "0");
    campi << righe << colonne;
    return NVLayoutStampa::daRiga(NVLayoutStampa::Intestazioni, campi);
}

} // namespace

class TstNVGeometriaFoglio : public QObject
{
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
    void countsOutOfRange_data();
    void countsOutOfRange();
    void cellsFromTheStartCell();
    void marginsAndIndents();
};

void TstNVGeometriaFoglio::pages_data()
{
    QTest::addColumn<int>("riga");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<int>("etichette");
    QTest::addColumn<int>("prima");
    QTest::addColumn<int>("pagine");
    QTest::newRow("one label") << 1 << 1 << 1 << 24 << 1;
    QTest::newRow("a full page") << 1 << 1 << 24 << 24 << 1;
    QTest::newRow("one more") << 1 << 1 << 25 << 24 << 2;
    QTest::newRow("two full pages, no blank third") << 1 << 1 << 48 << 24 << 2;
    QTest::newRow("30 headers") << 1 << 1 << 30 << 24 << 2;
    // Row 2, column 3 skips 3 + 2 = 5 cells, leaving 24 - 5 = 19 on the first page; a 20th label
    // needs a second page.
    QTest::newRow("row 2 column 3") << 2 << 3 << 19 << 19 << 1;
    QTest::newRow("row 2 column 3, one more") << 2 << 3 << 20 << 19 << 2;
    QTest::newRow("last cell") << 8 << 3 << 2 << 1 << 2;
    // Row 9, column 4 becomes row 8, column 3, so one cell is left.
    QTest::newRow("start beyond the sheet is clamped") << 9 << 4 << 1 << 1 << 1;
    // No labels still count as one page.
    QTest::newRow("nothing") << 1 << 1 << 0 << 24 << 1;
}

void TstNVGeometriaFoglio::pages()
{
    QFETCH(int, riga);
    QFETCH(int, colonna);
    QFETCH(int, etichette);
    QFETCH(int, prima);
    QFETCH(int, pagine);
    const NVGeometriaFoglio g(formato("8", "3"), 96, a4, riga, colonna);
    QVERIFY(g.valida());
    QCOMPARE(g.celle(), 24);
    QCOMPARE(g.primaPagina(), prima);
    QCOMPARE(g.pagine(etichette), pagine);
    // The last label must be on the last page; with no labels there is no such index to ask for.
    if (etichette > 0)
        QCOMPARE(g.pagina(etichette - 1), pagine);
}

void TstNVGeometriaFoglio::countsOutOfRange_data()
{
    QTest::addColumn<QString>("righe");
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<bool>("valida");
    QTest::newRow("no rows") << "0"
                             << "3" << false;
    QTest::newRow("no columns") << "8"
                                << "0" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("not a number") << "x"
                                  << "3" << false;
    QTest::newRow("negative") << "-1"
                              << "3" << false;
    // For rows, 100 is accepted and 101 is not.
    QTest::newRow("101") << "101"
                         << "3" << false;
    QTest::newRow("100 by 100") << "100"
                                << "100" << true;
    QTest::newRow("1 by 1") << "1"
                            << "1" << true;
}

void TstNVGeometriaFoglio::countsOutOfRange()
{
    QFETCH(QString, righe);
    QFETCH(QString, colonne);
    QFETCH(bool, valida);
    const NVGeometriaFoglio g(formato(righe, colonne), 96, a4, 1, 1);
    QCOMPARE(g.valida(), valida);
    QCOMPARE(formato(righe, colonne).valido(), valida);
    if (!valida) {
        // An invalid format still gives harmless answers: no cells, one page, a null rectangle.
        QCOMPARE(g.celle(), 0);
        QCOMPARE(g.pagine(5), 1);
        QVERIFY(g.cella(0).isNull());
    }
}

void TstNVGeometriaFoglio::cellsFromTheStartCell()
{
    const NVGeometriaFoglio g(formato("8", "3"), 96, QSize(300, 800), 2, 3);
    // cells 100 x 100: the first label in the third cell of the second row
    QCOMPARE(g.cella(0), QRect(200, 100, 100, 100));
    QCOMPARE(g.cella(1), QRect(0, 200, 100, 100));
    // 5 skipped cells + 18 = position 23, the last of the sheet: row 8, column 3.
    QCOMPARE(g.cella(18), QRect(200, 700, 100, 100));
    QCOMPARE(g.pagina(18), 1);
    // page 2 starts at its first cell
    QCOMPARE(g.pagina(19), 2);
    QCOMPARE(g.cella(19), QRect(0, 0, 100, 100));
    // 5 + 43 = 48, two full sheets of 24, so this label opens page 3.
    QCOMPARE(g.cella(43), QRect(0, 0, 100, 100));
    QCOMPARE(g.pagina(43), 3);
}

void TstNVGeometriaFoglio::marginsAndIndents()
{
    // 10 mm from the left at 96 dpi is 37.8 pixels
    const NVGeometriaFoglio sinistra(formato("8", "3", {"10"}), 96, a4, 1, 1);
    QCOMPARE(sinistra.cella(0).left(), 37);
    // the right margin only narrows the cells; indents before and between
    // cells leave the last column inside the right margin
    const double dx = NVGeometriaFoglio::pixel("5", 96);
    const NVGeometriaFoglio g(formato("8", "3", {"10", "4", "5", "7", "3", "2"}), 96, a4, 1, 1);
    QCOMPARE(g.cella(0).topLeft(), QPoint(int(NVGeometriaFoglio::pixel("10", 96) + dx),
                                          int(NVGeometriaFoglio::pixel("4", 96) + NVGeometriaFoglio::pixel("2", 96))));
    QVERIFY(g.cella(2).right() < a4.width() - NVGeometriaFoglio::pixel("7", 96));
    // The 2 pixels allow for rounding down to whole pixels and for QRect::right() being left +
    // width - 1.
    QVERIFY(g.cella(2).right() >= a4.width() - NVGeometriaFoglio::pixel("7", 96) - 2);
    QVERIFY(g.cella(23).bottom() < a4.height() - NVGeometriaFoglio::pixel("3", 96));
    QVERIFY(g.cella(1).left() - g.cella(0).right() >= int(dx));
    // a negative margin widens the cells
    const NVGeometriaFoglio largo(formato("8", "3", {"-5"}), 96, a4, 1, 1);
    QVERIFY(largo.cella(0).left() < 0);
    // -5 mm is about -18.9 pixels, so three columns share about 813 pixels: 271 each instead of
    // 264.
    QVERIFY(largo.cella(0).width() > a4.width() / 3);
    // Text that is not a number, or is empty, counts as no distance.
    QCOMPARE(NVGeometriaFoglio::pixel("abc", 96), 0.0);
    QCOMPARE(NVGeometriaFoglio::pixel("", 96), 0.0);
}

QTEST_GUILESS_MAIN(TstNVGeometriaFoglio)
#include "tst_nvgeometriafoglio.moc"
