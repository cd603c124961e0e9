/*
 * Checks the supplier grid in the main window: what a search lists, how a database row becomes a
 * table row, when a supplier may be deleted and in what order Tab moves. Most tests fill the
 * database first, then open the window on the grid, select a row and trigger the same actions a
 * user would, with the answers to the message boxes queued beforehand. A second connection plays
 * another workstation that adds references, holds locks or deletes the supplier. The deletion
 * tests also check that the window's lock connection is closed at the end.
 */
#include "FintoModale.h"
#include "NVFinestra.h"
#include "NVFornitore.h"
#include "NVGrigliaFor.h"
#include "NVGrigliaSer.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using NVTest::colonna;

// The three suppliers get keys 1, 2 and 3 in this order, but the grid sorts by name: Alfa 10%,
// Bassi d'Oro, Rossi. Hence table row 2 is Rossi with key 1, which the deletion tests rely on.
// Between them the rows cover a full record, one with hardly any address and a codice fiscale, and
// one with a percent sign in its name.
bool preparaDb(NVTestDb& db)
{
    return db.pronto() &&
           db.esegui(
               "INSERT INTO fornitori (nome, etichetta, indirizzo, cap, citta, provincia, nazione, tel, fax, cell, "
               "piva, cf, banca, abi, cab, cin, cc, email, sitoweb) VALUES "
               "('Rossi', 'ROS', 'Via Po 1', '10100', 'Torino', 'TO', 'Italia', '011', '012', '333', '12345678901', "
               "'', "
               "'Banca', '03069', '01000', 'X', '123', 'a@rossi.it', 'rossi.it'), "
               "('Bassi d\\'Oro', '', '', '', 'Milano', '', '', '', '', '', '', 'BSSMRA80A01F205X', '', '', '', '', "
               "'', "
               "'', ''), "
               "('Alfa 10%', '', '', '', '', '', '', '', '', '', '11111111111', '', '', '', '', '', '', '', '')");
}

// Opens the main window on the supplier list. Create it after the database is filled, because the
// constructor already loads the grid. The grid is a child of the window, so the pointer is valid
// only as long as this object lives.
struct Aperta {
    NVFinestra finestra;
    NVGrigliaFor* griglia = nullptr;
    Aperta()
    {
        finestra.show();
        finestra.visFornitori();
        griglia = finestra.findChild<NVGrigliaFor*>("grigliaFor");
    }
};

} // namespace

class TstNVGrigliaFor : public QObject
{
    Q_OBJECT

private slots:
    void ordineTab_data();
    void ordineTab();
    void ricerca_data();
    void ricerca();
    void righeDellaTabella();
    void cancella_data();
    void cancella();
    void cancellazioneCondizionata();
    void cancellazioneInterrotta();
    void cancellatoAltrove_data();
    void cancellatoAltrove();
};

void TstNVGrigliaFor::ricerca_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("nomi");
    QTest::newRow("nothing: everyone by name") << "campoNome"
                                               << "" << QStringList{"Alfa 10%", "Bassi d'Oro", "Rossi"};
    QTest::newRow("apostrophe") << "campoNome"
                                << "d'O" << QStringList{"Bassi d'Oro"};
    // The text "a%0" appears literally in no name; it finds "Alfa 10%" because the percent stands
    // for the characters between the "A" and the "0".
    QTest::newRow("percent is a wildcard") << "campoNome"
                                           << "a%0" << QStringList{"Alfa 10%"};
    // The match is on part of the text and ignores case: "mil" finds "Milano".
    QTest::newRow("town") << "campoCitta"
                          << "mil" << QStringList{"Bassi d'Oro"};
    // One field searches two columns: here "3456" lies inside a partita iva, and in the next case
    // "MRA80" lies inside a codice fiscale.
    QTest::newRow("partita iva") << "campoPivaCf"
                                 << "3456" << QStringList{"Rossi"};
    QTest::newRow("codice fiscale") << "campoPivaCf"
                                    << "MRA80" << QStringList{"Bassi d'Oro"};
}

void TstNVGrigliaFor::ricerca()
{
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(QStringList, nomi);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    Aperta a;
    a.griglia->findChild<QLineEdit*>(campo)->setText(testo);
    a.griglia->pulsanteCerca->click();
    QCOMPARE(colonna(a.griglia->tabella, 1), nomi);
    // A search with results shows no message. Because nothing was recorded so far, the list
    // compared at the end must hold just the box for the empty result.
    QVERIFY(modale.visti().isEmpty());
    // The field of the case keeps its text unless it is campoNome itself; no supplier has this
    // name, so the result is empty either way.
    a.griglia->findChild<QLineEdit*>("campoNome")->setText("nessuno");
    a.griglia->visFornitori();
    QCOMPARE(modale.testi(), QStringList{"Nessun fornitore trovato!"});
}

void TstNVGrigliaFor::righeDellaTabella()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    Aperta a;
    const QTableWidget* t = a.griglia->tabella;
    QCOMPARE(t->columnCount(), 17);
    // Column 0 is the key, while 15 and 16 hold the street and the town part separately; they are
    // hidden from the user but readable by code.
    QVERIFY(t->isColumnHidden(0) && t->isColumnHidden(15) && t->isColumnHidden(16));
    QStringList rossi;
    for (int c = 0; c < 17; ++c)
        rossi << t->item(2, c)->text();
    // Column 2 is column 15, three spaces and column 16: "Via Po 1" and "10100 Torino (TO)" give
    // "Via Po 1   10100 Torino (TO)".
    QCOMPARE(rossi, QStringList({"1", "Rossi", "Via Po 1   10100 Torino (TO)", "Italia", "011", "012", "333",
                                 "12345678901", "a@rossi.it", "rossi.it", "Banca", "03069", "01000", "X", "123",
                                 "Via Po 1", "10100 Torino (TO)"}));
    // Empty parts keep their separators: three spaces after the missing street and one after the
    // missing cap make four before "Milano". The brackets do go away when there is no province.
    QCOMPARE(t->item(1, 2)->text(), QString("    Milano"));
    // Column 7 is shared by the two tax codes and shows the codice fiscale for a supplier without
    // a partita iva.
    QCOMPARE(t->item(1, 7)->text(), QString("BSSMRA80A01F205X"));
    QCOMPARE(t->item(1, 16)->text(), QString(" Milano"));
}

void TstNVGrigliaFor::cancella_data()
{
    const QString occupato = "Un'altro utente sta occupando la sezione fornitori,\nnon posso cancellare il fornitore "
                             "adesso. Riprova più tardi.";
    // The columns that cancella fetches are not added here, so they have to come from these
    // helpers. Each casoCancellazione call below gives the case name, a statement run by the other
    // workstation, the lock it holds and the expected message.
    NVTest::casiCancellazione("Fornitore cancellato!");
    NVTest::casoCancellazione("D.D.T.", "INSERT INTO bolle (fornitoreID) VALUES (1)", "",
                              "Non posso cancellare il fornitore poichè\nsono presenti documenti di trasporto a suo "
                              "nome.");
    NVTest::casoCancellazione("deadline", "INSERT INTO scadenze (fornitoreID, stato) VALUES (1, 1)", "",
                              "Non posso cancellare il fornitore poichè\nsono presenti scadenze a suo nome.");
    NVTest::casoCancellazione("sold piece", "INSERT INTO articoli (fornitoreID, stato) VALUES (1, 1)", "",
                              "Non posso cancellare il fornitore poichè\nsono presenti, in magazzino, articoli da "
                              "esso forniti.");
    // A lock held on goods loading, deadlines or pieces blocks the deletion, as each could be
    // about to produce a new reference to the supplier. The last case shows that an unrelated lock
    // does not.
    NVTest::casoCancellazione("goods being loaded", "", ".carico", occupato);
    NVTest::casoCancellazione("deadline being entered", "", ".scadenze", occupato);
    NVTest::casoCancellazione("pieces held", "", ".articoli", occupato);
    NVTest::casoCancellazione("another section open", "", ".fatture", "Fornitore cancellato!");
}

void TstNVGrigliaFor::cancella()
{
    QFETCH(int, risposta);
    QFETCH(QString, riferimento);
    QFETCH(QString, lock);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    // Two addresses belong to the supplier being deleted and one to another, so afterwards just
    // "c" may remain.
    db.esegui("INSERT INTO indirizzi_reso (fornitoreID, indirizzo) VALUES (1, 'a'), (1, 'b'), (2, 'c')");
    // The returned connection is kept until the end of the test, because the lock it holds has to
    // outlast the deletion attempt.
    auto altra = db.altraPostazione(riferimento.toLatin1(), lock);
    QVERIFY(altra);
    FintoModale modale;
    Aperta a;
    QCOMPARE(a.griglia->tabella->item(2, 0)->text(), QString("1"));
    a.griglia->tabella->selectRow(2); // Rossi, key 1
    // Queued before the trigger, since the question is asked and answered while trigger() is still
    // running.
    modale.rispondi(risposta);
    a.griglia->azioneCancella->trigger();
    QCOMPARE(modale.visti()[0].testo, QString("Vuoi veramente cancellare il fornitore?"));
    // The first box is the question, so the outcome starts at index 1. An empty expected message
    // means the question was the end of it, with no second box.
    QCOMPARE(modale.testi().mid(1), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    const bool cancellato = messaggio == "Fornitore cancellato!";
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fornitori WHERE fornitoreID=1"), cancellato ? QString("0") : QString("1"));
    QCOMPARE(db.righe("SELECT indirizzo FROM indirizzi_reso ORDER BY indir_resoID"),
             cancellato ? QStringList{"c"} : QStringList({"a", "b", "c"}));
    if (cancellato)
        QCOMPARE(colonna(a.griglia->tabella, 1), QStringList({"Alfa 10%", "Bassi d'Oro"}));
    // Holds for every outcome, refusals included. The next check waits instead of reading once, as
    // the server may free the lock a moment after the connection closes. IS_USED_LOCK gives NULL
    // for a free lock, so it stays non-null just in the case where the other workstation holds
    // ".articoli".
    QVERIFY(!a.finestra.sqlLock->isConnesso());
    // ".articoli" was given back with the lock connection
    QTRY_COMPARE_WITH_TIMEOUT(db.valore(("SELECT IS_USED_LOCK('" + db.nome() + ".articoli')").toLatin1()).isNull(),
                              lock != ".articoli", NVTest::limiteEvento);
}

// A reference recorded by another workstation after the checks keeps the supplier.
void TstNVGrigliaFor::cancellazioneCondizionata()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // Keys 1 to 4 follow the insertion order: the first three get one kind of reference each and
    // the fourth gets none.
    db.esegui("INSERT INTO fornitori (nome) VALUES ('a'), ('b'), ('c'), ('d')");
    db.esegui("INSERT INTO bolle (fornitoreID) VALUES (1)");
    db.esegui("INSERT INTO scadenze (fornitoreID) VALUES (2)");
    db.esegui("INSERT INTO articoli (fornitoreID) VALUES (3)");
    FintoModale modale;
    NVsql sql(nullptr);
    for (const char* chiave : {"1", "2", "3"}) {
        // Runs the delete statement directly, without the checks the grid makes first. It succeeds
        // but touches 0 rows, so the condition lies in the statement itself and the caller must
        // look at the row count, not just at success.
        QVERIFY(sql.esegui(NVGrigliaFor::istruzioneCancellazione(chiave)));
        QCOMPARE(sql.getRighe(), 0);
    }
    QVERIFY(sql.esegui(NVGrigliaFor::istruzioneCancellazione("4")));
    QCOMPARE(sql.getRighe(), 1);
}

// The return addresses refused after the supplier's own row went: nothing
// is deleted, and the lock is given back.
void TstNVGrigliaFor::cancellazioneInterrotta()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    // Inserted before the table starts refusing writes, otherwise the test's own rows would be
    // refused as well.
    QVERIFY(db.esegui("INSERT INTO indirizzi_reso (fornitoreID, indirizzo) VALUES (1, 'a'), (2, 'c')"));
    QVERIFY(db.rifiutaScritture("indirizzi_reso"));
    FintoModale modale;
    Aperta a;
    a.griglia->tabella->selectRow(2); // Rossi, key 1
    modale.rispondi(QMessageBox::Yes);
    modale.attendiErrore();
    NVTest::attendiNelRegistro("DELETE FROM indirizzi_reso WHERE fornitoreID='1'");
    a.griglia->azioneCancella->trigger();
    // The question and the error, with no success message in between.
    QCOMPARE(modale.testi().size(), 2);
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    QCOMPARE(modale.ultimo().testo, NVTest::queryErrata);
    // The supplier, both addresses and the row in the grid are still there: the two deletions take
    // effect together or not at all.
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fornitori WHERE fornitoreID=1"), QString("1"));
    QCOMPARE(db.righe("SELECT indirizzo FROM indirizzi_reso ORDER BY indir_resoID"), QStringList({"a", "c"}));
    QCOMPARE(colonna(a.griglia->tabella, 1), QStringList({"Alfa 10%", "Bassi d'Oro", "Rossi"}));
    QVERIFY(!a.finestra.sqlLock->isConnesso());
    QTRY_COMPARE_WITH_TIMEOUT(db.valore(("SELECT IS_USED_LOCK('" + db.nome() + ".articoli')").toLatin1()),
                              NVCampoLetto::nullo(), NVTest::limiteEvento);
}

void TstNVGrigliaFor::cancellatoAltrove_data()
{
    QTest::addColumn<bool>("cancella");
    QTest::newRow("opened") << false;
    QTest::newRow("deleted") << true;
}

// A supplier that another workstation deleted while this grid still lists it.
void TstNVGrigliaFor::cancellatoAltrove()
{
    QFETCH(bool, cancella);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    Aperta a;
    a.griglia->tabella->selectRow(2); // Rossi, key 1
    QCOMPARE(a.griglia->tabella->item(2, 0)->text(), QString("1"));
    // Goes through another connection, so the window is not told and its table still shows the row
    // selected above.
    QVERIFY(db.altraPostazione()->invia("DELETE FROM fornitori WHERE fornitoreID=1"));
    // Forgets the boxes recorded so far, so the indexes below count from the action under test.
    modale.svuota();
    if (cancella) {
        modale.rispondi(QMessageBox::Yes);
        a.griglia->azioneCancella->trigger();
    } else {
        a.griglia->pulsanteVisualizza->click();
    }
    // Deleting asks for confirmation first and that box is skipped; opening asks nothing, so its
    // message is already at index 0.
    QCOMPARE(modale.testi().mid(cancella ? 1 : 0), QStringList{"Fornitore inesistente!"});
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fornitori"), QString("2"));
    QVERIFY(!a.finestra.findChild<NVFornitore*>("moduloFornitore")->isVisible());
    QVERIFY(!a.finestra.sqlLock->isConnesso());
}

void TstNVGrigliaFor::ordineTab_data()
{
    QTest::addColumn<bool>("servizi");
    QTest::addColumn<QStringList>("ordine");
    QTest::newRow("suppliers")
        << false << QStringList{"campoNome",        "campoIndirizzo", "campoCitta",           "campoProvincia",
                                "campoTel",         "campoCell",      "campoPivaCf",          "pulsanteVisualizza",
                                "pulsanteCancella", "pulsanteStampa", "pulsanteIntestazioni", "pulsanteAzzera",
                                "pulsanteCerca",    "tabella"};
    QTest::newRow("services") << true
                              << QStringList{
                                     "campoCodice",      "campoDescrizione", "campoPrezzo",   "campoIva",
                                     "campoNote",        "pulsanteAzzera",   "pulsanteCerca", "pulsanteVisualizza",
                                     "pulsanteCancella", "pulsanteStampa",   "tabella"};
}

// Tab follows the order in which the screen is built: the search fields
// first, the table last.
void TstNVGrigliaFor::ordineTab()
{
    QFETCH(bool, servizi);
    QFETCH(QStringList, ordine);
    NVTestDb db;
    FintoModale modale;
    // The grids have no parent, so the pointer owns them. The casts give both branches of the
    // conditional the same type, which two unrelated class pointers would not have.
    std::unique_ptr<QWidget> griglia(servizi ? static_cast<QWidget*>(new NVGrigliaSer(nullptr))
                                             : static_cast<QWidget*>(new NVGrigliaFor(nullptr)));
    QStringList visti;
    QWidget* w = griglia->findChild<QWidget*>(ordine.first());
    QVERIFY(w);
    // Records the current widget, then follows the focus chain to the next one named in the list.
    // Widgets without a name, without focus or not in the list are passed over, so adding such a
    // widget does not break the test. The chain is a ring: after the last entry the walk goes on
    // round to a listed widget and ends.
    for (int i = 0; i < ordine.size(); ++i) {
        visti << w->objectName();
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty() || !ordine.contains(w->objectName()));
    }
    QCOMPARE(visti, ordine);
}

QTEST_MAIN(TstNVGrigliaFor)
#include "tst_nvgrigliafor.moc"
