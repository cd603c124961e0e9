/*
 * Follows an option through its form, from insertion to a later edit, for colours, soles, heels
 * and seasons. An edit also has to rewrite the copy of the description kept in the pieces, so the
 * tests compare the option table and articoli together. The later tests disturb the save: the
 * option is deleted meanwhile, another connection holds a table, or an update fails halfway. In
 * those that fail, the form must stay open, the data unchanged and the lock connection closed.
 */
#include "FintoModale.h"
#include "NVConnessione.h"
#include "NVFinestra.h"
#include "NVGrigliaOpt.h"
#include "NVOption.h"
#include "NVSentinella.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Only checks that the database is usable; each test inserts the rows it needs itself, since some
// depend on the table under test.
void preparaDb(NVTestDb& db)
{
    QVERIFY(db.pronto());
}

// Holds the window with its form and its list. The two pointers belong to the window's object tree
// and are valid only as long as finestra lives.
struct Aperta {
    NVFinestra finestra;
    NVOption* modulo = nullptr;
    NVGrigliaOpt* griglia = nullptr;
    Aperta()
    {
        finestra.show();
        modulo = finestra.findChild<NVOption*>("moduloOpzione");
        griglia = finestra.findChild<NVGrigliaOpt*>("grigliaOpt");
    }
    QLineEdit* campo(const char* nome) const { return modulo->findChild<QLineEdit*>(nome); }
    // Overwrites all three fields, so an empty argument clears whatever the form had loaded.
    void compila(const QString& codice, const QString& descrizione, const QString& etichetta) const
    {
        campo("campoCodice")->setText(codice);
        campo("campoDescrizione")->setText(descrizione);
        campo("campoEtichetta")->setText(etichetta);
    }
    // Lists the table and opens the option with the key, as "Visualizza" does.
    void modifica(const QByteArray& elenco, const QString& chiave)
    {
        // The slot is called by name because it comes from a data row. It must run before the row
        // is chosen, since all four kinds share one grid and the key is looked up in the table
        // currently listed.
        QVERIFY(QMetaObject::invokeMethod(&finestra, elenco.constData()));
        NVTest::scegliRiga(griglia->tabella, chiave);
        finestra.editOpzione();
    }
};

// Pieces 1 to 4 in stock, sold, returned and invoiced carry option 7 of every
// kind; piece 5 carries option 8.
void preparaPezzi(NVTestDb& db)
{
    // Piece 3 is on D.D.T. 4, piece 4 on invoice 9.
    db.esegui("INSERT INTO bolle (bollaID, numero, anno) VALUES (4, 1, 2026)");
    db.esegui("INSERT INTO fatture (fatturaID, numero, anno) VALUES (9, 1, 2026)");
    // The four option keys of a piece are equal on purpose: with 7 in every key column, an update
    // that matched on the wrong column or wrote the wrong text would show up in the comparison.
    db.esegui(
        "INSERT INTO articoli (articoloID, stato, bolla, bollaID, fatturato, fatturaID, coloreID, colore, fondoID, "
        "fondo, taccoID, tacco, stagioneID, stagione) VALUES "
        "(1, 0, 0, 0, 0, 0, 7, 'vecchio', 7, 'vecchio', 7, 'vecchio', 7, 'vecchio'), "
        "(2, 1, 0, 0, 0, 0, 7, 'vecchio', 7, 'vecchio', 7, 'vecchio', 7, 'vecchio'), "
        "(3, 2, 1, 4, 0, 0, 7, 'vecchio', 7, 'vecchio', 7, 'vecchio', 7, 'vecchio'), "
        "(4, 1, 0, 0, 1, 9, 7, 'vecchio', 7, 'vecchio', 7, 'vecchio', 7, 'vecchio'), "
        "(5, 0, 0, 0, 0, 0, 8, 'altro', 8, 'altro', 8, 'altro', 8, 'altro')");
}

} // namespace

// Tests with a _data slot run once per row, here once for each kind of option, and each run starts
// with its own database and window.
class TstNVOption : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this after every test run, also after a failed one, so the fixed clock set in
    // nuova does not carry over into the next test.
    void cleanup() { NVTempo::imposta({}); }
    void nuova_data();
    void nuova();
    void descrizioneObbligatoria();
    void modifica_data();
    void modifica();
    void modificaDiOpzioneCancellata();
    void modificaSottoBlocco();
    void guastoAMetaModifica();
};

// Each row pairs the slot that opens an empty form with the table that must receive the option and
// the slot that lists it.
void TstNVOption::nuova_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QByteArray>("elenco");
    QTest::newRow("colour") << QByteArray("addColore") << "colori" << QByteArray("visColori");
    QTest::newRow("sole") << QByteArray("addFondo") << "fondi" << QByteArray("visFondi");
    QTest::newRow("heel") << QByteArray("addTacco") << "tacchi" << QByteArray("visTacchi");
    QTest::newRow("season") << QByteArray("addStagione") << "stagioni" << QByteArray("visStagioni");
}

// A new option goes into the table of the slot, texts as typed, flag '0',
// one clock reading; the form stays empty for the next one.
void TstNVOption::nuova()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, tabella);
    QFETCH(QByteArray, elenco);
    NVTestDb db;
    preparaDb(db);
    // Fixes the time, so the date, hour and timestamp columns can be compared with exact values.
    NVTempo::imposta([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
    FintoModale modale;
    Aperta a;
    QVERIFY(QMetaObject::invokeMethod(&a.finestra, slot.constData()));
    a.compila("C'1", QString("Blu d'a\\b ½ là"), "");
    a.modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Nuova opzione inserita"});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    // The form is cleared and the cursor is back on the code, ready for another option. It also
    // stays in mode 0, whereas the edits below run in mode 1.
    QCOMPARE(a.campo("campoDescrizione")->text(), QString());
    QCOMPARE(a.modulo->focusWidget(), a.campo("campoCodice"));
    NVTest::didascalieFuoriDaiCampi(a.modulo);
    QVERIFY(a.modulo->isModo(0));
    // Saved without calling the slot again, which proves that the cleared form still inserts into
    // the same table. The empty code is accepted.
    a.compila("", "Secondo", "E");
    a.modulo->pulsante->click();
    const QByteArray t = tabella.toLatin1();
    // CONCAT_WS skips NULL but keeps empty strings, so the leading bar in the second row shows
    // that the missing code was stored as an empty string. The final 1 is the result of comparing
    // ts with the fixed time.
    QCOMPARE(db.righe("SELECT CONCAT_WS('|', codice, etichetta, deflt, data, ora, ts=UNIX_TIMESTAMP('2026-03-04 "
                      "05:06:07')) FROM " +
                      t + " ORDER BY 1"),
             QStringList({"C'1||0|2026-03-04|05:06:07|1", "|E|0|2026-03-04|05:06:07|1"}));
    NVsql sql(nullptr);
    // The description is read through the program's own connection class, so that the ½ and the
    // accented letter are checked after a full round trip. The order puts Blu before Secondo.
    NVRisultato r = sql.query(QString("SELECT descrizione FROM ") + tabella + " ORDER BY 1");
    QVERIFY(r && r.prossima());
    QCOMPARE(r.campo(0), QString("Blu d'a\\b ½ là"));
    // Found again by the list's search, and loaded back as typed.
    QVERIFY(QMetaObject::invokeMethod(&a.finestra, elenco.constData()));
    // The fragment holds an apostrophe, a backslash and a non-ASCII character, and it must match
    // one of the two saved options.
    a.griglia->findChild<QLineEdit*>("campoDescrizione")->setText("'a\\b ½ l");
    a.griglia->pulsanteCerca->click();
    QCOMPARE(a.griglia->tabella->rowCount(), 1);
    a.griglia->tabella->selectRow(0);
    a.finestra.editOpzione();
    QCOMPARE(a.campo("campoDescrizione")->text(), QString("Blu d'a\\b ½ là"));
    QCOMPARE(a.campo("campoCodice")->text(), QString("C'1"));
}

void TstNVOption::descrizioneObbligatoria()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    Aperta a;
    a.finestra.addTacco();
    a.compila("T1", "", "x");
    a.modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Devi inserire la descrizione"});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    // The refusal leaves the typed values in the form.
    QCOMPARE(a.campo("campoCodice")->text(), QString("T1"));
    a.compila("T1", " ", "x");
    a.modulo->pulsante->click();
    // Only an empty description is refused; a single space counts as text and is stored unchanged.
    // That this is the sole row also shows that the first click inserted nothing.
    QCOMPARE(db.righe("SELECT descrizione FROM tacchi"), QStringList{" "});
}

// The last column, testo, names the text column of articoli that repeats the description, for
// example colore for an option of colori.
void TstNVOption::modifica_data()
{
    QTest::addColumn<QByteArray>("elenco");
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("testo");
    QTest::newRow("colour") << QByteArray("visColori") << "colori"
                            << "coloreID"
                            << "colore";
    QTest::newRow("sole") << QByteArray("visFondi") << "fondi"
                          << "fondoID"
                          << "fondo";
    QTest::newRow("heel") << QByteArray("visTacchi") << "tacchi"
                          << "taccoID"
                          << "tacco";
    QTest::newRow("season") << QByteArray("visStagioni") << "stagioni"
                            << "stagioneID"
                            << "stagione";
}

// An edit rewrites the option and its text in every piece that carries it,
// whatever the piece's state, and nothing else; then the list comes back.
void TstNVOption::modifica()
{
    QFETCH(QByteArray, elenco);
    QFETCH(QString, tabella);
    QFETCH(QString, chiave);
    QFETCH(QString, testo);
    NVTestDb db;
    preparaDb(db);
    preparaPezzi(db);
    const QByteArray t = tabella.toLatin1();
    // The insert names no columns, so its eight values rely on the four option tables sharing the
    // same column order. Option 8 is there to show that an edit leaves its neighbours alone.
    db.esegui("INSERT INTO " + t +
              " VALUES (7, 'A', 'vecchio', 'E', 1, '2026-01-01', '01:02:03', 5), "
              "(8, 'B', 'altro', '', 0, '2026-01-01', '01:02:03', 5)");
    FintoModale modale;
    Aperta a;
    a.modifica(elenco, "7");
    QVERIFY(modale.visti().isEmpty());
    QVERIFY(a.modulo->isVisible());
    QCOMPARE(a.campo("campoDescrizione")->text(), QString("vecchio"));
    a.compila("A2", "Nuovo d'a\\b", "E2");
    a.modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Opzione modificata, salvata ed articoli aggiornati!"});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    // Option 7 started with deflt 1 and comes back with 0, while its ts remains 5. The row of
    // option 8 is untouched.
    QCOMPARE(db.righe("SELECT CONCAT_WS('|', codice, descrizione, etichetta, deflt, ts) FROM " + t + " ORDER BY 1"),
             QStringList({"A2|Nuovo d'a\\b|E2|0|5", "B|altro||0|5"}));
    const QByteArray colonne = "colore, fondo, tacco, stagione";
    QStringList attese;
    // Builds the expected texts piece by piece. For a colour, pieces 1 to 4 give the new text
    // followed by vecchio three times, and piece 5 gives altro four times.
    for (int pezzo = 1; pezzo <= 5; ++pezzo) {
        QStringList testi;
        for (const char* c : {"colore", "fondo", "tacco", "stagione"})
            testi << (pezzo < 5 ? (c == testo ? "Nuovo d'a\\b" : "vecchio") : "altro");
        attese << testi.join('|');
    }
    QCOMPARE(db.righe("SELECT CONCAT_WS('|', " + colonne + ") FROM articoli ORDER BY articoloID"), attese);
    // After the save the list is shown again, still on the edited table and with both options.
    QVERIFY(a.griglia->isVisible());
    QCOMPARE(a.griglia->getTabella(), tabella);
    QCOMPARE(a.griglia->tabella->rowCount(), 2);
    QVERIFY(!a.finestra.sqlLock->isConnesso());
    Q_UNUSED(chiave)
}

void TstNVOption::modificaDiOpzioneCancellata()
{
    NVTestDb db;
    preparaDb(db);
    preparaPezzi(db);
    db.esegui("INSERT INTO fondi (fondoID, descrizione) VALUES (7, 'vecchio')");
    FintoModale modale;
    Aperta a;
    a.modifica("visFondi", "7");
    // The option disappears while its form is open, so the save has to notice that its row is gone
    // before it touches the pieces.
    db.esegui("DELETE FROM fondi");
    a.compila("", "Nuovo", "");
    a.modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Fondo inesistente!"});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    // Pieces 1 to 4 still carry sole 7, so an update made without looking for the option first
    // would be counted here.
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE fondo='Nuovo'"), QString("0"));
    // The form remains open in edit mode, so the typed text is not lost.
    QVERIFY(a.modulo->isVisible() && a.modulo->isModo(1));
    QVERIFY(!a.finestra.sqlLock->isConnesso());
}

// The save takes all five tables: while another workstation reads seasons
// under a table lock, a colour edit waits for it.
void TstNVOption::modificaSottoBlocco()
{
    NVTestDb db;
    preparaDb(db);
    db.esegui("INSERT INTO colori (coloreID, descrizione) VALUES (7, 'vecchio')");
    FintoModale modale;
    Aperta a;
    a.modifica("visColori", "7");
    a.compila("", "Nuovo", "");
    NVSentinella altra(db.impostazioni());
    // A read lock held by one connection makes a write lock from another one wait. Seasons are
    // chosen because the edit concerns a colour: it waits only if the save locks the other option
    // tables too.
    QVERIFY(altra.esegui("LOCK TABLES stagioni READ"));
    // Once the edit stands waiting for the lock on its five tables.
    altra.quando("SELECT ID FROM information_schema.PROCESSLIST WHERE DB=DATABASE() AND INFO LIKE 'LOCK TABLES "
                 "articoli WRITE, colori WRITE, fondi WRITE, tacchi WRITE, stagioni WRITE'",
                 [](NVSentinella& s, const QByteArray&) { s.esegui("UNLOCK TABLES"); });
    // The click does not return until the lock is granted, so the sentinel that releases it has to
    // be armed beforehand.
    a.modulo->pulsante->click();
    // Checks the sentinel's own outcome before the result of the save is examined.
    QVERIFY(altra.fine());
    QCOMPARE(modale.testi(), QStringList{"Opzione modificata, salvata ed articoli aggiornati!"});
    QCOMPARE(db.valore("SELECT descrizione FROM colori"), QString("Nuovo"));
}

// A failure halfway leaves option and pieces as they were, and the tables
// are free again before the error is shown.
void TstNVOption::guastoAMetaModifica()
{
    NVTestDb db;
    preparaDb(db);
    preparaPezzi(db);
    db.esegui("INSERT INTO colori (coloreID, descrizione) VALUES (7, 'vecchio')");
    // Makes the first update of a piece fail with an SQL error, in the middle of a save that also
    // has to rewrite the option.
    db.esegui("CREATE TRIGGER guasto BEFORE UPDATE ON articoli FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
              "MESSAGE_TEXT='guasto'");
    FintoModale modale;
    Aperta a;
    a.modifica("visColori", "7");
    a.compila("", "Nuovo", "");
    // Starts with a value the query would not return, so a handler that did not run cannot pass
    // for an empty list of locked tables.
    QStringList bloccate{"?"};
    modale.rispondi([&](QDialog*) {
        // Runs while the error dialog is up and asks the server which tables are in use. An empty
        // answer means that the locks were released before the user was made to wait.
        bloccate = db.righe("SHOW OPEN TABLES FROM " + db.nome().toLatin1() + " WHERE In_use > 0");
        return int(QMessageBox::Ok);
    });
    // Announces the failing statement before the click that causes it; it also fixes the exact
    // text of the update, with the new colour and key 7.
    NVTest::attendiNelRegistro("UPDATE articoli SET colore='Nuovo' WHERE coloreID='7'");
    a.modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{NVTest::queryErrata});
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    QCOMPARE(modale.ultimo().icona, QMessageBox::Critical);
    QCOMPARE(bloccate, QStringList());
    // The old description and the count of zero together show that no half of the edit survived.
    QCOMPARE(db.valore("SELECT descrizione FROM colori"), QString("vecchio"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE colore='Nuovo'"), QString("0"));
    QVERIFY(a.modulo->isVisible() && a.modulo->isModo(1));
    QVERIFY(!a.finestra.sqlLock->isConnesso());
}

// Starts the application object that the widgets need and runs the private slots in the order of
// their declaration.
QTEST_MAIN(TstNVOption)
#include "tst_nvoption.moc"
