/*
 * Drives the main window of a shop program through its slots, buttons and menu actions, and checks
 * which screen, message and database locks result. A section such as invoices or loading is
 * guarded by named server locks held on the window's lock connection, sqlLock; the tests read
 * their holders from outside with IS_USED_LOCK. Each test builds its own NVTestDb, fills it,
 * creates a FintoModale that records and answers the dialogs, and then the window, in that order.
 * The _data functions supply the slots by name, and the test bodies call them with invokeMethod.
 * Because the server frees the locks of a closed session a little later, such checks poll up to
 * NVTest::limiteEvento.
 */
#include "FintoModale.h"
#include "NVBarra.h"
#include "NVFattura.h"
#include "NVFinestra.h"
#include "NVGrigliaBol.h"
#include "NVGrigliaCli.h"
#include "NVGrigliaFat.h"
#include "NVGrigliaFor.h"
#include "NVGrigliaOpt.h"
#include "NVGrigliaSca.h"
#include "NVGrigliaSer.h"
#include "NVGrigliaTipoArt.h"
#include "NVMainMenu.h"
#include "NVPostazione.h"
#include "NVScarico.h"
#include "NVTabellaMagazzino.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <thread>

namespace {

// The order matters: titolari() returns its answers in this order and sezioneOccupata() places the
// expected holder with indexOf(). A lock's full name is the database name followed by one of these
// suffixes.
const QStringList suffissi = {".bolle", ".fatture", ".scadenze", ".carico", ".articoli"};

// Tables and company, and a paid deadline of this month: the deadline list
// is never empty, and no reminder shows at start-up.
bool preparaDb(NVTestDb& db)
{
    // The date comes from the program's own notion of today and not from the server's CURDATE(),
    // in the ISO form that an SQL date literal takes.
    const QByteArray oggi = NVTempo::oggi().toString(Qt::ISODate).toLatin1();
    return db.pronto() &&
           db.esegui("INSERT INTO scadenze (descrizione, stato, data_scadenza) VALUES ('Affitto', 1, '" + oggi + "')");
}

// Gives the session id of the lock's holder, or a null field when the lock is free. The question
// goes through the test's own connection, so it tells what the server sees, whatever the window
// believes.
NVCampoLetto lockUsato(const NVTestDb& db, const QString& suffisso)
{
    // User locks are shared by the whole server and not by one database; the database name in
    // front keeps the locks of different test databases apart.
    return db.valore("SELECT IS_USED_LOCK('" + db.nome().toLatin1() + suffisso.toLatin1() + "')");
}

// The holders of the five locks: "" for a free one.
QStringList titolari(const NVTestDb& db)
{
    QStringList elenco;
    for (const QString& s : suffissi) {
        // One query per lock, so the list is not a snapshot of a single instant. Callers that wait
        // for a change repeat the whole call.
        const NVCampoLetto chi = lockUsato(db, s);
        // A free lock gives an empty text, so "all free" compares equal to
        // QStringList(suffissi.size()), a list of five empty strings. With invoices held by
        // session 12 the result is "", "12", "", "", "".
        elenco << (chi.isNull() ? QString() : chi.testo());
    }
    return elenco;
}

// Lists the piece with that key (created when missing, loaded today, of
// supplier 1) in the warehouse view and selects its row.
void scegliPezzo(NVTestDb& db, NVFinestra& finestra, const QString& chiave)
{
    // IGNORE lets the helper run whether or not the supplier exists already, as it may when the
    // test has inserted one itself.
    db.esegui("INSERT IGNORE INTO fornitori (fornitoreID, nome) VALUES (1, 'Pelletterie')");
    // A piece inserted earlier by the test keeps its other columns, such as the type and the sold
    // state that modifica() sets for key 7; the UPDATE below changes just the supplier and the two
    // dates.
    db.esegui("INSERT IGNORE INTO articoli (articoloID) VALUES (" + chiave.toLatin1() + ")");
    db.esegui("UPDATE articoli SET fornitoreID=1, data=CURDATE(), data_sr=CURDATE() WHERE articoloID=" +
              chiave.toLatin1());
    auto* scarico = finestra.findChild<NVScarico*>("scarico");
    // The listing is run again because the piece may have been added after the view was opened. It
    // runs in whatever state the caller's slot left the view, so a sold piece needs vendutaMerce
    // first.
    scarico->visMagazzino();
    // On a mismatch QCOMPARE records the failure and leaves this helper alone; the calling test
    // function goes on from the line after the call.
    QCOMPARE(scarico->tabella->rowCount(), 1);
    scarico->tabella->selectRow(0);
}

// Puts one row with the key in column 0 of a grid's table and makes it current.
void scegliRiga(QTableWidget* tabella, const QString& chiave)
{
    // A table without columns would ignore setItem(), so there must be at least one; a table that
    // has more keeps them.
    tabella->setColumnCount(qMax(1, tabella->columnCount()));
    tabella->setRowCount(1);
    // The table takes ownership of the item and deletes the one it replaces. The row exists in the
    // widget alone: nothing is written to the database, so the key may belong to no record.
    tabella->setItem(0, 0, new QTableWidgetItem(chiave));
    tabella->setCurrentCell(0, 0);
}

// CONNECTION_ID() answers for the session that asks, so the query has to go through the very
// connection whose id is wanted. The text can be compared with the holders from titolari() and
// used in a KILL.
QString idConnessione(NVConnessione& conn)
{
    conn.invia("SELECT CONNECTION_ID()");
    return conn.risultato().primoCampo();
}

// False both for a hidden screen and for a name that no child bears. isVisible() also needs the
// window itself to be shown, which is why the tests call show() before they look.
bool visibile(NVFinestra& finestra, const char* schermata)
{
    auto* w = finestra.findChild<QWidget*>(schermata);
    return w && w->isVisible();
}

// A row of cases whose first column is the slot and every other a text.
template <class... T> QTestData& caso(const char* nome, const char* slot, const T&... testi)
{
    // The fold appends the texts from left to right: caso("sole", "addFondo", "moduloOpzione",
    // "Inserisci", "x") adds one QByteArray and then three QStrings. The conversions are explicit
    // because Qt Test requires the type of each value to match its addColumn().
    return ((QTest::newRow(nome) << QByteArray(slot)) << ... << QString(testi));
}

// A row of cases on a list: the slot that lists it, the command tried
// there, the list and the text of the box.
QTestData& suElenco(const char* nome, const char* elenco, const char* slot, const char* griglia, const char* testo)
{
    // The row is returned so that a caller with one more column can go on appending, as
    // inesistente_data() does with its bool.
    return QTest::newRow(nome) << QByteArray(elenco) << QByteArray(slot) << QString(griglia) << QString(testo);
}

} // namespace

// Qt Test runs the private slots in their declared order and calls X_data() before X(), once to
// build the table; X() then runs once per row. The fixture has no members, so nothing passes from
// one test to the next through it.
class TstNVSezioni : public QObject
{
    Q_OBJECT

private slots:
    void sezioneOccupata_data();
    void sezioneOccupata();
    void tipologiaDuranteCarico();
    void chiusuraConSezione();
    void connessioneMancante_data();
    void connessioneMancante();
    void senzaPrerequisiti_data();
    void senzaPrerequisiti();
    void fatturaPiuRecente();
    void nessunaSelezione_data();
    void nessunaSelezione();
    void inesistente_data();
    void inesistente();
    void modifica_data();
    void modifica();
    void elenchi_data();
    void elenchi();
    void nuovoRecord_data();
    void nuovoRecord();
    void magazzino();
    void comandi();
    void comandiDelMenu();
    void connessioneLockPersa();
    void moduloApertoAVita();
};

// A row names the command (slot), the one lock another session holds (tenuto), the locks the
// command owns once it succeeds (presi), the refusal text, the SQL to run first, the grid that
// needs a chosen row and the screen that should open. An empty griglia means that the command
// works without a selection.
void TstNVSezioni::sezioneOccupata_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("tenuto");
    QTest::addColumn<QStringList>("presi");
    QTest::addColumn<QString>("rifiuto");
    QTest::addColumn<QByteArrayList>("preparazione");
    QTest::addColumn<QString>("griglia");
    QTest::addColumn<QString>("schermata");
    const QString fatture = "La sezione fatture è occupata da un'altro utente.\nRiprova più tardi.";
    // A new invoice of a year with invoices asks no first number.
    const QByteArray fatturaDellAnno = "INSERT INTO fatture (clienteID, numero, anno) VALUES (1, 1, YEAR(CURDATE()))";
    // Likewise a new D.D.T.
    const QByteArray bollaDellAnno = "INSERT INTO bolle (fornitoreID, numero, anno) VALUES (1, 1, YEAR(CURDATE()))";
    const QString bolle = "La sezione documenti di trasporto è occupata da un'altro utente.\nRiprova più tardi.";
    const QString magazzino = "Il magazzino è occupato da un'altro utente.\nRiprova più tardi.";
    // Loading goods needs a supplier and an article type; with either missing the command would
    // stop at another message, the one senzaPrerequisiti() expects, before this test could see the
    // refusal.
    const QByteArrayList carico = {"INSERT INTO fornitori (nome) VALUES ('Verdi')",
                                   "INSERT INTO tipi_articolo (descrizione) VALUES ('Scarpe')"};
    QTest::newRow("addFattura") << QByteArray("addFattura") << QString(".fatture") << QStringList{".fatture"} << fatture
                                << QByteArrayList{"INSERT INTO clienti (nome) VALUES ('Bianchi')", fatturaDellAnno}
                                << QString() << QString("moduloFattura");
    // The invoice gets the fixed key 1 because the test puts "1" in the grid as the chosen row.
    QTest::newRow("editFattura") << QByteArray("editFattura") << QString(".fatture") << QStringList{".fatture"}
                                 << fatture
                                 << QByteArrayList{"INSERT INTO clienti (nome) VALUES ('Bianchi')",
                                                   "INSERT INTO fatture (fatturaID, clienteID) VALUES (1, 1)"}
                                 << QString("grigliaFat") << QString("moduloFattura");
    QTest::newRow("addBolla") << QByteArray("addBolla") << QString(".bolle") << QStringList{".bolle"} << bolle
                              << QByteArrayList{"INSERT INTO fornitori (nome) VALUES ('Verdi')", bollaDellAnno}
                              << QString() << QString("moduloBolla");
    QTest::newRow("editBolla") << QByteArray("editBolla") << QString(".bolle") << QStringList{".bolle"} << bolle
                               << QByteArrayList{"INSERT INTO bolle (bollaID) VALUES (1)"} << QString("grigliaBol")
                               << QString("moduloBolla");
    QTest::newRow("addScadenza") << QByteArray("addScadenza") << QString(".scadenze") << QStringList{".scadenze"}
                                 << QString("La sezione scadenze è occupata da un'altro utente.\nRiprova più tardi.")
                                 << QByteArrayList{} << QString() << QString("moduloScadenza");
    // Loading takes two locks, so it gets two rows, with one or the other held elsewhere. Both
    // must refuse, and the test then finds the remaining lock free: a half-taken pair is not kept.
    QTest::newRow("addMerce, .carico held")
        << QByteArray("addMerce") << QString(".carico") << QStringList{".carico", ".articoli"} << magazzino << carico
        << QString() << QString("carico");
    QTest::newRow("addMerce, .articoli held")
        << QByteArray("addMerce") << QString(".articoli") << QStringList{".carico", ".articoli"} << magazzino << carico
        << QString() << QString("carico");
}

// Runs one command twice. While another session holds the lock it must be refused, leaving the
// window on the main menu with its lock connection closed; after that session has been killed, the
// same command must open its screen and own its locks, and a switch to another list must free
// them.
void TstNVSezioni::sezioneOccupata()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, tenuto);
    QFETCH(QStringList, presi);
    QFETCH(QString, rifiuto);
    QFETCH(QByteArrayList, preparazione);
    QFETCH(QString, griglia);
    QFETCH(QString, schermata);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    for (const QByteArray& istruzione : preparazione)
        db.esegui(istruzione);
    // Declared before the window, the recorder is there while the window is built and, since
    // locals are destroyed in reverse order, still there while the window is torn down.
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    finestra.menuPrincipale();
    // The row is placed straight into the grid's table, without opening the list; the command then
    // reads key 1 from it.
    if (!griglia.isEmpty())
        scegliRiga(finestra.findChild<QWidget*>(griglia)->findChild<QTableWidget*>("tabella"), "1");

    auto altra = db.altraPostazione();
    // The id is read before the lock is taken. It serves twice: as the expected holder and as the
    // target of the KILL.
    const QString altro = idConnessione(*altra);
    // With a timeout of 0 GET_LOCK answers at once, 1 when taken and 0 when somebody else has it.
    // The check for "1" below makes sure the section really is busy before the window tries it.
    QVERIFY(altra->invia("SELECT GET_LOCK('" + db.nome().toLatin1() + tenuto.toLatin1() + "',0)"));
    QCOMPARE(altra->risultato().primoCampo(), QString("1"));

    // Sender and receiver live in the same thread, so the slot has finished, dialogs included,
    // when invokeMethod() returns. It returns false when no slot of that name exists, which
    // catches a wrong name in the data table.
    QVERIFY(QMetaObject::invokeMethod(&finestra, slot.constData()));
    QCOMPARE(modale.testi(), QStringList({rifiuto}));
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QVERIFY(finestra.mainMenu->isVisible());
    QVERIFY(!visibile(finestra, qPrintable(schermata)));
    QVERIFY(finestra.barra->pulsanteEsci->isVisible());
    // A refusal closes the lock connection as well, so no idle session remains and a lock already
    // taken goes with it.
    QVERIFY(!finestra.sqlLock->isConnesso());
    // Expects the other session at the position of its lock and nobody elsewhere: for ".scadenze",
    // index 2, and session 12 this is "", "", "12", "", "".
    QStringList attesi(suffissi.size());
    attesi[suffissi.indexOf(tenuto)] = altro;
    QTRY_COMPARE_WITH_TIMEOUT(titolari(db), attesi, NVTest::limiteEvento);

    // The other workstation goes away: the section is free again.
    db.esegui("KILL " + altro.toLatin1());
    // KILL returns before the server has ended the session. Without this wait the second attempt
    // could still meet the old lock and be refused.
    QTRY_COMPARE_WITH_TIMEOUT(titolari(db), QStringList(suffissi.size()), NVTest::limiteEvento);
    // Drops the refusal recorded above, so that an empty list below means that the second attempt
    // showed no dialog.
    modale.svuota();
    QVERIFY(QMetaObject::invokeMethod(&finestra, slot.constData()));
    QVERIFY(modale.visti().isEmpty());
    QVERIFY(visibile(finestra, qPrintable(schermata)));
    QVERIFY(!finestra.mainMenu->isVisible());
    QVERIFY(finestra.sqlLock->isConnesso());
    QCOMPARE(finestra.barra->pulsanteMenuPrincipale->x(), 400);
    // A value here means that some session holds the lock; since all five were seen free just
    // before the command, the holder is the window. For addMerce both .carico and .articoli are
    // looked at.
    for (const QString& s : presi)
        QVERIFY2(lockUsato(db, s).isValore(), qPrintable(s));

    // Any switch gives every section back.
    finestra.visScadenze();
    QVERIFY(!finestra.sqlLock->isConnesso());
    // Closing the connection on this side does not free the lock at the same instant on the
    // server, hence the polling even after isConnesso() is false.
    QTRY_COMPARE_WITH_TIMEOUT(titolari(db), QStringList(suffissi.size()), NVTest::limiteEvento);
    QVERIFY(modale.visti().isEmpty());
}

// Editing an article type is refused while another session holds .carico, and works once that lock
// is free. Unlike the commands in sezioneOccupata(), this one takes no lock of its own when it
// succeeds.
void TstNVSezioni::tipologiaDuranteCarico()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    db.esegui("INSERT INTO tipi_articolo (tipo_articoloID, descrizione) VALUES (1, 'Scarpe')");
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    finestra.visTipoArt();
    auto* griglia = finestra.findChild<NVGrigliaTipoArt*>("grigliaTipoArt");
    // The row is chosen after visTipoArt(), so that whatever the listing does to the table cannot
    // replace it.
    scegliRiga(griglia->tabella, "1");
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia("SELECT GET_LOCK('" + db.nome().toLatin1() + ".carico',0)"));
    // The answer is not compared here; if the lock had not been obtained, editTipoArt() would not
    // give the refusal expected below.
    altra->scartaRisultato();
    finestra.editTipoArt();
    QCOMPARE(modale.testi(), QStringList({"Un'altro utente sta occupando la sezione tipologia articoli,\nnon posso "
                                          "modificare la tipologia adesso. Riprova più tardi."}));
    QVERIFY(finestra.mainMenu->isVisible());
    QVERIFY(!finestra.sqlLock->isConnesso());

    altra->chiudi();
    // Waits for a null holder, meaning that the server has noticed the closed session. Trying
    // earlier could bring the same refusal again.
    QTRY_COMPARE_WITH_TIMEOUT(lockUsato(db, ".carico"), NVCampoLetto::nullo(), NVTest::limiteEvento);
    modale.svuota();
    // The refusal ended on the main menu, so the list is opened and the row chosen afresh before
    // the second attempt.
    finestra.visTipoArt();
    scegliRiga(griglia->tabella, "1");
    finestra.editTipoArt();
    QVERIFY(modale.visti().isEmpty());
    QVERIFY(visibile(finestra, "moduloTipoArticolo"));
    auto* modulo = finestra.findChild<QWidget*>("moduloTipoArticolo");
    QCOMPARE(modulo->findChild<QPushButton*>("pulsante")->text(), QString("Salva modifiche"));
    // The titles in these tests end in a space, and QCOMPARE compares the whole text, so the space
    // counts.
    QCOMPARE(modulo->findChild<QGroupBox*>("gruppo")->title(), QString("Visualizza tipologia articoli "));
    // Only tested, never held.
    QCOMPARE(titolari(db), QStringList(suffissi.size()));
    QVERIFY(!finestra.sqlLock->isConnesso());
}

// The section locks end with the lock connection when the program ends.
void TstNVSezioni::chiusuraConSezione()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    db.esegui("INSERT INTO fornitori (nome) VALUES ('Verdi')");
    db.esegui("INSERT INTO tipi_articolo (descrizione) VALUES ('Scarpe')");
    // Created outside the inner block, so it outlives the window and also records a dialog shown
    // while the window is being destroyed.
    FintoModale modale;
    {
        // The window lives just in this block: leaving it destroys the window, which stands for
        // the end of the program, while the database stays open to look at the locks.
        NVFinestra finestra;
        finestra.show();
        finestra.addMerce();
        QVERIFY(visibile(finestra, "carico"));
        QVERIFY(lockUsato(db, ".carico").isValore());
        QVERIFY(lockUsato(db, ".articoli").isValore());
    }
    QTRY_COMPARE_WITH_TIMEOUT(titolari(db), QStringList(suffissi.size()), NVTest::limiteEvento);
    QVERIFY(modale.visti().isEmpty());
}

// The two editing commands name a grid because they need a chosen row: without one they would stop
// at the no-selection message and not reach the lock connection.
void TstNVSezioni::connessioneMancante_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("griglia");
    QTest::newRow("addFattura") << QByteArray("addFattura") << QString();
    QTest::newRow("editFattura") << QByteArray("editFattura") << QString("grigliaFat");
    QTest::newRow("addBolla") << QByteArray("addBolla") << QString();
    QTest::newRow("addScadenza") << QByteArray("addScadenza") << QString();
    QTest::newRow("addMerce") << QByteArray("addMerce") << QString();
    QTest::newRow("editTipoArt") << QByteArray("editTipoArt") << QString("grigliaTipoArt");
}

// A lock connection that cannot be opened is reported once, as a connection
// error, and not a second time as a busy section. The server drops the
// program's connections, idle ones included, and the database is gone.
void TstNVSezioni::connessioneMancante()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, griglia);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    modale.attendiErrore();
    NVFinestra finestra;
    finestra.show();
    if (!griglia.isEmpty())
        scegliRiga(finestra.findChild<QWidget*>(griglia)->findChild<QTableWidget*>("tabella"), "1");
    // Picks the sessions working on this test database except the one that runs the query; without
    // that exception the test would kill its own connection and could not go on to the DROP.
    for (const QString& id :
         db.righe("SELECT ID FROM information_schema.PROCESSLIST WHERE DB=DATABASE() AND ID<>CONNECTION_ID()"))
        db.esegui("KILL " + id.toLatin1());
    // Killing the sessions alone would let the program connect again. With the database gone, a
    // new connection that names it is refused, which is the failure the command has to report.
    db.esegui("DROP DATABASE `" + db.nome().toLatin1() + "`");
    QVERIFY(QMetaObject::invokeMethod(&finestra, slot.constData()));
    // The comparison is with the whole list, so a second message, such as the one for a busy
    // section, would make it fail.
    QCOMPARE(modale.testi(), QStringList({"Errore di connessione al database!"}));
    QVERIFY(finestra.mainMenu->isVisible());
    QVERIFY(!finestra.sqlLock->isConnesso());
}

// The two loading rows each insert one of the two records that loading needs, so the message must
// name the one that is missing. The other two rows start with neither customers nor suppliers.
void TstNVSezioni::senzaPrerequisiti_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QByteArrayList>("preparazione");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("invoice without customers")
        << QByteArray("addFattura") << QByteArrayList{}
        << QString("Nessun cliente trovato!\nPer creare una fattura\nè necessario inserire almeno un cliente!");
    QTest::newRow("D.D.T. without suppliers")
        << QByteArray("addBolla") << QByteArrayList{}
        << QString("Nessun fornitore trovato!\nPer creare un documento di trasporto\nè "
                   "necessario inserire almeno un fornitore!");
    QTest::newRow("loading without suppliers")
        << QByteArray("addMerce") << QByteArrayList{"INSERT INTO tipi_articolo (descrizione) VALUES ('Scarpe')"}
        << QString("Nessun fornitore trovato!\nPer caricare la merce è necessario inserire\nalmeno un fornitore!");
    QTest::newRow("loading without article types")
        << QByteArray("addMerce") << QByteArrayList{"INSERT INTO fornitori (nome) VALUES ('Verdi')"}
        << QString(
               "Nessuna tipologia di articoli trovata!\nPer caricare la merce è necessario creare prima\nun tipo di "
               "articolo!");
}

void TstNVSezioni::senzaPrerequisiti()
{
    QFETCH(QByteArray, slot);
    QFETCH(QByteArrayList, preparazione);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    for (const QByteArray& istruzione : preparazione)
        db.esegui(istruzione);
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    // The message waits with no section held.
    QStringList duranteIlMessaggio;
    // The function runs in place of the user while the slot is still waiting on its dialog, which
    // is the moment to see whether a lock is held. It captures by reference, so the list and db
    // must outlive the call below.
    modale.rispondi([&](QDialog*) {
        duranteIlMessaggio = titolari(db);
        return int(QMessageBox::Ok);
    });
    QVERIFY(QMetaObject::invokeMethod(&finestra, slot.constData()));
    QCOMPARE(modale.testi(), QStringList({messaggio}));
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    // Proves two things: five empty entries mean that no lock was held during the message, and a
    // callback that had not run would have left a list with no entries, which is not equal.
    QCOMPARE(duranteIlMessaggio, QStringList(suffissi.size()));
    QVERIFY(finestra.mainMenu->isVisible());
    QVERIFY(!finestra.sqlLock->isConnesso());
}

// Opens an older invoice, the latest one, the older one again and then a new one, all in the same
// form object. The older one must be read-only, and the form must change its state at each opening
// and not carry over the last one.
void TstNVSezioni::fatturaPiuRecente()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    db.esegui("INSERT INTO clienti (nome) VALUES ('Bianchi')");
    // Both invoices belong to one year and their keys equal their numbers, so invoice 2 is the
    // latest and invoice 1 is the older one.
    db.esegui("INSERT INTO fatture (fatturaID, clienteID, numero, anno) VALUES (1, 1, 1, 2025), (2, 1, 2, 2025)");
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    auto* modulo = finestra.findChild<NVFattura*>("moduloFattura");
    // The widgets that have to be enabled or disabled together; the two context actions and the
    // print button are looked at separately in stato().
    const QList<QWidget*> modifiche = {
        modulo->pulsanteTotali,  modulo->pulsanteAggiungi, modulo->pulsante,   modulo->pulsanteInserisciStampa,
        modulo->pulsanteEscludi, modulo->pulsanteOggi,     modulo->editNumero, modulo->gruppo,
        modulo->editTipologia,   modulo->editScontrino,    modulo->editNote,   modulo->tabellaRighe};
    // Returns the name of the first control in the wrong state, or an empty string when all agree.
    // Comparing that with QString() makes a failure print which control it was.
    auto stato = [&](bool abilitato) {
        for (QWidget* w : modifiche) {
            if (w->isEnabled() != abilitato)
                return w->objectName();
        }
        // Actions are not widgets, so they cannot be in the list above.
        if (modulo->azioneRigheExtra->isEnabled() != abilitato || modulo->azioneServizi->isEnabled() != abilitato)
            return QString("context actions");
        // The print button works the other way round: it is shown exactly when the form is
        // read-only, so being equal to abilitato is the wrong state. isVisibleTo(modulo) asks for
        // the button's own setting, even if the form is hidden at that time.
        if (modulo->pulsanteStampa->isVisibleTo(modulo) == abilitato)
            return QString("pulsanteStampa");
        return QString();
    };
    auto* griglia = finestra.findChild<NVGrigliaFat*>("grigliaFat");

    finestra.visFatture();
    scegliRiga(griglia->tabella, "1");
    finestra.editFattura();
    QVERIFY(modulo->isVisible());
    // Mode 1 is the form on an existing invoice; addFattura() below leaves it in mode 0.
    QVERIFY(modulo->isModo(1));
    QCOMPARE(modulo->getFatturaID(), QString("1"));
    QCOMPARE(stato(false), QString());

    finestra.visFatture();
    scegliRiga(griglia->tabella, "2");
    finestra.editFattura();
    QCOMPARE(stato(true), QString());

    // Puts the form back into its read-only state first; otherwise the new invoice would find the
    // controls already enabled by invoice 2, and the last check would prove nothing.
    finestra.visFatture();
    scegliRiga(griglia->tabella, "1");
    finestra.editFattura();
    QCOMPARE(stato(false), QString());
    // The answer has to be ready before addFattura(), because the dialog opens and is answered
    // inside that call.
    modale.rispondi(QDialog::Rejected); // the first invoice of the year: its number is not given
    finestra.addFattura();
    QVERIFY(modulo->isModo(0));
    QCOMPARE(stato(true), QString());
    QCOMPARE(modale.testi(), QStringList{""});
}

// A row names the slot that opens the list, the command tried there, the list and the message.
// Colours, soles, heels and seasons share editOpzione and grigliaOpt, so their four texts show
// that the window knows which of them is open. Suppliers come twice, once for the form and once
// for their stock.
void TstNVSezioni::nessunaSelezione_data()
{
    QTest::addColumn<QByteArray>("elenco");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("griglia");
    QTest::addColumn<QString>("messaggio");
    suElenco("customers", "visClienti", "editCliente", "grigliaCli", "Nessun cliente selezionato.");
    suElenco("suppliers", "visFornitori", "editFornitore", "grigliaFor", "Nessun fornitore selezionato.");
    suElenco("supplier's stock", "visFornitori", "scaricoMerceFor", "grigliaFor", "Nessun fornitore selezionato.");
    suElenco("services", "visServizi", "editServizio", "grigliaSer", "Nessun servizio selezionato.");
    suElenco("colours", "visColori", "editOpzione", "grigliaOpt", "Nessun colore selezionato.");
    suElenco("soles", "visFondi", "editOpzione", "grigliaOpt", "Nessun fondo selezionato.");
    suElenco("heels", "visTacchi", "editOpzione", "grigliaOpt", "Nessun tacco selezionato.");
    suElenco("seasons", "visStagioni", "editOpzione", "grigliaOpt", "Nessuna stagione selezionata.");
    suElenco("article types", "visTipoArt", "editTipoArt", "grigliaTipoArt",
             "Nessuna tipologia di articoli selezionata.");
    suElenco("deadlines", "visScadenze", "editScadenza", "grigliaSca", "Nessuna scadenza selezionata.");
    suElenco("invoices", "visFatture", "editFattura", "grigliaFat", "Nessuna fattura selezionata.");
    suElenco("D.D.T.s", "visBolle", "editBolla", "grigliaBol", "Nessun documento di trasporto selezionato.");
    suElenco("warehouse", "scaricoMerce", "editArticolo", "scarico", "Nessun articolo selezionato.");
}

// Opens a list and runs its command with no row chosen. The command must explain itself, leave the
// list on the screen and hold no lock connection.
void TstNVSezioni::nessunaSelezione()
{
    QFETCH(QByteArray, elenco);
    QFETCH(QByteArray, slot);
    QFETCH(QString, griglia);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    QVERIFY(QMetaObject::invokeMethod(&finestra, elenco.constData()));
    modale.svuota(); // a list may report an empty search
    QVERIFY(QMetaObject::invokeMethod(&finestra, slot.constData()));
    QCOMPARE(modale.testi(), QStringList({messaggio}));
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QVERIFY(visibile(finestra, qPrintable(griglia)));
    QVERIFY(!finestra.sqlLock->isConnesso());
}

// The key in the chosen row belongs to no record. restaElenco tells whether the list is still
// shown after the message: article types, deadlines, invoices and D.D.T.s leave it, the others
// stay.
void TstNVSezioni::inesistente_data()
{
    QTest::addColumn<QByteArray>("elenco");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("griglia");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<bool>("restaElenco");
    suElenco("customer", "visClienti", "editCliente", "grigliaCli", "Cliente inesistente!") << true;
    suElenco("supplier", "visFornitori", "editFornitore", "grigliaFor", "Fornitore inesistente!") << true;
    suElenco("service", "visServizi", "editServizio", "grigliaSer", "Servizio inesistente!") << true;
    suElenco("colour", "visColori", "editOpzione", "grigliaOpt", "Colore inesistente!") << true;
    suElenco("season", "visStagioni", "editOpzione", "grigliaOpt", "Stagione inesistente!") << true;
    suElenco("piece", "scaricoMerce", "editArticolo", "scarico", "Articolo inesistente!") << true;
    suElenco("article type", "visTipoArt", "editTipoArt", "grigliaTipoArt", "Tipologia di articolo inesistente!")
        << false;
    suElenco("deadline", "visScadenze", "editScadenza", "grigliaSca", "Scadenza inesistente!") << false;
    suElenco("invoice", "visFatture", "editFattura", "grigliaFat", "Fattura inesistente!") << false;
    suElenco("D.D.T.", "visBolle", "editBolla", "grigliaBol", "Documento di trasporto inesistente!") << false;
}

void TstNVSezioni::inesistente()
{
    QFETCH(QByteArray, elenco);
    QFETCH(QByteArray, slot);
    QFETCH(QString, griglia);
    QFETCH(QString, messaggio);
    QFETCH(bool, restaElenco);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    QVERIFY(QMetaObject::invokeMethod(&finestra, elenco.constData()));
    modale.svuota(); // a list may report an empty search
    // The warehouse view is filled from the database, so the piece must exist to be listed;
    // deleting it afterwards leaves a selected row whose record is gone. In the other grids a
    // made-up row with key 42 does the same.
    if (griglia == "scarico") {
        scegliPezzo(db, finestra, "42");
        db.esegui("DELETE FROM articoli WHERE articoloID=42");
    } else {
        auto* tabella = finestra.findChild<QWidget*>(griglia)->findChild<QTableWidget*>("tabella");
        scegliRiga(tabella, "42");
        // scegliRiga() sets the current cell; this selects the whole row too, so the choice holds
        // whether a command looks at the current row or at the selection.
        tabella->selectRow(0);
    }
    // No record waits behind a message with its section held.
    QStringList duranteIlMessaggio;
    modale.rispondi([&](QDialog*) {
        // Reads the locks while the message is still open. A section held here would stay closed
        // to other workstations until the user pressed the button.
        duranteIlMessaggio = titolari(db);
        return int(QMessageBox::Ok);
    });
    QVERIFY(QMetaObject::invokeMethod(&finestra, slot.constData()));
    QCOMPARE(modale.testi(), QStringList({messaggio}));
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    QCOMPARE(duranteIlMessaggio, QStringList(suffissi.size()));
    QCOMPARE(visibile(finestra, qPrintable(griglia)), restaElenco);
    // Even where the list has gone, the window does not fall back to the main menu, unlike after a
    // busy section or a missing prerequisite.
    QVERIFY(!finestra.mainMenu->isVisible());
    QVERIFY(!finestra.sqlLock->isConnesso());
    // The section bar keeps the list's buttons.
    QVERIFY(finestra.barra->pulsanteMenuPrincipale->isVisible());
}

// Each riga inserts its record with key 7, the key the test then puts in the grid. modificabile is
// false for the sold piece alone: its form opens but stays disabled.
void TstNVSezioni::modifica_data()
{
    QTest::addColumn<QByteArray>("elenco");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("griglia");
    QTest::addColumn<QByteArray>("riga");
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<bool>("modificabile");
    QTest::newRow("customer") << QByteArray("visClienti") << QByteArray("editCliente") << QString("grigliaCli")
                              << QByteArray("INSERT INTO clienti (clienteID, nome) VALUES (7, 'Bianchi')")
                              << QString("moduloCliente") << QString("Visualizza cliente ") << true;
    QTest::newRow("service") << QByteArray("visServizi") << QByteArray("editServizio") << QString("grigliaSer")
                             << QByteArray("INSERT INTO servizi (servizioID, articolo) VALUES (7, 'Risuolatura')")
                             << QString("moduloServizio") << QString("Visualizza servizio ") << true;
    QTest::newRow("colour") << QByteArray("visColori") << QByteArray("editOpzione") << QString("grigliaOpt")
                            << QByteArray("INSERT INTO colori (coloreID, descrizione) VALUES (7, 'Rosso')")
                            << QString("moduloOpzione") << QString("Visualizza colore ") << true;
    QTest::newRow("heel") << QByteArray("visTacchi") << QByteArray("editOpzione") << QString("grigliaOpt")
                          << QByteArray("INSERT INTO tacchi (taccoID, descrizione) VALUES (7, 'Basso')")
                          << QString("moduloOpzione") << QString("Visualizza tacco ") << true;
    // Type 1 does not exist yet at this point; modifica() inserts it before the piece is opened.
    QTest::newRow("piece in stock") << QByteArray("scaricoMerce") << QByteArray("editArticolo") << QString("scarico")
                                    << QByteArray("INSERT INTO articoli (articoloID, tipo_articoloID) VALUES (7, 1)")
                                    << QString("moduloArticolo") << QString("Visualizza articolo ") << true;
    // The piece has stato 1 and is listed through vendutaMerce, the slot that sets the view's
    // state to index 1 as magazzino() checks; the view for stock would not be the right place to
    // find it.
    QTest::newRow("sold piece") << QByteArray("vendutaMerce") << QByteArray("editArticolo") << QString("scarico")
                                << QByteArray(
                                       "INSERT INTO articoli (articoloID, tipo_articoloID, stato) VALUES (7, 1, 1)")
                                << QString("moduloArticolo") << QString("Visualizza articolo ") << false;
    QTest::newRow("deadline") << QByteArray("visScadenze") << QByteArray("editScadenza") << QString("grigliaSca")
                              << QByteArray(
                                     "INSERT INTO scadenze (scadenzaID, descrizione, stato) VALUES (7, 'Luce', 1)")
                              << QString("moduloScadenza") << QString("Visualizza scadenza ") << true;
}

void TstNVSezioni::modifica()
{
    QFETCH(QByteArray, elenco);
    QFETCH(QByteArray, slot);
    QFETCH(QString, griglia);
    QFETCH(QByteArray, riga);
    QFETCH(QString, modulo);
    QFETCH(QString, titolo);
    QFETCH(bool, modificabile);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    db.esegui(riga);
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    QVERIFY(QMetaObject::invokeMethod(&finestra, elenco.constData()));
    modale.svuota();
    // Taken with the list open and before the form replaces it; the last check compares it to see
    // that opening a form neither moves nor resizes the section bar.
    const QRect barra = finestra.barra->geometry();
    if (griglia == "scarico") {
        // the single-piece form opens only on a piece of an existing type
        db.esegui("INSERT INTO tipi_articolo (tipo_articoloID, descrizione) VALUES (1, 'Scarpe')");
        // The row from riga is already there, so the helper keeps its type and state and adds the
        // supplier and the dates.
        scegliPezzo(db, finestra, "7");
    } else {
        auto* tabella = finestra.findChild<QWidget*>(griglia)->findChild<QTableWidget*>("tabella");
        scegliRiga(tabella, "7");
        tabella->selectRow(0);
    }
    QVERIFY(QMetaObject::invokeMethod(&finestra, slot.constData()));
    QVERIFY(modale.visti().isEmpty());
    auto* form = finestra.findChild<QWidget*>(modulo);
    QVERIFY(form->isVisible());
    QVERIFY(!visibile(finestra, qPrintable(griglia)));
    // Being visible and being enabled are checked apart, because a sold piece has to be shown
    // without letting the user change it.
    QCOMPARE(form->isEnabled(), modificabile);
    QCOMPARE(form->findChild<QPushButton*>("pulsante")->text(), QString("Salva modifiche"));
    QCOMPARE(form->findChild<QGroupBox*>("gruppo")->title(), titolo);
    QCOMPARE(finestra.barra->geometry(), barra);
}

// The third column is the button for a new record that the section bar must show with the list.
// Statistics have none, and the empty text makes the test skip that check.
void TstNVSezioni::elenchi_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("griglia");
    QTest::addColumn<QString>("pulsanteNuovo");
    caso("customers", "visClienti", "grigliaCli", "pulsanteNuovoCliente");
    caso("suppliers", "visFornitori", "grigliaFor", "pulsanteNuovoFornitore");
    caso("services", "visServizi", "grigliaSer", "pulsanteNuovoServizio");
    caso("article types", "visTipoArt", "grigliaTipoArt", "pulsanteNuovaTipologia");
    caso("colours", "visColori", "grigliaOpt", "pulsanteNuovoColore");
    caso("soles", "visFondi", "grigliaOpt", "pulsanteNuovoFondo");
    caso("heels", "visTacchi", "grigliaOpt", "pulsanteNuovoTacco");
    caso("seasons", "visStagioni", "grigliaOpt", "pulsanteNuovaStagione");
    caso("invoices", "visFatture", "grigliaFat", "pulsanteNuovaFattura");
    caso("D.D.T.s", "visBolle", "grigliaBol", "pulsanteNuovoDdt");
    caso("deadlines", "visScadenze", "grigliaSca", "pulsanteNuovaScadenza");
    caso("statistics", "visStatAndamenti", "stat", "");
}

// Starts from an open invoice form, which holds a section, and switches to the list. The form must
// disappear, the lock must be freed and the warehouse actions must be disabled, without any
// message.
void TstNVSezioni::elenchi()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, griglia);
    QFETCH(QString, pulsanteNuovo);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    db.esegui("INSERT INTO clienti (nome) VALUES ('Bianchi')");
    db.esegui("INSERT INTO fornitori (nome) VALUES ('Rossi')");
    db.esegui("INSERT INTO servizi (descrizione) VALUES ('Riparazione')");
    // an invoice and a D.D.T. of this year: new ones ask no first number
    db.esegui("INSERT INTO fatture (clienteID, numero, anno) VALUES (1, 1, YEAR(CURDATE()))");
    db.esegui("INSERT INTO bolle (fornitoreID, numero, anno) VALUES (1, 1, YEAR(CURDATE()))");
    // Lists that find nothing would say so.
    db.esegui("INSERT INTO tipi_articolo (descrizione) VALUES ('Scarpe')");
    for (const char* tabella : {"colori", "fondi", "tacchi", "stagioni"})
        db.esegui(QByteArray("INSERT INTO ") + tabella + " (descrizione) VALUES ('Base')");
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    // From a screen that holds a section.
    finestra.addFattura();
    // Confirms the starting point: if the invoice form had not opened a lock connection, the later
    // check that it is closed would pass without showing anything.
    QVERIFY(finestra.sqlLock->isConnesso());
    QVERIFY(QMetaObject::invokeMethod(&finestra, slot.constData()));
    QVERIFY(visibile(finestra, qPrintable(griglia)));
    QVERIFY(!visibile(finestra, "moduloFattura"));
    if (!pulsanteNuovo.isEmpty())
        QVERIFY(finestra.barra->findChild<QPushButton*>(pulsanteNuovo)->isVisible());
    QVERIFY(!finestra.sqlLock->isConnesso());
    QTRY_COMPARE_WITH_TIMEOUT(titolari(db), QStringList(suffissi.size()), NVTest::limiteEvento);
    // These three actions belong to the warehouse view; magazzino() checks that they are enabled
    // there. Each is tested on its own so that a failure names it.
    for (const char* nome : {"azioneStampaEtichette", "azioneStampaMagazzino", "azionePrezzoAcquisto"})
        QVERIFY2(!finestra.findChild<QAction*>(nome)->isEnabled(), nome);
    QVERIFY(modale.visti().isEmpty());
}

// Colour, sole, heel and season share the form moduloOpzione, so the title is what tells them
// apart. The button text is that of an insertion, while modifica() expects "Salva modifiche" in
// the same place.
void TstNVSezioni::nuovoRecord_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("titolo");
    caso("customer", "addCliente", "moduloCliente", "Inserisci", "Inserisci nuovo cliente ");
    caso("service", "addServizio", "moduloServizio", "Inserisci", "Inserisci nuovo servizio ");
    caso("article type", "addTipoArt", "moduloTipoArticolo", "Crea", "Crea nuova tipologia articoli ");
    caso("colour", "addColore", "moduloOpzione", "Inserisci", "Inserisci nuovo colore ");
    caso("sole", "addFondo", "moduloOpzione", "Inserisci", "Inserisci nuovo fondo ");
    caso("heel", "addTacco", "moduloOpzione", "Inserisci", "Inserisci nuovo tacco ");
    caso("season", "addStagione", "moduloOpzione", "Inserisci", "Inserisci nuova stagione ");
    caso("deadline", "addScadenza", "moduloScadenza", "Inserisci", "Inserisci nuova scadenza ");
}

// The database holds little more than the paid deadline from preparaDb(): the commands for these
// records must open their forms with no other record as a prerequisite, and so without a message.
void TstNVSezioni::nuovoRecord()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, modulo);
    QFETCH(QString, pulsante);
    QFETCH(QString, titolo);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    QVERIFY(QMetaObject::invokeMethod(&finestra, slot.constData()));
    auto* form = finestra.findChild<QWidget*>(modulo);
    QVERIFY(form->isVisible());
    QCOMPARE(form->findChild<QPushButton*>("pulsante")->text(), pulsante);
    QCOMPARE(form->findChild<QGroupBox*>("gruppo")->title(), titolo);
    QVERIFY(finestra.barra->pulsanteMenuPrincipale->isVisible());
    QVERIFY(modale.visti().isEmpty());
}

void TstNVSezioni::magazzino()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    auto* scarico = finestra.findChild<NVScarico*>("scarico");
    // True when the three warehouse actions are all enabled. Its negation therefore says that at
    // least one is disabled, while elenchi() looks at them singly.
    auto azioniAttive = [&] {
        return finestra.findChild<QAction*>("azioneStampaEtichette")->isEnabled() &&
               finestra.findChild<QAction*>("azioneStampaMagazzino")->isEnabled() &&
               finestra.findChild<QAction*>("azionePrezzoAcquisto")->isEnabled();
    };
    // Each slot with the index it must set in comboStato. scaricoMerce comes last on purpose of
    // order: it leaves the view at index 0, the setting with which the two pieces added below are
    // listed.
    const QList<QPair<QByteArray, int>> casi = {{"vendutaMerce", 1}, {"resoMerce", 2}, {"scaricoMerce", 0}};
    for (const auto& [slot, stato] : casi) {
        QVERIFY(QMetaObject::invokeMethod(&finestra, slot.constData()));
        QVERIFY(scarico->isVisible());
        QCOMPARE(scarico->comboStato->currentIndex(), stato);
        QVERIFY(azioniAttive());
        QVERIFY(finestra.barra->findChild<QPushButton*>("pulsanteCaricoMerce")->isVisible());
    }
    // Two selected rows: the single-article form refuses.
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Pelletterie')");
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, data) VALUES (1, 1, CURDATE()), (2, 1, CURDATE())");
    scarico->visMagazzino();
    QCOMPARE(scarico->tabella->rowCount(), 2);
    // With both rows selected there is no single piece to open, so editArticolo() must answer with
    // a message and keep the view.
    scarico->tabella->selectAll();
    modale.svuota(); // the empty listings said so
    finestra.editArticolo();
    QCOMPARE(modale.testi(), QStringList({"Devi selezionare solo un articolo."}));
    QVERIFY(scarico->isVisible());

    // The supplier's stock keeps the supplier section's buttons.
    finestra.visFornitori();
    QVERIFY(!azioniAttive());
    // The one supplier inserted here has key 1, so 3 belongs to nobody; the stock view opens all
    // the same, and just its buttons and actions matter here.
    scegliRiga(finestra.findChild<NVGrigliaFor*>("grigliaFor")->tabella, "3");
    finestra.scaricoMerceFor();
    QVERIFY(scarico->isVisible());
    QVERIFY(azioniAttive());
    // The same view was reached through the warehouse slots above with pulsanteCaricoMerce in the
    // bar; coming from a supplier, the bar has to keep the button for a new supplier.
    QVERIFY(finestra.barra->findChild<QPushButton*>("pulsanteNuovoFornitore")->isVisible());
    finestra.menuPrincipale();
    QVERIFY(!azioniAttive());
}

// Every wired command reaches its slot: a screen for the switching commands,
// the no-selection message for a list's view commands with nothing chosen.
void TstNVSezioni::comandi()
{
    // The records below give the lists something to show and meet the needs of the commands for
    // new invoices, D.D.T.s and loading; otherwise these would answer with a message and not open
    // their screen.
    NVTestDb db;
    QVERIFY(preparaDb(db));
    for (const char* tabella : {"tipi_articolo", "colori", "fondi", "tacchi", "stagioni"})
        db.esegui(QByteArray("INSERT INTO ") + tabella + " (descrizione) VALUES ('x')");
    db.esegui("INSERT INTO clienti (nome) VALUES ('Bianchi')");
    db.esegui("INSERT INTO fornitori (nome) VALUES ('Verdi')");
    db.esegui("INSERT INTO servizi (articolo) VALUES ('x')");
    db.esegui("INSERT INTO fatture (clienteID, numero, anno) VALUES (1, 1, YEAR(CURDATE()))");
    db.esegui("INSERT INTO bolle (fornitoreID, numero, anno) VALUES (1, 1, YEAR(CURDATE()))");
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    // One line of the table: where the control is, its object name and what using it must bring
    // about. To cover a new command, add a line; the loop needs no change.
    struct Comando {
        const char* contenitore; // "" for the window's own actions
        const char* nome;
        const char* esito; // a screen, or the text of a message
    };
    const QList<Comando> comandi = {
        {"", "azioneNuovoFornitore", "moduloFornitore"},
        {"", "azioneNuovoCliente", "moduloCliente"},
        {"", "azioneNuovaFattura", "moduloFattura"},
        {"", "azioneNuovoDdt", "moduloBolla"},
        {"", "azioneNuovaScadenza", "moduloScadenza"},
        {"", "azioneFornitori", "grigliaFor"},
        {"", "azioneClienti", "grigliaCli"},
        {"", "azioneFatture", "grigliaFat"},
        {"", "azioneDdt", "grigliaBol"},
        {"", "azioneScadenze", "grigliaSca"},
        {"", "azioneCaricoMerce", "carico"},
        {"", "azioneMagazzino", "scarico"},
        {"", "azioneResi", "scarico"},
        {"", "azioneVenduti", "scarico"},
        {"", "azioneRiepilogo", "stat"},
        {"", "azioneAndamenti", "stat"},
        {"", "azioneStatistiche", "stat"},
        {"", "azioneNuovaTipologia", "moduloTipoArticolo"},
        {"", "azioneTipologie", "grigliaTipoArt"},
        {"", "azioneNuovoColore", "moduloOpzione"},
        {"", "azioneColori", "grigliaOpt"},
        {"", "azioneNuovoFondo", "moduloOpzione"},
        {"", "azioneFondi", "grigliaOpt"},
        {"", "azioneNuovoTacco", "moduloOpzione"},
        {"", "azioneTacchi", "grigliaOpt"},
        {"", "azioneNuovaStagione", "moduloOpzione"},
        {"", "azioneStagioni", "grigliaOpt"},
        {"", "azioneNuovoServizio", "moduloServizio"},
        {"", "azioneServizi", "grigliaSer"},
        {"mainMenu", "pulsanteFornitori", "grigliaFor"},
        {"mainMenu", "pulsanteClienti", "grigliaCli"},
        {"mainMenu", "pulsanteMagazzino", "scarico"},
        {"mainMenu", "pulsanteCarico", "carico"},
        {"mainMenu", "pulsanteFatture", "grigliaFat"},
        {"mainMenu", "pulsanteDocumentiTrasporto", "grigliaBol"},
        {"mainMenu", "pulsanteScadenze", "grigliaSca"},
        {"mainMenu", "pulsanteStatistiche", "stat"},
        {"barra", "pulsanteNuovoFornitore", "moduloFornitore"},
        {"barra", "pulsanteVisualizzaFornitori", "grigliaFor"},
        {"barra", "pulsanteNuovoCliente", "moduloCliente"},
        {"barra", "pulsanteVisualizzaClienti", "grigliaCli"},
        {"barra", "pulsanteCaricoMerce", "carico"},
        {"barra", "pulsanteVisualizzaMagazzino", "scarico"},
        {"barra", "pulsanteNuovoDdt", "moduloBolla"},
        {"barra", "pulsanteVisualizzaDdt", "grigliaBol"},
        {"barra", "pulsanteNuovaTipologia", "moduloTipoArticolo"},
        {"barra", "pulsanteVisualizzaTipologie", "grigliaTipoArt"},
        {"barra", "pulsanteNuovoColore", "moduloOpzione"},
        {"barra", "pulsanteVisualizzaColori", "grigliaOpt"},
        {"barra", "pulsanteNuovoFondo", "moduloOpzione"},
        {"barra", "pulsanteVisualizzaFondi", "grigliaOpt"},
        {"barra", "pulsanteNuovoTacco", "moduloOpzione"},
        {"barra", "pulsanteVisualizzaTacchi", "grigliaOpt"},
        {"barra", "pulsanteNuovaStagione", "moduloOpzione"},
        {"barra", "pulsanteVisualizzaStagioni", "grigliaOpt"},
        {"barra", "pulsanteNuovaFattura", "moduloFattura"},
        {"barra", "pulsanteVisualizzaFatture", "grigliaFat"},
        {"barra", "pulsanteNuovaScadenza", "moduloScadenza"},
        {"barra", "pulsanteVisualizzaScadenze", "grigliaSca"},
        {"barra", "pulsanteNuovoServizio", "moduloServizio"},
        {"barra", "pulsanteVisualizzaServizi", "grigliaSer"},
        {"barra", "pulsanteMenuPrincipale", "mainMenu"},
        {"grigliaFor", "pulsanteVisualizza", "Nessun fornitore selezionato."},
        {"grigliaFor", "azioneVisualizza", "Nessun fornitore selezionato."},
        {"grigliaFor", "azioneMagazzino", "Nessun fornitore selezionato."},
        {"grigliaCli", "pulsanteVisualizza", "Nessun cliente selezionato."},
        {"grigliaCli", "azioneVisualizza", "Nessun cliente selezionato."},
        {"grigliaSer", "pulsanteVisualizza", "Nessun servizio selezionato."},
        {"grigliaSer", "azioneVisualizza", "Nessun servizio selezionato."},
        {"grigliaTipoArt", "pulsanteVisualizza", "Nessuna tipologia di articoli selezionata."},
        {"scarico", "pulsanteVisualizza", "Nessun articolo selezionato."},
        {"scarico", "azioneVisualizza", "Nessun articolo selezionato."},
        {"grigliaFat", "pulsanteVisualizza", "Nessuna fattura selezionata."},
        {"grigliaFat", "azioneVisualizza", "Nessuna fattura selezionata."},
        {"grigliaBol", "pulsanteVisualizza", "Nessun documento di trasporto selezionato."},
        {"grigliaBol", "azioneVisualizza", "Nessun documento di trasporto selezionato."},
        {"grigliaSca", "pulsanteVisualizza", "Nessuna scadenza selezionata."},
        {"grigliaSca", "azioneVisualizza", "Nessuna scadenza selezionata."},
    };
    for (const Comando& c : comandi) {
        const QString nome = QString::fromLatin1(c.contenitore) + "/" + QString::fromLatin1(c.nome);
        // An empty container name stands for the window itself; the others are looked up by object
        // name among its descendants.
        QObject* contenitore = *c.contenitore ? finestra.findChild<QObject*>(c.contenitore) : &finestra;
        QVERIFY2(contenitore, qPrintable(nome));
        // The grids' commands run with nothing chosen in them.
        if (auto* tabella = contenitore->findChild<QTableWidget*>("tabella"))
            tabella->setCurrentCell(-1, -1);
        // Going back to the main menu before each command keeps a screen left open by the previous
        // one from passing for the result. Several neighbouring lines, such as azioneResi and
        // azioneVenduti, expect the same screen.
        finestra.menuPrincipale();
        modale.svuota();
        // The table does not say whether a name is an action or a button, so an action is looked
        // for first. trigger() and click() act on enabled controls even if they are not visible,
        // so the bar's buttons can be used from the main menu.
        if (auto* azione = contenitore->findChild<QAction*>(c.nome))
            azione->trigger();
        else if (auto* pulsante = contenitore->findChild<QPushButton*>(c.nome))
            pulsante->click();
        else
            QFAIL(qPrintable(nome + " not found"));
        const QString esito = QString::fromLatin1(c.esito);
        // The final full stop tells a message from a screen: "Nessun cliente selezionato." is
        // compared with the last dialog, while "stat" is taken as the name of a widget that must
        // be visible. A new message in the table must therefore end in a full stop.
        if (esito.endsWith('.')) {
            QVERIFY2(!modale.visti().isEmpty(), qPrintable(nome));
            // Looks at the last dialog alone, so an earlier one shown by the same command does not
            // matter.
            QCOMPARE(modale.ultimo().testo, esito);
        } else {
            QVERIFY2(visibile(finestra, c.esito), qPrintable(nome));
        }
    }
}

// Whatever screen a menu command opens, nothing covers the menu bar.
void TstNVSezioni::comandiDelMenu()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    QVERIFY(db.esegui("INSERT INTO clienti (nome) VALUES ('Bianchi')"));
    QVERIFY(db.esegui("INSERT INTO fornitori (nome) VALUES ('Verdi')"));
    // an invoice of this year: a new one asks no first number
    QVERIFY(db.esegui("INSERT INTO fatture (clienteID, numero, anno) VALUES (1, 1, YEAR(CURDATE()))"));
    QVERIFY(db.esegui("INSERT INTO bolle (fornitoreID, numero, anno) VALUES (1, 1, YEAR(CURDATE()))"));
    // commands that run a real dialog, a desktop program or end the program
    const QStringList esclusi = {"azioneEsci",         "azioneImpostaProgramma", "azioneBackup",
                                 "azioneApriBackup",   "azioneInformazioni",     "azioneManuale",
                                 "azioneCalcolatrice", "azioneRubrica",          "azioneApriCalcolatrice",
                                 "azioneApriRubrica",  "azionePrezzoAcquisto",   "azioneImpostaStampe"};
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    auto* barraMenu = finestra.findChild<QMenuBar*>("barraMenu");
    // Gathers the entries directly under the top-level menus. Entries that open a submenu are
    // skipped in the loop, and the contents of such submenus are not visited.
    QList<QAction*> azioni;
    for (QAction* voce : barraMenu->actions())
        if (voce->menu())
            azioni << voce->menu()->actions();
    // Guards against a test that passes because it found next to nothing to try, for instance if
    // the menus were empty.
    QVERIFY(azioni.size() > 30);
    {
        for (QAction* azione : azioni) {
            if (azione->isSeparator() || azione->menu() || esclusi.contains(azione->objectName()))
                continue;
            finestra.menuPrincipale();
            modale.svuota();
            azione->trigger();
            const QString riga = azione->objectName();
            // geometry() is relative to the parent, so it can be compared with that of the menu
            // bar just for widgets that share its parent, the window. Hence direct children and no
            // deeper.
            for (QWidget* w : finestra.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                // Leaves out the bar itself, separate windows, whose geometry is in screen
                // coordinates, and hidden screens, which cover nothing wherever they lie.
                if (w == barraMenu || w->isWindow() || !w->isVisible())
                    continue;
                // Touching is allowed: a bar with y from 0 to 24 and a screen starting at y 25
                // share no pixel and do not intersect, while a screen starting at 24 does.
                QVERIFY2(!w->geometry().intersects(barraMenu->geometry()),
                         qPrintable(riga + ": " + w->objectName() + " covers the menu bar"));
            }
        }
    }
}

// Another hand ends this workstation's lock connection while a section is
// open: the next switch says so and holds nothing, and the section can be
// taken again.
void TstNVSezioni::connessioneLockPersa()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    QVERIFY(db.esegui("INSERT INTO clienti (nome) VALUES ('Bianchi')"));
    // an invoice of this year: a new one asks no first number
    QVERIFY(db.esegui("INSERT INTO fatture (clienteID, numero, anno) VALUES (1, 1, YEAR(CURDATE()))"));
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    finestra.addFattura();
    QVERIFY(visibile(finestra, "moduloFattura"));
    // The holder of .fatture is the window's lock session, so this also yields the id to kill. The
    // program's other connections are left alone.
    const NVCampoLetto mio = lockUsato(db, ".fatture");
    QVERIFY(mio.isValore());
    QVERIFY(db.esegui("KILL " + mio.testo().toLatin1()));
    // The window is not to switch until the server has really dropped the session; otherwise it
    // might still find a working connection and the case would not be tested.
    QTRY_COMPARE_WITH_TIMEOUT(lockUsato(db, ".fatture"), NVCampoLetto::nullo(), NVTest::limiteEvento);
    finestra.visScadenze();
    // No dialog is expected from this switch: the window just ends up with its lock connection
    // closed and no section held.
    QCOMPARE(modale.testi(), QStringList());
    QVERIFY(!finestra.sqlLock->isConnesso());
    // A single reading is enough, because the one lock that was held has already been seen free
    // above.
    QCOMPARE(titolari(db), QStringList(suffissi.size()));
    modale.svuota();
    // The command has to open a new lock connection, since the old session no longer exists; the
    // lock read below shows that the section really is taken again.
    finestra.addFattura();
    QVERIFY(modale.visti().isEmpty());
    QVERIFY(visibile(finestra, "moduloFattura"));
    QVERIFY(lockUsato(db, ".fatture").isValore());
}

// A living workstation keeps an invoice form open for far longer than the
// server keeps a silent session, the user idle and then the program busy
// with the event loop blocked: its section is never lost (the same session
// holds it all along, another workstation is refused it) and the form saves
// once.
void TstNVSezioni::moduloApertoAVita()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.negozio());
    FintoModale modale;
    NVPostazione p(modale);
    p.preparaFattura();
    // The session id is kept for the comparisons after the pauses. A program that lost the lock
    // and took it again through a new connection would show a different id, so equality proves
    // that it was held without a break.
    const NVCampoLetto mio = lockUsato(db, ".fatture");
    QVERIFY(mio.isValore());
    auto altra = db.altraPostazione();
    // The 0 makes the attempt return at once instead of queueing for the lock, so the other
    // workstation does not wait and gets its answer in the same round.
    const QByteArray prova = "SELECT GET_LOCK('" + db.nome().toLatin1() + ".fatture',0)";
    // Six pauses of secondiInattivita seconds each. Rounds 0, 2 and 4 keep the event loop running,
    // so timers can fire; rounds 1, 3 and 5 block the thread, so whatever keeps the session alive
    // must work without the event loop too.
    for (int giro = 0; giro < 6; ++giro) {
        const auto pausa = std::chrono::seconds(NVConnessione::secondiInattivita);
        if (giro % 2 == 0)
            QTest::qWait(static_cast<int>(std::chrono::milliseconds(pausa).count()));
        else
            std::this_thread::sleep_for(pausa);
        // Asked straight after the pause, before the event loop has had another turn; "0" means
        // that the lock is still held by somebody else. A "1" would mean that the section was lost
        // during the pause.
        QVERIFY(altra->invia(prova));
        QCOMPARE(altra->risultato().primoCampo(), QString("0"));
    }
    QCOMPARE(lockUsato(db, ".fatture"), mio);
    // Set before the click, because the confirmation opens inside it; without the Yes the invoice
    // would not be saved.
    modale.rispondi(QMessageBox::Yes);
    p.fattura->pulsante->click();
    QCOMPARE(modale.testi(), (QStringList{"Confermi salvataggio fattura?", "Nuova fattura inserita"}));
    // The complete list of numbers is compared, so an invoice saved twice would show up as an
    // extra entry.
    QCOMPARE(db.righe("SELECT numero FROM fatture ORDER BY numero"), (QStringList{"5", "6"}));
    // Saving does not end the section either: the same session still holds it afterwards.
    QCOMPARE(lockUsato(db, ".fatture"), mio);
}

// Provides main() with a QApplication, which widgets need. The .moc file is included after it
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstNVSezioni)
#include "tst_nvsezioni.moc"
