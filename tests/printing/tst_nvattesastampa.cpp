#include "FintoModale.h"
#include "NVCartellaFerma.h"
#include "NVCartellaTemporanea.h"
#include "NVFattura.h"
#include "NVFinestra.h"
#include "NVInDisparte.h"
#include "NVLimiteFile.h"
#include "NVPolso.h"
#include "NVPostazione.h"
#include "NVScarico.h"
#include "NVSenzaSostituzione.h"
#include "NVStampante.h"
#include "NVTabellaMagazzino.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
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
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <optional>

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

// Every file in the documents folder, hidden ones too.
QStringList documenti()
{
    return QDir("documenti").entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The files the printouts drew their pages into, left in the temporary
// folder.
QStringList disegni(const NVCartellaTemporanea& temporanea)
{
    return QDir(temporanea.dir.path()).entryList({"norvel-stampa-*.pdf"}, QDir::Files | QDir::Hidden | QDir::System);
}

// Answers the box that tells how a printout ended, noting in `allora` the
// files of the temporary folder just then.
FintoModale::Azione notaDisegni(const NVCartellaTemporanea& temporanea, QStringList& allora)
{
    return [&temporanea, &allora](QDialog*) {
        allora = disegni(temporanea);
        return int(QMessageBox::Ok);
    };
}

// What a box that never came leaves noted.
const QStringList nonDetto{"the end of the printout was never told"};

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

// Pieces of the stock, on a grid the warehouse screen shows.
void magazzino(NVFinestra& finestra)
{
    finestra.scaricoMerce();
    finestra.getNVScaricoP()->checkData->setChecked(true);
}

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
    // The window's pulse is followed, as the program's window does.
    void initTestCase() { NVPolso::segui(); }
    void longPrintStopsAtAnnulla_data();
    void longPrintStopsAtAnnulla();
    void aFullFolderIsToldFull_data();
    void aFullFolderIsToldFull();
    void stalledDocumentsFolder_data();
    void stalledDocumentsFolder();
    void aNameTakenJustBeforeIsKept();
    void aFolderThatWouldReplaceIsToldSo();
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
// the user is told; nothing is left in the documents folder,
// neither the document's file nor its part, nor, by the time the user is
// told, the file the pages were drawn into.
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
    NVCartellaTemporanea temporanea;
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
    QStringList allora = nonDetto;
    Osservatore osservatore(&finestra);
    modale.rispondi(QDialog::Accepted); // the print dialog
    if (lavoro == "magazzino")
        modale.rispondi(QMessageBox::Ok); // printing started
    modale.rispondi([&](QDialog*) {
        annunciata = osservatore.dalClic.isValid() ? osservatore.dalClic.elapsed() : -1;
        allora = disegni(temporanea);
        return int(QMessageBox::Ok);
    });
    if (lavoro == "magazzino")
        finestra.findChild<QAction*>("azioneStampaMagazzino")->trigger();
    else
        s->stampaEtichette(chiavi);

    QCOMPARE(modale.messaggi(), attesi);
    QCOMPARE(documenti(), QStringList());
    QCOMPARE(allora, QStringList());
    QCOMPARE(disegni(temporanea), QStringList());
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
    // nothing drawn after "Annulla" (the bar only reset), and the user told
    QVERIFY2(osservatore.dopo.size() <= 1 && osservatore.dopo.value(0, -1) < 0,
             qPrintable(QString::number(osservatore.dopo.value(0))));
    QVERIFY2(annunciata >= 0, "\"Annulla\" was never pressed");
    // the loop turned from the first page on, and between every two pages
    const int perPagina =
        righe ? int(s->getPrinter()->height() / QFontMetricsF(QFont(), s->getPrinter()).lineSpacing()) : 1;
    QVERIFY2(osservatore.primo >= 1 && osservatore.primo <= perPagina, qPrintable(QString::number(osservatore.primo)));
    for (int i = 1; i < osservatore.diario.size(); ++i)
        QVERIFY2(osservatore.diario[i] == "giro" || osservatore.diario[i - 1] == "giro",
                 qPrintable(osservatore.diario.mid(std::max(0, i - 5), 10).join(' ')));
}

void TstNVAttesaStampa::aFullFolderIsToldFull_data()
{
    QTest::addColumn<QString>("dove");
    QTest::addColumn<int>("errore");
    QTest::newRow("the temporary folder while the pages are drawn") << "temporanea" << EFBIG;
    QTest::newRow("the documents folder while the PDF is copied") << "documenti" << ENOSPC;
    QTest::newRow("the documents folder over its quota") << "documenti" << EDQUOT;
}

// A disk that fills up while the PDF is drawn on this computer, or while it
// is copied into the documents folder: the job says which folder is full and
// leaves no file, the one cut short included, by the time it says so; with
// room again, the job is saved and leaves none either.
void TstNVAttesaStampa::aFullFolderIsToldFull()
{
    QFETCH(QString, dove);
    QFETCH(int, errore);
    NVTestDb db;
    QVERIFY(db.pronto());
    db.installaFile();
    pezzi(db, 3000);
    NVCartellaTemporanea temporanea;
    FintoModale modale;
    NVFinestra finestra;
    auto* s = finestra.findChild<NVStampante*>();
    senzaStampante(s);
    magazzino(finestra);
    modale.svuota();
    modale.rispondi(QDialog::Accepted);
    modale.rispondi(QMessageBox::Ok); // printing started
    QStringList allora = nonDetto;
    modale.rispondi(notaDisegni(temporanea, allora));
    const QString cartella =
        dove == "documenti" ? QDir::current().absoluteFilePath("documenti") : temporanea.dir.path();
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Norvel: documento non salvato nella cartella " + cartella + ": " +
                                                  (dove == "documenti" ? QString::fromLocal8Bit(strerror(errore))
                                                                       : QString("il PDF non ha trovato posto"))));
    {
        std::optional<NVLimiteFile> discoPieno;
        if (dove == "documenti")
            s->impostaScrittore([errore](int, const char*, qint64) {
                errno = errore;
                return false;
            });
        else
            discoPieno.emplace(20000);
        finestra.findChild<QAction*>("azioneStampaMagazzino")->trigger();
    }
    QCOMPARE(modale.messaggi(), (QStringList{"Informazioni: Stampa magazzino in corso!",
                                             "Avviso: Stampa non riuscita: la cartella «" + cartella +
                                                 "» è piena.\nNessun documento è stato salvato."}));
    QCOMPARE(documenti(), QStringList());
    QCOMPARE(allora, QStringList());
    QCOMPARE(temporanea.contenuto(), QStringList());
    // with room again, the same list is saved whole
    s->impostaScrittore({});
    modale.rispondi(QDialog::Accepted);
    modale.rispondi(QMessageBox::Ok);
    allora = nonDetto;
    modale.rispondi(notaDisegni(temporanea, allora));
    finestra.findChild<QAction*>("azioneStampaMagazzino")->trigger();
    QCOMPARE(documenti(), QStringList{"Magazzino 2026-12-14 10.05.pdf"});
    QCOMPARE(allora, QStringList());
    QCOMPARE(temporanea.contenuto(), QStringList());
}

void TstNVAttesaStampa::stalledDocumentsFolder_data()
{
    QTest::addColumn<QString>("lavoro");
    QTest::addColumn<QString>("ferma"); // the call that hangs: a step, or "scrittura"
    QTest::addColumn<bool>("annulla");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QStringList>("dopo"); // the documents folder once the call returned
    const QString annullata = "Informazioni: Stampa annullata!\nNessun documento è stato salvato.";
    const QString fattura = "Fattura 6-2026.pdf";
    QTest::newRow("invoice, the folder stalls before the print dialog") << "fattura"
                                                                        << "crea" << true << annullata << QStringList();
    QTest::newRow("invoice, a write of the copy hangs") << "fattura"
                                                        << "scrittura" << true << annullata << QStringList();
    QTest::newRow("invoice, the rename hangs")
        << "fattura"
        << "colloca" << true
        << "Avviso: Stampa non riuscita!\nLa cartella «%1» ha smesso di rispondere mentre il documento vi prendeva il "
           "suo nome:\nnon si sa se ci sia riuscito. Quando la cartella risponde di nuovo, controlla che il documento "
           "ci sia."
        << QStringList{fattura};
    QTest::newRow("invoice, a folder that never answers")
        << "fattura"
        << "crea" << false
        << "Avviso: Stampa non riuscita!\nLa cartella «%1» non risponde: controlla che sia raggiungibile e riprova."
        << QStringList();
    QTest::newRow("stock list, a write of the copy hangs") << "magazzino"
                                                           << "scrittura" << true << annullata << QStringList();
}

// With an invoice form open ("Inserisci e stampa fattura"), or from the
// warehouse screen, a printout goes to a documents folder that stalls. The
// window's loop turns throughout (its pulse never stands still), "Annulla"
// ends the printout at once, within a few of its turns, while the folder
// still holds the call,
// or the bound does, telling the folder by name; the invoice is saved once
// and its form keeps its section throughout; by the time the user is told,
// the file the pages were drawn into is gone, the hung call still holding
// it; once the folder answers, the printout's thread ends, leaving no part
// of the document behind.
void TstNVAttesaStampa::stalledDocumentsFolder()
{
    QFETCH(QString, lavoro);
    QFETCH(QString, ferma);
    QFETCH(bool, annulla);
    QFETCH(QString, messaggio);
    QFETCH(QStringList, dopo);
    NVTestDb db;
    if (lavoro == "fattura") {
        QVERIFY(db.negozio());
    } else {
        QVERIFY(db.pronto());
        db.installaFile();
        pezzi(db, 20000);
    }
    const QString cartella = QDir::current().absoluteFilePath("documenti");
    NVCartellaTemporanea temporanea;
    FintoModale modale;
    NVPostazione postazione(modale);
    auto* s = postazione.finestra.findChild<NVStampante*>();
    senzaStampante(s);
    // The folder answers again by itself only long after a test that passes
    // has let it go: a printout that hears "Annulla" only once the call
    // returns is seen by the assertions, not by the test's time limit.
    const std::chrono::milliseconds rilascio(annulla ? NVTest::limiteEvento
                                                     : NVInDisparte::limitePredefinito + NVTest::limiteEvento);
    const auto fermata =
        std::make_shared<NVCartellaFerma>(cartella,
                                          ferma == "crea"      ? std::optional(NVInDisparte::Passo::crea)
                                          : ferma == "colloca" ? std::optional(NVInDisparte::Passo::colloca)
                                                               : std::nullopt,
                                          rilascio);
    if (ferma == "scrittura")
        s->impostaScrittore(NVCartellaFerma::scrittore(fermata));
    else
        s->impostaVarco(NVCartellaFerma::varco(fermata));
    auto altra = db.altraPostazione();
    if (lavoro == "fattura") {
        postazione.preparaFattura();
        QVERIFY(!db.provaLock(*altra, ".fatture"));
    } else {
        magazzino(postazione.finestra);
    }
    QElapsedTimer dallAnnulla;
    QElapsedTimer dalFermo;
    qint64 detto = -1;
    bool rilasciata = true;
    bool sezioneTenuta = true;
    NVPolso::Orologio::duration polso{};
    int giri = 0;
    // The window's turns after "Annulla", and those before the box.
    int giriDopo = 0;
    int allaFine = -1;
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        polso = std::max(polso, NVPolso::fermo());
        giriDopo += dallAnnulla.isValid() ? 1 : 0;
        if (!fermata->tiene() || dallAnnulla.isValid())
            return;
        if (!dalFermo.isValid())
            dalFermo.start();
        // the window's events go on while the folder holds the call
        if (++giri == 10 && annulla) {
            if (lavoro == "fattura")
                sezioneTenuta = !db.provaLock(*altra, ".fatture");
            auto* attesa =
                postazione.finestra.findChild<QProgressDialog*>(ferma == "crea" ? "attesaCartella" : "attesaStampa");
            QVERIFY(attesa);
            dallAnnulla.start();
            attesa->cancel();
        }
    });
    guarda.start(20);
    modale.svuota();
    QStringList allora = nonDetto;
    const auto ultimo = [&](QDialog*) {
        detto = (annulla ? dallAnnulla : dalFermo).isValid() ? (annulla ? dallAnnulla : dalFermo).elapsed() : -1;
        allaFine = giriDopo;
        rilasciata = fermata->rilasciata;
        allora = disegni(temporanea);
        return int(QMessageBox::Ok);
    };
    if (lavoro == "fattura") {
        modale.rispondi(QMessageBox::Yes);
        modale.rispondi(QMessageBox::Ok);
        if (ferma != "crea") {
            modale.rispondi(QDialog::Accepted);
            modale.rispondi(QMessageBox::Ok); // printing started
        }
        modale.rispondi(ultimo);
        postazione.fattura->pulsanteInserisciStampa->click();
    } else {
        modale.rispondi(QDialog::Accepted);
        modale.rispondi(QMessageBox::Ok);
        modale.rispondi(ultimo);
        postazione.finestra.findChild<QAction*>("azioneStampaMagazzino")->trigger();
    }
    guarda.stop();
    qInfo("the window's loop turned %d times while the folder held the printout, which ended %lld ms (%d turns) after "
          "%s; the pulse stood still for %lld ms at most",
          giri, detto, allaFine, annulla ? "\"Annulla\"" : "the folder stalled",
          static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(polso).count()));
    QVERIFY2(giri >= 10, qPrintable(QString::number(giri)));
    QCOMPARE(modale.messaggi().last(), QString(messaggio).replace("%1", cartella));
    QVERIFY2(!rilasciata, "the printout ended only once the folder answered");
    if (annulla) {
        QVERIFY2(detto >= 0, "\"Annulla\" was never pressed");
        const int limite = NVTest::giriAllAnnulla(ferma == "colloca" ? NVInDisparte::attesaDefinitiva : 0);
        QVERIFY2(allaFine >= 0 && allaFine <= limite, qPrintable(QString::number(allaFine)));
    } else
        QVERIFY2(detto >= NVInDisparte::limitePredefinito - 1000 && detto < NVInDisparte::limitePredefinito + 5000,
                 qPrintable(QString::number(detto)));
    QVERIFY2(polso < std::chrono::seconds(3),
             qPrintable(QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(polso).count())));
    if (lavoro == "fattura") {
        QVERIFY(sezioneTenuta);
        QVERIFY(!db.provaLock(*altra, ".fatture"));
        QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture WHERE anno=2026 AND numero=6"), QString("1"));
    }
    // no document named while the call hangs (only its part, which the
    // hung call holds)
    QCOMPARE(QDir("documenti").entryList({"*.pdf"}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(allora, QStringList());

    fermata->ferma = false;
    s->impostaVarco({});
    s->impostaScrittore({});
    QVERIFY(NVCartellaFerma::lasciata(fermata));
    QCOMPARE(documenti(), dopo);
    QCOMPARE(disegni(temporanea), QStringList());
    if (lavoro == "fattura")
        QVERIFY(!db.provaLock(*altra, ".fatture"));
}

// A documents folder that cannot give the document its name without the risk
// of replacing a file: the job says so, not that the folder is missing or
// read-only, and leaves no file by then; on a folder that can, the same list
// is saved.
void TstNVAttesaStampa::aFolderThatWouldReplaceIsToldSo()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    db.installaFile();
    pezzi(db, 10);
    NVCartellaTemporanea temporanea;
    FintoModale modale;
    NVFinestra finestra;
    senzaStampante(finestra.findChild<NVStampante*>());
    magazzino(finestra);
    modale.svuota();
    modale.rispondi(QDialog::Accepted);
    modale.rispondi(QMessageBox::Ok); // printing started
    QStringList allora = nonDetto;
    modale.rispondi(notaDisegni(temporanea, allora));
    const QString cartella = QDir::current().absoluteFilePath("documenti");
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Norvel: documento non salvato nella cartella " + cartella + ": " +
                                                  QString::fromLocal8Bit(strerror(ENOTSUP))));
    {
        const NVSenzaSostituzione senzaSostituzione("/documenti/");
        finestra.findChild<QAction*>("azioneStampaMagazzino")->trigger();
    }
    QCOMPARE(modale.messaggi(), (QStringList{"Informazioni: Stampa magazzino in corso!",
                                             "Avviso: Stampa non riuscita: la cartella «" + cartella +
                                                 "» non permette di collocare un file senza rischiare di sostituirne "
                                                 "un altro.\nNessun documento è stato salvato."}));
    QCOMPARE(documenti(), QStringList());
    QCOMPARE(allora, QStringList());
    QCOMPARE(temporanea.contenuto(), QStringList());
    modale.rispondi(QDialog::Accepted);
    finestra.findChild<QAction*>("azioneStampaMagazzino")->trigger();
    QCOMPARE(documenti(), QStringList{"Magazzino 2026-12-14 10.05.pdf"});
}

// A file that appears at the document's name just before its rename is
// kept: the document takes the next free name.
void TstNVAttesaStampa::aNameTakenJustBeforeIsKept()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    db.installaFile();
    pezzi(db, 10);
    FintoModale modale;
    NVFinestra finestra;
    auto* s = finestra.findChild<NVStampante*>();
    senzaStampante(s);
    magazzino(finestra);
    const QString nome = QDir::current().absoluteFilePath("documenti/Magazzino 2026-12-14 10.05.pdf");
    int rinomine = 0;
    s->impostaVarco([&](NVInDisparte::Passo passo, const std::string& percorso) {
        if (passo != NVInDisparte::Passo::colloca || rinomine++ > 0)
            return;
        QFile altro(QFile::decodeName(percorso.c_str()));
        if (altro.open(QIODevice::WriteOnly))
            altro.write("di un'altra postazione");
    });
    modale.svuota();
    modale.rispondi(QDialog::Accepted);
    finestra.findChild<QAction*>("azioneStampaMagazzino")->trigger();
    QCOMPARE(rinomine, 2);
    QCOMPARE(documenti(), (QStringList{"Magazzino 2026-12-14 10.05 (2).pdf", "Magazzino 2026-12-14 10.05.pdf"}));
    QFile prima(nome);
    QVERIFY(prima.open(QIODevice::ReadOnly));
    QCOMPARE(prima.readAll(), QByteArray("di un'altra postazione"));
    QFile nuovo(QDir::current().absoluteFilePath("documenti/Magazzino 2026-12-14 10.05 (2).pdf"));
    QVERIFY(nuovo.open(QIODevice::ReadOnly));
    QVERIFY(nuovo.readAll().startsWith("%PDF"));
    QCOMPARE(modale.messaggi().last(), "Informazioni: Documento salvato in " + nuovo.fileName());
}

QTEST_MAIN(TstNVAttesaStampa)
#include "tst_nvattesastampa.moc"
