/*
 * Builds label texts for a sample article and compares their wording, positions and widths with
 * figures measured again here through QFontMetricsF. The expected numbers come from the same font
 * and paint device that the tested object gets, so the checks don't depend on which font the
 * machine has. One test follows the pieces of a full label in both sizes, the other counts lines
 * and pieces when some texts are absent. Nothing is painted: the images only supply a resolution.
 */
#include "NVApplicazione.h"
#include "NVCode128.h"
#include "NVTestiEtichetta.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>
#include <cmath>

namespace {

// The colour NE is the only option with a text here, which is why the expected option line is NE
// followed by blanks.
NVEtichettaArticolo articolo(const QString& descrizione = "Decolleté vernice")
{
    return NVEtichettaArticolo{
        "123", "DEC-2041", descrizione, "38½", "149.90", QString("VR"), {QString("NE"), std::nullopt, {}, {}}};
}

int pixel(qreal larghezza)
{
    return static_cast<int>(std::ceil(larghezza - 1e-6));
}

} // namespace

class TstNVTestiEtichetta : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { NVApplicazione::prepara(*qApp); }
    void piecesWhereTheLabelPutsThem_data();
    void piecesWhereTheLabelPutsThem();
    void linesThatSaySomething_data();
    void linesThatSaySomething();
};

void TstNVTestiEtichetta::piecesWhereTheLabelPutsThem_data()
{
    QTest::addColumn<bool>("grande");
    QTest::addColumn<int>("altezza");
    QTest::addColumn<QStringList>("normali");
    // The trailing blanks count, because the price starts where the text before it ends, blanks
    // included.
    QTest::newRow("large, bars 60") << true << 60
                                    << QStringList{"(VR) Decolleté vernice", "Art. DEC-2041    38½    ", "NE   "};
    QTest::newRow("small, bars 36") << false << 36
                                    << QStringList{"Ar. DEC-2041 (VR) Decolleté vernice", "38½   ", "NE   "};
}

// Under the bars: the caption, then one line under the other, the price in
// bold right after the size; each line as wide as its pieces measure in the
// font and on the device they are drawn with.
void TstNVTestiEtichetta::piecesWhereTheLabelPutsThem()
{
    QFETCH(bool, grande);
    QFETCH(int, altezza);
    QFETCH(QStringList, normali);
    QImage pagina(800, 600, QImage::Format_RGB32);
    // 300 dots per inch is 11811 dots per metre after rounding. It must be set before the texts
    // and metrics below are built, since they measure on this image.
    pagina.setDotsPerMeterX(qRound(300 / 0.0254));
    pagina.setDotsPerMeterY(qRound(300 / 0.0254));
    const QFont font;
    const NVTestiEtichetta t(articolo(), grande, 1 | 2 | 4, altezza, font, &pagina);
    const QFontMetricsF fm(font, &pagina);
    const QFontMetricsF fmGrassetto(NVTestiEtichetta::grassetto(font), &pagina);
    const int riga = pixel(fm.lineSpacing());
    QCOMPARE(t.altezzaRiga(), riga);
    QCOMPARE(t.baselineDidascalia(), altezza + pixel(fm.ascent()));
    QCOMPARE(t.larghezzaDidascalia(), pixel(fm.horizontalAdvance(NVCode128::didascalia("123"))));

    const QList<NVTestiEtichetta::Pezzo> pezzi = t.pezzi();
    QCOMPARE(pezzi.size(), 4);
    // With bars of 60, an ascent of 40 and a line of 50, the caption's baseline is 100 and the
    // pieces stand at 150, 200 and 250.
    const int prima = t.baselineDidascalia() + riga;
    QCOMPARE(pezzi[0].testo, normali[0]);
    QCOMPARE(pezzi[0].punto, QPoint(0, prima));
    QCOMPARE(pezzi[1].testo, normali[1]);
    QCOMPARE(pezzi[1].punto, QPoint(0, prima + riga));
    QVERIFY(!pezzi[1].grassetto);
    QCOMPARE(pezzi[2].testo, QString("Euro 149.90"));
    // The start is measured in the normal font, as the text to its left is; only the width of the
    // price itself uses the bold one.
    QCOMPARE(pezzi[2].punto, QPoint(pixel(fm.horizontalAdvance(normali[1])), prima + riga));
    QVERIFY(pezzi[2].grassetto);
    QCOMPARE(pezzi[3].testo, normali[2]);
    QCOMPARE(pezzi[3].punto, QPoint(0, prima + 2 * riga));

    QCOMPARE(t.larghezza(NVTestiEtichetta::Descrizione), pixel(fm.horizontalAdvance(normali[0])));
    QCOMPARE(t.larghezza(NVTestiEtichetta::Prezzo),
             pezzi[2].punto.x() + pixel(fmGrassetto.horizontalAdvance("Euro 149.90")));
    QCOMPARE(t.testo(NVTestiEtichetta::Prezzo), normali[1] + "Euro 149.90");
    QCOMPARE(t.larghezzaMassima(), qMax(t.larghezza(NVTestiEtichetta::Descrizione),
                                        qMax(t.larghezza(NVTestiEtichetta::Prezzo), t.larghezzaDidascalia())));
    QCOMPARE(t.righe(), 3);
}

void TstNVTestiEtichetta::linesThatSaySomething_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<int>("campi");
    QTest::addColumn<int>("righe");
    QTest::addColumn<int>("pezzi");
    QTest::newRow("no option chosen") << "Sandalo" << 0 << 2 << 3;
    QTest::newRow("options the piece lacks: blanks only") << "Sandalo" << (4 | 8) << 2 << 3;
    QTest::newRow("colour") << "Sandalo" << 2 << 3 << 4;
    // the line says nothing, yet the lines below keep their places
    QTest::newRow("supplier and description empty") << "" << 2 << 3 << 3;
}

void TstNVTestiEtichetta::linesThatSaySomething()
{
    QFETCH(QString, descrizione);
    QFETCH(int, campi);
    QFETCH(int, righe);
    QFETCH(int, pezzi);
    NVEtichettaArticolo a = articolo(descrizione);
    // The supplier has to go too, or its code in brackets would keep the line from being empty.
    if (descrizione.isEmpty())
        a.fornitore.reset();
    QImage pagina(10, 10, QImage::Format_RGB32);
    // The large layout is needed for the empty case: the small one opens the same line with the
    // article number.
    const NVTestiEtichetta t(a, true, static_cast<unsigned>(campi), 60, QFont(), &pagina);
    QCOMPARE(t.righe(), righe);
    QCOMPARE(t.pezzi().size(), pezzi);
    if (descrizione.isEmpty())
        QCOMPARE(t.larghezza(NVTestiEtichetta::Descrizione), 0);
    // An empty first line still takes its height: with three lines counted, the last piece stands
    // three line heights below the caption.
    QCOMPARE(t.pezzi().last().punto.y(), t.baselineDidascalia() + righe * t.altezzaRiga());
}

QTEST_MAIN(TstNVTestiEtichetta)
#include "tst_nvtestietichetta.moc"
