/*
 * Tests the article form through the main window and a test database: opening a piece from the
 * warehouse listing, its information label and option lists, and saving with its checks, messages
 * and locks. Each test makes an NVTestDb and fills it with preparaDb before it creates the window,
 * then works with a FintoModale, which answers and records the dialogs, and an Aperta, which holds
 * the window and its form. In the save tests apri brings piece 42 into the form, a click on its
 * button saves, and the stored row is read back to compare.
 */
#include "FintoModale.h"
#include "NVArticolo.h"
#include "NVConnessione.h"
#include "NVFinestra.h"
#include "NVScarico.h"
#include "NVTabellaMagazzino.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>

namespace {

// These texts are compared whole with the boxes shown, so a word or line break changed in the form
// must be changed here too.
const QString salvato = "Articolo modificato e salvato!";
const QString invariato = "L'articolo non è stato modificato poichè\nè in uso da un'altro utente,\noppure non è stato "
                          "modificato nulla nell'articolo!";
const QString cassaOccupata =
    "Un'altro utente sta usando gli articoli,\nnon posso modificare l'articolo adesso. Riprova più tardi.";
// Every column the form may write, and the state and moment it must not.
const QByteArray colonne = "SELECT CONCAT_WS('|', codice, descrizione, misura, prezzo, iva, sconto, prezzo_pub, "
                           "prezzo_lis, coloreID, colore, fondoID, fondo, taccoID, tacco, stagioneID, stagione, stato, "
                           "data, ts) FROM articoli WHERE articoloID=42";
// Piece 42 as preparaDb stores it, in the column order of the query above. The part "0||1" is a
// taccoID of 0, an empty tacco and stagioneID 1. CONCAT_WS skips NULL but keeps empty strings, so
// a column turned NULL would shift the text and fail the comparison.
const QString originale = "AB12|Scarpa|41|7.00|22|0.00|15.00|15.00|1|Rosso|1|Cuoio|0||1|Estate|0|2026-03-02|5";

// Type 1 shows the four option fields, type 2 none. Piece 42 of type 1 is in
// stock, loaded on 2 March 2026.
void preparaDb(NVTestDb& db)
{
    QVERIFY(db.pronto());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Rossi & Figli')");
    db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (4, 'Bianchi')");
    // The documents the rows below put piece 42 on.
    db.esegui("INSERT INTO bolle (bollaID, numero, anno) VALUES (4, 1, 2026)");
    db.esegui("INSERT INTO fatture (fatturaID, numero, anno) VALUES (3, 1, 2026)");
    // The four flags decide which option fields the form enables; opzioni moves piece 42 from type
    // 1 to type 2 to see both cases.
    db.esegui("INSERT INTO tipi_articolo (tipo_articoloID, descrizione, colore, fondo, tacco, stagione) VALUES "
              "(1, 'Scarpe', 1, 1, 1, 1), (2, 'Borse', 0, 0, 0, 0)");
    // The doubled apostrophe is SQL quoting for Blu d'Oro. The name makes the save tests write an
    // option description that needs escaping.
    db.esegui("INSERT INTO colori (coloreID, descrizione) VALUES (1, 'Rosso'), (2, 'Blu d''Oro')");
    db.esegui("INSERT INTO fondi (fondoID, descrizione) VALUES (1, 'Cuoio')");
    db.esegui("INSERT INTO tacchi (taccoID, descrizione) VALUES (1, 'Basso')");
    db.esegui("INSERT INTO stagioni (stagioneID, descrizione) VALUES (1, 'Estate')");
    // This is the sole row of articoli, which is why the tests can update and read the table
    // without a WHERE. No tacco is given, so the piece starts without one, and ts gets a fixed
    // value so that a save that touched it would show.
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, tipo_articoloID, codice, descrizione, misura, prezzo, "
              "prezzo_pub, prezzo_lis, iva, sconto, coloreID, colore, fondoID, fondo, stagioneID, stagione, data, ts) "
              "VALUES (42, 1, 1, 'AB12', 'Scarpa', '41', 7.00, 15.00, 15.00, 22, 0, 1, 'Rosso', 1, 'Cuoio', 1, "
              "'Estate', '2026-03-02', 5)");
}

// Answers the purchase-price password dialog.
int password(QDialog* d)
{
    qobject_cast<QInputDialog*>(d)->setTextValue("norvel");
    return QDialog::Accepted;
}

// Shows the main window and keeps pointers to its warehouse view and article form. Both are found
// by object name among the window's children, so the window owns them and they are valid as long
// as this object. The tests declare it after the NVTestDb, so the window is also destroyed before
// the database object.
struct Aperta {
    NVFinestra finestra;
    NVScarico* scarico;
    NVArticolo* modulo;
    Aperta()
    {
        finestra.show();
        scarico = finestra.findChild<NVScarico*>("scarico");
        modulo = finestra.findChild<NVArticolo*>("moduloArticolo");
    }
    QLineEdit* campo(const char* nome) const { return NVTest::campo(modulo, nome); }
    QComboBox* combo(const char* nome) const { return NVTest::figlio<QComboBox>(modulo, nome); }
    // Lists the pieces of a state (0 in stock, 1 sold, 2 returned) whatever
    // their date and selects piece 42, as the user does before "Visualizza".
    void elenca(int stato)
    {
        {
            // The box is checked with its signals blocked, so that the change itself starts no
            // reading of the list. The inner braces end the blocking before the slot below is
            // invoked.
            const QSignalBlocker silenzio(scarico->checkData);
            scarico->checkData->setChecked(true);
        }
        // The state is the index: 0 calls scaricoMerce, 1 vendutaMerce and 2 resoMerce, and no
        // other value may be passed. The slots are called by name, and invokeMethod returns false
        // when a name no longer exists, which fails the check.
        const char* slot[] = {"scaricoMerce", "vendutaMerce", "resoMerce"};
        QVERIFY(QMetaObject::invokeMethod(&finestra, slot[stato]));
        scegli();
    }
    // Finds the row by its key and not by its position, so the order of the listing does not
    // matter. The count below fails the test when the piece is not listed. It is separate from
    // elenca because a listing that is read again needs its selection made again.
    void scegli()
    {
        for (int r = 0; r < scarico->tabella->rowCount(); ++r)
            if (scarico->tabella->chiave(r) == "42")
                scarico->tabella->selectRow(r);
        QCOMPARE(scarico->contaSelezionati(0), 1);
    }
    // Opens piece 42 with "Visualizza"; with the password first given in the
    // warehouse view through the menu's "Prezzo d'acquisto".
    void apri(FintoModale& modale, bool conPassword = false)
    {
        elenca(0);
        if (conPassword) {
            // The answer has to be ready first, since checking the action opens the password
            // dialog before setChecked returns.
            modale.rispondi(password);
            finestra.findChild<QAction*>("azionePrezzoAcquisto")->setChecked(true);
            QVERIFY(finestra.passwordChecked());
            // the listing is read again with the purchase prices
            scegli();
        }
        // Forgets the dialogs seen so far, the password one included, so that a test sees just
        // those raised from the opening on.
        modale.svuota();
        finestra.editArticolo();
        QVERIFY(modulo->isVisible());
    }
    // Clicks the form's save button; the texts of the boxes that follow.
    QStringList salva(FintoModale& modale)
    {
        modale.svuota();
        // click() runs the connected slots before it returns, so the boxes of the save have been
        // answered and recorded by the next line. On a disabled button it does nothing, and the
        // list would be empty.
        modulo->pulsante->click();
        return modale.testi();
    }
};

// The blank entry for "no option" is included, so the expected lists begin with an empty string.
QStringList testiCombo(const QComboBox* c)
{
    QStringList testi;
    for (int i = 0; i < c->count(); ++i)
        testi << c->itemText(i);
    return testi;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills a table for
// the slot of the same name without the ending, which then runs once for each row. Every run
// builds its own database object and window, so no row relies on what an earlier one left.
class TstNVArticolo : public QObject
{
    Q_OBJECT

private slots:
    void apertura_data();
    void apertura();
    void informazioni_data();
    void informazioni();
    void opzioni();
    void salva_data();
    void salva();
    void controlli_data();
    void controlli();
    void nienteCambiato_data();
    void nienteCambiato();
    void venditaInCorso();
    void salvataggioRifiutato();
};

// stato is the SET clause applied before the window opens, elenco the listing the piece is picked
// from, and intanto a statement run between picking and opening. modificabile tells whether the
// form must then accept changes.
void TstNVArticolo::apertura_data()
{
    QTest::addColumn<QByteArray>("stato");
    QTest::addColumn<int>("elenco");
    QTest::addColumn<QByteArray>("intanto");
    QTest::addColumn<bool>("modificabile");
    QTest::newRow("in stock") << QByteArray("stato=0") << 0 << QByteArray() << true;
    // The bolla flag alone, with no bollaID and the state still 0, does not make the piece
    // read-only.
    QTest::newRow("picked for an unsaved D.D.T.") << QByteArray("bolla=1") << 0 << QByteArray() << true;
    QTest::newRow("sold") << QByteArray("stato=1, clienteID=4, data_sr=data") << 1 << QByteArray() << false;
    QTest::newRow("invoiced") << QByteArray("stato=1, fatturato=1, fatturaID=3, data_sr=data") << 1 << QByteArray()
                              << false;
    QTest::newRow("returned") << QByteArray("stato=2, bolla=1, bollaID=4, data_sr=data") << 2 << QByteArray() << false;
    // The piece's own state counts, not the listing it was picked from.
    QTest::newRow("sold, taken back meanwhile")
        << QByteArray("stato=1, data_sr=data") << 1 << QByteArray("UPDATE articoli SET stato=0") << true;
    QTest::newRow("in stock, sold meanwhile")
        << QByteArray("stato=0") << 0 << QByteArray("UPDATE articoli SET stato=1") << false;
}

void TstNVArticolo::apertura()
{
    QFETCH(QByteArray, stato);
    QFETCH(int, elenco);
    QFETCH(QByteArray, intanto);
    QFETCH(bool, modificabile);
    NVTestDb db;
    preparaDb(db);
    db.esegui("UPDATE articoli SET " + stato);
    FintoModale modale;
    Aperta a;
    a.elenca(elenco);
    // Run after the piece was selected, so the listing still shows the old state and only a fresh
    // reading of the row can give the expected result.
    if (!intanto.isEmpty())
        db.esegui(intanto);
    modale.svuota();
    a.finestra.editArticolo();
    QCOMPARE(modale.testi(), QStringList());
    QVERIFY(a.modulo->isVisible());
    // A piece that is not in stock still opens and shows its values, but the form and its save
    // button are disabled.
    QCOMPARE(a.modulo->isEnabled(), modificabile);
    QCOMPARE(a.modulo->pulsante->isEnabled(), modificabile);
    QCOMPARE(a.campo("campoArticolo")->text(), QString("AB12"));
    QCOMPARE(a.campo("campoPrezzoPub")->text(), QString("15.00"));
    // a read-only form lists no options
    QCOMPARE(a.combo("comboColore")->count(), modificabile ? 3 : 0);
    QCOMPARE(a.combo("comboStagione")->count(), modificabile ? 2 : 0);
}

// The bar code is the key padded with zeros to ten digits: 42 gives 0000000042 and 1234567 gives
// 0001234567. A key of ten digits stays as it is, and 4000000001 is also beyond a signed 32-bit
// integer, so it would break a conversion to int. The supplier's & must come out as &amp; because
// the label holds HTML.
void TstNVArticolo::informazioni_data()
{
    QTest::addColumn<QByteArray>("chiave");
    QTest::addColumn<QByteArray>("fornitore");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("testo");
    QTest::newRow("known supplier")
        << QByteArray("42") << QByteArray("1") << QByteArray("2026-03-02")
        << "- Codice a barre articolo:<br>&nbsp;&nbsp;&nbsp;<b>0000000042</b><br><br>- Fornitore:<br>&nbsp;&nbsp;&nbsp;"
           "<b>Rossi &amp; Figli</b><br><br>L'articolo risulta caricato in magazzino <b>lunedì, 02 mar 2026</b>";
    // No supplier has number 99, which gives the word for unknown, and the zero date leaves the
    // bold part empty instead of printing an invalid day.
    QTest::newRow("unknown supplier, no date")
        << QByteArray("1234567") << QByteArray("99") << QByteArray("0000-00-00")
        << "- Codice a barre articolo:<br>&nbsp;&nbsp;&nbsp;<b>0001234567</b><br><br>- Fornitore:<br>&nbsp;&nbsp;&nbsp;"
           "<b>SCONOSCIUTO</b><br><br>L'articolo risulta caricato in magazzino <b></b>";
    QTest::newRow("ten digits") << QByteArray("4000000001") << QByteArray("1") << QByteArray("2026-03-02")
                                << "- Codice a barre articolo:<br>&nbsp;&nbsp;&nbsp;<b>4000000001</b><br><br>- "
                                   "Fornitore:<br>&nbsp;&nbsp;&nbsp;<b>Rossi &amp; Figli</b><br><br>L'articolo "
                                   "risulta caricato in magazzino <b>lunedì, 02 mar 2026</b>";
}

void TstNVArticolo::informazioni()
{
    QFETCH(QByteArray, chiave);
    QFETCH(QByteArray, fornitore);
    QFETCH(QByteArray, data);
    QFETCH(QString, testo);
    NVTestDb db;
    preparaDb(db);
    // The key itself is changed, so the padding is tried on a real row.
    db.esegui("UPDATE articoli SET articoloID=" + chiave + ", fornitoreID=" + fornitore + ", data='" + data + "'");
    FintoModale modale;
    Aperta a;
    // Called directly with the key, without the listing: scegli looks for piece 42, which two of
    // the rows no longer have.
    QVERIFY(a.modulo->visArticolo(QString::fromLatin1(chiave)));
    QCOMPARE(NVTest::figlio<QLabel>(a.modulo, "labelInfo")->text(), testo);
    QCOMPARE(modale.testi(), QStringList());
}

// The fields the type shows list the options by description and choose the
// piece's; an option deleted since is shown as none. A type without option
// fields leaves them disabled and empty. A missing type or piece is refused.
void TstNVArticolo::opzioni()
{
    NVTestDb db;
    preparaDb(db);
    // The stored colour text remains Rosso while the number becomes 2, so the form can show Blu
    // d'Oro only by looking up the number. No fondo has number 9, which stands for an option
    // deleted since.
    db.esegui("UPDATE articoli SET coloreID=2, fondoID=9");
    FintoModale modale;
    Aperta a;
    a.apri(modale);
    // Blu d'Oro comes before Rosso although its number is higher: the order is by description,
    // after the blank entry.
    QCOMPARE(testiCombo(a.combo("comboColore")), QStringList({"", "Blu d'Oro", "Rosso"}));
    QCOMPARE(a.combo("comboColore")->currentText(), QString("Blu d'Oro"));
    // The entry's data carries the option's number.
    QCOMPARE(a.combo("comboColore")->currentData().toString(), QString("2"));
    QCOMPARE(a.combo("comboFondo")->currentText(), QString());
    QCOMPARE(a.combo("comboTacco")->currentText(), QString());
    QCOMPARE(a.combo("comboStagione")->currentText(), QString("Estate"));

    db.esegui("UPDATE articoli SET tipo_articoloID=2");
    a.apri(modale);
    for (const char* nome : {"comboColore", "comboFondo", "comboTacco", "comboStagione"}) {
        QVERIFY(!a.combo(nome)->isEnabled());
        QCOMPARE(a.combo(nome)->count(), 0);
    }
    QCOMPARE(modale.testi(), QStringList());

    // There is no type 3. The listing and the opening are called one by one here because apri
    // requires the form to become visible, and this time the warehouse view must stay.
    db.esegui("UPDATE articoli SET tipo_articoloID=3");
    a.elenca(0);
    a.finestra.editArticolo();
    QCOMPARE(modale.testi(), QStringList({"Articolo inesistente!"}));
    QVERIFY(a.scarico->isVisible());
}

void TstNVArticolo::salva_data()
{
    // The columns from colore to iva are typed into the form, and atteso is the whole row
    // afterwards, in the order of colonne. In the first row 12,5 is stored as 12.50 in both
    // prezzo_pub and prezzo_lis, and the empty discount becomes 0.00.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("conPassword");
    QTest::addColumn<QString>("colore");
    QTest::addColumn<QString>("pubblico");
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("atteso");
    // Without the password purchase price and VAT are neither shown nor written.
    QTest::newRow("option fields") << 1 << false << "Blu d'Oro"
                                   << "12,5"
                                   << ""
                                   << ""
                                   << ""
                                   << "AB13|Scarpa d'a\\b|42|7.00|22|0.00|12.50|12.50|2|Blu d'Oro|1|Cuoio|0||1|"
                                      "Estate|0|2026-03-02|5";
    // A type without option fields drops the piece's options.
    QTest::newRow("no option fields") << 2 << false << ""
                                      << "15.00"
                                      << "10"
                                      << ""
                                      << ""
                                      << "AB13|Scarpa d'a\\b|42|7.00|22|10.00|15.00|15.00|0||0||0||0||0|2026-03-02|5";
    // With the password 8,25 replaces the purchase price 7.00 and 10 the VAT of 22. The blank
    // colour is stored as number 0 with an empty description, and a public price of 0 is accepted.
    QTest::newRow("purchase price and VAT") << 1 << true << ""
                                            << "0"
                                            << "5,5"
                                            << "8,25"
                                            << "10"
                                            << "AB13|Scarpa d'a\\b|42|8.25|10|5.50|0.00|0.00|0||1|Cuoio|0||1|Estate|0|"
                                               "2026-03-02|5";
}

// The save writes the fields and the options' descriptions read under the
// table lock, sets the list price to the public price, touches no state or
// moment, and goes back to the warehouse view with the till free at once.
void TstNVArticolo::salva()
{
    QFETCH(int, tipo);
    QFETCH(bool, conPassword);
    QFETCH(QString, colore);
    QFETCH(QString, pubblico);
    QFETCH(QString, sconto);
    QFETCH(QString, prezzo);
    QFETCH(QString, iva);
    QFETCH(QString, atteso);
    NVTestDb db;
    preparaDb(db);
    // The type is set before the window opens, so the form is laid out for it from the start.
    db.esegui("UPDATE articoli SET tipo_articoloID=" + QByteArray::number(tipo));
    FintoModale modale;
    Aperta a;
    a.apri(modale, conPassword);
    QCOMPARE(a.campo("campoPrezzo")->isVisible(), conPassword);
    QCOMPARE(a.campo("campoIva")->isVisible(), conPassword);
    // hidden prices are not even read
    QCOMPARE(a.campo("campoPrezzo")->text(), QString(conPassword ? "7.00" : ""));
    a.campo("campoArticolo")->setText("AB13");
    // The apostrophe and the backslash must both be escaped in the UPDATE; the expected row holds
    // them exactly as typed.
    a.campo("campoDescrizione")->setText("Scarpa d'a\\b");
    a.campo("campoMisura")->setText("42");
    a.campo("campoPrezzoPub")->setText(pubblico);
    a.campo("campoSconto")->setText(sconto);
    // Without the password these two fields are hidden and stay empty, yet the row must keep its
    // 7.00 and 22.
    if (conPassword) {
        a.campo("campoPrezzo")->setText(prezzo);
        a.campo("campoIva")->setText(iva);
    }
    // Type 2 leaves the combo disabled and empty, so there is nothing to choose. For an empty
    // colore findText finds the blank entry, which removes the colour.
    if (a.combo("comboColore")->isEnabled())
        a.combo("comboColore")->setCurrentIndex(a.combo("comboColore")->findText(colore));
    QCOMPARE(a.salva(modale), QStringList({salvato}));
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCOMPARE(db.valore(colonne), atteso);
    QVERIFY(a.scarico->isVisible());
    QVERIFY(!a.modulo->isVisible());
    QCOMPARE(a.scarico->comboStato->currentIndex(), 0);
    // The connection used for locking must be closed again after the save, or its locks could
    // outlive it.
    QVERIFY(!a.finestra.sqlLock->isConnesso());
    auto cassa = db.altraPostazione();
    // GET_LOCK names are shared by the whole server, so the database name in front keeps databases
    // apart. With a timeout of 0 it answers at once, 1 when the lock was free and 0 when another
    // connection holds it; 1 therefore proves that the save has let it go.
    QVERIFY(cassa->invia("SELECT GET_LOCK('" + db.nome().toLatin1() + ".venditacassa', 0)"));
    QCOMPARE(cassa->risultato().primoCampo(), QString("1"));
}

// Each row types one text into one field and gives the single message expected, which is salvato
// when the text is acceptable. The rows for purchase price and VAT set conPassword, since those
// fields are hidden without it.
void TstNVArticolo::controlli_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("conPassword");
    QTest::addColumn<QString>("messaggio");
    // The two prices add a line asking for the correction, while the discount and VAT messages end
    // after the reason.
    const auto pubblico = [](const QString& motivo) -> QString {
        return "Prezzo al pubblico: " + motivo + ".\nCorreggere prezzo al pubblico!";
    };
    const auto acquisto = [](const QString& motivo) -> QString {
        return "Prezzo d'acquisto: " + motivo + ".\nCorreggere prezzo d'acquisto!";
    };
    const auto sconto = [](const QString& motivo) -> QString { return "Sconto (%): " + motivo + "."; };
    const auto iva = [](const QString& motivo) -> QString { return "IVA (%): " + motivo + "."; };
    // The message repeats the text as it was typed, not the number read from it, so "50000000.01"
    // keeps its point.
    const auto fuori = [](const QString& testo) -> QString {
        return "\"" + testo + "\" è fuori dai limiti (da 0,00 a 50.000.000,00)";
    };
    QTest::newRow("no code") << "campoArticolo"
                             << "" << false << "Il campo articolo non può essere vuoto";
    QTest::newRow("no description") << "campoDescrizione"
                                    << "" << false << "Devi inserire la descrizione dell'articolo";
    QTest::newRow("no VAT") << "campoIva"
                            << "" << true << "Devi inserire il valore dell'IVA";
    QTest::newRow("no purchase price") << "campoPrezzo"
                                       << "" << true << "Devi inserire il prezzo";
    QTest::newRow("no public price") << "campoPrezzoPub"
                                     << "" << false << "Devi inserire il prezzo al pubblico";
    // One cent above the limit; the rows for the highest prices further down show that 50000000
    // itself passes.
    QTest::newRow("purchase price too high") << "campoPrezzo"
                                             << "50000000,01" << true << acquisto(fuori("50000000,01"));
    QTest::newRow("negative purchase price") << "campoPrezzo"
                                             << "-1" << true << acquisto(fuori("-1"));
    QTest::newRow("public price too high") << "campoPrezzoPub"
                                           << "50000000.01" << false << pubblico(fuori("50000000.01"));
    QTest::newRow("negative public price") << "campoPrezzoPub"
                                           << "-1" << false << pubblico(fuori("-1"));
    QTest::newRow("discount that is no number")
        << "campoSconto"
        << "-" << false << sconto("\"-\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50");
    QTest::newRow("highest public price") << "campoPrezzoPub"
                                          << "50000000" << false << salvato;
    QTest::newRow("highest purchase price") << "campoPrezzo"
                                            << "50000000,00" << true << salvato;
    // An empty discount counts as 0, whereas an empty price or VAT is refused.
    QTest::newRow("empty discount") << "campoSconto"
                                    << "" << false << salvato;
    // Unlike the prices, the discount may be negative, and the row with 1.234,50 shows that it is
    // not limited to 100 either.
    QTest::newRow("discount of minus five") << "campoSconto"
                                            << "-5" << false << salvato;
    // as the shop writes amounts: thousands points before the decimal comma
    QTest::newRow("public price with thousands") << "campoPrezzoPub"
                                                 << "1.234,50" << false << salvato;
    QTest::newRow("purchase price with thousands") << "campoPrezzo"
                                                   << "1.234,50" << true << salvato;
    QTest::newRow("discount with thousands") << "campoSconto"
                                             << "1.234,50" << false << salvato;
    // typed key by key: no key is dropped so that another number goes on
    const QString nonNumero = "\"%1\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50";
    const QString nonIntero = "\"%1\" non è un numero intero";
    // Three texts for four fields make twelve rows. The last text mixes letters, an exponent, a
    // sign and a point, so a field that dropped some of the keys would be left with a different
    // text from the one expected. The names are built at run time, hence addRow with its format.
    for (const QString& errato : QStringList{"1e9", "abc", "abc1e9-12.345"}) {
        QTest::addRow("public price \"%s\"", qPrintable(errato))
            << "campoPrezzoPub" << errato << false << pubblico(nonNumero.arg(errato));
        QTest::addRow("purchase price \"%s\"", qPrintable(errato))
            << "campoPrezzo" << errato << true << acquisto(nonNumero.arg(errato));
        QTest::addRow("discount \"%s\"", qPrintable(errato))
            << "campoSconto" << errato << false << sconto(nonNumero.arg(errato));
        QTest::addRow("VAT \"%s\"", qPrintable(errato)) << "campoIva" << errato << true << iva(nonIntero.arg(errato));
    }
    const QString decimali = "\"12,345\" ha troppi decimali, al massimo 2";
    QTest::newRow("public price \"12,345\"") << "campoPrezzoPub"
                                             << "12,345" << false << pubblico(decimali);
    QTest::newRow("purchase price \"12,345\"") << "campoPrezzo"
                                               << "12,345" << true << acquisto(decimali);
    QTest::newRow("discount \"12,345\"") << "campoSconto"
                                         << "12,345" << false << sconto(decimali);
    // VAT takes whole numbers only, so the text refused elsewhere for its third decimal is refused
    // here for not being an integer.
    QTest::newRow("VAT \"12,345\"") << "campoIva"
                                    << "12,345" << true << iva(nonIntero.arg("12,345"));
    // A single point followed by three digits could mark thousands or decimals, so the form asks
    // instead of choosing. With a decimal comma, as in 1.234,50, the point can only mark thousands
    // and the text passes.
    const QString ambiguo = "\"1.234\" è ambiguo (migliaia o decimali?): scrivi 1234";
    QTest::newRow("public price \"1.234\"") << "campoPrezzoPub"
                                            << "1.234" << false << pubblico(ambiguo + " oppure 1.234,00");
    QTest::newRow("purchase price \"1.234\"") << "campoPrezzo"
                                              << "1.234" << true << acquisto(ambiguo + " oppure 1.234,00");
    QTest::newRow("discount \"1.234\"") << "campoSconto"
                                        << "1.234" << false << sconto(ambiguo + " oppure 1.234,00");
    // The suggestion with decimals is left out, since VAT has none.
    QTest::newRow("VAT \"1.234\"") << "campoIva"
                                   << "1.234" << true << iva(ambiguo);
    QTest::newRow("public price of minus five") << "campoPrezzoPub"
                                                << "-5" << false << pubblico(fuori("-5"));
    QTest::newRow("purchase price of minus five") << "campoPrezzo"
                                                  << "-5" << true << acquisto(fuori("-5"));
    // The limits for VAT are 0 and 100, not those of the prices.
    QTest::newRow("VAT of minus five") << "campoIva"
                                       << "-5" << true << iva("\"-5\" è fuori dai limiti (da 0 a 100)");
    QTest::newRow("VAT 1501") << "campoIva"
                              << "1501" << true << iva("\"1501\" è fuori dai limiti (da 0 a 100)");
}

// A refused field stops the save before anything is locked or written; the
// limits themselves pass.
void TstNVArticolo::controlli()
{
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(bool, conPassword);
    QFETCH(QString, messaggio);
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    Aperta a;
    a.apri(modale, conPassword);
    // Changes another field too, so that an accepted text has something to save. Without it the
    // empty discount, already 0.00 in the row, would change nothing and bring the invariato
    // message instead.
    a.campo("campoMisura")->setText("42");
    // Typed as keystrokes and not with setText, which would bypass a validator on the field.
    NVTest::scrivi(a.campo(qPrintable(campo)), testo);
    QCOMPARE(a.salva(modale), QStringList({messaggio}));
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    if (messaggio == salvato) {
        QCOMPARE(db.valore("SELECT misura FROM articoli"), QString("42"));
        // Maps the form's fields to their database columns. Within this block the name hides the
        // query of the same name, which is used again after the return.
        const QMap<QString, QString> colonne{
            {"campoSconto", "sconto"}, {"campoPrezzoPub", "prezzo_pub"}, {"campoPrezzo", "prezzo"}};
        // What was typed and what must be stored: 1.234,50 becomes 1234.50. The other accepted
        // texts are checked by the message and the saved misura alone.
        const QMap<QString, QString> scritti{{"-5", "-5.00"}, {"1.234,50", "1234.50"}};
        if (scritti.contains(testo))
            QCOMPARE(db.valore("SELECT " + colonne.value(campo).toLatin1() + " FROM articoli"), scritti.value(testo));
        return;
    }
    // The whole row must be as before, including misura, although 42 was typed there: one refused
    // field stops the others from being written.
    QCOMPARE(db.valore(colonne), originale);
    QVERIFY(a.modulo->isVisible());
    // The refused text stays in its field for the user to correct.
    QCOMPARE(a.campo(qPrintable(campo))->text(), testo);
    QVERIFY(!a.finestra.sqlLock->isConnesso());
}

// intanto is what another workstation does while the form is open, misura what is then typed,
// atteso the row after the save and messaggi the boxes in order.
void TstNVArticolo::nienteCambiato_data()
{
    QTest::addColumn<QByteArray>("intanto");
    QTest::addColumn<QString>("misura");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<QStringList>("messaggi");
    // Two boxes: the save reports that it changed nothing, then the warehouse view finds no
    // article, because the only piece has left the stock.
    const QStringList fuoriElenco{invariato, "Nessun articolo trovato!"};
    // The other workstation's public price of 9 must survive: the row ends with 9.00 beside the
    // old list price 15.00, and misura stays 41.
    QTest::newRow("sold meanwhile") << QByteArray("UPDATE articoli SET stato=1, clienteID=4, prezzo_pub=9") << "42"
                                    << "AB12|Scarpa|41|7.00|22|0.00|9.00|15.00|1|Rosso|1|Cuoio|0||1|Estate|1|"
                                       "2026-03-02|5"
                                    << fuoriElenco;
    QTest::newRow("returned meanwhile") << QByteArray("UPDATE articoli SET stato=2, bolla=1, bollaID=4") << "42"
                                        << "AB12|Scarpa|41|7.00|22|0.00|15.00|15.00|1|Rosso|1|Cuoio|0||1|Estate|2|"
                                           "2026-03-02|5"
                                        << fuoriElenco;
    // Typing 41 again gives an UPDATE with the values already stored, which changes no row. The
    // piece is still in stock and listed, so there is just one box.
    QTest::newRow("nothing typed") << QByteArray() << "41" << originale << QStringList{invariato};
}

// A save that changes no row says so, never that it saved, and leaves a
// piece sold or returned meanwhile as the other workstation left it.
void TstNVArticolo::nienteCambiato()
{
    QFETCH(QByteArray, intanto);
    QFETCH(QString, misura);
    QFETCH(QString, atteso);
    QFETCH(QStringList, messaggi);
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    Aperta a;
    a.apri(modale);
    a.campo("campoMisura")->setText(misura);
    if (!intanto.isEmpty()) {
        // Sent over a second connection after the form has read the piece, so the form still holds
        // the older values when it saves.
        auto altra = db.altraPostazione();
        QVERIFY(altra->invia(intanto));
    }
    // then the warehouse view, where a piece no longer in stock is not listed
    QCOMPARE(a.salva(modale), messaggi);
    QCOMPARE(db.valore(colonne), atteso);
    QVERIFY(a.scarico->isVisible());
}

// While a counter sale runs anywhere the save is refused and the form keeps
// what was typed; once the sale is over the same save goes through.
void TstNVArticolo::venditaInCorso()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    Aperta a;
    a.apri(modale);
    a.campo("campoMisura")->setText("42");
    // Plays the till on another workstation. A lock of this kind belongs to its connection, so
    // cassa has to stay open until the lock is released below.
    auto cassa = db.altraPostazione();
    const QByteArray lock = "'" + db.nome().toLatin1() + ".venditacassa'";
    QVERIFY(cassa->invia("SELECT GET_LOCK(" + lock + ", 0)"));
    QCOMPARE(cassa->risultato().primoCampo(), QString("1"));
    // The save gives up with a message and does not wait for the sale to finish.
    QCOMPARE(a.salva(modale), QStringList({cassaOccupata}));
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCOMPARE(db.valore(colonne), originale);
    QVERIFY(a.modulo->isVisible());
    QCOMPARE(a.campo("campoMisura")->text(), QString("42"));
    // A refused save also closes its locking connection.
    QVERIFY(!a.finestra.sqlLock->isConnesso());
    // Sent by the same connection, because the server lets only the holder release the lock.
    QVERIFY(cassa->invia("SELECT RELEASE_LOCK(" + lock + ")"));
    // Nothing is typed again: the 42 kept in the form is what the second click writes.
    QCOMPARE(a.salva(modale), QStringList({salvato}));
    QCOMPARE(db.valore("SELECT misura FROM articoli"), QString("42"));
}

// A statement the server refuses is reported once the tables are free again;
// the form stays with its values.
void TstNVArticolo::salvataggioRifiutato()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    Aperta a;
    a.apri(modale);
    a.campo("campoMisura")->setText("42");
    // Writes are refused only once the form is open, so the failure falls on the save and not on
    // preparing the data.
    QVERIFY(db.rifiutaScritture("articoli"));
    // The placeholder is neither a table nor an empty list, so the comparison with an empty list
    // passes only if the answer below has really run its query.
    QStringList bloccate{"?"};
    modale.svuota();
    // Runs while the error box is open and asks the server which tables are in use at that moment.
    // None may be, or other workstations would wait until the user closes the box.
    modale.rispondi([&](QDialog*) {
        bloccate = db.righe("SHOW OPEN TABLES FROM " + db.nome().toLatin1() + " WHERE In_use > 0");
        return int(QMessageBox::Ok);
    });
    // Announced before the click, since the statement is logged during it. The pattern also fixes
    // the WHERE clause: the UPDATE matches only a piece with state 0 and no invoice or delivery
    // note. That condition is why a piece sold meanwhile, with state 1, stays untouched in
    // nienteCambiato.
    NVTest::attendiNelRegistro(
        "UPDATE articoli SET codice='AB12'.*WHERE articoloID='42' AND stato='0' AND fatturaID='0' AND bollaID='0'$",
        true);
    // Clicked directly and not through salva, which would first clear modale again after its
    // answer has been set.
    a.modulo->pulsante->click();
    // Exactly one box: the error must not be followed by the message that the article was saved or
    // left unchanged.
    QCOMPARE(modale.visti().size(), 1);
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    QCOMPARE(modale.ultimo().icona, QMessageBox::Critical);
    QCOMPARE(modale.ultimo().testo, NVTest::queryErrata);
    QCOMPARE(bloccate, QStringList());
    QCOMPARE(db.valore(colonne), originale);
    QVERIFY(a.modulo->isVisible());
    QCOMPARE(a.campo("campoMisura")->text(), QString("42"));
    QVERIFY(!a.finestra.sqlLock->isConnesso());
}

// Supplies a main that creates the application object the widgets need and runs the test class.
// The moc file is included below because the class with Q_OBJECT is defined in a source file, not
// in a header.
QTEST_MAIN(TstNVArticolo)
#include "tst_nvarticolo.moc"
