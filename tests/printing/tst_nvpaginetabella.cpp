#include "NVDocumentoListe.h"
#include "NVPagineTabella.h"

#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// A list of `righe` pieces, each with a key of its own ("0000K00042"); every
// `alta`-th row (none when 0) carries a description of `linee` lines.
NVTabellaStampa lista(int righe, int alta = 0, int linee = 1)
{
    QStringList descrizione;
    for (int l = 0; l < linee; ++l)
        descrizione << QString("linea%1").arg(l);
    NVTabellaStampa t = NVDocumentoListe::magazzino(
        righe,
        [&](int r, int c) {
            const QStringList celle{QString("K%1").arg(r, 5, 10, QChar('0')),
                                    "DEC-2041",
                                    alta > 0 && r % alta == 0 ? descrizione.join('\n') : "Decollete vernice",
                                    "Calzaturificio Verdi",
                                    "38",
                                    "89.90"};
            return celle.value(c);
        },
        false, {});
    return t;
}

// The pages as a printer at 96 dots per inch draws them on A4 paper, from
// the paper's corner.
struct Stampa {
    QList<int> fatte;   // progress after each page
    QStringList pagine; // the text of each page, in the order written
};

Stampa stampa(const NVTabellaStampa& tabella)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("lista.pdf");
    Stampa s;
    {
        QPdfWriter scrittore(pdf);
        scrittore.setResolution(96);
        scrittore.setPageSize(QPageSize(QPageSize::A4));
        scrittore.setPageMargins(QMarginsF());
        NVPagineTabella pagine(tabella, &scrittore);
        QPainter pittore(&scrittore);
        for (bool prima = true; prima || !pagine.finite(); prima = false) {
            if (!prima)
                scrittore.newPage();
            pagine.disegna(pittore);
            s.fatte << pagine.fatte();
        }
    }
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-raw", pdf, "-"});
    p.waitForFinished(60000);
    // a ligature reads as its letters
    const QString testo = QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0xfb01), "fi");
    s.pagine = testo.split('\f', Qt::SkipEmptyParts);
    return s;
}

// A page of A4 at 96 dots per inch, for measuring.
QImage foglio()
{
    QImage immagine(794, 1123, QImage::Format_RGB32);
    immagine.setDotsPerMeterX(3780);
    immagine.setDotsPerMeterY(3780);
    return immagine;
}

} // namespace

class TstNVPagineTabella : public QObject
{
    Q_OBJECT

private slots:
    void everyRowOnceOnWholePages_data();
    void everyRowOnceOnWholePages();
    void aRowTallerThanAPageGoesOn();
    void cellTextWrapsInItsColumn_data();
    void cellTextWrapsInItsColumn();
    void columnsFillTheBody_data();
    void columnsFillTheBody();
};

void TstNVPagineTabella::everyRowOnceOnWholePages_data()
{
    QTest::addColumn<int>("righe");
    QTest::addColumn<int>("alta");
    QTest::addColumn<int>("linee");
    QTest::addColumn<bool>("uguali");
    QTest::newRow("one row") << 1 << 0 << 1 << true;
    QTest::newRow("many pages of equal rows") << 400 << 0 << 1 << true;
    QTest::newRow("rows of many lines") << 300 << 7 << 4 << false;
}

// Progress moves at every page and reaches the whole with the last one;
// every row is printed once, whole on one page, in the list's order; every
// page opens with the headings and ends with its number; and a page ends
// only where the next row finds no room on it.
void TstNVPagineTabella::everyRowOnceOnWholePages()
{
    QFETCH(int, righe);
    QFETCH(int, alta);
    QFETCH(int, linee);
    QFETCH(bool, uguali);
    QVERIFY(!QStandardPaths::findExecutable("pdftotext").isEmpty());
    const NVTabellaStampa tabella = lista(righe, alta, linee);
    const Stampa s = stampa(tabella);
    QCOMPARE(s.pagine.size(), s.fatte.size());
    for (int p = 0; p < s.fatte.size(); ++p)
        QVERIFY(s.fatte[p] > (p == 0 ? 0 : s.fatte[p - 1]));
    QCOMPARE(s.fatte.last(), righe);
    int prossima = 0;
    for (int p = 0; p < s.pagine.size(); ++p) {
        const QString& testo = s.pagine[p];
        QVERIFY2(testo.startsWith("Codice a barre: Articolo: Descrizione: Fornitore: Misura: Prezzo:\n"),
                 qPrintable(testo.left(200)));
        QVERIFY2(testo.trimmed().endsWith(QString("\n%1").arg(p + 1)), qPrintable(testo.right(50)));
        // the rows that the progress counted for this page, and no other
        static const QRegularExpression chiave("K\\d{5}");
        for (auto it = chiave.globalMatch(testo); it.hasNext(); ++prossima)
            QCOMPARE(it.next().captured(), QString("K%1").arg(prossima, 5, 10, QChar('0')));
        QCOMPARE(prossima, s.fatte[p]);
        // each of its rows whole, cell after cell
        const QString parole = testo.simplified();
        for (int r = (p == 0 ? 0 : s.fatte[p - 1]); r < s.fatte[p]; ++r)
            QVERIFY2(parole.contains(tabella.righe[r].join(' ').simplified()), qPrintable(tabella.righe[r].join('|')));
    }
    // equal rows: every page but the last holds as many, the last no more
    for (int p = 1; uguali && p < s.fatte.size(); ++p) {
        const int qui = s.fatte[p] - s.fatte[p - 1];
        QVERIFY(p + 1 == s.fatte.size() ? qui <= s.fatte[0] : qui == s.fatte[0]);
    }
}

// A row of more lines than a page holds starts on a page of its own and
// goes on over the next ones, every line printed once; the rows around it
// print as usual.
void TstNVPagineTabella::aRowTallerThanAPageGoesOn()
{
    const NVTabellaStampa tabella = lista(5, 3, 200);
    const Stampa s = stampa(tabella);
    QVERIFY(s.pagine.size() >= 4);
    QCOMPARE(s.fatte.first(), 0); // the first row, started alone on its page
    QVERIFY(std::is_sorted(s.fatte.begin(), s.fatte.end()));
    QCOMPARE(s.fatte.last(), 5);
    // every word once, the lines of each cell in order
    QStringList lette;
    for (const QString& pagina : s.pagine)
        lette << pagina.trimmed().section('\n', 1, -2).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QStringList attese;
    for (const QStringList& riga : tabella.righe)
        attese << riga.join(' ').split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    const QRegularExpression linea("^linea\\d+$");
    QCOMPARE(lette.filter(linea), attese.filter(linea));
    lette.sort();
    attese.sort();
    QCOMPARE(lette, attese);
}

void TstNVPagineTabella::cellTextWrapsInItsColumn_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<double>("larghezza");
    QTest::addColumn<QStringList>("attese"); // the lines, when known
    QTest::newRow("fits") << "Decollete vernice" << 300.0 << QStringList{"Decollete vernice"};
    QTest::newRow("empty") << "" << 50.0 << QStringList{""};
    QTest::newRow("line breaks of every kind")
        << "Tel. 011\nFax 012\r\nCell 333\rX" << 300.0 << QStringList{"Tel. 011", "Fax 012", "Cell 333", "X"};
    QTest::newRow("an empty first part keeps its line") << "\nCell 333" << 300.0 << QStringList{"", "Cell 333"};
    QTest::newRow("words") << "Decollete in vernice nera con tacco alto e fibbia dorata" << 60.0 << QStringList();
    QTest::newRow("a word longer than the column") << QString(40, 'W') << 50.0 << QStringList();
    QTest::newRow("markup is text") << "<b>Verdi</b> &amp; <!-- Figli" << 400.0
                                    << QStringList{"<b>Verdi</b> &amp; <!-- Figli"};
}

// A cell's text keeps every character, each line within the column.
void TstNVPagineTabella::cellTextWrapsInItsColumn()
{
    QFETCH(QString, testo);
    QFETCH(double, larghezza);
    QFETCH(QStringList, attese);
    const QImage immagine = foglio();
    const NVPagineTabella pagine(lista(1), &immagine);
    const QList<NVPagineTabella::Linea> linee = pagine.linee(testo, larghezza);
    QStringList lette;
    for (const NVPagineTabella::Linea& l : linee) {
        lette << l.testo;
        QVERIFY2(l.larghezza <= larghezza + 0.5, qPrintable(l.testo));
    }
    if (!attese.isEmpty())
        QCOMPARE(lette, attese);
    else
        QVERIFY2(lette.size() > 1, qPrintable(lette.join('|')));
    QString tutto = testo;
    QCOMPARE(lette.join(QString()).remove(' '), tutto.remove(QRegularExpression("[\\s]")));
}

void TstNVPagineTabella::columnsFillTheBody_data()
{
    QTest::addColumn<int>("lista");
    QTest::newRow("stock list") << 0;
    QTest::newRow("stock list with purchase prices") << 1;
    QTest::newRow("supplier list") << 2;
    QTest::newRow("services list") << 3;
}

// The columns run side by side from the body's left edge to its right; a
// heading, and a column's widest value, stand whole on one line.
void TstNVPagineTabella::columnsFillTheBody()
{
    QFETCH(int, lista);
    const auto cella = [](int, int) { return QString("1"); };
    const NVTabellaStampa tabelle[] = {NVDocumentoListe::magazzino(1, cella, false, {}),
                                       NVDocumentoListe::magazzino(1, cella, true, {"1", "2", "3"}),
                                       NVDocumentoListe::fornitori({QStringList(15, "1")}),
                                       NVDocumentoListe::servizi({QStringList(7, "1")}, "03-03-2009", "09:05:07")};
    NVTabellaStampa tabella = tabelle[lista];
    QStringList titoli;
    QStringList campioni;
    for (const NVTabellaStampa::Colonna& c : tabella.colonne) {
        titoli << c.titolo;
        campioni << (c.campione.isEmpty() ? "x" : c.campione);
    }
    tabella.righe = {campioni};
    tabella.totali.clear();
    const QImage immagine = foglio();
    const QList<double> bordi = NVPagineTabella(tabella, &immagine).bordi();
    const QRectF corpo = NVPagine::corpo(&immagine);
    QCOMPARE(bordi.size(), tabella.colonne.size() + 1);
    QCOMPARE(bordi.first(), corpo.left());
    QVERIFY(qAbs(bordi.last() - corpo.right()) < 0.01);
    QVERIFY(std::is_sorted(bordi.begin(), bordi.end()));
    QStringList righe = stampa(tabella).pagine.value(0).split('\n');
    if (!tabella.titolo.isEmpty())
        QCOMPARE(righe.takeFirst(), tabella.titolo.trimmed());
    QCOMPARE(righe.value(0), titoli.join(' ').simplified());
    QCOMPARE(righe.value(1), campioni.join(' '));
}

QTEST_MAIN(TstNVPagineTabella)
#include "tst_nvpaginetabella.moc"
