/*
 * Exercises NVScarico, the window that lists pieces and sells them, with real widgets on a test
 * database, while FintoModale plays the user at the modal dialogs. A test usually fills the tables
 * with preparaDb, queues answers with rispondi(), calls visMagazzino(), scaricaMerce() or
 * cassaRapida(), then compares the boxes shown, the rows listed and the stored piece. Answers must
 * be queued before the call, since the dialogs open and close inside it. Code in an answer runs
 * while its dialog is open; several tests use that moment to let another workstation act or to
 * read a lock.
 */
#include "FintoModale.h"
#include "NVBarraInfo.h"
#include "NVCasiImporto.h"
#include "NVConnessione.h"
#include "NVDialogBCode.h"
#include "NVDialogScarica.h"
#include "NVFinestra.h"
#include "NVModelloMagazzino.h"
#include "NVPezzi.h"
#include "NVScarico.h"
#include "NVSqlRecord.h"
#include "NVTabellaMagazzino.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

// The expected texts are compared whole, line breaks included, so a wording changed in the program
// must be changed here too. Three of them tell similar refusals apart: cassaOccupata when the till
// lock is held elsewhere, bolleOccupate when a D.D.T. is being written elsewhere, and inUso when
// the piece itself is no longer free at the moment of the sale.
const QString trovatoNulla = "Nessun articolo trovato!";
const QString scaricato = "Articolo scaricato!";
const QString inUso = "L'articolo non è stato scaricato poichè\nè in uso da un'altro utente!";
const QString cassaOccupata =
    "La cassa è occupata da un'altro utente.\nNon puoi scaricare l'articolo. Riprova più tardi.";
const QString bolleOccupate =
    "Il magazzino è occupato da un'altro utente.\nNon posso scaricare l'articolo. Riprova più tardi.";
const QString codiceErrato =
    "Codice a barre non valido: sono ammesse solo cifre, da 1 a 10.\nNessun articolo scaricato.";

// Two suppliers and pieces in every state; piece 7's supplier does not exist.
void preparaDb(NVTestDb& db)
{
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO aziende (aziendaID, nome) VALUES (1, 'Calzature Rossi')");
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Alfa'), (2, 'Beta')");
    db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (4, 'Bianchi')");
    // The rows differ in what the filters must tell apart: 1 and 2 were loaded today, 3 in 2020; 4
    // was sold today and is on invoice 5, 5 was sold in 2020 and is on none; 6 was returned today.
    // Sizes 41 and 4 separate an exact match from a partial one. Piece 7 shares a code prefix and
    // a price with piece 1, yet the expected listings leave it out. Totals in the tests are sums
    // of these prices, so a row changed here changes them.
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, misura, prezzo_pub, sconto, prezzo, "
              "iva, stato, fatturaID, data, data_sr, ts) VALUES "
              "(1, 1, 'AB12', 'Scarpa rossa', '41', 15.00, 0, 7.00, 22, 0, 0, CURDATE(), '0000-00-00', 1), "
              "(2, 1, 'XY', 'Stivale', '4', 50.00, 0, 20.00, 22, 0, 0, CURDATE(), '0000-00-00', 2), "
              "(3, 2, 'AB99', 'Sandalo', '38', 120.00, 10, 60.00, 22, 0, 0, '2020-01-10', '0000-00-00', 3), "
              "(4, 1, 'S1', 'Venduto', '40', 20.00, 0, 10.00, 20, 1, 5, '2020-01-10', CURDATE(), 4), "
              "(5, 1, 'S2', 'Venduto prima', '40', 20.00, 0, 10.00, 20, 1, 0, '2020-01-10', '2020-02-01', 5), "
              "(6, 2, 'R1', 'Reso', '39', 30.00, 0, 10.00, 20, 2, 0, '2020-01-10', CURDATE(), 6), "
              "(7, 99, 'AB77', 'Orfano', '41', 15.00, 0, 7.00, 22, 0, 0, CURDATE(), '0000-00-00', 7)");
}

// Reads the keys from the table widget in the order shown, not from the database, so a comparison
// with the result checks both which pieces are listed and how they are sorted.
QStringList chiavi(const NVScarico& s)
{
    QStringList elenco;
    for (int r = 0; r < s.tabella->rowCount(); ++r)
        elenco << s.tabella->chiave(r);
    return elenco;
}

// Picks out the boxes titled "Errore". Refusals shown under "Avviso" are left out, which lets a
// test expect a refusal and still require this list to be empty at the end.
QStringList errori(const FintoModale& modale)
{
    QStringList elenco;
    for (const FintoModale::Box& b : modale.visti())
        if (b.titolo == "Errore")
            elenco << b.testo;
    return elenco;
}

// Answers the password dialog with the text, or cancels it.
FintoModale::Azione password(const QString& testo, bool conferma = true)
{
    return [testo, conferma](QDialog* d) {
        // The text is filled in even when the dialog is then cancelled, so a test can prove that
        // the right password does not count without confirmation. The cast is used unchecked: this
        // answer must be queued for a QInputDialog.
        qobject_cast<QInputDialog*>(d)->setTextValue(testo);
        return conferma ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

// Answers the sale dialog with "Scarica", after an optional look at it. The
// answer is the dialog's own: it stays open, and is then left with
// "Annulla", when it refuses what it holds.
FintoModale::Azione vendita(std::function<void(NVDialogScarica*)> prima = {})
{
    return [prima](QDialog* d) {
        auto* dialogo = qobject_cast<NVDialogScarica*>(d);
        // If another dialog comes up where the sale dialog was expected, it is cancelled, and the
        // test then fails on its comparisons instead of dereferencing a null pointer.
        if (!dialogo)
            return int(QDialog::Rejected);
        // The result starts as Rejected so that the value returned below can become Accepted only
        // through the dialog itself. When the click on "Scarica" is refused, nothing changes it
        // and the caller sees a cancelled sale.
        dialogo->setResult(QDialog::Rejected);
        if (prima)
            prima(dialogo);
        dialogo->pulsanteScarica->click();
        return dialogo->result();
    };
}

// The state column as the database returns it: 0 in stock, 1 sold, 2 returned to the supplier. It
// is compared as text, and a missing row is distinct from a state of 0.
NVCampoLetto stato(const NVTestDb& db, int chiave)
{
    return db.valore("SELECT stato FROM articoli WHERE articoloID=" + QByteArray::number(chiave));
}

} // namespace

// Qt Test finds the private slots by name: where a slot has a partner ending in _data, it runs
// once for each row the partner adds, so the two names must match exactly. The class has no
// fields; a test builds its own database and window, and nothing passes from one test to the next
// through this object.
class TstNVScarico : public QObject
{
    Q_OBJECT

private slots:
    void filters_data();
    void filters();
    void filterRefused_data();
    void filterRefused();
    void priceFilter_data();
    void priceFilter();
    void dateFilterTypedInTurn();
    void invoicedCellColour();
    void totalsBar();
    void profitOfSoldPieces();
    void purchasePriceReveal();
    void sortKeepsSelection();
    void saleDialogArithmetic();
    void saleStoresPrices();
    void discountOnHalfCent_data();
    void discountOnHalfCent();
    void refusedPriceCorrectedInPlace();
    void salePriceRefused_data();
    void salePriceRefused();
    void saleAboveListPrice_data();
    void saleAboveListPrice();
    void rowSaleSelection();
    void quickSale_data();
    void quickSale();
    void quickSaleOpensNoConnectionOnceWarm();
    void saleAndItsRecordOneTransaction();
    void twoWorkstations();
    void listingByTextAndDates_data();
    void listingByTextAndDates();
    void saleRefusedAfterTheDialog_data();
    void saleRefusedAfterTheDialog();
    void tillFreeWhileTheOutcomeShows_data();
    void tillFreeWhileTheOutcomeShows();
    void todayFromTheClock_data();
    void todayFromTheClock();
    void listingWhileTheArchiveIsLocked();
};

void TstNVScarico::filters_data()
{
    QTest::addColumn<QString>("statoScelto");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("senzaData");
    QTest::addColumn<QString>("fornitore");
    QTest::addColumn<QStringList>("attese");
    QTest::addColumn<QString>("totale");
    // With the date filter on and left at today, piece 3, loaded in 2020, drops out: 15.00 + 50.00
    // = 65.00. Without it the total grows by 120.00 to 185.00.
    QTest::newRow("in stock, loaded today") << "0"
                                            << ""
                                            << "" << false << "0" << QStringList{"1", "2"} << "65.00";
    QTest::newRow("in stock, any date") << "0"
                                        << ""
                                        << "" << true << "0" << QStringList{"1", "2", "3"} << "185.00";
    // Piece 1 has size 41 and piece 2 size 4; a search by prefix or substring would return both.
    QTest::newRow("size is exact") << "0"
                                   << "campoMisura"
                                   << "4" << true << "0" << QStringList{"2"} << "50.00";
    QTest::newRow("price: its whole part") << "0"
                                           << "campoPrezzo"
                                           << "15" << true << "0" << QStringList{"1"} << "15.00";
    // The comma is read as a decimal separator and a single decimal is enough: 15,0 finds the
    // piece priced 15.00.
    QTest::newRow("price with a comma") << "0"
                                        << "campoPrezzo"
                                        << "15,0" << true << "0" << QStringList{"1"} << "15.00";
    QTest::newRow("code anywhere") << "0"
                                   << "campoArticolo"
                                   << "AB" << true << "0" << QStringList{"1", "3"} << "135.00";
    QTest::newRow("description") << "0"
                                 << "campoDescrizione"
                                 << "Stiv" << true << "0" << QStringList{"2"} << "50.00";
    // An apostrophe would close a quoted SQL value. Here it must simply match no description,
    // giving the ordinary "nothing found" box and a total of 0.00 rather than a query error.
    QTest::newRow("apostrophe finds nothing") << "0"
                                              << "campoDescrizione"
                                              << "'" << true << "0" << QStringList{} << "0.00";
    QTest::newRow("bar code with its zeros") << "0"
                                             << "campoCodice"
                                             << "0000000003" << true << "0" << QStringList{"3"} << "120.00";
    // Blanks around a scanned code are dropped, while a blank inside one is refused, as
    // filterRefused shows.
    QTest::newRow("bar code scanned with blanks") << "0"
                                                  << "campoCodice"
                                                  << " 0000000003 " << true << "0" << QStringList{"3"} << "120.00";
    // A bar code does not override the date filter: piece 3 exists, but it was loaded in 2020 and
    // the range is today, so nothing is listed.
    QTest::newRow("bar code, loaded long ago") << "0"
                                               << "campoCodice"
                                               << "3" << false << "0" << QStringList{} << "0.00";
    QTest::newRow("supplier") << "0"
                              << ""
                              << "" << true << "2" << QStringList{"3"} << "120.00";
    // For sold pieces the date compared is the day of the sale: piece 4 was loaded in 2020 and
    // still counts as today's.
    QTest::newRow("sold today") << "1"
                                << ""
                                << "" << false << "0" << QStringList{"4"} << "20.00";
    QTest::newRow("sold, any date") << "1"
                                    << ""
                                    << "" << true << "0" << QStringList{"4", "5"} << "40.00";
    QTest::newRow("returned today") << "2"
                                    << ""
                                    << "" << false << "0" << QStringList{"6"} << "30.00";
}

void TstNVScarico::filters()
{
    QFETCH(QString, statoScelto);
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(bool, senzaData);
    QFETCH(QString, fornitore);
    QFETCH(QStringList, attese);
    QFETCH(QString, totale);
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.comboStato->setCurrentIndex(statoScelto.toInt());
    scarico.caricaFornitori(fornitore);
    if (!campo.isEmpty())
        scarico.findChild<QLineEdit*>(campo)->setText(testo);
    {
        // Toggling this box runs a listing of its own. With its signals blocked the test makes a
        // single listing, so a search that finds nothing shows one box and not two.
        const QSignalBlocker silenzio(scarico.checkData);
        scarico.checkData->setChecked(senzaData);
    }
    scarico.visMagazzino();
    QCOMPARE(chiavi(scarico), attese);
    QCOMPARE(scarico.barraInfo->valori[0]->text(), QString::number(attese.size()));
    QCOMPARE(scarico.barraInfo->valori[1]->text(), totale);
    // A search with results shows no box at all; an empty one shows exactly one. Comparing the
    // whole list also catches error boxes that the test did not foresee.
    QCOMPARE(modale.testi(), attese.isEmpty() ? QStringList{trovatoNulla} : QStringList{});
    QCOMPARE(scarico.comboFornitori->currentData().toString(), fornitore);
    // Selling and editing the listed pieces are offered for stock alone: the sale button is hidden
    // and the edit action disabled for sold and returned pieces.
    QCOMPARE(scarico.pulsanteScarica->isVisibleTo(&scarico), statoScelto == "0");
    QCOMPARE(scarico.azioneModificaTutti->isEnabled(), statoScelto == "0");
}

// The price filter reads the amount as a form does: pieces i = 1, 2, ... cost
// the table's amounts in turn.
void TstNVScarico::priceFilter_data()
{
    NVCasiImporto::casi("Prezzo");
}

void TstNVScarico::priceFilter()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, trovati);
    QFETCH(QString, motivo);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Alfa')");
    const QStringList importi = NVCasiImporto::importi();
    // Piece i + 1 gets amount i, so a key read from the listing leads straight back to its amount.
    // The loading day is today because the window's date filter stays on in this test.
    for (int i = 0; i < importi.size(); ++i)
        db.esegui(QString("INSERT INTO articoli (articoloID, fornitoreID, prezzo_pub, stato, data, ts) VALUES "
                          "(%1, 1, %2, 0, CURDATE(), %1)")
                      .arg(i + 1)
                      .arg(importi[i])
                      .toUtf8());
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.campoPrezzo->setText(testo);
    scarico.visMagazzino();
    // The cases name the amounts that must be found; the position of an amount plus one is its
    // piece's key. An amount missing from the list would give key 0, which no piece has, so a
    // mistyped case fails instead of passing.
    QStringList attese;
    for (const QString& importo : trovati)
        attese << QString::number(importi.indexOf(importo) + 1);
    QCOMPARE(chiavi(scarico), attese);
    QStringList detti;
    // A text that cannot be read as an amount gives its own reason and no "nothing found" box
    // after it; that box is for a valid amount that no piece has.
    if (!motivo.isEmpty())
        detti << motivo;
    else if (trovati.isEmpty())
        detti << trovatoNulla;
    QCOMPARE(modale.testi(), detti);
    if (!motivo.isEmpty())
        QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    // The field keeps the text as typed, comma or stray characters included, so the user can
    // correct it in place.
    QCOMPARE(scarico.campoPrezzo->text(), testo);
}

// A code that is no label's, or a date of the range that names no day, lists
// nothing and says why; the field keeps what was typed or scanned.
void TstNVScarico::filterRefused_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("messaggio");
    const QString codice = "Codice a barre non valido: sono ammesse solo cifre, da 1 a 10.";
    // These codes are built to hit piece 3 if they were read loosely: 00000000031 and the thirteen
    // digits both begin with 0000000003, thirty digits are the number 3 with zeros in front,
    // 000000003X starts with a number worth 3, and the inner blank, once removed, leaves piece 3's
    // label. A refusal of the whole code is what keeps another piece from being listed.
    QTest::newRow("eleven digits") << "campoCodice"
                                   << "00000000031" << codice;
    QTest::newRow("a maker's EAN-13") << "campoCodice"
                                      << "0000000003123" << codice;
    QTest::newRow("thirty digits") << "campoCodice" << QString(29, '0') + "3" << codice;
    QTest::newRow("letters") << "campoCodice"
                             << "000000003X" << codice;
    QTest::newRow("inner blank") << "campoCodice"
                                 << "00000 00003" << codice;
    QTest::newRow("31 February")
        << "dataDal"
        << "31-Feb-2026"
        << "La data \"31-Feb-2026\" non esiste: febbraio 2026 ha 28 giorni.\nCorreggi la data.";
    QTest::newRow("no month") << "dataAl"
                              << "14-xyz-2026"
                              << "La data \"14-xyz-2026\" non esiste: \"xyz\" non è un mese.\nCorreggi la data.";
    QTest::newRow("31/04/2026") << "dataDal"
                                << "31/04/2026"
                                << "La data \"31/04/2026\" non esiste: aprile 2026 ha 30 giorni.\nCorreggi la data.";
    QTest::newRow("no year") << "dataAl"
                             << "15/03"
                             << "La data \"15/03\" è incompleta: scrivi giorno, mese e anno.\nCorreggi la data.";
}

void TstNVScarico::filterRefused()
{
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    // The cases write months as "Feb", so the fields are put in the C locale to make the outcome
    // independent of the machine's language.
    scarico.dataDal->setLocale(QLocale::c());
    scarico.dataAl->setLocale(QLocale::c());
    // The range is opened back to 2000 so that piece 3 is listed first. The table is then known to
    // be full before the bad value is entered, and the empty table afterwards can only come from
    // the refusal clearing it.
    scarico.dataDal->setDate(QDate(2000, 1, 1));
    scarico.visMagazzino();
    QCOMPARE(chiavi(scarico), QStringList({"1", "2", "3"}));
    // The lookup by QLineEdit gives null for the two date fields, which are QDateEdit, so one test
    // body serves both kinds. Only the code field is compared afterwards for keeping its text.
    auto* codice = scarico.findChild<QLineEdit*>(campo);
    if (codice)
        NVTest::scrivi(codice, testo);
    else
        NVTest::scriviData(scarico.findChild<QDateEdit*>(campo), testo);
    // Clears what the first listing may have shown, so the comparison below sees the refusal
    // alone.
    modale.svuota();
    scarico.visMagazzino();
    QCOMPARE(modale.testi(), QStringList({messaggio}));
    QCOMPARE(chiavi(scarico), QStringList());
    QCOMPARE(scarico.barraInfo->valori[0]->text(), QString("0"));
    if (codice)
        QCOMPARE(codice->text(), testo);
}

// Dates typed into the range one after the other, each followed by a click
// on "Cerca": a refused one lists nothing and says the field went back to
// the last date it took, which the next search uses; a day typed the usual
// way is the one searched.
void TstNVScarico::dateFilterTypedInTurn()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.dataDal->setLocale(QLocale(QLocale::Italian));
    scarico.dataDal->setDate(QDate(2000, 1, 1));
    scarico.visMagazzino();
    QCOMPARE(chiavi(scarico), QStringList({"1", "2", "3"}));
    // The date is taken when the field loses the focus to the clicked button, and focus moves as
    // it does for a user only in an active window.
    QVERIFY(NVTest::attiva(&scarico));
    const QString tornato = "\nIl campo è tornato a 01-gen-2000: controlla la data.";
    // The two bad dates are typed one after the other, and both messages name 01-gen-2000: a
    // refused date does not become the value to which the next refusal returns.
    QCOMPARE(NVTest::dateEClic(modale, scarico.dataDal, scarico.pulsanteCerca, {"29-febbraio-2027", "31-aprile-2026"}),
             QStringList({"La data \"29-febbraio-2027\" non esiste: febbraio 2027 ha 28 giorni." + tornato,
                          "La data \"31-aprile-2026\" non esiste: aprile 2026 ha 30 giorni." + tornato}));
    QCOMPARE(chiavi(scarico), QStringList());
    // A second click with nothing retyped searches from the restored 1 January 2000, so the
    // refusal is not remembered beyond the search it stopped.
    QTest::mouseClick(scarico.pulsanteCerca, Qt::LeftButton);
    QCOMPARE(chiavi(scarico), QStringList({"1", "2", "3"}));
    modale.svuota();
    // Read as day first this is 11 January 2020, one day after piece 3 was loaded, so that piece
    // falls out. Read month first it would be 1 November and would drop piece 3 as well, which is
    // why the date itself is compared too.
    QCOMPARE(NVTest::dateEClic(modale, scarico.dataDal, scarico.pulsanteCerca, {"11/01/2020"}), QStringList());
    QCOMPARE(scarico.dataDal->date(), QDate(2020, 1, 11));
    QCOMPARE(chiavi(scarico), QStringList({"1", "2"}));
}

void TstNVScarico::invoicedCellColour()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.comboStato->setCurrentIndex(1);
    scarico.checkData->setChecked(true); // runs the listing
    QCOMPARE(chiavi(scarico), QStringList({"4", "5"}));
    const NVModelloMagazzino* m = scarico.tabella->modello();
    // Piece 4 is on invoice 5 and piece 5 on none: the colour marks an invoiced piece, and it goes
    // on the first cell, not on the whole row.
    QCOMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(140, 255, 255));
    QVERIFY(!m->index(0, 1).data(Qt::BackgroundRole).isValid());
    QVERIFY(!m->index(1, 0).data(Qt::BackgroundRole).isValid());
    QCOMPARE(scarico.pulsanteReso->text(), QString("Reso cliente"));
    // a date range that ends before it starts finds nothing
    scarico.comboStato->setCurrentIndex(2);
    // Unchecking runs a listing that does find piece 6, returned today, so it shows no box. The
    // start is then moved to tomorrow with the end still today, and the single box counted below
    // belongs to that last search.
    scarico.checkData->setChecked(false);
    scarico.dataDal->setDate(QDate::currentDate().addDays(1));
    scarico.visMagazzino();
    QCOMPARE(scarico.tabella->rowCount(), 0);
    QCOMPARE(modale.testi(), QStringList({trovatoNulla}));
    QCOMPARE(scarico.pulsanteReso->text(), QString("Al magazzino"));
}

void TstNVScarico::totalsBar()
{
    NVBarraInfo barra(nullptr);
    barra.show();
    QVERIFY(barra.valori[0]->isVisible() && barra.valori[1]->isVisible());
    QVERIFY(!barra.valori[2]->isVisible() && !barra.etichette[4]->isVisible());
    QVERIFY(barra.valori[0]->isReadOnly());
    // Positions passed to setValore count from 1, while valori counts from 0: 3 fills valori[2].
    // The bar has five values, so 0 and 6 lie just outside the range on either side and must be
    // ignored without touching a field.
    barra.setValore("12.50", 3);
    barra.setValore("x", 0);
    barra.setValore("x", 6);
    // The first two fields are visible from the start; those holding purchase prices appear only
    // after this call, even when a value was set earlier.
    barra.nascondiPrezzi(false);
    QCOMPARE(barra.valori[2]->text(), QString("12.50"));
    QVERIFY(barra.valori[2]->isVisible());
    for (QLineEdit* v : barra.valori)
        QVERIFY(v->text() != "x");
}

void TstNVScarico::profitOfSoldPieces()
{
    NVTestDb db;
    preparaDb(db);
    db.esegui("DELETE FROM articoli");
    // One piece costs 10.00 plus 20% VAT, so 12.00, and sold at 20.00 it leaves 8.00. Three of
    // them give the totals below: 30.00 before VAT, 6.00 of VAT, 36.00 with it, and a profit of
    // 24.00.
    db.esegui("INSERT INTO articoli (fornitoreID, prezzo, iva, prezzo_pub, stato, data_sr) VALUES "
              "(1, 10.00, 20, 20.00, 1, CURDATE()), (1, 10.00, 20, 20.00, 1, CURDATE()), "
              "(1, 10.00, 20, 20.00, 1, CURDATE())");
    FintoModale modale;
    modale.rispondi(password("norvel"));
    NVScarico scarico(nullptr);
    // The purchase prices are unlocked before the listing runs, because hidden prices are not
    // fetched and the profit is worked out from them.
    scarico.hidePrezzo(true);
    scarico.comboStato->setCurrentIndex(1);
    scarico.visMagazzino();
    QCOMPARE(scarico.tabella->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(scarico.tabella->testo(r, 13), QString("12.00"));
        QCOMPARE(scarico.tabella->testo(r, 14), QString("8.00"));
    }
    QVERIFY(!scarico.tabella->isColumnHidden(14));
    QVERIFY(scarico.labelGuadagno->isVisibleTo(&scarico));
    QCOMPARE(scarico.labelGuadagno->text(), QString("Totale guadagno: 24.00 Euro (3 pezzi venduti)"));
    QCOMPARE(scarico.barraInfo->valori[2]->text(), QString("30.00"));
    QCOMPARE(scarico.barraInfo->valori[3]->text(), QString("6.00"));
    QCOMPARE(scarico.barraInfo->valori[4]->text(), QString("36.00"));
    // in stock the profit is not shown
    scarico.comboStato->setCurrentIndex(0);
    // Every piece in this test is sold, so the stock listing is empty and opens the "nothing
    // found" box, which this answers.
    modale.rispondi(QMessageBox::Ok);
    scarico.visMagazzino();
    QVERIFY(scarico.tabella->isColumnHidden(14));
    QVERIFY(!scarico.labelGuadagno->isVisibleTo(&scarico));
    QCOMPARE(errori(modale), QStringList());
}

void TstNVScarico::purchasePriceReveal()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    {
        const QSignalBlocker silenzio(scarico.checkData);
        scarico.checkData->setChecked(true);
    }
    scarico.visMagazzino();
    auto nascosti = [&] {
        // hidden prices are neither shown nor fetched nor passed on
        return scarico.prezziNascosti && scarico.tabella->isColumnHidden(11) && scarico.tabella->isColumnHidden(13) &&
               scarico.tabella->testo(0, 11).isEmpty() && scarico.barraInfo->valori[2]->text().isEmpty() &&
               !scarico.barraInfo->valori[2]->isVisibleTo(&scarico);
    };
    QVERIFY(nascosti());
    const QString errata = "Password errata, accesso negato!";

    // The input dialog has no message text and is recorded as an empty string, followed by the box
    // that refuses access. The same pair is expected when the dialog is cancelled.
    modale.rispondi(password("sbagliata"));
    scarico.hidePrezzo(true);
    QCOMPARE(modale.testi(), QStringList({QString(), errata}));
    QCOMPARE(modale.visti().first().titolo, QString("Inserisci la password"));
    QVERIFY(nascosti());

    modale.svuota();
    // The text is the accepted one but the dialog is cancelled: access must depend on the
    // confirmation as well as on what was typed, and the prices stay hidden.
    modale.rispondi(password("norvel", false));
    scarico.hidePrezzo(true);
    QCOMPARE(modale.testi(), QStringList({QString(), errata}));
    QVERIFY(nascosti());

    modale.svuota();
    modale.rispondi(password("norvel"));
    scarico.hidePrezzo(true);
    QCOMPARE(modale.testi(), QStringList({QString()}));
    QVERIFY(!scarico.prezziNascosti);
    QVERIFY(!scarico.tabella->isColumnHidden(11) && !scarico.tabella->isColumnHidden(13));
    QVERIFY(scarico.tabella->isColumnHidden(14)); // profit only for sold pieces
    // No listing is requested here, so hidePrezzo itself fetched the rows again: the cell was
    // empty while the prices were hidden. The total is 7.00 + 20.00 + 60.00 = 87.00, the three
    // pieces in stock.
    QCOMPARE(scarico.tabella->testo(0, 11), QString("7.00"));
    QCOMPARE(scarico.barraInfo->valori[2]->text(), QString("87.00"));
    QVERIFY(scarico.barraInfo->valori[2]->isVisibleTo(&scarico));

    // Hiding again asks for no password, and the same conditions as at the start must hold, empty
    // cells and totals included, not just hidden columns.
    scarico.hidePrezzo(false);
    QVERIFY(nascosti());
    QCOMPARE(errori(modale), QStringList());
}

void TstNVScarico::sortKeepsSelection()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.checkData->setChecked(true);
    QCOMPARE(chiavi(scarico), QStringList({"1", "2", "3"}));
    scarico.tabella->selectRow(0);
    // Piece 1 is selected in row 0 and ends up in row 2. The selection has to follow the piece and
    // not the row number; otherwise a sale made after sorting would take whatever piece had moved
    // into the row.
    scarico.tabella->sortByColumn(5, Qt::DescendingOrder);
    QCOMPARE(chiavi(scarico), QStringList({"3", "2", "1"}));
    QCOMPARE(scarico.contaSelezionati(0), 1);
    QCOMPARE(scarico.getRigaSelezionata(0), 2);
    QCOMPARE(scarico.tabella->chiaviSelezionate(), QStringList({"1"}));
    // a new listing keeps the user's order
    scarico.visMagazzino();
    // The order chosen by clicking a header belongs to the view and is applied to newly fetched
    // rows too, so the listing does not fall back to 1, 2, 3.
    QCOMPARE(chiavi(scarico), QStringList({"3", "2", "1"}));
    scarico.tabella->sortByColumn(2, Qt::AscendingOrder);
    QCOMPARE(chiavi(scarico), QStringList({"3", "1", "2"}));
    scarico.selAllMagazzino();
    QCOMPARE(scarico.contaSelezionati(0), 3);
    // With three rows selected the answer is 2, the last one, so this method does not tell one
    // selected row from many; contaSelezionati does that and has to be asked first.
    QCOMPARE(scarico.getRigaSelezionata(0), 2);
}

void TstNVScarico::saleDialogArithmetic()
{
    NVTestDb db;
    preparaDb(db);
    // 33.33 less 10% is 29.997, shown as 30.00. Worked back from the rounded price the discount
    // would be 3.33 / 33.33, that is 9.99, so this pair reveals whether the dialog recomputes what
    // it should leave alone.
    db.esegui("UPDATE articoli SET prezzo_pub=33.33, sconto=10 WHERE articoloID=1");
    FintoModale modale;
    NVScarico scarico(nullptr);
    QString titolo, primo, sconto, info;
    modale.rispondi(vendita([&](NVDialogScarica* d) {
        titolo = d->windowTitle();
        primo = d->getPrezzoVendita();
        info = d->labelInfo->text();
        // Leaving the price field without having typed in it must not derive the discount again.
        // Without that rule the stored 10.00 would turn into 9.99 merely by passing through the
        // field.
        emit d->campoPrezzoVendita->editingFinished();
        sconto = d->getSconto();
    }));
    scarico.scaricaMerce("1", true);
    QCOMPARE(titolo, QString("Scarica articolo: 0000000001"));
    QCOMPARE(primo, QString("30.00"));
    QCOMPARE(sconto, QString("10.00")); // the price is the one 10% gives
    // The dialog shows code, description, size and supplier, so that whoever scanned a label can
    // compare the piece in hand before confirming.
    QVERIFY(info.contains("<b>(AB12) Scarpa rossa [41]</b>"));
    QVERIFY(info.contains("<b>Alfa</b>"));
    QCOMPARE(modale.testi(), QStringList({QString(), scaricato}));
    QCOMPARE(db.righe("SELECT prezzo_pub, prezzo_lis, sconto FROM articoli WHERE articoloID=1"),
             QStringList({"30.00|33.33|10.00"}));

    // a list price of 0 sells at 0 with no discount
    db.esegui("UPDATE articoli SET prezzo_pub=0, sconto=25 WHERE articoloID=2");
    modale.svuota();
    modale.rispondi(vendita([&](NVDialogScarica* d) {
        // The discount follows from the price divided by the list price, which is impossible at 0.
        // The dialog settles on a price and discount of 0.00, and the 25% stored with the piece is
        // replaced by that.
        primo = d->getPrezzoVendita();
        emit d->campoPrezzoVendita->editingFinished();
        sconto = d->getSconto();
    }));
    scarico.scaricaMerce("2", true);
    QCOMPARE(primo, QString("0.00"));
    QCOMPARE(sconto, QString("0.00"));
    QCOMPARE(db.righe("SELECT prezzo_pub, sconto FROM articoli WHERE articoloID=2"), QStringList({"0.00|0.00"}));
}

void TstNVScarico::saleStoresPrices()
{
    NVTestDb db;
    preparaDb(db);
    db.esegui("UPDATE articoli SET prezzo_pub=120.00, sconto=10 WHERE articoloID=1");
    FintoModale modale;
    NVScarico scarico(nullptr);
    QStringList clienti;
    modale.rispondi(vendita([&](NVDialogScarica* d) {
        for (int i = 0; i < d->comboClienti->count(); ++i)
            clienti << d->comboClienti->itemText(i);
    }));
    // Taken before the sale as the lower bound for its time stamp, since the exact second is not
    // known in advance.
    const qint64 prima = QDateTime::currentSecsSinceEpoch();
    scarico.scaricaMerce("1", true);
    QCOMPARE(clienti, QStringList({"Nessuno in particolare", "Bianchi"}));
    QCOMPARE(modale.testi(), QStringList({QString(), scaricato}));
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    // The sale price 108.00 is 120.00 less 10%, and the former public price moves to prezzo_lis.
    // Customer 0 stands for "nobody in particular", the dialog's first choice. The invoice date
    // and stamp stay at zero because a sale is not yet an invoicing.
    QCOMPARE(db.righe("SELECT prezzo_pub, prezzo_lis, sconto, clienteID, stato, data_fat, ora_fat, ts_fat, "
                      "data_sr = CURDATE() FROM articoli WHERE articoloID=1"),
             QStringList({"108.00|120.00|10.00|0|1|0000-00-00|00:00:00|0|1"}));
    QVERIFY(db.valore("SELECT ts_sr FROM articoli WHERE articoloID=1").toLongLong() >= prima);
    // the till lock is free again
    QCOMPARE(db.valore("SELECT IS_FREE_LOCK('" + db.nome().toLatin1() + ".venditacassa')"), QString("1"));
}

// A discount whose price falls on half a cent: the price rounds half up, is
// shown and stored as shown, and the discount stored is the one the price
// came from, whether stored with the piece or typed; a price typed gives its
// own discount.
void TstNVScarico::discountOnHalfCent_data()
{
    QTest::addColumn<QString>("listino");
    QTest::addColumn<QString>("scontoSalvato"); // the piece's discount
    QTest::addColumn<QString>("digitato");      // "sconto:..." or "prezzo:...", or nothing
    QTest::addColumn<QString>("mostrato");      // the sale price shown
    QTest::addColumn<QString>("salvato");       // prezzo_pub|sconto stored
    // 49.75 less 10% is exactly 44.775, which must become 44.78. Most such decimals have no exact
    // binary form, so a product computed in floating point can fall just under the half cent and
    // round down to 44.77; these rows guard against that. Likewise 19.90 at 15 is 16.915, 10.25 at
    // 10 is 9.225 and 29.95 at 30 is 20.965.
    QTest::newRow("49,75 at 10, stored") << "49.75"
                                         << "10"
                                         << ""
                                         << "44.78"
                                         << "44.78|10.00";
    QTest::newRow("19,90 at 15, stored") << "19.90"
                                         << "15"
                                         << ""
                                         << "16.92"
                                         << "16.92|15.00";
    QTest::newRow("10,25 at 10, stored") << "10.25"
                                         << "10"
                                         << ""
                                         << "9.23"
                                         << "9.23|10.00";
    QTest::newRow("29,95 at 30, stored") << "29.95"
                                         << "30"
                                         << ""
                                         << "20.97"
                                         << "20.97|30.00";
    QTest::newRow("49,75 at 10, typed") << "49.75"
                                        << "0"
                                        << "sconto:10"
                                        << "44.78"
                                        << "44.78|10.00";
    QTest::newRow("19,90 at 15, typed") << "19.90"
                                        << "0"
                                        << "sconto:15"
                                        << "16.92"
                                        << "16.92|15.00";
    QTest::newRow("10,25 at 10, typed") << "10.25"
                                        << "0"
                                        << "sconto:10"
                                        << "9.23"
                                        << "9.23|10.00";
    QTest::newRow("10,05 at 50, typed") << "10.05"
                                        << "0"
                                        << "sconto:50"
                                        << "5.03"
                                        << "5.03|50.00";
    // The comma is accepted in a discount too. 19.99 × 0.875 is 17.49125, below the half cent, so
    // this row makes sure that rounding is not simply upwards.
    QTest::newRow("19,99 at 12,5, typed") << "19.99"
                                          << "0"
                                          << "sconto:12,5"
                                          << "17.49"
                                          << "17.49|12.50";
    // A typed price takes over from the stored discount: 49.75 - 44.77 = 4.98, which is 10.01% of
    // the list price. The field keeps the comma as typed, while the database holds 44.77.
    QTest::newRow("price typed") << "49.75"
                                 << "10"
                                 << "prezzo:44,77"
                                 << "44,77"
                                 << "44.77|10.01";
    // 44.78 is also what a 10% discount gives, but typed as a price it yields 4.97 / 49.75, or
    // 9.99. What counts is which of the two fields the user filled in, not the amount.
    QTest::newRow("price typed as the discount gives") << "49.75"
                                                       << "0"
                                                       << "prezzo:44.78"
                                                       << "44.78"
                                                       << "44.78|9.99";
}

void TstNVScarico::discountOnHalfCent()
{
    QFETCH(QString, listino);
    QFETCH(QString, scontoSalvato);
    QFETCH(QString, digitato);
    QFETCH(QString, mostrato);
    QFETCH(QString, salvato);
    NVTestDb db;
    preparaDb(db);
    db.esegui(
        ("UPDATE articoli SET prezzo_pub=" + listino + ", sconto=" + scontoSalvato + " WHERE articoloID=1").toLatin1());
    FintoModale modale;
    NVScarico scarico(nullptr);
    QString prezzo;
    modale.rispondi(vendita([&](NVDialogScarica* d) {
        // The case is split at the first colon into field and text. An empty case names no field,
        // and the block below is skipped, which leaves the discount stored with the piece in
        // charge.
        const QString campo = digitato.section(':', 0, 0);
        const QString testo = digitato.section(':', 1);
        QLineEdit* edit = campo == "sconto" ? d->campoSconto : d->campoPrezzoVendita;
        if (!campo.isEmpty()) {
            edit->setFocus();
            edit->setText(testo);
            // setText does not emit textEdited, the signal Qt keeps for changes made by the user,
            // so it is emitted by hand. The dialog tells typed values from computed ones, and
            // without this the text would not pass for typing.
            emit edit->textEdited(testo);
            emit edit->editingFinished();
        }
        // leaving the sale price, as clicking "Scarica" does
        emit d->campoPrezzoVendita->editingFinished();
        // Read after the price field has been left once more: when the discount was typed, that
        // extra step must change neither the price nor the discount it came from.
        prezzo = d->getPrezzoVendita();
    }));
    scarico.scaricaMerce("1", true);
    QCOMPARE(prezzo, mostrato);
    QCOMPARE(modale.testi(), QStringList({QString(), scaricato}));
    QCOMPARE(db.righe("SELECT prezzo_pub, sconto, prezzo_lis FROM articoli WHERE articoloID=1"),
             QStringList({salvato + "|" + listino}));
}

// The sale dialog's fields keep what is typed; leaving one (Return) works
// out the other from it, and the sale refuses what is no price or discount.
void TstNVScarico::salePriceRefused_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("messaggio");
    const QString fine = "\nArticolo non scaricato!";
    const QString nonNumero = "%1: \"%2\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50." + fine;
    const QString decimali = "%1: \"%2\" ha troppi decimali, al massimo 2." + fine;
    const QString vendita = "campoPrezzoVendita";
    const QString prezzo = "Prezzo di vendita";
    // The absolute maximum has a message of its own and comes before the limit tied to the list
    // price, which 50000001 exceeds as well.
    QTest::newRow("above the maximum") << vendita << "50000001"
                                       << "Prezzo troppo alto, massimo 50.000.000,00.\nArticolo non scaricato!";
    // The upper limit comes from the lowest discount, -9999%: on a list price of 15.00 it is 15.00
    // × (1 + 99.99) = 1,514.85. The range in the message therefore depends on the piece, and on
    // piece 1's price in preparaDb.
    QTest::newRow("minus five") << vendita << "-5"
                                << "Prezzo di vendita: \"-5\" è fuori dai limiti (da 0,00 a 1.514,85)." + fine;
    QTest::newRow("exponent") << vendita << "1e9" << nonNumero.arg(prezzo, "1e9");
    QTest::newRow("letters") << vendita << "abc" << nonNumero.arg(prezzo, "abc");
    QTest::newRow("three decimals") << vendita << "12,345" << decimali.arg(prezzo, "12,345");
    // Refused and not rounded: cut to two decimals this would be 0.00, and the piece would be
    // given away.
    QTest::newRow("thousandths") << vendita << "0,001" << decimali.arg(prezzo, "0,001");
    // One point followed by three digits may be 1234 or 1.234, so the dialog asks instead of
    // choosing. With decimals after a comma, as in 1.234,50, there is no doubt and the amount is
    // accepted.
    QTest::newRow("ambiguous thousands point")
        << vendita << "1.234"
        << "Prezzo di vendita: \"1.234\" è ambiguo (migliaia o decimali?): scrivi 1234 oppure "
           "1.234,00." +
               fine;
    QTest::newRow("thousands out of place")
        << vendita << "1.23,4"
        << "Prezzo di vendita: in \"1.23,4\" i punti delle migliaia devono separare gruppi di tre cifre, come in "
           "1.234.567,89." +
               fine;
    QTest::newRow("empty") << vendita << ""
                           << "Prezzo di vendita: manca il valore." + fine;
    // At 150% the price worked out from 15.00 would be -7.50. The message must name the discount,
    // the field the user typed in, and not the price derived from it.
    QTest::newRow("discount above 100, the price it gives negative")
        << "campoSconto"
        << "150"
        << "Sconto: \"150\" è fuori dai limiti (da -9.999,00 a 100,00)." + fine;
    // This amount is below the absolute maximum, so the limit from the list price is the one that
    // stops it, and a second sentence explains where that limit comes from.
    QTest::newRow("price whose discount is below -9999")
        << vendita << "1.234.567,89"
        << "Prezzo di vendita: \"1.234.567,89\" è fuori dai limiti (da 0,00 a 1.514,85).\nCon il prezzo di listino "
           "di 15,00 lo sconto non può scendere sotto -9.999,00." +
               fine;
    QTest::newRow("discount below -9999") << "campoSconto"
                                          << "-10000"
                                          << "Sconto: \"-10000\" è fuori dai limiti (da -9.999,00 a 100,00)." + fine;
    QTest::newRow("discount of letters") << "campoSconto"
                                         << "abc" << nonNumero.arg("Sconto", "abc");
    QTest::newRow("discount, three decimals") << "campoSconto"
                                              << "12,345" << decimali.arg("Sconto", "12,345");
    QTest::newRow("discount, exponent") << "campoSconto"
                                        << "1e9" << nonNumero.arg("Sconto", "1e9");
    QTest::newRow("empty discount") << "campoSconto"
                                    << ""
                                    << "Sconto: manca il valore." + fine;
}

void TstNVScarico::salePriceRefused()
{
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    QString digitato;
    modale.rispondi(vendita([&](NVDialogScarica* d) {
        QLineEdit* c = d->findChild<QLineEdit*>(campo);
        NVTest::scrivi(c, testo);
        // Return makes the field finish editing, which starts the computation of the other field.
        // The text is read right after it, to show that an unreadable value is neither rewritten
        // nor emptied by that step.
        QTest::keyClick(c, Qt::Key_Return);
        digitato = c->text();
    }));
    scarico.scaricaMerce("1", true);
    QCOMPARE(digitato, testo);
    QCOMPARE(modale.testi(), QStringList({QString(), messaggio}));
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    // The refusal happens in the dialog, before anything is written, so the piece is still in
    // stock.
    QCOMPARE(stato(db, 1), QString("0"));
}

// A refused price keeps the dialog open on it, says why and sells nothing;
// corrected there, without scanning the code again, it sells.
void TstNVScarico::refusedPriceCorrectedInPlace()
{
    NVTestDb db;
    preparaDb(db);
    db.esegui("UPDATE articoli SET prezzo_pub=120.00, sconto=0 WHERE articoloID=1");
    FintoModale modale;
    NVScarico scarico(nullptr);
    // The limit is 120.00 × 100.99 = 12,118.80, the list price raised by the greatest negative
    // discount.
    const QString rifiuto = "Prezzo di vendita: \"1.234.567,89\" è fuori dai limiti (da 0,00 a 12.118,80).\nCon il "
                            "prezzo di listino di 120,00 lo sconto non può scendere sotto -9.999,00.\n"
                            "Articolo non scaricato!";
    // Both start from values that the comparisons below do not accept, so the test also fails if
    // the answer never runs.
    bool apertoDopoRifiuto = false;
    NVCampoLetto statoDopoRifiuto = NVCampoLetto::nessunaRiga();
    QString selezionato;
    modale.rispondi([&](QDialog* d) {
        auto* dialogo = qobject_cast<NVDialogScarica*>(d);
        // This answer is written out because vendita() clicks once and leaves, while here the
        // dialog must survive a first click and take a second. It is shown explicitly so that
        // isVisible() can tell whether the refusal closed it.
        dialogo->setResult(QDialog::Rejected);
        dialogo->show();
        NVTest::scrivi(dialogo->campoPrezzoVendita, "1.234.567,89");
        dialogo->pulsanteScarica->click();
        apertoDopoRifiuto = dialogo->isVisible() && dialogo->result() == QDialog::Rejected;
        // Read while the dialog is still open, between the two clicks; after the second one the
        // piece is sold and the question could no longer be asked.
        statoDopoRifiuto = stato(db, 1);
        // The refused text is left selected, so the next thing typed replaces it instead of being
        // added to it.
        selezionato = dialogo->campoPrezzoVendita->selectedText();
        NVTest::scrivi(dialogo->campoPrezzoVendita, "130,00");
        dialogo->pulsanteScarica->click();
        return dialogo->result();
    });
    scarico.scaricaMerce("0000000001", true);
    QVERIFY(apertoDopoRifiuto);
    QCOMPARE(statoDopoRifiuto, QString("0"));
    QCOMPARE(selezionato, QString("1.234.567,89"));
    // The dialog counts once although it was used twice: the correction took place in the same
    // dialog, with the refusal box over it.
    QCOMPARE(modale.testi(), QStringList({QString(), rifiuto, scaricato}));
    QCOMPARE(modale.visti().at(1).titolo, QString("Avviso"));
    // (120.00 - 130.00) / 120.00 is -8.33%: the refused amount leaves no trace in the discount
    // that is stored.
    QCOMPARE(db.righe("SELECT prezzo_pub, prezzo_lis, sconto, stato FROM articoli WHERE articoloID=1"),
             QStringList({"130.00|120.00|-8.33|1"}));
}

// Any price from 0 goes on: above the list price the discount is negative,
// shown in the dialog and stored with the sale.
void TstNVScarico::saleAboveListPrice_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("scontoMostrato");
    QTest::addColumn<QString>("salvato"); // prezzo_pub|prezzo_lis|sconto
    QTest::newRow("120.00 on 100.00") << "campoPrezzoVendita"
                                      << "120.00"
                                      << "-20.00"
                                      << "120.00|100.00|-20.00";
    QTest::newRow("with a comma") << "campoPrezzoVendita"
                                  << "120,5"
                                  << "-20.50"
                                  << "120.50|100.00|-20.50";
    // The typed discount stays as written, "-20", while the price follows from it: 100.00 × 1.20 =
    // 120.00. The database then holds it with two decimals.
    QTest::newRow("negative discount typed") << "campoSconto"
                                             << "-20"
                                             << "-20"
                                             << "120.00|100.00|-20.00";
    // The point separates thousands because a comma and decimals follow, and the amount is stored
    // as 1234.50. Its discount is 100 - 1234.50 = -1134.50, well within the lower limit of -9999.
    QTest::newRow("thousands as the shop writes them") << "campoPrezzoVendita"
                                                       << "1.234,50"
                                                       << "-1134.50"
                                                       << "1234.50|100.00|-1134.50";
    QTest::newRow("blanks around") << "campoPrezzoVendita"
                                   << " 90,00 "
                                   << "10.00"
                                   << "90.00|100.00|10.00";
    // Zero is a valid price, unlike an empty field: it gives a discount of 100.00, the highest
    // allowed.
    QTest::newRow("given away") << "campoPrezzoVendita"
                                << "0"
                                << "100.00"
                                << "0.00|100.00|100.00";
}

void TstNVScarico::saleAboveListPrice()
{
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(QString, scontoMostrato);
    QFETCH(QString, salvato);
    NVTestDb db;
    preparaDb(db);
    db.esegui("UPDATE articoli SET prezzo_pub=100.00, sconto=10 WHERE articoloID=1");
    FintoModale modale;
    NVScarico scarico(nullptr);
    QString mostrato;
    modale.rispondi(vendita([&](NVDialogScarica* d) {
        QLineEdit* c = d->findChild<QLineEdit*>(campo);
        NVTest::scrivi(c, testo);
        QTest::keyClick(c, Qt::Key_Return);
        mostrato = d->getSconto();
    }));
    scarico.scaricaMerce("1", true);
    QCOMPARE(mostrato, scontoMostrato);
    QCOMPARE(modale.testi(), QStringList({QString(), scaricato}));
    QCOMPARE(db.righe("SELECT prezzo_pub, prezzo_lis, sconto FROM articoli WHERE articoloID=1"),
             QStringList({salvato}));
    QCOMPARE(stato(db, 1), QString("1"));
}

void TstNVScarico::rowSaleSelection()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.visMagazzino();
    // Without a code the piece to sell is taken from the table, so the selection is checked before
    // any dialog opens: none and more than one are each refused with a single box.
    scarico.scaricaMerce();
    QCOMPARE(modale.testi(), QStringList({"Nessun articolo selezionato."}));
    scarico.selAllMagazzino();
    modale.svuota();
    scarico.scaricaMerce();
    QCOMPARE(modale.testi(), QStringList({"Devi selezionare solo un articolo."}));
    // the selected row's piece is sold, and the listing no longer shows it
    scarico.tabella->selectRow(1);
    // Row 1 of this listing is piece 2, loaded today like piece 1. After the sale the rows are
    // fetched again, which is why only piece 1 is left below without the test asking for a
    // listing.
    modale.svuota();
    modale.rispondi(vendita());
    scarico.pulsanteScarica->click();
    QCOMPARE(modale.testi(), QStringList({QString(), scaricato}));
    QCOMPARE(stato(db, 2), QString("1"));
    QCOMPARE(chiavi(scarico), QStringList({"1"}));
    // cancelling writes nothing
    scarico.tabella->selectRow(0);
    modale.svuota();
    // A cancelled dialog ends the sale silently: one entry for the dialog itself, no message after
    // it, and the piece unchanged.
    modale.rispondi(QDialog::Rejected);
    scarico.scaricaMerce();
    QCOMPARE(modale.testi(), QStringList({QString()}));
    QCOMPARE(stato(db, 1), QString("0"));
    QCOMPARE(errori(modale), QStringList());
}

void TstNVScarico::quickSale_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QStringList>("testi");
    QTest::addColumn<int>("venduto");
    // The two empty texts are the code dialog and the sale dialog, followed by the outcome. Codes
    // that are refused have one empty text, since the sale dialog does not open for them.
    QTest::newRow("padded as on the label") << "0000000001" << QStringList{QString(), QString(), scaricato} << 1;
    QTest::newRow("scanned with a trailing blank")
        << "0000000001 " << QStringList{QString(), QString(), scaricato} << 1;
    QTest::newRow("blanks around") << "  1 " << QStringList{QString(), QString(), scaricato} << 1;
    QTest::newRow("inner blank") << "00000 00001" << QStringList{QString(), codiceErrato} << 0;
    // A well-formed code that belongs to no piece is told apart from a malformed one: the number
    // is looked up first and then reported as not found.
    QTest::newRow("unknown") << "999" << QStringList{QString(), "Articolo non trovato."} << 0;
    QTest::newRow("sold") << "4"
                          << QStringList{QString(), "L'articolo risulta già venduto.\nNon è possibile scaricarlo."}
                          << 0;
    QTest::newRow("returned") << "6"
                              << QStringList{QString(),
                                             "L'articolo risulta reso al fornitore.\nNon è possibile scaricarlo."}
                              << 0;
    // A code longer than a label's is refused whole, never cut to the ten
    // digits of another piece (here piece 1).
    QTest::newRow("eleven digits") << "00000000012" << QStringList{QString(), codiceErrato} << 0;
    QTest::newRow("a maker's EAN-13") << "0000000001234" << QStringList{QString(), codiceErrato} << 0;
    QTest::newRow("thirty digits") << "000000000100000000000000000000" << QStringList{QString(), codiceErrato} << 0;
    QTest::newRow("letters after a label") << "0000000001A" << QStringList{QString(), codiceErrato} << 0;
    QTest::newRow("letters in a short code") << "1A" << QStringList{QString(), codiceErrato} << 0;
    QTest::newRow("hostile") << "0'OR'1" << QStringList{QString(), codiceErrato} << 0;
    QTest::newRow("letters") << "abc" << QStringList{QString(), codiceErrato} << 0;
    // An empty field counts as nothing chosen, while blanks alone count as an invalid code: the
    // emptiness test looks at the text before the blanks are dropped.
    QTest::newRow("blank") << "" << QStringList{QString(), "Nessun articolo selezionato."} << 0;
    QTest::newRow("spaces") << "  " << QStringList{QString(), codiceErrato} << 0;
}

// The start menu's quick sale: the code typed in its dialog, no listing.
void TstNVScarico::quickSale()
{
    QFETCH(QString, codice);
    QFETCH(QStringList, testi);
    QFETCH(int, venduto);
    NVTestDb db;
    // The connection settings have to be in place before the main window is created, because the
    // window works on its own connections and not on the one held by db.
    db.installaFile();
    preparaDb(db);
    FintoModale modale;
    NVFinestra finestra;
    auto* scarico = finestra.findChild<NVScarico*>("scarico");
    QString letto;
    modale.rispondi([&](QDialog* d) {
        auto* dialogo = qobject_cast<NVDialogBCode*>(d);
        NVTest::scrivi(dialogo->findChild<QLineEdit*>("editCodice"), codice); // as the scanner types it
        letto = dialogo->getCodice();
        return int(QDialog::Accepted);
    });
    // The sale dialog's answer is queued just for the codes that reach it, so no unused answer is
    // left waiting in the other cases.
    if (venduto)
        modale.rispondi(vendita());
    finestra.cassaRapida();
    // The dialog passes on the code exactly as scanned, with its blanks and extra digits. If it
    // cut the text to ten characters, 00000000012 would arrive as piece 1 and the later check
    // could not notice.
    QCOMPARE(letto, codice);
    QCOMPARE(modale.testi(), testi);
    QCOMPARE(modale.visti().first().titolo, QString("Scarico rapido articolo"));
    // Pieces 4 and 5 are sold from the start, hence the 2. Counting over the whole table shows
    // that a refused code did not sell some other piece either.
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE stato=1"), QString::number(2 + venduto));
    QCOMPARE(stato(db, 1), QString::number(venduto));
    QCOMPARE(scarico->tabella->rowCount(), 0); // nothing listed
    QCOMPARE(errori(modale), QStringList());
}

// The sale and its record are one transaction: a record the server refuses
// leaves the piece unsold and nothing recorded, the user told the server's
// refusal; the till is free, and the same connection sells the piece once
// the record is taken again.
void TstNVScarico::saleAndItsRecordOneTransaction()
{
    NVTestDb db;
    db.installaFile();
    preparaDb(db);
    // The piece's update can still succeed while the insertion of its record fails, which is the
    // case that separates one transaction from two independent writes.
    QVERIFY(db.rifiutaScritture("esiti"));
    FintoModale modale;
    NVFinestra finestra;
    // Runs one complete quick sale of piece 1 and clears the boxes first, so that after each call
    // testi() holds that sale alone. It is used before and after the record table accepts writes
    // again, on the same window.
    const auto vendiUno = [&] {
        modale.svuota();
        modale.rispondi([](QDialog* d) {
            qobject_cast<NVDialogBCode*>(d)->setCodice("1");
            return int(QDialog::Accepted);
        });
        modale.rispondi(vendita());
        finestra.cassaRapida();
    };
    // Announces that the next sale is meant to end in an error box.
    modale.attendiErrore();
    vendiUno();
    // The code dialog, the sale dialog and the server's error: the success message must not appear
    // although the update of the piece itself went through before the rollback.
    QCOMPARE(modale.testi(), QStringList({QString(), QString(), NVTest::queryErrata}));
    QCOMPARE(stato(db, 1), QString("0"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM esiti"), QString("0"));
    QCOMPARE(db.valore("SELECT IS_FREE_LOCK('" + db.nome().toLatin1() + ".venditacassa')"), QString("1"));
    // No transaction is left open behind the refusal: the next sale's COMMIT
    // commits only its own.
    QCOMPARE(db.valore("SELECT COUNT(*) FROM information_schema.INNODB_TRX t JOIN information_schema.PROCESSLIST p "
                       "ON p.ID=t.trx_mysql_thread_id WHERE p.DB=DATABASE()"),
             QString("0"));

    QVERIFY(db.accettaScritture("esiti"));
    vendiUno();
    QCOMPARE(modale.testi(), QStringList({QString(), QString(), scaricato}));
    QCOMPARE(stato(db, 1), QString("1"));
    // Exactly one record after two attempts: nothing of the refused sale was kept aside and
    // written together with the second.
    QCOMPARE(db.valore("SELECT COUNT(*) FROM esiti WHERE tabella='articoli' AND chiave='1'"), QString("1"));
}

// A till of a chain on a distant server: once the first sale has opened the
// connections it needs, the next sales open none, as counted by the server
// for the till's own account.
void TstNVScarico::quickSaleOpensNoConnectionOnceWarm()
{
    NVTestDb db;
    db.installaFile();
    preparaDb(db);
    // seq_100_to_103 is a table of MariaDB's sequence engine with the numbers 100 to 103, both
    // included, so this adds four pieces, one for each sale of the loop below.
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, prezzo_pub, data) "
              "SELECT seq, 1, 10.00, CURDATE() FROM seq_100_to_103");
    NVImpostazioni cassa = db.impostazioni();
    // The process number in the name keeps two runs on the same server from sharing an account and
    // so counting each other's connections. A leftover of the same name is dropped first.
    cassa.userLog = "cassa" + QByteArray::number(QCoreApplication::applicationPid());
    cassa.userPwd = "prova-cassa";
    const QByteArray account = "'" + cassa.userLog + "'@'127.0.0.1'";
    db.esegui("DROP USER IF EXISTS " + account);
    db.esegui("CREATE USER " + account + " IDENTIFIED BY 'prova-cassa'");
    // The guard removes the account even when a failed check leaves the function early. It is
    // declared before the window, and locals are destroyed in reverse order, so the window goes
    // first and the account after it.
    const auto via = qScopeGuard([&] { db.esegui("DROP USER IF EXISTS " + account); });
    db.esegui("GRANT ALL ON `" + cassa.dbName + "`.* TO " + account);
    // The server fills USER_STATISTICS only while userstat is on, so this must precede the
    // connections to be counted. The test's own queries run under another account and do not
    // disturb the count.
    db.esegui("SET GLOBAL userstat=1");
    QFile config("config.cfg");
    QVERIFY(config.open(QIODevice::WriteOnly));
    cassa.scrivi(config);
    // Closing writes the settings out to disk; it must happen before the window is created, or the
    // window could read an incomplete file.
    config.close();
    const auto connessioni = [&] {
        return db
            .valore("SELECT TOTAL_CONNECTIONS FROM information_schema.USER_STATISTICS WHERE USER='" + cassa.userLog +
                    "'")
            .toInt();
    };
    FintoModale modale;
    NVFinestra finestra;
    QList<int> aperte;
    for (int k = 100; k <= 103; ++k) {
        modale.rispondi([k](QDialog* d) {
            qobject_cast<NVDialogBCode*>(d)->setCodice(QString::number(k));
            return int(QDialog::Accepted);
        });
        modale.rispondi(vendita());
        // Measured around the sale alone, so the connections opened while the window was being
        // built are not charged to the first sale.
        const int prima = connessioni();
        finestra.cassaRapida();
        aperte << connessioni() - prima;
        QCOMPARE(modale.ultimo().testo, scaricato);
        QCOMPARE(stato(db, k), QString("1"));
    }
    // The first sale must show some connections: if the statistics were off or the account name
    // wrong, the count would stay at 0 and the three zeros required next would prove nothing.
    QVERIFY(aperte.first() > 0);
    QCOMPARE(aperte.mid(1), QList<int>({0, 0, 0}));
    QCOMPARE(errori(modale), QStringList());
}

// Two workstations sell the same piece at once, many times over: one sale,
// and the other is told why not. Odd rounds the other is a second counter
// (the till lock refuses it); even rounds another workstation takes the
// piece while the sale dialog is open (the sale's condition refuses).
void TstNVScarico::twoWorkstations()
{
    NVTestDb db;
    preparaDb(db);
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, prezzo_pub, data) "
              "SELECT seq, 1, 10.00, CURDATE() FROM seq_100_to_119");
    FintoModale modale;
    NVScarico cassa(nullptr);
    NVScarico altraCassa(nullptr);
    auto altra = db.altraPostazione();
    for (int k = 100; k < 120; ++k) {
        const QString codice = QString::number(k);
        modale.svuota();
        QStringList altraVede;
        bool altraVende = false;
        modale.rispondi(vendita([&](NVDialogScarica*) {
            if (k % 2) {
                // The second counter tries while the first has its dialog open. Collecting the
                // boxes from this position on isolates its attempt, and the single text expected
                // shows that it was refused before a sale dialog of its own opened.
                const qsizetype prima = modale.visti().size();
                altraCassa.scaricaMerce(codice, true);
                for (qsizetype i = prima; i < modale.visti().size(); ++i)
                    altraVede << modale.visti().at(i).testo;
            } else {
                // The other workstation sends the sale statement straight to the server, so the
                // till lock does not stop it and it changes one row. When the first counter then
                // confirms, the piece is no longer in stock, its own statement matches no row, and
                // the user is told so.
                altraVende =
                    altra->invia(
                        NVPezzi::vendita(codice, "0", "9.00", "10.00", "10", NVSqlRecord::timbro()).toUtf8()) &&
                    altra->righeToccate() == 1;
            }
        }));
        cassa.scaricaMerce(codice, true);
        QCOMPARE(stato(db, k), QString("1"));
        if (k % 2) {
            QCOMPARE(altraVede, QStringList({cassaOccupata}));
            QCOMPARE(modale.ultimo().testo, scaricato);
            QCOMPARE(db.valore("SELECT prezzo_pub FROM articoli WHERE articoloID=" + codice.toLatin1()),
                     QString("10.00"));
        } else {
            // The price tells which sale won: 9.00 is the other workstation's, and the 10.00
            // confirmed later at the first counter must not overwrite it.
            QVERIFY(altraVende);
            QCOMPARE(modale.ultimo().testo, inUso);
            QCOMPARE(db.valore("SELECT prezzo_pub FROM articoli WHERE articoloID=" + codice.toLatin1()),
                     QString("9.00"));
        }
    }
    QCOMPARE(errori(modale), QStringList());
}

void TstNVScarico::listingByTextAndDates_data()
{
    QTest::addColumn<int>("statoScelto");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QDate>("dal"); // none: no date filter
    QTest::addColumn<QDate>("al");
    QTest::addColumn<QStringList>("attese");
    const QDate gennaio(2026, 1, 2), marzo(2026, 3, 4);
    // An apostrophe ends a quoted SQL value and a backslash escapes what follows, so both must be
    // escaped for the text to match the description as typed. No dates are given because piece 8
    // was loaded in 2025.
    QTest::newRow("description with an apostrophe and a backslash")
        << 0 << "d'a\\b" << QDate() << QDate() << QStringList{"8"};
    // 11 sold the day before, 12 the day after
    QTest::newRow("sold between two days, both included") << 1 << "" << gennaio << marzo << QStringList{"9", "10"};
    // The sold pieces are chosen to cross the two dates: 9 was loaded outside the range but sold
    // on its first day, while 11 and 12 were loaded inside it and sold one day before and one day
    // after. Filtering them by load day would give the wrong set. In stock, 15 and 16 lie one day
    // outside.
    QTest::newRow("in stock by load day, both included") << 0 << "" << gennaio << marzo << QStringList{"13", "14"};
    // Reversed limits are not swapped: the range is empty, and the user gets the ordinary "nothing
    // found" box.
    QTest::newRow("dal after al") << 1 << "" << marzo << gennaio << QStringList{};
}

// The listing finds by the sale day what is sold and by the load day what is
// in stock, both days of the range included, and takes typed text literally.
void TstNVScarico::listingByTextAndDates()
{
    QFETCH(int, statoScelto);
    QFETCH(QString, descrizione);
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(QStringList, attese);
    NVTestDb db;
    preparaDb(db);
    db.esegui("DELETE FROM articoli"); // pieces of today's date would fall in any range
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, descrizione, stato, data, data_sr, ts) VALUES "
              "(8, 1, 'Mocassino d''a\\\\b', 0, '2025-06-01', '0000-00-00', 8), "
              "(9, 1, 'V', 1, '2025-06-01', '2026-01-02', 9), (10, 1, 'V', 1, '2026-01-02', '2026-03-04', 10), "
              "(11, 1, 'V', 1, '2026-01-02', '2026-01-01', 11), (12, 1, 'V', 1, '2026-01-02', '2026-03-05', 12), "
              "(13, 1, 'M', 0, '2026-01-02', '0000-00-00', 13), (14, 1, 'M', 0, '2026-03-04', '0000-00-00', 14), "
              "(15, 1, 'M', 0, '2026-03-05', '0000-00-00', 15), (16, 1, 'M', 0, '2026-01-01', '0000-00-00', 16)");
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.comboStato->setCurrentIndex(statoScelto);
    scarico.campoDescrizione->setText(descrizione);
    {
        const QSignalBlocker silenzio(scarico.checkData);
        // Checked means "any date", so the box is set exactly when the case has no range. Its
        // signals are blocked so that the listing runs once, after the dates are in.
        scarico.checkData->setChecked(!dal.isValid());
    }
    if (dal.isValid()) {
        scarico.dataDal->setDate(dal);
        scarico.dataAl->setDate(al);
    }
    scarico.visMagazzino();
    QCOMPARE(chiavi(scarico), attese);
    QCOMPARE(modale.testi(), attese.isEmpty() ? QStringList{trovatoNulla} : QStringList{});
}

void TstNVScarico::saleRefusedAfterTheDialog_data()
{
    QTest::addColumn<bool>("rapida");
    QTest::addColumn<bool>("bolleAltrove"); // another workstation has its D.D.T. form open
    QTest::addColumn<QByteArray>("pezzo");  // piece 2 before the sale
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<bool>("rielenca"); // a row sale lists again
    QTest::newRow("row sale, D.D.T. form open elsewhere") << false << true << QByteArray() << bolleOccupate << false;
    QTest::newRow("quick sale, D.D.T. form open elsewhere") << true << true << QByteArray() << bolleOccupate << false;
    QTest::newRow("row sale, piece picked for a D.D.T.") << false << false << QByteArray("bolla=1") << inUso << true;
    // Piece 2 is refused in the same words as in a row sale, but a quick sale starts without a
    // list and leaves the shown one as it is.
    QTest::newRow("quick sale, piece picked for a D.D.T.") << true << false << QByteArray("bolla=1") << inUso << false;
}

// The user has confirmed the sale dialog, but the piece may be going onto a
// D.D.T.: the sale is refused while any workstation writes a D.D.T., and a
// piece already picked for one is not sold. Nothing is written; the till is
// free again.
void TstNVScarico::saleRefusedAfterTheDialog()
{
    QFETCH(bool, rapida);
    QFETCH(bool, bolleAltrove);
    QFETCH(QByteArray, pezzo);
    QFETCH(QString, messaggio);
    QFETCH(bool, rielenca);
    NVTestDb db;
    db.installaFile();
    preparaDb(db);
    // Declared outside the block because the lock lasts as long as its connection: were the
    // pointer local to the if, the other workstation would be gone before the sale began.
    std::unique_ptr<NVConnessione> altra;
    if (bolleAltrove) {
        altra = db.altraPostazione();
        QVERIFY(db.prendiLock(*altra, ".bolle"));
    }
    FintoModale modale;
    NVFinestra finestra;
    // after the start-up repairs, which give back reservations of no D.D.T. being written
    if (!pezzo.isEmpty())
        db.esegui("UPDATE articoli SET " + pezzo + " WHERE articoloID=2");
    const QByteArray riga = "SELECT CONCAT_WS(',', stato, bolla, fatturato, clienteID, prezzo_pub, prezzo_lis, ts_sr) "
                            "FROM articoli WHERE articoloID=2";
    // Read after the reservation flag has been set, so the later comparison covers that flag as
    // well: the refused sale must leave it as it was, along with price, customer and time stamp.
    const NVCampoLetto prima = db.valore(riga);
    auto* scarico = finestra.findChild<NVScarico*>("scarico");
    scarico->visMagazzino();
    modale.rispondi(vendita([&](NVDialogScarica*) {
        // loaded meanwhile: only a new listing shows it
        db.esegui("INSERT INTO articoli (articoloID, fornitoreID, prezzo_pub, data) VALUES (8, 1, 10, CURDATE())");
    }));
    if (rapida) {
        scarico->scaricaMerce("2", true);
    } else {
        // The row is looked up by key and not assumed, so the test does not depend on the order of
        // the listing.
        scarico->tabella->selectRow(int(chiavi(*scarico).indexOf("2")));
        scarico->pulsanteScarica->click();
    }
    QCOMPARE(modale.testi(), QStringList({QString(), messaggio}));
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCOMPARE(db.valore(riga), prima);
    // Piece 8 appears in the table only if the sale caused a new listing. That happens when the
    // row's piece turned out to be taken, since the list is then out of date; with the D.D.T. lock
    // held elsewhere the list stays.
    QCOMPARE(chiavi(*scarico).contains("8"), rielenca);
    QCOMPARE(db.valore("SELECT IS_FREE_LOCK('" + db.nome().toLatin1() + ".venditacassa')"), QString("1"));
    QCOMPARE(errori(modale), QStringList());
}

void TstNVScarico::tillFreeWhileTheOutcomeShows_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("prezzo");   // typed in the sale dialog; no dialog when empty
    QTest::addColumn<QByteArray>("pezzo"); // piece 1 changed while the dialog is open
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("sold") << "1"
                          << "15" << QByteArray() << scaricato;
    QTest::newRow("taken meanwhile") << "1"
                                     << "15" << QByteArray("bolla=1") << inUso;
    QTest::newRow("unknown piece") << "999" << QString() << QByteArray() << "Articolo non trovato.";
    QTest::newRow("already sold") << "4" << QString() << QByteArray()
                                  << "L'articolo risulta già venduto.\nNon è possibile scaricarlo.";
    QTest::newRow("no label's code") << "0000000001234" << QString() << QByteArray() << codiceErrato;
}

// Whatever ends a sale, the till is given back before the user reads the
// outcome: another counter can sell while the box waits.
void TstNVScarico::tillFreeWhileTheOutcomeShows()
{
    QFETCH(QString, codice);
    QFETCH(QString, prezzo);
    QFETCH(QByteArray, pezzo);
    QFETCH(QString, messaggio);
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    // Codes that are unknown, malformed or already sold do not reach the sale dialog. An answer
    // queued for it would be used up by the outcome box and the lock would not be read in time.
    if (!prezzo.isEmpty())
        modale.rispondi(vendita([&](NVDialogScarica* d) {
            d->campoPrezzoVendita->setText(prezzo);
            if (!pezzo.isEmpty())
                db.esegui("UPDATE articoli SET " + pezzo + " WHERE articoloID=1");
        }));
    NVCampoLetto cassa = NVCampoLetto::nessunaRiga();
    // This answer belongs to the outcome box and reads the lock while the box is still open. A
    // check after scaricaMerce returns would not notice a till held until the user clicks.
    modale.rispondi([&](QDialog*) {
        cassa = db.valore("SELECT IS_FREE_LOCK('" + db.nome().toLatin1() + ".venditacassa')");
        return int(QMessageBox::Ok);
    });
    scarico.scaricaMerce(codice, true);
    QCOMPARE(modale.ultimo().testo, messaggio);
    QCOMPARE(cassa, QString("1"));
}

void TstNVScarico::todayFromTheClock_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("descrizione"); // the text filter afterwards
    // "Azzera" clears the text filters together with the dates, while the calendar button restores
    // the dates and leaves "Scarpa" in its field.
    QTest::newRow("Azzera") << "pulsanteAzzera"
                            << "";
    QTest::newRow("calendar") << "pulsanteOggi"
                              << "Scarpa";
}

// The date filters start at the program's today, and both "Azzera" and the
// calendar button bring them back to it.
void TstNVScarico::todayFromTheClock()
{
    QFETCH(QString, pulsante);
    QFETCH(QString, descrizione);
    NVTestDb db;
    preparaDb(db);
    // A day far from the real one shows that the window takes its today from NVTempo: had it asked
    // the system clock, the first comparison would fail.
    const QDate giorno(2030, 6, 15); // not the machine's today
    NVTempo::imposta([&] { return QDateTime(giorno, QTime(10, 0)); });
    // The replaced clock is global and refers to the local giorno, so it has to be reset before
    // that variable goes, also when a check fails. Being declared after giorno, the guard runs
    // earlier; being declared before the window, it runs once the window is gone.
    const auto orologio = qScopeGuard([] { NVTempo::imposta({}); });
    FintoModale modale;
    NVScarico scarico(nullptr);
    QCOMPARE(scarico.dataDal->date(), giorno);
    QCOMPARE(scarico.dataAl->date(), giorno);
    scarico.dataDal->setDate(QDate(2020, 1, 1));
    scarico.dataAl->setDate(QDate(2020, 1, 31));
    scarico.checkData->setChecked(true);
    scarico.campoDescrizione->setText("Scarpa");
    NVTest::clicca(&scarico, pulsante);
    QCOMPARE(scarico.dataDal->date(), giorno);
    QCOMPARE(scarico.dataAl->date(), giorno);
    QVERIFY(!scarico.checkData->isChecked());
    QCOMPARE(scarico.campoDescrizione->text(), descrizione);
}

// Another workstation holds the pieces' table past the lock time-out while
// the listing runs: the error box shows over the list and totals as they
// were, every row with its piece, and afterwards the view lists nothing and
// totals nothing, never rows without pieces beside the old totals.
void TstNVScarico::listingWhileTheArchiveIsLocked()
{
    NVTestDb db;
    preparaDb(db);
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, prezzo_pub, data) "
              "SELECT seq, 1, 10.00, CURDATE() FROM seq_100_to_114");
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.comboStato->setCurrentIndex(0);
    {
        const QSignalBlocker silenzio(scarico.checkData);
        scarico.checkData->setChecked(true);
    }
    scarico.visMagazzino();
    const QStringList prima = chiavi(scarico);
    // The three stock pieces of preparaDb and the fifteen added here make 18, worth 185.00 + 15 ×
    // 10.00 = 335.00.
    QCOMPARE(prima.size(), 18);
    QCOMPARE(scarico.barraInfo->valori[0]->text(), QString("18"));
    QCOMPARE(scarico.barraInfo->valori[1]->text(), QString("335.00"));

    auto altra = db.altraPostazione();
    // With the table locked for writing by another connection, even a plain read of it waits. The
    // listing therefore runs into its time-out, and the answer below looks at widgets only, since
    // a query on the pieces would wait too.
    QVERIFY(altra->invia("LOCK TABLES articoli WRITE"));
    QStringList sottoIlBox;
    QString totaleSottoIlBox;
    // What the user sees behind the error box is captured here, while the box is open; the view is
    // emptied afterwards, so the old rows can be observed at no other moment.
    modale.rispondi([&](QDialog*) {
        sottoIlBox = chiavi(scarico);
        totaleSottoIlBox = scarico.barraInfo->valori[0]->text();
        return int(QMessageBox::Ok);
    });
    // The state is switched to sold before the blocked search. Rows of stock left on the screen
    // after it would be taken for sold pieces, which is why the view ends up empty.
    scarico.comboStato->setCurrentIndex(1);
    scarico.visMagazzino();
    // Released before the checks, because the search that follows needs the table again.
    QVERIFY(altra->invia("UNLOCK TABLES"));
    QCOMPARE(modale.testi(), QStringList{NVTest::archivioOccupato});
    QCOMPARE(sottoIlBox, prima);
    QCOMPARE(totaleSottoIlBox, QString("18"));
    // Rows and totals are cleared together: a row count of 0 beside the former 18 pieces and
    // 335.00 would contradict itself.
    QCOMPARE(scarico.tabella->rowCount(), 0);
    QCOMPARE(scarico.barraInfo->valori[0]->text(), QString("0"));
    QCOMPARE(scarico.barraInfo->valori[1]->text(), QString("0.00"));

    // the archive free again, the same search lists the sold pieces
    modale.svuota();
    scarico.visMagazzino();
    // The failed search leaves nothing to reset: the same window finds pieces 4 and 5 with the
    // filters already set, and no box is shown.
    QCOMPARE(chiavi(scarico), (QStringList{"4", "5"}));
    QCOMPARE(scarico.barraInfo->valori[0]->text(), QString("2"));
    QVERIFY(modale.visti().isEmpty());
}

// The windows and dialogs need a full QApplication, which the guiless variant of this macro does
// not create. The generated moc file is included after it because the Q_OBJECT class is defined in
// this source and not in a header.
QTEST_MAIN(TstNVScarico)
#include "tst_nvscarico.moc"
