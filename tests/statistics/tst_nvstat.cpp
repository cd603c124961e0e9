/*
 * Runs the shop's main window against a test database and compares the statistics screen with
 * figures worked out by hand. A test inserts rows, opens the window through Negozio, visits a
 * page, gives the password where purchase prices are needed, and reads the summary text, the chart
 * bars, the warehouse table or the PDF files written. Modal dialogs are answered by replies queued
 * beforehand, so a reply has to be in place before the click that opens its dialog. The clock
 * stands still, which makes dates, current-year sums and file names predictable.
 */
#include "FintoModale.h"
#include "NVBarraInfo.h"
#include "NVDenaro.h"
#include "NVFinestra.h"
#include "NVGrafico.h"
#include "NVIngombri.h"
#include "NVModelloMagazzino.h"
#include "NVScala.h"
#include "NVScarico.h"
#include "NVStampante.h"
#include "NVStat.h"
#include "NVTabellaMagazzino.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVTotaliFattura.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <memory>

namespace {

// A shop on a test database and its main window, seen on 15 June 2026.
struct Negozio {
    Negozio()
    {
        // The fixed moment decides what the summary prints as its date, which invoices count as
        // the current year's and the names of the PDF files, where 10:30:05 becomes 10.30. It is
        // set before the window exists, so the window starts with it.
        NVTempo::imposta([] { return QDateTime(QDate(2026, 6, 15), QTime(10, 30, 5)); });
        db.installaFile();
        QVERIFY(db.pronto());
    }
    // Takes the fixed clock away again so that the 2026 moment does not reach the next test. The
    // body runs before the members are destroyed, so the window closes with the clock already
    // released.
    ~Negozio() { NVTempo::imposta({}); }

    // The main window opens only once the data are in.
    NVStat* apri()
    {
        // Everything that goes through finestra or stat needs this call first: until then finestra
        // is empty and stat is null. The window owns the statistics screen, found here by its
        // object name, so stat must not be deleted or used after the window is gone.
        finestra = std::make_unique<NVFinestra>();
        stat = finestra->findChild<NVStat*>("stat");
        stat->ridimensiona(800, 600);
        return stat;
    }

    // A piece: supplier, buyer, type, state, purchase price, sale price, VAT, sale date.
    void pezzo(int fornitore, int cliente, int tipo, int stato, const char* prezzo, const char* pubblico, int iva,
               const char* venduto, int fattura = 0, const char* fatturato = "0000-00-00")
    {
        // Prices and dates arrive as text so that the exact decimals and the zero date 0000-00-00,
        // which QDate cannot hold, reach the statement unchanged. Each arg() call fills the lowest
        // marker left, so the order of the calls has to follow the column list; the call with two
        // texts fills %5 and %6 together. The default arguments describe a piece on no invoice.
        db.esegui(QStringLiteral("INSERT INTO articoli (fornitoreID, clienteID, tipo_articoloID, stato, prezzo, "
                                 "prezzo_pub, iva, data_sr, fatturaID, data_fat) VALUES (%1, %2, %3, %4, %5, %6, %7, "
                                 "'%8', %9, '%10')")
                      .arg(fornitore)
                      .arg(cliente)
                      .arg(tipo)
                      .arg(stato)
                      .arg(QLatin1String(prezzo), QLatin1String(pubblico))
                      .arg(iva)
                      .arg(QLatin1String(venduto))
                      .arg(fattura)
                      .arg(QLatin1String(fatturato))
                      .toLatin1());
    }

    // Types the password into the dialog that the prices button opens.
    void premiPrezzi(const QString& password, int risposta = QDialog::Accepted)
    {
        // The reply is queued first because click() does not return until the modal dialog it
        // opens has been closed.
        rispondiPassword(password, risposta);
        stat->pulsantePrezzi->click();
    }

    // Queues a reply without pressing anything, for dialogs opened another way, such as by the
    // menu action. The lambda copies its values because it runs later, when this function has
    // returned. The cast is unchecked, so the next dialog to appear has to be the QInputDialog.
    void rispondiPassword(const QString& password, int risposta = QDialog::Accepted)
    {
        modale.rispondi([password, risposta](QDialog* d) {
            static_cast<QInputDialog*>(d)->setTextValue(password);
            return risposta;
        });
    }

    NVScarico* scarico() const { return finestra->getNVScaricoP(); }
    QAction* prezzoMenu() const { return finestra->findChild<QAction*>("azionePrezzoAcquisto"); }

    // simplified() turns line breaks and runs of blanks into one blank, so a caption and its
    // figure stand side by side and can be searched as a single phrase.
    QString riepilogo() const { return stat->docRiepilogo->toPlainText().simplified(); }

    // The figure written under a caption of the summary.
    QString cifra(const QString& didascalia) const
    {
        // The caption is escaped because it holds dots and brackets. The capture is the next run
        // of non-blank characters, so a line such as "120.00 (ivato: 146.40)" gives 120.00 alone,
        // an unknown caption gives an empty string, and an empty figure gives the first word of
        // the next caption. Tests that care about those cases search riepilogo() instead.
        const QRegularExpression dopo(QRegularExpression::escape(didascalia) + QStringLiteral("\\s*(\\S+)"));
        return dopo.match(riepilogo()).captured(1);
    }

    QStringList errori() const
    {
        // Boxes with another title, such as the "Avviso" for a wrong password, are passed over, so
        // a test can expect an empty list although a warning was shown.
        QStringList testi;
        for (const FintoModale::Box& box : modale.visti())
            if (box.titolo == QLatin1String("Errore"))
                testi << box.testo;
        return testi;
    }

    // Members are destroyed in reverse order, so the window goes first, while the dialog replies
    // and the database it may use are still there.
    NVTestDb db;
    FintoModale modale;
    std::unique_ptr<NVFinestra> finestra;
    NVStat* stat = nullptr;
};

QStringList etichetteDi(const NVGrafico* grafico)
{
    QStringList testi;
    for (int i = 0; i < grafico->numeroBarre(); ++i)
        testi << grafico->etichetta(i);
    return testi;
}

QVector<double> valoriDi(const NVGrafico* grafico)
{
    QVector<double> cifre;
    for (int i = 0; i < grafico->numeroBarre(); ++i)
        cifre << grafico->valore(i);
    return cifre;
}

// The sum of what a chart draws, as money.
QString sommaDi(const NVGrafico* grafico)
{
    double somma = 0;
    for (double valore : valoriDi(grafico))
        somma += valore;
    // Rounding happens once, after adding: the tiny binary remainders of values such as 51.2
    // vanish in the two decimals, and the text can be compared with a sum done by hand.
    return QString::asprintf("%.2f", somma);
}

QString pdfTesto(const QString& pdf)
{
    QProcess p;
    // The dash makes pdftotext write to its standard output, which is read once the program ends
    // or a minute has passed. Should the program not start, the text is empty and the searches
    // made on it fail.
    p.start(QStandardPaths::findExecutable("pdftotext"), {pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page of a PDF as a picture.
QImage pdfPagina(const QString& pdf)
{
    // The picture is loaded in the return statement, before the temporary folder and the file in
    // it are removed. With -singlefile the output is called exactly base plus .png, without a page
    // number, and 30 dots per inch is enough to find a coloured area.
    QTemporaryDir dir;
    const QString base = dir.filePath("pagina");
    QProcess::execute(QStandardPaths::findExecutable("pdftoppm"), {"-r", "30", "-png", "-singlefile", pdf, base});
    return QImage(base + ".png");
}

// A chart's red bars on a page.
bool conBarre(const QImage& pagina)
{
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x) {
            const QColor c = pagina.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return true;
        }
    return false;
}

QString documento(const QString& nome)
{
    return QDir::current().absoluteFilePath("documenti/" + nome);
}

// Every bar, its end and the zero line lie inside the picture, and each bar
// is painted red from the zero line to its value.
void barreDentro(NVGrafico* grafico)
{
    const QImage figura = grafico->grab().toImage();
    const int zero = grafico->yValore(0);
    QVERIFY(zero > 0 && zero < figura.height());
    for (int i = 0; i < grafico->numeroBarre(); ++i) {
        const int fine = grafico->yValore(grafico->valore(i));
        QVERIFY2(fine >= 0 && fine < figura.height(), qPrintable(grafico->etichetta(i)));
        // A bar this short, for instance a period with a value of 0, has no room for a sample at
        // half height and another just past its end, so its colours are not looked at.
        if (qAbs(fine - zero) < 3)
            continue;
        const int x = grafico->sinistraBarra(i) + 2;
        QCOMPARE(figura.pixelColor(x, (fine + zero) / 2), QColor(255, 0, 0));
        // Rows grow downwards, so a profit ends above the zero line and is sampled one row higher,
        // a loss one row lower. White there shows that the bar stops at its value.
        QCOMPARE(figura.pixelColor(x, fine < zero ? fine - 1 : fine + 1), QColor(Qt::white));
    }
}

} // namespace

// Each test function builds its own Negozio, so rows, revealed prices and queued replies do not
// pass from one to another, nor between the rows of a table-driven one. A slot whose name ends in
// _data fills the table for the slot of the same name without the ending, which Qt Test then runs
// once per row.
class TstNVStat : public QObject
{
    Q_OBJECT

private slots:
    void emptyShopShowsZeros();
    void summaryFigures();
    void passwordGate_data();
    void passwordGate();
    void unreadablePasswordRevealsNothing();
    void profitAgreesEverywhere_data();
    void profitAgreesEverywhere();
    void halfCentShopAddsUpEverywhere();
    void invoiceTotalsWithCustomRows();
    void purchasePriceStateAgrees_data();
    void purchasePriceStateAgrees();
    void trend_data();
    void trend();
    void zeroDatesAreLeftOut();
    void breakdown_data();
    void breakdown();
    void oneReadPerVisit();
    void wideChartScrolls();
    void failedStatementLeavesItsFiguresEmpty();
    void archiveInUseWaitsOnce();
    void printButtonsAskForThePrinter();
    void printoutsAreNamedFiles();
    void summaryOpensAtTheTop();
    void captions_data();
    void captions();
    void layoutAt800x600_data();
    void layoutAt800x600();
    void everyPageWholeAndApart_data();
    void everyPageWholeAndApart();
};

void TstNVStat::emptyShopShowsZeros()
{
    Negozio n;
    n.apri();
    n.finestra->visStatistiche();
    QVERIFY(!n.stat->isHidden());
    // With no rows at all, the counts and these sums show a bare 0, while the figures in the next
    // loop show 0.00.
    for (const char* didascalia :
         {"Totale numero clienti:", "Totale numero fornitori:", "Totale numero fatture:", "Totale numero D.D.T.:",
          "Totale numero scadenze:", "Totale scadenze da pagare (Euro):", "Totale fatture (Euro):",
          "Totale fatture corrente anno (Euro):", "Totale articoli venduti:", "Totale articoli giacenti:",
          "Totale articoli resi:", "Totale numero tipologie articoli:"})
        QCOMPARE(n.cifra(didascalia), QStringLiteral("0"));
    for (const char* didascalia : {"Totale ricavo (Euro):", "Totale iva ricavo (Euro):", "Totale ricavo ivato (Euro):"})
        QCOMPARE(n.cifra(didascalia), QStringLiteral("0.00"));
    QVERIFY(n.riepilogo().contains("Totale fatture (Euro): 0 (ivato: 0.00)"));
    QVERIFY(n.riepilogo().contains("Riepilogo al 15 giugno 2026 (lunedì) alle ore 10:30:05"));
    n.premiPrezzi("norvel");
    for (const char* didascalia : {"Totale guadagno (Euro):", "Totale giacenza (Euro):", "Totale iva giacenza (Euro):",
                                   "Totale giacenza ivato (Euro):", "Totale reso (Euro):", "Totale reso ivato (Euro):"})
        QCOMPARE(n.cifra(didascalia), QStringLiteral("0.00"));
    QVERIFY(!n.riepilogo().contains("?"));
    QCOMPARE(n.errori(), QStringList());
}

// Prices are without VAT; VAT is the piece's rate on its price; the profit
// is the sale price less the purchase price with VAT.
void TstNVStat::summaryFigures()
{
    Negozio n;
    n.db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (1, 'Rossi'), (2, 'Bianchi')");
    n.db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Suole Srl')");
    n.db.esegui("INSERT INTO tipi_articolo (tipo_articoloID, descrizione) VALUES (1, 'Stivali'), (2, 'Sandali')");
    n.db.esegui("INSERT INTO fatture (fatturaID, numero, anno) VALUES (1, 1, 2026)");
    n.db.esegui("INSERT INTO bolle (bollaID) VALUES (1)");
    n.db.esegui("INSERT INTO scadenze (somma, stato, data_scadenza) VALUES (100.50, 0, '2099-01-01'), "
                "(30.00, 1, '2020-01-01')");
    n.pezzo(1, 1, 1, 1, "40.00", "100.00", 22, "2026-03-10", 1, "2026-03-10"); // profit 100 - 48.80
    n.pezzo(1, 0, 2, 1, "50.00", "45.00", 10, "2024-07-01");                   // profit 45 - 55
    // Both invoiced pieces belong to invoice 1 of 2026, yet this one carries an invoicing day in
    // 2025. It counts in the total for all time, 100 + 20 = 120, and not in the current year's
    // 100, so the year comes from the piece's own date.
    n.pezzo(1, 2, 1, 1, "10.00", "20.00", 22, "2025-12-31", 1, "2025-12-31");  // profit 20 - 12.20
    n.pezzo(1, 0, 1, 0, "20.00", "50.00", 22, "0000-00-00");                   // in stock
    n.pezzo(1, 0, 2, 2, "10.00", "30.00", 4, "2026-01-05");                    // returned
    n.apri();
    n.finestra->visStatistiche();
    // Read before the password is given: sales figures are open to anyone, figures that depend on
    // purchase prices show three asterisks. The three sold pieces give 100 + 45 + 20 = 165 and VAT
    // 22 + 4.50 + 4.40 = 30.90.
    const QList<std::pair<const char*, const char*>> attese{
        {"Totale numero clienti:", "2"},
        {"Totale numero fornitori:", "1"},
        {"Totale numero fatture:", "1"},
        {"Totale numero D.D.T.:", "1"},
        {"Totale numero scadenze:", "2"},
        {"Totale scadenze da pagare (Euro):", "100.50"},
        {"Totale numero tipologie articoli:", "2"},
        {"Totale ricavo (Euro):", "165.00"},
        {"Totale iva ricavo (Euro):", "30.90"},
        {"Totale ricavo ivato (Euro):", "195.90"},
        {"Totale articoli venduti:", "3"},
        {"Totale articoli giacenti:", "1"},
        {"Totale articoli resi:", "1"},
        {"Totale guadagno (Euro):", "***"},
        {"Totale giacenza (Euro):", "***"},
        {"Totale reso ivato (Euro):", "***"},
    };
    for (const auto& [didascalia, valore] : attese)
        QCOMPARE(n.cifra(didascalia), QString::fromLatin1(valore));
    QVERIFY(n.riepilogo().contains("Totale fatture (Euro): 120.00 (ivato: 146.40)"));
    QVERIFY(n.riepilogo().contains("Totale fatture corrente anno (Euro): 100.00 (ivato: 122.00)"));
    n.premiPrezzi("norvel");
    // The profit is 51.20 - 10 + 7.80 = 49.00, so a loss lowers the total. Stock and returned
    // pieces are valued at the purchase price, each with its own VAT rate: 20.00 at 22% adds 4.40,
    // 10.00 at 4% adds 0.40.
    const QList<std::pair<const char*, const char*>> rivelate{
        {"Totale guadagno (Euro):", "49.00"},    {"Totale giacenza (Euro):", "20.00"},
        {"Totale iva giacenza (Euro):", "4.40"}, {"Totale giacenza ivato (Euro):", "24.40"},
        {"Totale reso (Euro):", "10.00"},        {"Totale iva reso (Euro):", "0.40"},
        {"Totale reso ivato (Euro):", "10.40"},
    };
    for (const auto& [didascalia, valore] : rivelate)
        QCOMPARE(n.cifra(didascalia), QString::fromLatin1(valore));
    QCOMPARE(n.errori(), QStringList());
}

void TstNVStat::passwordGate_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("rivelati");
    QTest::newRow("right") << "norvel" << int(QDialog::Accepted) << true;
    // The wrong entry differs in one capital letter, so the comparison has to respect case. In the
    // cancelled row the text is right, and the dialog's result alone must keep the prices hidden.
    QTest::newRow("wrong") << "Norvel" << int(QDialog::Accepted) << false;
    QTest::newRow("cancelled") << "norvel" << int(QDialog::Rejected) << false;
}

void TstNVStat::passwordGate()
{
    QFETCH(QString, password);
    QFETCH(int, risposta);
    QFETCH(bool, rivelati);
    Negozio n;
    n.db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (1, 'Rossi')");
    n.pezzo(1, 1, 1, 1, "40.00", "100.00", 22, "2026-03-10");
    n.apri();
    // The page is opened before the password is asked for, and the chart is expected to explain
    // its lack of bars with a message. After premiPrezzi() no page is opened again before the next
    // bar count, which therefore shows that the button itself refreshes the chart.
    n.finestra->visStatAndamenti();
    QCOMPARE(n.stat->graficoAndamenti->numeroBarre(), 0);
    QVERIFY(n.stat->graficoAndamenti->messaggio().contains("password"));
    n.premiPrezzi(password, risposta);
    QCOMPARE(n.finestra->passwordChecked(), rivelati);
    QCOMPARE(n.stat->pulsantePrezzi->isChecked(), rivelati);
    if (!rivelati) {
        QCOMPARE(n.modale.ultimo().titolo, QStringLiteral("Avviso"));
        QCOMPARE(n.modale.ultimo().testo, QStringLiteral("Password errata, accesso negato!"));
        QCOMPARE(n.modale.ultimo().icona, QMessageBox::Warning);
    }
    QCOMPARE(n.stat->graficoAndamenti->numeroBarre(), rivelati ? 1 : 0);
    n.finestra->visStatStatistiche();
    QCOMPARE(n.stat->graficoStatistiche->numeroBarre(), rivelati ? 1 : 0);
    n.finestra->visStatistiche();
    QCOMPARE(n.cifra("Totale guadagno (Euro):"), rivelati ? QStringLiteral("51.20") : QStringLiteral("***"));
    if (rivelati) {
        // Revealed once for the run: the next visit asks nothing; hiding hides.
        n.finestra->visStatAndamenti();
        QCOMPARE(n.stat->graficoAndamenti->numeroBarre(), 1);
        // No reply is queued for this click: with the prices revealed, the button hides them
        // without a dialog.
        n.stat->pulsantePrezzi->click();
        QVERIFY(!n.finestra->passwordChecked());
        QCOMPARE(n.stat->graficoAndamenti->numeroBarre(), 0);
    }
    QCOMPARE(n.errori(), QStringList());
}

// Even an empty entry must not pass when the stored password cannot be read.
void TstNVStat::unreadablePasswordRevealsNothing()
{
    Negozio n;
    n.apri();
    n.finestra->visStatistiche();
    // The table goes after the window is open and the page shown, so the read made when the button
    // is pressed is the one that fails. The error box and the log line it causes are announced
    // beforehand.
    n.db.esegui("DROP TABLE pref_varie");
    n.modale.attendiErrore();
    NVTest::attendiNelRegistro("SELECT password FROM pref_varie");
    n.premiPrezzi("");
    QVERIFY(!n.finestra->passwordChecked());
    QVERIFY(!n.stat->pulsantePrezzi->isChecked());
    QCOMPARE(n.errori(), QStringList{NVTest::queryErrata});
    QCOMPARE(n.cifra("Totale guadagno (Euro):"), QStringLiteral("***"));
}

void TstNVStat::profitAgreesEverywhere_data()
{
    // Each piece: purchase price, sale price, VAT, day of sale.
    QTest::addColumn<QList<QStringList>>("pezzi");
    QTest::addColumn<QString>("guadagno");
    // 100 - 48.80, 35 - 22, 30 - 13, 20 - 15
    QTest::newRow("VAT 22, 10, 4 and 0") << QList<QStringList>{{"40.00", "100.00", "22", "2025-03-10"},
                                                               {"20.00", "35.00", "10", "2026-01-05"},
                                                               {"12.50", "30.00", "4", "2026-06-15"},
                                                               {"15.00", "20.00", "0", "2026-06-15"}}
                                         << "86.20";
    // 25 - 0, 45 - 55, 14.99 - 12.1878
    QTest::newRow("bought for nothing, sold at a loss") << QList<QStringList>{{"0.00", "25.00", "22", "2024-12-31"},
                                                                              {"50.00", "45.00", "10", "2026-02-01"},
                                                                              {"9.99", "14.99", "22", "2026-02-01"}}
                                                        << "17.80";
}

// The profit of the same sold pieces, as the summary, both charts and the
// warehouse view give it: the sale price less the purchase price with VAT.
void TstNVStat::profitAgreesEverywhere()
{
    QFETCH(QList<QStringList>, pezzi);
    QFETCH(QString, guadagno);
    Negozio n;
    n.db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Rossi'), (2, 'Verdi')");
    n.db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (1, 'Bianchi')");
    n.db.esegui("INSERT INTO tipi_articolo (tipo_articoloID, descrizione) VALUES (1, 'Stivali'), (2, 'Sandali')");
    // Even and odd pieces go to different suppliers and types, so those breakdowns have two bars
    // to add up; the customer is the same for all of them.
    for (int i = 0; i < pezzi.size(); ++i) {
        const QStringList& p = pezzi[i];
        n.pezzo(1 + i % 2, 1, 1 + i % 2, 1, qPrintable(p[0]), qPrintable(p[1]), p[2].toInt(), qPrintable(p[3]));
    }
    // Neither this piece nor the next may enter a figure below: a sale price of 99.00 would show
    // at once in the sums.
    n.pezzo(1, 0, 1, 0, "5.00", "99.00", 22, "0000-00-00"); // in stock
    n.pezzo(2, 0, 2, 2, "5.00", "99.00", 22, "2026-06-15"); // returned
    n.apri();
    n.finestra->visStatistiche();
    n.premiPrezzi("norvel");
    // In the second row of the table the third piece earns 14.99 - 9.99 - 2.20 = 2.80, its VAT of
    // 2.1978 rounded to cents, so the sum is 25 - 10 + 2.80 = 17.80.
    QCOMPARE(n.cifra("Totale guadagno (Euro):"), guadagno);
    for (int periodo : {0, 1, 2}) {
        n.stat->comboPeriodo->setCurrentIndex(periodo);
        n.finestra->visStatAndamenti();
        QCOMPARE(sommaDi(n.stat->graficoAndamenti), guadagno);
    }
    for (int ripartizione : {0, 1, 2}) {
        n.stat->comboStatistiche->setCurrentIndex(ripartizione);
        n.finestra->visStatStatistiche();
        QCOMPARE(sommaDi(n.stat->graficoStatistiche), guadagno);
    }
    n.finestra->vendutaMerce();
    // leaving the statistics hid the purchase prices: the warehouse asks again
    n.rispondiPassword("norvel");
    n.prezzoMenu()->trigger();
    // The pieces were sold on several days; with this box ticked the table has to list all of
    // them, and not the piece in stock or the returned one.
    n.scarico()->checkData->setChecked(true);
    QCOMPARE(n.scarico()->tabella->rowCount(), int(pezzi.size()));
    QCOMPARE(n.scarico()->labelGuadagno->text(),
             QStringLiteral("Totale guadagno: %1 Euro (%2 pezzi venduti)").arg(guadagno).arg(pezzi.size()));
    // The window is not shown in this test, so isVisible() would be false for any widget in it;
    // isVisibleTo() asks whether the label would appear if its screen did.
    QVERIFY(n.scarico()->labelGuadagno->isVisibleTo(n.scarico()));
    QCOMPARE(n.errori(), QStringList());
}

namespace {

// The half-cent shop: pieces whose VAT on the purchase or the sale price
// falls on half a cent, with each piece's figures worked out by hand, VAT
// rounded half up: purchase VAT, sale VAT and (sold pieces) profit.
struct PezzoMezzo {
    int stato;
    const char* prezzo;
    int iva;
    // Already rounded for the piece: 10% of 10.05 is 1.005, written as 1.01. These texts are the
    // expectation and are not computed in the test, so a changed price means working out the VAT
    // and the profit again.
    const char* ivaAcquisto;
    const char* pubblico;
    const char* ivaVendita;
    // Sale price less purchase price less purchase VAT, for the first piece 20.00 - 10.05 - 1.01 =
    // 8.94. Empty for a piece that is not sold.
    const char* guadagno;
    const char* venduto;
    const char* cliente;
    const char* fornitore;
    const char* tipo;
    const char* fatturato; // invoicing day, "" when not invoiced
};

// Within a state no two pieces may share both prices, because the warehouse rows are matched to
// their piece by state, purchase price and sale price. Between states they may: the pair 12.50 and
// 30.00 appears as sold and as returned. One invoiced piece dates from 2025, so the all-time and
// the current-year invoice sums differ.
const PezzoMezzo negozioMezzo[] = {
    {1, "10.05", 10, "1.01", "20.00", "2.00", "8.94", "2026-01-10", "Bianchi", "Alfa", "Sandali", "2026-01-10"},
    {1, "21.15", 10, "2.12", "35.05", "3.51", "11.78", "2026-01-20", "Neri", "Beta", "Stivali", "2026-01-21"},
    {1, "1.15", 10, "0.12", "5.00", "0.50", "3.73", "2026-02-03", "Bianchi", "Beta", "Sandali", ""},
    {1, "12.50", 21, "2.63", "30.00", "6.30", "14.87", "2026-02-14", "Verdi", "Alfa", "Stivali", ""},
    {1, "0.25", 22, "0.06", "1.25", "0.28", "0.94", "2026-03-01", "Neri", "Gamma", "Sandali", ""},
    {1, "2.35", 10, "0.24", "2.00", "0.20", "-0.59", "2025-12-31", "Verdi", "Gamma", "Stivali", ""},
    {1, "40.45", 10, "4.05", "60.05", "6.01", "15.55", "2025-12-31", "Bianchi", "Alfa", "Sandali", "2025-12-31"},
    {1, "0.05", 10, "0.01", "0.15", "0.02", "0.09", "2026-03-01", "Verdi", "Beta", "Stivali", "2026-03-02"},
    {0, "3.35", 10, "0.34", "9.00", "0.90", "", "", "", "Alfa", "Sandali", ""},
    {0, "7.85", 10, "0.79", "19.00", "1.90", "", "", "", "Beta", "Stivali", ""},
    {0, "0.45", 10, "0.05", "1.00", "0.10", "", "", "", "Gamma", "Sandali", ""},
    {2, "5.55", 10, "0.56", "12.00", "1.20", "", "2026-04-01", "", "Alfa", "Sandali", ""},
    {2, "12.50", 21, "2.63", "30.00", "6.30", "", "2026-04-01", "", "Beta", "Stivali", ""},
};

// Reads a decimal text into whole cents; with e() writing cents back as text, the hand sums are
// added as integers and stay exact.
qint64 c(const char* testo)
{
    return NVDenaro::dalServer(QLatin1String(testo));
}

QString e(qint64 centesimi)
{
    return NVDenaro::testo(centesimi);
}

// Hand sums of a shop's pieces: by state, and the profit of the sold ones by
// a key of the piece.
struct Somme {
    // All amounts are in cents; iva is the VAT on the purchase price and ivaVendita the VAT on the
    // sale price. Adding the rounded cents of each piece matters: the three pieces in stock give
    // 0.34 + 0.79 + 0.05 = 1.18, while 10% of their total of 11.65 would round to 1.17.
    qint64 acquisto = 0, iva = 0, pubblico = 0, ivaVendita = 0, guadagno = 0;
    int pezzi = 0;
    void aggiungi(const PezzoMezzo& p)
    {
        acquisto += c(p.prezzo);
        iva += c(p.ivaAcquisto);
        pubblico += c(p.pubblico);
        ivaVendita += c(p.ivaVendita);
        guadagno += c(p.guadagno);
        ++pezzi;
    }
};

Somme sommeDi(const std::function<bool(const PezzoMezzo&)>& scelta)
{
    Somme s;
    for (const PezzoMezzo& p : negozioMezzo)
        if (scelta(p))
            s.aggiungi(p);
    return s;
}

// The profit of the sold pieces by the key `chiave` gives each.
QMap<QString, qint64> guadagnoPer(const std::function<QString(const PezzoMezzo&)>& chiave)
{
    // operator[] starts a new key at 0, so a key appears in the map once a sold piece has it, and
    // keys with no sales are absent.
    QMap<QString, qint64> somme;
    for (const PezzoMezzo& p : negozioMezzo)
        if (p.stato == 1)
            somme[chiave(p)] += c(p.guadagno);
    return somme;
}

} // namespace

// Every place that shows money over the same pieces shows the hand sum of
// the pieces' cents, and every total with VAT is its total plus its VAT: the
// warehouse rows, totals bar and profit line, the stock list, the summary
// and its printout, the trend by year, month and day and the breakdown by
// customer, supplier and type, with their printouts.
void TstNVStat::halfCentShopAddsUpEverywhere()
{
    Negozio n;
    const QStringList clienti{"Bianchi", "Neri", "Verdi"};
    const QStringList fornitori{"Alfa", "Beta", "Gamma"};
    const QStringList tipi{"Sandali", "Stivali"};
    for (int i = 0; i < 3; ++i) {
        // The ids are the positions in the lists plus one, which the pieces inserted further down
        // rely on when they look up their names.
        n.db.esegui(QStringLiteral("INSERT INTO clienti (clienteID, nome) VALUES (%1, '%2')")
                        .arg(i + 1)
                        .arg(clienti[i])
                        .toLatin1());
        n.db.esegui(QStringLiteral("INSERT INTO fornitori (fornitoreID, nome) VALUES (%1, '%2')")
                        .arg(i + 1)
                        .arg(fornitori[i])
                        .toLatin1());
    }
    for (int i = 0; i < 2; ++i)
        n.db.esegui(QStringLiteral("INSERT INTO tipi_articolo (tipo_articoloID, descrizione) VALUES (%1, '%2')")
                        .arg(i + 1)
                        .arg(tipi[i])
                        .toLatin1());
    for (const PezzoMezzo& p : negozioMezzo) {
        const bool fatturato = *p.fatturato;
        // A piece that is not sold has an empty customer; indexOf() then returns -1 and the id
        // becomes 0, no customer. Empty dates are replaced by the zero date in the same call.
        n.pezzo(fornitori.indexOf(p.fornitore) + 1, clienti.indexOf(p.cliente) + 1, tipi.indexOf(p.tipo) + 1, p.stato,
                p.prezzo, p.pubblico, p.iva, *p.venduto ? p.venduto : "0000-00-00", fatturato ? 1 : 0,
                fatturato ? p.fatturato : "0000-00-00");
    }
    // The invoiced pieces are on an invoice that is there: a piece on one that
    // is not goes back to the uninvoiced at the start.
    n.db.esegui("INSERT INTO fatture (fatturaID, numero, anno) VALUES (1, 1, 2026)");
    const auto stato = [](int s) { return [s](const PezzoMezzo& p) { return p.stato == s; }; };
    const Somme venduti = sommeDi(stato(1));
    const Somme giacenti = sommeDi(stato(0));
    const Somme resi = sommeDi(stato(2));
    const Somme fatture = sommeDi([](const PezzoMezzo& p) { return *p.fatturato != 0; });
    const Somme fattureAnno = sommeDi([](const PezzoMezzo& p) { return QByteArray(p.fatturato).startsWith("2026"); });
    n.apri();
    n.finestra->getStampante()->getPrinter()->setOutputFormat(QPrinter::PdfFormat);
    // Purchase prices revealed on the screen shown: the warehouse menu's
    // action, or the statistics' button.
    const auto rivela = [&n] {
        // Pressing again would hide the prices, so nothing is done when they are already revealed.
        // Otherwise the control depends on the screen: the button belongs to the statistics, the
        // menu action serves the warehouse, and a move between the two hides the prices.
        if (n.finestra->passwordChecked())
            return;
        if (n.stat->isVisibleTo(n.finestra.get())) {
            n.premiPrezzi("norvel");
        } else {
            n.rispondiPassword("norvel");
            n.prezzoMenu()->trigger();
        }
        QVERIFY(n.finestra->passwordChecked());
    };
    // Differences are gathered here and reported together at the end, so one run names all the
    // places that disagree and not just the first.
    QStringList difformi;
    const auto confronta = [&difformi](const QString& dove, const QString& visto, const QString& atteso) {
        if (visto != atteso)
            difformi << QStringLiteral("%1: %2, hand sum %3").arg(dove, visto, atteso);
    };

    // The warehouse: each row, the bar and the profit line, sold and in stock.
    NVScarico* scarico = n.scarico();
    for (int s : {1, 0, 2}) {
        // The purchase prices are needed in all three views; rivela() gives the password just
        // where they are found hidden.
        s == 1 ? n.finestra->vendutaMerce() : s == 0 ? n.finestra->scaricoMerce() : n.finestra->resoMerce();
        rivela();
        scarico->checkData->setChecked(true);
        scarico->visMagazzino();
        const Somme attese = sommeDi(stato(s));
        const QString dove = QStringLiteral("warehouse state %1").arg(s);
        QCOMPARE(scarico->tabella->rowCount(), attese.pezzi);
        for (int r = 0; r < scarico->tabella->rowCount(); ++r) {
            const auto testo = [&](int colonna) { return scarico->tabella->modello()->testo(r, colonna); };
            // The table's order is not assumed: a row is tied to its piece through the purchase
            // price in column 11 and the sale price in column 5. Column 13 is then compared as the
            // purchase price with VAT and, for sold pieces, column 14 as the profit.
            const auto p = std::find_if(std::begin(negozioMezzo), std::end(negozioMezzo), [&](const PezzoMezzo& x) {
                return x.stato == s && testo(11) == QLatin1String(x.prezzo) && testo(5) == QLatin1String(x.pubblico);
            });
            QVERIFY(p != std::end(negozioMezzo));
            confronta(dove + " row " + testo(0) + " with VAT", testo(13), e(c(p->prezzo) + c(p->ivaAcquisto)));
            if (s == 1)
                confronta(dove + " row " + testo(0) + " profit", testo(14), QLatin1String(p->guadagno));
        }
        // The bar's fields are counted from 1 here and stored from 0. Fields 3, 4 and 5 are the
        // purchase total, its VAT and the sum of both; the check named "adds up" parses the texts
        // shown, so it holds for what the user reads.
        const auto barra = [scarico](int campo) { return scarico->barraInfo->valori[campo - 1]->text(); };
        confronta(dove + " bar prices", barra(2), e(attese.pubblico));
        confronta(dove + " bar purchase", barra(3), e(attese.acquisto));
        confronta(dove + " bar VAT", barra(4), e(attese.iva));
        confronta(dove + " bar with VAT", barra(5), e(attese.acquisto + attese.iva));
        confronta(dove + " bar adds up", e(c(qPrintable(barra(3))) + c(qPrintable(barra(4)))), barra(5));
        if (s == 1)
            confronta(dove + " profit line", scarico->labelGuadagno->text(),
                      QStringLiteral("Totale guadagno: %1 Euro (%2 pezzi venduti)")
                          .arg(e(attese.guadagno))
                          .arg(attese.pezzi));
        // Printed inside the loop because the stock list is given the table as it stands, which in
        // this pass holds the pieces in stock.
        if (s == 0) {
            n.modale.rispondi(QDialog::Accepted);
            n.finestra->getStampante()->stampaMagazzino(scarico->tabella, scarico);
            const QString lista = pdfTesto(documento("Magazzino 2026-06-15 10.30.pdf"));
            for (qint64 cifra : {attese.acquisto, attese.iva, attese.acquisto + attese.iva})
                if (!lista.contains(e(cifra)))
                    difformi << QStringLiteral("stock list: no %1 in %2").arg(e(cifra), lista);
        }
    }

    // The summary and its printout.
    n.finestra->visStatistiche();
    rivela();
    n.stat->tab->setCurrentIndex(1);
    n.stat->tab->setCurrentIndex(0);
    const QList<std::pair<QString, QString>> riepilogo{
        {"Totale ricavo (Euro):", e(venduti.pubblico)},
        {"Totale iva ricavo (Euro):", e(venduti.ivaVendita)},
        {"Totale ricavo ivato (Euro):", e(venduti.pubblico + venduti.ivaVendita)},
        {"Totale guadagno (Euro):", e(venduti.guadagno)},
        {"Totale giacenza (Euro):", e(giacenti.acquisto)},
        {"Totale iva giacenza (Euro):", e(giacenti.iva)},
        {"Totale giacenza ivato (Euro):", e(giacenti.acquisto + giacenti.iva)},
        {"Totale reso (Euro):", e(resi.acquisto)},
        {"Totale iva reso (Euro):", e(resi.iva)},
        {"Totale reso ivato (Euro):", e(resi.acquisto + resi.iva)},
        {"Totale fatture (Euro):", e(fatture.pubblico) + " (ivato: " + e(fatture.pubblico + fatture.ivaVendita) + ")"},
        {"Totale fatture corrente anno (Euro):",
         e(fattureAnno.pubblico) + " (ivato: " + e(fattureAnno.pubblico + fattureAnno.ivaVendita) + ")"}};
    n.modale.rispondi(QDialog::Accepted);
    n.stat->pulsanteRiepilogo->click();
    const QString stampato = pdfTesto(documento("Statistiche riepilogo 2026-06-15 10.30.pdf")).simplified();
    for (const auto& [didascalia, cifra] : riepilogo) {
        // On the screen the figure has to follow its caption directly; in the text taken from the
        // PDF it is enough that the figure occurs.
        if (!n.riepilogo().contains(didascalia + " " + cifra))
            difformi << QStringLiteral("summary: no \"%1 %2\" in %3").arg(didascalia, cifra, n.riepilogo());
        if (!stampato.contains(cifra))
            difformi << QStringLiteral("summary printout: no %1 for \"%2\"").arg(cifra, didascalia);
    }

    // The trend by year, month and day, and the breakdown, with printouts.
    const auto grafico = [&](NVGrafico* g, const QMap<QString, qint64>& attese, const QString& dove,
                             const QString& stampa) {
        // attese.value() gives 0 for a label it lacks, so a year, month or day without sales must
        // show as zero. The bars are added as the cents shown, not as doubles, and have to meet
        // the total profit of the sold pieces, 55.31.
        qint64 somma = 0;
        for (int i = 0; i < g->numeroBarre(); ++i) {
            const QString cifra = NVScala::testo(g->valore(i));
            confronta(dove + " " + g->etichetta(i), cifra, e(attese.value(g->etichetta(i))));
            somma += c(qPrintable(cifra));
        }
        confronta(dove + " sum of the bars", e(somma), e(venduti.guadagno));
        n.modale.rispondi(QDialog::Accepted);
        (g == n.stat->graficoAndamenti ? n.stat->pulsanteAndamenti : n.stat->pulsanteStatistiche)->click();
        const QString pdf = pdfTesto(documento(stampa + " 2026-06-15 10.30.pdf"));
        for (int i = 0; i < g->numeroBarre(); ++i)
            if (attese.contains(g->etichetta(i)) && !pdf.contains(NVScala::testo(g->valore(i))))
                difformi << dove + " printout: no " + NVScala::testo(g->valore(i));
    };
    // Static, so the lambda that writes the month labels can use it without a capture; the labels
    // have to match the chart's Italian short months, as in gen-26.
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    // Each entry pairs the word used in the printout's file name with the function that turns a
    // piece into the label of its bar. The order is that of the combo box, whose index is the loop
    // counter below. By year the keys give 15.55 - 0.59 = 14.96 for 2025 and 40.35 for 2026.
    const QList<std::pair<QString, std::function<QString(const PezzoMezzo&)>>> periodi{
        {"anni", [](const PezzoMezzo& p) { return QString::fromLatin1(p.venduto).left(4); }},
        {"mesi",
         [](const PezzoMezzo& p) {
             return italiano.toString(QDate::fromString(p.venduto, Qt::ISODate), QStringLiteral("MMM-yy"));
         }},
        {"giorni", [](const PezzoMezzo& p) { return QDate::fromString(p.venduto, Qt::ISODate).toString("dd-MM-yy"); }}};
    for (int periodo = 0; periodo < 3; ++periodo) {
        n.stat->comboPeriodo->setCurrentIndex(periodo);
        n.finestra->visStatAndamenti();
        rivela();
        n.finestra->visStatAndamenti();
        grafico(n.stat->graficoAndamenti, guadagnoPer(periodi[periodo].second), "trend by " + periodi[periodo].first,
                "Statistiche andamento per " + periodi[periodo].first);
    }
    const QList<std::pair<QString, std::function<QString(const PezzoMezzo&)>>> ripartizioni{
        {"clienti", [](const PezzoMezzo& p) { return QString::fromLatin1(p.cliente); }},
        {"fornitori", [](const PezzoMezzo& p) { return QString::fromLatin1(p.fornitore); }},
        {"tipologia merce", [](const PezzoMezzo& p) { return QString::fromLatin1(p.tipo); }}};
    for (int r = 0; r < 3; ++r) {
        n.stat->comboStatistiche->setCurrentIndex(r);
        n.finestra->visStatStatistiche();
        grafico(n.stat->graficoStatistiche, guadagnoPer(ripartizioni[r].second),
                "breakdown by " + ripartizioni[r].first, "Statistiche vendite per " + ripartizioni[r].first);
    }
    QVERIFY2(difformi.isEmpty(), qPrintable(difformi.join('\n')));
    QCOMPARE(n.errori(), QStringList());
}

// Two invoices, one of last year and one of this, each with pieces and
// custom rows whose VAT falls on half a cent: the summary's invoice totals,
// all time and this year, without and with VAT, are the invoices' own
// totals, on the screen and on the printout. A custom row marked for
// deletion belongs to no invoice, and a piece only reserved counts nowhere.
void TstNVStat::invoiceTotalsWithCustomRows()
{
    Negozio n;
    n.db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (1, 'Rossi')");
    n.db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Suole Srl')");
    n.db.esegui("INSERT INTO fatture (fatturaID, clienteID, data_fattura, numero, anno) VALUES "
                "(1, 1, '2025-11-03', 1, 2025), (2, 1, '2026-05-02', 1, 2026)");
    n.pezzo(1, 1, 0, 1, "20.00", "49.75", 22, "2025-11-03", 1, "2025-11-03"); // VAT 10.945
    n.pezzo(1, 1, 0, 1, "5.00", "10.05", 10, "2025-11-03", 1, "2025-11-03");  // VAT 1.005
    n.pezzo(1, 1, 0, 1, "8.00", "19.90", 22, "2026-05-02", 2, "2026-05-02");  // VAT 4.378
    n.pezzo(1, 1, 0, 1, "0.10", "0.25", 22, "2026-05-02", 2, "2026-05-02");   // VAT 0.055
    n.pezzo(1, 1, 0, 1, "9.00", "30.00", 22, "2026-05-02");                   // not invoiced
    // VAT is rounded row by row: invoice 2 has 4.38 + 0.06 + 0.06 + 271.65 = 276.15, whereas 22%
    // of its 1255.15 would give 276.13. The last row, marked for deletion, would add 100.00 if it
    // were counted.
    n.db.esegui("INSERT INTO fatture_elementi_extra (fatturaID, clienteID, articolo, descrizione, prezzo, iva, "
                "da_cancellare, data) VALUES "
                "(1, 1, 'RIP', 'Risuolatura', 12.50, 21, 0, '2025-11-03'), " // VAT 2.625
                "(2, 1, '', 'Lacci colorati', 0.25, 22, 0, '2026-05-02'), "  // VAT 0.055
                "(2, 1, 'PL', 'Plantare', 1234.75, 22, 0, '2026-05-02'), "   // VAT 271.645
                "(2, 1, '', 'Riga tolta', 100.00, 22, 1, '2026-05-02')");
    // By hand: invoice 1 is 72.30 + 14.59 = 86.89, invoice 2 1255.15 + 276.15 = 1531.30.
    const QString tutte = "Totale fatture (Euro): 1327.45 (ivato: 1618.19)";
    const QString anno = "Totale fatture corrente anno (Euro): 1255.15 (ivato: 1531.30)";
    // ... which is what each invoice itself totals, as its form and printout do.
    const auto totaleFattura = [&](int fattura) -> QString {
        QList<NVTotaliFattura::Riga> righe;
        // UNION ALL and not UNION: invoice 2 has a piece and a custom row both at 0.25 with 22%
        // VAT, and UNION would merge the two into one row.
        const QList<QStringList> lette = n.db.campi(
            QStringLiteral("SELECT prezzo_pub, iva FROM articoli WHERE fatturaID=%1 UNION ALL SELECT prezzo, iva "
                           "FROM fatture_elementi_extra WHERE fatturaID=%1 AND da_cancellare=0")
                .arg(fattura)
                .toLatin1());
        for (const QStringList& r : lette)
            righe << NVTotaliFattura::leggi(r.value(0), r.value(1));
        const NVTotaliFattura t(righe);
        return e(t.imponibile()) + "|" + e(t.totale());
    };
    QCOMPARE(totaleFattura(1), QString("72.30|86.89"));
    QCOMPARE(totaleFattura(2), QString("1255.15|1531.30"));

    n.apri();
    n.finestra->getStampante()->getPrinter()->setOutputFormat(QPrinter::PdfFormat);
    // No password is given: the invoice totals rest on sale prices and have to be readable without
    // it.
    n.finestra->visStatistiche();
    QVERIFY2(n.riepilogo().contains(tutte), qPrintable(n.riepilogo()));
    QVERIFY2(n.riepilogo().contains(anno), qPrintable(n.riepilogo()));
    n.modale.rispondi(QDialog::Accepted);
    n.stat->pulsanteRiepilogo->click();
    const QString stampato = pdfTesto(documento("Statistiche riepilogo 2026-06-15 10.30.pdf")).simplified();
    for (const char* cifra : {"1327.45 (ivato: 1618.19)", "1255.15 (ivato: 1531.30)"})
        QVERIFY2(stampato.contains(QLatin1String(cifra)), qPrintable(stampato));
    QCOMPARE(n.errori(), QStringList());
}

void TstNVStat::purchasePriceStateAgrees_data()
{
    // The steps, and after each whether the purchase prices show.
    QTest::addColumn<QStringList>("passi");
    // One entry per step, at the same index as in passi. The step words have no meaning beyond the
    // chain of comparisons in purchasePriceStateAgrees(); a word missing there would do nothing,
    // and the state would just be checked again.
    QTest::addColumn<QList<bool>>("visibili");
    // Revealed prices last while the user stays among the warehouse views or among the statistics
    // pages. Crossing from one to the other hides them, and going back does not bring them back.
    QTest::newRow("warehouse first, then statistics")
        << QStringList{"magazzino", "password dal menu", "statistiche", "andamenti", "riepilogo", "magazzino"}
        << QList<bool>{false, true, false, false, false, false};
    QTest::newRow("statistics first, then warehouse")
        << QStringList{"statistiche", "password dal pulsante", "andamenti", "riepilogo", "magazzino", "statistiche"}
        << QList<bool>{false, true, true, true, false, false};
    QTest::newRow("another warehouse view is no leaving")
        << QStringList{"magazzino", "password dal menu", "magazzino", "statistiche"}
        << QList<bool>{false, true, true, false};
    QTest::newRow("hidden again from the statistics")
        << QStringList{"statistiche", "password dal pulsante", "pulsante", "magazzino"}
        << QList<bool>{false, true, false, false};
    QTest::newRow("hidden again from the menu") << QStringList{"magazzino", "password dal menu", "menu", "statistiche"}
                                                << QList<bool>{false, true, false, false};
    QTest::newRow("wrong password in the statistics")
        << QStringList{"magazzino", "statistiche", "password sbagliata"} << QList<bool>{false, false, false};
}

// Whichever screen the password is given on, the menu's tick, the warehouse
// view's columns and totals, the statistics' button and figures show the
// same state from that moment on.
void TstNVStat::purchasePriceStateAgrees()
{
    QFETCH(QStringList, passi);
    QFETCH(QList<bool>, visibili);
    Negozio n;
    n.db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Rossi')");
    n.pezzo(1, 0, 1, 1, "40.00", "100.00", 22, "2026-06-15"); // sold today: profit 51.20
    n.apri();
    NVScarico* scarico = n.scarico();
    for (int i = 0; i < passi.size(); ++i) {
        const QString& passo = passi[i];
        if (passo == "magazzino") {
            n.finestra->vendutaMerce();
        } else if (passo == "statistiche") {
            n.finestra->visStatistiche();
        } else if (passo == "andamenti") {
            n.finestra->visStatAndamenti();
        } else if (passo == "riepilogo") {
            n.stat->tab->setCurrentIndex(0);
        } else if (passo == "password dal menu") {
            n.rispondiPassword("norvel");
            n.prezzoMenu()->trigger();
        } else if (passo == "menu") {
            n.prezzoMenu()->trigger();
        } else if (passo == "password dal pulsante") {
            n.premiPrezzi("norvel");
        } else if (passo == "password sbagliata") {
            n.premiPrezzi("Norvel");
        } else if (passo == "pulsante") {
            n.stat->pulsantePrezzi->click();
        }
        const bool v = visibili[i];
        const QByteArray passoFatto = QStringLiteral("after \"%1\"").arg(passo).toUtf8();
        const char* dove = passoFatto.constData();
        QVERIFY2(n.prezzoMenu()->isChecked() == v, dove);
        QVERIFY2(n.finestra->passwordChecked() == v, dove);
        QVERIFY2(scarico->prezziNascosti == !v, dove);
        // Columns 11 to 13 depend on the purchase price, as does the bar's valori[2].
        // isColumnHidden() and isHidden() tell the widget's own state, so they work although the
        // window is not shown.
        for (int c = 11; c <= 13; ++c)
            QVERIFY2(scarico->tabella->isColumnHidden(c) == !v, dove);
        QVERIFY2(scarico->barraInfo->valori[2]->isHidden() == !v, dove);
        // The profit column and line are compared while the warehouse view is set to sold pieces;
        // with another state they are left unchecked.
        if (scarico->comboStato->currentData().toString() == "1") {
            QVERIFY2(scarico->tabella->isColumnHidden(14) == !v, dove);
            QVERIFY2(scarico->labelGuadagno->isHidden() == !v, dove);
        }
        QVERIFY2(n.stat->pulsantePrezzi->isChecked() == v, dove);
        if (n.stat->isVisibleTo(n.finestra.get()) && n.stat->tab->currentIndex() == 0)
            QCOMPARE(n.cifra("Totale guadagno (Euro):"), v ? QStringLiteral("51.20") : QStringLiteral("***"));
        if (n.stat->isVisibleTo(n.finestra.get()) && n.stat->tab->currentIndex() == 1)
            QVERIFY2(n.stat->graficoAndamenti->numeroBarre() == (v ? 1 : 0), dove);
    }
    QCOMPARE(n.errori(), QStringList());
}

void TstNVStat::trend_data()
{
    QTest::addColumn<int>("periodo");
    QTest::addColumn<QStringList>("etichette");
    QTest::addColumn<QVector<double>>("valori");
    QTest::addColumn<double>("media");
    // 2007 brings 1000, 2008 nothing, 2009 -316 - 1.55 = -317.55 and 2010 7.96. The year without
    // sales keeps its bar and counts in the average: 690.41 / 4.
    QTest::newRow("years") << 0 << QStringList{"2007", "2008", "2009", "2010"}
                           << QVector<double>{1000, 0, -317.55, 7.96} << 690.41 / 4;
    QTest::newRow("months") << 1 << QStringList{"dic-09", "gen-10"} << QVector<double>{-317.55, 7.96} << -309.59 / 2;
    QTest::newRow("days") << 2 << QStringList{"31-12-09", "01-01-10", "02-01-10"} << QVector<double>{-317.55, 0, 7.96}
                          << -309.59 / 3;
}

void TstNVStat::trend()
{
    QFETCH(int, periodo);
    QFETCH(QStringList, etichette);
    QFETCH(QVector<double>, valori);
    QFETCH(double, media);
    Negozio n;
    // By month this sale would add the bars from May 2007 on and make 33 instead of 2.
    if (periodo == 0)
        n.pezzo(1, 0, 1, 1, "0.00", "1000.00", 22, "2007-05-03");
    n.pezzo(1, 0, 1, 1, "300.00", "50.00", 22, "2009-12-31"); // a loss of 316
    n.pezzo(1, 0, 1, 1, "10.50", "10.00", 10, "2009-12-31");  // and of 1.55
    n.pezzo(1, 0, 1, 1, "1.00", "9.00", 4, "2010-01-02");     // a profit of 7.96
    // Were this piece counted, 2008 would show a bar of 997.96 instead of 0, and the series by
    // month and by day would start in 2008.
    n.pezzo(1, 0, 1, 0, "1.00", "999.00", 4, "2008-01-01");   // in stock: no sale
    n.pezzo(1, 0, 1, 2, "1.00", "999.00", 4, "2008-01-01");   // returned: no sale
    n.apri();
    n.finestra->visStatistiche();
    n.premiPrezzi("norvel");
    n.stat->comboPeriodo->setCurrentIndex(periodo);
    n.finestra->visStatAndamenti();
    QCOMPARE(n.stat->tab->currentIndex(), 1);
    NVGrafico* grafico = n.stat->graficoAndamenti;
    QCOMPARE(etichetteDi(grafico), etichette);
    QCOMPARE(valoriDi(grafico), valori);
    // valoreMedio() can be empty, as it is for the breakdown; the trend has to provide one, since
    // it is dereferenced here without a test.
    QCOMPARE(*grafico->valoreMedio(), media);
    barreDentro(grafico);
    QCOMPARE(n.errori(), QStringList());
}

void TstNVStat::zeroDatesAreLeftOut()
{
    Negozio n;
    n.pezzo(1, 0, 1, 1, "1.00", "2.00", 0, "0000-00-00");
    n.apri();
    n.finestra->visStatistiche();
    n.premiPrezzi("norvel");
    for (int periodo : {0, 1, 2}) {
        n.stat->comboPeriodo->setCurrentIndex(periodo);
        n.finestra->visStatAndamenti();
        QCOMPARE(n.stat->graficoAndamenti->numeroBarre(), 0);
        QCOMPARE(*n.stat->graficoAndamenti->valoreMedio(), 0.0);
    }
    n.pezzo(1, 0, 1, 1, "1.00", "4.00", 0, "2011-02-03");
    n.finestra->visStatAndamenti();
    // The loop left the period at days, hence a day label. The new row is read by the visit, and
    // the sale without a date adds nothing: the bar is 4 - 1 = 3.
    QCOMPARE(etichetteDi(n.stat->graficoAndamenti), QStringList{"03-02-11"});
    QCOMPARE(valoriDi(n.stat->graficoAndamenti), QVector<double>{3});
    QCOMPARE(n.errori(), QStringList());
}

void TstNVStat::breakdown_data()
{
    QTest::addColumn<int>("ripartizione");
    QTest::addColumn<QStringList>("nomi");
    QTest::addColumn<QVector<double>>("valori");
    // Two entries share the name "Rossi": each keeps the profit of its own key.
    QTest::newRow("customers") << 0 << QStringList{"Bianchi", "Rossi", "Rossi"} << QVector<double>{0, 7.8, -38.8};
    QTest::newRow("suppliers") << 1 << QStringList{"Bianchi", "Rossi", "Rossi"} << QVector<double>{3.9, -38.8, 7.8};
    // A type keeps its bar even with no sales, and type 3 adds two pieces: -38.80 + 3.90 = -34.90.
    QTest::newRow("types") << 2 << QStringList{"Bianchi", "Rossi", "Rossi"} << QVector<double>{7.8, 0, -34.9};
}

void TstNVStat::breakdown()
{
    QFETCH(int, ripartizione);
    QFETCH(QStringList, nomi);
    QFETCH(QVector<double>, valori);
    Negozio n;
    // Each text opens a column list, which the statement then completes with the name column,
    // descrizione for the types and nome for the others. Key 3 is inserted before key 1, so the
    // order expected cannot come from the order of insertion.
    for (const char* tabella : {"clienti (clienteID", "fornitori (fornitoreID", "tipi_articolo (tipo_articoloID"}) {
        const QByteArray nome = QByteArray(tabella).startsWith("tipi") ? "descrizione" : "nome";
        n.db.esegui("INSERT INTO " + QByteArray(tabella) + ", " + nome +
                    ") VALUES (3, 'Rossi'), (1, 'Rossi'), (2, 'Bianchi')");
    }
    n.pezzo(3, 1, 2, 1, "10.00", "20.00", 22, "2026-01-01"); // +7.80
    n.pezzo(1, 3, 3, 1, "40.00", "10.00", 22, "2026-01-02"); // -38.80
    n.pezzo(2, 0, 3, 1, "5.00", "10.00", 22, "2026-01-03");  // +3.90, sold to nobody
    n.pezzo(1, 1, 2, 0, "5.00", "99.00", 22, "0000-00-00");  // in stock
    n.apri();
    n.finestra->visStatistiche();
    n.premiPrezzi("norvel");
    n.stat->comboStatistiche->setCurrentIndex(ripartizione);
    n.finestra->visStatStatistiche();
    NVGrafico* grafico = n.stat->graficoStatistiche;
    QCOMPARE(etichetteDi(grafico), nomi);
    QCOMPARE(valoriDi(grafico), valori);
    QVERIFY(!grafico->valoreMedio());
    barreDentro(grafico);
    QCOMPARE(n.errori(), QStringList());
}

// A visit reads once; a resize or a change of choice redraws from what was read.
void TstNVStat::oneReadPerVisit()
{
    Negozio n;
    n.db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (1, 'Rossi')");
    n.pezzo(1, 1, 1, 1, "1.00", "3.00", 0, "2026-01-01");
    n.apri();
    n.finestra->visStatistiche();
    n.premiPrezzi("norvel");
    n.finestra->visStatAndamenti();
    QCOMPARE(valoriDi(n.stat->graficoAndamenti), QVector<double>{2});
    // Added in the middle of a visit, this sale must not show in the chart or the summary until
    // the next one, when 2 + 4 makes 6.
    n.pezzo(1, 1, 1, 1, "1.00", "5.00", 0, "2026-01-01");
    n.stat->ridimensiona(1024, 768);
    n.stat->comboPeriodo->setCurrentIndex(1);
    // setCurrentIndex() called from code does not send activated(), which Qt keeps for choices
    // made by the user, so the signal is sent by hand.
    emit n.stat->comboPeriodo->activated(1);
    QCOMPARE(etichetteDi(n.stat->graficoAndamenti), QStringList{"gen-26"});
    QCOMPARE(valoriDi(n.stat->graficoAndamenti), QVector<double>{2});
    QCOMPARE(n.cifra("Totale guadagno (Euro):"), QStringLiteral("2.00"));
    n.finestra->visStatAndamenti();
    QCOMPARE(valoriDi(n.stat->graficoAndamenti), QVector<double>{6});
    QCOMPARE(n.errori(), QStringList());
}

// Many periods make a chart wider than its scroll area, never taller.
void TstNVStat::wideChartScrolls()
{
    Negozio n;
    n.pezzo(1, 0, 1, 1, "1.00", "3.00", 0, "2025-01-01");
    n.pezzo(1, 0, 1, 1, "1.00", "3.00", 0, "2025-12-31");
    n.apri();
    n.finestra->visStatistiche();
    n.premiPrezzi("norvel");
    n.stat->comboPeriodo->setCurrentIndex(2);
    n.finestra->visStatAndamenti();
    NVGrafico* grafico = n.stat->graficoAndamenti;
    // 2025 is no leap year: from 1 January to 31 December there are 365 days, with a bar for each
    // although just two have sales.
    QCOMPARE(grafico->numeroBarre(), 365);
    QVERIFY(grafico->width() > n.stat->areaAndamenti->width());
    QVERIFY(grafico->height() > 0 && grafico->height() < n.stat->areaAndamenti->height());
    // The last bar has index 364, and at least 25 pixels from its left edge must fit in the chart.
    QCOMPARE(grafico->sinistraBarra(364) + 25 <= grafico->width(), true);
    QCOMPARE(n.errori(), QStringList());
}

// Each failed statement shows its error once; the other figures still show.
// Another workstation holds the pieces: the summary waits for them once,
// says so once, and sends none of its later statements.
void TstNVStat::archiveInUseWaitsOnce()
{
    Negozio n;
    n.apri();
    // A second connection, opened once the main window is up. Its write lock makes other
    // connections wait for the table, and it has to stay open until the checks are over, because
    // the lock ends with the connection.
    auto altra = n.db.altraPostazione();
    QVERIFY(altra->invia("LOCK TABLES articoli WRITE"));
    n.modale.attendiErrore();
    NVTest::attendiNelRegistro("SELECT");
    // A warning with this text fails the test from here on, so further statements sent in vain
    // during the visit are noticed.
    QTest::failOnWarning(QRegularExpression("istruzione non eseguita"));
    n.finestra->visStatistiche();
    QCOMPARE(n.errori(), QStringList{NVTest::archivioOccupato});
    QVERIFY(n.riepilogo().contains("Totale fatture (Euro): (ivato: )"));
}

void TstNVStat::failedStatementLeavesItsFiguresEmpty()
{
    Negozio n;
    n.db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (1, 'Rossi')");
    n.apri();
    n.db.esegui("DROP TABLE articoli");
    // Three of the summary's statements read articoli, and one box and one log entry are expected
    // for each.
    n.modale.attendiErrore(3);
    for (int i = 0; i < 3; ++i)
        NVTest::attendiNelRegistro("SELECT .*FROM articoli", true);
    n.finestra->visStatistiche();
    QCOMPARE(n.errori(), QStringList(3, NVTest::queryErrata));
    QCOMPARE(n.cifra("Totale numero clienti:"), QStringLiteral("1"));
    // Two captions in a row show that no figure stands between them; cifra() would return the next
    // caption's first word here.
    QVERIFY(n.riepilogo().contains("Totale ricavo (Euro): Totale iva ricavo (Euro):"));
    QVERIFY(n.riepilogo().contains("Totale fatture (Euro): (ivato: )"));
    // The screen stays usable: a tab change reads nothing again in this visit.
    n.stat->tab->setCurrentIndex(1);
    n.stat->tab->setCurrentIndex(0);
    QCOMPARE(n.errori().size(), 3);
}

void TstNVStat::printButtonsAskForThePrinter()
{
    Negozio n;
    n.apri();
    n.finestra->visStatistiche();
    for (QPushButton* stampa : {n.stat->pulsanteRiepilogo, n.stat->pulsanteAndamenti, n.stat->pulsanteStatistiche}) {
        QCOMPARE(stampa->text(), QStringLiteral("Stampa"));
        // The reply rejects the dialog, so the print dialog has to be the last thing seen: no
        // progress or saved message may follow.
        n.modale.rispondi(QDialog::Rejected);
        stampa->click();
        QCOMPARE(n.modale.ultimo().classe, QStringLiteral("QPrintDialog"));
    }
    QCOMPARE(n.errori(), QStringList());
}

// Without a printer each printout is a PDF file of its own in the documents
// folder, named for what it holds; printing again writes new files and
// leaves the earlier ones as they were.
void TstNVStat::printoutsAreNamedFiles()
{
    Negozio n;
    n.db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (1, 'Bianchi')");
    n.pezzo(1, 1, 1, 1, "40.00", "100.00", 22, "2026-03-10");
    n.apri();
    n.finestra->getStampante()->getPrinter()->setOutputFormat(QPrinter::PdfFormat);
    n.finestra->visStatistiche();
    n.premiPrezzi("norvel");
    n.stat->comboPeriodo->setCurrentIndex(1);
    const QList<std::pair<QPushButton*, QString>> lavori{
        {n.stat->pulsanteRiepilogo, "Statistiche riepilogo 2026-06-15 10.30"},
        {n.stat->pulsanteAndamenti, "Statistiche andamento per mesi 2026-06-15 10.30"},
        {n.stat->pulsanteStatistiche, "Statistiche vendite per clienti 2026-06-15 10.30"}};
    QList<QByteArray> primi;
    // The clock does not move between the rounds, so the second round meets the names of the first
    // and has to add " (2)".
    for (const QString& seguito : {QString(), QStringLiteral(" (2)")}) {
        for (int pagina = 0; pagina < lavori.size(); ++pagina) {
            const auto& [stampa, nome] = lavori[pagina];
            n.stat->tab->setCurrentIndex(pagina);
            // Clears the boxes seen so far, so the list compared below belongs to this job: the
            // print dialog, with no text, the progress message and the path of the saved file.
            n.modale.svuota();
            n.modale.rispondi(QDialog::Accepted);
            stampa->click();
            const QString file = documento(nome + seguito + ".pdf");
            QCOMPARE(n.modale.testi(),
                     (QStringList{QString(), pagina ? "Stampa grafico in corso!" : "Stampa riepilogo in corso!",
                                  "Documento salvato in " + QDir::toNativeSeparators(file)}));
            QCOMPARE(n.modale.visti().first().titolo, QStringLiteral("Impostazioni di stampa"));
            QFile pdf(file);
            QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(file));
            // The first round's bytes are kept and compared after the second, to show that the
            // earlier files were not written over.
            if (seguito.isEmpty())
                primi << pdf.readAll();
        }
    }
    for (int pagina = 0; pagina < lavori.size(); ++pagina) {
        QFile pdf(documento(lavori[pagina].second + ".pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.readAll(), primi[pagina]);
    }
    QCOMPARE(QDir(documento("")).entryList(QDir::Files).size(), 6);
    const QString riepilogo = pdfTesto(documento(lavori[0].second + ".pdf"));
    QVERIFY2(riepilogo.contains("Riepilogo magazzino:") && riepilogo.contains("51.20"), qPrintable(riepilogo));
    for (int grafico : {1, 2})
        QVERIFY(conBarre(pdfPagina(documento(lavori[grafico].second + ".pdf"))));
    QCOMPARE(n.errori(), QStringList());
}

// However far down the summary was read, each visit opens it at its heading.
void TstNVStat::summaryOpensAtTheTop()
{
    Negozio n;
    n.apri();
    n.finestra->show();
    // The scroll range depends on a window that is really laid out, so this test shows it and
    // waits, since a window system may apply a new size later than the call.
    QVERIFY(QTest::qWaitForWindowExposed(n.finestra.get()));
    n.finestra->showNormal();
    n.finestra->resize(800, 550);
    QTRY_COMPARE_WITH_TIMEOUT(n.finestra->size(), QSize(800, 550), NVTest::limiteEvento);
    QScrollBar* barra = n.stat->testoRiepilogo->verticalScrollBar();
    n.finestra->visStatistiche();
    // Without room to scroll the position would be 0 in any case, and the checks below would prove
    // nothing.
    QVERIFY(barra->maximum() > 0);
    QCOMPARE(barra->value(), 0);
    barra->setValue(barra->maximum());
    n.finestra->visStatAndamenti();
    n.finestra->visStatistiche();
    QCOMPARE(barra->value(), 0);
    barra->setValue(barra->maximum());
    n.stat->tab->setCurrentIndex(2);
    n.stat->tab->setCurrentIndex(0);
    QCOMPARE(barra->value(), 0);
    QCOMPARE(n.errori(), QStringList());
}

// The screen's texts as the shop reads them: tab captions, the entries of
// the three combo boxes with the data the charts read, group titles (with
// their trailing blank), the words beside the combos, the print buttons.
void TstNVStat::captions_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("testi");
    QTest::addColumn<QStringList>("dati");
    const QStringList tre{"0", "1", "2"};
    QTest::newRow("tabs") << "tab" << QStringList{"Riepilogo", "Andamenti", "Statistiche"} << QStringList();
    QTest::newRow("trend measure") << "comboAndamenti" << QStringList{"Guadagno (euro)"} << QStringList{"0"};
    QTest::newRow("trend period") << "comboPeriodo" << QStringList{"Anni", "Mesi", "Giorni"} << tre;
    QTest::newRow("breakdown") << "comboStatistiche"
                               << QStringList{"Vendite per clienti (euro)", "Vendite per fornitori (euro)",
                                              "Vendite per tipologia merce (euro)"}
                               << tre;
    QTest::newRow("trend group") << "gruppoAndamenti" << QStringList{"Imposta grafico "} << QStringList();
    QTest::newRow("breakdown group") << "gruppoStatistiche" << QStringList{"Imposta grafico "} << QStringList();
    QTest::newRow("trend show") << "labelMostraAndamenti" << QStringList{"Mostra"} << QStringList();
    QTest::newRow("breakdown show") << "labelMostraStatistiche" << QStringList{"Mostra"} << QStringList();
    QTest::newRow("per") << "labelPer" << QStringList{"per"} << QStringList();
    QTest::newRow("print summary") << "pulsanteRiepilogo" << QStringList{"Stampa"} << QStringList();
    QTest::newRow("print trend") << "pulsanteAndamenti" << QStringList{"Stampa"} << QStringList();
    QTest::newRow("print breakdown") << "pulsanteStatistiche" << QStringList{"Stampa"} << QStringList();
}

void TstNVStat::captions()
{
    QFETCH(QString, nome);
    QFETCH(QStringList, testi);
    QFETCH(QStringList, dati);
    Negozio n;
    n.apri();
    QWidget* w = n.stat->findChild<QWidget*>(nome);
    QVERIFY(w);
    QStringList visti;
    QStringList datiVisti;
    // One test serves several kinds of widget: qobject_cast gives null for the wrong kind, and the
    // first that fits decides which texts are read. A kind missing from the chain leaves visti
    // empty and fails the comparison.
    if (auto* schede = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < schede->count(); ++i) {
            visti << schede->tabText(i);
            QVERIFY(!schede->tabIcon(i).isNull());
        }
        QCOMPARE(schede->currentIndex(), 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i) {
            visti << combo->itemText(i);
            datiVisti << combo->itemData(i).toString();
        }
        QCOMPARE(combo->currentIndex(), 0);
    } else if (auto* gruppo = qobject_cast<QGroupBox*>(w)) {
        visti << gruppo->title();
    } else if (auto* etichetta = qobject_cast<QLabel*>(w)) {
        visti << etichetta->text();
    } else if (auto* pulsante = qobject_cast<QPushButton*>(w)) {
        visti << pulsante->text();
    }
    QCOMPARE(visti, testi);
    QCOMPARE(datiVisti, dati);
}

// For an 800x600 main window: the screen under the bars, its tabs, the
// summary, the "Stampa" buttons, the two charts' scroll areas and groups.
void TstNVStat::layoutAt800x600_data()
{
    QTest::addColumn<QString>("nome");
    // Positions count from the widget's parent, so the three print buttons can share one rectangle
    // on three different pages. On a chart page the group ends at 60, the scroll area runs from 70
    // to 415 and the button starts at 430.
    QTest::addColumn<QRect>("rettangolo");
    QTest::newRow("screen") << "stat" << QRect(0, 61, 800, 530);
    QTest::newRow("tabs") << "tab" << QRect(3, 3, 795, 485);
    QTest::newRow("summary") << "testoRiepilogo" << QRect(10, 10, 775, 415);
    QTest::newRow("print summary") << "pulsanteRiepilogo" << QRect(690, 430, 96, 24);
    QTest::newRow("print trend") << "pulsanteAndamenti" << QRect(690, 430, 96, 24);
    QTest::newRow("print breakdown") << "pulsanteStatistiche" << QRect(690, 430, 96, 24);
    QTest::newRow("trend area") << "areaAndamenti" << QRect(10, 70, 770, 345);
    QTest::newRow("trend group") << "gruppoAndamenti" << QRect(10, 0, 770, 60);
    QTest::newRow("breakdown area") << "areaStatistiche" << QRect(10, 70, 770, 345);
    QTest::newRow("breakdown group") << "gruppoStatistiche" << QRect(10, 0, 770, 60);
}

void TstNVStat::layoutAt800x600()
{
    QFETCH(QString, nome);
    QFETCH(QRect, rettangolo);
    Negozio n;
    n.apri();
    // findChild() searches below stat and would not find stat itself.
    QWidget* w = nome == QLatin1String("stat") ? n.stat : n.stat->findChild<QWidget*>(nome);
    QVERIFY(w);
    QCOMPARE(w->geometry(), rettangolo);
}

void TstNVStat::everyPageWholeAndApart_data()
{
    // A method of the main window, called by name so that one test covers the three pages;
    // invokeMethod() returns false for a name it does not know.
    QTest::addColumn<QString>("comando");
    QTest::newRow("summary") << "visStatistiche";
    QTest::newRow("trend") << "visStatAndamenti";
    QTest::newRow("breakdown") << "visStatStatistiche";
}

// In the smallest main window, which lays the screens out for 800x600, every
// widget of the page shown lies inside the window and inside its box, and
// nothing draws over another.
void TstNVStat::everyPageWholeAndApart()
{
    QFETCH(QString, comando);
    Negozio n;
    n.db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (1, 'Bianchi Maria Giovanna')");
    // The price gives long figures, a profit of 49999989.99, and so puts the widths on the pages
    // to the test.
    n.pezzo(1, 1, 1, 1, "10.00", "49999999.99", 0, "2026-05-31");
    n.apri();
    n.finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(n.finestra.get()));
    n.finestra->showNormal();
    n.finestra->resize(800, 550);
    QTRY_COMPARE_WITH_TIMEOUT(n.finestra->size(), QSize(800, 550), NVTest::limiteEvento);
    n.modale.rispondi([](QDialog* d) {
        static_cast<QInputDialog*>(d)->setTextValue(QStringLiteral("norvel"));
        return int(QDialog::Accepted);
    });
    n.stat->pulsantePrezzi->click();
    QVERIFY(QMetaObject::invokeMethod(n.finestra.get(), qPrintable(comando)));
    QVERIFY(n.stat->isVisible());
    QCOMPARE(n.stat->geometry(), QRect(0, 61, 800, 530));
    QList<NVIngombri::Ingombro> propri;
    const QList<NVIngombri::Ingombro> tutti = NVIngombri::raccogli(n.finestra.get());
    // Cut-off widgets are looked for on the statistics screen, overlaps in the whole window, which
    // also catches the screen running into the bars around it.
    for (const NVIngombri::Ingombro& i : tutti)
        if (n.stat->isAncestorOf(i.widget))
            propri << i;
    // Guards against an almost empty collection, with which the check for cut-off widgets would
    // pass unnoticed.
    QVERIFY(propri.size() > 3);
    const QStringList fuori = NVIngombri::tagliati(propri);
    const QStringList sopra = NVIngombri::sovrapposti(tutti);
    QVERIFY2(fuori.isEmpty(), qPrintable(fuori.join('\n')));
    QVERIFY2(sopra.isEmpty(), qPrintable(sopra.join('\n')));
    QCOMPARE(n.errori(), QStringList());
}

QTEST_MAIN(TstNVStat)
#include "tst_nvstat.moc"
