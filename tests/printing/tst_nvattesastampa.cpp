#include "FintoModale.h"
#include "NVFinestra.h"
#include "NVLimiteFile.h"
#include "NVScarico.h"
#include "NVStampante.h"
#include "NVTabellaMagazzino.h"
#include "NVTempo.h"
#include "NVTestDb.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

// Pieces in stock with keys 1 to `quanti`, as a year's loads leave them.
void pezzi(NVTestDb& db, int quanti)
{
    db.esegui("INSERT INTO fornitori (fornitoreID, nome, etichetta) VALUES (1, 'Calzaturificio Verdi', 'VR')");
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, misura, prezzo, prezzo_pub, iva) "
              "SELECT seq, 1, CONCAT('DEC-', seq % 5000), 'Decollete vernice', '38', '40.00', '89.90', 22 "
              "FROM seq_1_to_" +
              QByteArray::number(quanti));
}

// Output to PDF on A4, as on a machine without a printer.
void senzaStampante(NVStampante* s)
{
    s->getPrinter()->setOutputFormat(QPrinter::PdfFormat);
    s->getPrinter()->setPageSize(QPageSize(QPageSize::A4));
}

QStringList messaggi(const FintoModale& modale)
{
    QStringList testi;
    for (const FintoModale::Box& b : modale.visti())
        if (b.classe == "QMessageBox")
            testi << b.titolo + ": " + b.testo;
    return testi;
}

// Every file in the documents folder, hidden ones too.
QStringList documenti()
{
    return QDir("documenti").entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Follows a print job from the window's event loop, as the user sees it: it
// notes each turn of the loop ("giro") and each step of the busy window's
// progress (its value) in the order they come; once the busy window has
// shown its progress move, it presses "Annulla".
struct Osservatore {
    QTimer timer;
    QStringList diario;
    // The progress at the first turn of the loop after the job started.
    int primo = -1;
    // Progress values seen while the busy window was up.
    QList<int> visti;
    QString etichetta;
    QString titolo;
    QString pulsante;
    int massimo = -1;
    // Progress shown when "Annulla" was pressed, the time since, and the
    // progress steps that came after it.
    int alClic = -1;
    QElapsedTimer dalClic;
    QList<int> dopo;

    explicit Osservatore(QObject* finestra)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, finestra] { giro(finestra); });
        timer.start(0);
    }

    void giro(QObject* finestra)
    {
        auto* attesa = finestra->findChild<QProgressDialog*>("attesaStampa");
        if (!attesa || dalClic.isValid())
            return;
        if (diario.isEmpty()) {
            primo = attesa->value();
            QObject::connect(attesa->findChild<QProgressBar*>(), &QProgressBar::valueChanged, &timer,
                             [this](int valore) {
                                 if (dalClic.isValid())
                                     dopo << valore;
                                 else
                                     diario << QString::number(valore);
                             });
        }
        diario << "giro";
        if (attesa->isVisible())
            guarda(attesa);
    }

    void guarda(QProgressDialog* attesa)
    {
        if (visti.isEmpty() || visti.last() != attesa->value())
            visti << attesa->value();
        etichetta = attesa->labelText();
        titolo = attesa->windowTitle();
        massimo = attesa->maximum();
        if (visti.size() < 3)
            return;
        auto* annulla = attesa->findChild<QPushButton*>();
        pulsante = annulla->text();
        alClic = attesa->value();
        dalClic.start();
        annulla->click();
    }
};

} // namespace

class TstNVAttesaStampa : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        NVTempo::imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 5, 30)); });
    }
    void cleanup() { NVTempo::imposta({}); }
    void longPrintStopsAtAnnulla_data();
    void longPrintStopsAtAnnulla();
    void aDiskThatFillsUpLeavesNoFile();
};

void TstNVAttesaStampa::longPrintStopsAtAnnulla_data()
{
    QTest::addColumn<QString>("lavoro");
    QTest::addColumn<int>("quanti");
    QTest::addColumn<QStringList>("attesi");
    const QString annullata = "Informazioni: Stampa annullata!\nNessun documento è stato salvato.";
    QTest::newRow("the stock list of a year")
        << "magazzino" << 60000 << QStringList{"Informazioni: Stampa magazzino in corso!", annullata};
    QTest::newRow("the labels of a large load") << "etichette" << 20000 << QStringList{annullata};
}

// A printout that lasts: its busy window shows progress moving (rows or
// pages printed, of the whole) while the window's event loop turns after
// every page; "Annulla" stops it at once, no page being drawn after it, and
// within a second the user is told; nothing is left in the documents folder,
// neither the document's file nor its part.
void TstNVAttesaStampa::longPrintStopsAtAnnulla()
{
    QFETCH(QString, lavoro);
    QFETCH(int, quanti);
    QFETCH(QStringList, attesi);
    NVTestDb db;
    QVERIFY(db.pronto());
    db.installaFile();
    pezzi(db, quanti);
    db.esegui("UPDATE pref_varie SET usepreview='0'");
    db.esegui("UPDATE pref_stampante_et SET num_r=8, num_c=3");
    FintoModale modale;
    NVFinestra finestra;
    NVStampante* s = finestra.findChild<NVStampante*>();
    senzaStampante(s);
    NVScarico* scarico = finestra.getNVScaricoP();
    QStringList chiavi;
    if (lavoro == "magazzino") {
        finestra.scaricoMerce();
        scarico->checkData->setChecked(true);
        QCOMPARE(scarico->tabella->rowCount(), quanti);
    } else {
        for (int k = 1; k <= quanti; ++k)
            chiavi << QString::number(k);
    }
    modale.svuota();
    qint64 annunciata = -1;
    Osservatore osservatore(&finestra);
    modale.rispondi(QDialog::Accepted); // the print dialog
    if (lavoro == "magazzino")
        modale.rispondi(QMessageBox::Ok); // printing started
    modale.rispondi([&](QDialog*) {
        annunciata = osservatore.dalClic.isValid() ? osservatore.dalClic.elapsed() : -1;
        return int(QMessageBox::Ok);
    });
    if (lavoro == "magazzino")
        finestra.findChild<QAction*>("azioneStampaMagazzino")->trigger();
    else
        s->stampaEtichette(chiavi);

    QCOMPARE(messaggi(modale), attesi);
    QCOMPARE(documenti(), QStringList());
    // the busy window showed how far the job had gone, and "Annulla"
    QCOMPARE(osservatore.titolo, QString("Stampa in corso"));
    QCOMPARE(osservatore.pulsante, QString("Annulla"));
    const bool righe = lavoro == "magazzino";
    const int totale = righe ? quanti : (quanti + 23) / 24;
    QCOMPARE(osservatore.massimo, totale);
    QVERIFY2(osservatore.visti.size() >= 3, qPrintable(QString::number(osservatore.visti.size())));
    QVERIFY(osservatore.alClic > 0 && osservatore.alClic < totale);
    const QString nome = (righe ? "Magazzino" : "Etichette") + QString(" 2026-12-14 10.05\n");
    const QString letto = nome + (righe ? "Righe stampate: %1 di %2" : "Pagine stampate: %1 di %2");
    QCOMPARE(osservatore.etichetta, letto.arg(QLocale(QLocale::Italian).toString(osservatore.alClic),
                                              QLocale(QLocale::Italian).toString(totale)));
    // nothing drawn after "Annulla" (the bar only reset), the user told
    // within a second
    QVERIFY2(osservatore.dopo.size() <= 1 && osservatore.dopo.value(0, -1) < 0,
             qPrintable(QString::number(osservatore.dopo.value(0))));
    QVERIFY2(annunciata >= 0 && annunciata < 1000, qPrintable(QString::number(annunciata)));
    // the loop turned from the first page on, and between every two pages
    const int perPagina =
        righe ? int(s->getPrinter()->height() / QFontMetricsF(QFont(), s->getPrinter()).lineSpacing()) : 1;
    QVERIFY2(osservatore.primo >= 1 && osservatore.primo <= perPagina, qPrintable(QString::number(osservatore.primo)));
    for (int i = 1; i < osservatore.diario.size(); ++i)
        QVERIFY2(osservatore.diario[i] == "giro" || osservatore.diario[i - 1] == "giro",
                 qPrintable(osservatore.diario.mid(std::max(0, i - 5), 10).join(' ')));
}

// A disk that fills up while the PDF is written: the job says it failed and
// leaves no file, the one cut short included.
void TstNVAttesaStampa::aDiskThatFillsUpLeavesNoFile()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    db.installaFile();
    pezzi(db, 3000);
    FintoModale modale;
    NVFinestra finestra;
    senzaStampante(finestra.findChild<NVStampante*>());
    finestra.scaricoMerce();
    finestra.getNVScaricoP()->checkData->setChecked(true);
    modale.svuota();
    modale.rispondi(QDialog::Accepted);
    {
        const NVLimiteFile discoPieno(20000);
        finestra.findChild<QAction*>("azioneStampaMagazzino")->trigger();
    }
    QCOMPARE(messaggi(modale), (QStringList{"Informazioni: Stampa magazzino in corso!",
                                            "Avviso: Stampa non riuscita!\nControlla la stampante scelta."}));
    QCOMPARE(documenti(), QStringList());
    // with room again, the same list is saved whole
    modale.rispondi(QDialog::Accepted);
    finestra.findChild<QAction*>("azioneStampaMagazzino")->trigger();
    QCOMPARE(documenti(), QStringList{"Magazzino 2026-12-14 10.05.pdf"});
}

QTEST_MAIN(TstNVAttesaStampa)
#include "tst_nvattesastampa.moc"
