/*
 * Tests the customer grid inside the program's main window: searching, listing, sorting, deleting,
 * and the passage to the customer form and back. popola fills the database with five customers
 * whose keys 1 to 5 follow the order of insertion, while the grid lists them by name, so row
 * numbers and keys differ. A test acts on the grid's widgets and then compares three things: the
 * cells, the texts of the boxes that FintoModale recorded, and the rows left in the database.
 * Answers to questions are set before the click that raises them, because the click returns only
 * once the box is closed.
 */
#include "FintoModale.h"
#include "NVBarra.h"
#include "NVCliente.h"
#include "NVFinestra.h"
#include "NVGrigliaCli.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using NVTest::campo;
using NVTest::colonna;

// The customer grid of the program's main window.
NVGrigliaCli& grigliaClienti(NVFinestra& finestra)
{
    // The grid belongs to the window, so the reference holds only as long as the window does.
    return *finestra.findChild<NVGrigliaCli*>("grigliaCli");
}

// The same grid listing every customer.
NVGrigliaCli& elencati(NVFinestra& finestra)
{
    NVGrigliaCli& g = grigliaClienti(finestra);
    g.visClienti();
    return g;
}

// The values go into the statement as they are, so the caller escapes quotes and backslashes. One
// arg call fills all seven places in a single pass, so a percent sign inside a value is not read
// as another place marker. The telephone 02 1 and the note n are the same for everyone, and other
// tests look for them.
void inserisci(NVTestDb& db, const QString& nome, const QString& indirizzo, const QString& cap, const QString& citta,
               const QString& prov, const QString& piva, const QString& cf)
{
    db.esegui(QString("INSERT INTO clienti (nome, indirizzo, cap, citta, provincia, nazione, tel, piva, cf, note) "
                      "VALUES ('%1','%2','%3','%4','%5','Italia','02 1','%6','%7','n')")
                  .arg(nome, indirizzo, cap, citta, prov, piva, cf)
                  .toUtf8());
}

// Every key listed belongs to the name shown beside it.
void chiaviAccanto(const NVTestDb& db, const QTableWidget* t)
{
    // QCOMPARE leaves just this helper when it fails: the test is marked as failed, but the caller
    // goes on with its next line.
    const QStringList chiavi = colonna(t, 0);
    for (int r = 0; r < chiavi.size(); ++r)
        QCOMPARE(db.valore(("SELECT nome FROM clienti WHERE clienteID=" + chiavi[r]).toLatin1()),
                 t->item(r, 1)->text());
}

// The order of the inserts fixes the keys: Verdi 1, Bianchi 2, D'Amico 3, Neri 4, Back\slash 5.
// Tests refer to these numbers and to a total of five, so a new customer changes the expected
// lists and counts, and one added before the end also shifts the keys.
bool popola(NVTestDb& db)
{
    if (!db.pronto())
        return false;
    inserisci(db, "Verdi", "Via Po 2", "47121", "Forlì", "FC", "12345678901", "");
    inserisci(db, "Bianchi", "Corso Italia 1", "20121", "Milano", "MI", "", "BNCLGU80A01F205X");
    // After the C++ escapes the server receives D\'Amico and stores D'Amico.
    inserisci(db, "D\\'Amico", "Via d\\'Oro", "", "Roma", "", "98765432109", "");
    inserisci(db, "Neri 10%", "", "", "", "", "11111111111", "");
    // Four backslashes here are two in the statement and one in the stored name.
    inserisci(db, "Back\\\\slash", "", "", "", "", "22222222222", "");
    return true;
}

} // namespace

// Deletion is covered from three sides: cancella follows the grid's own checks and messages,
// cancellazioneCondizionata runs the delete statement without the grid, and cancellatoAltrove acts
// on a row that no longer exists.
class TstNVGrigliaCli : public QObject
{
    Q_OBJECT

private slots:
    void ricerca_data();
    void ricerca();
    void righeDellaTabella();
    void ordineMantenuto();
    void nessunClienteTrovato();
    void cancella_data();
    void cancella();
    void cancellazioneCondizionata();
    void dallaFinestra();
    void cancellatoAltrove_data();
    void cancellatoAltrove();
};

void TstNVGrigliaCli::ricerca_data()
{
    QTest::addColumn<QStringList>("testi"); // nome, indirizzo, citta, prov, tel, cell, piva/cf
    QTest::addColumn<QStringList>("nomi");
    QTest::newRow("nothing: everyone by name")
        << QStringList(7, "") << QStringList{"Back\\slash", "Bianchi", "D'Amico", "Neri 10%", "Verdi"};
    QTest::newRow("name anywhere") << QStringList{"i", "", "", "", "", "", ""}
                                   << QStringList{"Bianchi", "D'Amico", "Neri 10%", "Verdi"};
    // The fields narrow each other: the letter i alone finds four names, and Mil with MI leaves
    // Bianchi.
    QTest::newRow("fields combined") << QStringList{"i", "", "Mil", "MI", "", "", ""} << QStringList{"Bianchi"};
    QTest::newRow("apostrophe") << QStringList{"", "d'O", "", "", "", "", ""} << QStringList{"D'Amico"};
    QTest::newRow("backslash matches one backslash")
        << QStringList{"k\\s", "", "", "", "", "", ""} << QStringList{"Back\\slash"};
    // i%0 appears in no name as written; it finds Neri 10% because the wildcard covers the space
    // and the 1 between i and 0.
    QTest::newRow("percent is a wildcard") << QStringList{"i%0", "", "", "", "", "", ""} << QStringList{"Neri 10%"};
    QTest::newRow("underscore is a wildcard") << QStringList{"V_rdi", "", "", "", "", "", ""} << QStringList{"Verdi"};
    // The last field searches both codes: 8765 lies inside the partita iva 98765432109, and LGU80
    // in the next row inside a codice fiscale.
    QTest::newRow("partita iva") << QStringList{"", "", "", "", "", "", "8765"} << QStringList{"D'Amico"};
    QTest::newRow("codice fiscale") << QStringList{"", "", "", "", "", "", "LGU80"} << QStringList{"Bianchi"};
    QTest::newRow("accented letter") << QStringList{"", "", "rlì", "", "", "", ""} << QStringList{"Verdi"};
    QTest::newRow("telephone") << QStringList{"", "", "", "", "02 1", "", ""}
                               << QStringList{"Back\\slash", "Bianchi", "D'Amico", "Neri 10%", "Verdi"};
}

void TstNVGrigliaCli::ricerca()
{
    QFETCH(QStringList, testi);
    QFETCH(QStringList, nomi);
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra finestra;
    NVGrigliaCli& griglia = grigliaClienti(finestra);
    // Same order as the seven texts of a data row, which are assigned by position.
    const char* campi[] = {"campoNome", "campoIndirizzo", "campoCitta", "campoProvincia",
                           "campoTel",  "campoCell",      "campoPivaCf"};
    for (int i = 0; i < 7; ++i)
        campo(&griglia, campi[i])->setText(testi[i]);
    griglia.pulsanteCerca->click();
    QCOMPARE(colonna(griglia.tabella, 1), nomi);
    QVERIFY(modale.visti().isEmpty());
    // "Azzera" empties every field and lists everyone
    griglia.pulsanteAzzera->click();
    for (const char* nome : campi)
        QVERIFY(campo(&griglia, nome)->text().isEmpty());
    // Five rows, without a new click on the search button: the reset lists the customers again by
    // itself.
    QCOMPARE(griglia.tabella->rowCount(), 5);
}

void TstNVGrigliaCli::righeDellaTabella()
{
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra finestra;
    NVGrigliaCli& griglia = elencati(finestra);
    const QTableWidget* t = griglia.tabella;
    QCOMPARE(t->columnCount(), 13);
    // Column 0 carries the key; 11 and 12 hold the street and the town line separately, which
    // column 2 shows joined.
    QVERIFY(t->isColumnHidden(0) && t->isColumnHidden(11) && t->isColumnHidden(12));
    chiaviAccanto(db, t);
    // Three spaces join the street to the town line.
    QCOMPARE(t->item(1, 2)->text(), QString("Corso Italia 1   20121 Milano (MI)"));
    QCOMPARE(t->item(1, 7)->text(), QString("BNCLGU80A01F205X")); // no partita iva: the codice fiscale
    QCOMPARE(t->item(1, 11)->text(), QString("Corso Italia 1"));
    QCOMPARE(t->item(1, 12)->text(), QString("20121 Milano (MI)"));
    // The space after the postal code stays even when the code is empty, so the town line is a
    // space and Roma, and with the three joining spaces four come before the town. An empty
    // province drops its brackets as well.
    QCOMPARE(t->item(2, 2)->text(), QString("Via d'Oro    Roma")); // no postal code, no province
    QCOMPARE(t->item(2, 12)->text(), QString(" Roma"));
    // Neri has no address at all: three joining spaces plus the one of the empty town line.
    QCOMPARE(t->item(3, 2)->text(), QString("    "));
    QCOMPARE(t->item(4, 7)->text(), QString("12345678901"));
    QCOMPARE(t->item(4, 10)->text(), QString("n"));
}

void TstNVGrigliaCli::ordineMantenuto()
{
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra finestra;
    NVGrigliaCli& griglia = elencati(finestra);
    griglia.visClienti(); // listing twice keeps the statement's order
    QCOMPARE(colonna(griglia.tabella, 1), QStringList({"Back\\slash", "Bianchi", "D'Amico", "Neri 10%", "Verdi"}));
    griglia.tabella->horizontalHeader()->setSortIndicator(4, Qt::AscendingOrder); // the user sorts by town line
    // The later indicator replaces the one on column 4, so names now run backwards.
    griglia.tabella->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    QCOMPARE(colonna(griglia.tabella, 1), QStringList({"Verdi", "Neri 10%", "D'Amico", "Bianchi", "Back\\slash"}));
    inserisci(db, "Carli", "", "", "", "", "33333333333", "");
    // A new listing keeps the order the user chose: Carli lands between D'Amico and Bianchi and
    // not at the end.
    griglia.visClienti();
    QCOMPARE(colonna(griglia.tabella, 1),
             QStringList({"Verdi", "Neri 10%", "D'Amico", "Carli", "Bianchi", "Back\\slash"}));
    // A table widget that sorts while it is being filled can move a row between two cells, leaving
    // a key beside another customer's name. This check would reveal it.
    chiaviAccanto(db, griglia.tabella);
}

void TstNVGrigliaCli::nessunClienteTrovato()
{
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    modale.attendiErrore();
    NVFinestra finestra;
    NVGrigliaCli& griglia = grigliaClienti(finestra);
    campo(&griglia, "campoNome")->setText("nessuno");
    // Return in a search field has to start the search just as the button does.
    QTest::keyClick(campo(&griglia, "campoNome"), Qt::Key_Return);
    QCOMPARE(griglia.tabella->rowCount(), 0);
    QCOMPARE(modale.testi(), QStringList{"Nessun cliente trovato!"});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    // a listing that fails shows only the server's message
    db.esegui("DROP TABLE clienti");
    // Drops the earlier box, so the comparison below covers the failing listing alone.
    modale.svuota();
    NVTest::attendiNelRegistro("SELECT * FROM clienti");
    griglia.visClienti();
    QCOMPARE(modale.testi(), QStringList{NVTest::queryErrata});
}

void TstNVGrigliaCli::cancella_data()
{
    const QString occupato = "Un'altro utente sta occupando questo cliente,\nnon posso cancellare il cliente adesso. "
                             "Riprova più tardi.";
    NVTest::casiCancellazione("Cliente cancellato!");
    // Key 2 is Bianchi, the customer that cancella selects; a reference to any other key would not
    // stand in the way.
    NVTest::casoCancellazione("invoice", "INSERT INTO fatture (clienteID) VALUES (2)", "",
                              "Non posso cancellare il cliente poichè\nsono presenti fatture di cui il cliente è "
                              "intestatario.");
    NVTest::casoCancellazione("sold piece", "INSERT INTO articoli (clienteID, stato) VALUES (2, '1')", "",
                              "Non posso cancellare il cliente poichè\nsono presenti, in magazzino, articoli da lui "
                              "acquistati.");
    // The third argument names the section another workstation has open. Invoices and counter
    // sales hold the customer back, while .bolle in the last row lets the delete go through.
    NVTest::casoCancellazione("invoice section open", "", ".fatture", occupato);
    NVTest::casoCancellazione("counter sale open", "", ".venditacassa", occupato);
    NVTest::casoCancellazione("another section open", "", ".bolle", "Cliente cancellato!");
}

void TstNVGrigliaCli::cancella()
{
    QFETCH(int, risposta);
    QFETCH(QString, riferimento);
    QFETCH(QString, lock);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(popola(db));
    // The reference and the lock must exist before the click, because that is when the grid checks
    // for them.
    auto altra = db.altraPostazione(riferimento.toUtf8(), lock);
    QVERIFY(altra);
    FintoModale modale;
    NVFinestra finestra;
    NVGrigliaCli& griglia = elencati(finestra);
    griglia.tabella->selectRow(1); // Bianchi, key 2
    // Guards the row number: should the order of the listing change, the test stops here before
    // deleting somebody else.
    QCOMPARE(griglia.tabella->item(griglia.tabella->currentRow(), 0)->text(), QString("2"));
    modale.rispondi(risposta);
    griglia.pulsanteCancella->click();
    QCOMPARE(modale.visti()[0].testo, QString("Vuoi veramente cancellare il cliente?"));
    QCOMPARE(modale.visti()[0].pulsanti, QStringList({"Si", "No"}));
    // The first text is the question itself, so mid(1) leaves what followed. An empty messaggio
    // expects no further box.
    QCOMPARE(modale.testi().mid(1), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    const bool cancellato = messaggio == "Cliente cancellato!";
    // Every outcome but the success message must leave the customer in the database.
    QCOMPARE(db.valore("SELECT COUNT(*) FROM clienti WHERE clienteID=2"), cancellato ? QString("0") : QString("1"));
    if (cancellato) // listed again with the same search
        QCOMPARE(colonna(griglia.tabella, 1), QStringList({"Back\\slash", "D'Amico", "Neri 10%", "Verdi"}));
    QVERIFY(!finestra.sqlLock->isConnesso()); // the lock connection is closed again
}

// A reference recorded by another workstation after the grid's checks still
// keeps the customer: the delete itself looks again.
void TstNVGrigliaCli::cancellazioneCondizionata()
{
    NVTestDb db;
    QVERIFY(popola(db));
    db.esegui("INSERT INTO fatture (clienteID) VALUES (1)");
    db.esegui("INSERT INTO articoli (clienteID) VALUES (2)");
    FintoModale modale;
    // A bare connection without the grid, so the condition inside the statement is the only thing
    // protecting the customer.
    NVsql sql(nullptr);
    for (const char* chiave : {"1", "2"}) {
        // A refused delete is still a statement that succeeds; the count of zero rows is what
        // tells it from a real deletion.
        QVERIFY(sql.esegui(NVGrigliaCli::istruzioneCancellazione(chiave)));
        QCOMPARE(sql.getRighe(), 0);
    }
    // D'Amico has neither invoice nor article, so the same statement removes one row and four of
    // five remain.
    QVERIFY(sql.esegui(NVGrigliaCli::istruzioneCancellazione("3")));
    QCOMPARE(sql.getRighe(), 1);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM clienti"), QString("4"));
}

// New, list, open and save through the main window's commands.
void TstNVGrigliaCli::dallaFinestra()
{
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra finestra;
    // Widgets inside a window that is not shown report isVisible as false, so the visibility
    // checks below need this.
    finestra.show();
    auto* modulo = finestra.findChild<NVCliente*>("moduloCliente");
    NVGrigliaCli* griglia = &grigliaClienti(finestra);

    finestra.findChild<QAction*>("azioneNuovoCliente")->trigger();
    QVERIFY(modulo->isVisible());
    // Mode 0 is a new customer; mode 1, further down, is an existing one opened for changes.
    QVERIFY(modulo->isModo(0));
    QCOMPARE(modulo->pulsante->text(), QString("Inserisci"));
    QCOMPARE(modulo->gruppo->title(), QString("Inserisci nuovo cliente "));
    QVERIFY(finestra.barra->pulsanteNuovoCliente->isVisible());
    campo(modulo, "campoNome")->setText("Azzurri");
    campo(modulo, "campoPiva")->setText("44444444444");
    modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Nuovo cliente inserito"});
    // The form stays open after an insert, whereas saving changes, further down, goes back to the
    // grid.
    QVERIFY(modulo->isVisible());

    // No name contains qq, so the message below proves that the window's list command searches
    // with the text left in the field.
    campo(griglia, "campoNome")->setText("qq");
    finestra.barra->pulsanteVisualizzaClienti->click();
    QVERIFY(griglia->isVisible() && !modulo->isVisible());
    QCOMPARE(modale.testi().last(), QString("Nessun cliente trovato!")); // the kept search text
    griglia->pulsanteAzzera->click();
    QCOMPARE(colonna(griglia->tabella, 1).first(), QString("Azzurri"));

    modale.svuota();
    griglia->pulsanteVisualizza->click();
    QCOMPARE(modale.testi(), QStringList{"Nessun cliente selezionato."});
    griglia->tabella->selectRow(0);
    // The grid is not told, so row 0 still shows Azzurri and opening it has to cope with a missing
    // record.
    db.esegui("DELETE FROM clienti WHERE nome='Azzurri'"); // another workstation
    modale.svuota();
    griglia->azioneVisualizza->trigger();
    QCOMPARE(modale.testi(), QStringList{"Cliente inesistente!"});
    QVERIFY(griglia->isVisible());

    // Listing again drops Azzurri. In the old list Bianchi was on row 2, after Azzurri and
    // Back\slash; now it is on row 1.
    griglia->visClienti();
    griglia->tabella->selectRow(1); // Bianchi
    griglia->pulsanteVisualizza->click();
    QVERIFY(modulo->isVisible() && !griglia->isVisible());
    QVERIFY(modulo->isModo(1));
    QCOMPARE(modulo->pulsante->text(), QString("Salva modifiche"));
    QCOMPARE(modulo->gruppo->title(), QString("Visualizza cliente "));
    QCOMPARE(campo(modulo, "campoCf")->text(), QString("BNCLGU80A01F205X"));
    campo(modulo, "campoNome")->setText("Bianchi Luigi");
    modale.svuota();
    modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Cliente modificato e salvato!"});
    QVERIFY(griglia->isVisible() && !modulo->isVisible());
    // The grid already shows the new name without a further listing by the test.
    QVERIFY(colonna(griglia->tabella, 1).contains("Bianchi Luigi"));
    QCOMPARE(db.valore("SELECT nome FROM clienti WHERE clienteID=2"), QString("Bianchi Luigi"));
    // handed to the print engine, which previews one header per row
    modale.rispondi(QDialog::Rejected);
    griglia->pulsanteIntestazioni->click();
    QCOMPARE(modale.ultimo().titolo, QString("Anteprima di stampa"));
    griglia->pulsanteStampa->click();
}

void TstNVGrigliaCli::cancellatoAltrove_data()
{
    QTest::addColumn<bool>("cancella");
    QTest::newRow("opened") << false;
    QTest::newRow("deleted") << true;
}

// A customer that another workstation deleted while this grid still lists it.
void TstNVGrigliaCli::cancellatoAltrove()
{
    QFETCH(bool, cancella);
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    finestra.visClienti();
    NVGrigliaCli& griglia = grigliaClienti(finestra);
    griglia.tabella->selectRow(1); // Bianchi, key 2
    QCOMPARE(griglia.tabella->item(1, 0)->text(), QString("2"));
    QVERIFY(db.altraPostazione()->invia("DELETE FROM clienti WHERE clienteID=2"));
    modale.svuota();
    // Only the delete path asks a question first, so only there is an answer set, and below one
    // text is skipped before the comparison.
    if (cancella) {
        modale.rispondi(QMessageBox::Yes);
        griglia.pulsanteCancella->click();
    } else {
        griglia.pulsanteVisualizza->click();
    }
    QCOMPARE(modale.testi().mid(cancella ? 1 : 0), QStringList{"Cliente inesistente!"});
    // Four is the count after the other workstation's delete, so the grid has removed nobody else.
    QCOMPARE(db.valore("SELECT COUNT(*) FROM clienti"), QString("4"));
    QVERIFY(!finestra.findChild<NVCliente*>("moduloCliente")->isVisible());
    // The lock connection must be closed on this path too, although the customer turned out to be
    // missing.
    QVERIFY(!finestra.sqlLock->isConnesso());
}

QTEST_MAIN(TstNVGrigliaCli)
#include "tst_nvgrigliacli.moc"
