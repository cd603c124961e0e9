/*
 * Drives the invoice form and list through the main window, against a test database and a fixed
 * clock, and compares three things: the texts in the widgets, the texts of the boxes shown, and
 * the rows stored. Dialogs are answered from a queue held by FintoModale, so an answer has to be
 * queued before the click, trigger or date change that opens the dialog. popola() gives known
 * rows, nuova() or apri() brings up the form, the pick and row helpers fill it, and salva()
 * confirms and returns the boxes that followed. The `_data` functions supply the cases that the
 * test of the same name reads with QFETCH. Numbers, reservations and the section lock live in the
 * database, so the tests play another workstation with a direct statement, a second connection or
 * a second window.
 */
#include "FintoModale.h"
#include "NVDenaro.h"
#include "NVDialogFattura.h"
#include "NVDialogNumero.h"
#include "NVDialogServizi.h"
#include "NVFattura.h"
#include "NVFinestra.h"
#include "NVGrigliaFat.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVTotaliFattura.h"
#include "NVsql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using NVTest::cella;

// The clock's instant in the tests: its day equals the pieces' `data_sr`, its year decides the
// numbering, and its date and time come back in the stored `data`, `ora`, `data_fat` and
// `ora_fat`.
const QDateTime primaOra(QDate(2026, 12, 14), QTime(9, 30, 15));
// A day later than `primaOra`, so a moment written during an edit can be told from one stored
// earlier.
const QDateTime secondaOra(QDate(2026, 12, 15), QTime(11, 0, 0));
// Also works as a marker: controlli() treats a case as one that saves when its expected message
// equals this text.
const QString inserita = "Nuova fattura inserita";
const QString conferma = "Confermi salvataggio fattura?";

// A shop with two customers, one supplier, two services and four sold
// pieces (keys 11 to 14, sold on the clock's day), with invoice 5 of 2026
// already stored for Rossi unless `vuoto`.
void popola(NVTestDb& db, bool vuoto = false)
{
    // A failing QVERIFY returns from this helper only; the failure is recorded and the calling
    // test goes on.
    QVERIFY(db.pronto());
    // The keys run against the alphabet: the form lists Bianchi (key 2) at index 0 and Rossi (key
    // 1) at index 1, so index and key cannot be confused unnoticed.
    db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (1, 'Rossi'), (2, 'Bianchi')");
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Verdi')");
    // 12.50 at 21 % gives a VAT of 2.625, exactly half a cent, which makes the rounding visible in
    // the totals.
    db.esegui("INSERT INTO servizi (servizioID, articolo, descrizione, prezzo, iva) VALUES "
              "(1, 'RIP', 'Riparazione tacco', '12.50', 21), (2, 'LUC', 'Lucidatura', '0.99', 20)");
    // The form invoices `prezzo_pub`, not the purchase price `prezzo`: piece 11 enters the totals
    // with 100.00, not 20.00. All four start with no reservation, so the picker can list them.
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, misura, prezzo, prezzo_pub, iva, "
              "stato, data_sr, ts) VALUES "
              "(11, 1, 'A1', 'Decollete', '38', '20.00', '100.00', 20, 1, '2026-12-14', 1),"
              "(12, 1, 'A2', 'Mocassino', '42', '10.00', '0.25', 22, 1, '2026-12-14', 2),"
              "(13, 1, 'A3', 'Stivale', '40', '30.00', '80.00', 22, 1, '2026-12-14', 3),"
              "(14, 1, 'A4', 'Sandalo', '39', '5.00', '40.00', 22, 1, '2026-12-14', 4)");
    // This row makes the next number of 2026 a 6. Without it the year has no invoice, and opening
    // a new document asks for the first number in a dialog.
    if (!vuoto)
        db.esegui("INSERT INTO fatture (fatturaID, clienteID, tipologia, data_fattura, numero, anno) VALUES "
                  "(1, 1, 'Scarpe', '2026-01-10', 5, 2026)");
}

// Reads the second column of the totals table from top to bottom: number of rows, taxable amount,
// VAT, total. Three custom rows of 1.00 at 0 % would read "3", "3.00", "0.00", "3.00".
QStringList totali(const NVFattura* f)
{
    QStringList valori;
    for (int r = 0; r < f->tabellaTotali->rowCount(); ++r)
        valori << cella(f->tabellaTotali, r, 1);
    return valori;
}

// Picks the listed pieces with these keys through the form's " Aggiungi articoli".
void prendiPezzi(FintoModale& modale, NVFattura* f, const QStringList& chiavi)
{
    NVTest::prendiPezzi<NVDialogFattura>(modale, f->pulsanteAggiungi, chiavi);
}

// Copies the service with this description through the context entry.
void prendiServizio(FintoModale& modale, NVFattura* f, const QString& descrizione)
{
    // Only queues the answer; the lambda runs when the trigger below opens the dialog. The cast is
    // unchecked, so the next dialog to open has to be the services picker.
    modale.rispondi([=](QDialog* d) {
        auto* p = static_cast<NVDialogServizi*>(d);
        for (int r = 0; r < p->tabella->rowCount(); ++r) {
            // Column 2 of the picker holds the description, and the row has to be current before
            // the button is clicked, because the button acts on the selected row.
            if (p->tabella->item(r, 2)->text() == descrizione) {
                p->tabella->setCurrentCell(r, 2);
                p->pulsanteAggiungiSelezionato->click();
            }
        }
        // The service was already copied to the form by the click, so closing with Rejected does
        // not take it back.
        return int(QDialog::Rejected);
    });
    f->azioneServizi->trigger();
}

// Adds an empty custom row through the menu action, finds it again and fills its cells. The texts
// go in as given, valid or not, so the tests can also enter values that the save must refuse.
void rigaPersonalizzata(NVFattura* f, const QString& codice, const QString& descrizione, const QString& prezzo,
                        const QString& iva)
{
    f->azioneRigheExtra->trigger();
    QTableWidget* t = f->tabellaRighe;
    int riga = -1;
    for (int r = 0; r < t->rowCount(); ++r) {
        // Extra rows are the checked ones, and a new one has neither bar code nor description. The
        // row is searched for instead of being taken as the last of the table; if several match,
        // the last match wins.
        if (t->item(r, 0)->checkState() == Qt::Checked && t->item(r, 0)->text().isEmpty() &&
            t->item(r, 2)->text().isEmpty())
            riga = r;
    }
    // Stays -1 when the action added no row, and the cells below are then not touched.
    QVERIFY(riga >= 0);
    // Columns 1, 2, 4 and 5 are article, description, unit price and VAT. Bar code (0), quantity
    // (3) and row price (6) are left as the form made them.
    t->item(riga, 1)->setText(codice);
    t->item(riga, 2)->setText(descrizione);
    t->item(riga, 4)->setText(prezzo);
    t->item(riga, 5)->setText(iva);
}

// Answers Yes to the confirmation, clicks the save button and returns the texts of the boxes after
// that question. A plain successful save therefore yields one text, while FintoModale's own list
// still has the confirmation first.
QStringList salva(FintoModale& modale, NVFattura* f)
{
    return NVTest::salvaConSi(modale, f->pulsante);
}

NVFattura* modulo(NVFinestra& finestra)
{
    return finestra.findChild<NVFattura*>("moduloFattura");
}

// The form of a new document, opened from the menu.
NVFattura* nuova(NVFinestra& finestra)
{
    // May open the number dialog at once when the clock's year has no invoice, so a test on an
    // empty year queues that answer before calling nuova().
    finestra.addFattura();
    return modulo(finestra);
}

// Opens the stored document with this number from the list; the form.
NVFattura* apri(NVFinestra& finestra, const QString& chiave)
{
    // The key is `fatturaID`, not the document number: "2" opens invoice number 6 in
    // nuovaFattura(), and "1" opens number 5.
    auto* griglia = finestra.findChild<NVGrigliaFat*>("grigliaFat");
    // The list has to be filled before a row can be made current, and editFattura() then opens the
    // invoice of the current row.
    finestra.visFatture();
    NVTest::vaiACella(griglia->tabella, chiave, 1);
    finestra.editFattura();
    return modulo(finestra);
}

} // namespace

// QTest runs each private slot as a test, with init() before and cleanup() after it, once for
// every data row where a `_data` slot exists. A new test must be declared here among the slots, or
// it compiles without ever being run.
class TstNVFattura : public QObject
{
    Q_OBJECT

private slots:
    // Sets the clock again before every test and every data row, so a test that replaces it, as
    // modificaTieneIMomenti() does, leaves the next one unaffected.
    void init()
    {
        NVTempo::imposta([] { return primaOra; });
    }
    // An empty function takes the place of the test's lambda, so no clock set by a test stays
    // installed after it.
    void cleanup() { NVTempo::imposta({}); }
    void nuovaFattura();
    void totaliConPrezzoRifiutato_data();
    void totaliConPrezzoRifiutato();
    void primoNumeroDellAnno();
    void numeroPresoNelFrattempo();
    void duepostazioni();
    void controlli_data();
    void controlli();
    void dataDigitata_data();
    void dataDigitata();
    void dateDiSeguito_data();
    void dateDiSeguito();
    void filtriSelettore_data();
    void filtriSelettore();
    void prenotazioneContesa_data();
    void prenotazioneContesa();
    void rigaFallitaAnnullaTutto_data();
    void rigaFallitaAnnullaTutto();
    void modificaTieneIMomenti();
    void modificaAbbandonata();
    void modificaDiUnaFatturaSuperata();
    void esclusioneDiUnaPrenotazione();
    void totaliConLeRigheOrdinate_data();
    void totaliConLeRigheOrdinate();
    void cancellazione();
    void ricerca();
    void azzeraTornaATuttiIClienti();
    void servizi();
};

// Customer, two pieces, a service and a custom row: the totals, the number,
// and every row stored with the invoice; the form is ready for the next one.
void TstNVFattura::nuovaFattura()
{
    // Locals are destroyed in reverse order: the window goes first, while the database and the
    // queue of answers still exist. The other tests declare them in the same order.
    NVTestDb db;
    popola(db);
    FintoModale modale;
    NVFinestra finestra;
    NVFattura* f = nuova(finestra);
    QVERIFY(!f->isHidden());
    // One more than the highest number of 2026, which is 5.
    QCOMPARE(f->editNumero->text(), QString("6"));
    QCOMPARE(f->comboClienti->currentText(), QString("Bianchi"));
    f->comboClienti->setCurrentIndex(1); // Rossi
    // The apostrophe here, and the backslash, accent and euro sign in the notes, have to come back
    // unchanged from the database; a missing escape or a wrong character set would show in the row
    // compared after the save.
    f->editTipologia->setText("Scarpe d'autunno");
    f->editNote->setText(QString::fromUtf8("Back\\slash più €"));
    prendiPezzi(modale, f, {"11", "12"});
    // A piece has two stages: picking it sets `fatturato` to 1 with `fatturaID` still 0, which is
    // a reservation, and the save then writes the invoice key. This checks the first stage, before
    // anything is saved.
    QCOMPARE(db.righe("SELECT articoloID, fatturato, fatturaID FROM articoli WHERE fatturato=1 ORDER BY articoloID"),
             QStringList({"11|1|0", "12|1|0"}));
    prendiServizio(modale, f, "Riparazione tacco");
    // The price is typed with a comma and stored as 3.00. A VAT of 0 is valid and adds nothing to
    // the tax.
    rigaPersonalizzata(f, "X", "Plantare dell'anno", "3,00", "0");
    // Taxable: 100.00 + 0.25 + 12.50 + 3.00 = 115.75. The VAT is rounded before it is added up,
    // 20.00 + 0.06 + 2.63 = 22.69; rounding only the final sum of 22.68 would be a cent lower.
    f->pulsanteTotali->click();
    // 22 %: 0.25 -> 0.06; 21 %: 12.50 -> 2.63; 20 %: 100.00 -> 20.00; 0 %: 3.00
    QCOMPARE(totali(f), QStringList({"4", "115.75", "22.69", "138.44"}));
    // The two empty texts are the pieces picker and the services picker, which count as dialogs
    // shown but carry no message. No box was opened by the picks or by the totals.
    QCOMPARE(modale.testi(), QStringList({"", ""}));

    QCOMPARE(salva(modale, f), QStringList({inserita}));
    QCOMPARE(f->getUltimaFatturaID(), QString("2"));
    QCOMPARE(
        db.righe("SELECT clienteID, tipologia, note, data_fattura, numero, anno, data, ora FROM fatture WHERE "
                 "fatturaID=2"),
        QStringList({QString::fromUtf8("1|Scarpe d'autunno|Back\\slash più €|2026-12-14|6|2026|2026-12-14|09:30:15")}));
    // The pieces get the same date and time as the invoice itself, both from the clock.
    QCOMPARE(db.righe("SELECT articoloID, fatturato, fatturaID, data_fat, ora_fat FROM articoli WHERE fatturaID!=0 "
                      "ORDER BY articoloID"),
             QStringList({"11|1|2|2026-12-14|09:30:15", "12|1|2|2026-12-14|09:30:15"}));
    // Ordered by key, so the rows appear as they were written: the service first, then the custom
    // row, both with the invoice's customer and a quantity of 1.
    QCOMPARE(db.righe("SELECT fatturaID, clienteID, articolo, descrizione, quantita, prezzo, iva, da_cancellare FROM "
                      "fatture_elementi_extra ORDER BY elementoID"),
             QStringList({"2|1|RIP|Riparazione tacco|1|12.50|21|0", "2|1|X|Plantare dell'anno|1|3.00|0|0"}));
    // Cleared, numbered for the next one, the lock still held.
    QCOMPARE(f->tabellaRighe->rowCount(), 0);
    QCOMPARE(f->editTipologia->text(), QString());
    QCOMPARE(f->editNumero->text(), QString("7"));
    // Saving a new invoice leaves the form open for another one, so the section stays locked;
    // saving an edit releases it, as modificaTieneIMomenti() checks.
    QVERIFY(finestra.sqlLock->isConnesso());
    QCOMPARE(totali(f), QStringList({"0", "0.00", "0.00", "0.00"}));

    // Shown again: the rows by description, only the extra rows green and editable.
    apri(finestra, "2");
    QCOMPARE(f->editNumero->text(), QString("6"));
    QCOMPARE(f->tabellaRighe->rowCount(), 4);
    // Each line is description, check state and whether the unit price can be edited. "2|1" is
    // Qt::Checked and editable, for the service and the custom row; "0|0" is a piece, whose price
    // is fixed.
    QStringList righe;
    for (int r = 0; r < 4; ++r)
        righe << cella(f->tabellaRighe, r, 2) + "|" + QString::number(f->tabellaRighe->item(r, 0)->checkState()) + "|" +
                     QString::number(bool(f->tabellaRighe->item(r, 4)->flags() & Qt::ItemIsEditable));
    QCOMPARE(righe, QStringList({"Decollete|0|0", "Mocassino|0|0", "Plantare dell'anno|2|1", "Riparazione tacco|2|1"}));
    // The same figures as before the save, now computed from the stored rows.
    QCOMPARE(totali(f), QStringList({"4", "115.75", "22.69", "138.44"}));
}

// The first invoice of a year takes the number confirmed in the dialog; Escape
// gives none, and the save asks again.
void TstNVFattura::primoNumeroDellAnno()
{
    NVTestDb db;
    // No invoice at all, so 2026 has no number to continue from and the dialog has to open.
    popola(db, true);
    FintoModale modale;
    NVFinestra finestra;
    // Queued before nuova(), because the dialog opens while the new document is being prepared.
    modale.rispondi(QDialog::Rejected);
    NVFattura* f = nuova(finestra);
    QCOMPARE(modale.ultimo().titolo, QString("Numero documento"));
    QCOMPARE(f->dialogNumero->etichettaAnno->text(), QString("E' il primo documento per l'anno <b>2026</b>,"));
    QCOMPARE(f->editNumero->text(), QString());
    rigaPersonalizzata(f, "", "Riparazione", "10", "22");

    // Asked again at the save; Escape writes nothing.
    modale.rispondi(QMessageBox::Yes);
    // The queue is used in order: Yes goes to the save confirmation, Rejected to the number
    // dialog, which opens again because the number field is still empty.
    modale.rispondi(QDialog::Rejected);
    f->pulsante->click();
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture"), QString("0"));
    // The refused save keeps the row typed, so the next attempt needs only the number.
    QCOMPARE(f->tabellaRighe->rowCount(), 1);

    modale.rispondi(QMessageBox::Yes);
    // Types into the dialog's own field before accepting, so the number passes through the dialog
    // as it would from a user.
    modale.rispondi([](QDialog* d) {
        static_cast<NVDialogNumero*>(d)->editNumero->setText("100");
        return int(QDialog::Accepted);
    });
    f->pulsante->click();
    QCOMPARE(db.righe("SELECT numero, anno FROM fatture"), QStringList({"100|2026"}));
    // From here the year has an invoice, and the number follows the highest one, 100 + 1, with no
    // dialog.
    QCOMPARE(f->editNumero->text(), QString("101"));
    rigaPersonalizzata(f, "", "Lucidatura", "5", "22");
    QCOMPARE(salva(modale, f), QStringList({inserita}));
    QCOMPARE(db.righe("SELECT numero FROM fatture ORDER BY fatturaID"), QStringList({"100", "101"}));

    // A date in a year without invoices asks its first number; Escape keeps the number shown.
    modale.rispondi(QDialog::Rejected);
    // 2027 has no invoices, so the date change alone opens the dialog. Rejecting it leaves 102,
    // the number computed for 2026, in the field.
    f->editData->setDate(QDate(2027, 1, 2));
    QCOMPARE(f->editNumero->text(), QString("102"));
    // Back in 2026 the number is 101 + 1 = 102 again. No answer is queued here, since a year with
    // invoices does not ask.
    f->editData->setDate(QDate(2026, 3, 1));
    QCOMPARE(f->editNumero->text(), QString("102"));
}

// Another workstation stores the number shown before the save: the next
// one is stored and the user told so.
void TstNVFattura::numeroPresoNelFrattempo()
{
    NVTestDb db;
    popola(db);
    FintoModale modale;
    NVFinestra finestra;
    NVFattura* f = nuova(finestra);
    QCOMPARE(f->editNumero->text(), QString("6"));
    rigaPersonalizzata(f, "", "Riparazione", "10", "22");
    // Written straight to the table after the form has read its number, so the 6 on show is taken
    // by the time of the save.
    db.esegui("INSERT INTO fatture (clienteID, numero, anno) VALUES (2, 6, 2026)");
    QCOMPARE(salva(modale, f), QStringList({"Attenzione, il numero del documento\nè stato aggiornato a 7", inserita}));
    // Entry 0 is the save confirmation, which salva() leaves out of its result; the notice about
    // the number is entry 1, before the final message.
    QCOMPARE(modale.visti()[1].titolo, QString("Avviso"));
    // The form was left on its first customer, Bianchi with key 2, the same as the row inserted
    // above, so one filter finds both invoices.
    QCOMPARE(db.righe("SELECT numero FROM fatture WHERE clienteID=2 ORDER BY fatturaID"), QStringList({"6", "7"}));
    QCOMPARE(f->editNumero->text(), QString("8"));
}

// Two workstations take turns, each releasing the section between saves:
// consecutive numbers, none lost, none repeated.
void TstNVFattura::duepostazioni()
{
    NVTestDb db;
    popola(db);
    FintoModale modale;
    // Two main windows in one process, each with its own lock connection, behave as two
    // workstations on the same database.
    NVFinestra prima;
    NVFinestra seconda;
    for (int giro = 0; giro < 3; ++giro) {
        for (NVFinestra* finestra : {&prima, &seconda}) {
            NVFattura* f = nuova(*finestra);
            // The form is shown only if this window obtained the section, so a lock left behind by
            // the other window would fail here.
            QVERIFY(!f->isHidden());
            rigaPersonalizzata(f, "", QString("Riga %1").arg(giro), "10", "22");
            QCOMPARE(salva(modale, f), QStringList({inserita}));
            // Going back to the main menu releases the section. Without it the other window could
            // not open its form on the next turn.
            finestra->menuPrincipale();
        }
    }
    // Three rounds of two windows add six invoices after number 5. The first window saves 6, 8 and
    // 10, so on each return it has to read the number again instead of adding one to its own last.
    QCOMPARE(db.righe("SELECT numero FROM fatture ORDER BY fatturaID"),
             QStringList({"5", "6", "7", "8", "9", "10", "11"}));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture_elementi_extra"), QString("6"));
}

void TstNVFattura::controlli_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("messaggio");
    // Takes the values in the order of the columns above; QTest matches them by position and type,
    // so a new column also has to be added here.
    const auto riga = [](const char* nome, const QString& descrizione, const QString& prezzo, const QString& iva,
                         const QString& messaggio) {
        QTest::newRow(nome) << descrizione << prezzo << iva << messaggio;
    };
    const QString senzaDescrizione = "Riga 3, Descrizione: Descrizione vuota, inserire la descrizione!";
    // the row checked is the form's third
    const auto prezzoErrato = [](const QString& motivo) -> QString {
        return "Riga 3, Prezzo unitario: " + motivo + ".";
    };
    const QString nonNumero = "\"%1\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50";
    const QString fuori = "\"%1\" è fuori dai limiti (da 0,00 a 50.000.000,00)";
    const QString ivaErrata = "Riga 3, IVA(%): Formato iva errato, correggere iva!";
    riga("valid", "Riparazione", "10.50", "22", inserita);
    riga("comma", "Riparazione", "10,5", "22", inserita);
    riga("no description", "", "10", "22", senzaDescrizione);
    riga("blank description", "  ", "10", "22", senzaDescrizione);
    // 255 characters is the last accepted length and 256 the first refused, so the pair fixes the
    // limit exactly.
    riga("255 characters", QString(255, 'd'), "10", "22", inserita);
    riga("256 characters", QString(256, 'd'), "10", "22",
         "Riga 3, Descrizione: Descrizione troppo lunga, massimo 255 caratteri!");
    riga("no price", "Riparazione", "", "22", prezzoErrato("manca il valore"));
    riga("negative price", "Riparazione", "-1", "22", prezzoErrato(fuori.arg("-1")));
    riga("three decimals", "Riparazione", "1,005", "22", prezzoErrato("\"1,005\" ha troppi decimali, al massimo 2"));
    riga("not a number", "Riparazione", "nan", "22", prezzoErrato(nonNumero.arg("nan")));
    // The upper limit itself is accepted and one cent more is refused. Going above it has its own
    // message, while a negative price gets the one that names the range.
    riga("largest price", "Riparazione", "50000000", "22", inserita);
    riga("price too high", "Riparazione", "50000000.01", "22",
         "Riga 3, Prezzo unitario: Prezzo troppo alto, massimo 50.000.000,00.\nCorreggere prezzo!");
    riga("VAT 100", "Riparazione", "10", "100", inserita);
    riga("VAT 101", "Riparazione", "10", "101", "Riga 3, IVA(%): L'IVA può essere massimo 100.\nCorreggere IVA!");
    // VAT is a whole percentage from 0 to 100: 22.5 is refused as a format error, and 101 as too
    // high.
    riga("VAT with decimals", "Riparazione", "10", "22.5", ivaErrata);
    riga("no VAT", "Riparazione", "10", "", ivaErrata);
    riga("price with thousands", "Riparazione", "1.234,50", "22", inserita);
    // A single point followed by three digits can mean 1234 or 1.234, so it is refused instead of
    // guessed. In "1.234,50" the comma settles that the point marks thousands.
    riga("price with an ambiguous point", "Riparazione", "1.234", "22",
         prezzoErrato("\"1.234\" è ambiguo (migliaia o decimali?): scrivi 1234 oppure 1.234,00"));
    riga("VAT 1.234,50", "Riparazione", "10", "1.234,50", ivaErrata);
    // Each text is tried twice, as a price with a valid VAT and as a VAT with a valid price. As a
    // price the reason depends on the text; as a VAT it is the format error for each of them.
    const QMap<QString, QString> motivi{{"-5", fuori.arg("-5")},
                                        {"1e9", nonNumero.arg("1e9")},
                                        {"abc", nonNumero.arg("abc")},
                                        {"12,345", "\"12,345\" ha troppi decimali, al massimo 2"},
                                        {"abc1e9-12.345", nonNumero.arg("abc1e9-12.345")}};
    for (auto m = motivi.cbegin(); m != motivi.cend(); ++m) {
        // The buffer behind qPrintable() lives until the end of this statement, which covers the
        // newRow() call made inside `riga`.
        riga(qPrintable("price " + m.key()), "Riparazione", m.key(), "22", prezzoErrato(m.value()));
        riga(qPrintable("VAT " + m.key()), "Riparazione", "10", m.key(), ivaErrata);
    }
    riga("VAT of letters and signs", "Riparazione", "10", "abc150-1", ivaErrata);
    riga("no rows", "<none>", "", "",
         "La fattura non ha righe!\nAggiungi almeno un articolo, un servizio o una riga personalizzata.");
}

// The first invalid extra row is reported and selected; nothing is written.
void TstNVFattura::controlli()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, prezzo);
    QFETCH(QString, iva);
    QFETCH(QString, messaggio);
    NVTestDb db;
    popola(db);
    FintoModale modale;
    NVFinestra finestra;
    NVFattura* f = nuova(finestra);
    if (descrizione != "<none>") {
        // The piece and the valid row "Buona" come first, so the row under test is the third and
        // the message has to name the right one, not merely the first extra row.
        prendiPezzi(modale, f, {"11"});
        rigaPersonalizzata(f, "", "Buona", "1", "4");
        rigaPersonalizzata(f, "", descrizione, prezzo, iva);
    }
    // Drops the empty text recorded for the pieces picker, so the texts read below come from the
    // save alone.
    modale.svuota();
    // A bad row is reported before the confirmation is asked, so the Yes is queued only for the
    // cases that reach the question.
    if (messaggio == inserita)
        modale.rispondi(QMessageBox::Yes);
    f->pulsante->click();
    QCOMPARE(modale.testi().last(), messaggio);
    const bool salvata = messaggio == inserita;
    // The invoice stored by popola() counts too: 1 means nothing was written, 2 means the new one
    // was.
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture"), salvata ? QString("2") : QString("1"));
    if (!salvata && descrizione != "<none>") {
        QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
        // Rows are counted from 0 in the table and from 1 in the message, so index 2 is "Riga 3".
        QCOMPARE(f->tabellaRighe->currentRow(), 2);
        QCOMPARE(db.valore("SELECT fatturaID FROM articoli WHERE articoloID=11"), QString("0"));
    }
    const QMap<QString, QString> scritto{{"10,5", "10.50"}, {"1.234,50", "1234.50"}};
    if (salvata)
        QCOMPARE(db.valore("SELECT CONCAT_WS('|', prezzo, iva) FROM fatture_elementi_extra WHERE descrizione!='Buona'"),
                 scritto.value(prezzo, QString::number(prezzo.toDouble(), 'f', 2)) + "|" + iva);
}

// "Aggiorna totali" checks every custom row as the save does and says the
// same reason, naming the row and the field, its row selected; the totals
// are those of the rows as they are.
void TstNVFattura::totaliConPrezzoRifiutato_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QStringList>("attesi"); // the totals
    QTest::addColumn<QString>("messaggio");
    // The row "Buona", 1.00 at 4 %, gives 1.00, 0.04 and 1.04. The count is 2 because a row whose
    // price cannot be used is still counted, with no amount.
    const QStringList soloBuona{"2", "1.00", "0.04", "1.04"};
    const auto caso = [](const char* nome, const char* descrizione, const char* prezzo, const char* iva,
                         const QStringList& attesi, const QString& messaggio) {
        QTest::newRow(nome) << descrizione << prezzo << iva << attesi << messaggio;
    };
    caso("ambiguous point", "Plantare", "1.234", "4", soloBuona,
         "Riga 2, Prezzo unitario: \"1.234\" è ambiguo (migliaia o decimali?): scrivi 1234 oppure 1.234,00.");
    caso("letters", "Plantare", "abc", "4", soloBuona,
         "Riga 2, Prezzo unitario: \"abc\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50.");
    // A negative price is a readable number, so it enters the totals although the save refuses it:
    // 1.00 - 5.00 = -4.00, with a VAT of 0.04 - 0.20 = -0.16.
    caso("negative", "Plantare", "-5", "4", {"2", "-4.00", "-0.16", "-4.16"},
         "Riga 2, Prezzo unitario: \"-5\" è fuori dai limiti (da 0,00 a 50.000.000,00).");
    caso("no price", "Plantare", "", "4", soloBuona, "Riga 2, Prezzo unitario: manca il valore.");
    caso("price too high", "Plantare", "99999999", "4", soloBuona,
         "Riga 2, Prezzo unitario: Prezzo troppo alto, massimo 50.000.000,00.\nCorreggere prezzo!");
    // With an unreadable VAT the price still counts, 1.00 + 0.25 = 1.25, while the tax stays at
    // the 0.04 of "Buona".
    caso("VAT of letters", "Lacci colorati", "0,25", "abc", {"2", "1.25", "0.04", "1.29"},
         "Riga 2, IVA(%): Formato iva errato, correggere iva!");
    // The rate is applied as typed although it is refused: 101 % of 0.25 is 0.2525, rounded to
    // 0.25, and 0.25 + 0.04 = 0.29.
    caso("VAT above 100", "Lacci colorati", "0,25", "101", {"2", "1.25", "0.29", "1.54"},
         "Riga 2, IVA(%): L'IVA può essere massimo 100.\nCorreggere IVA!");
    // A missing description does not affect the amounts: 0.25 at 4 % adds 0.01 to the VAT of 0.04.
    caso("no description", "", "0,25", "4", {"2", "1.25", "0.05", "1.30"},
         "Riga 2, Descrizione: Descrizione vuota, inserire la descrizione!");
    // The one accepted case, with an empty message meaning that no box may appear. 1234.50 at 4 %
    // is 49.38, plus 0.04 makes 49.42.
    caso("thousands and decimals", "Plantare", "1.234,50", "4", {"2", "1235.50", "49.42", "1284.92"}, "");
}

void TstNVFattura::totaliConPrezzoRifiutato()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, prezzo);
    QFETCH(QString, iva);
    QFETCH(QStringList, attesi);
    QFETCH(QString, messaggio);
    NVTestDb db;
    popola(db);
    FintoModale modale;
    NVFinestra finestra;
    NVFattura* f = nuova(finestra);
    rigaPersonalizzata(f, "", "Buona", "1", "4");
    rigaPersonalizzata(f, "", descrizione, prezzo, iva);
    f->tabellaRighe->clearSelection();
    modale.svuota();
    f->pulsanteTotali->click();
    // Checked before the message: the totals are filled in even when a row is refused.
    QCOMPARE(totali(f), attesi);
    QCOMPARE(modale.testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    if (messaggio.isEmpty())
        return;
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    QCOMPARE(f->tabellaRighe->currentRow(), 1);
    // the save refuses it with the same words
    modale.svuota();
    f->tabellaRighe->clearSelection();
    f->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{messaggio});
    QCOMPARE(f->tabellaRighe->currentRow(), 1);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture"), QString("1"));
}

// The date of a new invoice is the day typed; a text that names no day is
// refused with its message and nothing is saved.
void TstNVFattura::dataDigitata_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("messaggio");
    // The date expected in the database; empty marks a text that must be refused, and the test
    // then queues no confirmation.
    QTest::addColumn<QString>("salvata");
    QTest::newRow("31 February") << "31-Feb-2026"
                                 << "La data \"31-Feb-2026\" non esiste: febbraio 2026 ha 28 giorni.\n"
                                    "Correggi la data."
                                 << "";
    QTest::newRow("29 February of 2026") << "29-Feb-2026"
                                         << "La data \"29-Feb-2026\" non esiste: febbraio 2026 ha 28 giorni.\n"
                                            "Correggi la data."
                                         << "";
    QTest::newRow("no such month") << "14-Xyz-2026"
                                   << "La data \"14-Xyz-2026\" non esiste: \"Xyz\" non è un mese.\nCorreggi la data."
                                   << "";
    QTest::newRow("31/04/2026") << "31/04/2026"
                                << "La data \"31/04/2026\" non esiste: aprile 2026 ha 30 giorni.\nCorreggi la data."
                                << "";
    QTest::newRow("no year") << "15/03"
                             << "La data \"15/03\" è incompleta: scrivi giorno, mese e anno.\nCorreggi la data."
                             << "";
    // The accepted dates are all in 2026, so the number stays 6 and no dialog asks for the first
    // number of another year.
    QTest::newRow("a day of the year") << "03-Mar-2026" << inserita << "2026-03-03";
    QTest::newRow("one-digit day") << "3-Mar-2026" << inserita << "2026-03-03";
    QTest::newRow("15/03/2026") << "15/03/2026" << inserita << "2026-03-15";
    QTest::newRow("15-03-2026") << "15-03-2026" << inserita << "2026-03-15";
    // The two-digit year is read as 2026.
    QTest::newRow("15.03.26") << "15.03.26" << inserita << "2026-03-15";
    QTest::newRow("15 mar 2026") << "15 mar 2026" << inserita << "2026-03-15";
    QTest::newRow("15 marzo 2026") << "15 marzo 2026" << inserita << "2026-03-15";
}

void TstNVFattura::dataDigitata()
{
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);
    QFETCH(QString, salvata);
    NVTestDb db;
    popola(db);
    FintoModale modale;
    NVFinestra finestra;
    auto* f = nuova(finestra);
    // An invoice without rows is refused for that reason, so one piece is needed to get as far as
    // the date.
    prendiPezzi(modale, f, {"11"});
    // Fixes English month names in the field whatever the machine's language is; an Italian "15
    // mar 2026" or "15 marzo 2026" has to be understood all the same.
    f->editData->setLocale(QLocale::c());
    NVTest::scriviData(f->editData, testo);
    // The field must keep the text exactly as typed, also for a day that does not exist. If it
    // corrected the text by itself, the save would judge another date.
    QCOMPARE(f->editData->findChild<QLineEdit*>()->text(), testo);
    modale.svuota();
    if (!salvata.isEmpty())
        modale.rispondi(QMessageBox::Yes);
    f->pulsante->click();
    QCOMPARE(modale.testi().last(), messaggio);
    // Number 6 is the one a new invoice takes here, so an empty result means that the refused
    // document was not written.
    QCOMPARE(db.righe("SELECT data_fattura FROM fatture WHERE numero=6"),
             salvata.isEmpty() ? QStringList() : QStringList{salvata});
    if (salvata.isEmpty())
        QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
}

// Dates typed one after the other, each followed by a click on the confirm
// button: each refused one says why and that the field went back to the
// last date it took, and saves nothing; the save after them keeps that date.
void TstNVFattura::dateDiSeguito_data()
{
    QTest::addColumn<bool>("modifica"); // the stored invoice of 10 January, else a new one
    QTest::addColumn<QStringList>("testi");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QString>("salvata");
    // Builds the whole message: the reason, then the date the field went back to, written as the
    // field shows it in Italian.
    const auto tornato = [](const QString& perche, const QString& data) -> QString {
        return perche + "\nIl campo è tornato a " + data + ": controlla la data.";
    };
    const QString febbraio = "La data \"29-febbraio-2027\" non esiste: febbraio 2027 ha 28 giorni.";
    const QString aprile = "La data \"31-aprile-2026\" non esiste: aprile 2026 ha 30 giorni.";
    // The field of a new invoice starts on the clock's day, so both refusals return to 14
    // December. The second one must not return to anything left by the first.
    QTest::newRow("new, two refused") << false << QStringList{"29-febbraio-2027", "31-aprile-2026"}
                                      << QStringList{tornato(febbraio, "14-dic-2026"), tornato(aprile, "14-dic-2026")}
                                      << "2026-12-14";
    // 10 January 2027 exists, but a stored document has to stay in the year of its number, so it
    // is refused and the field returns to the stored date.
    QTest::newRow("stored, another year, then refused")
        << true << QStringList{"10/01/2027", "31-aprile-2026"}
        << QStringList{tornato("La data \"10/01/2027\" è fuori dall'anno del documento: deve essere del 2026.",
                               "10-gen-2026"),
                       tornato(aprile, "10-gen-2026")}
        << "2026-01-10";
}

void TstNVFattura::dateDiSeguito()
{
    QFETCH(bool, modifica);
    QFETCH(QStringList, testi);
    QFETCH(QStringList, messaggi);
    QFETCH(QString, salvata);
    NVTestDb db;
    popola(db);
    FintoModale modale;
    NVFinestra finestra;
    auto* f = modifica ? apri(finestra, "1") : nuova(finestra);
    // The invoice stored by popola() has no rows either, so the piece is needed in both cases for
    // the last save to pass.
    prendiPezzi(modale, f, {"11"});
    // The expected messages contain "14-dic-2026" and "10-gen-2026", which depend on Italian month
    // names.
    f->editData->setLocale(QLocale(QLocale::Italian));
    QVERIFY(NVTest::attiva(f));
    // Taken after the form is open and before any date is typed, then compared after the clicks to
    // show that none of them saved.
    const QStringList prima = db.righe("SELECT data_fattura FROM fatture ORDER BY numero");
    QCOMPARE(NVTest::dateEClic(modale, f->editData, f->pulsante, testi), messaggi);
    QCOMPARE(db.righe("SELECT data_fattura FROM fatture ORDER BY numero"), prima);
    // told once: the next click saves the date the field shows
    QCOMPARE(NVTest::salvaConSi(modale, f->pulsante).size(), 1);
    // The stored invoice is number 5 and a new one is number 6, so each filter finds the one
    // document under test.
    QCOMPARE(db.righe(modifica ? "SELECT data_fattura FROM fatture WHERE numero<6"
                               : "SELECT data_fattura FROM fatture WHERE numero=6"),
             QStringList{salvata});
}

// The picker's bar code is taken whole as typed or scanned: a code that is no
// label's, or a date that names no day, finds nothing and says why.
void TstNVFattura::filtriSelettore_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("chiavi");
    QTest::addColumn<QStringList>("testi");
    const QString codice = "Codice a barre non valido: sono ammesse solo cifre, da 1 a 10.";
    QTest::newRow("label with its zeros") << "editCodiceBarre"
                                          << "0000000011" << QStringList{"11"} << QStringList{};
    // A blank at the end, as a scanner may add, is ignored in the search, while the field keeps
    // it, as filtriSelettore() checks.
    QTest::newRow("scanned with a blank after") << "editCodiceBarre"
                                                << "0000000011 " << QStringList{"11"} << QStringList{};
    // Removing the inner blank would give the label of piece 11, so the code has to be refused
    // rather than repaired.
    QTest::newRow("inner blank") << "editCodiceBarre"
                                 << "00000 00011" << QStringList{} << QStringList{codice};
    // The first ten digits are the label of piece 11: a field that cut the text at ten would find
    // it and hide the mistake.
    QTest::newRow("eleven digits") << "editCodiceBarre"
                                   << "00000000111" << QStringList{} << QStringList{codice};
    // Here too the first ten of the thirteen digits are "0000000011", so a shortened code would
    // bring up piece 11 instead of the message.
    QTest::newRow("a maker's EAN-13") << "editCodiceBarre"
                                      << "0000000011234" << QStringList{} << QStringList{codice};
    // Read as a number this would still be 11; the limit is on the digits typed, not on the value.
    QTest::newRow("thirty digits") << "editCodiceBarre" << QString(28, '0') + "11" << QStringList{}
                                   << QStringList{codice};
    QTest::newRow("letters") << "editCodiceBarre"
                             << "11A" << QStringList{} << QStringList{codice};
    QTest::newRow("31 February") << "dataDal"
                                 << "31-Feb-2026" << QStringList{}
                                 << QStringList{"La data \"31-Feb-2026\" non esiste: febbraio 2026 ha 28 giorni.\n"
                                                "Correggi la data."};
    // The pieces were sold on 14 December, so a search from the 13th finds all four.
    QTest::newRow("a day that exists") << "dataDal"
                                       << "13-Dec-2026" << QStringList{"11", "12", "13", "14"} << QStringList{};
}

void TstNVFattura::filtriSelettore()
{
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(QStringList, chiavi);
    QFETCH(QStringList, testi);
    NVTestDb db;
    popola(db);
    FintoModale modale;
    NVFinestra finestra;
    auto* f = nuova(finestra);
    // The picker already exists as a child of the form before it is opened, so its date fields can
    // be set in advance to the English month names used in the data.
    if (auto* dal = f->findChild<NVDialogFattura*>()->findChild<QDateEdit*>("dataDal")) {
        dal->setLocale(QLocale::c());
        f->findChild<NVDialogFattura*>()->findChild<QDateEdit*>("dataAl")->setLocale(QLocale::c());
    }
    const NVTest::RicercaSelettore esito =
        NVTest::cercaNelSelettore<NVDialogFattura>(modale, f->pulsanteAggiungi, campo, testo);
    QCOMPARE(esito.chiavi, chiavi);
    QCOMPARE(esito.testi, testi);
    // The code has to remain as typed, blanks and extra digits included, whether it was accepted
    // or refused.
    if (campo == "editCodiceBarre")
        QCOMPARE(esito.digitato, testo);
}

void TstNVFattura::prenotazioneContesa_data()
{
    QTest::addColumn<QByteArray>("altra");
    // Three ways in which piece 13 stops being available: reserved with no invoice yet, no longer
    // in the sold state, or already linked to an invoice. The reservation must test all of them,
    // not just `fatturato`.
    QTest::newRow("reserved elsewhere") << QByteArray("UPDATE articoli SET fatturato=1 WHERE articoloID=13");
    QTest::newRow("taken back by its buyer") << QByteArray("UPDATE articoli SET stato=0 WHERE articoloID=13");
    QTest::newRow("invoiced elsewhere") << QByteArray("UPDATE articoli SET fatturato=1, fatturaID=1 WHERE "
                                                      "articoloID=13");
}

// The picker lists a piece, another workstation changes it, the user adds
// it: the reservation is refused, no row is added, the list is searched again.
void TstNVFattura::prenotazioneContesa()
{
    QFETCH(QByteArray, altra);
    NVTestDb db;
    popola(db);
    FintoModale modale;
    NVFinestra finestra;
    NVFattura* f = nuova(finestra);
    auto postazione = db.altraPostazione();
    QStringList elencati;
    // Captures by reference because the lambda runs during the click below, while these locals
    // still exist.
    modale.rispondi([&](QDialog* d) {
        auto* p = static_cast<NVDialogFattura*>(d);
        // QVERIFY cannot be used here, as it returns no value from a lambda that must return int.
        // Leaving early keeps `elencati` empty, and the comparison after the click then fails.
        if (!p->tabella->isColumnHidden(10) || !p->tabella->isColumnHidden(12)) // purchase prices need the password
            return int(QDialog::Rejected);
        for (int r = 0; r < p->tabella->rowCount(); ++r)
            elencati << p->tabella->item(r, 0)->text();
        // Sent after the list is filled and before the piece is added, so the picker still shows
        // 13 while the database no longer offers it.
        postazione->invia(altra);
        // The list was filled row by row, so the position of "13" in it is also its row in the
        // table.
        p->tabella->setCurrentCell(elencati.indexOf("13"), 0);
        p->pulsanteAggiungiSelezionato->click();
        // The number of rows after the refusal: 3 means that the list was searched again and piece
        // 13 is gone from it.
        elencati << QString::number(p->tabella->rowCount());
        return int(QDialog::Rejected);
    });
    f->pulsanteAggiungi->click();
    QCOMPARE(elencati, QStringList({"11", "12", "13", "14", "3"}));
    // The first text is the picker itself, so it is skipped. Joining the rest in one string makes
    // a second, unexpected box show up in the comparison.
    QCOMPARE(modale.testi().mid(1).join(" / "),
             QString("Articolo in uso da un'altro utente!\nNon è stato aggiunto alla fattura."));
    QCOMPARE(f->tabellaRighe->rowCount(), 0);
}

void TstNVFattura::rigaFallitaAnnullaTutto_data()
{
    QTest::addColumn<QByteArray>("guasto");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QStringList>("restano");
    QTest::addColumn<QStringList>("quantitaImponibile"); // the totals computed again, when they are
    QTest::addColumn<QStringList>("elencati");           // by the picker then, when a piece left the form
    // The first column of the form after the failure: bar codes for the two pieces and blanks for
    // the two custom rows.
    const QStringList tutte{"11", "12", "", ""};
    // Given back by the section's repair at another workstation: its row
    // leaves the form (and the totals), and the picker lists it again once.
    QTest::newRow("piece given back by another workstation")
        << QByteArray("UPDATE articoli SET fatturato=0 WHERE articoloID=12")
        << "La fattura non è stata salvata.\nL'articolo 12 non è più disponibile per la fattura.\nÈ stato tolto "
           "dal documento: se serve, aggiungilo di nuovo."
        << QStringList{"11", "", ""} << QStringList{"3", "102.00"} << QStringList{"12", "13", "14"};
    // Both named in one box, both rows gone at once.
    QTest::newRow("both pieces given back by another workstation")
        << QByteArray("UPDATE articoli SET fatturato=0 WHERE articoloID IN (11, 12)")
        << "La fattura non è stata salvata.\nGli articoli 11 e 12 non sono più disponibili per la fattura.\nSono "
           "stati tolti dal documento: se servono, aggiungili di nuovo."
        << QStringList{"", ""} << QStringList{"2", "2.00"} << QStringList{"11", "12", "13", "14"};
    // The trigger lets "Buona" through and stops "Rifiutata", so the failure comes when part of
    // the save has already been written. The empty lists at the end tell the test to skip the
    // totals and the picker.
    QTest::newRow("extra row refused by the server")
        << QByteArray("CREATE TRIGGER rifiuta BEFORE INSERT ON fatture_elementi_extra FOR EACH ROW "
                      "IF NEW.descrizione = 'Rifiutata' THEN SIGNAL SQLSTATE '45000'; END IF")
        << "La fattura non è stata salvata.\n" + NVTest::queryErrata << tutte << QStringList{} << QStringList{};
}

// A row statement that fails half-way leaves no trace of the invoice; the
// form keeps what the user typed and the tables are free again. A piece
// refused as no longer available leaves the form, and the picker, which
// never lists a piece on the form, offers it again once.
void TstNVFattura::rigaFallitaAnnullaTutto()
{
    QFETCH(QByteArray, guasto);
    QFETCH(QString, motivo);
    QFETCH(QStringList, restano);
    QFETCH(QStringList, quantitaImponibile);
    QFETCH(QStringList, elencati);
    NVTestDb db;
    popola(db);
    FintoModale modale;
    NVFinestra finestra;
    NVFattura* f = nuova(finestra);
    f->editTipologia->setText("Scarpe");
    prendiPezzi(modale, f, {"11", "12"});
    rigaPersonalizzata(f, "", "Buona", "1", "4");
    rigaPersonalizzata(f, "", "Rifiutata", "1", "4");
    // Has to come after the picks: the reservations must exist first, so that the change hits a
    // form that believes it holds the pieces.
    db.esegui(guasto);
    modale.attendiErrore();
    const QStringList boxes = salva(modale, f);
    QCOMPARE(boxes, QStringList{motivo});
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    // The stored invoice, the extra rows and the links of the pieces are checked separately,
    // because the save writes to three tables and all three have to be rolled back.
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture"), QString("1"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture_elementi_extra"), QString("0"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE fatturaID!=0"), QString("0"));
    QCOMPARE(NVTest::colonna(f->tabellaRighe, 0), restano);
    // Only the row count and the taxable amount are compared: without piece 12 they are 3 and
    // 100.00 + 1.00 + 1.00 = 102.00.
    if (!quantitaImponibile.isEmpty())
        QCOMPARE(totali(f).mid(0, 2), quantitaImponibile);
    QCOMPARE(f->editTipologia->text(), QString("Scarpe"));
    QCOMPARE(f->editNumero->text(), QString("6"));
    if (!elencati.isEmpty()) {
        QStringList visti;
        modale.rispondi([&](QDialog* d) {
            auto* p = static_cast<NVDialogFattura*>(d);
            // Read before piece 12 is added, so it shows what the picker offers at opening. Piece
            // 11 is missing from it while it is still on the form.
            visti = NVTest::colonna(p->tabella, 0);
            p->tabella->setCurrentCell(NVTest::riga(p->tabella, "12"), 0);
            p->pulsanteAggiungiSelezionato->click();
            return int(QDialog::Rejected);
        });
        f->pulsanteAggiungi->click();
        QCOMPARE(visti, elencati);
        // Piece 12 comes back as one new row after those that stayed, which also shows that its
        // old row had really gone.
        QCOMPARE(NVTest::colonna(f->tabellaRighe, 0), restano + QStringList{"12"});
    }
    // Nothing is left locked: another workstation writes at once.
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia("INSERT INTO fatture (clienteID, numero, anno) VALUES (2, 6, 2026)"));
    // The section itself is still held, because the form is open and the user can try the save
    // again.
    QVERIFY(finestra.sqlLock->isConnesso());
}

// Pieces already on the invoice keep their invoicing moment; a piece added
// during the edit takes the edit's.
void TstNVFattura::modificaTieneIMomenti()
{
    NVTestDb db;
    // The invoice is inserted below with its own date instead, earlier than both clock instants,
    // so each moment found later can be traced to its origin.
    popola(db, true);
    db.esegui("INSERT INTO fatture (fatturaID, clienteID, data_fattura, numero, anno) VALUES "
              "(1, 1, '2026-12-01', 5, 2026)");
    db.esegui("UPDATE articoli SET fatturato=1, fatturaID=1, data_fat='2026-12-01', ora_fat='08:00:00' "
              "WHERE articoloID=11");
    db.esegui("INSERT INTO fatture_elementi_extra (elementoID, fatturaID, clienteID, descrizione, prezzo, iva) "
              "VALUES (7, 1, 1, 'Riparazione', '5.00', 22)");
    FintoModale modale;
    NVFinestra finestra;
    // Replaces the clock of init() before the form opens; cleanup() removes it.
    NVTempo::imposta([] { return secondaOra; });
    NVFattura* f = apri(finestra, "1");
    QVERIFY(!f->isHidden());
    QVERIFY(f->pulsante->isEnabled());
    // The customer of a stored invoice cannot be changed, and the date cannot go past the end of
    // its year, because number and year belong together.
    QVERIFY(!f->comboClienti->isEnabled());
    QCOMPARE(f->editData->maximumDate(), QDate(2026, 12, 31));
    prendiPezzi(modale, f, {"13"});
    f->tabellaRighe->item(f->tabellaRighe->rowCount() - 1, 0); // the rows: Decollete, Riparazione, Stivale
    // The row is found by its description, since the form shows the rows in an order of its own
    // and not in that of the insertions.
    for (int r = 0; r < f->tabellaRighe->rowCount(); ++r) {
        if (cella(f->tabellaRighe, r, 2) == "Riparazione")
            f->tabellaRighe->item(r, 4)->setText("6,5");
    }
    f->editNote->setText("rivista");
    modale.svuota();
    modale.rispondi(QMessageBox::Yes);
    f->pulsante->click();
    // The first text is the confirmation. Unlike a new invoice, a saved edit closes the form,
    // shows the list and releases the section.
    QCOMPARE(modale.testi().mid(1), QStringList({"Fattura modificata e salvata!"}));
    QVERIFY(!finestra.findChild<QWidget*>("grigliaFat")->isHidden());
    QVERIFY(!finestra.sqlLock->isConnesso());
    // Piece 11 keeps 1 December at 08:00:00, while piece 13, added during the edit, gets the
    // second clock instant. Writing the moment on all pieces of the invoice would fail here.
    QCOMPARE(db.righe("SELECT articoloID, fatturaID, data_fat, ora_fat FROM articoli WHERE fatturato=1 ORDER BY "
                      "articoloID"),
             QStringList({"11|1|2026-12-01|08:00:00", "13|1|2026-12-15|11:00:00"}));
    QCOMPARE(db.righe("SELECT numero, anno, note FROM fatture"), QStringList({"5|2026|rivista"}));
    // The key is still 7: the extra row keeps its identity, and the price typed as "6,5" is stored
    // as 6.50.
    QCOMPARE(db.righe("SELECT elementoID, prezzo FROM fatture_elementi_extra"), QStringList({"7|6.50"}));
}

// Rows removed during an edit stay on the invoice when the edit is left
// unsaved, also across a restart; a saved edit removes them.
void TstNVFattura::modificaAbbandonata()
{
    NVTestDb db;
    popola(db, true);
    db.esegui("INSERT INTO fatture (fatturaID, clienteID, data_fattura, numero, anno) VALUES "
              "(1, 1, '2026-12-01', 5, 2026)");
    db.esegui("UPDATE articoli SET fatturato=1, fatturaID=1, data_fat='2026-12-01' WHERE articoloID IN (11, 12)");
    db.esegui("INSERT INTO fatture_elementi_extra (elementoID, fatturaID, clienteID, descrizione, prezzo, iva) "
              "VALUES (7, 1, 1, 'Riparazione', '5.00', 22)");
    // The state before any edit, compared again after the abandoned one; ORDER BY 1 sorts by the
    // first column, the key.
    const QStringList prima = db.righe("SELECT articoloID, fatturato, fatturaID, data_fat FROM articoli ORDER BY 1");
    FintoModale modale;
    // Excludes rows by description, one at a time. The loop stops at the first match because
    // excluding a row shifts those below it; the next description starts again from the top.
    auto togli = [&](NVFattura* f, const QStringList& descrizioni) {
        for (const QString& d : descrizioni) {
            for (int r = 0; r < f->tabellaRighe->rowCount(); ++r) {
                if (cella(f->tabellaRighe, r, 2) == d) {
                    f->tabellaRighe->setCurrentCell(r, 2);
                    f->pulsanteEscludi->click();
                    break;
                }
            }
        }
    };
    {
        // The block ends the window's life, so the second block starts with a new one, as after a
        // restart of the program.
        NVFinestra finestra;
        apri(finestra, "1");
        togli(modulo(finestra), {"Decollete", "Riparazione"});
        QCOMPARE(modulo(finestra)->tabellaRighe->rowCount(), 1);
        // Only Mocassino is left: 0.25 at 22 % is 0.055, rounded to 0.06, for a total of 0.31. The
        // totals follow the exclusions before anything is saved.
        QCOMPARE(totali(modulo(finestra)), QStringList({"1", "0.25", "0.06", "0.31"}));
        // Going to the list leaves the edit without saving, and the exclusions have to be
        // forgotten.
        finestra.visFatture();
    }
    {
        NVFinestra riavvio;
        // Checked once the new window exists, so it also covers what its start does to pieces and
        // extra rows.
        QCOMPARE(db.righe("SELECT articoloID, fatturato, fatturaID, data_fat FROM articoli ORDER BY 1"), prima);
        QCOMPARE(db.righe("SELECT elementoID, da_cancellare FROM fatture_elementi_extra"), QStringList({"7|0"}));
        NVFattura* f = apri(riavvio, "1");
        QCOMPARE(f->tabellaRighe->rowCount(), 3);
        togli(f, {"Decollete", "Riparazione"});
        modale.rispondi(QMessageBox::Yes);
        f->pulsante->click();
    }
    // The excluded piece is completely free again, with no mark, invoice key or date, while piece
    // 12 keeps its original date.
    QCOMPARE(db.righe("SELECT articoloID, fatturato, fatturaID, data_fat FROM articoli WHERE articoloID IN (11, 12) "
                      "ORDER BY 1"),
             QStringList({"11|0|0|0000-00-00", "12|1|1|2026-12-01"}));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture_elementi_extra"), QString("0"));
}

// The newest invoice is checked again under the lock: one stored meanwhile
// by another workstation makes the edit refused, with nothing written.
void TstNVFattura::modificaDiUnaFatturaSuperata()
{
    NVTestDb db;
    popola(db);
    FintoModale modale;
    NVFinestra finestra;
    NVFattura* f = apri(finestra, "1");
    // The button is enabled because this is still the newest invoice when it is opened; the later
    // refusal has to come from the check made at the save.
    QVERIFY(f->pulsante->isEnabled());
    f->editNote->setText("rivista");
    prendiPezzi(modale, f, {"11"});
    // Stored by another workstation while the form is open. From here invoice 1 is no longer the
    // newest.
    db.esegui("INSERT INTO fatture (fatturaID, clienteID, numero, anno) VALUES (2, 2, 6, 2026)");
    modale.attendiErrore();
    const QStringList boxes = salva(modale, f);
    QCOMPARE(boxes, QStringList({"La fattura non è stata salvata.\nSolo l'ultima fattura inserita può essere "
                                 "modificata."}));
    QCOMPARE(db.valore("SELECT note FROM fatture WHERE fatturaID=1"), QString(""));
    // The piece picked during the edit must not be linked either, and the form stays open with
    // what was typed.
    QCOMPARE(db.valore("SELECT fatturaID FROM articoli WHERE articoloID=11"), QString("0"));
    QVERIFY(!f->isHidden());
}

// A piece picked and taken off again before the save is free at once.
void TstNVFattura::esclusioneDiUnaPrenotazione()
{
    NVTestDb db;
    popola(db);
    FintoModale modale;
    NVFinestra finestra;
    NVFattura* f = nuova(finestra);
    prendiPezzi(modale, f, {"11", "12"});
    f->tabellaRighe->setCurrentCell(0, 0);
    f->pulsanteEscludi->click();
    // The reservation goes back to the database at the moment of the exclusion, without waiting
    // for a save.
    QCOMPARE(db.righe("SELECT articoloID FROM articoli WHERE fatturato=1"), QStringList({"12"}));
    QCOMPARE(f->tabellaRighe->rowCount(), 1);
    // Another customer: every reservation goes back.
    f->comboClienti->setCurrentIndex(1);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE fatturato=1"), QString("0"));
    QCOMPARE(f->tabellaRighe->rowCount(), 0);
}

void TstNVFattura::totaliConLeRigheOrdinate_data()
{
    QTest::addColumn<int>("colonna");
    QTest::addColumn<Qt::SortOrder>("ordine");
    // In the order of the form's columns, since the position in this list is the column number
    // passed to the sort. Seven columns in two directions make 14 cases.
    const QStringList titoli{"Codice a barre",  "Articolo", "Descrizione", "Quantità",
                             "Prezzo unitario", "IVA(%)",   "Prezzo"};
    for (int c = 0; c < titoli.size(); ++c) {
        QTest::addRow("%s ascending", qPrintable(titoli.at(c))) << c << Qt::AscendingOrder;
        QTest::addRow("%s descending", qPrintable(titoli.at(c))) << c << Qt::DescendingOrder;
    }
}

// Whatever column the rows are sorted by, "Aggiorna totali" counts every row
// once, from its own price and VAT, and each row keeps its own "Prezzo". The
// custom rows' "Prezzo" is still empty when the totals run, so the sort by
// that column moves rows while it is written.
void TstNVFattura::totaliConLeRigheOrdinate()
{
    QFETCH(int, colonna);
    QFETCH(Qt::SortOrder, ordine);
    NVTestDb db;
    popola(db);
    FintoModale modale;
    NVFinestra finestra;
    NVFattura* f = nuova(finestra);
    prendiPezzi(modale, f, {"11", "12", "13"});
    rigaPersonalizzata(f, "X", "Plantare", "3,00", "0");
    rigaPersonalizzata(f, "Y", "Lacci", "5.55", "10");
    QTableWidget* t = f->tabellaRighe;
    // Sorted before the totals run, so writing the "Prezzo" cells happens on rows already arranged
    // by the chosen column.
    t->sortByColumn(colonna, ordine);
    f->pulsanteTotali->click();

    // The expected totals come from the same calculation class, fed directly with the five price
    // and VAT pairs. The test is thus about which rows the form reads, each once, and not about
    // the arithmetic.
    QList<NVTotaliFattura::Riga> righe;
    for (const auto& [prezzo, iva] : QList<QPair<QString, QString>>{
             {"100.00", "20"}, {"0.25", "22"}, {"80.00", "22"}, {"3,00", "0"}, {"5.55", "10"}})
        righe << NVTotaliFattura::leggi(prezzo, iva);
    const NVTotaliFattura attesi(righe);
    QCOMPARE(totali(f), QStringList({QString::number(attesi.quantita()), NVDenaro::testo(attesi.imponibile()),
                                     NVDenaro::testo(attesi.iva()), NVDenaro::testo(attesi.totale())}));
    QStringList contenuto;
    for (int r = 0; r < t->rowCount(); ++r)
        contenuto << cella(t, r, 2) + "|" + cella(t, r, 4) + "|" + cella(t, r, 6);
    // Sorting the lines removes the row order, which differs from case to case, and leaves only
    // whether each description kept its own prices.
    contenuto.sort();
    QCOMPARE(contenuto, QStringList({"Decollete|100.00|100.00", "Lacci|5.55|5.55", "Mocassino|0.25|0.25",
                                     "Plantare|3,00|3,00", "Stivale|80.00|80.00"}));
}

// Only the newest invoice goes, with its rows and the links of its pieces,
// and never while another workstation holds the invoices.
void TstNVFattura::cancellazione()
{
    NVTestDb db;
    popola(db);
    // A second invoice with a higher key: it is the only one that may be deleted.
    db.esegui("INSERT INTO fatture (fatturaID, clienteID, data_fattura, numero, anno) VALUES "
              "(2, 2, '2026-12-01', 6, 2026)");
    db.esegui("UPDATE articoli SET fatturato=1, fatturaID=2, data_fat='2026-12-01' WHERE articoloID=11");
    db.esegui("UPDATE articoli SET fatturato=1, fatturaID=1, data_fat='2026-01-10' WHERE articoloID=12");
    // Two extra rows belong to invoice 2, one of them marked `da_cancellare`, and both have to go
    // with it. Row 'c' belongs to invoice 1 and has to stay.
    db.esegui("INSERT INTO fatture_elementi_extra (fatturaID, descrizione, da_cancellare) VALUES (2, 'a', 0), "
              "(2, 'b', 1), (1, 'c', 0)");
    FintoModale modale;
    NVFinestra finestra;
    auto* griglia = finestra.findChild<NVGrigliaFat*>("grigliaFat");
    finestra.visFatture();
    QCOMPARE(griglia->tabella->rowCount(), 2);
    // Selects the invoice, answers the question with `risposta` and returns the boxes that came
    // after it. The queue is emptied first, so each call sees its own texts only.
    auto cancella = [&](const QString& chiave, int risposta) {
        NVTest::vaiACella(griglia->tabella, chiave, 1);
        modale.svuota();
        modale.rispondi(risposta);
        griglia->pulsanteCancella->click();
        return modale.testi().mid(1);
    };
    QCOMPARE(cancella("1", QMessageBox::Yes),
             QStringList({"Non posso cancellare la fattura\npoichè posso cancellare solo l'ultima inserita."}));
    // Answering No ends it with no further box.
    QCOMPARE(cancella("2", QMessageBox::No), QStringList());

    auto altra = db.altraPostazione();
    // Takes the named lock of the invoices section on a second connection, as another workstation
    // with the form open would.
    QVERIFY(db.prendiLock(*altra, ".fatture"));
    QCOMPARE(cancella("2", QMessageBox::Yes),
             QStringList({"La sezione fatture è occupata da un'altro utente.\nRiprova più tardi."}));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture"), QString("2"));
    // A named lock can be released only by the connection that holds it, so the statement goes
    // through `altra`; its result is then discarded, because the connection cannot take another
    // command while one is pending.
    QVERIFY(altra->invia("SELECT RELEASE_LOCK('" + db.nome().toLatin1() + ".fatture')"));
    altra->scartaRisultato();

    QCOMPARE(cancella("2", QMessageBox::Yes),
             QStringList({"Fattura eliminata ed articoli\nad essa associati ripristinati!"}));
    QCOMPARE(db.righe("SELECT fatturaID FROM fatture"), QStringList({"1"}));
    QCOMPARE(db.righe("SELECT descrizione FROM fatture_elementi_extra"), QStringList({"c"}));
    // Piece 11 is unlinked but keeps `stato` 1, so it is still sold and can be invoiced again.
    // Piece 12, on the other invoice, is untouched.
    QCOMPARE(db.righe("SELECT articoloID, stato, fatturato, fatturaID, data_fat FROM articoli WHERE articoloID IN "
                      "(11, 12) ORDER BY 1"),
             QStringList({"11|1|0|0|0000-00-00", "12|1|1|1|2026-01-10"}));
    QCOMPARE(griglia->tabella->rowCount(), 1);
    // IS_USED_LOCK gives NULL when nobody holds the lock, so the deletion has released the section
    // after its work.
    QCOMPARE(db.valore("SELECT IS_USED_LOCK('" + db.nome().toLatin1() + ".fatture')"), NVCampoLetto::nullo());
    // The number of the deleted invoice comes back.
    finestra.addFattura();
    QCOMPARE(modulo(finestra)->editNumero->text(), QString("6"));
}

// Customer, number, goods type and receipt filters, newest first.
void TstNVFattura::ricerca()
{
    NVTestDb db;
    popola(db);
    // Invoice 3 belongs to customer 9, who does not exist in `clienti`. It is left out of the
    // list, which explains both the two rows below and the empty search for number 6.
    db.esegui("INSERT INTO fatture (fatturaID, clienteID, tipologia, scontrino, data_fattura, numero, anno) VALUES "
              "(2, 2, 'Borse d\\'autunno', '77', '2025-03-04', 5, 2025), (3, 9, 'x', '', '2026-02-01', 6, 2026)");
    FintoModale modale;
    NVFinestra finestra;
    auto* g = finestra.findChild<NVGrigliaFat*>("grigliaFat");
    finestra.visFatture();
    QCOMPARE(g->comboClienti->count(), 3);
    QCOMPARE(g->comboClienti->itemText(0), QString("TUTTI I CLIENTI"));
    QStringList righe;
    for (int r = 0; r < g->tabella->rowCount(); ++r)
        righe << QStringList{cella(g->tabella, r, 0), cella(g->tabella, r, 1), cella(g->tabella, r, 2),
                             cella(g->tabella, r, 3)}
                     .join('|');
    // Newest first means by key and not by date: invoice 2 of 2025 comes before invoice 1 of 2026.
    QCOMPARE(righe, QStringList({"2|5|04-Mar-2025|Bianchi", "1|5|10-Jan-2026|Rossi"}));
    // Matches inside "Borse d'autunno", so the filter looks for a part of the text, and the
    // apostrophe must not break the query.
    g->editTipologia->setText("d'aut");
    g->pulsanteCerca->click();
    QCOMPARE(g->tabella->rowCount(), 1);
    g->editTipologia->clear();
    g->editNumero->setText("6");
    g->pulsanteCerca->click();
    QCOMPARE(modale.testi(), QStringList({"Nessuna fattura trovata!"}));
    // the number is judged as typed, never read as another number (5)
    for (const QString& errato : QStringList{"5,9", "5e0", "abc", "-5", "0", "5.0"}) {
        modale.svuota();
        NVTest::scrivi(g->editNumero, errato);
        QTest::keyClick(g->editNumero, Qt::Key_Return);
        QCOMPARE(g->editNumero->text(), errato);
        QCOMPARE(modale.testi(), QStringList({"Numero fattura errato: inserisci un numero intero da 1 a 1999999999."}));
        // The refused search also empties the table, so the rows of an earlier search are not
        // taken for its result.
        QCOMPARE(g->tabella->rowCount(), 0);
    }
    g->pulsanteAzzera->click();
    QCOMPARE(g->tabella->rowCount(), 2);
}

// "Azzera" brings the customer list back to every customer, empties the
// filters and lists every invoice again.
void TstNVFattura::azzeraTornaATuttiIClienti()
{
    NVTestDb db;
    popola(db);
    db.esegui("INSERT INTO fatture (fatturaID, clienteID, tipologia, data_fattura, numero, anno) VALUES "
              "(2, 2, 'Borse', '2026-03-04', 6, 2026)");
    FintoModale modale;
    NVFinestra finestra;
    auto* g = finestra.findChild<NVGrigliaFat*>("grigliaFat");
    finestra.visFatture();
    QCOMPARE(NVTest::voci(g->comboClienti), QStringList({"TUTTI I CLIENTI", "Bianchi", "Rossi"}));
    g->comboClienti->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt sends only for a choice made by the
    // user, so the signal is emitted by hand to start the search.
    emit g->comboClienti->activated(1);
    QCOMPARE(NVTest::colonna(g->tabella, 0), QStringList({"2"}));
    g->editTipologia->setText("Bor");
    g->editNumero->setText("6");
    g->editScontrino->setText("1");
    g->pulsanteAzzera->click();
    QCOMPARE(g->comboClienti->currentText(), QString("TUTTI I CLIENTI"));
    // The entry for all customers carries the key "0", which is not a customer's.
    QCOMPARE(g->comboClienti->currentData().toString(), QString("0"));
    for (QLineEdit* filtro : {g->editNumero, g->editTipologia, g->editScontrino})
        QCOMPARE(filtro->text(), QString());
    QCOMPARE(NVTest::colonna(g->tabella, 0), QStringList({"2", "1"}));
    QCOMPARE(modale.testi(), QStringList());
}

// Every service by description, the VAT-inclusive price rounded half up; the
// VAT filter matches the whole rate.
void TstNVFattura::servizi()
{
    NVTestDb db;
    popola(db);
    FintoModale modale;
    NVFinestra finestra;
    NVFattura* f = nuova(finestra);
    QStringList elenco;
    modale.rispondi([&](QDialog* d) {
        auto* p = static_cast<NVDialogServizi*>(d);
        for (int r = 0; r < p->tabella->rowCount(); ++r)
            elenco << cella(p->tabella, r, 1) + "|" + cella(p->tabella, r, 3) + "|" + cella(p->tabella, r, 5);
        // The rates are 20 and 21: a filter that matched the beginning of the rate would find
        // both, while the whole rate 2 finds none.
        p->editIva->setText("2");
        p->pulsanteCerca->click();
        // Added to the same list, so a single comparison covers the rows shown first and the count
        // after the filter.
        elenco << QString::number(p->tabella->rowCount());
        return int(QDialog::Rejected);
    });
    f->azioneServizi->trigger();
    // "Prezzo ivato" cut to the cent: 1.188 and 15.125
    QCOMPARE(elenco, QStringList({"LUC|0.99|1.18", "RIP|12.50|15.12", "0"}));
    QCOMPARE(modale.testi().mid(1), QStringList({"Nessun servizio trovato!"}));
    // The picker was closed without choosing, so nothing reaches the form.
    QCOMPARE(f->tabellaRighe->rowCount(), 0);
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstNVFattura)
#include "tst_nvfattura.moc"
