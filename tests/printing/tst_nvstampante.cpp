/*
 * Runs whole print jobs without a printer or a user: labels for pieces, address headers, and HTML
 * documents. A test typically installs a database, stores a layout with SQL, queues answers in
 * FintoModale and then starts a job on NVStampante, whose modal dialogs take those answers in the
 * order they open, so the answers must be queued first. The PDF is judged from outside, its bars
 * through pdftoppm and zbarimg and its words through pdftotext, while preview images are checked
 * pixel by pixel against the cells that cellaPagina() derives from the stored layout.
 */
#include "FintoModale.h"
#include "NVApplicazione.h"
#include "NVCode128.h"
#include "NVDialogAnteprima.h"
#include "NVDialogStampe.h"
#include "NVEtichettaArticolo.h"
#include "NVFinestra.h"
#include "NVGeometriaFoglio.h"
#include "NVGrigliaCli.h"
#include "NVGrigliaFor.h"
#include "NVScarico.h"
#include "NVStampante.h"
#include "NVTabellaMagazzino.h"
#include "NVTempo.h"
#include "NVTestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// Keys whose digit pairs run through every value from 00 to 99, so that a
// decoded sheet proves the whole pattern table.
QStringList chiaviTabella()
{
    QStringList chiavi;
    for (int i = 0; i < 25; ++i) {
        // Four consecutive two-digit values per key, so 25 keys cover 100 values: i = 0 gives
        // "00010203" and i = 24 gives "96979899".
        QString chiave;
        for (int p = 0; p < 4; ++p)
            chiave += QString::number(i * 4 + p).rightJustified(2, '0');
        // Going through a number drops the leading zeros, as in a stored key: "00010203" becomes
        // "10203". The label pads it to ten digits again, 0000010203, which restores the same
        // pairs.
        chiavi << QString::number(chiave.toULongLong());
    }
    return chiavi;
}

// Fills the archive with one piece per key. Suppliers alternate between one with a label and one
// whose label is empty, and every third piece has a season while the others get season 0, which
// has no row. The description holds markup, which has to be treated as plain text. Keys go into
// the SQL unescaped, so they must be plain digits.
void preparaArticoli(NVTestDb& db, const QStringList& chiavi)
{
    db.esegui("INSERT INTO fornitori (fornitoreID, nome, etichetta) VALUES (1, 'Verdi', 'VR'), (2, 'Neri', '')");
    db.esegui("INSERT INTO colori (coloreID, descrizione, etichetta) VALUES (1, 'Nero', 'NE')");
    db.esegui("INSERT INTO stagioni (stagioneID, descrizione, etichetta) VALUES (1, 'Primavera', 'PE')");
    for (int i = 0; i < chiavi.size(); ++i)
        db.esegui(QString("INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, coloreID, stagioneID, "
                          "prezzo_pub, misura) VALUES ('%1', '%2', 'A%3', 'Decollete <b>%3</b>', '1', '%4', "
                          "'89.90', '38')")
                      .arg(chiavi[i])
                      .arg(i % 2 + 1)
                      .arg(i)
                      .arg(i % 3 == 0 ? 1 : 0)
                      .toLatin1());
}

// True at the first pixel that is not pure white, so even pale smoothing at the edge of a glyph
// counts as ink. Both borders of the rectangle are included. It must lie within the image, because
// QImage::pixel() is undefined outside it.
bool inchiostro(const QImage& pagina, const QRect& cella)
{
    for (int y = cella.top(); y <= cella.bottom(); ++y)
        for (int x = cella.left(); x <= cella.right(); ++x)
            if (pagina.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

QStringList zbar(const QString& file)
{
    QProcess p;
    // Options apply in order: all symbologies are switched off first, then Code 128 alone is
    // switched on, so a stray match of another kind cannot add a line to the result.
    p.start(QStandardPaths::findExecutable("zbarimg"), {"-q", "--raw", "-Sdisable", "-Scode128.enable", file});
    p.waitForFinished(60000);
    // One symbol per line. A page without symbols gives an empty list, which callers see as
    // missing labels in their comparison.
    return QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Stops at the first program not found. Tests ask this before decoding, so that a missing tool
// fails with its name in the log and not as a puzzling list of labels that were not read.
bool strumenti()
{
    for (const char* programma : {"zbarimg", "pdftoppm"})
        if (QStandardPaths::findExecutable(programma).isEmpty()) {
            qWarning("%s is missing: tools/deps.sh installs zbar-tools and poppler-utils", programma);
            return false;
        }
    return true;
}

// Every Code 128 symbol that zbarimg reads on the preview pages.
QStringList decodifica(const QList<QImage>& pagine)
{
    // zbarimg reads files, so the images pass through a temporary folder that is removed with
    // everything in it on return.
    QTemporaryDir dir;
    QStringList letti;
    for (int i = 0; i < pagine.size(); ++i) {
        const QString file = dir.filePath(QString("pagina%1.png").arg(i));
        pagine[i].save(file);
        letti << zbar(file);
    }
    // The order in which symbols are found on a page means nothing here, so the result is sorted
    // and callers sort what they expect. With ten-digit texts this is also numeric order.
    letti.sort();
    return letti;
}

// Every Code 128 symbol that zbarimg reads on a printed PDF, its pages
// rendered at 300 dots per inch as a common printer would; only the top
// `millimetri` of each page when given.
QStringList decodificaPdf(const QString& pdf, int millimetri = 0)
{
    QTemporaryDir dir;
    // The last argument is a prefix: pdftoppm writes one image per page, its name starting with
    // "p", and the "p*" filter below collects them.
    QStringList argomenti{"-r", "300", "-gray", pdf, dir.filePath("p")};
    if (millimetri > 0)
        argomenti << "-x"
                  << "0"
                  << "-y"
                  << "0"
                  << "-W"
                  << "2480"
                  << "-H" << QString::number(qRound(millimetri * 300 / 25.4));
    QProcess::execute(QStandardPaths::findExecutable("pdftoppm"), argomenti);
    QStringList letti;
    for (const QString& pagina : QDir(dir.path()).entryList({"p*"}))
        letti << zbar(dir.filePath(pagina));
    letti.sort();
    return letti;
}

// Counts page objects in the raw bytes of the file, or gives -1 when it cannot be opened. The
// character after "/Page" must not be an "s", otherwise the "/Type /Pages" node of the page tree
// would be counted too. Reading as Latin-1 keeps one character per byte, whatever the binary
// streams hold.
int pagineInPdf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return static_cast<int>(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

// Output to PDF, as on a machine without a printer: each job writes a file
// of its own in the documents folder of the working directory.
void senzaStampante(NVStampante& s)
{
    s.getPrinter()->setOutputFormat(QPrinter::PdfFormat);
}

// Resolved against the working directory at the moment of the call, the same folder in which the
// jobs are expected to put their files.
QString documento(const QString& nome)
{
    return QDir::current().absoluteFilePath("documenti/" + nome);
}

QString salvato(const QString& nome)
{
    return "Informazioni: Documento salvato in " + documento(nome);
}

// The moment every job of these tests is printed at.
const QString etichette = "Etichette 2026-12-14 10.05.pdf";

// A word that pdftotext reads on a page: its text, where it starts and
// where it ends, in points from the left edge and the top.
struct Parola {
    QString testo;
    double x;
    double y;
    double destra;
    double fondo;
};

// Reads the XHTML that pdftotext writes with -bbox, one element per word with its box. The boxes
// are in points, 72 to the inch, so callers scale device pixels by 72 / resolution before
// comparing.
QList<Parola> parole(const QString& pdf)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-bbox", pdf, "-"});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The raw string needs a delimiter of its own: the pattern contains a closing parenthesis
    // followed by a quote, which would end a plain R"( ... )" early.
    static const QRegularExpression parola(
        R"x(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)x");
    QList<Parola> lette;
    for (auto it = parola.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString testo = m.captured(5);
        // The ampersand comes last. Replaced first, it would turn "&amp;lt;", which stands for the
        // text "&lt;", into "&lt;" and then into "<".
        testo.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        lette << Parola{testo, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble()};
    }
    return lette;
}

// Finds the label by its object name and returns the rich text as it stands, such as "Pg.
// <b>1</b>/2". The name must exist in the dialog, since the result of findChild() is used
// unchecked.
QString numeroPagina(NVDialogAnteprima* a)
{
    return a->findChild<QLabel*>("etichettaNumero")->text();
}

// The rectangle of cell `k` in device pixels, worked out from the layout row now in the database
// and the paper and resolution of this printer. Cells count from 0 along each row, then down;
// `riga` and `colonna` give the start cell, counted from 1. With their defaults `k` is a position
// on the sheet itself: in three columns, row 3 column 2 is (3 - 1) * 3 + (2 - 1) = 7. The printer
// must have the same paper as the job being checked.
QRect cellaPagina(NVStampante& s, NVLayoutStampa::Tipo tipo, NVTestDb& db, int k, int riga = 1, int colonna = 1)
{
    const QStringList campi =
        db.righe(QString("SELECT * FROM %1").arg(NVLayoutStampa::tabella(tipo)).toLatin1()).value(0).split('|');
    const QRect carta = s.getPrinter()->paperRect(QPrinter::DevicePixel).toRect();
    return NVGeometriaFoglio(NVLayoutStampa::daRiga(tipo, campi), s.getPrinter()->resolution(), carta.size(), riga,
                             colonna)
        .cella(k);
}

} // namespace

// Each test builds its own database, fake dialogs and printing engine, so the tests share nothing
// but the fixed clock and the documents folder naming. Functions ending in _data supply the rows
// for the test of the same name.
class TstNVStampante : public QObject
{
    Q_OBJECT

private slots:
    // The labels are drawn in the program's own font.
    void initTestCase() { NVApplicazione::prepara(*qApp); }
    void labelLayoutsDecode_data();
    void labelLayoutsDecode();
    void labelText_data();
    void labelText();
    // Called before every data row as well as before every plain test. The 30 seconds do not show
    // in file names, which stop at the minute: 10:05:30 gives "10.05".
    void init()
    {
        NVTempo::imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 5, 30)); });
    }
    // An empty function takes the place of the fixed clock, so that it does not outlive the test.
    void cleanup() { NVTempo::imposta({}); }
    void everyLabelScans_data();
    void everyLabelScans();
    void printsWholePagesToPdf_data();
    void printsWholePagesToPdf();
    void cancelledPrintDialog();
    void refusals_data();
    void refusals();
    void selectedRowsInGridOrder();
    void customerHeadersInScreenOrder();
    void supplierHeaders();
    void companyHeadersFromTheStartCell();
    void layoutChangedFromThePreview();
    void printerChangedFromThePreview();
    void labelsFromTheMainWindow();
    void htmlDocument();
    void aFreshFileForEveryJob();
};

// Widens the sheet step by step until it can no longer fit. One or two columns have to print, six
// or more have to be refused, and from three to five the width of the font may tip the result
// either way, so the test accepts both and checks whichever happens.
void TstNVStampante::labelLayoutsDecode_data()
{
    QTest::addColumn<int>("righe");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QString>("piccolo");
    QTest::addColumn<QString>("altezza");
    QTest::addColumn<int>("campi");
    QTest::addColumn<QString>("descrizione");
    // printed as it is, refused, or either (the font decides)
    QTest::addColumn<QString>("esito");
    // The accented letter takes two bytes in UTF-8, hence fromUtf8() here and toUtf8() where the
    // piece is inserted.
    const char* const lunga = "Decolleté vernice";
    for (int colonne = 1; colonne <= 6; ++colonne)
        for (const char* piccolo : {"0", "1"})
            QTest::addRow("%d columns, %s code", colonne, *piccolo == '0' ? "large" : "small")
                << 8 << colonne << QString(piccolo) << "60" << 31 << QString::fromUtf8(lunga)
                << QString(colonne <= 2   ? "stampa"
                           : colonne >= 6 ? "rifiuto"
                                          : "");
    // Hand-picked sheets beyond the plain series. The three with 13 rows, 5 columns and bars 36
    // high differ only in the text: every option with the long description is refused, the article
    // code alone may go either way, and no option with "Sandalo" has to print.
    const struct {
        const char* nome;
        int righe;
        int colonne;
        const char* piccolo;
        const char* altezza;
        int campi;
        const char* descrizione;
        const char* esito;
    } fogli[] = {{"7 columns, large code", 8, 7, "0", "60", 31, lunga, "rifiuto"},
                 // the common sheet of 65 labels
                 {"5 x 13, bars 60 high", 13, 5, "1", "60", 31, lunga, "rifiuto"},
                 {"5 x 13, bars 36 high", 13, 5, "1", "36", 31, lunga, "rifiuto"},
                 {"5 x 13, bars 36 high, no option", 13, 5, "1", "36", 1, lunga, ""},
                 {"5 x 13, bars 36 high, short description", 13, 5, "1", "36", 0, "Sandalo", "stampa"}};
    for (const auto& f : fogli)
        QTest::newRow(f.nome) << f.righe << f.colonne << QString(f.piccolo) << QString(f.altezza) << f.campi
                              << QString::fromUtf8(f.descrizione) << QString(f.esito);
}

namespace {

// The words a label of the piece below carries, line by line.
QStringList paroleEtichetta(const QString& descrizione, bool grande, int campi)
{
    // Takes its lines from the same text methods that the engine's label type offers, so this test
    // checks only that the words stand whole in their cell; the exact wording is checked by
    // labelText(). The values must match the piece inserted by labelLayoutsDecode(): colour and
    // season are set, sole and heel are not. Splitting at blanks drops doubled ones, as pdftotext
    // does.
    const NVEtichettaArticolo a{"0",
                                "DEC-2041",
                                descrizione,
                                "38½",
                                "149.90",
                                "BIANCHI",
                                {QString("NE"), std::nullopt, std::nullopt, QString("PE")}};
    const QString testo = a.primaRiga(grande, campi) + ' ' + a.secondaRiga(grande, campi) + ' ' + a.terzaRiga(campi);
    return testo.split(' ', Qt::SkipEmptyParts);
}

// Prints the labels with the stored layout on A4, as PDF; the messages
// shown, and whether the job was refused before any dialog (its box then
// took the answer meant for the print dialog).
QStringList stampaA4(const QStringList& chiavi, bool& rifiutato)
{
    FintoModale modale;
    NVStampante s(nullptr);
    senzaStampante(s);
    s.getPrinter()->setPageSize(QPageSize(QPageSize::A4));
    // With the preview switched off by the caller, the print dialog is the first one a job opens,
    // and this answer is meant for it.
    modale.rispondi(QDialog::Accepted);
    s.stampaEtichette(chiavi);
    // A job that prints shows the print dialog and then its messages, so a single dialog that is a
    // message box can only be a refusal.
    rifiutato = modale.visti().size() == 1 && modale.visti().first().classe == "QMessageBox";
    return modale.messaggi();
}

} // namespace

// Two rows of labels on an A4 sheet with the stored margins, as a printer
// at 300 dots per inch prints them: every symbol reads back as its piece and
// every word of every label stands whole inside its own cell; or the job is
// refused before any dialog, naming what does not fit and the most labels
// per row or column that do, and those many print whole.
void TstNVStampante::labelLayoutsDecode()
{
    QFETCH(int, righe);
    QFETCH(int, colonne);
    QFETCH(QString, piccolo);
    QFETCH(QString, altezza);
    QFETCH(int, campi);
    QFETCH(QString, descrizione);
    QFETCH(QString, esito);
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome, etichetta) VALUES (1, 'Bianchi', 'BIANCHI')");
    db.esegui("INSERT INTO colori (coloreID, descrizione, etichetta) VALUES (1, 'Nero', 'NE')");
    db.esegui("INSERT INTO stagioni (stagioneID, descrizione, etichetta) VALUES (1, 'Primavera', 'PE')");
    QStringList chiavi;
    // Two full rows of labels, with distinct ten-digit keys. For three columns they run
    // 4000000003, 4001234570 and so on up to 4006172838, beyond what 32 bits with a sign can hold.
    for (int i = 0; i < 2 * colonne; ++i) {
        chiavi << QString::number(4000000000LL + 1234567LL * i + colonne);
        db.esegui(QString("INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, coloreID, stagioneID, "
                          "prezzo_pub, misura) VALUES ('%1', 1, 'DEC-2041', '%2', 1, 1, '149.90', '38½')")
                      .arg(chiavi.last(), descrizione)
                      .toUtf8());
    }
    // Without the preview the job goes straight to the print dialog, which is the one answer that
    // stampaA4() queues.
    db.esegui("UPDATE pref_varie SET usepreview='0'");
    // Kept as a template because the loop below stores the layout again with the numbers taken
    // from the refusal.
    const QString aggiorna =
        "UPDATE pref_stampante_et SET num_r=%1, num_c=%2, bcodesmall=%3, bcodealt=%4, campi_vis=%5";
    db.esegui(aggiorna.arg(righe).arg(colonne).arg(piccolo, altezza).arg(campi).toLatin1());

    bool rifiutato = false;
    QStringList visti = stampaA4(chiavi, rifiutato);
    if (esito == "stampa")
        QVERIFY2(!rifiutato, qPrintable(visti.join('\n')));
    if (esito == "rifiuto")
        QVERIFY(rifiutato);
    // refused before any dialog, with one box and no file; the most that fit
    // in a row, then in a column, do print whole
    for (int volte = 0; rifiutato && volte < 2; ++volte) {
        // Width and height may each be refused once: the first turn may correct the columns and
        // the second the rows. A layout still refused after that fails at the check of the
        // messages below the loop.
        QCOMPARE(visti.size(), 1);
        QVERIFY(!QFile::exists(documento(etichette)));
        const QString testo = visti.first();
        QVERIFY2(testo.startsWith("Avviso: ") && testo.endsWith("\nStampa non avviata!"), qPrintable(testo));
        // Captures the number and the direction, with singular and plural forms: "entrano al
        // massimo 4 etichette per riga" gives 4 and "riga", so the columns become 4.
        static const QRegularExpression massimo("(?:entra|entrano) al massimo (\\d+) etichett[ae] per (riga|colonna)");
        const auto m = massimo.match(testo);
        QVERIFY2(m.hasMatch(), qPrintable(testo));
        const int n = m.captured(1).toInt();
        const bool perRiga = m.captured(2) == "riga";
        // The number proposed must be a real reduction and still leave a label; otherwise
        // following the advice would lead to the same refusal again or to an empty sheet.
        QVERIFY(n >= 1 && n < (perRiga ? colonne : righe));
        QVERIFY2(testo.contains(perRiga ? "non entra intera" : "non c'è posto in altezza") ||
                     testo.startsWith("Avviso: Il codice a barre non entra intero"),
                 qPrintable(testo));
        (perRiga ? colonne : righe) = n;
        db.esegui(aggiorna.arg(righe).arg(colonne).arg(piccolo, altezza).arg(campi).toLatin1());
        // Keeps two rows of labels for the reduced width: from 7 columns to 4, the 14 keys become
        // 8. When only the rows were reduced, the list stays as it is. What follows is compared
        // with the keys that remain.
        chiavi = chiavi.mid(0, 2 * colonne);
        visti = stampaA4(chiavi, rifiutato);
    }
    // Holds whether the sheet printed at once or only after the corrections.
    QCOMPARE(visti, (QStringList{"Informazioni: Stampa etichette in corso!", salvato(etichette)}));
    QCOMPARE(pagineInPdf(documento(etichette)), 1);
    // Prints nothing; it only supplies the paper size and resolution from which cellaPagina()
    // works out the cells.
    NVStampante s(nullptr);
    s.getPrinter()->setPageSize(QPageSize(QPageSize::A4));

    QStringList attesi;
    for (const QString& c : chiavi)
        attesi << c.rightJustified(10, '0');
    attesi.sort();
    QVERIFY(strumenti());
    // Sorted lists are compared, so a symbol that is missing, doubled or misread shows up,
    // wherever on the sheet it stands.
    QCOMPARE(decodificaPdf(documento(etichette), 0), attesi);

    // every word of each label, whole inside its cell
    const QList<Parola> lette = parole(documento(etichette));
    const QStringList attese = paroleEtichetta(descrizione, piccolo == "0", campi);
    // Points per device pixel: at 300 dots per inch, 72 / 300 = 0.24.
    const double punti = 72.0 / s.getPrinter()->resolution();
    for (int k = 0; k < chiavi.size(); ++k) {
        const QRect c = cellaPagina(s, NVLayoutStampa::Etichette, db, k);
        const QRectF cella(c.x() * punti, c.y() * punti, c.width() * punti, c.height() * punti);
        // A word belongs to the cell in which its top left corner lies, moved inwards by 0.1
        // points so that rounding on the border does not lose it. A word that starts here and runs
        // out is therefore still collected, and fails on its right or bottom edge below.
        QList<Parola> dentro;
        for (const Parola& p : lette)
            if (cella.contains(p.x + 0.1, p.y + 0.1))
                dentro << p;
        // Words whose tops differ by no more than a point count as one line. The stable sort then
        // keeps them in the order read, from left to right, even where bold and plain text sit at
        // slightly different heights.
        std::stable_sort(dentro.begin(), dentro.end(), [](const Parola& a, const Parola& b) { return a.y < b.y - 1; });
        QVERIFY(!dentro.isEmpty());
        // The caption under the bars is the topmost text and contains no blank, so it is one word.
        // Taking it out leaves only the words of the label's own lines.
        QCOMPARE(dentro.takeFirst().testo, NVCode128::didascalia(chiavi[k]));
        QStringList testi;
        for (const Parola& p : dentro) {
            testi << p.testo;
            // Half a point of tolerance for rounding between the page's units and the device
            // pixels of the cell.
            QVERIFY2(p.destra <= cella.right() + 0.5 && p.fondo <= cella.bottom() + 0.5,
                     qPrintable(QString("label %1: \"%2\" runs out of its cell").arg(k).arg(p.testo)));
        }
        // Same words, same order: nothing dropped, cut short or taken from a neighbouring label.
        QCOMPARE(testi, attese);
    }
}

void TstNVStampante::labelText_data()
{
    // "0" is the large code and "1" the small one. They also differ in text: with the large code
    // the article code opens the second line as "Art.", with the small one it opens the first as
    // "Ar.".
    QTest::addColumn<QString>("piccolo");
    // Bits that switch on optional fields: 1 article code, 2 colour, 4 sole, 8 heel, 16 season. So
    // 31 is all of them and 18 = 2 + 16 is colour and season.
    QTest::addColumn<int>("campi");
    // Assignments for the UPDATE that completes the piece; whatever they leave out stays unset.
    QTest::addColumn<QByteArray>("pezzo");
    QTest::addColumn<QStringList>("righe");
    // The piece: article code A12, size 38, price 89.90, description
    // Decollete; supplier 1 is labelled VR, 2 has an empty label; colour NE,
    // sole CU, heel TA, season PE; colour 2 has an empty label.
    const QByteArray tutte = "fornitoreID=1, coloreID=1, fondoID=1, taccoID=1, stagioneID=1";
    QTest::newRow("large, every field") << "0" << 31 << tutte
                                        << QStringList{"(VR) Decollete", "Art. A12    38    Euro 89.90",
                                                       "NE  CU  TA  PE  "};
    // Only the code itself disappears: the four blanks that separate it from the size remain, so
    // "38" does not start at the cell's edge.
    QTest::newRow("large, no optional field")
        << "0" << 0 << tutte << QStringList{"(VR) Decollete", "    38    Euro 89.90", ""};
    // An empty label removes the parentheses but not the blank after them, so the description
    // starts one blank in. With the small code this gives two blanks after "A12".
    QTest::newRow("large, article code, supplier without label")
        << "0" << 1 << QByteArray("fornitoreID=2") << QStringList{" Decollete", "Art. A12    38    Euro 89.90", ""};
    // A supplier that has no row any more gives the same text as one with an empty label.
    QTest::newRow("large, supplier gone")
        << "0" << 0 << QByteArray("fornitoreID=99") << QStringList{" Decollete", "    38    Euro 89.90", ""};
    QTest::newRow("small, article code") << "1" << 1 << tutte
                                         << QStringList{"Ar. A12 (VR) Decollete", "38   Euro 89.90", ""};
    QTest::newRow("small, article code, supplier without label")
        << "1" << 1 << QByteArray("fornitoreID=2") << QStringList{"Ar. A12  Decollete", "38   Euro 89.90", ""};
    QTest::newRow("colour and season") << "0" << 18 << tutte
                                       << QStringList{"(VR) Decollete", "    38    Euro 89.90", "NE  PE  "};
    // 22 = 2 + 4 + 16. A field that is present adds its label and two blanks, one that is asked
    // for but not set adds a single blank: "NE  " + " " + "PE  ". The heel is not asked for and
    // adds nothing.
    QTest::newRow("a piece without a sole keeps a blank in its place")
        << "0" << 22 << QByteArray("fornitoreID=1, coloreID=1, stagioneID=1")
        << QStringList{"(VR) Decollete", "    38    Euro 89.90", "NE   PE  "};
    // An empty label is not the same as no colour: it still brings its two blanks, where a missing
    // colour would bring one.
    QTest::newRow("a colour with an empty label") << "1" << 18 << QByteArray("fornitoreID=1, coloreID=2, stagioneID=1")
                                                  << QStringList{"(VR) Decollete", "38   Euro 89.90", "  PE  "};
    // 30 = 2 + 4 + 8 + 16: four fields asked for, none of them set, four blanks.
    QTest::newRow("small, no option at all")
        << "1" << 30 << QByteArray("fornitoreID=1") << QStringList{"(VR) Decollete", "38   Euro 89.90", "    "};
    QTest::newRow("bits beyond the five count for nothing")
        << "1" << 32 << tutte << QStringList{"(VR) Decollete", "38   Euro 89.90", ""};
}

// One label, read back from the PDF: every word where the label's text
// puts it, so that a blank that is missing or doubled moves what follows.
void TstNVStampante::labelText()
{
    QFETCH(QString, piccolo);
    QFETCH(int, campi);
    QFETCH(QByteArray, pezzo);
    QFETCH(QStringList, righe);
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome, etichetta) VALUES (1, 'Verdi', 'VR'), (2, 'Neri', '')");
    db.esegui("INSERT INTO colori (coloreID, descrizione, etichetta) VALUES (1, 'Nero', 'NE'), (2, 'Blu', '')");
    db.esegui("INSERT INTO fondi (fondoID, descrizione, etichetta) VALUES (1, 'Cuoio', 'CU')");
    db.esegui("INSERT INTO tacchi (taccoID, descrizione, etichetta) VALUES (1, 'Alto', 'TA')");
    db.esegui("INSERT INTO stagioni (stagioneID, descrizione, etichetta) VALUES (1, 'Primavera', 'PE')");
    db.esegui("INSERT INTO articoli (articoloID, codice, descrizione, prezzo_pub, misura) VALUES "
              "(123, 'A12', 'Decollete', '89.90', '38')");
    // No WHERE clause is needed, as the piece inserted above is the only one in the table.
    db.esegui("UPDATE articoli SET " + pezzo);
    db.esegui("UPDATE pref_varie SET usepreview='0'");
    // A single column leaves the widest cell, so the lines have room and only their wording and
    // spacing are tested.
    db.esegui(QString("UPDATE pref_stampante_et SET num_c=1, bcodesmall=%1, campi_vis=%2")
                  .arg(piccolo)
                  .arg(campi)
                  .toLatin1());
    FintoModale modale;
    NVStampante s(nullptr);
    senzaStampante(s);
    modale.rispondi(QDialog::Accepted);
    s.stampaEtichette(QStringList{"123"});
    // Two messages, the start of the job and the file saved, mean that it printed; a refusal would
    // show one.
    QCOMPARE(modale.messaggi().size(), 2);

    // the words expected, each at its distance from the cell's left edge;
    // the price, from "Euro" on, is in bold
    const QFontMetricsF fm(QFont(), s.getPrinter());
    // Both metrics are taken for the printer, so that the widths come out in its own pixels and
    // `punti` can turn them into points.
    QFont grassetto;
    grassetto.setBold(true);
    const QFontMetricsF fmGrassetto(grassetto, s.getPrinter());
    const double punti = 72.0 / s.getPrinter()->resolution();
    QStringList attese;
    QList<double> distanze;
    for (const QString& riga : righe) {
        // Position of the bold part, or -1 on a line without a price. In "Art. A12    38    Euro
        // 89.90" it is 18.
        const int prezzo = riga.indexOf("Euro ");
        static const QRegularExpression parola("\\S+");
        for (auto it = parola.globalMatch(riga); it.hasNext();) {
            const auto m = it.next();
            const int da = m.capturedStart();
            attese << m.captured();
            // Up to the price the plain font counts, after it the bold one. In the line above,
            // "38" starts at the plain width of 12 characters, while "89.90" starts at the plain
            // width of the first 18 plus the bold width of "Euro ".
            distanze << (prezzo < 0 || da < prezzo ? fm.horizontalAdvance(riga.left(da))
                                                   : fm.horizontalAdvance(riga.left(prezzo)) +
                                                         fmGrassetto.horizontalAdvance(riga.mid(prezzo, da - prezzo))) *
                            punti;
        }
    }
    // the words read, below the bars' caption, line by line
    QList<Parola> lette = parole(documento(etichette));
    std::stable_sort(lette.begin(), lette.end(), [](const Parola& a, const Parola& b) { return a.y < b.y - 1; });
    QVERIFY(!lette.isEmpty());
    // The key padded to ten digits, then the check value of Code 128 in set C: 105 for the start,
    // 4 * 1 for the pair 01 and 5 * 23 for the pair 23 make 224, and 224 modulo 103 is 18.
    QCOMPARE(lette.takeFirst().testo, QString("0000000123-18"));
    QStringList testi;
    for (const Parola& p : lette)
        testi << p.testo;
    QCOMPARE(testi, attese);
    // Distances are measured from the cell's left edge, so the page margins do not enter the
    // comparison.
    const double x = cellaPagina(s, NVLayoutStampa::Etichette, db, 0).x() * punti;
    // The comparison of the words above ensures that both lists are equally long, so the index is
    // good for each. The tolerance must stay below the width of one blank, or a missing blank
    // would go unnoticed.
    for (int i = 0; i < lette.size(); ++i)
        QVERIFY2(qAbs(lette[i].x - x - distanze[i]) < 1.2,
                 qPrintable(QString("%1 at %2, expected %3").arg(attese[i]).arg(lette[i].x - x).arg(distanze[i])));
}

void TstNVStampante::everyLabelScans_data()
{
    QTest::addColumn<QString>("piccolo");
    QTest::addColumn<QString>("altezza");
    QTest::newRow("large") << "0"
                           << "60";
    QTest::newRow("small") << "1"
                           << "36";
}

// A sheet of 25 labels started in the middle of the first page, previewed
// and printed: every symbol printed reads back as its piece's ten digits.
void TstNVStampante::everyLabelScans()
{
    QFETCH(QString, piccolo);
    QFETCH(QString, altezza);
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    const QStringList chiavi = chiaviTabella();
    preparaArticoli(db, chiavi);
    // 8 rows by 3 columns make 24 cells, one fewer than the 25 pieces, so there are two pages even
    // before the start cell moves.
    db.esegui(QString("UPDATE pref_stampante_et SET num_r=8, num_c=3, bcodesmall='%1', bcodealt='%2', campi_vis=31")
                  .arg(piccolo, altezza)
                  .toLatin1());
    FintoModale modale;
    NVStampante s(nullptr);
    QList<QImage> pagine;
    QStringList numeri;
    // Runs while the preview is open, the only time its widgets may be touched. Images are copied
    // because the dialog draws the next page into the same member. The second click on the next
    // button at the last page, and the one on the previous button at the first, have to leave the
    // page where it is.
    modale.rispondi([&](QDialog* d) {
        auto* a = qobject_cast<NVDialogAnteprima*>(d);
        numeri << numeroPagina(a);
        // Starting at row 3, column 2 skips 7 cells: 24 - 7 = 17 labels fit on the first page and
        // 8 go to the second.
        a->spinColonna->setValue(2);
        a->spinRiga->setValue(3);
        numeri << numeroPagina(a);
        pagine << a->immaginePagina.copy();
        a->pulsanteSucc->click();
        pagine << a->immaginePagina.copy();
        a->pulsanteSucc->click();
        numeri << numeroPagina(a);
        a->pulsantePrima->click();
        a->pulsantePrec->click();
        numeri << numeroPagina(a);
        // Accepting the preview lets the job go on and print, from the start cell chosen above.
        return int(QDialog::Accepted);
    });
    const QString pdf = documento(etichette);
    senzaStampante(s);
    s.stampaEtichette(chiavi);
    QCOMPARE(numeri, (QStringList{"Pg. <b>1</b>/2", "Pg. <b>1</b>/2", "Pg. <b>2</b>/2", "Pg. <b>1</b>/2"}));
    QCOMPARE(modale.messaggi(), (QStringList{"Informazioni: Stampa etichette in corso!", salvato(etichette)}));
    QCOMPARE(pagineInPdf(pdf), 2);
    QStringList attesi;
    for (const QString& c : chiavi)
        attesi << c.rightJustified(10, '0');
    attesi.sort();
    QVERIFY(strumenti());
    QCOMPARE(decodificaPdf(pdf), attesi);
    // the first seven cells of page 1 stay blank, the eighth holds the first label
    for (int k = 0; k < 7; ++k)
        QVERIFY(!inchiostro(pagine[0], cellaPagina(s, NVLayoutStampa::Etichette, db, k)));
    QVERIFY(inchiostro(pagine[0], cellaPagina(s, NVLayoutStampa::Etichette, db, 7)));
    // quiet zones of eleven modules stay blank beside the bars, and the
    // caption and texts start below the bars' lowest row
    const QRect cella = cellaPagina(s, NVLayoutStampa::Etichette, db, 7);
    // Width in preview pixels of one module, the narrowest bar: 2 for the large code, 1 for the
    // small one.
    const int modulo = piccolo == "0" ? 2 : 1;
    const int h = altezza.toInt();
    // Ten digits in pairs make five characters; with start and check that is 7 * 11 = 77 modules,
    // and the stop takes 13, so 90 in all. For the large code the bars begin 22 pixels into the
    // cell and are 180 wide.
    const QRect barre(cella.left() + 11 * modulo, cella.top(), 90 * modulo, h);
    QVERIFY(!inchiostro(pagine[0], QRect(cella.left(), cella.top(), 11 * modulo, h)));
    QVERIFY(!inchiostro(pagine[0], QRect(barre.right() + 1, cella.top(), 11 * modulo, h)));
    // A symbol begins and ends with a bar, so its first and last pixels in the lowest row are
    // black. This fixes both the position and the height of the bars.
    QCOMPARE(pagine[0].pixel(barre.left(), barre.bottom()), qRgb(0, 0, 0));
    QCOMPARE(pagine[0].pixel(barre.right(), barre.bottom()), qRgb(0, 0, 0));
    // The start character opens with a bar two modules wide followed by a space, so the third
    // module is white. A symbol drawn at another module width would fail here or at the right
    // edge.
    QCOMPARE(pagine[0].pixel(barre.left() + 2 * modulo, barre.bottom()), qRgb(255, 255, 255));
    QVERIFY(inchiostro(pagine[0], QRect(cella.left(), cella.top() + h, cella.width(), 20)));
    // page 2: 25 - 17 = 8 labels from its first cell
    QVERIFY(inchiostro(pagine[1], cellaPagina(s, NVLayoutStampa::Etichette, db, 7)));
    QVERIFY(!inchiostro(pagine[1], cellaPagina(s, NVLayoutStampa::Etichette, db, 8)));
}

void TstNVStampante::printsWholePagesToPdf_data()
{
    QTest::addColumn<int>("pezzi");
    QTest::addColumn<int>("pagine");
    // The 8 by 3 sheet set by the test has 24 cells, so the rows stand below, at and just above
    // one full page.
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("a full sheet, no blank page after it") << 24 << 1;
    QTest::newRow("one more") << 25 << 2;
}

void TstNVStampante::printsWholePagesToPdf()
{
    QFETCH(int, pezzi);
    QFETCH(int, pagine);
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    QStringList chiavi;
    for (int i = 1; i <= pezzi; ++i)
        chiavi << QString::number(i * 1000 + 7);
    preparaArticoli(db, chiavi);
    db.esegui("UPDATE pref_varie SET usepreview='0'");
    db.esegui("UPDATE pref_stampante_et SET num_r=8, num_c=3");
    FintoModale modale;
    NVStampante s(nullptr);
    senzaStampante(s);
    modale.rispondi(QDialog::Accepted);
    s.stampaEtichette(chiavi);
    // The first dialog shown is the print dialog itself: with the preview switched off nothing
    // comes before it.
    QCOMPARE(modale.visti().first().titolo, QString("Impostazioni di stampa"));
    QCOMPARE(modale.messaggi(), (QStringList{"Informazioni: Stampa etichette in corso!", salvato(etichette)}));
    QCOMPARE(pagineInPdf(documento(etichette)), pagine);
}

void TstNVStampante::cancelledPrintDialog()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    preparaArticoli(db, {"5"});
    db.esegui("UPDATE pref_varie SET usepreview='0'");
    FintoModale modale;
    NVStampante s(nullptr);
    senzaStampante(s);
    modale.rispondi(QDialog::Rejected);
    s.stampaEtichette(QStringList{"5"});
    // Cancelling ends the job silently, without even the message that announces printing, and
    // leaves no file behind.
    QVERIFY(modale.messaggi().isEmpty());
    QVERIFY(!QFile::exists(documento(etichette)));
}

void TstNVStampante::refusals_data()
{
    // Chooses the job that refusals() starts: labels, own company, customers or suppliers.
    QTest::addColumn<QString>("lavoro");
    QTest::addColumn<QStringList>("chiavi");
    // One SQL statement that spoils the data after the usual rows are in place; empty when the
    // keys or the empty grid are enough.
    QTest::addColumn<QByteArray>("preparazione");
    QTest::addColumn<QString>("messaggio");
    const QString nessunArticolo =
        "Avviso: Nulla da stampare!\nDevi selezionare almeno un articolo.\nStampa non avviata!";
    const QString nulla = "Avviso: Nulla da stampare!\nStampa non avviata!";
    const QString formato = "Avviso: Impostazioni di stampa non valide:\nil numero di etichette per colonna e per "
                            "riga deve essere da 1 a 100.\nCorreggile in \"Imposta stampe\".\nStampa non avviata!";
    QTest::newRow("no piece selected") << "etichette" << QStringList{} << QByteArray() << nessunArticolo;
    // Keys that find no piece end in the same message as an empty selection.
    QTest::newRow("pieces gone from the archive")
        << "etichette" << QStringList{"77", "78"} << QByteArray() << nessunArticolo;
    // One key too long refuses the whole job, although the other piece, 5, could be printed.
    QTest::newRow("eleven digits") << "etichette" << QStringList{"5", "12345678901"} << QByteArray()
                                   << "Avviso: Il codice articolo 12345678901 non può diventare un codice a barre:\n"
                                      "deve essere di 1-10 cifre.\nStampa non avviata!";
    QTest::newRow("no label rows") << "etichette" << QStringList{"5"}
                                   << QByteArray("UPDATE pref_stampante_et SET num_r=0") << formato;
    // A layout row that is missing altogether is reported like one with zero rows.
    QTest::newRow("label layout missing")
        << "etichette" << QStringList{"5"} << QByteArray("DELETE FROM pref_stampante_et") << formato;
    QTest::newRow("no header columns") << "azienda" << QStringList{}
                                       << QByteArray("UPDATE pref_stampante_in SET num_c=0") << formato;
    // Removes the company that refusals() has just inserted.
    QTest::newRow("no company") << "azienda" << QStringList{} << QByteArray("DELETE FROM aziende") << nulla;
    QTest::newRow("empty customer grid") << "clienti" << QStringList{} << QByteArray() << nulla;
    QTest::newRow("empty supplier grid") << "fornitori" << QStringList{} << QByteArray() << nulla;
}

// Refused jobs open no dialog and print nothing.
void TstNVStampante::refusals()
{
    QFETCH(QString, lavoro);
    QFETCH(QStringList, chiavi);
    QFETCH(QByteArray, preparazione);
    QFETCH(QString, messaggio);
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    preparaArticoli(db, {"5"});
    db.esegui("INSERT INTO aziende (aziendaID, nome) VALUES (1, 'Calzature Rossi')");
    if (!preparazione.isEmpty())
        db.esegui(preparazione);
    FintoModale modale;
    NVStampante s(nullptr);
    // A grid without rows; with nothing listed, the header jobs have nothing to print.
    QTableWidget vuota(0, 17);
    if (lavoro == "etichette")
        s.stampaEtichette(chiavi);
    else if (lavoro == "azienda")
        s.stampaIntestAzi(nullptr);
    else if (lavoro == "clienti")
        s.stampaIntestCli(&vuota);
    else
        s.stampaIntestFor(&vuota);
    QCOMPARE(modale.messaggi(), QStringList{messaggio});
    // No answer was queued. The message box is the only dialog seen, so neither a preview nor a
    // print dialog was opened before it.
    QCOMPARE(modale.visti().size(), 1);
}

// The grid overload takes the rows whose key column is selected, top to
// bottom, and reads them in one go.
void TstNVStampante::selectedRowsInGridOrder()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    preparaArticoli(db, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    QTableWidget griglia(10, 2);
    // With multiple selection, selectRow() adds to the rows already chosen; in a single selection
    // each call would replace the one before.
    griglia.setSelectionMode(QAbstractItemView::MultiSelection);
    griglia.setSelectionBehavior(QAbstractItemView::SelectRows);
    // Keys run against the rows: row r holds 10 - r, so rows 1, 4 and 8 hold 9, 6 and 2. Grid
    // order can thus be told apart from key order.
    for (int r = 0; r < 10; ++r)
        griglia.setItem(r, 0, new QTableWidgetItem(QString::number(10 - r)));
    // Selected out of order on purpose: the result has to follow the grid, not the order of the
    // clicks.
    for (int r : {8, 1, 4})
        griglia.selectRow(r);
    QCOMPARE(NVStampante::chiaviSelezionate(&griglia), (QStringList{"9", "6", "2"}));
    FintoModale modale;
    NVStampante s(nullptr);
    QList<QImage> pagine;
    modale.rispondi([&](QDialog* d) {
        pagine << qobject_cast<NVDialogAnteprima*>(d)->immaginePagina.copy();
        return int(QDialog::Rejected);
    });
    s.stampaEtichette(&griglia);
    QVERIFY(strumenti());
    QCOMPARE(decodifica(pagine), (QStringList{"0000000002", "0000000006", "0000000009"}));
    // Three labels take cells 0 to 2 and the fourth cell stays blank, so nothing beyond the
    // selection is printed.
    QVERIFY(inchiostro(pagine[0], cellaPagina(s, NVLayoutStampa::Etichette, db, 2)));
    QVERIFY(!inchiostro(pagine[0], cellaPagina(s, NVLayoutStampa::Etichette, db, 3)));
}

void TstNVStampante::customerHeadersInScreenOrder()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    db.esegui("UPDATE pref_stampante_in SET title_cli='L\\'Amico', num_r=8, num_c=3");
    // Three customers with different gaps in their address and 27 with a name only: 30 headers, of
    // which 24 fill the first page and 6 the second.
    db.esegui("INSERT INTO clienti (nome, indirizzo, cap, citta, provincia) VALUES "
              "('Bianchi <i>', 'Corso Italia 1', '20121', 'Milano', 'MI'), ('Verdi', 'Via Po 2', '47121', 'Forli', ''),"
              "('Zeta', '', '', 'Roma', 'RM')");
    for (int i = 0; i < 27; ++i)
        db.esegui(QString("INSERT INTO clienti (nome) VALUES ('Z%1')").arg(i, 2, 10, QChar('0')).toLatin1());
    FintoModale modale;
    NVGrigliaCli griglia(nullptr);
    griglia.visClienti();
    QCOMPARE(griglia.tabella->rowCount(), 30);
    // Changes the order on screen after the search. The engine has to read the rows as they stand
    // now.
    griglia.tabella->sortItems(1, Qt::DescendingOrder);
    NVStampante s(nullptr);
    QStringList numeri;
    modale.rispondi([&](QDialog* d) {
        auto* a = qobject_cast<NVDialogAnteprima*>(d);
        numeri << numeroPagina(a);
        a->pulsanteSucc->click();
        numeri << numeroPagina(a);
        return int(QDialog::Accepted);
    });
    senzaStampante(s);
    s.stampaIntestCli(griglia.tabella);
    QCOMPARE(numeri, (QStringList{"Pg. <b>1</b>/2", "Pg. <b>2</b>/2"}));
    const QString nome = "Intestazioni clienti 2026-12-14 10.05.pdf";
    QCOMPARE(modale.messaggi(),
             (QStringList{"Informazioni: Stampa intestazioni dei clienti in corso!", salvato(nome)}));
    QCOMPARE(pagineInPdf(documento(nome)), 2);
    QStringList nomi;
    for (int k = 0; k < 30; ++k) {
        // The name is the second line, after the title, indented by two blanks. Header k must
        // belong to row k of the grid.
        QCOMPARE(s.righeIntestazione(k).value(1), "  " + griglia.tabella->item(k, 1)->text());
        nomi << griglia.tabella->item(k, 1)->text();
    }
    // Empty fields keep their place: a missing address leaves a line of two blanks, and a missing
    // postal code leaves its separating blank, so "Roma" stands after three. A missing province,
    // as for "Verdi", drops the parentheses as well.
    QCOMPARE(s.righeIntestazione(nomi.indexOf("Zeta")), (QStringList{"L'Amico", "  Zeta", "  ", "   Roma (RM)"}));
    QCOMPARE(s.righeIntestazione(nomi.indexOf("Verdi")),
             (QStringList{"L'Amico", "  Verdi", "  Via Po 2", "  47121 Forli"}));
    QCOMPARE(s.righeIntestazione(nomi.indexOf("Bianchi <i>")),
             (QStringList{"L'Amico", "  Bianchi <i>", "  Corso Italia 1", "  20121 Milano (MI)"}));
    // the order on screen, not the order of the search
    QCOMPARE(nomi.first(), QString("Zeta"));
}

void TstNVStampante::supplierHeaders()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    // An empty title still takes the first line of the header, as the empty string in the lists
    // below shows.
    db.esegui("UPDATE pref_stampante_in SET title_for=''");
    db.esegui("INSERT INTO fornitori (nome, indirizzo, cap, citta, provincia) VALUES "
              "('Rossi', 'Via Po 1', '10100', 'Torino', 'TO'), ('Alfa', '', '', 'Milano', '')");
    FintoModale modale;
    NVGrigliaFor griglia(nullptr);
    griglia.visFornitori();
    NVStampante s(nullptr);
    // Rejecting the preview prints nothing, yet the lines of the headers can still be read from
    // the engine afterwards.
    modale.rispondi(QDialog::Rejected);
    s.stampaIntestFor(griglia.tabella);
    QVERIFY(modale.messaggi().isEmpty());
    // "Alfa" was inserted second but comes first, as the grid lists it.
    QCOMPARE(s.righeIntestazione(0), (QStringList{"", "  Alfa", "  ", "   Milano"}));
    QCOMPARE(s.righeIntestazione(1), (QStringList{"", "  Rossi", "  Via Po 1", "  10100 Torino (TO)"}));
}

// An own-company sheet started at column 2 of row 3 of an 8 x 3 layout:
// 17 headers on the one page.
void TstNVStampante::companyHeadersFromTheStartCell()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    db.esegui("UPDATE pref_stampante_in SET num_r=8, num_c=3");
    db.esegui("INSERT INTO aziende (aziendaID, nome, indirizzo, cap, citta, provincia, piva, email, sitoweb) VALUES "
              "(1, 'Calzature Rossi', 'Via Roma 3', '10100', 'Torino', '', '01234567890', 'a@b.it', '')");
    FintoModale modale;
    NVStampante s(nullptr);
    QImage pagina;
    QStringList numeri;
    // The start cell leaves 24 - 7 = 17 places, all filled with the same company. There is no
    // second page, so the click on the next button has to stay on page 1 of 1.
    modale.rispondi([&](QDialog* d) {
        auto* a = qobject_cast<NVDialogAnteprima*>(d);
        a->spinColonna->setValue(2);
        a->spinRiga->setValue(3);
        a->pulsanteSucc->click();
        numeri << numeroPagina(a);
        pagina = a->immaginePagina.copy();
        return int(QDialog::Rejected);
    });
    s.stampaIntestAzi(nullptr);
    QCOMPARE(numeri, QStringList{"Pg. <b>1</b>/1"});
    for (int k = 0; k < 24; ++k)
        QCOMPARE(inchiostro(pagina, cellaPagina(s, NVLayoutStampa::Intestazioni, db, k)), k >= 7);
    // Index 16 is the last of the 17 headers. The company's header has no title line, and unlike a
    // customer's it keeps the parentheses when the province is empty.
    QCOMPARE(s.righeIntestazione(16), (QStringList{"  Calzature Rossi", "  Via Roma 3", "  10100 Torino ()",
                                                   "  p. iva 01234567890", "  email  a@b.it", "  web    "}));
    // a new job starts again from the first cell
    modale.rispondi([&](QDialog* d) {
        auto* a = qobject_cast<NVDialogAnteprima*>(d);
        numeri << QString("%1,%2").arg(a->spinRiga->value()).arg(a->spinColonna->value());
        return int(QDialog::Rejected);
    });
    s.stampaIntestAzi(nullptr);
    QCOMPARE(numeri.last(), QString("1,1"));
}

// " Imposta stampe" in the preview opens the engine's settings on the job's
// tab; what is saved there lays the preview out again from page 1.
void TstNVStampante::layoutChangedFromThePreview()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    preparaArticoli(db, {"1", "2", "3", "4", "5"});
    db.esegui("UPDATE pref_stampante_et SET num_r=8, num_c=3");
    FintoModale modale;
    NVStampante s(nullptr);
    QStringList visto;
    // Answers are taken as dialogs open, so this one goes to the preview and the next to the
    // settings dialog, which opens inside the click on pulsanteStampe. That is why the tab's name
    // lands between the two page texts in `visto`.
    modale.rispondi([&](QDialog* d) {
        auto* a = qobject_cast<NVDialogAnteprima*>(d);
        // Row 8 of 8 leaves three cells on the first page, so five labels need two pages.
        a->spinRiga->setValue(8);
        visto << numeroPagina(a);
        a->pulsanteStampe->click();
        // Once the layout is 2 by 2, the start row 8 is cut to the new maximum, 2. That leaves two
        // cells on the first page and three labels for the second: again two pages.
        visto << QString("%1-%2 %3-%4 %5")
                     .arg(a->spinRiga->maximum())
                     .arg(a->spinColonna->maximum())
                     .arg(a->spinRiga->value())
                     .arg(a->spinColonna->value())
                     .arg(numeroPagina(a));
        return int(QDialog::Rejected);
    });
    modale.rispondi([&](QDialog* d) {
        visto << d->findChild<QTabWidget*>("tab")->tabText(d->findChild<QTabWidget*>("tab")->currentIndex());
        d->findChild<QLineEdit*>("et_num_r")->setText("2");
        d->findChild<QLineEdit*>("et_num_c")->setText("2");
        d->findChild<QPushButton*>("pulsanteSalva")->click();
        return int(QDialog::Rejected);
    });
    s.stampaEtichette(QStringList{"1", "2", "3", "4", "5"});
    QCOMPARE(visto, (QStringList{"Pg. <b>1</b>/2", "Etichette", "2-2 2-1 Pg. <b>1</b>/2"}));
    QCOMPARE(modale.messaggi(), QStringList{"Avviso: Impostazioni di stampa per etichette salvate!"});
}

// " Imposta stampante": a cancelled dialog changes nothing; an accepted one
// lays the page out again on the paper chosen.
void TstNVStampante::printerChangedFromThePreview()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO aziende (aziendaID, nome) VALUES (1, 'Calzature Rossi')");
    FintoModale modale;
    NVStampante s(nullptr);
    s.getPrinter()->setPageSize(QPageSize(QPageSize::A4));
    QList<QSize> pagine;
    // The preview takes this answer; the two clicks on the printer button open two more dialogs,
    // which take the two answers queued below, first the rejection and then the acceptance.
    modale.rispondi([&](QDialog* d) {
        auto* a = qobject_cast<NVDialogAnteprima*>(d);
        pagine << a->immaginePagina.size();
        a->pulsanteStampante->click();
        pagine << a->immaginePagina.size();
        a->pulsanteStampante->click();
        pagine << a->immaginePagina.size();
        return int(QDialog::Rejected);
    });
    modale.rispondi(QDialog::Rejected);
    QStringList titoli;
    modale.rispondi([&](QDialog* d) {
        titoli << d->windowTitle();
        // Stands in for the user's choice of paper, made on the same printer object that the
        // dialog works on.
        s.getPrinter()->setPageSize(QPageSize(QPageSize::A5));
        return int(QDialog::Accepted);
    });
    s.stampaIntestAzi(nullptr);
    QCOMPARE(titoli, QStringList{"Impostazioni di stampa"});
    QCOMPARE(pagine.size(), 3);
    // After the cancelled dialog the page keeps its size; only the accepted one makes it smaller.
    QCOMPARE(pagine[1], pagine[0]);
    QVERIFY(pagine[2].width() < pagine[0].width() && pagine[2].height() < pagine[0].height());
}

// The main window hands the warehouse grid's selected rows to the engine.
void TstNVStampante::labelsFromTheMainWindow()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO aziende (aziendaID, nome) VALUES (1, 'Calzature Rossi')");
    preparaArticoli(db, {"31", "32", "33"});
    FintoModale modale;
    NVFinestra finestra;
    NVScarico* scarico = finestra.getNVScaricoP();
    scarico->checkData->setChecked(true); // lists every piece in stock
    NVTabellaMagazzino* tabella = scarico->tabella;
    int riga = -1;
    // Looks the piece up by its key, so the test does not depend on how the grid sorts its rows;
    // -1 remains if it is not listed.
    for (int r = 0; r < tabella->rowCount(); ++r)
        if (tabella->chiave(r) == "33")
            riga = r;
    QVERIFY(riga >= 0);
    tabella->selectRow(riga);
    QList<QImage> pagine;
    modale.rispondi([&](QDialog* d) {
        pagine << qobject_cast<NVDialogAnteprima*>(d)->immaginePagina.copy();
        return int(QDialog::Rejected);
    });
    // Calls the slot by name, as the menu would trigger it. Within one thread the call is direct,
    // so the job is over when it returns.
    QMetaObject::invokeMethod(&finestra, "stampaEtichette");
    QVERIFY(strumenti());
    QCOMPARE(decodifica(pagine), QStringList{"0000000033"});
    // the settings of the menu open on the stored layouts
    QString righe;
    modale.rispondi([&](QDialog* d) {
        righe = d->findChild<QLineEdit*>("et_num_r")->text();
        return int(QDialog::Rejected);
    });
    QMetaObject::invokeMethod(&finestra, "prefStampe");
    QCOMPARE(righe, QString("8"));
    // the supplier list goes to its own job, which finds nothing listed
    modale.svuota();
    // The record was emptied just before, so the list below holds the message of this job alone.
    QMetaObject::invokeMethod(&finestra, "stampaFornitori");
    QCOMPARE(modale.messaggi(), QStringList{"Avviso: Nulla da stampare!\nStampa non avviata!"});
}

// The documents go through the same printer as an HTML page.
void TstNVStampante::htmlDocument()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVStampante s(nullptr);
    senzaStampante(s);
    modale.rispondi(QDialog::Rejected);
    // The result tells the caller whether the document was printed: false after a cancelled
    // dialog, which also leaves no file.
    QVERIFY(!s.stampaDocumento("<h1>Fattura</h1>", "Prova"));
    QVERIFY(!QFile::exists(documento("Prova.pdf")));
    modale.rispondi(QDialog::Accepted);
    // The second argument names the file as it is, without the date and time that labels and
    // headers get.
    QVERIFY(s.stampaDocumento("<h1>Fattura</h1><p>riga</p>", "Prova"));
    QCOMPARE(pagineInPdf(documento("Prova.pdf")), 1);
    QCOMPARE(modale.messaggi(), QStringList{salvato("Prova.pdf")});
}

// The marker keeps a file that cannot be opened apart from one that exists but is empty.
QByteArray contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void scriviFile(const QString& file, const QByteArray& testo)
{
    QFile f(file);
    // QVERIFY in a helper marks the test as failed but returns only from the helper; the test
    // itself goes on. The folder must already exist, since opening a file does not create it.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

// Without a printer every job writes a file of its own: after the preview's
// " Avvia stampa" as after the print dialog, which proposes the new name.
// Only a name the user chose in the dialog may replace a file.
void TstNVStampante::aFreshFileForEveryJob()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.creaTabelle());
    preparaArticoli(db, {"5"});
    FintoModale modale;
    NVStampante s(nullptr);
    senzaStampante(s);
    const QString base = "Etichette 2026-12-14 10.05";
    // Prints with the preview's own start button, so no print dialog appears and the engine alone
    // decides the file's name.
    auto avvia = [](QDialog* d) {
        qobject_cast<NVDialogAnteprima*>(d)->pulsanteAvvia->click();
        return int(QDialog::Accepted);
    };
    modale.rispondi(avvia);
    s.stampaEtichette(QStringList{"5"});
    QVERIFY(QFile::exists(documento(base + ".pdf")));
    // a file already there keeps its content
    QVERIFY(QDir("documenti").exists());
    // Takes the next free number with foreign content: the following job has to step over it to
    // (3).
    scriviFile(documento(base + " (2).pdf"), "mio");
    modale.rispondi(avvia);
    s.stampaEtichette(QStringList{"5"});
    QCOMPARE(contenuto(documento(base + " (2).pdf")), QByteArray("mio"));
    QVERIFY(contenuto(documento(base + " (3).pdf")).startsWith("%PDF"));
    // a file that appears under the name proposed while the preview is open
    modale.rispondi([&](QDialog* d) {
        // At this point the proposed name is the one ending in (4). Writing to it while the
        // preview is open forces the engine to look again when it prints, and to move on to (5).
        scriviFile(s.getPrinter()->outputFileName(), "altro");
        return avvia(d);
    });
    s.stampaEtichette(QStringList{"5"});
    QCOMPARE(contenuto(documento(base + " (4).pdf")), QByteArray("altro"));
    QVERIFY(contenuto(documento(base + " (5).pdf")).startsWith("%PDF"));
    // Three jobs have shown two messages each; skipping the first four leaves those of the third.
    QCOMPARE(modale.messaggi().mid(4),
             (QStringList{"Informazioni: Stampa etichette in corso!", salvato(base + " (5).pdf")}));
    // the print dialog proposes the next name; a name chosen there is kept
    db.esegui("UPDATE pref_varie SET usepreview='0'");
    scriviFile(documento("scelto.pdf"), "vecchio");
    QString proposto;
    modale.rispondi([&](QDialog* d) {
        QPrinter* printer = qobject_cast<QPrintDialog*>(d)->printer();
        proposto = printer->outputFileName();
        // A name set in the dialog counts as the user's choice, so the old content of this file
        // may be overwritten.
        printer->setOutputFileName(documento("scelto.pdf"));
        return int(QDialog::Accepted);
    });
    // Forgets only what has been shown so far: the answer queued just above is still there for the
    // dialog that follows.
    modale.svuota();
    s.stampaEtichette(QStringList{"5"});
    // The plain name and the numbers 2 to 5 are taken by now, so (6) is proposed. It is never
    // written, because the user picks another name.
    QCOMPARE(proposto, documento(base + " (6).pdf"));
    QVERIFY(contenuto(documento("scelto.pdf")).startsWith("%PDF"));
    QCOMPARE(modale.messaggi(), (QStringList{"Informazioni: Stampa etichette in corso!", salvato("scelto.pdf")}));
    // The plain name, four numbered files and scelto.pdf make six: no job has left an extra file
    // or replaced one unasked.
    QCOMPARE(QDir("documenti").entryList(QDir::Files).size(), 6);
}

// Supplies main() with the application object that widgets and qApp need. The moc output is
// included because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstNVStampante)
#include "tst_nvstampante.moc"
