/*
 * Pins the wording of the advice given when labels do not fit on a sheet. Each case builds a
 * layout from six distances, says whether the width or the height is short and how many labels fit
 * at most, and compares the whole message. The count picks between "use fewer" and "not even one
 * fits"; in the second case the distances decide whether reducing margins is still worth
 * suggesting.
 */
#include "NVConsigliEtichette.h"

#include <QTest>

namespace {

// m_destro, m_alto, r_oriz, m_sinistro, m_basso, r_vert as stored, 3 x 2
// labels.
NVLayoutStampa formato(const QStringList& distanze)
{
    // The stored row has nine fields: "1", the six distances, then 3 and 2. The list must hold
    // exactly six entries, or the two counts at the end land in other fields.
    return NVLayoutStampa::daRiga(NVLayoutStampa::Etichette, QStringList{"1"} + distanze + QStringList{"3", "2"});
}

const QStringList zero{"0", "0", "0", "0", "0", "0"};
const QStringList margini{"5", "5", "2", "5", "5", "2"};

} // namespace

class TstNVConsigliEtichette : public QObject
{
    Q_OBJECT

private slots:
    void singularAndPlural_data();
    void singularAndPlural();
    void adviceFitsTheCase_data();
    void adviceFitsTheCase();
};

void TstNVConsigliEtichette::singularAndPlural_data()
{
    QTest::addColumn<int>("quante");
    QTest::addColumn<bool>("perRiga");
    QTest::addColumn<QString>("testo");
    // Verb and noun both change with the count: "entra ... etichetta" for 1, "entrano ...
    // etichette" above it.
    QTest::newRow("one per row") << 1 << true << "entra al massimo 1 etichetta per riga";
    QTest::newRow("two per row") << 2 << true << "entrano al massimo 2 etichette per riga";
    QTest::newRow("one per column") << 1 << false << "entra al massimo 1 etichetta per colonna";
    QTest::newRow("twelve per column") << 12 << false << "entrano al massimo 12 etichette per colonna";
}

void TstNVConsigliEtichette::singularAndPlural()
{
    QFETCH(int, quante);
    QFETCH(bool, perRiga);
    QFETCH(QString, testo);
    QCOMPARE(NVConsigliEtichette::alMassimo(quante, perRiga), testo);
}

// The settings a message names are those that can help: the field's label
// as the print settings dialog shows it, the margins only while they are
// not zero, a shorter text when nothing else can.
void TstNVConsigliEtichette::adviceFitsTheCase_data()
{
    QTest::addColumn<QStringList>("distanze");
    QTest::addColumn<bool>("inLarghezza");
    QTest::addColumn<int>("massime");
    QTest::addColumn<bool>("testo");
    QTest::addColumn<QString>("consiglio");
    // One label would fit, so only the count is to be corrected and the margins are left out of
    // the advice, although they are not zero.
    QTest::newRow("fewer per row") << margini << true << 1 << true
                                   << "Con questi margini entra al massimo 1 etichetta per riga:\n"
                                      "correggi \"Numero etichette per righa\" in \"Imposta stampe\".";
    QTest::newRow("none per row, margins to reduce")
        << margini << true << 0 << true
        << "Non entra nemmeno con una sola etichetta per riga:\nriduci i margini in \"Imposta stampe\".";
    // Only r_oriz is set here. The gap between labels alone is enough for the advice to speak of
    // margins to reduce.
    QTest::newRow("none per row, a gap to reduce")
        << QStringList{"0", "0", "3", "0", "0", "0"} << true << 0 << true
        << "Non entra nemmeno con una sola etichetta per riga:\nriduci i margini in \"Imposta stampe\".";
    // With every distance at zero the last flag decides: true blames the text and suggests a
    // shorter one, false blames the bar code and the narrow sheet.
    QTest::newRow("a text too long, margins at zero")
        << zero << true << 0 << true
        << "Non entra nemmeno con una sola etichetta per riga, e i margini sono già a zero:\n"
           "solo un testo più corto può entrare, accorcialo nella scheda dell'articolo.";
    QTest::newRow("the code too wide, margins at zero")
        << zero << true << 0 << false
        << "Non entra nemmeno con una sola etichetta per riga, e i margini sono già a zero:\n"
           "il foglio è troppo stretto per il codice a barre.";
    // In height the bar code's own height is a setting that can help, so it is named beside the
    // count.
    QTest::newRow("fewer per column") << margini << false << 4 << false
                                      << "Con questa altezza del codice entrano al massimo 4 etichette per colonna:\n"
                                         "correggi \"Numero etichette per colonna\" o \"Altezza codice a barre\" in "
                                         "\"Imposta stampe\".";
    QTest::newRow("none per column, margins to reduce")
        << margini << false << 0 << false
        << "Non entra nemmeno con una sola etichetta per colonna:\n"
           "riduci i margini o l'altezza del codice in \"Imposta stampe\".";
    // The flag is true as in the case of the long text, yet the advice is about the code's height:
    // a shorter text is proposed only when the width is short.
    QTest::newRow("none per column, margins at zero")
        << zero << false << 0 << true
        << "Non entra nemmeno con una sola etichetta per colonna, e i margini sono già a zero:\n"
           "riduci l'altezza del codice in \"Imposta stampe\".";
}

void TstNVConsigliEtichette::adviceFitsTheCase()
{
    QFETCH(QStringList, distanze);
    QFETCH(bool, inLarghezza);
    QFETCH(int, massime);
    QFETCH(bool, testo);
    QFETCH(QString, consiglio);
    QCOMPARE(NVConsigliEtichette::comeCorreggere(formato(distanze), inLarghezza, massime, testo), consiglio);
}

QTEST_GUILESS_MAIN(TstNVConsigliEtichette)
#include "tst_nvconsiglietichette.moc"
