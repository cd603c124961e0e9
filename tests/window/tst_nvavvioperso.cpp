#include "FintoModale.h"
#include "NVAzienda.h"
#include "NVFinestra.h"
#include "NVMainMenu.h"
#include "NVProxy.h"
#include "NVRigheRegistro.h"
#include "NVRiserva.h"
#include "NVSospese.h"
#include "NVSospeseConservate.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVUtentePieno.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

// A start that loses its server, or cannot read the company, on the way:
// the company form is asked for only when the server answered that there
// is no company. A failed look-up is told as the server's failure, the
// window opens as usual with every menu, and the first command that opens a
// section asks the server again. A start-up repair whose answer is lost is
// told as done again at the next start, with nothing for the user to check.
// A connection that lost its answer is not the server: when a new one is
// answered the start goes on, reminders included, a read that lost its
// answer sent again on the new connection; a server still silent skips them,
// and the one box says so.

namespace {

const QDateTime ora(QDate(2026, 12, 14), QTime(10, 0, 0));
const QString riparazioniIgnote = "Il server del database non ha risposto durante le operazioni di avvio sugli "
                                  "articoli di fatture e D.D.T.\nNon serve controllare nulla: il programma le ripete "
                                  "al prossimo avvio.";
const QString scadenzeNonViste =
    "\nLe scadenze da pagare non sono state controllate: il programma le mostra al prossimo avvio.";
const QString richiestaAzienda =
    "Prima di potere usare il programma è necessario inserire\ni dati della tua azienda nel modulo sottostante.";
const QString inizioSospese = "All'ultima uscita dal programma alcuni salvataggi erano rimasti senza risposta del "
                              "server. Ecco cosa risulta ora.\n\n";
// A deadline due today, reminded at every start the server answers.
const QByteArray scadenzaDovuta = "INSERT INTO scadenze (scadenzaID, descrizione, somma, data_scadenza) VALUES (7, "
                                  "'Luce', 80, CURDATE())";

// Two unpaid deadlines, one overdue and one due today: reminded in that
// order at every start whose reminders' query is answered.
const QByteArray dueScadenze = "INSERT INTO scadenze (scadenzaID, descrizione, somma, data_scadenza) VALUES (7, "
                               "'Luce', 80, CURDATE()), (8, 'Gas', 120, CURDATE() - INTERVAL 3 DAY)";
// The statements of the start's steps after the repairs, in their order.
const QList<QByteArray> passiAvvio = {"DELETE FROM `esiti` WHERE quando", "DELETE FROM `esiti_blocchi` WHERE quando",
                                      "SELECT * FROM aziende WHERE aziendaID", "SELECT * FROM scadenze WHERE stato=0"};

// How many times the program sent each step's statement through the proxy,
// counted on the proxy's thread.
class InviiPassi
{
public:
    explicit InviiPassi(NVProxy& proxy) : proxy(proxy)
    {
        proxy.osserva([this](const std::string& inviato) {
            for (int i = 0; i < passiAvvio.size(); ++i)
                if (inviato.find(passiAvvio[i].toStdString()) != std::string::npos)
                    ++volte[i];
        });
    }
    ~InviiPassi() { proxy.osserva({}); }
    InviiPassi(const InviiPassi&) = delete;
    InviiPassi& operator=(const InviiPassi&) = delete;
    // "1 1 2 1": the counts in the order of passiAvvio.
    QString conteggi() const
    {
        QStringList testo;
        for (const std::atomic<int>& v : volte)
            testo << QString::number(v.load());
        return testo.join(' ');
    }

private:
    NVProxy& proxy;
    std::array<std::atomic<int>, 4> volte{};
};

// The company is not asked for: no form in insert mode, nothing locked.
void finestraComeSempre(NVFinestra& finestra)
{
    QVERIFY(finestra.isAvviato());
    QVERIFY(!finestra.findChild<NVAzienda*>("moduloAzienda")->isVisible());
    QVERIFY(finestra.mainMenu->isVisible());
    for (const char* nome : {"azioneNuovoFornitore", "azioneNuovoCliente", "azioneNuovaFattura", "azioneNuovoDdt"})
        QVERIFY2(finestra.findChild<QAction*>(nome)->isEnabled(), nome);
    for (const char* nome : {"menuVisualizza", "menuMagazzino", "menuArticoli", "menuStatistiche"})
        QVERIFY2(finestra.findChild<QMenu*>(nome)->isEnabled(), nome);
}

// The company is asked for as at the first start: its form empty in
// insert mode, the menus locked until it is saved.
void aziendaRichiesta(NVFinestra& finestra)
{
    auto* modulo = finestra.findChild<NVAzienda*>("moduloAzienda");
    QVERIFY(modulo->isVisible());
    QVERIFY(modulo->isModo(0));
    QVERIFY(!finestra.mainMenu->isVisible());
    QCOMPARE(NVTest::campo(modulo, "campoNome")->text(), QString());
    for (const char* nome : {"azioneNuovoFornitore", "azioneNuovoCliente", "azioneNuovaFattura", "azioneNuovoDdt"})
        QVERIFY2(!finestra.findChild<QAction*>(nome)->isEnabled(), nome);
    for (const char* nome : {"menuVisualizza", "menuMagazzino", "menuArticoli", "menuStatistiche"})
        QVERIFY2(!finestra.findChild<QMenu*>(nome)->isEnabled(), nome);
}

// The company as the archive holds it, shown by the next command.
void aziendaMostrata(NVFinestra& finestra, FintoModale& modale)
{
    modale.svuota();
    finestra.findChild<QAction*>("azioneAzienda")->trigger();
    QCOMPARE(modale.testi(), QStringList());
    auto* modulo = finestra.findChild<NVAzienda*>("moduloAzienda");
    QVERIFY(modulo->isVisible());
    QVERIFY(modulo->isModo(1));
    QCOMPARE(NVTest::campo(modulo, "campoNome")->text(), QString("Calzature Rossi"));
}

// Answers the reminder: ignores it, recording which deadline it named.
FintoModale::Azione ignora(QStringList& annunci)
{
    return [&annunci](QDialog* d) {
        annunci << d->findChild<QLabel*>("labelDescrizione")->text();
        d->show();
        d->findChild<QPushButton*>("pulsanteIgnora")->click();
        return d->result();
    };
}

// Every command of the menus, the toolbar, the start menu and the section
// bar that opens a section ("Dati tua azienda" and the start menu's
// "Azienda" among them), by its object name, under "mainMenu/" or "barra/"
// for the buttons.
const QStringList comandiSezione = {
    "azioneNuovoFornitore",
    "azioneNuovoCliente",
    "azioneNuovaFattura",
    "azioneNuovoDdt",
    "azioneNuovaScadenza",
    "azioneFornitori",
    "azioneClienti",
    "azioneAzienda",
    "azioneFatture",
    "azioneDdt",
    "azioneScadenze",
    "azioneCaricoMerce",
    "azioneMagazzino",
    "azioneResi",
    "azioneVenduti",
    "azioneNuovaTipologia",
    "azioneTipologie",
    "azioneNuovoColore",
    "azioneColori",
    "azioneNuovoFondo",
    "azioneFondi",
    "azioneNuovoTacco",
    "azioneTacchi",
    "azioneNuovaStagione",
    "azioneStagioni",
    "azioneNuovoServizio",
    "azioneServizi",
    "azioneRiepilogo",
    "azioneAndamenti",
    "azioneStatistiche",
    "mainMenu/pulsanteFornitori",
    "mainMenu/pulsanteClienti",
    "mainMenu/pulsanteAzienda",
    "mainMenu/pulsanteMagazzino",
    "mainMenu/pulsanteCarico",
    "mainMenu/pulsanteDocumentiTrasporto",
    "mainMenu/pulsanteFatture",
    "mainMenu/pulsanteScadenze",
    "mainMenu/pulsanteStatistiche",
    "barra/pulsanteNuovoFornitore",
    "barra/pulsanteVisualizzaFornitori",
    "barra/pulsanteNuovoCliente",
    "barra/pulsanteVisualizzaClienti",
    "barra/pulsanteCaricoMerce",
    "barra/pulsanteVisualizzaMagazzino",
    "barra/pulsanteNuovoDdt",
    "barra/pulsanteVisualizzaDdt",
    "barra/pulsanteNuovaTipologia",
    "barra/pulsanteVisualizzaTipologie",
    "barra/pulsanteNuovoColore",
    "barra/pulsanteVisualizzaColori",
    "barra/pulsanteNuovoFondo",
    "barra/pulsanteVisualizzaFondi",
    "barra/pulsanteNuovoTacco",
    "barra/pulsanteVisualizzaTacchi",
    "barra/pulsanteNuovaStagione",
    "barra/pulsanteVisualizzaStagioni",
    "barra/pulsanteNuovaFattura",
    "barra/pulsanteVisualizzaFatture",
    "barra/pulsanteNuovaScadenza",
    "barra/pulsanteVisualizzaScadenze",
    "barra/pulsanteNuovoServizio",
    "barra/pulsanteVisualizzaServizi",
};
// The other commands there: tools, prints, settings, help, the quick sale,
// the way back and the exit. None opens a section.
const QStringList altriComandi = {
    "azioneApriCalcolatrice",
    "azioneApriRubrica",
    "azioneApriBackup",
    "azioneEsci",
    "azioneStampaEtichette",
    "azioneStampaMagazzino",
    "azionePrezzoAcquisto",
    "azioneImpostaProgramma",
    "azioneImpostaStampe",
    "azioneCalcolatrice",
    "azioneRubrica",
    "azioneBackup",
    "azioneManuale",
    "azioneInformazioni",
    "mainMenu/pulsanteCassaRapida",
    "barra/pulsanteMenuPrincipale",
    "barra/pulsanteEsci",
};

// Every command the user reaches in the menus (submenus included), the
// toolbar, the start menu and the section bar, named as comandiSezione
// names them; one without a name by its text.
QStringList comandiDellaFinestra(NVFinestra& finestra)
{
    QStringList nomi;
    const std::function<void(const QList<QAction*>&)> azioni = [&](const QList<QAction*>& elenco) {
        for (QAction* a : elenco) {
            if (a->menu())
                azioni(a->menu()->actions());
            else if (!a->objectName().isEmpty())
                nomi << a->objectName();
            else if (!a->isSeparator() && !a->text().isEmpty())
                nomi << "«" + a->text() + "»";
        }
    };
    azioni(finestra.findChild<QMenuBar*>("barraMenu")->actions());
    azioni(finestra.findChild<QToolBar*>("barraAttrezzi")->actions());
    for (const char* pannello : {"mainMenu", "barra"})
        for (QPushButton* p : finestra.findChild<QWidget*>(pannello)->findChildren<QPushButton*>())
            nomi << QString(pannello) + "/" + p->objectName();
    nomi.removeDuplicates();
    return nomi;
}

// The screens shown, by name: the window's parts shown besides its menu
// bar, toolbar and section bar, which are always there.
QStringList schermiVisibili(NVFinestra& finestra)
{
    const QStringList sempre = {"barraMenu", "barraAttrezzi", "barra"};
    QStringList nomi;
    for (QWidget* w : finestra.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !w->objectName().isEmpty() && !sempre.contains(w->objectName()))
            nomi << w->objectName();
    return nomi;
}

// Answers whatever the start shows: a reminder is ignored, the deadline it
// names recorded; a box is answered OK (the seam records its text).
FintoModale::Azione ignoraOgni(QStringList& annunci)
{
    return [&annunci](QDialog* d) {
        auto* descrizione = d->findChild<QLabel*>("labelDescrizione");
        if (!descrizione)
            return int(QMessageBox::Ok);
        annunci << descrizione->text();
        d->show();
        d->findChild<QPushButton*>("pulsanteIgnora")->click();
        return d->result();
    };
}

} // namespace

class TstNVAvvioPerso : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        NVTempo::imposta([] { return ora; });
        NVRiserva::svuota();
        QFile::remove(QString::fromLatin1(NVSospeseConservate::nomeFile));
    }
    void cleanup() { NVTempo::imposta({}); }
    void aziendaNonLetta_data();
    void aziendaNonLetta();
    void negozioNuovo_data();
    void negozioNuovo();
    void sospeseDopoRiparazioniPerse();
    void passoSenzaRisposta_data();
    void passoSenzaRisposta();
    void passoRespinto_data();
    void passoRespinto();
    void comandiElencati();
    void comandoSezione_data();
    void comandoSezione();
};

void TstNVAvvioPerso::aziendaNonLetta_data()
{
    QTest::addColumn<QByteArray>("perdita"); // the statement whose answer is lost; empty: none
    QTest::addColumn<bool>("silenzio");      // the whole link goes silent with it
    QTest::addColumn<QByteArray>("tenuta");  // a table another workstation holds; empty: none
    QTest::addColumn<QString>("detto");      // the one box
    QTest::addColumn<bool>("promemoria");    // the deadline is reminded
    QTest::newRow("link silent from the D.D.T. repair's first UPDATE")
        << QByteArray("UPDATE articoli SET bolla=0") << true << QByteArray() << riparazioniIgnote + scadenzeNonViste
        << false;
    QTest::newRow("link silent from the invoice repairs' DELETE")
        << QByteArray("DELETE FROM fatture_elementi_extra") << true << QByteArray()
        << riparazioniIgnote + scadenzeNonViste << false;
    QTest::newRow("answer of the D.D.T. repair's first UPDATE lost")
        << QByteArray("UPDATE articoli SET bolla=0") << false << QByteArray() << riparazioniIgnote << true;
    QTest::newRow("link silent from the company look-up")
        << QByteArray("FROM aziende WHERE aziendaID") << true << QByteArray()
        << NVTest::serverIrraggiungibile + scadenzeNonViste << false;
    QTest::newRow("company held by another workstation")
        << QByteArray() << false << QByteArray("aziende") << NVTest::archivioOccupato << true;
}

void TstNVAvvioPerso::aziendaNonLetta()
{
    QFETCH(QByteArray, perdita);
    QFETCH(bool, silenzio);
    QFETCH(QByteArray, tenuta);
    QFETCH(QString, detto);
    QFETCH(bool, promemoria);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    QVERIFY(db.esegui(scadenzaDovuta));
    std::unique_ptr<NVConnessione> altra;
    if (!tenuta.isEmpty()) {
        altra = db.altraPostazione();
        QVERIFY(altra->invia("LOCK TABLES " + tenuta + " WRITE"));
    }
    if (!perdita.isEmpty())
        proxy.perdiRisposta(perdita.toStdString(), silenzio);
    FintoModale modale;
    modale.rispondi(QMessageBox::Ok);
    QStringList annunci;
    if (promemoria)
        modale.rispondi(ignora(annunci));
    NVFinestra finestra;
    finestra.show();
    QVERIFY(perdita.isEmpty() || proxy.rispostaPersa());
    QCOMPARE(modale.testi().value(0), detto);
    QCOMPARE(modale.visti().value(0).titolo, QString("Errore"));
    QCOMPARE(modale.visti().value(0).icona, QMessageBox::Critical);
    QCOMPARE(modale.visti().size(), promemoria ? 2 : 1);
    QCOMPARE(annunci, promemoria ? QStringList{"Luce"} : QStringList());
    finestraComeSempre(finestra);

    // The server is back: the same window shows the company it holds.
    if (silenzio)
        proxy.riprendi();
    if (altra)
        QVERIFY(altra->invia("UNLOCK TABLES"));
    QCOMPARE(db.valore("SELECT nome FROM aziende WHERE aziendaID=1"), QString("Calzature Rossi"));
    QCoreApplication::processEvents();
    aziendaMostrata(finestra, modale);
}

void TstNVAvvioPerso::negozioNuovo_data()
{
    QTest::addColumn<QByteArray>("perdita"); // the statement whose answer is lost
    QTest::addColumn<bool>("silenzio");      // the whole link goes silent with it
    QTest::addColumn<QString>("comando");    // what the user does once the server is back
    QTest::newRow("answer of the D.D.T. repair's first UPDATE lost")
        << QByteArray("UPDATE articoli SET bolla=0") << false << QString();
    QTest::newRow("link silent from the D.D.T. repair's first UPDATE, then Azienda")
        << QByteArray("UPDATE articoli SET bolla=0") << true << QString("azioneAzienda");
    QTest::newRow("link silent from the company look-up, then the suppliers")
        << QByteArray("FROM aziende WHERE aziendaID") << true << QString("mainMenu/pulsanteFornitori");
}

// A new shop whose start lost the server: the company is asked for as soon
// as the server answers that there is none, at the start when a new
// connection is answered, else by the first command that opens a section
// once the server is back. While it is still silent that command is told
// the failure and asks nothing.
void TstNVAvvioPerso::negozioNuovo()
{
    QFETCH(QByteArray, perdita);
    QFETCH(bool, silenzio);
    QFETCH(QString, comando);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    QVERIFY(db.esegui("DELETE FROM aziende"));
    proxy.perdiRisposta(perdita.toStdString(), silenzio);
    FintoModale modale;
    modale.rispondi(QMessageBox::Ok);
    NVFinestra finestra;
    finestra.show();
    QVERIFY(proxy.rispostaPersa());
    if (!silenzio) {
        QCOMPARE(modale.testi(), QStringList({riparazioniIgnote, richiestaAzienda}));
        aziendaRichiesta(finestra);
        return;
    }
    QCOMPARE(modale.testi().size(), 1);
    QVERIFY(modale.testi().value(0).endsWith(scadenzeNonViste));
    finestraComeSempre(finestra);
    QObject* mittente = finestra.findChild<QObject*>(comando.section('/', -1));
    QVERIFY(mittente);
    const auto esegui = [mittente] {
        if (auto* azione = qobject_cast<QAction*>(mittente))
            azione->trigger();
        else
            qobject_cast<QPushButton*>(mittente)->click();
    };

    // Still silent: the failure is told, and nothing is asked.
    QCoreApplication::processEvents();
    modale.svuota();
    modale.attendiErrore();
    esegui();
    QCOMPARE(modale.visti().size(), 1);
    QCOMPARE(modale.visti().value(0).titolo, QString("Errore"));
    finestraComeSempre(finestra);

    // The server is back and answers that there is no company.
    proxy.riprendi();
    QCoreApplication::processEvents();
    modale.svuota();
    esegui();
    QCOMPARE(modale.testi(), QStringList{richiestaAzienda});
    aziendaRichiesta(finestra);
}

// The writes kept at the last exit are told after the repairs lost the
// server, in their own box, whose event loop ends the silence of the
// repairs' failure. The steps after them do not each wait for the silent
// server again and tell it once more: two boxes in all, no company form.
void TstNVAvvioPerso::sospeseDopoRiparazioniPerse()
{
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    QVERIFY(db.esegui(scadenzaDovuta));
    NVImpostazioni attraverso = db.impostazioni();
    attraverso.serverPort = QByteArray::number(proxy.porta());
    const NVScrittura::Sospesa scadenza{
        "scadenze", "scadenzaID", "scadenza", "norvel.finita", "7", {"La scadenza «Luce»", true}, ora};
    QVERIFY(NVSospeseConservate::aggiungi(attraverso, {scadenza}));
    proxy.perdiRisposta("UPDATE articoli SET bolla=0", true);
    FintoModale modale;
    modale.rispondi(QMessageBox::Ok);
    modale.rispondi([](QDialog*) {
        // What the box's own event loop does while the user reads it.
        QCoreApplication::processEvents();
        return int(QMessageBox::Ok);
    });
    NVFinestra finestra;
    finestra.show();
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi(),
             QStringList({riparazioniIgnote + scadenzeNonViste, inizioSospese + NVSospese::messaggioIgnota(scadenza)}));
    QCOMPARE(modale.visti().at(1).titolo, QString("Avviso"));
    finestraComeSempre(finestra);
    QCOMPARE(NVSospeseConservate::leggi(attraverso).size(), 1);

    proxy.riprendi();
    QCoreApplication::processEvents();
    aziendaMostrata(finestra, modale);
}

void TstNVAvvioPerso::passoSenzaRisposta_data()
{
    QTest::addColumn<QByteArray>("perdita"); // the statement whose answer is lost
    QTest::addColumn<int>("perdite");        // answers lost in a row; 0: the whole link goes silent with it
    QTest::addColumn<bool>("azienda");       // the archive holds the company
    QTest::addColumn<QStringList>("detti");  // the boxes of the start
    QTest::addColumn<bool>("promemoria");    // the deadlines are reminded
    QTest::addColumn<QString>("invii");      // how often each step's statement went (passiAvvio)
    const QStringList nessuno;
    const QStringList muto = {"Errore: " + NVTest::serverIrraggiungibile + scadenzeNonViste};
    QTest::newRow("answer of the pruning of esiti lost")
        << passiAvvio[0] << 1 << true << nessuno << true << QString("1 1 1 1");
    QTest::newRow("answer of the pruning of esiti_blocchi lost")
        << passiAvvio[1] << 1 << true << nessuno << true << QString("1 1 1 1");
    QTest::newRow("answer of the company look-up lost")
        << passiAvvio[2] << 1 << true << nessuno << true << QString("1 1 2 1");
    QTest::newRow("answer of the company look-up lost, no company")
        << passiAvvio[2] << 1 << false << QStringList{"Avviso: " + richiestaAzienda} << true << QString("1 1 2 1");
    QTest::newRow("answer of the reminders' query lost")
        << passiAvvio[3] << 1 << true << nessuno << true << QString("1 1 1 2");
    // The company stays unknown, without a box: the next command asks.
    QTest::newRow("answer of the company look-up lost twice")
        << passiAvvio[2] << 2 << true << nessuno << true << QString("1 1 2 1");
    QTest::newRow("answer of the reminders' query lost twice")
        << passiAvvio[3] << 2 << true << QStringList{"Errore: " + scadenzeNonViste.mid(1)} << false
        << QString("1 1 1 2");
    QTest::newRow("link silent from the pruning") << passiAvvio[0] << 0 << true << muto << false << QString("1 0 0 0");
    QTest::newRow("link silent from the reminders' query")
        << passiAvvio[3] << 0 << true << muto << false << QString("1 1 1 1");
}

// A step after the repairs whose one connection lost its answer while the
// server answers a new one: no box says that the server cannot be reached,
// a read is sent again on the new connection, the pruning is left to the
// next start, and both deadlines are reminded; the company is asked for only
// when the server answered that there is none. A server still silent gives
// the one box that says the deadlines were not checked; so does a reminders'
// query that lost its answer again on the new connection. The next start
// reminds them. The window shows the company the archive holds, whether its
// start could read it or not.
void TstNVAvvioPerso::passoSenzaRisposta()
{
    QFETCH(QByteArray, perdita);
    QFETCH(int, perdite);
    QFETCH(bool, azienda);
    QFETCH(QStringList, detti);
    QFETCH(bool, promemoria);
    QFETCH(QString, invii);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    QVERIFY(db.esegui(dueScadenze));
    if (!azienda)
        QVERIFY(db.esegui("DELETE FROM aziende"));
    const QStringList entrambe = {"Gas", "Luce"};
    const std::string frammento = perdita.toStdString();
    std::function<void()> ancora;
    if (perdite == 2)
        ancora = [&proxy, frammento] { proxy.perdiRisposta(frammento); };
    proxy.perdiRisposta(frammento, perdite == 0, ancora);
    FintoModale modale;
    QStringList annunci;
    for (int i = 0; i < detti.size() + (promemoria ? entrambe.size() : 0); ++i)
        modale.rispondi(ignoraOgni(annunci));
    std::unique_ptr<NVFinestra> finestra;
    {
        const InviiPassi passi(proxy);
        finestra = std::make_unique<NVFinestra>();
        finestra->show();
        QVERIFY(proxy.rispostaPersa());
        QCOMPARE(modale.messaggi(), detti);
        QCOMPARE(annunci, promemoria ? entrambe : QStringList());
        QCOMPARE(passi.conteggi(), invii);
    }
    if (!azienda) {
        aziendaRichiesta(*finestra);
        return;
    }
    finestraComeSempre(*finestra);
    if (perdite == 0)
        proxy.riprendi();
    QCoreApplication::processEvents();
    aziendaMostrata(*finestra, modale);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM scadenze WHERE stato=0"), QString("2"));
    if (promemoria)
        return;

    // The next start, the server answering, reminds both.
    finestra.reset();
    modale.svuota();
    annunci.clear();
    modale.rispondi(ignoraOgni(annunci));
    modale.rispondi(ignoraOgni(annunci));
    NVFinestra prossimo;
    prossimo.show();
    QCOMPARE(modale.messaggi(), QStringList());
    QCOMPARE(annunci, entrambe);
    finestraComeSempre(prossimo);
}

void TstNVAvvioPerso::passoRespinto_data()
{
    QTest::addColumn<QByteArray>("passo");  // the step's statement (passiAvvio)
    QTest::addColumn<bool>("bloccato");     // the account locked, as a restore leaves it; else the server full
    QTest::addColumn<QStringList>("detti"); // the boxes of the start
    QTest::addColumn<bool>("promemoria");   // the deadlines are reminded
    QTest::newRow("full at the company look-up, room once told")
        << passiAvvio[2] << false << QStringList{"Errore: " + NVTest::serverPieno} << true;
    QTest::newRow("full at the reminders' query")
        << passiAvvio[3] << false << QStringList{"Errore: " + NVTest::serverPieno + scadenzeNonViste} << false;
    QTest::newRow("locked at the company look-up, unlocked once told")
        << passiAvvio[2] << true << QStringList{"Errore: " + NVTest::utenteBloccato} << true;
    QTest::newRow("locked at the reminders' query")
        << passiAvvio[3] << true << QStringList{"Errore: " + NVTest::utenteBloccato + scadenzeNonViste} << false;
}

// A step after the repairs that finds the server turning the program's
// account away: its one connection is lost as its statement reaches the
// server, and then the account's other connections are all taken, or the
// account is locked as a restore locks it, so the read sent again on a new
// connection is refused. The server answered: it is full, or the account
// locked, not silent. The one box says so, no other connection is tried,
// and no box says that the server cannot be reached. Once the box has been
// read the account is let in again: a look-up of the company that was
// turned away leaves the reminders to be shown as usual.
void TstNVAvvioPerso::passoRespinto()
{
    QFETCH(QByteArray, passo);
    QFETCH(bool, bloccato);
    QFETCH(QStringList, detti);
    QFETCH(bool, promemoria);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    QVERIFY(db.esegui(dueScadenze));
    // The program runs on an account with room for far more connections
    // than it opens at the start, through the proxy.
    NVUtentePieno utente;
    utente.limita(10);
    const NVImpostazioni diretta = utente.impostazioni(db);
    NVImpostazioni attraverso = diretta;
    attraverso.serverPort = QByteArray::number(proxy.porta());
    QFile config("config.cfg");
    QVERIFY(config.open(QIODevice::WriteOnly));
    attraverso.scrivi(config);
    config.close();
    // As the step's statement arrives, while the program waits for its
    // answer, the account's last connections are taken or the account is
    // locked; the statement reaches the server, whose session keeps its
    // place, and the link breaks at the program's end.
    const std::string frammento = passo.toStdString();
    std::atomic<bool> respinto{false};
    proxy.osserva([&utente, &respinto, bloccato, diretta, frammento](const std::string& inviato) {
        if (!respinto && inviato.find(frammento) != std::string::npos) {
            if (bloccato)
                (void)utente.blocca();
            else
                utente.riempi(diretta);
            respinto = true;
        }
    });
    proxy.tagliaDopo(frammento);
    const QString motivo = bloccato ? "this account is locked" : "max_user_connections";
    // The connections the program has opened through the proxy, as the
    // step's refusal is logged and as its box is shown.
    std::atomic<int> alRifiuto{-1};
    const NVRigheRegistro registro([&proxy, &alRifiuto, passo, motivo](const QString& riga) {
        if (riga.contains("connessione non riuscita") && riga.contains(motivo) &&
            riga.contains(QString::fromUtf8(passo)))
            alRifiuto = proxy.aperture();
    });
    FintoModale modale;
    int alBox = -1;
    modale.rispondi([&](QDialog*) {
        alBox = proxy.aperture();
        if (bloccato)
            utente.sblocca();
        else
            utente.libera();
        return int(QMessageBox::Ok);
    });
    QStringList annunci;
    const QStringList entrambe = {"Gas", "Luce"};
    for (int i = 0; i < (promemoria ? entrambe.size() : 0); ++i)
        modale.rispondi(ignoraOgni(annunci));
    NVTest::attendiConnessioneNelRegistro(motivo);
    NVFinestra finestra;
    finestra.show();
    proxy.osserva({});
    QVERIFY(proxy.rispostaPersa());
    QVERIFY(bloccato ? utente.bloccato() : utente.riempito());
    QCOMPARE(modale.messaggi(), detti);
    QVERIFY2(alRifiuto >= 0, "the step's refusal was not logged");
    QVERIFY2(alBox == alRifiuto,
             qPrintable(QString("connections tried after the step was refused: %1").arg(alBox - alRifiuto)));
    QCOMPARE(annunci, promemoria ? entrambe : QStringList());
    finestraComeSempre(finestra);
    QCoreApplication::processEvents();
    aziendaMostrata(finestra, modale);
}

// The table of the section commands is the window's: a command added to the
// menus, the toolbar, the start menu or the section bar is found here until
// it is listed, with the section commands or with the others.
void TstNVAvvioPerso::comandiElencati()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.pronto());
    FintoModale modale;
    NVFinestra finestra;
    const QStringList trovati = comandiDellaFinestra(finestra);
    const QStringList elencati = comandiSezione + altriComandi;
    QStringList nonElencati;
    for (const QString& comando : trovati)
        if (!elencati.contains(comando))
            nonElencati << comando;
    QVERIFY2(nonElencati.isEmpty(), qPrintable("not listed: " + nonElencati.join(", ")));
    QStringList assenti;
    for (const QString& comando : elencati)
        if (elencati.count(comando) > 1 || !trovati.contains(comando))
            assenti << comando;
    QVERIFY2(assenti.isEmpty(), qPrintable("listed twice or not in the window: " + assenti.join(", ")));
}

void TstNVAvvioPerso::comandoSezione_data()
{
    QTest::addColumn<QString>("comando");
    for (const QString& comando : comandiSezione)
        QTest::newRow(qPrintable(comando)) << comando;
}

// A new shop whose start lost the server at the company look-up: the
// company is unknown. Once the server answers, every command that opens a
// section asks the server first and, told that there is no company, asks
// for it as at the first start and leaves its section closed.
void TstNVAvvioPerso::comandoSezione()
{
    QFETCH(QString, comando);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    QVERIFY(db.esegui("DELETE FROM aziende"));
    proxy.perdiRisposta("FROM aziende WHERE aziendaID", true);
    FintoModale modale;
    modale.rispondi(QMessageBox::Ok);
    NVFinestra finestra;
    finestra.show();
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi(), QStringList{NVTest::serverIrraggiungibile + scadenzeNonViste});
    finestraComeSempre(finestra);

    proxy.riprendi();
    QCoreApplication::processEvents();
    modale.svuota();
    const QString pannello = comando.section('/', 0, -2);
    QObject* dove = pannello.isEmpty() ? static_cast<QObject*>(&finestra) : finestra.findChild<QObject*>(pannello);
    QVERIFY(dove);
    QObject* mittente = dove->findChild<QObject*>(comando.section('/', -1));
    QVERIFY(mittente);
    if (auto* azione = qobject_cast<QAction*>(mittente))
        azione->trigger();
    else
        qobject_cast<QPushButton*>(mittente)->click();
    QCOMPARE(modale.testi(), QStringList{richiestaAzienda});
    QCOMPARE(schermiVisibili(finestra), QStringList{"moduloAzienda"});
    aziendaRichiesta(finestra);
}

QTEST_MAIN(TstNVAvvioPerso)
#include "tst_nvavvioperso.moc"
