/*
 * Drives the warehouse view through customer returns, undone supplier returns, deletions and bulk
 * edits, and checks both the message boxes and the rows left in the database. A test fills its own
 * NVTestDb, builds the view, fills and selects the listing, queues answers in FintoModale and then
 * runs the operation, which blocks on its boxes until those answers come. Other workstations are
 * played by changing rows behind the listing's back or through a second connection. What the user
 * read is then compared with FintoModale's record, and what was written with a query on articoli.
 */
#include "FintoModale.h"
#include "NVBolla.h"
#include "NVDialogBolla.h"
#include "NVDialogEditAll.h"
#include "NVFinestra.h"
#include "NVScarico.h"
#include "NVSentinella.h"
#include "NVTabellaMagazzino.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Piece 1 is sold, discounted and on invoice 3; pieces 2 and 3 are in stock. In stato, 0 is in
// stock, 1 sold and 2 returned to the supplier. Piece 1 carries different public and list prices,
// 9.00 against 10.00 less 10%, so a test can see which of the two a return leaves behind.
void preparaDb(NVTestDb& db)
{
    // QVERIFY returns from the function it stands in, so a failure here ends this helper and marks
    // the test as failed, while the calling test function goes on.
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Alfa')");
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, prezzo_pub, prezzo_lis, sconto, stato, clienteID, "
              "fatturato, fatturaID, data, data_sr, ts_sr) VALUES "
              "(1, 1, 9.00, 10.00, 10, 1, 4, 1, 3, CURDATE(), CURDATE(), 5), "
              "(2, 1, 20.00, 20.00, 0, 0, 0, 0, 0, CURDATE(), '0000-00-00', 0), "
              "(3, 1, 30.00, 30.00, 0, 0, 0, 0, 0, CURDATE(), '0000-00-00', 0)");
}

// Pieces 1 to 6 in stock with the same values; suppliers 1 and 2.
void preparaStock(NVTestDb& db)
{
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Alfa'), (2, 'Beta')");
    // The six pieces hold identical values on purpose: the untouched piece 6 can then stand for
    // the former state of the others, and a piece that an edit reached by mistake stands out.
    db.esegui(
        "INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, prezzo_pub, prezzo_lis, prezzo, iva, "
        "sconto, data) VALUES (1, 1, 'C0', 'D0', 20, 20, 10, 22, 0, CURDATE()), "
        "(2, 1, 'C0', 'D0', 20, 20, 10, 22, 0, CURDATE()), (3, 1, 'C0', 'D0', 20, 20, 10, 22, 0, CURDATE()), "
        "(4, 1, 'C0', 'D0', 20, 20, 10, 22, 0, CURDATE()), (5, 1, 'C0', 'D0', 20, 20, 10, 22, 0, CURDATE()), "
        "(6, 1, 'C0', 'D0', 20, 20, 10, 22, 0, CURDATE())");
}

// Reads the keys in row order straight from the table widget, so it tells what the user sees
// listed now, which can differ from what the database holds.
QStringList chiavi(const NVScarico& scarico)
{
    QStringList elenco;
    for (int r = 0; r < scarico.tabella->rowCount(); ++r)
        elenco << scarico.tabella->chiave(r);
    return elenco;
}

// Builds the quoted SQL literal of a section's lock, the database name followed by a suffix such
// as ".bolle". GET_LOCK names are shared by the whole server, so the database name keeps the locks
// of two databases apart. The name has to match the one the view asks for, or the refusal under
// test would not come.
QString lock(const NVTestDb& db, const char* suffisso)
{
    return "'" + db.nome() + suffisso + "'";
}

// Selects the listed pieces with these keys.
void seleziona(NVScarico& scarico, const QStringList& chiavi)
{
    // The Select flag adds to the current selection, so rows left selected from before have to go
    // first.
    scarico.tabella->clearSelection();
    // Rows are selected from the top of the table down, whatever the order of the keys passed in.
    // Tests that depend on the last selected piece therefore depend on the listing's order.
    for (int r = 0; r < scarico.tabella->rowCount(); ++r)
        if (chiavi.contains(scarico.tabella->chiave(r)))
            scarico.tabella->selectionModel()->select(scarico.tabella->model()->index(r, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Catches a key that is not in the listing, which the loop would otherwise skip in silence. An
    // empty key list is valid and means that no row is selected.
    QCOMPARE(scarico.contaSelezionati(0), chiavi.size());
}

} // namespace

// Qt Test runs the private slots in the order declared and treats a slot ending in "_data" as the
// row provider of the test with the same stem, so the two have to be renamed together. The test
// functions share no state: each creates its own database, fake dialogs and view, so one can be
// run alone.
class TstNVScaricoResi : public QObject
{
    Q_OBJECT

private slots:
    void customerReturn();
    void bulkPriceSkipsSoldPiece();
    void supplierReturnUndone();
    void sectionHeldElsewhere_data();
    void sectionHeldElsewhere();
    void pieceSoldBeforeDeleteSurvives();
    void deletion_data();
    void deletion();
    void returnFindsThePieceChanged_data();
    void returnFindsThePieceChanged();
    void pieceOnUnsavedDocumentStays_data();
    void pieceOnUnsavedDocumentStays();
    void bulkEdits_data();
    void bulkEdits();
    void bulkEditTyped_data();
    void bulkEditTyped();
    void bulkEditAllOrNothing();
    void bulkEditChangesNothing_data();
    void bulkEditChangesNothing();
    void bulkEditPrefill_data();
    void bulkEditPrefill();
};

// Piece 1 starts with a public price of 9.00, a list price of 10.00 and a discount of 10. After
// the return the public price is 10.00, the list price, the discount is unchanged, and the buyer,
// the invoice and the sale stamp are back to 0.
void TstNVScaricoResi::customerReturn()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    // The combo index picks the state to list, 0 in stock, 1 sold and 2 returned to the supplier,
    // and visMagazzino() reads it, so it has to be set before the listing is filled.
    scarico.comboStato->setCurrentIndex(1);
    scarico.visMagazzino();
    scarico.tabella->selectRow(0);
    // The answer is queued beforehand because resoMerce() does not return until its question has
    // been answered. The two notices that follow need no queued answer, yet they are recorded in
    // testi() as well. The last one comes from refilling the sold listing, which is empty once
    // piece 1 has left it.
    modale.rispondi(QMessageBox::Yes);
    scarico.resoMerce();
    // the piece leaves the sold listing
    QCOMPARE(
        modale.testi(),
        QStringList({"Vuoi riprendere l'articolo dal cliente e rimetterlo in magazzino?\n(Nel caso l'articolo fosse "
                     "presente in una fattura, verrà rimosso anche da essa)",
                     "Articolo rimesso in magazzino!", "Nessun articolo trovato!"}));
    QCOMPARE(db.valore("SELECT CONCAT_WS(',', stato, prezzo_pub, sconto, clienteID, fatturaID, ts_sr) FROM articoli "
                       "WHERE articoloID=1"),
             QString("0,10.00,10.00,0,0,0"));
}

// The listing holds pieces 2 and 3, and both are selected. Piece 3 is then sold, so the update
// changes one piece and leaves one out, and the counts in the message add up to the selection.
// Piece 1 was sold from the start and not listed, so it appears in neither count.
void TstNVScaricoResi::bulkPriceSkipsSoldPiece()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.visMagazzino();
    scarico.selAllMagazzino();
    // piece 3 is sold by another workstation after the listing was filled
    db.esegui("UPDATE articoli SET stato=1 WHERE articoloID=3");
    // "12,5" uses the decimal comma and is stored as 12.50 in both the public and the list price,
    // which is why the final query reads the two columns together.
    scarico.dialogEditAll->nuovoPrezzoPub->setText("12,5");
    modale.rispondi(QMessageBox::Yes);
    scarico.editAllAggPrezzoPub();
    QCOMPARE(modale.ultimo().testo,
             QString("Articoli aggiornati!\nModificati: 1. Esclusi perché venduti, resi o in un documento: 1."));
    QCOMPARE(db.valore("SELECT GROUP_CONCAT(CONCAT(prezzo_pub,'/',prezzo_lis) ORDER BY articoloID) FROM articoli"),
             QString("9.00/10.00,12.50/12.50,30.00/30.00"));
}

// The piece goes back on the shelf and off its D.D.T.; prices, discount,
// buyer and supplier stay.
void TstNVScaricoResi::supplierReturnUndone()
{
    NVTestDb db;
    preparaDb(db);
    // The public price of 25 differs from the list price of 30 so that the test would notice a
    // reset to the list price, which is what a customer return does. Here 25.00, 30.00 and the
    // discount of 5.00 have to survive.
    db.esegui(
        "UPDATE articoli SET stato=2, bolla=1, bollaID=4, prezzo_pub=25, prezzo_lis=30, sconto=5, data_sr=CURDATE(), "
        "ts_sr=9 WHERE articoloID=3");
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.comboStato->setCurrentIndex(2);
    scarico.visMagazzino();
    scarico.tabella->selectRow(0);
    modale.rispondi(QMessageBox::Yes);
    scarico.resoMerce();
    QCOMPARE(modale.testi(),
             QStringList({"Vuoi ricaricare l'articolo in magazzino?\n (L'articolo verrà rimosso anche\ndal relativo "
                          "documento di trasporto)",
                          "Articolo ricaricato in magazzino!", "Nessun articolo trovato!"}));
    // stato, bolla and bollaID go back to 0 together, and so do the date and the stamp of the
    // return. A leftover bollaID would still tie the piece to its transport document.
    QCOMPARE(db.valore("SELECT CONCAT_WS(',', stato, bolla, bollaID, prezzo_pub, prezzo_lis, sconto, fornitoreID, "
                       "data_sr, ts_sr) FROM articoli WHERE articoloID=3"),
             QString("0,0,0,25.00,30.00,5.00,1,0000-00-00,0"));
}

// elenco is the combo index to list, slot the operation run by name, sezione the suffix of the
// lock held elsewhere and rifiuto the whole refusal. A customer return meets the invoice lock,
// while undoing a supplier return and deleting meet the transport document lock.
void TstNVScaricoResi::sectionHeldElsewhere_data()
{
    QTest::addColumn<int>("elenco");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("sezione");
    QTest::addColumn<QString>("rifiuto");
    QTest::newRow("customer return, invoice form open")
        << 1 << QByteArray("resoMerce") << ".fatture"
        << "Il magazzino è occupato da un'altro utente.\nNon posso rimettere l'articolo in magazzino. Riprova più "
           "tardi.";
    QTest::newRow("undo of a supplier return, D.D.T. form open")
        << 2 << QByteArray("resoMerce") << ".bolle"
        << "Il magazzino è occupato da un'altro utente.\nNon posso ricaricare l'articolo in magazzino. Riprova più "
           "tardi.";
    QTest::newRow("deletion, D.D.T. form open")
        << 0 << QByteArray("delMagazzino") << ".bolle"
        << "Il magazzino è occupato da un'altro utente.\nNon posso cancellare l'articolo. Riprova più tardi.";
}

// While another workstation holds the section, the operation is refused
// after its question and the piece stays as it was.
void TstNVScaricoResi::sectionHeldElsewhere()
{
    QFETCH(int, elenco);
    QFETCH(QByteArray, slot);
    QFETCH(QString, sezione);
    QFETCH(QString, rifiuto);
    NVTestDb db;
    preparaDb(db);
    // With piece 3 returned, each of the three listings holds exactly one piece: piece 2 in stock,
    // piece 1 sold, piece 3 returned. Selecting row 0 is therefore unambiguous for every data row.
    db.esegui("UPDATE articoli SET stato=2, bolla=1, bollaID=4, data_sr=CURDATE() WHERE articoloID=3");
    const QByteArray prima = "SELECT GROUP_CONCAT(CONCAT_WS(',', articoloID, stato, bolla, bollaID, fatturaID, "
                             "prezzo_pub) ORDER BY articoloID) FROM articoli";
    const NVCampoLetto pezzi = db.valore(prima);
    // A named lock belongs to the session that took it and goes when that connection closes, so
    // altra has to stay alive until the operation has been refused.
    auto altra = db.altraPostazione();
    // A timeout of 0 makes GET_LOCK answer at once, with 1 when the lock was obtained. Checking
    // for 1 makes sure that the section really is held before the view tries to enter it.
    QVERIFY(altra->invia("SELECT GET_LOCK(" + lock(db, qPrintable(sezione)).toUtf8() + ", 0)"));
    QCOMPARE(altra->risultato().primoCampo(), QString("1"));
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.comboStato->setCurrentIndex(elenco);
    scarico.visMagazzino();
    scarico.tabella->selectRow(0);
    modale.rispondi(QMessageBox::Yes);
    // The slot is found by its name at run time, so renaming it in the view makes this call return
    // false instead of failing to compile.
    QVERIFY(QMetaObject::invokeMethod(&scarico, slot.constData()));
    // Just the question and the refusal: a success notice, or the notice of a listing that was
    // refilled and found empty, would raise the count.
    QCOMPARE(modale.testi().size(), 2);
    QCOMPARE(modale.ultimo().testo, rifiuto);
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCOMPARE(db.valore(prima), pezzi);
}

// Another workstation sells the piece after the checks found it unsold and
// before the DELETE runs: the DELETE repeats the checks, so the piece stays
// and the user is told it was not deleted.
void TstNVScaricoResi::pieceSoldBeforeDeleteSurvives()
{
    NVTestDb db;
    preparaDb(db);
    NVSentinella altra(db.impostazioni());
    // While the sale is uncommitted, the listing and the checks still read piece 2 as unsold, but
    // its row is locked. That opens the gap the test needs: the checks pass and the DELETE then
    // has to wait for the row. The watcher is armed before delMagazzino() because this thread is
    // blocked inside it from then on, and it recognises the DELETE by the opening words of the
    // statement.
    QVERIFY(altra.esegui("START TRANSACTION"));
    QVERIFY(altra.esegui("UPDATE articoli SET stato=1, clienteID=4, data_sr=CURDATE() WHERE articoloID=2"));
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.visMagazzino();
    seleziona(scarico, {"2"});
    modale.rispondi(QMessageBox::Yes);
    // The sale is committed while the DELETE waits for the piece's row.
    altra.quando("SELECT ID FROM information_schema.PROCESSLIST WHERE DB=DATABASE() AND INFO LIKE "
                 "'DELETE FROM articoli%'",
                 [](NVSentinella& s, const QByteArray&) { s.esegui("COMMIT"); });
    scarico.delMagazzino();
    QVERIFY(altra.fine());
    QCOMPARE(modale.testi(), QStringList({"Vuoi veramente cancellare l'articolo selezionato?",
                                          "L'articolo non è stato cancellato poichè\nè in uso da un'altro utente!"}));
    // The buyer is compared along with the state, which shows that the row holds the other
    // workstation's committed sale and was not deleted.
    QCOMPARE(db.valore("SELECT CONCAT_WS(',', stato, clienteID) FROM articoli WHERE articoloID=2"), QString("1,4"));
}

// elenco has to match the state that stato gives piece 2, otherwise the piece is not listed and
// cannot be selected. An empty messaggio means that nothing is shown after the question, as when
// the user answers no.
void TstNVScaricoResi::deletion_data()
{
    QTest::addColumn<int>("elenco");
    QTest::addColumn<QByteArray>("stato"); // piece 2 before it is listed; in stock when empty
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QString>("messaggio"); // after the question; none when empty
    QTest::addColumn<bool>("cancellato");
    const QString suDdt = "Non posso cancellare l'articolo poichè\nè presente in un documento di trasporto.";
    const QString venduto = "Non posso cancellare l'articolo poichè\nl'articolo risulta venduto.";
    QTest::newRow("in stock") << 0 << QByteArray() << int(QMessageBox::Yes) << "Articolo cancellato!" << true;
    QTest::newRow("answered no") << 0 << QByteArray() << int(QMessageBox::No) << "" << false;
    QTest::newRow("returned on a saved D.D.T.")
        << 2 << QByteArray("stato=2, bolla=1, bollaID=4, data_sr=CURDATE()") << int(QMessageBox::Yes) << suDdt << false;
    // Here bolla is already 0 while stato is 2 and bollaID still names document 4. The piece is
    // refused with the same words as one still marked, so a cleared bolla alone does not make a
    // returned piece deletable.
    QTest::newRow("left out of its D.D.T.")
        << 2 << QByteArray("stato=2, bolla=0, bollaID=4, data_sr=CURDATE()") << int(QMessageBox::Yes) << suDdt << false;
    QTest::newRow("sold") << 1 << QByteArray("stato=1, clienteID=4, data_sr=CURDATE()") << int(QMessageBox::Yes)
                          << venduto << false;
    // This piece has no buyer, just an invoice, and still gets the message of a sold piece.
    QTest::newRow("invoiced") << 1 << QByteArray("stato=1, fatturato=1, fatturaID=3, data_sr=CURDATE()")
                              << int(QMessageBox::Yes) << venduto << false;
}

// "Cancella" on the one selected piece: a piece in stock goes, and the
// listing no longer shows it; a piece on a saved D.D.T. or sold stays, and
// the user reads why.
void TstNVScaricoResi::deletion()
{
    QFETCH(int, elenco);
    QFETCH(QByteArray, stato);
    QFETCH(int, risposta);
    QFETCH(QString, messaggio);
    QFETCH(bool, cancellato);
    NVTestDb db;
    preparaDb(db);
    // Runs before the listing is filled, so the view sees piece 2 in this state from the start.
    // Changes made after the listing are the subject of returnFindsThePieceChanged().
    if (!stato.isEmpty())
        db.esegui("UPDATE articoli SET " + stato + " WHERE articoloID=2");
    const QByteArray pezzi = "SELECT GROUP_CONCAT(CONCAT_WS(',', articoloID, stato, bolla, bollaID, fatturato, "
                             "fatturaID, clienteID) ORDER BY articoloID SEPARATOR ';') FROM articoli";
    const NVCampoLetto prima = db.valore(pezzi);
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.comboStato->setCurrentIndex(elenco);
    scarico.visMagazzino();
    seleziona(scarico, {"2"});
    modale.rispondi(risposta);
    // click() does nothing on a disabled button, so going through it also shows that the button is
    // usable with one piece selected.
    scarico.pulsanteCancella->click();
    QStringList attesi{"Vuoi veramente cancellare l'articolo selezionato?"};
    if (!messaggio.isEmpty())
        attesi << messaggio;
    QCOMPARE(modale.testi(), attesi);
    QCOMPARE(modale.visti().first().titolo, QString("Scegli"));
    // The title tells the outcomes apart: a deletion is reported as information, a refusal as a
    // warning. With no message after the question, ultimo() would be the question itself, so the
    // check is skipped.
    if (!messaggio.isEmpty())
        QCOMPARE(modale.ultimo().titolo, cancellato ? QString("Informazioni") : QString("Avviso"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE articoloID=2"), cancellato ? QString("0") : QString("1"));
    // When the piece has been deleted the summary necessarily differs, so it is compared for the
    // refused cases alone. The count of pieces other than 2 covers both outcomes.
    if (!cancellato)
        QCOMPARE(db.valore(pezzi), prima);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE articoloID!=2"), QString("2"));
    QCOMPARE(chiavi(scarico).contains("2"), !cancellato);
}

// stato is what the view lists and altra the statement that makes the listing stale before the
// user acts. In the three rows the return has to notice the change by itself, as nothing on screen
// shows it.
void TstNVScaricoResi::returnFindsThePieceChanged_data()
{
    QTest::addColumn<int>("elenco");
    QTest::addColumn<QByteArray>("stato");  // piece 2 when listed
    QTest::addColumn<QByteArray>("altra");  // what another workstation does to it then
    QTest::addColumn<QStringList>("testi"); // after the question
    // The public price of 18 differs from the list price of 20, so a return that went ahead would
    // set it to 20 and show up in the final comparison of the rows.
    QTest::newRow("customer return: taken back elsewhere")
        << 1 << QByteArray("stato=1, clienteID=4, prezzo_pub=18, data_sr=CURDATE()")
        << QByteArray("UPDATE articoli SET stato=0, clienteID=0, data_sr='0000-00-00' WHERE articoloID=2")
        << QStringList{"L'articolo non è stato rimesso in magazzino poichè\nè in uso da un'altro utente!"};
    // The piece is still returned and still carries bollaID 4; bolla alone has changed. That is
    // enough for the undo to refuse, so the check covers more than stato.
    QTest::newRow("undo of a supplier return: taken off its D.D.T. being edited")
        << 2 << QByteArray("stato=2, bolla=1, bollaID=4, data_sr=CURDATE()")
        << QByteArray("UPDATE articoli SET bolla=0 WHERE articoloID=2")
        << QStringList{"L'articolo non è stato ricaricato in magazzino poichè\nè in uso da un'altro utente!"};
    QTest::newRow("undo of a supplier return: put back in stock elsewhere")
        << 2 << QByteArray("stato=2, bolla=1, bollaID=4, data_sr=CURDATE()")
        << QByteArray("UPDATE articoli SET stato=0, bolla=0, bollaID=0, data_sr='0000-00-00' WHERE articoloID=2")
        << QStringList{"L'articolo non è stato ricaricato in magazzino poichè\nè in uso da un'altro utente!"};
}

// The listed piece is changed by another workstation before the user takes
// it back: the return leaves it as the other left it, tells the user it is
// in use, and lists again.
void TstNVScaricoResi::returnFindsThePieceChanged()
{
    QFETCH(int, elenco);
    QFETCH(QByteArray, stato);
    QFETCH(QByteArray, altra);
    QFETCH(QStringList, testi);
    NVTestDb db;
    preparaDb(db);
    // Piece 1 goes back in stock so that the sold listing holds piece 2 alone and row 0 is that
    // piece.
    db.esegui("UPDATE articoli SET stato=0, fatturato=0, fatturaID=0, data_sr='0000-00-00' WHERE articoloID=1");
    db.esegui("UPDATE articoli SET " + stato + " WHERE articoloID=2");
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.comboStato->setCurrentIndex(elenco);
    scarico.visMagazzino();
    QCOMPARE(chiavi(scarico), QStringList({"2"}));
    scarico.tabella->selectRow(0);
    auto postazione = db.altraPostazione();
    QVERIFY(postazione->invia(altra));
    const QByteArray pezzi = "SELECT GROUP_CONCAT(CONCAT_WS(',', articoloID, stato, bolla, bollaID, fatturato, "
                             "fatturaID, clienteID, prezzo_pub, data_sr) ORDER BY articoloID SEPARATOR ';') "
                             "FROM articoli";
    // Read after the other workstation's change and before piece 9 is inserted: this is the state
    // the refused return has to leave, and the reason why the last query leaves piece 9 out.
    const NVCampoLetto dopoAltra = db.valore(pezzi);
    // a listing run again meanwhile would no longer show the piece
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, stato, bolla, bollaID, data, data_sr) VALUES "
              "(9, 1, " +
              QByteArray::number(elenco) + ", " + QByteArray(elenco == 2 ? "1, 4" : "0, 0") +
              ", CURDATE(), CURDATE())");
    // Piece 9 is inserted in the state being listed, after the listing was filled. Finding it in
    // the table at the end proves that the listing was run again. It also keeps the new listing
    // from being empty, so no notice about finding nothing is added to the expected messages.
    modale.rispondi(QMessageBox::Yes);
    scarico.pulsanteReso->click();
    // mid(1) drops the question, whose wording belongs to the tests of the successful returns.
    QCOMPARE(modale.testi().mid(1), testi);
    QCOMPARE(modale.visti().at(1).titolo, QString("Informazioni"));
    QCOMPARE(db.valore(pezzi + " WHERE articoloID!=9"), dopoAltra);
    QVERIFY(chiavi(scarico).contains("9")); // listed again
}

// dove chooses how the piece gets its mark: "form" picks it in this program's own transport
// document form, while "bolla" and "fattura" have another connection set the flag in the database.
void TstNVScaricoResi::pieceOnUnsavedDocumentStays_data()
{
    QTest::addColumn<QString>("dove");
    QTest::addColumn<QString>("messaggio");
    const QString bolla = "Non posso cancellare l'articolo poichè\nè stato aggiunto a un documento di trasporto\n"
                          "non ancora salvato.";
    QTest::newRow("D.D.T. being written here") << "form" << bolla;
    QTest::newRow("D.D.T. being written elsewhere") << "bolla" << bolla;
    QTest::newRow("invoice flag left on a piece in stock")
        << "fattura"
        << "Non posso cancellare l'articolo poichè\nè stato aggiunto a una fattura\nnon ancora salvata.";
}

// A piece picked for a document that is still being written (here, in the
// D.D.T. form left open behind the warehouse view, or on another
// workstation) is refused with its own reason, not as a piece in use, and
// stays where it is.
void TstNVScaricoResi::pieceOnUnsavedDocumentStays()
{
    QFETCH(QString, dove);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(db.pronto());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Alfa')");
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, descrizione, prezzo_pub, data) VALUES "
              "(2, 1, 'D2', 20, CURDATE()), (3, 1, 'D3', 30, CURDATE())");
    // Declared ahead of the window, so it is destroyed after it: the other workstation's
    // connection stays open for as long as the view is in use.
    std::unique_ptr<NVConnessione> altra;
    if (dove == "bolla")
        altra = db.altraPostazione("UPDATE articoli SET bolla=1 WHERE articoloID=2", ".bolle");
    else if (dove == "fattura")
        altra = db.altraPostazione("UPDATE articoli SET fatturato=1 WHERE articoloID=2", ".fatture");
    FintoModale modale;
    NVFinestra finestra;
    // The document form has to be opened and given its piece before scaricoMerce(), because the
    // case is about a form left open behind the warehouse view.
    if (dove == "form") {
        modale.rispondi(QDialog::Rejected); // the first number of the year, asked again at the save
        finestra.addBolla();
        NVTest::prendiPezzi<NVDialogBolla>(modale, finestra.findChild<NVBolla*>()->pulsanteAggiungi, {"2"});
    }
    finestra.scaricoMerce();
    NVScarico* scarico = finestra.getNVScaricoP();
    const QByteArray stato = "SELECT GROUP_CONCAT(CONCAT_WS(',', articoloID, stato, bolla, bollaID, fatturato, "
                             "fatturaID) ORDER BY articoloID) FROM articoli";
    const QString prima = db.valore(stato).testo();
    // Checks the starting point, as a piece without a mark would simply be deleted. The fields are
    // articoloID, stato, bolla, bollaID, fatturato and fatturaID, so "2,0,1,0,0,0" is piece 2 in
    // stock, marked for a transport document that has no number yet, and "2,0,0,0,1,0" is the same
    // with the invoice flag. Piece 2 comes first because the list is ordered by articoloID.
    QVERIFY2(prima.startsWith("2,0,1,0,0,0") || prima.startsWith("2,0,0,0,1,0"), qPrintable(prima));
    seleziona(*scarico, {"2"});
    // Opening the form and picking the piece showed dialogs of their own. Forgetting them leaves
    // just the question and the refusal in testi().
    modale.svuota();
    modale.rispondi(QMessageBox::Yes);
    scarico->delMagazzino();
    QCOMPARE(modale.testi(), QStringList({"Vuoi veramente cancellare l'articolo selezionato?", messaggio}));
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCOMPARE(db.valore(stato), prima);
    QCOMPARE(scarico->tabella->rowCount(), 2);
}

// colonne lists the columns read back and dopo their values after the edit, joined with "/" in the
// same order. conPassword says whether the purchase prices are unlocked first, which the purchase
// price and VAT edits have in their rows.
void TstNVScaricoResi::bulkEdits_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<bool>("conPassword");
    QTest::addColumn<QStringList>("valori");
    QTest::addColumn<QByteArray>("colonne");
    QTest::addColumn<QString>("dopo");
    QTest::addColumn<QString>("domanda");
    // valori: code, description, public price, discount, purchase price, VAT,
    // supplier; an empty entry leaves the prefilled field as it is.
    const QByteArray tutte = "codice, descrizione, prezzo_pub, prezzo_lis, sconto, fornitoreID, prezzo, iva";
    // The apostrophe and the backslash both have a meaning inside an SQL string, so this code
    // arrives unchanged only if the value is escaped on its way into the statement. The question
    // shows it as typed.
    QTest::newRow("code") << QByteArray("editAllAggArt") << false << QStringList({"N'1\\", "", "", "", "", "", ""})
                          << QByteArray("codice") << "N'1\\"
                          << "Vuoi veramente aggiornare tutti i campi articolo a \"N'1\\\"?";
    QTest::newRow("description") << QByteArray("editAllAggDescr") << false
                                 << QStringList({"", "Nuova d'a", "", "", "", "", ""}) << QByteArray("descrizione")
                                 << "Nuova d'a"
                                 << "Vuoi veramente aggiornare tutti i campi descrizione a \"Nuova d'a\"?";
    // Tags and an entity have to be stored and shown literally. A message box left to detect the
    // format could take this text for rich text and show "Saldi" in bold without its tags.
    QTest::newRow("description with markup")
        << QByteArray("editAllAggDescr") << false << QStringList({"", "<b>Saldi</b> &amp; co", "", "", "", "", ""})
        << QByteArray("descrizione") << "<b>Saldi</b> &amp; co"
        << "Vuoi veramente aggiornare tutti i campi descrizione a \"<b>Saldi</b> &amp; co\"?";
    QTest::newRow("public price") << QByteArray("editAllAggPrezzoPub") << false
                                  << QStringList({"", "", "12,5", "", "", "", ""})
                                  << QByteArray("prezzo_pub, prezzo_lis") << "12.50/12.50"
                                  << "Vuoi veramente aggiornare tutti i prezzi al pubblico a 12,50 Euro?";
    QTest::newRow("discount") << QByteArray("editAllAggSconto") << false << QStringList({"", "", "", "15", "", "", ""})
                              << QByteArray("sconto") << "15.00"
                              << "Vuoi veramente aggiornare tutte le percentuali di sconto a 15,00%?";
    QTest::newRow("purchase price") << QByteArray("editAllAggPrezzo") << true
                                    << QStringList({"", "", "", "", "8,25", "", ""}) << QByteArray("prezzo") << "8.25"
                                    << "Vuoi veramente aggiornare tutti i prezzi d'acquisto a 8,25 Euro?";
    QTest::newRow("VAT") << QByteArray("editAllAggIva") << true << QStringList({"", "", "", "", "", "10", ""})
                         << QByteArray("iva") << "10"
                         << "Vuoi veramente aggiornare tutti i valori dell'IVA a 10%?";
    QTest::newRow("supplier") << QByteArray("editAllAggFornitore") << false
                              << QStringList({"", "", "", "", "", "", "2"}) << QByteArray("fornitoreID") << "2"
                              << "Vuoi veramente aggiornare tutti i campi fornitore a \"Beta\"?";
    // The purchase price of 8 and the VAT of 10 are filled in here too, but with the purchase
    // prices hidden the question does not name them and the columns keep 10.00 and 22. In the next
    // row, with the prices shown, the same input writes 8.00 and 10.
    QTest::newRow("all, purchase prices hidden")
        << QByteArray("editAllAggTutti") << false << QStringList({"N", "D", "12.5", "15", "8", "10", "2"}) << tutte
        << "N/D/12.50/12.50/15.00/2/10.00/22"
        << "Vuoi veramente aggiornare tutti i campi degli articoli?\nArticolo: \"N\"\nDescrizione: \"D\"\n"
           "Prezzo al pubblico: 12,50 Euro\nSconto: 15,00%\nFornitore: \"Beta\"";
    QTest::newRow("all, purchase prices shown")
        << QByteArray("editAllAggTutti") << true << QStringList({"N", "D", "12.5", "15", "8", "10", "2"}) << tutte
        << "N/D/12.50/12.50/15.00/2/8.00/10"
        << "Vuoi veramente aggiornare tutti i campi degli articoli?\nArticolo: \"N\"\nDescrizione: \"D\"\n"
           "Prezzo al pubblico: 12,50 Euro\nSconto: 15,00%\nPrezzo d'acquisto: 8,00 Euro\nIVA: 10%\n"
           "Fornitore: \"Beta\"";
}

// Pieces 1 to 5 are selected, 6 is not. After the listing was filled piece 3
// is sold, piece 4 invoiced and piece 5 returned on a saved D.D.T.; piece 2
// is only picked for an unsaved D.D.T. Each edit changes pieces 1 and 2 and
// nothing else, and says how many it changed and left out.
void TstNVScaricoResi::bulkEdits()
{
    QFETCH(QByteArray, slot);
    QFETCH(bool, conPassword);
    QFETCH(QStringList, valori);
    QFETCH(QByteArray, colonne);
    QFETCH(QString, dopo);
    QFETCH(QString, domanda);
    NVTestDb db;
    preparaStock(db);
    // Marked for a transport document but without a bollaID, so the document is not saved. Bulk
    // edits still change such a piece, which is why it counts among the two modified, although
    // deletion refuses it.
    db.esegui("UPDATE articoli SET bolla=1 WHERE articoloID=2");
    FintoModale modale;
    NVScarico scarico(nullptr);
    if (conPassword) {
        // hidePrezzo(true) asks for the password in an input dialog, so the handler that fills it
        // in is queued before the call. The flag checked afterwards confirms that the prices are
        // unlocked.
        modale.rispondi([](QDialog* d) {
            qobject_cast<QInputDialog*>(d)->setTextValue("norvel");
            return int(QDialog::Accepted);
        });
        scarico.hidePrezzo(true);
        QVERIFY(!scarico.prezziNascosti);
    }
    scarico.visMagazzino();
    seleziona(scarico, {"1", "2", "3", "4", "5"});
    const QByteArray valore = "SELECT GROUP_CONCAT(CONCAT_WS('/', " + colonne +
                              ") ORDER BY articoloID SEPARATOR ';') "
                              "FROM articoli";
    // Piece 6 is not selected, and it started with the same values as the others, so its columns
    // give the expected text for every piece the edit has to leave alone.
    const NVCampoLetto prima = db.valore("SELECT CONCAT_WS('/', " + colonne + ") FROM articoli WHERE articoloID=6");
    // These changes come after the selection, so the view still lists pieces 3, 4 and 5 as in
    // stock. The update has to find out from the database that they no longer qualify.
    db.esegui("UPDATE articoli SET stato=1, clienteID=4 WHERE articoloID=3");
    db.esegui("UPDATE articoli SET stato=1, fatturato=1, fatturaID=7 WHERE articoloID=4");
    db.esegui("UPDATE articoli SET stato=2, bolla=1, bollaID=8 WHERE articoloID=5");
    NVDialogEditAll* d = scarico.dialogEditAll;
    bool invocato = false;
    modale.svuota();
    // Runs while the edit dialog is open, as the user would: it types the values and starts the
    // edit from inside editAllMagazzino(). The edit's own question opens on top of the dialog and
    // takes the next queued answer, so the order of the two handlers matters. Returning Rejected
    // then closes the dialog.
    modale.rispondi([&](QDialog*) {
        // The order has to follow valori: entries 0 to 5 are the text fields and entry 6 is the
        // supplier, looked up in the combo by its id and not by its name.
        QLineEdit* campi[] = {d->nuovoArticolo, d->nuovaDescrizione, d->nuovoPrezzoPub,
                              d->nuovoSconto,   d->nuovoPrezzo,      d->nuovaIva};
        for (int i = 0; i < 6; ++i)
            if (!valori.at(i).isEmpty())
                NVTest::scrivi(campi[i], valori.at(i));
        if (!valori.at(6).isEmpty())
            d->nuovoFornitore->setCurrentIndex(d->nuovoFornitore->findData(valori.at(6)));
        invocato = QMetaObject::invokeMethod(&scarico, slot.constData());
        return int(QDialog::Rejected);
    });
    // the question as the user reads it: its text exactly, no markup read
    Qt::TextFormat formato = Qt::AutoText;
    // formato starts as AutoText, so the later comparison with PlainText also fails if this
    // handler does not run.
    modale.rispondi([&](QDialog* box) {
        formato = qobject_cast<QMessageBox*>(box)->textFormat();
        return int(QMessageBox::Yes);
    });
    scarico.editAllMagazzino();
    QVERIFY(invocato);
    // Entry 0 is the edit dialog itself, entry 1 the question raised from inside it, and the last
    // one the summary with the counts.
    QCOMPARE(modale.visti().at(1).testo, domanda);
    QCOMPARE(formato, Qt::PlainText);
    QCOMPARE(modale.ultimo().testo,
             QString("Articoli aggiornati!\nModificati: 2. Esclusi perché venduti, resi o in un documento: 3."));
    // For the "code" row this gives the new code twice and then C0 four times: pieces 1 and 2
    // changed, 3 to 5 left out, 6 not selected.
    QStringList attesi;
    for (int pezzo = 1; pezzo <= 6; ++pezzo)
        attesi << (pezzo <= 2 ? dopo : prima.testo());
    QCOMPARE(db.valore(valore), attesi.join(';'));
    // No queued answer is left over, so both the dialog and the question really appeared.
    QCOMPARE(modale.restanti(), 0);
}

// 700 selected pieces go in two statements; when the second is refused the
// first is rolled back too, and the error is shown once the tables are free.
// Each number field of the bulk edit keeps what is typed; the update either
// writes exactly that value, after a question that names it, or refuses the
// text with the field's message and writes nothing.
void TstNVScaricoResi::bulkEditTyped_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("messaggio"); // the refusal, or the question of a value written
    QTest::addColumn<QByteArray>("colonna");
    QTest::addColumn<QString>("salvato"); // the column of the piece afterwards
    const QString fine = "\nArticoli non aggiornati!";
    const QString nonNumero = "\"%1\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50";
    const QString nonIntero = "Valore IVA: \"%1\" non è un numero intero." + fine;
    const QString scontoVuoto = "Campo sconto vuoto, inserire la percentuale di sconto!\nArticoli non aggiornati!";
    const QString ivaVuota = "Campo IVA vuoto, inserire IVA!\nArticoli non aggiornati!";
    // The return type is spelled out so that the lambda hands back a finished QString. With Qt's
    // string builder enabled, a deduced type would be an expression that still refers to
    // temporaries.
    const auto pub = [&](const QString& motivo) -> QString { return "Prezzo al pubblico: " + motivo + "." + fine; };
    const auto acq = [&](const QString& motivo) -> QString { return "Prezzo d'acquisto: " + motivo + "." + fine; };
    const auto sconto = [&](const QString& motivo) -> QString { return "Sconto: " + motivo + "." + fine; };
    // One entry for each number field: the words for the row's name, the slot to run, the field's
    // object name, the column it writes and the value preparaStock() gives that column, expected
    // again after a refusal.
    struct Campo {
        const char* nome;
        const char* slot;
        const char* campo;
        const char* colonna;
        const char* prima;
    };
    const Campo campi[] = {{"public price", "editAllAggPrezzoPub", "nuovoPrezzoPub", "prezzo_pub", "20.00"},
                           {"discount", "editAllAggSconto", "nuovoSconto", "sconto", "0.00"},
                           {"purchase price", "editAllAggPrezzo", "nuovoPrezzo", "prezzo", "10.00"},
                           {"VAT", "editAllAggIva", "nuovaIva", "iva", "22"}};
    const QString negativo = "\"-5\" è fuori dai limiti (da 0,00 a 50.000.000,00)";
    const QString decimali = "\"12,345\" ha troppi decimali, al massimo 2";
    const QString ambiguo = "\"1.234\" è ambiguo (migliaia o decimali?): scrivi 1234 oppure 1.234,00";
    struct Testo {
        QString testo;
        QString salvato;   // what an accepted text writes
        QStringList esiti; // public price, discount, purchase price, VAT: the message or the question
    };
    // The same text can be good for one field and bad for another. "-5" is out of range for the
    // two prices and for VAT but is accepted as a discount of -5.00. "1.234,50" is written as
    // 1234.50 by the prices and the discount, while VAT refuses it as not a whole number. "1.234"
    // is refused by all four because the point could mark thousands or decimals.
    const QList<Testo> testi{
        {"-5",
         "-5.00",
         {pub(negativo), "Vuoi veramente aggiornare tutte le percentuali di sconto a -5,00%?", acq(negativo),
          "Valore IVA: \"-5\" è fuori dai limiti (da 0 a 100)." + fine}},
        {"1e9",
         "",
         {pub(nonNumero.arg("1e9")), sconto(nonNumero.arg("1e9")), acq(nonNumero.arg("1e9")), nonIntero.arg("1e9")}},
        {"abc",
         "",
         {pub(nonNumero.arg("abc")), sconto(nonNumero.arg("abc")), acq(nonNumero.arg("abc")), nonIntero.arg("abc")}},
        {"12,345", "", {pub(decimali), sconto(decimali), acq(decimali), nonIntero.arg("12,345")}},
        {"1.234",
         "",
         {pub(ambiguo), sconto(ambiguo), acq(ambiguo),
          "Valore IVA: \"1.234\" è ambiguo (migliaia o decimali?): scrivi 1234." + fine}},
        {"1.234,50",
         "1234.50",
         {"Vuoi veramente aggiornare tutti i prezzi al pubblico a 1.234,50 Euro?",
          "Vuoi veramente aggiornare tutte le percentuali di sconto a 1.234,50%?",
          "Vuoi veramente aggiornare tutti i prezzi d'acquisto a 1.234,50 Euro?", nonIntero.arg("1.234,50")}},
        {"", "", {pub("manca il valore"), scontoVuoto, acq("manca il valore"), ivaVuota}},
        {"abc1e9-12.345",
         "",
         {pub(nonNumero.arg("abc1e9-12.345")), sconto(nonNumero.arg("abc1e9-12.345")),
          acq(nonNumero.arg("abc1e9-12.345")), nonIntero.arg("abc1e9-12.345")}}};
    // Crosses the eight texts with the four fields, 32 rows in all. The outcome is read from the
    // message: one starting with "Vuoi" is the question of an accepted value, so the column has to
    // hold salvato; with a refusal it has to keep its former value. For "-5", the discount row
    // expects -5.00 and the public price row 20.00.
    for (const Testo& t : testi)
        for (int c = 0; c < 4; ++c) {
            const QString& esito = t.esiti.at(c);
            QTest::addRow("%s \"%s\"", campi[c].nome, qPrintable(t.testo))
                << QByteArray(campi[c].slot) << campi[c].campo << t.testo << esito << QByteArray(campi[c].colonna)
                << (esito.startsWith("Vuoi") ? t.salvato : QString(campi[c].prima));
        }
    QTest::newRow("public price of 19") << QByteArray("editAllAggPrezzoPub") << "nuovoPrezzoPub"
                                        << "19"
                                        << "Vuoi veramente aggiornare tutti i prezzi al pubblico a 19,00 Euro?"
                                        << QByteArray("prezzo_pub") << "19.00";
    // The upper limit itself is accepted: 50000000 is written, and the question shows it with its
    // thousands separated.
    QTest::newRow("largest public price") << QByteArray("editAllAggPrezzoPub") << "nuovoPrezzoPub"
                                          << "50000000"
                                          << "Vuoi veramente aggiornare tutti i prezzi al pubblico a 50.000.000,00 "
                                             "Euro?"
                                          << QByteArray("prezzo_pub") << "50000000.00";
    QTest::newRow("VAT of 100") << QByteArray("editAllAggIva") << "nuovaIva"
                                << "100"
                                << "Vuoi veramente aggiornare tutti i valori dell'IVA a 100%?" << QByteArray("iva")
                                << "100";
    // Together with the row before, this fixes the VAT range: 100 is written, 1501 is refused and
    // the column keeps 22.
    QTest::newRow("VAT above 100") << QByteArray("editAllAggIva") << "nuovaIva"
                                   << "1501"
                                   << "Valore IVA: \"1501\" è fuori dai limiti (da 0 a 100)." + fine
                                   << QByteArray("iva") << "22";
}

void TstNVScaricoResi::bulkEditTyped()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);
    QFETCH(QByteArray, colonna);
    QFETCH(QString, salvato);
    NVTestDb db;
    preparaStock(db);
    FintoModale modale;
    // The prices are unlocked for every row, including the fields that are not hidden, so that the
    // purchase price and VAT rows can use the same steps.
    modale.rispondi([](QDialog* d) {
        qobject_cast<QInputDialog*>(d)->setTextValue("norvel");
        return int(QDialog::Accepted);
    });
    NVScarico scarico(nullptr);
    scarico.hidePrezzo(true);
    scarico.visMagazzino();
    seleziona(scarico, {"2"});
    // Looked up by object name, so the names in the data rows have to match those set in the
    // dialog; findChild() returns null for a name it does not find.
    QLineEdit* c = scarico.dialogEditAll->findChild<QLineEdit*>(campo);
    NVTest::scrivi(c, testo);
    const bool domanda = messaggio.startsWith("Vuoi");
    // An answer is queued just when a question is expected. A refusal is a plain notice that comes
    // instead of the question.
    if (domanda)
        modale.rispondi(QMessageBox::Yes);
    // Forgets the password dialog, so that first() below is the question or the refusal of the
    // edit itself.
    modale.svuota();
    QVERIFY(QMetaObject::invokeMethod(&scarico, slot.constData()));
    // The field still holds the text as typed, whether the value was written or refused:
    // "1.234,50" is not rewritten to "1234.50".
    QCOMPARE(c->text(), testo);
    QCOMPARE(modale.visti().first().testo, messaggio);
    // Two boxes are the question and the result, one box is a refusal on its own: no question is
    // asked about a value that cannot be written.
    QCOMPARE(modale.testi().size(), domanda ? 2 : 1);
    QCOMPARE(db.valore("SELECT " + colonna + " FROM articoli WHERE articoloID=2"), salvato);
}

// A trigger makes the update fail at the last listed piece, when earlier pieces have already been
// changed in the same operation. The test then checks that none of those changes survives and that
// no table is still in use while the error is on screen.
void TstNVScaricoResi::bulkEditAllOrNothing()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Alfa')");
    // seq_1_to_700 is a virtual table of MariaDB's Sequence engine, with one row for each number
    // from 1 to 700, so a single INSERT creates all the pieces.
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, prezzo_pub, prezzo_lis, data) SELECT seq, 1, 20, 20, "
              "CURDATE() FROM seq_1_to_700");
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.visMagazzino();
    scarico.selAllMagazzino();
    QCOMPARE(scarico.contaSelezionati(0), 700);
    // the last piece in the listing's order goes in the last statement
    const QByteArray ultimo = scarico.tabella->chiave(scarico.tabella->rowCount() - 1).toLatin1();
    // SIGNAL with state 45000 raises an ordinary SQL error for that one piece, so the statement
    // containing it fails while one without it goes through. The key is read from the listing
    // because the listing's order decides where a piece falls.
    db.esegui("CREATE TRIGGER guasto BEFORE UPDATE ON articoli FOR EACH ROW BEGIN IF NEW.articoloID=" + ultimo +
              " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='guasto'; END IF; END");
    scarico.dialogEditAll->nuovoPrezzoPub->setText("12,5");
    // Starts with a dummy entry so that the comparison with an empty list fails if the handler
    // below does not run.
    QStringList bloccate{"?"};
    modale.rispondi(QMessageBox::Yes);
    // Answers the error box, and looks at the tables in use while that box is still open. A lock
    // kept until the user pressed OK would show up here and would hold up the other workstations
    // for as long.
    modale.rispondi([&](QDialog*) {
        bloccate = db.righe("SHOW OPEN TABLES FROM " + db.nome().toLatin1() + " WHERE In_use > 0");
        return int(QMessageBox::Ok);
    });
    // This is how the update statement begins, with "12,5" already turned into 12.50 for both
    // price columns.
    NVTest::attendiNelRegistro("UPDATE articoli SET prezzo_pub='12.50', prezzo_lis='12.50' WHERE articoloID IN (");
    scarico.editAllAggPrezzoPub();
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    QCOMPARE(modale.ultimo().testo, NVTest::queryErrata);
    QCOMPARE(bloccate, QStringList());
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE prezzo_pub=20 AND prezzo_lis=20"), QString("700"));
    QCOMPARE(modale.testi().size(), 2);
}

// testi is the complete list of boxes expected. The first row has a question and a result, while
// the second stops at the notice, as with nothing selected there is nothing to ask about.
void TstNVScaricoResi::bulkEditChangesNothing_data()
{
    QTest::addColumn<QStringList>("selezionati");
    QTest::addColumn<QStringList>("testi");
    QTest::newRow("every selected piece sold meanwhile")
        << QStringList({"2", "3"})
        << QStringList({"Vuoi veramente aggiornare tutti i campi descrizione a \"Nuova\"?",
                        "Nessun articolo aggiornato!\nEsclusi perché venduti, resi o in un documento: 2."});
    // the listing refilled by the previous update has no row selected
    QTest::newRow("no row selected") << QStringList() << QStringList({"Devi selezionare almeno un articolo."});
}

// An update that changes no piece says so, as a warning, and never reports
// the pieces as updated.
void TstNVScaricoResi::bulkEditChangesNothing()
{
    QFETCH(QStringList, selezionati);
    QFETCH(QStringList, testi);
    NVTestDb db;
    preparaStock(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.visMagazzino();
    seleziona(scarico, selezionati);
    // Sold after the selection, so in the first row both selected pieces are left out and the
    // count of those excluded is 2. In the second row the same sale has no effect on the outcome.
    db.esegui("UPDATE articoli SET stato=1 WHERE articoloID IN (2, 3)");
    scarico.dialogEditAll->nuovaDescrizione->setText("Nuova");
    // The question comes just in the row that expects two boxes, so the answer is queued for that
    // one alone.
    if (testi.size() > 1)
        modale.rispondi(QMessageBox::Yes);
    scarico.editAllAggDescr();
    QCOMPARE(modale.testi(), testi);
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCOMPARE(modale.ultimo().icona, QMessageBox::Warning);
    // The six pieces still carry the description they were created with, including the two that
    // had been selected.
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE descrizione='D0'"), QString("6"));
}

// attesi follows the order in which the test reads the dialog: code, description, public price,
// discount, purchase price, VAT and supplier id. With the prices hidden the fifth and sixth are
// empty, although the piece has a purchase price of 12 and a VAT of 10.
void TstNVScaricoResi::bulkEditPrefill_data()
{
    QTest::addColumn<bool>("conPassword");
    QTest::addColumn<QStringList>("attesi");
    QTest::newRow("purchase prices hidden") << false << QStringList({"C3", "D'3", "30.00", "5.00", "", "", "2"});
    QTest::newRow("purchase prices shown") << true << QStringList({"C3", "D'3", "30.00", "5.00", "12.00", "10", "2"});
}

// The dialog opens on the values of the last selected piece; purchase price
// and VAT are neither read nor shown before the password.
void TstNVScaricoResi::bulkEditPrefill()
{
    QFETCH(bool, conPassword);
    QFETCH(QStringList, attesi);
    NVTestDb db;
    preparaStock(db);
    // Piece 3 alone gets values of its own; piece 2, selected with it, keeps the common ones. The
    // doubled apostrophe is SQL's way of writing one, so the stored text is D'3, and the dialog
    // has to show it like that.
    db.esegui("UPDATE articoli SET codice='C3', descrizione='D''3', prezzo_pub=30, sconto=5, prezzo=12, iva=10, "
              "fornitoreID=2 WHERE articoloID=3");
    FintoModale modale;
    NVScarico scarico(nullptr);
    if (conPassword) {
        modale.rispondi([](QDialog* d) {
            qobject_cast<QInputDialog*>(d)->setTextValue("norvel");
            return int(QDialog::Accepted);
        });
        scarico.hidePrezzo(true);
    }
    scarico.visMagazzino();
    seleziona(scarico, {"2", "3"});
    NVDialogEditAll* d = scarico.dialogEditAll;
    QStringList letti;
    // Starts as the opposite of what is expected, so the comparison at the end fails if the
    // handler does not run.
    bool visibili = !conPassword;
    modale.svuota();
    // The fields are read from inside the open dialog, when editAllMagazzino() has already filled
    // them. Returning Rejected closes it without starting an edit.
    modale.rispondi([&](QDialog*) {
        letti = QStringList{d->nuovoArticolo->text(), d->nuovaDescrizione->text(), d->nuovoPrezzoPub->text(),
                            d->nuovoSconto->text(),   d->nuovoPrezzo->text(),      d->nuovaIva->text(),
                            d->getFornitoreID()};
        // isVisibleTo(d) tells whether a field would be visible once the dialog is, so the result
        // does not depend on the dialog really being on screen.
        visibili = d->nuovoPrezzo->isVisibleTo(d) && d->nuovaIva->isVisibleTo(d);
        return int(QDialog::Rejected);
    });
    scarico.editAllMagazzino();
    QCOMPARE(letti, attesi);
    QCOMPARE(visibili, conPassword);
    QCOMPARE(modale.restanti(), 0);
}

// Creates the application object that the widgets need and runs the test class. The moc output is
// included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TstNVScaricoResi)
#include "tst_nvscaricoresi.moc"
