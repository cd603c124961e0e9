#include "FintoModale.h"
#include "NVCarico.h"
#include "NVMisure.h"
#include "NVProxy.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>

namespace {

const QString inseriti = QStringLiteral(" articoli inseriti in magazzino!");
const QString conferma = QStringLiteral("Confermi carico articoli in magazzino?");

// A load is saved under LOCK TABLES: it records into the table of such
// writes.
QByteArray registroCarichi()
{
    return NVEsito::tabellaRegistro(NVEsito::Registro::blocchi).toUtf8();
}

int colonnaMisura(const QString& etichetta)
{
    return NVMisure::primaColonnaMisure + static_cast<int>(NVMisure::misure().indexOf(etichetta));
}

// Supplier 1, colours 1 "Rosso" and 2 "Blu d'oro\", sole 1 "Cuoio", season 1
// "Estate"; type 1 "Décolleté" shows 38½, 40, 41, colour, sole and season (not
// the heel), VAT 22, discount 10; type 2 "Borse" shows only the plain quantity.
void preparaDb(NVTestDb& db)
{
    QVERIFY(db.creaTabelle());
    for (const char* s :
         {"INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Verdi')",
          "INSERT INTO colori (coloreID, descrizione) VALUES (1, 'Rosso'), (2, 'Blu d\\'oro\\\\')",
          "INSERT INTO fondi (fondoID, descrizione) VALUES (1, 'Cuoio')",
          "INSERT INTO stagioni (stagioneID, descrizione) VALUES (1, 'Estate')",
          "INSERT INTO tipi_articolo (tipo_articoloID, descrizione, _38m, _40, _41, _QTA, colore, "
          "fondo, tacco, stagione, iva, sconto) VALUES (1, 'Décolleté', 1, 1, 1, 0, 1, 1, 0, 1, 22, 10)",
          "INSERT INTO tipi_articolo (tipo_articoloID, descrizione, _QTA, iva) VALUES (2, 'Borse', 1, 22)"})
        QVERIFY(db.esegui(s));
}

struct Schermo {
    QWidget finestra;
    NVCarico* carico = new NVCarico(&finestra);
    QTableWidget* tabella = NVTest::figlio<QTableWidget>(carico, "tabella");
    QComboBox* tipi = NVTest::figlio<QComboBox>(carico, "comboTipi");

    Schermo()
    {
        carico->ridimensiona(800, 600);
        QVERIFY(carico->caricaFornitori());
        QVERIFY(carico->caricaTipi());
        carico->resetGriglia();
        // The types come by name: "Borse" first.
        scegliTipo(tipi->findText("Décolleté"));
    }
    void scrivi(int r, int c, const QString& testo) const { tabella->setItem(r, c, new QTableWidgetItem(testo)); }
    // Code, description, prices and quantities by size label.
    void riga(int r, const QString& codice, const QString& descrizione, const QList<QPair<QString, QString>>& qta,
              const QString& prezzo = "40,50", const QString& pubblico = "89.90") const
    {
        scrivi(r, 0, codice);
        scrivi(r, 1, descrizione);
        for (const auto& [etichetta, quanti] : qta)
            scrivi(r, colonnaMisura(etichetta), quanti);
        scrivi(r, NVMisure::grigliaPrezzo, prezzo);
        scrivi(r, NVMisure::grigliaPrezzoPub, pubblico);
    }
    QComboBox* opzione(int r, int campo) const
    {
        return qobject_cast<QComboBox*>(tabella->cellWidget(r, NVMisure::primaColonnaOpzioniGriglia + campo));
    }
    void scegliTipo(int indice) const
    {
        tipi->setCurrentIndex(indice);
        carico->drawInputTipo(indice);
    }
    void carica(FintoModale& modale) const
    {
        modale.rispondi(QMessageBox::Yes);
        NVTest::clicca(carico, "pulsante");
    }
};

// The grid loaded after a load whose COMMIT lost its answer: the same, with
// size 41 corrected from 2 to 3, or another delivery.
enum Griglia { Stessa, Corretta, Altra };
// The first load as its look-up finds it: stored (its pieces then deleted
// at another workstation, or not); not stored (the server refused the
// load's record, so its COMMIT never ran: what the look-up finds is its
// session left behind, which it ends, and no record); not known yet (the
// link still silent).
enum Primo { Scritto, ScrittoPoiCancellato, NonScritto, Ignoto };

} // namespace

class TestNVCarico : public QObject
{
    Q_OBJECT

private slots:
    void caricoDiPiuMisure();
    void etichetteEQuantita();
    void opzioni();
    void testiComeScritti();
    void controlli_data();
    void controlli();
    void grigliaVuota();
    void guastoAMeta_data();
    void guastoAMeta();
    void quantitaNascoste();
    void cambioTipoAvvisa();
    void righeAggiunteETotali();
    void commitSenzaRisposta_data();
    void commitSenzaRisposta();
};

// 3 × 40 and 2 × 41 give five pieces with one stamp, the list price equal to
// the public price and numbers typed with a comma, and with thousands
// points before it, read right.
void TestNVCarico::caricoDiPiuMisure()
{
    FintoModale modale;
    NVTestDb db;
    preparaDb(db);
    Schermo s;
    s.riga(0, "A1", "Scarpa", {{"40", "3"}, {"41", "2"}}, "40,50", "1.289,90");
    s.opzione(0, 0)->setCurrentIndex(s.opzione(0, 0)->findText("Rosso"));
    s.carica(modale);
    QCOMPARE(modale.testi(), (QStringList{conferma, "5" + inseriti}));
    QCOMPARE(db.righe("SELECT misura, COUNT(*) FROM articoli GROUP BY misura ORDER BY misura"),
             (QStringList{"40|3", "41|2"}));
    QCOMPARE(db.righe("SELECT DISTINCT fornitoreID, tipo_articoloID, codice, descrizione, coloreID, colore, prezzo, "
                      "prezzo_pub, prezzo_lis, iva, sconto, stato, bolla, fatturato, clienteID, bollaID, fatturaID, "
                      "data_sr, ts_fat FROM articoli"),
             (QStringList{"1|1|A1|Scarpa|1|Rosso|40.50|1289.90|1289.90|22|10.00|0|0|0|0|0|0|0000-00-00|0"}));
    QCOMPARE(db.valore("SELECT COUNT(DISTINCT data, ora, ts) FROM articoli"), QString("1"));
    QVERIFY(db.valore("SELECT MIN(ts) FROM articoli").toLongLong() > 0);
    // The grid starts again empty, supplier and type kept.
    QVERIFY(!s.tabella->item(0, 0));
    QCOMPARE(s.tipi->currentIndex(), 1);
}

void TestNVCarico::etichetteEQuantita()
{
    FintoModale modale;
    NVTestDb db;
    preparaDb(db);
    Schermo s;
    s.riga(0, "A1", "Sandalo", {{"38½", "1"}});
    s.carica(modale);
    s.scegliTipo(s.tipi->findText("Borse"));
    s.riga(0, "B1", "Borsa", {{"Q.tà", "4"}});
    s.carica(modale);
    QCOMPARE(modale.testi(), (QStringList{conferma, "1" + inseriti, conferma, "4" + inseriti}));
    QCOMPARE(db.righe("SELECT codice, misura, COUNT(*) FROM articoli GROUP BY codice, misura ORDER BY codice"),
             (QStringList{"A1|38½|1", "B1|-|4"}));
}

// A hidden field stores "0" and ""; so do the empty entry and an option deleted
// after the grid was filled; a description is read as it stands at the load.
void TestNVCarico::opzioni()
{
    FintoModale modale;
    NVTestDb db;
    preparaDb(db);
    Schermo s;
    QVERIFY(s.tabella->isColumnHidden(4));
    QVERIFY(!s.tabella->isColumnHidden(2));
    s.riga(0, "A1", "Scarpa", {{"40", "1"}});
    s.opzione(0, 0)->setCurrentIndex(s.opzione(0, 0)->findText("Rosso"));
    s.opzione(0, 1)->setCurrentIndex(s.opzione(0, 1)->findText("Cuoio"));
    s.opzione(0, 3)->setCurrentIndex(s.opzione(0, 3)->findText("Estate"));
    QVERIFY(db.esegui("DELETE FROM fondi WHERE fondoID=1"));
    QVERIFY(db.esegui("UPDATE stagioni SET descrizione='Estate 2027' WHERE stagioneID=1"));
    s.carica(modale);
    QCOMPARE(db.righe("SELECT coloreID, colore, fondoID, fondo, taccoID, tacco, stagioneID, stagione FROM articoli"),
             (QStringList{"1|Rosso|0||0||1|Estate 2027"}));
    // Hidden by the type: nothing is stored whatever the box shows.
    s.scegliTipo(s.tipi->findText("Borse"));
    s.riga(0, "B1", "Borsa", {{"Q.tà", "1"}});
    s.opzione(0, 0)->setCurrentIndex(s.opzione(0, 0)->findText("Rosso"));
    s.carica(modale);
    QCOMPARE(db.righe("SELECT coloreID, colore FROM articoli WHERE codice='B1'"), (QStringList{"0|"}));
}

void TestNVCarico::testiComeScritti()
{
    FintoModale modale;
    NVTestDb db;
    preparaDb(db);
    Schermo s;
    s.riga(0, "O'Neil\\", "Punta d'acciaio \\' ; --", {{"40", "1"}});
    s.opzione(0, 0)->setCurrentIndex(s.opzione(0, 0)->findText("Blu d'oro\\"));
    s.carica(modale);
    QCOMPARE(db.campi("SELECT codice, descrizione, colore FROM articoli"),
             (QList<QStringList>{{"O'Neil\\", "Punta d'acciaio \\' ; --", "Blu d'oro\\"}}));
}

void TestNVCarico::controlli_data()
{
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("messaggio");
    const int q = colonnaMisura("40");
    const QString lungo(256, QLatin1Char('x'));
    QTest::newRow("codice vuoto") << 0 << ""
                                  << "Codice articolo vuoto, inserire il codice!";
    QTest::newRow("codice lungo") << 0 << lungo << "Codice articolo troppo lungo, massimo 255 caratteri!";
    QTest::newRow("descrizione vuota") << 1 << ""
                                       << "Descrizione articolo vuoto, inserire la descrizione!";
    QTest::newRow("descrizione lunga") << 1 << lungo << "Descrizione troppo lunga, massimo 255 caratteri!";
    const QString quantita = "Quantità errata, correggere quantità!\n";
    const QString nonIntero = "\"%1\" non è un numero intero.";
    const QString nonNumero = "\"%1\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50.";
    QTest::newRow("quantità -1") << q << "-1" << quantita + "\"-1\" è fuori dai limiti (da 0 a 100).";
    for (const char* t : {"1.5", "abc", "nan", "1e2"})
        QTest::newRow(qPrintable(QString("quantità %1").arg(t))) << q << t << quantita + nonIntero.arg(t);
    QTest::newRow("quantità 101") << q << "101"
                                  << "Quantità troppo alta, massimo 100.\nCorreggere quantità!";
    const QString prezzo = "Formato prezzo errato, correggere prezzo!\n";
    QTest::newRow("prezzo -1") << NVMisure::grigliaPrezzo << "-1"
                               << prezzo + "\"-1\" è fuori dai limiti (da 0,00 a 50.000.000,00).";
    for (const char* t : {"inf", "1,2,3", "12x"})
        QTest::newRow(qPrintable(QString("prezzo %1").arg(t)))
            << NVMisure::grigliaPrezzo << t << prezzo + nonNumero.arg(t);
    QTest::newRow("prezzo 1.234") << NVMisure::grigliaPrezzo << "1.234"
                                  << prezzo + "\"1.234\" è ambiguo (migliaia o decimali?): scrivi 1234 "
                                              "oppure 1.234,00.";
    QTest::newRow("prezzo alto") << NVMisure::grigliaPrezzo << "50000000,01"
                                 << "Prezzo troppo alto, massimo 50.000.000,00.\nCorreggere prezzo!";
    QTest::newRow("iva decimale") << NVMisure::grigliaIva << "22.5"
                                  << "Formato iva errato, correggere iva!\n\"22.5\" non è un numero intero.";
    QTest::newRow("iva 101") << NVMisure::grigliaIva << "101"
                             << "L'IVA può essere massimo 100.\nCorreggere IVA!";
    QTest::newRow("pubblico") << NVMisure::grigliaPrezzoPub << "nan"
                              << "Formato prezzo al pubblico errato, correggere prezzo al pubblico!\n" +
                                     nonNumero.arg("nan");
    QTest::newRow("pubblico alto")
        << NVMisure::grigliaPrezzoPub << "60000000"
        << "Prezzo al pubblico troppo alto, massimo 50.000.000,00.\nCorreggere prezzo al pubblico!";
    QTest::newRow("sconto negativo") << NVMisure::grigliaSconto << "-5"
                                     << "Percentuale di sconto errata, correggere sconto!\n\"-5\" è fuori dai limiti "
                                        "(da 0,00 a 100,00).";
    QTest::newRow("sconto 100,01") << NVMisure::grigliaSconto << "100,01"
                                   << "La percentuale di sconto può essere massimo 100.\nCorreggere sconto!";
    QTest::newRow("limiti validi") << -1 << ""
                                   << "";
}

// Row 2 holds the wrong cell; rows 0 and 1 are right (row 1 at every limit).
void TestNVCarico::controlli()
{
    QFETCH(int, colonna);
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);
    FintoModale modale;
    NVTestDb db;
    preparaDb(db);
    Schermo s;
    const QString limite(255, QLatin1Char('y'));
    s.riga(0, "A1", "Scarpa", {{"40", "1"}});
    s.riga(1, limite, limite, {{"40", "100"}, {"41", ""}}, "50000000", "50.000.000,00");
    s.scrivi(1, NVMisure::grigliaPrezzoPub, "50000000,00");
    s.scrivi(1, NVMisure::grigliaIva, "100");
    s.scrivi(1, NVMisure::grigliaSconto, "100");
    s.riga(2, "A2", "Scarpa", {{"40", "1"}});
    if (colonna >= 0)
        s.scrivi(2, colonna, testo);
    NVTest::clicca(s.carico, "pulsanteAggiorna");
    if (messaggio.isEmpty()) {
        QCOMPARE(modale.testi(), QStringList());
        QCOMPARE(s.tabella->item(1, colonnaMisura("41"))->text(), QString("0"));
        QCOMPARE(NVTest::figlio<QLabel>(s.carico, "labelTotali")->text(),
                 QString("Totali carico: Imponibile 5000000081.00 Euro (102 pezzi)"));
        return;
    }
    QCOMPARE(modale.testi(), QStringList{messaggio});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    QCOMPARE(s.tabella->currentRow(), 2);
    QCOMPARE(NVTest::figlio<QLabel>(s.carico, "labelTotali")->text(), QString("Totali carico: "));
    modale.svuota();
    NVTest::clicca(s.carico, "pulsante");
    QCOMPARE(modale.testi(), QStringList{messaggio});
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli"), QString("0"));
}

void TestNVCarico::grigliaVuota()
{
    FintoModale modale;
    NVTestDb db;
    preparaDb(db);
    Schermo s;
    s.carica(modale);
    QCOMPARE(modale.testi(), (QStringList{conferma, "0" + inseriti}));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli"), QString("0"));
    // "No" stores nothing either.
    s.riga(0, "A1", "Scarpa", {{"40", "1"}});
    modale.rispondi(QMessageBox::No);
    NVTest::clicca(s.carico, "pulsante");
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli"), QString("0"));
    QCOMPARE(s.tabella->item(0, 0)->text(), QString("A1"));
}

void TestNVCarico::guastoAMeta_data()
{
    QTest::addColumn<int>("guasto");
    QTest::newRow("pezzo 500") << 500;
    QTest::newRow("pezzo 700, dopo un blocco già scritto") << 700;
}

// The server refuses one piece of 800: none is kept, the user is told, the
// grid stays for another try and the tables are free again.
void TestNVCarico::guastoAMeta()
{
    QFETCH(int, guasto);
    FintoModale modale;
    NVTestDb db;
    preparaDb(db);
    QVERIFY(db.esegui("CREATE TRIGGER guasto BEFORE INSERT ON articoli FOR EACH ROW BEGIN "
                      "SET @pezzi = IFNULL(@pezzi, 0) + 1; IF @pezzi = " +
                      QByteArray::number(guasto) +
                      " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='disco pieno'; END IF; END"));
    Schermo s;
    for (int r = 0; r < 8; ++r)
        s.riga(r, QString("A%1").arg(r), "Scarpa", {{"40", "50"}, {"41", "50"}});
    modale.attendiErrore();
    NVTest::attendiNelRegistro("\\(disco pieno\\): INSERT INTO articoli", true);
    s.carica(modale);
    QCOMPARE(modale.testi(), (QStringList{conferma, "Carico non eseguito: nessun articolo inserito in magazzino.\n"
                                                    "Inserimento degli articoli non riuscito."}));
    QCOMPARE(modale.ultimo().icona, QMessageBox::Critical);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli"), QString("0"));
    QCOMPARE(s.tabella->item(7, 0)->text(), QString("A7"));
    QVERIFY(!NVTest::figlio<QProgressBar>(s.carico, "barraProgresso")->isVisible());
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia("INSERT INTO colori (descrizione) VALUES ('Verde')"));
}

// Quantities under sizes the new type hides are not dropped without a word.
void TestNVCarico::quantitaNascoste()
{
    FintoModale modale;
    NVTestDb db;
    preparaDb(db);
    Schermo s;
    s.riga(0, "A1", "Scarpa", {{"40", "2"}});
    s.riga(1, "B1", "Borsa", {{"Q.tà", "1"}});
    s.scegliTipo(s.tipi->findText("Borse"));
    const QString domanda = "Alcune quantità sono in colonne di misura nascoste dalla tipologia scelta\n"
                            "e non verranno caricate. Continuare?";
    modale.rispondi(QMessageBox::No);
    NVTest::clicca(s.carico, "pulsante");
    QCOMPARE(modale.testi(), QStringList{domanda});
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli"), QString("0"));
    modale.svuota();
    modale.rispondi(QMessageBox::Yes);
    s.carica(modale);
    QCOMPARE(modale.testi(), (QStringList{domanda, conferma, "1" + inseriti}));
    QCOMPARE(db.righe("SELECT codice, misura FROM articoli"), QStringList{"B1|-"});
}

// A new type writes its VAT and discount into every row; values typed in a
// row in use are replaced only with a word to the user.
void TestNVCarico::cambioTipoAvvisa()
{
    FintoModale modale;
    NVTestDb db;
    preparaDb(db);
    Schermo s;
    QCOMPARE(s.tabella->item(5, NVMisure::grigliaIva)->text(), QString("22"));
    QCOMPARE(s.tabella->item(5, NVMisure::grigliaSconto)->text(), QString("10.00"));
    s.scegliTipo(s.tipi->findText("Borse"));
    QCOMPARE(modale.testi(), QStringList());
    s.riga(0, "B1", "Borsa", {{"Q.tà", "1"}});
    s.scrivi(0, NVMisure::grigliaIva, "4");
    s.scegliTipo(s.tipi->findText("Décolleté"));
    QCOMPARE(modale.testi(), QStringList{"IVA e sconto di ogni riga sono stati reimpostati\n"
                                         "a quelli della tipologia scelta (IVA 22, sconto 10.00)."});
    QCOMPARE(s.tabella->item(0, NVMisure::grigliaIva)->text(), QString("22"));
}

void TestNVCarico::righeAggiunteETotali()
{
    FintoModale modale;
    NVTestDb db;
    preparaDb(db);
    Schermo s;
    for (int i = 0; i < 3; ++i)
        NVTest::clicca(s.carico, "pulsanteAncora");
    QCOMPARE(s.tabella->rowCount(), 15);
    QVERIFY(s.opzione(14, 0));
    QCOMPARE(s.tabella->item(14, NVMisure::grigliaIva)->text(), QString("22"));
    s.riga(14, "Z1", "Ultima", {{"41", "2"}}, "10", "20");
    NVTest::clicca(s.carico, "pulsanteAggiorna");
    QCOMPARE(s.tabella->item(14, NVMisure::grigliaTotale)->text(), QString("20.00"));
    QCOMPARE(s.tabella->item(3, NVMisure::grigliaPezzi)->text(), QString("0"));
    // "Pulisci riga" keeps the type's VAT and discount and drops the rest.
    s.tabella->setCurrentCell(14, 0);
    NVTest::clicca(s.carico, "pulsantePulisci");
    QVERIFY(!s.tabella->item(14, NVMisure::grigliaTotale));
    QVERIFY(!s.tabella->item(14, 0));
    QCOMPARE(s.tabella->item(14, NVMisure::grigliaSconto)->text(), QString("10.00"));
    s.riga(14, "Z1", "Ultima", {{"41", "2"}}, "10", "20");
    s.carica(modale);
    QCOMPARE(modale.testi().last(), "2" + inseriti);
    QCOMPARE(s.tabella->rowCount(), 12);
}

void TestNVCarico::commitSenzaRisposta_data()
{
    QTest::addColumn<int>("griglia");
    QTest::addColumn<int>("primo");
    QTest::addColumn<QStringList>("testi");
    QTest::addColumn<QList<int>>("risposte");
    QTest::addColumn<QStringList>("pezzi");
    QTest::addColumn<bool>("svuotata");
    const QString salvato = "Il carico di 5 articoli del fornitore «Verdi» risulta salvato.";
    const QStringList soloPrimo{"A1|40|3", "A1|41|2"};
    const int si = QMessageBox::Yes;
    const int ok = QMessageBox::Ok;
    QTest::newRow("written, the same grid: not again")
        << int(Stessa) << int(Scritto)
        << QStringList{salvato + "\nÈ lo stesso carico della griglia: non è stato inserito di nuovo."} << QList<int>()
        << soloPrimo << true;
    QTest::newRow("written, corrected grid, Yes: both")
        << int(Corretta) << int(Scritto) << QStringList{salvato + " Caricare anche questi 6 articoli?", "6" + inseriti}
        << QList<int>{si} << QStringList{"A1|40|6", "A1|41|5"} << true;
    QTest::newRow("written, corrected grid, No: the first only")
        << int(Corretta) << int(Scritto) << QStringList{salvato + " Caricare anche questi 6 articoli?"}
        << QList<int>{QMessageBox::No} << soloPrimo << false;
    QTest::newRow("written, its pieces deleted since, the same grid: not again")
        << int(Stessa) << int(ScrittoPoiCancellato)
        << QStringList{salvato + "\nÈ lo stesso carico della griglia: non è stato inserito di nuovo."} << QList<int>()
        << QStringList() << true;
    QTest::newRow("written, its pieces deleted since, corrected grid, No: nothing")
        << int(Corretta) << int(ScrittoPoiCancellato) << QStringList{salvato + " Caricare anche questi 6 articoli?"}
        << QList<int>{QMessageBox::No} << QStringList() << false;
    QTest::newRow("written, another grid, Yes: both")
        << int(Altra) << int(Scritto) << QStringList{salvato + " Caricare anche questi 4 articoli?", "4" + inseriti}
        << QList<int>{si} << QStringList{"A1|40|3", "A1|41|2", "B7|38½|4"} << true;
    QTest::newRow("not written, the same grid: loaded once")
        << int(Stessa) << int(NonScritto) << QStringList{conferma, "5" + inseriti} << QList<int>{si} << soloPrimo
        << true;
    QTest::newRow("not written, corrected grid: loaded once")
        << int(Corretta) << int(NonScritto)
        << QStringList{"Il carico di 5 articoli del fornitore «Verdi» non risulta salvato: il salvataggio rimasto "
                       "senza "
                       "risposta non è avvenuto e nulla è stato scritto.\nSe servono, i suoi dati vanno inseriti di "
                       "nuovo.",
                       conferma, "6" + inseriti}
        << QList<int>{ok, si} << QStringList{"A1|40|3", "A1|41|3"} << true;
    QTest::newRow("still unknown, corrected grid: nothing sent")
        << int(Corretta) << int(Ignoto)
        << QStringList{"Il carico di 5 articoli del fornitore «Verdi»: non si sa ancora se è stato salvato, il server "
                       "non ha ancora risposto.\nIl programma lo controlla di nuovo alla prossima operazione di "
                       "questo modulo.\nLa griglia non è stata caricata: premi di nuovo Carica merce più tardi."}
        << QList<int>{ok} << soloPrimo << false;
}

// The link goes silent as the load's COMMIT passes: the program cannot know
// whether it was stored and says so, the grid stays. Once the link is back,
// the next load settles that one first, by its record: found stored (also
// when its pieces were deleted since), the user is told so before anything
// is asked, the same grid is never stored twice and any other (the grid
// corrected, or another delivery) only when he wants both; found not
// stored, the grid is asked for and stored as usual; still unknown, nothing
// is sent and the grid stays.
void TestNVCarico::commitSenzaRisposta()
{
    QFETCH(int, griglia);
    QFETCH(int, primo);
    QFETCH(QStringList, testi);
    QFETCH(QList<int>, risposte);
    QFETCH(QStringList, pezzi);
    QFETCH(bool, svuotata);
    FintoModale modale;
    NVTestDb db;
    preparaDb(db);
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    Schermo s;
    s.riga(0, "A1", "Scarpa", {{"40", "3"}, {"41", "2"}});
    if (primo == NonScritto)
        QVERIFY(db.rifiutaScritture(registroCarichi()));
    proxy.perdiRisposta("COMMIT", true);
    modale.attendiErrore();
    s.carica(modale);
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi(),
             (QStringList{conferma, "Il server del database ha ricevuto il salvataggio ma non ha risposto: non si sa "
                                    "ancora se è stato eseguito.\nQuando il server risponde di nuovo, salva "
                                    "ancora: il programma controlla se il salvataggio precedente è avvenuto e in "
                                    "quel caso non lo ripete."}));
    QCOMPARE(s.tabella->item(0, 0)->text(), QString("A1"));
    if (primo != Ignoto)
        proxy.riprendi();
    QCoreApplication::processEvents(); // the action that found the server silent is over
    if (primo == NonScritto) {
        // The session left behind, which holds the tables, is ended as the
        // program's next connection ends it; then the server takes records
        // again.
        QVERIFY(db.finisciLasciate(proxy.porta()));
        QVERIFY(db.accettaScritture(registroCarichi()));
    }
    if (primo == ScrittoPoiCancellato)
        QVERIFY(db.esegui("DELETE FROM articoli"));

    if (griglia == Corretta)
        s.scrivi(0, colonnaMisura("41"), "3");
    if (griglia == Altra) {
        s.carico->resetGriglia();
        s.riga(0, "B7", "Sandalo", {{"38½", "4"}});
    }
    modale.svuota();
    for (int risposta : risposte)
        modale.rispondi(risposta);
    NVTest::clicca(s.carico, "pulsante");
    QCOMPARE(modale.testi(), testi);
    QCOMPARE(db.righe("SELECT codice, misura, COUNT(*) FROM articoli GROUP BY codice, misura ORDER BY codice, misura"),
             pezzi);
    QCOMPARE(!s.tabella->item(0, 0), svuotata);
}

QTEST_MAIN(TestNVCarico)
#include "tst_nvcarico.moc"
