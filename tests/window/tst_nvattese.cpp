#include "FintoModale.h"
#include "NVArticolo.h"
#include "NVBolla.h"
#include "NVCarico.h"
#include "NVConnessione.h"
#include "NVDialogBCode.h"
#include "NVDialogEditAll.h"
#include "NVFattura.h"
#include "NVFinestra.h"
#include "NVMainMenu.h"
#include "NVMisure.h"
#include "NVPostazione.h"
#include "NVScarico.h"
#include "NVSentinella.h"
#include "NVSospeseConservate.h"
#include "NVTabellaMagazzino.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// What the program does when another workstation holds a table it needs: each
// action that waits on the pieces, the invoices or the D.D.T.s ends within the
// connection's bound with one clear message, changes nothing, and works once
// the table is free.

namespace {

const QDateTime ora(QDate(2026, 12, 14), QTime(10, 0, 0));

enum Azione {
    Vendita,
    VenditaRapida,
    ResoCliente,
    Cancellazione,
    Carico,
    ModificaInBlocco,
    SchedaArticolo,
    AperturaFattura,
    SalvataggioFattura,
    SalvataggioBolla,
};

// A shop at work: pieces 1 and 3 in stock, 2 and 4 sold, invoice 5 and
// D.D.T. 4 of 2026.
void popola(NVTestDb& db)
{
    QVERIFY(db.negozio());
}

// Everything the actions may write.
QStringList archivio(const NVTestDb& db)
{
    QStringList righe;
    for (const char* tabella : {"articoli", "fatture", "fatture_elementi_extra", "bolle"})
        righe << tabella << db.righe(QByteArray("SELECT * FROM ") + tabella + " ORDER BY 1");
    return righe;
}

// The sections that the screen of an action holds on purpose while it is open.
QStringList sezioniDi(Azione azione)
{
    switch (azione) {
    case Carico:
        return {".carico", ".articoli"};
    case SalvataggioFattura:
        return {".fatture"};
    case SalvataggioBolla:
        return {".bolle"};
    default:
        return {};
    }
}

// What this workstation holds once the other one lets go of its table: no
// table lock, and no named lock but its screen's sections.
void nienteTrattenuto(const NVTestDb& db, Azione azione)
{
    QCOMPARE(db.righe("SHOW OPEN TABLES FROM `" + db.nome().toLatin1() + "` WHERE In_use > 0"), QStringList());
    QStringList tenute;
    for (const char* s : {".bolle", ".fatture", ".scadenze", ".carico", ".articoli", ".venditacassa"})
        if (db.valore("SELECT IS_FREE_LOCK('" + db.nome().toLatin1() + s + "')") == "0")
            tenute << s;
    QCOMPARE(tenute, sezioniDi(azione));
}

// Answers the sale dialog as it comes.
int vendi(QDialog*)
{
    return QDialog::Accepted;
}

struct Postazione : NVPostazione {
    NVScarico* scarico = finestra.findChild<NVScarico*>("scarico");
    NVArticolo* articolo = finestra.findChild<NVArticolo*>("moduloArticolo");
    NVCarico* carico = finestra.findChild<NVCarico*>("carico");

    using NVPostazione::NVPostazione;

    // The pieces of a state (0 in stock, 1 sold) whatever their date, the
    // piece `chiave` selected.
    void elenca(int stato, const QString& chiave)
    {
        {
            const QSignalBlocker silenzio(scarico->checkData);
            scarico->checkData->setChecked(true);
        }
        QVERIFY(QMetaObject::invokeMethod(&finestra, stato == 0 ? "scaricoMerce" : "vendutaMerce"));
        for (int r = 0; r < scarico->tabella->rowCount(); ++r)
            if (scarico->tabella->chiave(r) == chiave)
                scarico->tabella->selectRow(r);
        QCOMPARE(scarico->contaSelezionati(0), 1);
    }

    // Brings the screen to the moment the user starts the action.
    void prepara(Azione azione)
    {
        switch (azione) {
        case Vendita:
            elenca(0, "1");
            break;
        case ModificaInBlocco:
            elenca(0, "1");
            scarico->dialogEditAll->nuovaDescrizione->setText("Nuova");
            break;
        case ResoCliente:
            elenca(1, "2");
            break;
        case Cancellazione:
            elenca(0, "3");
            break;
        case Carico:
            preparaCarico();
            break;
        case SchedaArticolo:
            elenca(0, "1");
            finestra.editArticolo();
            QVERIFY(articolo->isVisible());
            NVTest::campo(articolo, "campoDescrizione")->setText("Nuova");
            break;
        case SalvataggioFattura:
            preparaFattura();
            break;
        case SalvataggioBolla:
            preparaBolla();
            break;
        case VenditaRapida:
        case AperturaFattura:
            break;
        }
    }

    void preparaCarico()
    {
        finestra.addMerce();
        QVERIFY(carico->isVisible());
        auto* tipi = NVTest::figlio<QComboBox>(carico, "comboTipi");
        tipi->setCurrentIndex(tipi->findText("Borse"));
        carico->drawInputTipo(tipi->currentIndex());
        auto* tabella = NVTest::figlio<QTableWidget>(carico, "tabella");
        const int quantita = NVMisure::primaColonnaMisure + static_cast<int>(NVMisure::misure().indexOf("Q.tà"));
        tabella->setItem(0, 0, new QTableWidgetItem("N1"));
        tabella->setItem(0, 1, new QTableWidgetItem("Pochette"));
        tabella->setItem(0, quantita, new QTableWidgetItem("2"));
        tabella->setItem(0, NVMisure::grigliaPrezzo, new QTableWidgetItem("8"));
        tabella->setItem(0, NVMisure::grigliaPrezzoPub, new QTableWidgetItem("19"));
    }

    // The action itself, its questions answered "Si"; `libero` tells whether
    // it gets as far as its dialogs.
    void agisci(Azione azione, bool libero)
    {
        switch (azione) {
        case Vendita:
            if (libero)
                modale.rispondi(vendi);
            scarico->pulsanteScarica->click();
            break;
        case VenditaRapida:
            modale.rispondi([](QDialog* d) {
                qobject_cast<NVDialogBCode*>(d)->setCodice("1");
                return int(QDialog::Accepted);
            });
            if (libero)
                modale.rispondi(vendi);
            finestra.cassaRapida();
            break;
        case ResoCliente:
            modale.rispondi(QMessageBox::Yes);
            scarico->resoMerce();
            break;
        case Cancellazione:
            modale.rispondi(QMessageBox::Yes);
            scarico->delMagazzino();
            break;
        case Carico:
            modale.rispondi(QMessageBox::Yes);
            NVTest::clicca(carico, "pulsante");
            break;
        case ModificaInBlocco:
            modale.rispondi(QMessageBox::Yes);
            scarico->editAllAggDescr();
            break;
        case SchedaArticolo:
            articolo->pulsante->click();
            break;
        case AperturaFattura:
            finestra.addFattura();
            break;
        case SalvataggioFattura:
            modale.rispondi(QMessageBox::Yes);
            fattura->pulsante->click();
            break;
        case SalvataggioBolla:
            modale.rispondi(QMessageBox::Yes);
            bolla->pulsante->click();
            break;
        }
    }
};

} // namespace

class TstNVAttese : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        NVTempo::imposta([] { return ora; });
    }
    void cleanup() { NVTempo::imposta({}); }
    void tabellaDiUnAltro_data();
    void tabellaDiUnAltro();
    void cassaTenutaFinoAllaVendita();
    void avvioAccantoAUnaFattura();
};

void TstNVAttese::tabellaDiUnAltro_data()
{
    QTest::addColumn<int>("azione");
    QTest::addColumn<QByteArray>("tabella");
    // boxes after the questions and dialogs the user answers, while the
    // table is held and once it is free; the outcome read by `verifica`
    QTest::addColumn<int>("domande");
    QTest::addColumn<QString>("occupato");
    QTest::addColumn<QStringList>("riuscito");
    QTest::addColumn<QByteArray>("verifica");
    QTest::addColumn<QString>("dopo");
    const QString busy = NVTest::archivioOccupato;
    const QByteArray venduto = "SELECT stato FROM articoli WHERE articoloID=1";
    const QByteArray descrizione = "SELECT descrizione FROM articoli WHERE articoloID=1";
    QTest::newRow("sale") << int(Vendita) << QByteArray("articoli") << 0 << busy
                          << QStringList{"", "Articolo scaricato!"} << venduto << "1";
    QTest::newRow("quick sale") << int(VenditaRapida) << QByteArray("articoli") << 1 << busy
                                << QStringList{"", "Articolo scaricato!"} << venduto << "1";
    QTest::newRow("customer return") << int(ResoCliente) << QByteArray("articoli") << 1 << busy
                                     << QStringList{"Articolo rimesso in magazzino!"}
                                     << QByteArray("SELECT stato FROM articoli WHERE articoloID=2") << "0";
    QTest::newRow("deletion") << int(Cancellazione) << QByteArray("articoli") << 1 << busy
                              << QStringList{"Articolo cancellato!"}
                              << QByteArray("SELECT COUNT(*) FROM articoli WHERE articoloID=3") << "0";
    QTest::newRow("goods load") << int(Carico) << QByteArray("articoli") << 1
                                << "Carico non eseguito: nessun articolo inserito in magazzino.\n" + busy
                                << QStringList{"2 articoli inseriti in magazzino!"}
                                << QByteArray("SELECT COUNT(*) FROM articoli WHERE codice='N1'") << "2";
    QTest::newRow("bulk edit")
        << int(ModificaInBlocco) << QByteArray("articoli") << 1 << busy
        << QStringList{"Articoli aggiornati!\nModificati: 1. Esclusi perché venduti, resi o in un documento: 0."}
        << descrizione << "Nuova";
    QTest::newRow("single-piece save") << int(SchedaArticolo) << QByteArray("articoli") << 0 << busy
                                       << QStringList{"Articolo modificato e salvato!"} << descrizione << "Nuova";
    QTest::newRow("invoice form opening") << int(AperturaFattura) << QByteArray("articoli") << 0 << busy
                                          << QStringList() << QByteArray("SELECT COUNT(*) FROM fatture") << "1";
    QTest::newRow("invoice save, invoices held")
        << int(SalvataggioFattura) << QByteArray("fatture") << 1 << busy << QStringList{"Nuova fattura inserita"}
        << QByteArray("SELECT numero FROM fatture ORDER BY fatturaID") << "5\n6";
    QTest::newRow("invoice save, pieces held")
        << int(SalvataggioFattura) << QByteArray("articoli") << 1 << "La fattura non è stata salvata.\n" + busy
        << QStringList{"Nuova fattura inserita"} << QByteArray("SELECT numero FROM fatture ORDER BY fatturaID")
        << "5\n6";
    QTest::newRow("D.D.T. save, D.D.T.s held")
        << int(SalvataggioBolla) << QByteArray("bolle") << 1 << busy << QStringList{"Nuovo D.D.T. inserito"}
        << QByteArray("SELECT bollaID FROM articoli WHERE articoloID=3") << "2";
    QTest::newRow("D.D.T. save, pieces held")
        << int(SalvataggioBolla) << QByteArray("articoli") << 1 << "Il D.D.T. non è stato salvato.\n" + busy
        << QStringList{"Nuovo D.D.T. inserito"} << QByteArray("SELECT bollaID FROM articoli WHERE articoloID=3") << "2";
}

void TstNVAttese::tabellaDiUnAltro()
{
    QFETCH(int, azione);
    QFETCH(QByteArray, tabella);
    QFETCH(int, domande);
    QFETCH(QString, occupato);
    QFETCH(QStringList, riuscito);
    QFETCH(QByteArray, verifica);
    QFETCH(QString, dopo);
    NVTestDb db;
    db.installaFile();
    popola(db);
    FintoModale modale;
    Postazione p(modale);
    p.prepara(Azione(azione));
    QCoreApplication::processEvents();
    const QStringList prima = archivio(db);

    // Another workstation holds the table: one message, no statement, nothing
    // written, no lock of this workstation's left behind.
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia("LOCK TABLES " + tabella + " WRITE"));
    modale.svuota();
    modale.attendiErrore();
    p.agisci(Azione(azione), false);
    QCOMPARE(modale.testi().mid(domande), QStringList{occupato});
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    QVERIFY(!QGuiApplication::overrideCursor());
    if (azione == AperturaFattura) {
        QVERIFY(p.finestra.mainMenu->isVisible());
        QVERIFY(!p.fattura->isVisible());
        QVERIFY(!p.finestra.sqlLock->isConnesso());
    }
    QVERIFY(altra->invia("UNLOCK TABLES"));
    nienteTrattenuto(db, Azione(azione));
    QCOMPARE(archivio(db), prima);

    // The table is free again: the same action, on what the screen kept, works.
    QCoreApplication::processEvents();
    modale.svuota();
    p.agisci(Azione(azione), true);
    QCOMPARE(modale.testi().mid(domande), riuscito);
    QCOMPARE(db.righe(verifica).join("\n"), dopo);
    if (azione == AperturaFattura) {
        QVERIFY(p.fattura->isVisible());
        QCOMPARE(p.fattura->editNumero->text(), QString("6"));
    }
}

// The till stays taken from the sale dialog through the sale's UPDATE: the
// other workstation reads the till while the sale's UPDATE itself waits for
// the pieces' table (its read lock lets the sale read the piece and reach
// the UPDATE); once the table is free the sale goes through and the till is
// given back.
void TstNVAttese::cassaTenutaFinoAllaVendita()
{
    NVTestDb db;
    db.installaFile();
    popola(db);
    FintoModale modale;
    Postazione p(modale);
    NVSentinella altra(db.impostazioni());
    const QByteArray cassa = "SELECT IS_FREE_LOCK('" + db.nome().toLatin1() + ".venditacassa')";
    NVCampoLetto cassaDuranteAttesa = NVCampoLetto::nessunaRiga(cassa);
    QVERIFY(altra.esegui("LOCK TABLES articoli READ"));
    altra.quando("SELECT ID FROM information_schema.PROCESSLIST WHERE DB='" + db.nome().toLatin1() +
                     "' AND STATE LIKE 'Waiting for table%' AND INFO LIKE 'UPDATE articoli %'",
                 [&](NVSentinella& s, const QByteArray&) {
                     cassaDuranteAttesa = s.leggi(cassa);
                     s.esegui("UNLOCK TABLES");
                 });
    modale.svuota();
    p.agisci(VenditaRapida, true);
    QVERIFY(altra.fine());
    QCOMPARE(cassaDuranteAttesa, QString("0"));
    QCOMPARE(modale.testi().mid(2), QStringList{"Articolo scaricato!"});
    QCOMPARE(db.valore("SELECT stato FROM articoli WHERE articoloID=1"), QString("1"));
    QCOMPARE(db.valore(cassa), QString("1"));
}

// Another workstation is saving an invoice (its section and its save's
// locks held) while this one starts. The repair of the pieces' flags waits
// the bound for the pieces, says the archive is in use and leaves the rest
// of the repairs; the writes kept at the last exit are told all the same, a
// form's as found, the invoice's as not known yet and kept; the records of
// the saves under lock are not pruned (logged only); the reminders come as
// ever. The next start, beside no lock, does what was left.
void TstNVAttese::avvioAccantoAUnaFattura()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.pronto());
    QFile::remove(QString::fromLatin1(NVSospeseConservate::nomeFile));
    const QStringList pezzi{"1|1|0", "2|0|1"}; // articoloID|bolla|fatturato, flags without a document
    QVERIFY(db.esegui("INSERT INTO articoli (articoloID, stato, bolla, fatturato) VALUES (1, 0, 1, 0), (2, 0, 0, 1)"));
    QVERIFY(db.esegui("INSERT INTO scadenze (scadenzaID, descrizione, somma, data_scadenza, esito) VALUES (7, 'Luce', "
                      "80, CURDATE(), 'scadenza')"));
    QVERIFY(db.esegui("INSERT INTO fatture (fatturaID, clienteID, numero, anno, esito) VALUES (7, 1, 10, 2026, "
                      "'fattura')"));
    for (const char* registro : {"esiti", "esiti_blocchi"}) {
        QVERIFY(db.esegui(QByteArray("INSERT INTO ") + registro +
                          " (gettone, tabella, chiave, quando) VALUES ('vecchio', 'clienti', '1', NOW() - INTERVAL "
                          "100 DAY)"));
    }
    QVERIFY(db.esegui("INSERT INTO esiti (gettone, tabella, chiave) VALUES ('scadenza', 'scadenze', '7')"));
    QVERIFY(db.esegui("INSERT INTO esiti_blocchi (gettone, tabella, chiave) VALUES ('fattura', 'fatture', '7')"));
    const NVScrittura::Sospesa scadenza{
        "scadenze", "scadenzaID", "scadenza", "norvel.finita", "7", {"La scadenza «Luce»", true}, ora};
    const NVScrittura::Sospesa fattura{"fatture", "fatturaID",
                                       "fattura", "norvel.finita",
                                       "7",       {"La fattura n. 10 del 14/12/2026", true},
                                       ora,       NVEsito::Registro::blocchi};
    QVERIFY(NVSospeseConservate::aggiungi(db.impostazioni(), {scadenza, fattura}));
    auto sezione = db.altraPostazione();
    QVERIFY(sezione->invia("SELECT GET_LOCK('" + db.nome().toLatin1() + ".fatture', 0)"));
    QCOMPARE(sezione->risultato().primoCampo(), QString("1"));
    auto salvataggio = db.altraPostazione();
    QVERIFY(salvataggio->invia(NVFattura::documento().blocco.toUtf8()));

    const QString inizio = "All'ultima uscita dal programma alcuni salvataggi erano rimasti senza risposta del server. "
                           "Ecco cosa risulta ora.\n\n";
    const QString promemoria = "Luce";
    FintoModale modale;
    QStringList annunci;
    const auto ignora = [&](QDialog* d) {
        annunci << d->findChild<QLabel*>("labelDescrizione")->text();
        d->show();
        d->findChild<QPushButton*>("pulsanteIgnora")->click();
        return d->result();
    };
    modale.rispondi(QMessageBox::Ok);
    modale.rispondi(QMessageBox::Ok);
    modale.rispondi(ignora);
    NVTest::attendiNelRegistro("UPDATE articoli SET bolla=0 WHERE bollaID=0 AND bolla=1 AND stato!=2");
    NVTest::attendiNelRegistro("DELETE FROM `esiti_blocchi` WHERE quando < NOW()");
    QElapsedTimer orologio;
    orologio.start();
    {
        NVFinestra finestra;
        qInfo("start beside the invoice save's locks: %lld ms", orologio.elapsed());
        QVERIFY(finestra.isAvviato());
    }
    QCOMPARE(modale.testi(),
             QStringList({NVTest::archivioOccupato,
                          inizio + "La scadenza «Luce» risulta salvata.\n\nLa fattura n. 10 del 14/12/2026: non si sa "
                                   "ancora se è stata salvata, il server non ha risposto in tempo.\nPer saperlo apri "
                                   "l'elenco delle fatture (Visualizza → Fatture) e guarda se c'è, con i dati che "
                                   "avevi scritto. Il programma lo controlla di nuovo al prossimo avvio.",
                          ""}));
    QCOMPARE(modale.visti().at(0).titolo, QString("Errore"));
    QCOMPARE(modale.visti().at(1).titolo, QString("Avviso"));
    QCOMPARE(annunci, QStringList{promemoria});
    const QList<NVScrittura::Sospesa> restano = NVSospeseConservate::leggi(db.impostazioni());
    QCOMPARE(restano.size(), 1);
    QCOMPARE(restano.first().gettone, QString("fattura"));
    QVERIFY(salvataggio->invia("UNLOCK TABLES"));
    sezione->chiudi();
    QCOMPARE(db.righe("SELECT articoloID, bolla, fatturato FROM articoli ORDER BY articoloID"), pezzi);
    QCOMPARE(db.righe("SELECT gettone FROM esiti ORDER BY gettone"), QStringList{"scadenza"});
    QCOMPARE(db.righe("SELECT gettone FROM esiti_blocchi ORDER BY gettone"), QStringList({"fattura", "vecchio"}));

    QTRY_COMPARE_WITH_TIMEOUT(db.valore("SELECT IS_FREE_LOCK('" + db.nome().toLatin1() + ".fatture')"), QString("1"),
                              NVTest::limiteEvento);
    modale.svuota();
    modale.rispondi(QMessageBox::Ok);
    modale.rispondi(ignora);
    NVFinestra finestra;
    QCOMPARE(modale.testi(), QStringList({inizio + "La fattura n. 10 del 14/12/2026 risulta salvata.", ""}));
    QCOMPARE(db.righe("SELECT articoloID, bolla, fatturato FROM articoli ORDER BY articoloID"),
             QStringList({"1|0|0", "2|0|0"}));
    QCOMPARE(db.righe("SELECT gettone FROM esiti_blocchi ORDER BY gettone"), QStringList{"fattura"});
    QVERIFY(!QFile::exists(QString::fromLatin1(NVSospeseConservate::nomeFile)));
}

QTEST_MAIN(TstNVAttese)
#include "tst_nvattese.moc"
