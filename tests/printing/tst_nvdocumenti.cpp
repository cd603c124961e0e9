/*
 * Tests the printed documents and lists from database rows to finished page: invoices, transport
 * documents (D.D.T.), stock, supplier and service lists, plus labels and headers where markup and
 * file names matter. Shared helpers fill a test database, and FintoModale answers the dialogs and
 * records their messages. Some tests read a document as HTML; others print to PDF, extract the
 * text with pdftotext and compare it. Answers must be queued before the call that opens the
 * dialog, and tests that depend on date or time fix the clock first.
 */
#include "FintoModale.h"
#include "NVBarraInfo.h"
#include "NVBolla.h"
#include "NVDialogBolla.h"
#include "NVDialogFattura.h"
#include "NVDocumentoBolla.h"
#include "NVDocumentoFattura.h"
#include "NVDocumentoListe.h"
#include "NVFattura.h"
#include "NVFinestra.h"
#include "NVGrigliaBol.h"
#include "NVGrigliaCli.h"
#include "NVGrigliaFat.h"
#include "NVGrigliaFor.h"
#include "NVGrigliaSer.h"
#include "NVPrezziAcquisto.h"
#include "NVScarico.h"
#include "NVStampante.h"
#include "NVTabellaMagazzino.h"
#include "NVTempo.h"
#include "NVTestDb.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>

namespace {

using Righe = QList<QStringList>;

// The text a reader sees on the page.
QString leggibile(const QString& html)
{
    // Goes through Qt's own HTML reader, so tags vanish, entities are decoded and table cells end
    // up on lines of their own. Text that was not escaped would be lost or altered here, which is
    // what the markup tests rely on.
    QTextDocument d;
    d.setHtml(html);
    return d.toPlainText();
}

// The value printed under a caption: the next line of text after it.
QString sotto(const QString& testo, const QString& didascalia)
{
    // Takes the first line equal to the caption and skips blank lines after it. If the value is
    // empty, the next text on the page, perhaps another caption, is returned. A caption not found
    // gives a marker naming it, so that a failed comparison tells which one was missing.
    const QStringList righe = testo.split('\n');
    for (int i = 0; i < righe.size(); ++i)
        if (righe[i].trimmed() == didascalia.trimmed())
            for (int j = i + 1; j < righe.size(); ++j)
                if (!righe[j].trimmed().isEmpty())
                    return righe[j].trimmed();
    return "<missing " + didascalia + ">";
}

// The text of a PDF; `modo` "-raw" keeps the order in which it was written.
QString pdfTesto(const QString& pdf, const QString& modo = QString())
{
    QProcess p;
    // The filter removes an empty `modo`, which would otherwise reach pdftotext as an empty
    // argument and be taken for a file name. The final "-" sends the text to standard output.
    p.start(QStandardPaths::findExecutable("pdftotext"), QStringList{modo, pdf, "-"}.filter(QRegularExpression(".")));
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList messaggi(const FintoModale& modale)
{
    // One entry per recorded dialog, "title: text", in the order shown. The print dialog has no
    // text of its own and appears as "Impostazioni di stampa: ", so a comparison of the whole list
    // also proves when, and whether, it opened.
    QStringList testi;
    for (const FintoModale::Box& b : modale.visti())
        testi << b.titolo + ": " + b.testo;
    return testi;
}

FintoModale::Azione password(const QString& testo)
{
    // The text is captured by value because the action runs later, when the input dialog opens,
    // after this function has returned.
    return [testo](QDialog* d) {
        qobject_cast<QInputDialog*>(d)->setTextValue(testo);
        return int(QDialog::Accepted);
    };
}

// Output to PDF, as on a machine without a printer: each job writes a file
// of its own in the documents folder of the working directory.
void senzaStampante(NVStampante* s)
{
    // Changes the printer object that the engine goes on using, so it is called once per
    // NVStampante, before its first job.
    s->getPrinter()->setOutputFormat(QPrinter::PdfFormat);
}

QString documento(const QString& nome)
{
    // Built from the current directory at the time of the call; it only names the file and does
    // not create the folder.
    return QDir::current().absoluteFilePath("documenti/" + nome);
}

QString salvato(const QString& nome)
{
    return "Informazioni: Documento salvato in " + documento(nome);
}

// In a shop whose company is set (NVTestDb::pronto): invoice 1, number 7 of 5 March 2026, for customer 1 of the shop.
void fattura(NVTestDb& db, const QByteArray& pezzi, const QByteArray& extra)
{
    // The company row is updated, not inserted, so it must exist already. The customer has a tax
    // code (cf) but no VAT number (piva), which selects the caption on the invoice.
    db.esegui("UPDATE aziende SET indirizzo='Via Roma 3', cap='10100', citta='Torino', provincia='TO', "
              "piva='01234567890', tel='011 123' WHERE aziendaID=1");
    db.esegui("INSERT INTO clienti (clienteID, nome, indirizzo, cap, citta, provincia, cf) VALUES "
              "(1, 'Bianchi Anna', 'Corso Italia 1', '20121', 'Milano', '', 'BNCNNA80A41F205X')");
    db.esegui("INSERT INTO fatture (fatturaID, clienteID, tipologia, scontrino, note, data_fattura, numero, anno) "
              "VALUES (1, 1, 'Calzature', '123', 'Consegna a mano', '2026-03-05', 7, 2026)");
    // Both arguments are raw lists of SQL value rows. An empty one skips its INSERT, since VALUES
    // with nothing after it is not valid SQL; this is how an invoice without lines is made.
    if (!pezzi.isEmpty())
        db.esegui("INSERT INTO articoli (articoloID, codice, descrizione, prezzo_pub, iva, stato, fatturato, "
                  "fatturaID) VALUES " +
                  pezzi);
    if (!extra.isEmpty())
        db.esegui("INSERT INTO fatture_elementi_extra (elementoID, fatturaID, articolo, descrizione, prezzo, iva) "
                  "VALUES " +
                  extra);
}

// In a shop whose company is set: D.D.T. 1, number 3 of 5 March 2026, to supplier 1.
void bolla(NVTestDb& db, const QByteArray& campi)
{
    db.esegui("INSERT INTO fornitori (fornitoreID, nome, indirizzo, cap, citta, provincia, piva) VALUES "
              "(1, 'Verdi Calzaturificio', 'Via Po 2', '47121', 'Forli', 'FC', '99999999999')");
    // Two return addresses of supplier 1: number 4 has a name, number 5 has none, for the case
    // where the supplier's name has to fill in.
    db.esegui("INSERT INTO indirizzi_reso (indir_resoID, fornitoreID, nome, indirizzo, cap, citta, provincia) VALUES "
              "(4, 1, 'Magazzino Nord', 'Via Resi 9', '20100', 'Milano', 'MI'), (5, 1, '', 'Via Altra 1', '40100', "
              "'Bologna', 'BO')");
    // vettore2 is left out on purpose of the column list, so that the middle carrier line of the
    // document is empty.
    db.esegui("INSERT INTO bolle (bollaID, fornitoreID, causale, aspetto, colli, peso_kg, vettore1, vettore3, note, "
              "data_bolla, numero, anno) VALUES (1, 1, 'Reso merce', 'Scatole', '2', '7.5', 'Corriere Rapido', "
              "'Terzo vettore', 'Fragile', '2026-03-05', 3, 2026)");
    // `campi` is the SET part of an UPDATE and may not be empty. It comes after the INSERT, so
    // callers name only the columns their case depends on.
    db.esegui("UPDATE bolle SET " + campi + " WHERE bollaID=1");
    // Pieces 42 and 43 go into the same table as the invoice's pieces; tests that call both
    // helpers give the invoice piece number 11.
    db.esegui("INSERT INTO articoli (articoloID, codice, descrizione, stato, bolla, bollaID) VALUES "
              "(42, 'A42', 'Stivale', 2, 1, 1), (43, 'A43', 'Sandalo', 2, 1, 1)");
}

int pagineInPdf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Counts page objects in the raw file. The [^s] keeps the /Pages tree node out of the count.
    // Latin-1 maps each byte to one character, so binary parts cannot break the search. A file
    // that cannot be opened gives -1, which no expected count equals.
    return static_cast<int>(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

// Texts with markup for the fields of a printed document, and the
// statements that store them. Each text is one of the four kinds of markup
// around a mark of its own, or a short one where the column is short.
class Segni
{
public:
    void segna(const QString& tabella, const QString& dove, const QStringList& colonne)
    {
        for (const QString& colonna : colonne) {
            // The number of texts so far gives both the mark and the form, so a mark is not
            // repeated within one Segni. After azienda() has stored five address texts, tel is
            // number 5: mark m05, form 5 % 4 = 1, giving "&lt;m05&amp;". That form would print as
            // "<m05&" if it were not escaped again.
            const QString mark = QString("m%1").arg(testi.size(), 2, 10, QChar('0'));
            static const QStringList forme{"<b>%1</b>", "&lt;%1&amp;", "<!--%1", "<script>%1"};
            corto(tabella, dove, colonna, forme[testi.size() % forme.size()].arg(mark));
        }
    }
    // A column of a few characters: the text as given.
    void corto(const QString& tabella, const QString& dove, const QString& colonna, const QString& testo)
    {
        // The four values are replaced in one call, so a % inside a text is not taken for a
        // placeholder. The text goes between single quotes as it is, so it may hold no apostrophe.
        istruzioni << QString("UPDATE %1 SET %2='%3' WHERE %4").arg(tabella, colonna, testo, dove);
        testi << testo;
    }
    // Address columns: postal code and province are short.
    void indirizzo(const QString& tabella, const QString& dove, const QString& cap, const QString& provincia)
    {
        // Always adds five texts, two of them without a mark; the caller picks short ones that
        // differ from the other address on the same page, so that a missing one can be told apart.
        segna(tabella, dove, {"nome", "indirizzo", "citta"});
        corto(tabella, dove, "cap", cap);
        corto(tabella, dove, "provincia", provincia);
    }
    void azienda()
    {
        indirizzo("aziende", "aziendaID=1", "<!--c", "<b");
        segna("aziende", "aziendaID=1", {"tel", "fax", "cell", "cf"});
        corto("aziende", "aziendaID=1", "piva", "<script>P");
    }

    // The two lists grow together: statement n stores text n. The statements are UPDATEs, so the
    // rows must exist before they are run.
    QStringList istruzioni;
    QStringList testi;
};

} // namespace

class TstNVDocumenti : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this slot after each test and each data row, so a clock fixed by one test does
    // not reach the next, even when that test ended early.
    void cleanup() { NVTempo::imposta({}); }
    void invoiceFiguresEqualTheForm_data();
    void invoiceFiguresEqualTheForm();
    void invoicePage();
    void markupPrintsAsText();
    void transportDocument_data();
    void transportDocument();
    void refusals_data();
    void refusals();
    void supplierList_data();
    void supplierList();
    void stockList();
    void stockListAsksTheWarehouseView();
    void servicesListFromItsGrid();
    void insertAndPrintToPdf();
    void insertAndPrintTransportDocument();
    void mainWindowCommandsReachTheJobs_data();
    void mainWindowCommandsReachTheJobs();
    void failedPrintSaysSo();
    void markupInEveryField_data();
    void markupInEveryField();
    void twoDocumentsTwoFiles();
    void printDialogProposesTheFreshName();
    void fourJobsFromTheMainWindow();
};

void TstNVDocumenti::invoiceFiguresEqualTheForm_data()
{
    QTest::addColumn<QByteArray>("pezzi");
    QTest::addColumn<QByteArray>("extra");
    // The four totals are in the order of the captions in invoiceFiguresEqualTheForm, which is
    // also the row order of the form's totals table: quantity, taxable amount, VAT, total.
    QTest::addColumn<QStringList>("totali");
    QTest::addColumn<QStringList>("aliquote");
    QTest::addColumn<int>("righe");
    // 22 %: 100.25 -> 22.055, half up 22.06; 10 %: 4.00; 4 %: 0.50
    QTest::newRow("mixed rates") << QByteArray("(11, 'A1', 'Decollete', '100.00', 22, 1, 1, 1), "
                                               "(12, 'A2', 'Mocassino', '0.25', 22, 1, 1, 1), "
                                               "(13, 'A3', 'Stivale', '40.00', 10, 1, 1, 1)")
                                 << QByteArray("(1, 1, 'RIP', 'Riparazione', '12.50', 4)")
                                 << QStringList{"4", "152.75", "26.56", "179.31"}
                                 << QStringList{"I.V.A. 4% (Euro): 0.50", "I.V.A. 10% (Euro): 4.00",
                                                "I.V.A. 22% (Euro): 22.06"}
                                 << 4;
    // Each row's VAT rounded once, the rate's the sum of its rows': 10 % on
    // 1.005, 2.115 and 0.005 is 3.14 (on the rate's 31.25 it would be 3.13).
    QTest::newRow("half cents row by row")
        << QByteArray("(31, 'H1', 'Sandalo', '10.05', 10, 1, 1, 1), (32, 'H2', 'Stivale', '21.15', 10, 1, 1, 1), "
                      "(33, 'H3', 'Ciabatta', '0.25', 22, 1, 1, 1)")
        << QByteArray("(1, 1, 'R', 'Riparazione', '12.50', 21), (2, 1, 'L', 'Lacci', '0.05', 10)")
        << QStringList{"5", "44.00", "5.83", "49.83"}
        << QStringList{"I.V.A. 10% (Euro): 3.14", "I.V.A. 21% (Euro): 2.63", "I.V.A. 22% (Euro): 0.06"} << 5;
    // Piece and extra row agree in number, code, description, price and rate. They come from
    // different tables and must stay two lines: 10.00 twice, and 2.20 of VAT twice.
    QTest::newRow("a piece and an extra row alike")
        << QByteArray("(5, 'X', 'Lucidatura', '10.00', 22, 1, 1, 1)")
        << QByteArray("(5, 1, 'X', 'Lucidatura', '10.00', 22)") << QStringList{"2", "20.00", "4.40", "24.40"}
        << QStringList{"I.V.A. 22% (Euro): 4.40"} << 2;
    // The amounts are 20.00 - 10.00 + 0.00 = 10.00, and 4% of -10.00 is -0.40, so the total is
    // 9.60. A rate is listed because a line uses it, not because its VAT is above zero.
    QTest::newRow("nil and negative VAT still listed")
        << QByteArray("(21, 'B1', 'Ciabatta', '20.00', 0, 1, 1, 1)")
        << QByteArray("(1, 1, 'S', 'Sconto', '-10.00', 4), (2, 1, 'O', 'Omaggio', '0.00', 10)")
        << QStringList{"3", "10.00", "-0.40", "9.60"}
        << QStringList{"I.V.A. 0% (Euro): 0.00", "I.V.A. 4% (Euro): -0.40", "I.V.A. 10% (Euro): 0.00"} << 3;
    QTest::newRow("no lines") << QByteArray() << QByteArray() << QStringList{"0", "0.00", "0.00", "0.00"}
                              << QStringList{} << 0;
}

// The figures on the page are the form's, line for line and to the cent.
void TstNVDocumenti::invoiceFiguresEqualTheForm()
{
    QFETCH(QByteArray, pezzi);
    QFETCH(QByteArray, extra);
    QFETCH(QStringList, totali);
    QFETCH(QStringList, aliquote);
    QFETCH(int, righe);
    NVTestDb db;
    QVERIFY(db.pronto());
    fattura(db, pezzi, extra);
    FintoModale modale;
    NVStampante s(nullptr);
    const std::optional<NVDocumentoFattura> d = s.leggiFattura("1");
    QVERIFY(d);
    QCOMPARE(d->righe.size(), righe);
    const QString testo = leggibile(d->html());
    const QStringList didascalie{
        "Totale Quantità:", "Totale Imponibile (Euro):", "Totale I.V.A. (Euro):", "Totale Fattura (Euro):"};
    QStringList stampati;
    for (const QString& didascalia : didascalie)
        stampati << sotto(testo, didascalia);
    QCOMPARE(stampati, totali);
    QStringList voci;
    // Only the lines of the rates begin with "I.V.A. "; the column heading is "IVA" and the sum
    // begins with "Totale". The amount is the next text under the caption, joined here so that
    // rate and amount are compared as one.
    for (const QString& riga : testo.split('\n'))
        if (riga.startsWith("I.V.A. "))
            voci << riga.trimmed() + " " + sotto(testo, riga);
    QCOMPARE(voci, aliquote);
    // Line numbers stand alone on their text lines. All from 1 to `righe` must be there and the
    // next one must not, which for an invoice without lines means that not even "1." appears.
    for (int n = 1; n <= righe; ++n)
        QVERIFY2(testo.contains(QString("\n%1.\n").arg(n)), qPrintable(QString::number(n)));
    QVERIFY(!testo.contains(QString("\n%1.\n").arg(righe + 1)));

    // The form loads the same invoice from the database by itself. Its totals are compared with
    // the same expected list as the page, so page and form cannot drift apart unnoticed.
    NVFattura modulo(nullptr);
    modulo.visRighe("1");
    QStringList delModulo;
    for (int r = 0; r < modulo.tabellaTotali->rowCount(); ++r)
        delModulo << modulo.tabellaTotali->item(r, 1)->text();
    QCOMPARE(delModulo, totali);
    QCOMPARE(modulo.tabellaRighe->rowCount(), righe);
    QCOMPARE(messaggi(modale), QStringList());
}

// The blocks of the page in order, with the shop, the customer and the lines.
void TstNVDocumenti::invoicePage()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    fattura(db, "(42, 'A42', 'Decollete', '99.50', 22, 1, 1, 1), (43, 'A43', 'Zoccolo', '10.00', 22, 1, 1, 1)",
            "(1, 1, 'RIP', 'Riparazione', '5.00', 22)");
    db.esegui("INSERT INTO clienti (clienteID, nome, piva, cf) VALUES (2, 'Ditta Srl', '12345678901', 'XX')");
    // This invoice has a date that does not exist, 30 February, and a customer with both a VAT
    // number and a tax code.
    db.esegui("INSERT INTO fatture (fatturaID, clienteID, data_fattura, numero) VALUES (2, 2, '2026-02-30', 8)");
    FintoModale modale;
    NVStampante s(nullptr);
    const std::optional<NVDocumentoFattura> d = s.leggiFattura("1");
    QVERIFY(d);
    const QString html = d->html();
    const QString testo = leggibile(html);
    const QStringList attese{"Calzature Rossi",
                             "Via Roma 3",
                             "10100 Torino (TO)",
                             "P.IVA 01234567890",
                             "Tel. 011 123",
                             "Fax",
                             "Cell.",
                             "Fattura/Invoice",
                             "N. 7 del 05 marzo 2026",
                             "Tipologia merce:",
                             "Calzature",
                             "Scontrino numero:",
                             "123",
                             "Cliente:",
                             "Bianchi Anna",
                             "Corso Italia 1",
                             "20121 Milano ()",
                             "Codice Fiscale: BNCNNA80A41F205X",
                             "N.",
                             "Codice",
                             "Articolo",
                             "Descrizione",
                             "Q.tà",
                             "Prezzo",
                             "IVA",
                             "Importo",
                             "1.",
                             "42",
                             "A42",
                             "Decollete",
                             "1",
                             "99.50",
                             "22%",
                             "99.50",
                             "2.",
                             "1",
                             "RIP",
                             "Riparazione",
                             "1",
                             "5.00",
                             "22%",
                             "5.00",
                             "3.",
                             "43",
                             "A43",
                             "Zoccolo",
                             "Note:",
                             "Consegna a mano"};
    QStringList righe;
    for (const QString& r : testo.split('\n'))
        if (!r.trimmed().isEmpty())
            righe << r.trimmed();
    // Each search starts after the previous match, so values that occur twice, such as "1" and
    // "99.50", must occur twice and in order. Other lines may lie between two matches without
    // failing the test.
    int dove = 0;
    for (const QString& attesa : attese) {
        const int trovata = righe.indexOf(attesa, dove);
        QVERIFY2(trovata >= 0, qPrintable(attesa));
        dove = trovata + 1;
    }
    QVERIFY(!testo.contains("C.F."));
    QVERIFY(html.contains("<img src=\"pic/logo.png\">"));
    QVERIFY(html.contains("<tr bgcolor=#dddddd><td width=5%><font size=1>2.</font></td>"));
    QVERIFY(html.contains("<tr><td width=5%><font size=1>3.</font></td>"));
    // a company taxed by its P.IVA, and a date that is none
    const std::optional<NVDocumentoFattura> seconda = s.leggiFattura("2");
    QVERIFY(seconda);
    const QString altra = leggibile(seconda->html());
    // When the customer has both numbers, the VAT number is printed and the tax code is left out.
    // The impossible date leaves the place after "del" blank without stopping the document.
    QVERIFY(altra.contains("Partita I.V.A.: 12345678901"));
    QVERIFY(!altra.contains("Codice Fiscale"));
    QVERIFY(altra.contains("N. 8 del \n") || altra.contains("N. 8 del\n"));
    QCOMPARE(messaggi(modale), QStringList());
}

// Whatever the shop typed prints as typed, and the page stays whole.
void TstNVDocumenti::markupPrintsAsText()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    fattura(db, "(11, '<i>A1', '<b>Grassetto</b> & co <!-- nascosto', '10.00', 22, 1, 1, 1)",
            "(1, 1, 'X&Y', 'Riga <script>', '1.00', 22)");
    db.esegui("UPDATE clienti SET nome='Rossi & <i>Figli</i>' WHERE clienteID=1");
    // The SQL text holds a backslash and an n; the note must reach the page as two lines, with
    // <br> between them, while the rest of the markup is escaped. The break therefore has to be
    // added after the escaping, or it would itself be printed as text.
    db.esegui("UPDATE fatture SET note='Prima riga\\nSeconda <riga> & fine' WHERE fatturaID=1");
    FintoModale modale;
    NVStampante s(nullptr);
    const std::optional<NVDocumentoFattura> d = s.leggiFattura("1");
    QVERIFY(d);
    const QString html = d->html();
    QVERIFY(html.contains("&lt;b&gt;Grassetto&lt;/b&gt; &amp; co &lt;!-- nascosto"));
    QVERIFY(html.contains("Prima riga<br>Seconda &lt;riga&gt; &amp; fine"));
    // An open comment mark would hide everything after it on the page. The total checked further
    // down, 10.00 + 1.00 plus 2.20 + 0.22 of VAT = 13.42, stands after the lines and so proves
    // that the page goes on to its end.
    QVERIFY(!html.contains("<!--"));
    QVERIFY(!html.contains("<script>"));
    const QString testo = leggibile(html);
    for (const char* t : {"<b>Grassetto</b> & co <!-- nascosto", "<i>A1", "X&Y", "Riga <script>",
                          "Rossi & <i>Figli</i>", "Prima riga\nSeconda <riga> & fine"})
        QVERIFY2(testo.contains(t), t);
    QCOMPARE(sotto(testo, "Totale Fattura (Euro):"), QString("13.42"));

    bolla(db, "note='<b>a</b>\\nb & c'");
    db.esegui("UPDATE fornitori SET nome='Verdi <&> Figli'");
    const std::optional<NVDocumentoBolla> b = s.leggiBolla("1");
    QVERIFY(b);
    const QString ddt = b->html();
    QVERIFY(ddt.contains("Verdi &lt;&amp;&gt; Figli"));
    QVERIFY(ddt.contains("&lt;b&gt;a&lt;/b&gt;<br>b &amp; c"));
    QCOMPARE(messaggi(modale), QStringList());
}

void TstNVDocumenti::transportDocument_data()
{
    QTest::addColumn<QByteArray>("campi");
    QTest::addColumn<QStringList>("luogo");
    QTest::addColumn<QString>("mezzo");
    QTest::addColumn<QString>("porto");
    // indir_resoID 0 means the supplier's own address and prints "Idem". For `mezzo` 1, 2 and 3
    // stand for Mittente, Vettore and Destinatario, for `porto` 1 and 2 for Franco and Assegnato.
    QTest::newRow("to the supplier's own address")
        << QByteArray("indir_resoID=0, mezzo=2, porto=1") << QStringList{"Idem"} << "Vettore"
        << "Franco";
    QTest::newRow("to a return address") << QByteArray("indir_resoID=4, mezzo=1, porto=2")
                                         << QStringList{"Magazzino Nord", "Via Resi 9", "20100 Milano (MI)"}
                                         << "Mittente"
                                         << "Assegnato";
    // The address row has no name, so the supplier's name is printed above it and the block keeps
    // its three lines.
    QTest::newRow("to a return address without a name")
        << QByteArray("indir_resoID=5, mezzo=3, porto=1")
        << QStringList{"Verdi Calzaturificio", "Via Altra 1", "40100 Bologna (BO)"} << "Destinatario"
        << "Franco";
    // A code outside the known ones prints as its number and does not stop the document.
    QTest::newRow("codes of no known kind")
        << QByteArray("indir_resoID=0, mezzo=7, porto=9") << QStringList{"Idem"} << "7"
        << "9";
}

void TstNVDocumenti::transportDocument()
{
    QFETCH(QByteArray, campi);
    QFETCH(QStringList, luogo);
    QFETCH(QString, mezzo);
    QFETCH(QString, porto);
    NVTestDb db;
    QVERIFY(db.pronto());
    bolla(db, campi);
    FintoModale modale;
    NVStampante s(nullptr);
    const std::optional<NVDocumentoBolla> d = s.leggiBolla("1");
    QVERIFY(d);
    // Each line is trimmed before the text is joined again, because the checks below compare
    // several lines at once and a trailing blank would break them.
    QStringList righe;
    for (const QString& riga : leggibile(d->html()).split('\n'))
        righe << riga.trimmed();
    const QString testo = righe.join('\n');
    QCOMPARE(sotto(testo, "Trasporto a mezzo:"), mezzo);
    QCOMPARE(sotto(testo, "Porto:"), porto);
    QCOMPARE(sotto(testo, "Luogo di destinazione:"), luogo.first());
    QVERIFY(testo.contains(luogo.join('\n')));
    QCOMPARE(sotto(testo, "Mittente:"), QString("Calzature Rossi"));
    QVERIFY(testo.contains("Verdi Calzaturificio\nVia Po 2\n47121 Forli (FC)"));
    QVERIFY(!testo.contains("99999999999")); // no tax number for the recipient
    QVERIFY(testo.contains("Documento di trasporto\nN. 3 del 05 marzo 2026"));
    QCOMPARE(sotto(testo, "Causale del trasporto:"), QString("Reso merce"));
    // A line consists of its number, the piece's number, code, description and quantity. No amount
    // follows, and the check for "Euro" below confirms that the document shows no prices.
    QVERIFY(testo.contains("1.\n42\nA42\nStivale\n1\n"));
    QVERIFY(testo.contains("2.\n43\nA43\nSandalo\n1\n"));
    QCOMPARE(sotto(testo, "Aspetto esteriore dei beni:"), QString("Scatole"));
    QCOMPARE(sotto(testo, "N. colli:"), QString("2"));
    QCOMPARE(sotto(testo, "Peso:"), QString("7.5"));
    QCOMPARE(sotto(testo, "Note:"), QString("Fragile"));
    // three carrier lines, the empty one too
    QVERIFY(testo.contains("Corriere Rapido\n\nTerzo vettore"));
    QVERIFY(testo.contains("Firma conducente:"));
    QVERIFY(testo.contains("Firma destinatario:"));
    QVERIFY(!testo.contains("destintario"));
    QVERIFY(!testo.contains("Euro"));
    QCOMPARE(messaggi(modale), QStringList());
}

void TstNVDocumenti::refusals_data()
{
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QByteArray>("preparazione");
    QTest::addColumn<QString>("messaggio");
    const QString nulla = "Avviso: Nulla da stampare!\nStampa non avviata!";
    const QString azienda = "Avviso: Errore di stampa, dati tua azienda errati!\nStampa non avviata!";
    QTest::newRow("no such invoice") << "fattura"
                                     << "99" << QByteArray() << nulla;
    QTest::newRow("no invoice key") << "fattura"
                                    << "" << QByteArray() << nulla;
    // Invoice 1 exists, and a key pasted into the SQL as text would find it. The key must count as
    // no number and match nothing.
    QTest::newRow("a key that is no number") << "fattura"
                                             << "1' OR '1'='1" << QByteArray() << nulla;
    QTest::newRow("customer gone") << "fattura"
                                   << "1" << QByteArray("DELETE FROM clienti")
                                   << "Avviso: Errore di stampa, cliente errato!\nStampa non avviata!";
    QTest::newRow("invoice without company") << "fattura"
                                             << "1" << QByteArray("DELETE FROM aziende") << azienda;
    QTest::newRow("no such D.D.T.") << "bolla"
                                    << "2" << QByteArray() << nulla;
    QTest::newRow("supplier gone") << "bolla"
                                   << "1" << QByteArray("DELETE FROM fornitori")
                                   << "Avviso: Errore di stampa, fornitore errato!\nStampa non avviata!";
    // The number is neither 0 nor that of a stored address. The document is refused, since
    // printing "Idem" instead would send the goods to the wrong place.
    QTest::newRow("return address gone")
        << "bolla"
        << "1" << QByteArray("UPDATE bolle SET indir_resoID=77")
        << "Avviso: Errore di stampa, indirizzo di destinazione errato!\nStampa non avviata!";
    QTest::newRow("D.D.T. without company") << "bolla"
                                            << "1" << QByteArray("DELETE FROM aziende") << azienda;
}

// A document that cannot be read whole says why, and opens no print dialog.
void TstNVDocumenti::refusals()
{
    QFETCH(QString, documento);
    QFETCH(QString, chiave);
    QFETCH(QByteArray, preparazione);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(db.pronto());
    fattura(db, "(11, 'A1', 'Decollete', '10.00', 22, 1, 1, 1)", QByteArray());
    bolla(db, "indir_resoID=0");
    // Runs after both documents are stored, so each case takes one needed row away from an
    // otherwise complete shop.
    if (!preparazione.isEmpty())
        db.esegui(preparazione);
    FintoModale modale;
    NVStampante s(nullptr);
    if (documento == "fattura")
        s.stampaFattura(chiave);
    else
        s.stampaBolla(chiave);
    // No answer is queued, and the list must hold the refusal alone: had the print dialog opened,
    // it would be a second entry.
    QCOMPARE(messaggi(modale), QStringList{messaggio});
    QCOMPARE(modale.ultimo().icona, QMessageBox::Warning);
}

void TstNVDocumenti::supplierList_data()
{
    QTest::addColumn<QStringList>("riga");
    QTest::addColumn<QStringList>("celle");
    auto riga = [](std::initializer_list<std::pair<int, QString>> valori) {
        // Fifteen empty columns as in the supplier grid, with name and address filled in. Each
        // case then sets only the columns it is about; column 0 stays empty and does not appear in
        // the cells.
        QStringList r(15);
        r[1] = "Rossi";
        r[2] = "Via Po 1   10100 Torino (TO)";
        for (const auto& [c, v] : valori)
            r[c] = v;
        return r;
    };
    QTest::newRow("all parts")
        << riga({{3, "Italia"},
                 {4, "011"},
                 {5, "012"},
                 {6, "333"},
                 {7, "0123"},
                 {8, "a@b.it"},
                 {9, "b.it"},
                 {10, "Banca X"},
                 {11, "1"},
                 {12, "2"},
                 {13, "C"},
                 {14, "99"}})
        << QStringList{"Rossi", "Via Po 1   10100 Torino (TO) [Italia]",     "Tel. 011\nFax 012\nCell 333",
                       "0123",  "Banca X\nABI: 1\nCAB: 2\nCIN: C\nC C:  99", "Email: a@b.it\nSito web: b.it"};
    // Later parts bring their own line break even when the parts before them are missing, so a
    // cell may begin with an empty line. Missing parts in between add none: with neither telephone
    // nor fax there is one break before "Cell 333", not two.
    QTest::newRow("first parts missing") << riga({{6, "333"}, {11, "1"}, {9, "b.it"}})
                                         << QStringList{"Rossi",      "Via Po 1   10100 Torino (TO)",
                                                        "\nCell 333", "",
                                                        "\nABI: 1",   "\nSito web: b.it"};
    QTest::newRow("telephone only") << riga({{4, "011"}})
                                    << QStringList{"Rossi", "Via Po 1   10100 Torino (TO)", "Tel. 011", "", "", ""};
    QTest::newRow("markup") << riga({{1, "A&B <b>"}, {3, "<Italia>"}})
                            << QStringList{"A&B <b>", "Via Po 1   10100 Torino (TO) [<Italia>]", "", "", "", ""};
}

// The supplier list's cells, each row as the grid's, its parts on lines of
// their own; the texts stay as typed, for the list is drawn as plain text.
void TstNVDocumenti::supplierList()
{
    QFETCH(QStringList, riga);
    QFETCH(QStringList, celle);
    // The row is passed twice, to show that a cell is built afresh for each row and nothing is
    // carried over from the one before.
    const NVTabellaStampa tabella = NVDocumentoListe::fornitori({riga, riga});
    QCOMPARE(tabella.righe, (QList<QStringList>{celle, celle}));
    QStringList titoli;
    for (const NVTabellaStampa::Colonna& c : tabella.colonne)
        titoli << c.titolo;
    QCOMPARE(titoli,
             (QStringList{"Nome:", "Indirizzo:", "Tel./Fax/Cell:", "PIva/C.F.:", "Dati bancari:", "Dati web:"}));
}

// The stock list carries purchase prices only while the warehouse view shows
// them; leaving the view hides them again.
void TstNVDocumenti::stockList()
{
    // File names go down to the minute. With the clock standing still, the second and third print
    // get the same name and are told apart by " (2)" and " (3)".
    NVTempo::imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 5, 30)); });
    NVTestDb db;
    QVERIFY(db.pronto());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Verdi & Figli')");
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, misura, prezzo, prezzo_pub, iva) "
              "VALUES (123, 1, 'A1', 'Decollete', '38', '10.00', '89.90', 20), "
              "(1234567890, 1, 'A2', 'Stivale', '40', '20.00', '120.00', 22)");
    FintoModale modale;
    NVFinestra finestra;
    NVStampante* s = finestra.findChild<NVStampante*>();
    NVScarico* scarico = finestra.getNVScaricoP();
    senzaStampante(s);
    // Queues the acceptance, triggers the menu action and reads the file back. The caller must
    // know the name in advance, so the calls depend on each other's order.
    auto stampa = [&](const QString& nome) {
        modale.rispondi(QDialog::Accepted);
        finestra.findChild<QAction*>("azioneStampaMagazzino")->trigger();
        return pdfTesto(documento(nome));
    };
    auto apri = [&] {
        finestra.scaricoMerce();
        scarico->checkData->setChecked(true);
        QCOMPARE(scarico->tabella->rowCount(), 2);
    };
    apri();
    QString testo = stampa("Magazzino 2026-12-14 10.05.pdf");
    // The article number is printed with ten digits, so 123 becomes 0000000123 and 1234567890
    // stays as it is.
    for (const char* t : {"Codice a barre:", "0000000123", "1234567890", "Decollete", "Verdi & Figli", "38",
                          "Prezzo:", "89.90", "120.00"})
        QVERIFY2(testo.contains(t), t);
    // With purchase prices hidden, neither their columns nor the totals may appear, and 10.00, the
    // purchase price of the first article, must not be found anywhere.
    for (const char* t : {"Prezzo acq.:", "I.V.A.:", "Totale", "10.00"})
        QVERIFY2(!testo.contains(t), t);

    // The answer is queued before the action is switched on, because switching it on is what opens
    // the password dialog.
    modale.rispondi(password("norvel"));
    finestra.findChild<QAction*>("azionePrezzoAcquisto")->setChecked(true);
    QVERIFY(finestra.passwordChecked());
    // 10.00 at 20% gives 2.00 and 20.00 at 22% gives 4.40: 30.00 plus 6.40 is 36.40. The printed
    // total must equal the one in the view's information bar.
    const QString ivato = scarico->barraInfo->valori[4]->text();
    QCOMPARE(ivato, QString("36.40"));
    testo = stampa("Magazzino 2026-12-14 10.05 (2).pdf");
    for (const char* t : {"Prezzo acq.:", "I.V.A.:", "10.00", "20%", "22%", "Totale (Euro):", "30.00",
                          "Totale I.V.A. (Euro):", "6.40", "Totale ivato (Euro):", "36.40"})
        QVERIFY2(testo.contains(t), t);
    // The list shows one kind of price or the other; the selling price disappears while purchase
    // prices are shown.
    QVERIFY(!testo.contains("89.90"));

    // Going back to the main menu takes the permission away. On return the prices are hidden
    // without further action, and the third print must be like the first.
    finestra.menuPrincipale();
    QVERIFY(!finestra.passwordChecked());
    apri();
    QVERIFY(scarico->prezziNascosti);
    testo = stampa("Magazzino 2026-12-14 10.05 (3).pdf");
    QVERIFY(testo.contains("89.90"));
    QVERIFY(!testo.contains("Prezzo acq.:"));
    QCOMPARE(messaggi(modale).filter("Informazioni: Stampa magazzino in corso!").size(), 3);
    QCOMPARE(messaggi(modale).filter("Errore").size(), 0);
}

// The engine learns about purchase prices from the warehouse view handed to
// it, without a main window around either.
void TstNVDocumenti::stockListAsksTheWarehouseView()
{
    NVTempo::imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 5, 30)); });
    NVTestDb db;
    QVERIFY(db.pronto());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Verdi')");
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, misura, prezzo, prezzo_pub, iva) "
              "VALUES (123, 1, 'A1', 'Decollete', '38', '10.00', '89.90', 20)");
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.checkData->setChecked(true);
    NVStampante s(nullptr);
    senzaStampante(&s);
    auto stampa = [&](const NVPrezziAcquisto* acquisto, const QString& nome) {
        modale.rispondi(QDialog::Accepted);
        // The view is passed apart from the table, as an NVPrezziAcquisto, and is asked at each
        // print whether purchase prices are visible. Nothing has to be told to the engine when
        // that changes.
        s.stampaMagazzino(scarico.tabella, acquisto);
        return pdfTesto(documento(nome));
    };
    QString testo = stampa(&scarico, "Magazzino 2026-12-14 10.05.pdf");
    QVERIFY(testo.contains("89.90"));
    QVERIFY(!testo.contains("Prezzo acq.:"));
    modale.rispondi(password("norvel"));
    // Despite its name, the call leads through the password dialog to prices that are visible, as
    // the next line confirms. For 10.00 at 20% the total with VAT is then 12.00.
    scarico.hidePrezzo(true);
    QVERIFY(scarico.prezziAcquistoVisibili());
    testo = stampa(&scarico, "Magazzino 2026-12-14 10.05 (2).pdf");
    for (const char* t : {"Prezzo acq.:", "10.00", "20%", "Totale ivato (Euro):", "12.00"})
        QVERIFY2(testo.contains(t), t);
    QVERIFY(!testo.contains("89.90"));
    // Without a view to ask, the list falls back to selling prices, even though the view itself is
    // showing purchase prices at this moment.
    testo = stampa(nullptr, "Magazzino 2026-12-14 10.05 (3).pdf");
    QVERIFY(testo.contains("89.90"));
    QVERIFY(!testo.contains("Prezzo acq.:"));
}

// The services list prints the grid's rows with the moment it was printed.
void TstNVDocumenti::servicesListFromItsGrid()
{
    // A day, month and hour of one digit check the leading zeros in both the heading and the file
    // name.
    NVTempo::imposta([] { return QDateTime(QDate(2009, 3, 3), QTime(9, 5, 7)); });
    NVTestDb db;
    QVERIFY(db.pronto());
    db.esegui("INSERT INTO servizi (articolo, descrizione, prezzo, iva, note) VALUES "
              "('RIP', 'Riparazione <tacco>', '12.50', 20, 'Entro 2 giorni'), ('LUC', 'Lucidatura', '3.00', 22, '')");
    FintoModale modale;
    NVGrigliaSer griglia(nullptr);
    griglia.visServizi();
    QCOMPARE(griglia.tabella->rowCount(), 2);
    NVStampante s(nullptr);
    senzaStampante(&s);
    modale.rispondi(QDialog::Accepted);
    s.stampaServizi(griglia.tabella);
    const QString nome = "Servizi 2009-03-03 09.05.pdf";
    QCOMPARE(messaggi(modale),
             (QStringList{"Impostazioni di stampa: ", "Informazioni: Stampa lista Servizi in corso!", salvato(nome)}));
    const QString testo = pdfTesto(documento(nome));
    // The price with VAT is worked out per row: 12.50 with 20% is 15.00, and 3.00 with 22% is
    // 3.66. The description in angle brackets must print as typed.
    for (const char* t : {"Lista servizi alla data: 03-03-2009 ore 09:05:07", "Codice:", "Prezzo ivato:",
                          "Riparazione <tacco>", "12.50", "20%", "15.00", "Entro 2 giorni", "Lucidatura", "3.66"})
        QVERIFY2(testo.contains(t), qPrintable(QString(t) + " in " + testo));
    // an empty grid prints nothing
    QTableWidget vuota(0, 7);
    modale.svuota();
    s.stampaServizi(&vuota);
    s.stampaFornitori(&vuota);
    QCOMPARE(messaggi(modale), QStringList(2, "Avviso: Nulla da stampare!\nStampa non avviata!"));
}

// "Inserisci e stampa fattura" saves, then prints the invoice just numbered,
// with the totals the form showed; after an edit it prints the invoice edited.
void TstNVDocumenti::insertAndPrintToPdf()
{
    NVTempo::imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30, 15)); });
    NVTestDb db;
    QVERIFY(db.pronto());
    db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (1, 'Rossi Mario')");
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Verdi')");
    // Number 5 is already used in 2026, so the form must propose 6. The pieces below carry the
    // date of the fixed clock as their day of sale.
    db.esegui("INSERT INTO fatture (clienteID, numero, anno, data_fattura) VALUES (1, 5, 2026, '2026-01-10')");
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, prezzo_pub, iva, stato, data_sr) "
              "VALUES (11, 1, 'A1', 'Decollete', '100.00', 20, 1, '2026-12-14'), "
              "(12, 1, 'A2', 'Mocassino', '0.25', 22, 1, '2026-12-14')");
    FintoModale modale;
    NVFinestra finestra;
    finestra.addFattura();
    NVFattura* f = finestra.findChild<NVFattura*>("moduloFattura");
    QCOMPARE(f->editNumero->text(), QString("6"));
    f->comboClienti->setCurrentIndex(f->comboClienti->findText("Rossi Mario"));
    modale.rispondi([](QDialog* d) {
        auto* p = qobject_cast<NVDialogFattura*>(d);
        if (!p)
            return int(QDialog::Rejected);
        // Goes from the last row up, so that rows leaving the list when added would not shift
        // those still to be visited. Closing with Rejected does not undo anything: the pieces are
        // handed over by the button, and the form must then show both.
        for (int r = p->tabella->rowCount() - 1; r >= 0; --r) {
            p->tabella->setCurrentCell(r, 0);
            p->pulsanteAggiungiSelezionato->click();
        }
        return int(QDialog::Rejected);
    });
    f->pulsanteAggiungi->click();
    QCOMPARE(f->tabellaRighe->rowCount(), 2);
    f->pulsanteTotali->click();
    // 100.00 with 20% is 120.00; 0.25 with 22% is 0.25 + 0.06 = 0.31. The total of 120.31 is kept
    // to be looked for in both printed files.
    const QString totale = f->tabellaTotali->item(3, 1)->text();
    QCOMPARE(totale, QString("120.31"));
    senzaStampante(finestra.findChild<NVStampante*>());
    modale.svuota();
    // Three answers in the order the dialogs come: the question whether to save, the notice that
    // it is saved, the print dialog. Earlier messages were cleared, so mid(1) below skips only the
    // question.
    modale.rispondi(QMessageBox::Yes);
    modale.rispondi(QMessageBox::Ok);
    modale.rispondi(QDialog::Accepted);
    f->pulsanteInserisciStampa->click();
    QCOMPARE(messaggi(modale).mid(1), (QStringList{"Informazioni: Nuova fattura inserita",
                                                   "Impostazioni di stampa: ", "Informazioni: Stampa fattura in corso!",
                                                   salvato("Fattura 6-2026.pdf")}));
    // After saving, the form has already moved on to the next number. The print must use the
    // invoice just stored; a number taken from the form at that point would be 7.
    QCOMPARE(f->editNumero->text(), QString("7"));
    QVERIFY(QStandardPaths::findExecutable("pdftotext").size() > 0);
    const QString testo = pdfTesto(documento("Fattura 6-2026.pdf"));
    QVERIFY2(testo.contains("N. 6 del 14 dicembre 2026"), qPrintable(testo));
    QVERIFY(testo.contains("Rossi Mario"));
    QVERIFY(testo.contains("Totale Fattura (Euro):"));
    QVERIFY(testo.contains(totale));
    QVERIFY(!testo.contains("N. 7"));

    // "Salva modifiche e stampa" prints the invoice edited
    finestra.visFatture();
    QTableWidget* elenco = finestra.findChild<NVGrigliaFat*>("grigliaFat")->tabella;
    // The grid holds two invoices, so the row is found by its key in column 0 and not by position.
    // The current cell is what editFattura goes by.
    for (int r = 0; r < elenco->rowCount(); ++r)
        if (elenco->item(r, 0)->text() == f->getUltimaFatturaID())
            elenco->setCurrentCell(r, 1);
    finestra.editFattura();
    QCOMPARE(f->pulsanteInserisciStampa->text(), QString("Salva modifiche e stampa"));
    f->editTipologia->setText("Sandali & zoccoli");
    modale.svuota();
    modale.rispondi(QMessageBox::Yes);
    modale.rispondi(QMessageBox::Ok);
    modale.rispondi(QDialog::Accepted);
    f->pulsanteInserisciStampa->click();
    QCOMPARE(messaggi(modale).mid(1), (QStringList{"Informazioni: Fattura modificata e salvata!",
                                                   "Impostazioni di stampa: ", "Informazioni: Stampa fattura in corso!",
                                                   salvato("Fattura 6-2026 (2).pdf")}));
    // the first print stays as it was
    QVERIFY(pdfTesto(documento("Fattura 6-2026.pdf")) == testo);
    const QString modificata = pdfTesto(documento("Fattura 6-2026 (2).pdf"));
    QVERIFY2(modificata.contains("N. 6 del 14 dicembre 2026"), qPrintable(modificata));
    QVERIFY(modificata.contains("Sandali & zoccoli"));
    QVERIFY(modificata.contains(totale));
}

// "Inserisci e stampa D.D.T." saves, then prints the document just numbered.
void TstNVDocumenti::insertAndPrintTransportDocument()
{
    NVTempo::imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30, 15)); });
    NVTestDb db;
    QVERIFY(db.pronto());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome, indirizzo) VALUES (1, 'Verdi', 'Via Po 2')");
    // Number 4 is taken, so the document to be saved becomes number 5 and its file "DDT
    // 5-2026.pdf".
    db.esegui("INSERT INTO bolle (fornitoreID, numero, anno, data_bolla) VALUES (1, 4, 2026, '2026-01-10')");
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, misura, stato, data, ts) VALUES "
              "(11, 1, 'A1', 'Decollete', '38', 0, '2026-12-14', 1)");
    FintoModale modale;
    NVFinestra finestra;
    finestra.addBolla();
    NVBolla* b = finestra.findChild<NVBolla*>("moduloBolla");
    b->comboFornitori->setCurrentIndex(b->comboFornitori->findText("Verdi"));
    b->editCausale->setText("Reso per difetto");
    b->editAspetto->setText("Scatole");
    b->editColli->setText("1");
    // The action adds the listed pieces with the dialog's own button and then closes it. The cast
    // guards against some other dialog coming first: that one is only rejected, and the row count
    // below then fails.
    modale.rispondi([](QDialog* d) {
        auto* p = qobject_cast<NVDialogBolla*>(d);
        if (!p)
            return int(QDialog::Rejected);
        for (int r = 0; r < p->tabella->rowCount(); ++r) {
            p->tabella->setCurrentCell(r, 0);
            p->pulsanteAggiungiSelezionato->click();
        }
        return int(QDialog::Rejected);
    });
    b->pulsanteAggiungi->click();
    QCOMPARE(b->tabellaRighe->rowCount(), 1);
    senzaStampante(finestra.findChild<NVStampante*>());
    modale.svuota();
    // The same three dialogs as for an invoice: question, notice and print dialog, in this order.
    // Without the right number of answers the print would not be reached.
    modale.rispondi(QMessageBox::Yes);
    modale.rispondi(QMessageBox::Ok);
    modale.rispondi(QDialog::Accepted);
    b->pulsanteInserisciStampa->click();
    QCOMPARE(messaggi(modale).mid(1), (QStringList{"Informazioni: Nuovo D.D.T. inserito", "Impostazioni di stampa: ",
                                                   "Informazioni: Stampa bolla in corso!", salvato("DDT 5-2026.pdf")}));
    const QString testo = pdfTesto(documento("DDT 5-2026.pdf"));
    QVERIFY2(testo.contains("N. 5 del 14 dicembre 2026"), qPrintable(testo));
    // "Idem" is expected because no return address was chosen, so the goods go to the supplier's
    // own address.
    for (const char* t : {"Verdi", "Via Po 2", "Idem", "Reso per difetto", "Decollete", "Firma destinatario:"})
        QVERIFY2(testo.contains(t), t);
}

void TstNVDocumenti::mainWindowCommandsReachTheJobs_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QStringList>("attesi");
    // One entry alone: the job got as far as the print dialog and was cancelled there, so no
    // further message follows. A command without its data would show a warning in its place.
    const QStringList dialogo{"Impostazioni di stampa: "};
    QTest::newRow("invoice grid") << "printFattura" << dialogo;
    QTest::newRow("invoice shown") << "printFatturaSalvata" << dialogo;
    QTest::newRow("D.D.T. grid") << "printBolla" << dialogo;
    QTest::newRow("supplier grid") << "stampaFornitori" << dialogo;
    QTest::newRow("services grid") << "stampaServizi" << dialogo;
    QTest::newRow("stock") << "stampaMagazzino" << dialogo;
    // The customer command answers with a message and opens no print dialog, so the test queues no
    // answer for it.
    QTest::newRow("customer grid") << "stampaClienti"
                                   << QStringList{"Informazioni: Stampa lista clienti non ancora funzionante!"};
}

// Each print command of the main window reaches its job with its screen's data.
void TstNVDocumenti::mainWindowCommandsReachTheJobs()
{
    QFETCH(QString, comando);
    QFETCH(QStringList, attesi);
    NVTestDb db;
    QVERIFY(db.pronto());
    fattura(db, "(11, 'A1', 'Decollete', '10.00', 22, 1, 1, 1)", QByteArray());
    bolla(db, "indir_resoID=0");
    db.esegui("INSERT INTO servizi (articolo, descrizione) VALUES ('RIP', 'Riparazione')");
    // The piece sold with the invoice is put back into stock, under a supplier; otherwise the
    // warehouse view would have no such row to print.
    db.esegui("UPDATE articoli SET fornitoreID=1, stato=0, fatturato=0, fatturaID=0 WHERE articoloID=11");
    FintoModale modale;
    NVFinestra finestra;
    NVStampante* s = finestra.findChild<NVStampante*>();
    senzaStampante(s);
    auto scegli = [](QTableWidget* t) {
        QVERIFY(t->rowCount() > 0);
        t->setCurrentCell(0, 1);
    };
    if (comando == "printFattura") {
        finestra.visFatture();
        scegli(finestra.findChild<NVGrigliaFat*>("grigliaFat")->tabella);
    } else if (comando == "printFatturaSalvata") {
        // This command prints the invoice the form holds, not the one selected in the grid, so the
        // key is set on the form and the grid is not opened.
        finestra.findChild<NVFattura*>("moduloFattura")->setFatturaID("1");
    } else if (comando == "printBolla") {
        finestra.visBolle();
        scegli(finestra.findChild<NVGrigliaBol*>("grigliaBol")->tabella);
    } else if (comando == "stampaFornitori") {
        finestra.visFornitori();
    } else if (comando == "stampaServizi") {
        finestra.visServizi();
    } else if (comando == "stampaMagazzino") {
        finestra.scaricoMerce();
        finestra.getNVScaricoP()->checkData->setChecked(true);
    }
    // Drops whatever opening the screens has recorded, so that the comparison sees the command's
    // own messages only.
    modale.svuota();
    if (attesi == QStringList{"Impostazioni di stampa: "})
        modale.rispondi(QDialog::Rejected);
    // The command is called by name through Qt's meta-object. A slot renamed or removed makes the
    // call return false, which the compiler could not have noticed.
    QVERIFY(QMetaObject::invokeMethod(&finestra, comando.toLatin1().constData()));
    QCOMPARE(messaggi(modale), attesi);
    // The dialog was rejected, so no job may have left a file behind.
    QVERIFY(QDir("documenti").entryList(QDir::Files).isEmpty());
}

// A documents folder that cannot take the job says so, naming it, before
// the print dialog opens.
void TstNVDocumenti::failedPrintSaysSo()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    fattura(db, "(11, 'A1', 'Decollete', '10.00', 22, 1, 1, 1)", QByteArray());
    FintoModale modale;
    NVStampante s(nullptr);
    senzaStampante(&s);
    // a file where the documents folder should be: nothing can be written
    QVERIFY(QFile("documenti").open(QIODevice::WriteOnly));
    const QString cartella = QDir::current().absoluteFilePath("documenti");
    // The announced warning must really arrive: QTest fails a test whose expected message does not
    // come. Its ending is the operating system's text for a path that is not a directory.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable("Norvel: documento non salvato nella cartella " + cartella + ": Not a directory"));
    // An acceptance is waiting although none is expected to be used. Had the dialog opened, it
    // would be accepted and show up in the list of messages, which must hold the failure alone.
    modale.rispondi(QDialog::Accepted);
    s.stampaFattura("1");
    QCOMPARE(messaggi(modale), (QStringList{"Avviso: Stampa non riuscita!\nImpossibile salvare il documento nella "
                                            "cartella «" +
                                            cartella + "»:\ncontrolla che esista e che sia scrivibile."}));
}

void TstNVDocumenti::markupInEveryField_data()
{
    QTest::addColumn<QString>("lavoro");
    QTest::addColumn<QStringList>("istruzioni");
    QTest::addColumn<QStringList>("testi");
    const QString pezzo = "articoloID=11", extra = "elementoID=1";
    Segni fatturaCf;
    fatturaCf.azienda();
    fatturaCf.indirizzo("clienti", "clienteID=1", "<b>k", "<i");
    fatturaCf.segna("clienti", "clienteID=1", {"cf"});
    fatturaCf.segna("fatture", "fatturaID=1", {"tipologia", "scontrino", "note"});
    fatturaCf.segna("articoli", pezzo, {"codice", "descrizione"});
    fatturaCf.segna("fatture_elementi_extra", extra, {"articolo", "descrizione"});
    QTest::newRow("invoice, customer by tax code") << "fattura" << fatturaCf.istruzioni << fatturaCf.testi;
    // The invoice shows either the VAT number or the tax code, so one run cannot cover both
    // fields. This case sets the VAT number and leaves the other texts as they are.
    Segni fatturaPiva;
    fatturaPiva.corto("clienti", "clienteID=1", "piva", "<!--piva");
    QTest::newRow("invoice, customer by VAT number") << "fattura" << fatturaPiva.istruzioni << fatturaPiva.testi;

    Segni bolla;
    bolla.azienda();
    // Supplier and return address are both on the page. Their short texts differ, <b>f and <u
    // against <i>r and <s, so that one cannot pass for the other.
    bolla.indirizzo("fornitori", "fornitoreID=1", "<b>f", "<u");
    bolla.indirizzo("indirizzi_reso", "indir_resoID=4", "<i>r", "<s");
    bolla.segna("bolle", "bollaID=1",
                {"causale", "aspetto", "colli", "peso_kg", "vettore1", "vettore2", "vettore3", "note"});
    bolla.segna("articoli", "articoloID=42", {"codice", "descrizione"});
    QTest::newRow("D.D.T.") << "bolla" << bolla.istruzioni << bolla.testi;

    Segni magazzino;
    magazzino.segna("articoli", "articoloID=11", {"codice", "descrizione"});
    magazzino.corto("articoli", "articoloID=11", "misura", "<b>M");
    magazzino.segna("fornitori", "fornitoreID=1", {"nome"});
    QTest::newRow("stock list") << "magazzino" << magazzino.istruzioni << magazzino.testi;

    Segni fornitori;
    fornitori.indirizzo("fornitori", "fornitoreID=1", "<b>f", "<u");
    fornitori.segna("fornitori", "fornitoreID=1",
                    {"nazione", "tel", "fax", "cell", "cf", "email", "sitoweb", "banca", "abi", "cab", "cin", "cc"});
    // The list has one cell for VAT number or tax code. Supplier 1 has its VAT number emptied so
    // that the tax code shows, and supplier 2 shows a VAT number; together they cover both.
    fornitori.corto("fornitori", "fornitoreID=1", "piva", "");
    fornitori.corto("fornitori", "fornitoreID=2", "piva", "<!--piva");
    QTest::newRow("supplier list") << "fornitori" << fornitori.istruzioni << fornitori.testi;

    Segni servizi;
    servizi.segna("servizi", "servizioID=1", {"articolo", "descrizione", "note"});
    QTest::newRow("services list") << "servizi" << servizi.istruzioni << servizi.testi;

    Segni etichette;
    etichette.segna("articoli", "articoloID=11", {"codice", "descrizione"});
    etichette.corto("articoli", "articoloID=11", "misura", "<b>M");
    etichette.segna("fornitori", "fornitoreID=1", {"etichetta"});
    // Colour, sole, heel and season each have a label text in a table of their own. The condition
    // 1=1 changes every row, so the row the article refers to is among them.
    for (const char* opzione : {"colori", "fondi", "tacchi", "stagioni"})
        etichette.segna(opzione, "1=1", {"etichetta"});
    QTest::newRow("article labels") << "etichette" << etichette.istruzioni << etichette.testi;

    Segni intestAzi;
    // The address is set directly and not through azienda(): the headers are checked for e-mail
    // and web site, and telephone, fax and tax code are not expected on them.
    intestAzi.indirizzo("aziende", "aziendaID=1", "<!--c", "<b");
    intestAzi.segna("aziende", "aziendaID=1", {"email", "sitoweb"});
    intestAzi.corto("aziende", "aziendaID=1", "piva", "<script>P");
    QTest::newRow("own-company headers") << "intestAzi" << intestAzi.istruzioni << intestAzi.testi;
    Segni intestCli;
    intestCli.indirizzo("clienti", "clienteID=1", "<b>k", "<i");
    intestCli.segna("pref_stampante_in", "1=1", {"title_cli"});
    QTest::newRow("customer headers") << "intestCli" << intestCli.istruzioni << intestCli.testi;
    Segni intestFor;
    intestFor.indirizzo("fornitori", "fornitoreID=1", "<b>f", "<u");
    intestFor.segna("pref_stampante_in", "1=1", {"title_for"});
    QTest::newRow("supplier headers") << "intestFor" << intestFor.istruzioni << intestFor.testi;
}

// Whatever the shop typed, in any text field a printed document or sheet
// shows, prints as typed: markup, entities and comments included.
void TstNVDocumenti::markupInEveryField()
{
    QFETCH(QString, lavoro);
    QFETCH(QStringList, istruzioni);
    QFETCH(QStringList, testi);
    NVTempo::imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 5, 30)); });
    NVTestDb db;
    QVERIFY(db.pronto());
    fattura(db, "(11, 'A1', 'Decollete', '10.00', 22, 1, 1, 1)", "(1, 1, 'X', 'Riparazione', '1.00', 22)");
    bolla(db, "indir_resoID=4");
    // Gives piece 11 a supplier and all four options, so that a label has every field to show. The
    // rows for the options are inserted just below.
    db.esegui("UPDATE articoli SET fornitoreID=1, misura='38', coloreID=1, fondoID=1, taccoID=1, stagioneID=1 "
              "WHERE articoloID=11");
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (2, 'Neri')");
    db.esegui("INSERT INTO servizi (servizioID, articolo, descrizione) VALUES (1, 'RIP', 'Riparazione')");
    for (const char* opzione : {"colori", "fondi", "tacchi", "stagioni"})
        db.esegui(QString("INSERT INTO %1 (descrizione) VALUES ('x')").arg(opzione).toLatin1());
    db.esegui("UPDATE pref_varie SET usepreview='0'");
    // One label or header per row leaves the longest texts the most room, and 31 = 16 + 8 + 4 + 2
    // + 1 turns on all five optional fields of the label.
    db.esegui("UPDATE pref_stampante_et SET num_c=1, campi_vis=31");
    db.esegui("UPDATE pref_stampante_in SET num_c=1");
    // The marked texts go in last, as they change rows that the lines above have created.
    for (const QString& istruzione : istruzioni)
        QVERIFY(db.esegui(istruzione.toUtf8()));

    FintoModale modale;
    NVStampante s(nullptr);
    senzaStampante(&s);
    QString file;
    // For the stock list the acceptance is queued later, just before the print, because a window
    // and a view are opened first and might use up the answer.
    if (lavoro != "magazzino")
        modale.rispondi(QDialog::Accepted);
    if (lavoro == "fattura") {
        s.stampaFattura("1");
        file = "Fattura 7-2026.pdf";
    } else if (lavoro == "bolla") {
        s.stampaBolla("1");
        file = "DDT 3-2026.pdf";
    } else if (lavoro == "magazzino") {
        // Puts all pieces back into stock, so that piece 11 with its marked texts is in the
        // warehouse view.
        db.esegui("UPDATE articoli SET stato=0, fatturato=0, fatturaID=0");
        NVFinestra finestra;
        senzaStampante(finestra.findChild<NVStampante*>());
        finestra.scaricoMerce();
        finestra.getNVScaricoP()->checkData->setChecked(true);
        modale.rispondi(QDialog::Accepted);
        finestra.findChild<QAction*>("azioneStampaMagazzino")->trigger();
        file = "Magazzino 2026-12-14 10.05.pdf";
    } else if (lavoro == "fornitori" || lavoro == "intestFor") {
        NVGrigliaFor griglia(nullptr);
        griglia.visFornitori();
        if (lavoro == "fornitori")
            s.stampaFornitori(griglia.tabella);
        else
            s.stampaIntestFor(griglia.tabella);
        file = lavoro == "fornitori" ? "Fornitori 2026-12-14 10.05.pdf" : "Intestazioni fornitori 2026-12-14 10.05.pdf";
    } else if (lavoro == "servizi") {
        NVGrigliaSer griglia(nullptr);
        griglia.visServizi();
        s.stampaServizi(griglia.tabella);
        file = "Servizi 2026-12-14 10.05.pdf";
    } else if (lavoro == "etichette") {
        s.stampaEtichette(QStringList{"11"});
        file = "Etichette 2026-12-14 10.05.pdf";
    } else if (lavoro == "intestAzi") {
        s.stampaIntestAzi(nullptr);
        file = "Intestazioni azienda 2026-12-14 10.05.pdf";
    } else {
        NVGrigliaCli griglia(nullptr);
        griglia.visClienti();
        s.stampaIntestCli(griglia.tabella);
        file = "Intestazioni clienti 2026-12-14 10.05.pdf";
    }
    // Checked before the file is read, so a job that was refused fails here with its messages and
    // not as a list of missing texts.
    QCOMPARE(messaggi(modale).filter("Documento salvato in").size(), 1);
    // in the order written, and whole where a narrow column wrapped it
    const QString testo = pdfTesto(documento(file), "-raw").remove(QRegularExpression("\\s"));
    QVERIFY2(!testo.isEmpty(), qPrintable(file));
    // Blanks are taken out of the expected text as they were from the page, so a text wrapped
    // inside a narrow cell is still found in one piece. An entity must be found as typed, for
    // example "&lt;m05&amp;" and not "<m05&".
    for (const QString& t : testi)
        QVERIFY2(testo.contains(QString(t).remove(' ')), qPrintable(t + " missing in: " + testo));
    // The one queued answer must have been used, which shows that the print dialog really opened.
    QCOMPARE(modale.restanti(), 0);
}

// Two documents printed one after the other without a printer: two files,
// each named for its document and whole.
void TstNVDocumenti::twoDocumentsTwoFiles()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    fattura(db, "(11, 'A1', 'Decollete', '10.00', 22, 1, 1, 1)", QByteArray());
    bolla(db, "indir_resoID=0");
    FintoModale modale;
    NVStampante s(nullptr);
    // Set once for both jobs: the same engine and the same printer object are used twice, so a
    // file name left over from the invoice would show up in the second job.
    senzaStampante(&s);
    modale.rispondi(QDialog::Accepted);
    s.stampaFattura("1");
    modale.rispondi(QDialog::Accepted);
    s.stampaBolla("1");
    QCOMPARE(messaggi(modale), (QStringList{"Impostazioni di stampa: ", "Informazioni: Stampa fattura in corso!",
                                            salvato("Fattura 7-2026.pdf"), "Impostazioni di stampa: ",
                                            "Informazioni: Stampa bolla in corso!", salvato("DDT 3-2026.pdf")}));
    QCOMPARE(QDir("documenti").entryList(QDir::Files), (QStringList{"DDT 3-2026.pdf", "Fattura 7-2026.pdf"}));
    // One page each: the second document was not appended to the first, nor did it overwrite it.
    QCOMPARE(pagineInPdf(documento("Fattura 7-2026.pdf")), 1);
    QCOMPARE(pagineInPdf(documento("DDT 3-2026.pdf")), 1);
    const QString fattura = pdfTesto(documento("Fattura 7-2026.pdf"));
    QVERIFY(fattura.contains("Fattura/Invoice"));
    QVERIFY(fattura.contains("N. 7 del 05 marzo 2026"));
    // The invoice is read again after the D.D.T. was printed and must not contain any of its
    // heading.
    QVERIFY(!fattura.contains("Documento di trasporto"));
    const QString ddt = pdfTesto(documento("DDT 3-2026.pdf"));
    QVERIFY(ddt.contains("Documento di trasporto"));
    QVERIFY(ddt.contains("N. 3 del 05 marzo 2026"));
}

// The print dialog itself, shown and accepted as the user would: each job
// proposes its own file, and accepting it writes there.
void TstNVDocumenti::printDialogProposesTheFreshName()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    fattura(db, "(11, 'A1', 'Decollete', '10.00', 22, 1, 1, 1)", QByteArray());
    bolla(db, "indir_resoID=0");
    FintoModale modale;
    NVStampante s(nullptr);
    senzaStampante(&s);
    QStringList proposti;
    // Acts on the real print dialog: it is shown, the proposed path is read from its "filename"
    // field, and it is accepted as by the user. `proposti` is captured by reference, so the paths
    // collect across the three jobs.
    auto accetta = [&](QDialog* d) {
        d->show();
        proposti << d->findChild<QLineEdit*>("filename")->text();
        d->accept();
        d->hide();
        return d->result();
    };
    modale.rispondi(accetta);
    s.stampaFattura("1");
    modale.rispondi(accetta);
    s.stampaBolla("1");
    modale.rispondi(accetta);
    // The invoice is printed once more after another document. Its plain name is taken by now, so
    // the dialog must propose " (2)" and not the path of the last job.
    s.stampaFattura("1");
    QCOMPARE(proposti, (QStringList{documento("Fattura 7-2026.pdf"), documento("DDT 3-2026.pdf"),
                                    documento("Fattura 7-2026 (2).pdf")}));
    QCOMPARE(QDir("documenti").entryList(QDir::Files),
             (QStringList{"DDT 3-2026.pdf", "Fattura 7-2026 (2).pdf", "Fattura 7-2026.pdf"}));
    QVERIFY(pdfTesto(documento("Fattura 7-2026.pdf")).contains("Fattura/Invoice"));
    QVERIFY(pdfTesto(documento("DDT 3-2026.pdf")).contains("Documento di trasporto"));
}

// From the main window, with no printer: an invoice, a D.D.T., labels and the
// stock list leave four files, each named for what it holds.
void TstNVDocumenti::fourJobsFromTheMainWindow()
{
    NVTempo::imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 5, 30)); });
    NVTestDb db;
    QVERIFY(db.pronto());
    db.installaFile();
    fattura(db, "(11, 'A1', 'Decollete', '10.00', 22, 1, 1, 1)", QByteArray());
    bolla(db, "indir_resoID=0");
    // A piece in stock with a selling price and a size, besides the one sold with the invoice; it
    // serves both the label and the stock list.
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, prezzo_pub, misura) VALUES "
              "(77, 1, 'B7', 'Stivaletto', '59.00', '40')");
    FintoModale modale;
    NVFinestra finestra;
    senzaStampante(finestra.findChild<NVStampante*>());
    finestra.visFatture();
    // The print command works on the grid's current row, so one must be set before it is called;
    // the D.D.T. grid below is handled the same way.
    finestra.findChild<NVGrigliaFat*>("grigliaFat")->tabella->setCurrentCell(0, 1);
    modale.rispondi(QDialog::Accepted);
    QVERIFY(QMetaObject::invokeMethod(&finestra, "printFattura"));
    finestra.visBolle();
    finestra.findChild<NVGrigliaBol*>("grigliaBol")->tabella->setCurrentCell(0, 1);
    modale.rispondi(QDialog::Accepted);
    QVERIFY(QMetaObject::invokeMethod(&finestra, "printBolla"));
    finestra.scaricoMerce();
    NVScarico* scarico = finestra.getNVScaricoP();
    scarico->checkData->setChecked(true);
    // The row is found by the article's key, since its place in the list depends on the sorting of
    // the view. selectRow makes it the selection that the label command prints.
    for (int r = 0; r < scarico->tabella->rowCount(); ++r)
        if (scarico->tabella->chiave(r) == "77")
            scarico->tabella->selectRow(r);
    modale.rispondi(QDialog::Accepted); // the preview's " Avvia stampa"
    QVERIFY(QMetaObject::invokeMethod(&finestra, "stampaEtichette"));
    modale.rispondi(QDialog::Accepted);
    finestra.findChild<QAction*>("azioneStampaMagazzino")->trigger();

    const QStringList attesi{"DDT 3-2026.pdf", "Etichette 2026-12-14 10.05.pdf", "Fattura 7-2026.pdf",
                             "Magazzino 2026-12-14 10.05.pdf"};
    QCOMPARE(QDir("documenti").entryList(QDir::Files), attesi);
    // Four reports of a saved file for four commands, which together with the folder's contents
    // shows that no job replaced another's file.
    QCOMPARE(messaggi(modale).filter("Documento salvato in").size(), 4);
    QVERIFY(pdfTesto(documento("Fattura 7-2026.pdf")).contains("N. 7 del 05 marzo 2026"));
    QVERIFY(pdfTesto(documento("DDT 3-2026.pdf")).contains("N. 3 del 05 marzo 2026"));
    // The caption under the bar code is the number padded to ten digits, a dash and the check
    // value. For 77 that value would be (105 + 5*77) modulo 103 = 78; only the part before it is
    // checked here.
    QVERIFY(pdfTesto(documento("Etichette 2026-12-14 10.05.pdf")).contains("0000000077-"));
    QVERIFY(pdfTesto(documento("Magazzino 2026-12-14 10.05.pdf")).contains("Stivaletto"));
}

// The widget tests need a full QApplication, which this macro creates before the slots run. The
// .moc file is included because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TstNVDocumenti)
#include "tst_nvdocumenti.moc"
