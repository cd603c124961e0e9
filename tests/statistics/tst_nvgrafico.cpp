/*
 * Lays out a chart for each data row and examines the rectangles of its texts, without painting
 * anything. The figures and labels go in first, then the size, and only then are the texts read
 * back. The required texts are looked up by their wording, after which each rectangle is tested
 * against the chart's bounds and against the others.
 */
#include "NVApplicazione.h"
#include "NVGrafico.h"

#include <QApplication>
#include <QTest>
#include <optional>

// The texts of a chart never stand over each other, whatever the figures:
// the average beside the figures of the axis, values wider than the pitch,
// long names, a low picture with crowded grid lines.
class TstNVGrafico : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textsStandApart_data();
    void textsStandApart();
};

void TstNVGrafico::initTestCase()
{
    NVApplicazione::prepara(*qApp);
}

void TstNVGrafico::textsStandApart_data()
{
    // QFETCH needs the exact type of the column, so the rows spell out std::optional<double>
    // instead of passing a bare number.
    QTest::addColumn<int>("passo");
    QTest::addColumn<QStringList>("etichette");
    QTest::addColumn<QVector<double>>("valori");
    QTest::addColumn<std::optional<double>>("media");
    QTest::addColumn<int>("altezza");
    QTest::newRow("average on a grid line")
        << 50 << QStringList{"2025", "2026"} << QVector<double>{100, 300} << std::optional<double>(200) << 325;
    QTest::newRow("average at the top") << 50 << QStringList{"2024", "2025", "2026"} << QVector<double>{500, 500, 500}
                                        << std::optional<double>(500) << 325;
    // The average is 416.83, written between the figures of the axis.
    QTest::newRow("average just off a grid line")
        << 50 << QStringList{"gen-26", "feb-26", "mar-26"} << QVector<double>{1000, 0, 250.5}
        << std::optional<double>(1250.5 / 3) << 325;
    QTest::newRow("losses only") << 50 << QStringList{"01-01-26", "02-01-26"} << QVector<double>{-10, -250.5}
                                 << std::optional<double>(-130.25) << 325;
    // A value such as 49999999.99 has eleven characters for a pitch of 50, and the negative bar
    // puts texts below zero as well.
    QTest::newRow("values wider than the pitch") << 50 << QStringList{"2024", "2025", "2026", "2027"}
                                                 << QVector<double>{49999999.99, 48000000, 49999999.99, -12345678.9}
                                                 << std::optional<double>(33913580.27) << 325;
    // The only row without an average, and the only one with a pitch other than 50.
    QTest::newRow("long names") << 180
                                << QStringList{"Calzaturificio Bianchi & Figli di Bianchi Mario S.r.l. unipersonale",
                                               "Rossi", "Pelletterie Riunite del Brenta S.p.A."}
                                << QVector<double>{1500.5, -20, 0} << std::optional<double>() << 325;
    QTest::newRow("low picture") << 50 << QStringList{"2025", "2026"} << QVector<double>{123456.78, -98765.43}
                                 << std::optional<double>(12345.68) << 120;
    QTest::newRow("cents") << 50 << QStringList{"2025", "2026"} << QVector<double>{0.01, 0.02}
                           << std::optional<double>(0.015) << 325;
}

void TstNVGrafico::textsStandApart()
{
    QFETCH(int, passo);
    QFETCH(QStringList, etichette);
    QFETCH(QVector<double>, valori);
    QFETCH(std::optional<double>, media);
    QFETCH(int, altezza);
    // The second argument goes with the pitch: 25 for 50, and 30 for the row with 180.
    NVGrafico grafico(passo, passo == 50 ? 25 : 30, nullptr);
    grafico.imposta(etichette, valori, QStringLiteral("ANNI"), media);
    grafico.adatta(770, altezza);
    const QList<NVGrafico::Scritta> scritte = grafico.scritte();
    QStringList testi;
    for (const NVGrafico::Scritta& s : scritte)
        testi << s.testo;
    // The titles, the average and, for every bar, its value and label are
    // always written.
    QVERIFY(testi.contains("EURO"));
    QVERIFY(testi.contains("ANNI"));
    // This asks whether an average is present, not whether it differs from zero, so an average of
    // 0 would be looked for as "0.00".
    if (media)
        QVERIFY(testi.contains(QString::number(*media, 'f', 2)));
    // Two decimals are expected even for round figures: 250.5 is sought as "250.50" and 0 as
    // "0.00".
    for (double v : valori)
        QVERIFY2(testi.contains(QString::number(v, 'f', 2)), qPrintable(QString::number(v, 'f', 2)));
    for (int i = 0; i < scritte.size(); ++i) {
        const NVGrafico::Scritta& a = scritte.at(i);
        QVERIFY2(grafico.rect().contains(a.riquadro), qPrintable(a.testo));
        // Starting after i takes each pair once and never compares a text with itself; ten texts
        // give 45 pairs. Rectangles that merely touch side by side do not intersect, so they pass.
        for (int j = i + 1; j < scritte.size(); ++j) {
            const NVGrafico::Scritta& b = scritte.at(j);
            QVERIFY2(!a.riquadro.intersects(b.riquadro), qPrintable(a.testo + " over " + b.testo));
        }
    }
}

QTEST_MAIN(TstNVGrafico)
#include "tst_nvgrafico.moc"
