/*
 * Tests the return addresses of a supplier, from the buttons on the supplier form through the
 * address dialog to the database and back to the table on the form. The dialog is modal, so its
 * handling is queued as a function before the button is clicked and runs inside that click; the
 * dialog is also the first entry in the recorded boxes, and the messages follow it. Other cases
 * remove the supplier or address behind the window's back, hold a lock from a second connection or
 * make the server refuse the write.
 */
#include "FintoModale.h"
#include "NVDialogIndirReso.h"
#include "NVFinestra.h"
#include "NVFornitore.h"
#include "NVGrigliaFor.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using NVTest::campo;
using NVTest::clicca;
using NVTest::colonna;

// The same order as columns 2 to 11 of indirizzi_reso, after the key and the supplier's key.
// addAndEdit compares the two by position, and compila fills the fields by index.
const QStringList campiDialogo{"campoNome",    "campoIndirizzo", "campoCap", "campoCitta", "campoProvincia",
                               "campoNazione", "campoTel",       "campoFax", "campoCell",  "campoEmail"};

// Fills the dialog with the given texts and presses its confirm button.
FintoModale::Azione compila(const QStringList& valori, QString* titolo = nullptr)
{
    // The values are copied into the function because it runs later, when the caller's temporary
    // list is gone. The title is written through a pointer, so that string has to live until the
    // dialog has been handled.
    return [valori, titolo](QDialog* d) {
        if (titolo)
            *titolo = d->windowTitle();
        // A shorter list fills just the first fields: two values set the name and the street and
        // leave the others alone. The list must not be longer than campiDialogo.
        for (int i = 0; i < valori.size(); ++i)
            campo(d, campiDialogo[i])->setText(valori[i]);
        // A value that is neither Accepted (1) nor Rejected (0), so that a result left over from
        // earlier cannot be taken for the effect of this click.
        d->setResult(-1);
        clicca(d, "pulsante");
        return d->result();
    };
}

// The main window with supplier 1 open for editing.
struct Aperto {
    NVFinestra finestra;
    NVFornitore* modulo = nullptr;
    QTableWidget* tabella = nullptr;
    // Takes the path a user would: list, first row, open. The database must already contain the
    // supplier, and both pointers refer to children of the window, so they are valid only while
    // this object lives.
    Aperto()
    {
        finestra.show();
        finestra.visFornitori();
        auto* griglia = finestra.findChild<NVGrigliaFor*>("grigliaFor");
        griglia->tabella->selectRow(0);
        griglia->pulsanteVisualizza->click();
        modulo = finestra.findChild<NVFornitore*>("moduloFornitore");
        tabella = modulo->findChild<QTableWidget*>("tabellaIndirizzi");
    }
};

bool preparaDb(NVTestDb& db)
{
    // As the only supplier it gets key 1 and sits in row 0 of the grid, which is what Aperto
    // selects.
    return db.pronto() && db.esegui("INSERT INTO fornitori (nome, piva) VALUES ('Bassi', '12345678901')");
}

} // namespace

class TstNVIndirReso : public QObject
{
    Q_OBJECT

private slots:
    void addAndEdit();
    void addToSupplierDeletedElsewhere();
    void controlli_data();
    void controlli();
    void rigaElenco_data();
    void rigaElenco();
    void cancella_data();
    void cancella();
    void cancellazioneCondizionata();
    void saveRefusedByServer();
};

// Follows one address through its life: added, shown in the table, reopened, changed, then deleted
// elsewhere. The steps build on each other and on the same window, so their order matters.
void TstNVIndirReso::addAndEdit()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    Aperto a;
    QVERIFY(a.modulo->isVisible() && a.tabella->isVisible());
    QCOMPARE(a.tabella->rowCount(), 0);
    // The apostrophes and the backslash check that such characters survive both the write and the
    // reading back.
    const QStringList valori{
        "Magazzino d'Est", "Via dell'Orto 2\\b", "20121", "Milano", "MI", "Italia", "02 1", "02 2", "333",
        "reso@bassi.it"};
    QString titolo;
    modale.rispondi(compila(valori, &titolo));
    clicca(a.modulo, "pulsanteAggiungiIndirizzo");
    QCOMPARE(titolo, QString("Aggiungi indirizzo per reso merce"));
    // Entry 0 is the dialog itself, so the messages begin at index 1.
    QCOMPARE(modale.testi().mid(1), QStringList{"Indirizzo per il reso inserito"});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    const QList<QStringList> righe = db.campi("SELECT * FROM indirizzi_reso");
    QCOMPARE(righe.size(), 1);
    QCOMPARE(righe[0][1], QString("1"));
    QCOMPARE(righe[0].mid(2, 10), valori);
    // Saving also leaves a row in esiti. The address carries its gettone in the column esito, and
    // the joined row must name the table and the key of the new address.
    QCOMPARE(db.righe("SELECT e.tabella, e.chiave FROM indirizzi_reso r JOIN esiti e ON e.gettone=r.esito"),
             QStringList{"indirizzi_reso|1"});
    // The list text joins the parts with single spaces and puts the province in brackets.
    QCOMPARE(colonna(a.tabella, 1), QStringList{"Magazzino d'Est Via dell'Orto 2\\b 20121 Milano (MI)"});
    QCOMPARE(a.tabella->item(0, 6)->text(), QString("reso@bassi.it"));

    // opening it shows it back; saving changes it and keeps the creation stamp
    db.esegui("UPDATE indirizzi_reso SET data='2020-02-02'");
    a.tabella->selectRow(0);
    QStringList caricati;
    modale.svuota();
    // The fields are read before two of them are cleared, so caricati holds what the dialog loaded
    // and not what the test changed.
    modale.rispondi([&](QDialog* d) {
        titolo = d->windowTitle();
        for (const QString& nome : campiDialogo)
            caricati << campo(d, nome)->text();
        campo(d, "campoNome")->clear();
        campo(d, "campoProvincia")->clear();
        d->setResult(-1);
        clicca(d, "pulsante");
        return d->result();
    });
    clicca(a.modulo, "pulsanteVisualizzaIndirizzo");
    QCOMPARE(titolo, QString("Visualizza indirizzo per reso merce"));
    QCOMPARE(caricati, valori);
    QCOMPARE(modale.testi().mid(1), QStringList{"Indirizzo per il reso modificato e salvato!"});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    // The name and province are now empty and the date is the one set by hand above: an edit does
    // not renew the creation date.
    QCOMPARE(db.righe("SELECT nome, provincia, data FROM indirizzi_reso"), QStringList{"||2020-02-02"});
    // Empty parts vanish along with their space or brackets: without name and province, no leading
    // blank and no "()" remain.
    QCOMPARE(colonna(a.tabella, 1), QStringList{"Via dell'Orto 2\\b 20121 Milano"});

    // an address deleted elsewhere cannot be opened
    db.esegui("DELETE FROM indirizzi_reso");
    // The table has not been reloaded, so the row of the deleted address can still be selected;
    // that it is gone is noticed on opening.
    a.tabella->selectRow(0);
    modale.svuota();
    clicca(a.modulo, "pulsanteVisualizzaIndirizzo");
    QCOMPARE(modale.testi(), QStringList{"Indirizzo per il reso inesistente!"});
    // Reloading empties the table, hence nothing is selected and the same button now gives a
    // different message.
    a.modulo->visIndirizziReso();
    modale.svuota();
    clicca(a.modulo, "pulsanteVisualizzaIndirizzo");
    QCOMPARE(modale.testi(), QStringList{"Nessun indirizzo per il reso selezionato."});
}

// Another workstation deleted the open supplier with its addresses: a new
// address for it is refused, not left behind without its supplier.
void TstNVIndirReso::addToSupplierDeletedElsewhere()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    Aperto a;
    // Has to happen after the window is open, so that the form still works with key 1 although the
    // supplier no longer exists.
    db.esegui("DELETE FROM fornitori");
    modale.rispondi(compila({"", "Via Po 1"}));
    clicca(a.modulo, "pulsanteAggiungiIndirizzo");
    QCOMPARE(modale.testi().mid(1), QStringList{"Fornitore inesistente!"});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    // Neither the address nor its row in esiti may remain from the refused save.
    QCOMPARE(db.valore("SELECT COUNT(*) FROM indirizzi_reso"), QString("0"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM esiti"), QString("0"));
    auto* dialogo = a.finestra.findChild<NVDialogIndirReso*>("dialogIndirReso");
    QCOMPARE(campo(dialogo, "campoIndirizzo")->text(), QString("Via Po 1")); // left open as typed
}

void TstNVIndirReso::controlli_data()
{
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("messaggio");
    // The e-mail is wrong too, so this case also shows that the street is checked first.
    QTest::newRow("no street") << ""
                               << "X"
                               << "Devi inserire l'indirizzo per il reso";
    // Blanks are enough to count as a street, just as they are for a supplier's name.
    QTest::newRow("street of blanks") << "  "
                                      << ""
                                      << "Indirizzo per il reso inserito";
    QTest::newRow("e-mail with a capital") << "Via Po"
                                           << "Reso@bassi.it"
                                           << "Formato email errato";
    QTest::newRow("good e-mail") << "Via Po"
                                 << "reso@bassi.it"
                                 << "Indirizzo per il reso inserito";
}

void TstNVIndirReso::controlli()
{
    QFETCH(QString, indirizzo);
    QFETCH(QString, email);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    Aperto a;
    bool apertoDopo = false;
    // The function captures local variables by reference; this works because the click that runs
    // it returns before they go out of scope.
    modale.rispondi([&](QDialog* d) {
        campo(d, "campoIndirizzo")->setText(indirizzo);
        campo(d, "campoEmail")->setText(email);
        d->setResult(-1);
        // Makes the dialog visible, so that isVisible() after the click tells whether confirming
        // closed it. Otherwise it could be false for a refused input as well.
        d->show();
        clicca(d, "pulsante");
        apertoDopo = d->isVisible();
        if (apertoDopo)
            clicca(d, "pulsanteAnnulla"); // "Annulla" writes nothing
        return d->result();
    });
    clicca(a.modulo, "pulsanteAggiungiIndirizzo");
    const bool salvato = messaggio == "Indirizzo per il reso inserito";
    QCOMPARE(modale.testi().mid(1), QStringList{messaggio});
    // The dialog closes only on success; after a refused input it stays open for correction, and
    // the table and the database stay empty.
    QCOMPARE(apertoDopo, !salvato);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM indirizzi_reso"), salvato ? QString("1") : QString("0"));
    QCOMPARE(a.tabella->rowCount(), salvato ? 1 : 0);
}

void TstNVIndirReso::rigaElenco_data()
{
    // The columns campi and riga that the test fetches have to come from this helper, as none is
    // added here.
    NVTest::casiRigaReso();
}

void TstNVIndirReso::rigaElenco()
{
    QFETCH(QStringList, campi);
    QFETCH(QString, riga);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    db.esegui(QString("INSERT INTO indirizzi_reso (fornitoreID, nome, indirizzo, cap, citta, provincia, tel) VALUES "
                      "(1, '%1', '%2', '%3', '%4', '%5', '011')")
                  .arg(campi[0], campi[1], campi[2], campi[3], campi[4])
                  .toLatin1());
    // An address of supplier 2, which must not turn up in the list of supplier 1.
    db.esegui("INSERT INTO indirizzi_reso (fornitoreID, indirizzo) VALUES (2, 'di un altro')");
    FintoModale modale;
    Aperto a;
    QCOMPARE(colonna(a.tabella, 1), QStringList{riga});
    QCOMPARE(a.tabella->item(0, 3)->text(), QString("011"));
}

void TstNVIndirReso::cancella_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("ddt");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("deleted") << int(QMessageBox::Yes) << false << false << "Indirizzo per il reso cancellato!";
    QTest::newRow("answer no") << int(QMessageBox::No) << false << false << "";
    // 0 is neither Yes nor No and stands for a box closed without an answer; it must count as a
    // refusal.
    QTest::newRow("box closed") << 0 << false << false << "";
    QTest::newRow("used by a D.D.T.") << int(QMessageBox::Yes) << true << false
                                      << "Non posso cancellare l'indirizzo per il reso poichè\nsono presenti "
                                         "documenti di trasporto che lo usano.";
    QTest::newRow("D.D.T. section open") << int(QMessageBox::Yes) << false << true
                                         << "Un'altro utente sta occupando questo indirizzo per il reso,\nnon posso "
                                            "cancellare l'indirizzo per il reso adesso. Riprova più tardi.";
}

void TstNVIndirReso::cancella()
{
    QFETCH(int, risposta);
    QFETCH(bool, ddt);
    QFETCH(bool, lock);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    db.esegui("INSERT INTO indirizzi_reso (fornitoreID, indirizzo) VALUES (1, 'Via Po 1'), (1, 'Via Roma 2')");
    if (ddt)
        db.esegui("INSERT INTO bolle (fornitoreID, indir_resoID) VALUES (1, 1)");
    // The second connection is opened in every case but takes the lock only when the case asks for
    // it. It lives until the end of the test, so the lock is still held during the deletion.
    auto altra = db.altraPostazione();
    if (lock)
        QVERIFY(db.prendiLock(*altra, ".bolle"));
    FintoModale modale;
    Aperto a;
    modale.svuota();
    // With no row selected the button gives a message and asks nothing.
    clicca(a.modulo, "pulsanteCancellaIndirizzo");
    QCOMPARE(modale.testi(), QStringList{"Nessun indirizzo per il reso selezionato."});
    a.tabella->selectRow(0);
    QCOMPARE(a.tabella->item(0, 0)->text(), QString("1"));
    // Drops that message, so that entry 0 is the question in the checks below.
    modale.svuota();
    modale.rispondi(risposta);
    clicca(a.modulo, "pulsanteCancellaIndirizzo");
    QCOMPARE(modale.visti()[0].testo, QString("Vuoi veramente cancellare l'indirizzo per il reso?"));
    QCOMPARE(modale.testi().mid(1), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    const bool cancellato = messaggio == "Indirizzo per il reso cancellato!";
    // Deleting key 1 must leave the supplier's other address alone; in the remaining cases both
    // rows stay.
    QCOMPARE(db.righe("SELECT indirizzo FROM indirizzi_reso ORDER BY indir_resoID"),
             cancellato ? QStringList{"Via Roma 2"} : QStringList({"Via Po 1", "Via Roma 2"}));
    QCOMPARE(a.tabella->rowCount(), cancellato ? 1 : 2);
    // The lock connection is closed whichever way the attempt ended, also after a "no".
    QVERIFY(!a.finestra.sqlLock->isConnesso());
}

// A D.D.T. saved by another workstation after the checks still keeps the address.
void TstNVIndirReso::cancellazioneCondizionata()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO indirizzi_reso (fornitoreID, indirizzo) VALUES (1, 'a'), (1, 'b')");
    db.esegui("INSERT INTO bolle (fornitoreID, indir_resoID) VALUES (1, 1)");
    FintoModale modale;
    NVsql sql(nullptr);
    // The statement is run without the form's checks. It succeeds yet deletes 0 rows, because
    // bolle refers to address 1; address 2 is used by no document and goes. The caller therefore
    // has to read the row count to know the outcome.
    QVERIFY(sql.esegui(NVFornitore::istruzioneCancellazioneReso("1")));
    QCOMPARE(sql.getRighe(), 0);
    QVERIFY(sql.esegui(NVFornitore::istruzioneCancellazioneReso("2")));
    QCOMPARE(sql.getRighe(), 1);
}

void TstNVIndirReso::saveRefusedByServer()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    // Comes after preparaDb and concerns just the address table, so the supplier can still be
    // opened and the refusal strikes only when the address is saved.
    QVERIFY(db.rifiutaScritture("indirizzi_reso"));
    FintoModale modale;
    modale.attendiErrore();
    Aperto a;
    bool apertoDopo = false;
    QString indirizzoDopo;
    modale.rispondi([&](QDialog* d) {
        campo(d, "campoIndirizzo")->setText("Via d'Oro 1");
        d->setResult(-1);
        d->show();
        clicca(d, "pulsante");
        apertoDopo = d->isVisible();
        indirizzoDopo = campo(d, "campoIndirizzo")->text();
        // A refused save leaves the dialog open, so it is closed here by its cancel button, after
        // its state and text have been noted.
        if (apertoDopo)
            clicca(d, "pulsanteAnnulla");
        return d->result();
    });
    clicca(a.modulo, "pulsanteAggiungiIndirizzo");
    // The dialog and the error box; a success message would make three.
    QCOMPARE(modale.testi().size(), 2);
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    QCOMPARE(modale.ultimo().testo, NVTest::queryErrata);
    QVERIFY(apertoDopo);
    QCOMPARE(indirizzoDopo, QString("Via d'Oro 1"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM indirizzi_reso"), QString("0"));
}

QTEST_MAIN(TstNVIndirReso)
#include "tst_nvindirreso.moc"
