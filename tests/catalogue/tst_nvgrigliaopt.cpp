/*
 * Drives the option list through its window and compares both the rows shown and the rows left in
 * the database. The windowed tests fill the tables, set up a FintoModale to answer and record
 * dialogs, then open the window, so the data must be there before the list is first drawn.
 * Searches and deletions run from data rows, each against a freshly filled database. The SQL
 * builders are also called directly, for the exact text of a search and for a deletion that must
 * lose to another workstation.
 */
#include "FintoModale.h"
#include "NVConnessione.h"
#include "NVFinestra.h"
#include "NVGrigliaAperta.h"
#include "NVGrigliaOpt.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using NVTest::colonna;

// QVERIFY leaves the function before any insert when the database is not ready, which is also why
// this helper has to return void.
void preparaDb(NVTestDb& db)
{
    QVERIFY(db.pronto());
    // The texts pass through two levels of escaping: the C++ literal gives SQL d\'a\\b, which is
    // stored as d'a\b. The underscore in N_1 and the percent sign in 10% are stored characters
    // that the wildcard searches run into.
    db.esegui("INSERT INTO colori (coloreID, codice, descrizione, etichetta) VALUES (1, 'R1', 'Rosso', 'RS'), "
              "(2, 'B1', 'Blu d\\'a\\\\b', 'BL'), (3, 'N_1', 'Nero 10%', 'NR')");
    db.esegui("INSERT INTO fondi (fondoID, codice, descrizione, etichetta) VALUES (1, 'G1', 'Gomma', 'GM'), "
              "(2, 'C1', 'Cuoio', 'CU')");
}

// Ties the shared opener to the slot that lists colours and to the object name of the grid, so a
// test starts with the colours on screen.
struct Aperta : NVGrigliaAperta<NVGrigliaOpt> {
    Aperta() : NVGrigliaAperta(&NVFinestra::visColori, "grigliaOpt") {}
};

} // namespace

// QTest calls a _data slot to build the rows for the test of the same name, then runs that test
// once for each row. A renamed test must take its _data slot along.
class TstNVGrigliaOpt : public QObject
{
    Q_OBJECT

private slots:
    void righe();
    void ricerca_data();
    void ricerca();
    void istruzione();
    void filtriTraTabelle();
    void cancella_data();
    void cancella();
    void cancellazioneCondizionata();
};

void TstNVGrigliaOpt::righe()
{
    NVTestDb db;
    preparaDb(db);
    // Built before the window, so the closing check that no dialog appeared also covers the
    // opening of the list.
    FintoModale modale;
    Aperta a;
    const QTableWidget* t = a.griglia->tabella;
    QCOMPARE(t->columnCount(), 5);
    QVERIFY(t->isColumnHidden(0));
    // The rows come ordered by description, not by code or key: Blu, Nero, Rosso gives B1, N_1,
    // R1, while the keys would run 2, 3, 1.
    QCOMPARE(colonna(t, 1), QStringList({"B1", "N_1", "R1"}));
    QCOMPARE(colonna(t, 2), QStringList({"Blu d'a\\b", "Nero 10%", "Rosso"}));
    QCOMPARE(colonna(t, 3), QStringList({"BL", "NR", "RS"}));
    QCOMPARE(colonna(t, 4), QStringList({"0", "0", "0"}));
    QCOMPARE(a.griglia->findChild<QGroupBox*>("gruppoRicerca")->title(), QString("Ricerca colore "));
    NVTest::didascalieFuoriDaiCampi(a.griglia);
    QVERIFY(modale.visti().isEmpty());
}

void TstNVGrigliaOpt::ricerca_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("trovate");
    QTest::newRow("code") << "campoCodice"
                          << "1" << QStringList{"Blu d'a\\b", "Nero 10%", "Rosso"};
    // The search wraps the text in percent signs, so R_ becomes %R_% and needs an R followed by
    // one more character. Only the code R1 has that.
    QTest::newRow("underscore is a wildcard") << "campoCodice"
                                              << "R_" << QStringList{"Rosso"};
    // The typed percent sign spans any run of characters: in "Nero 10%" it covers the space and
    // the 1 between the o and the 0. Rosso has an o but no 0.
    QTest::newRow("percent is a wildcard") << "campoDescrizione"
                                           << "o%0" << QStringList{"Nero 10%"};
    QTest::newRow("apostrophe and backslash") << "campoDescrizione"
                                              << "d'a\\b" << QStringList{"Blu d'a\\b"};
    // A small r finds the labels NR and RS, so case does not count. The result still follows the
    // description, Nero before Rosso.
    QTest::newRow("label") << "campoEtichetta"
                           << "r" << QStringList{"Nero 10%", "Rosso"};
    QTest::newRow("nothing") << "campoEtichetta"
                             << "zz" << QStringList();
}

void TstNVGrigliaOpt::ricerca()
{
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(QStringList, trovate);
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    Aperta a;
    a.campo(qPrintable(campo))->setText(testo);
    // Return in the field has to start the search by itself; the search button is pressed in
    // filtriTraTabelle instead.
    QTest::keyClick(a.campo(qPrintable(campo)), Qt::Key_Return);
    QCOMPARE(colonna(a.griglia->tabella, 2), trovate);
    // An empty result is announced with a message, while a search that finds something must stay
    // silent.
    QCOMPARE(modale.testi(), trovate.isEmpty() ? QStringList{"Nessuna opzione trovata!"} : QStringList());
    modale.svuota();
    a.griglia->pulsanteAzzera->click();
    // The reset button must both empty the field and list again without a filter, hence all three
    // colours.
    QCOMPARE(a.griglia->tabella->rowCount(), 3);
    QVERIFY(a.campo(qPrintable(campo))->text().isEmpty());
}

void TstNVGrigliaOpt::istruzione()
{
    // Empty texts add no condition, and with all three empty the WHERE itself disappears.
    QCOMPARE(NVGrigliaOpt::istruzioneRicerca("fondi", {"", "", ""}),
             QString("SELECT * FROM fondi ORDER BY descrizione"));
    // The texts stand for code, description and label in that order. The empty middle one is
    // skipped without leaving a stray AND, and the apostrophe in a' is escaped as a\' so that it
    // cannot close the SQL string.
    QCOMPARE(NVGrigliaOpt::istruzioneRicerca("colori", {"a'", "", "b"}),
             QString("SELECT * FROM colori WHERE codice LIKE '%a\\'%' AND etichetta LIKE '%b%' ORDER BY descrizione"));
}

// The search texts typed for colours filter the soles after the switch.
void TstNVGrigliaOpt::filtriTraTabelle()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    Aperta a;
    // All three colour codes contain a 1, so the u in the description decides and leaves Blu.
    // After the switch both soles, G1 and C1, pass the code filter and the u leaves Cuoio.
    a.campo("campoCodice")->setText("1");
    a.campo("campoDescrizione")->setText("u");
    a.griglia->pulsanteCerca->click();
    QCOMPARE(colonna(a.griglia->tabella, 2), QStringList{"Blu d'a\\b"});
    a.finestra.visFondi();
    QCOMPARE(a.campo("campoDescrizione")->text(), QString("u"));
    QCOMPARE(colonna(a.griglia->tabella, 2), QStringList{"Cuoio"});
    QCOMPARE(a.griglia->getTabella(), QString("fondi"));
    QCOMPARE(a.griglia->findChild<QGroupBox*>("gruppoRicerca")->title(), QString("Ricerca fondo "));
    QVERIFY(modale.visti().isEmpty());
}

void TstNVGrigliaOpt::cancella_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QByteArray>("pezzo");
    QTest::addColumn<bool>("carico");
    QTest::addColumn<QString>("messaggio");
    const QString usata =
        "Non posso cancellare l'opzione poichè\nsono presenti, in magazzino, articoli con questa opzione attiva.";
    QTest::newRow("deleted") << int(QMessageBox::Yes) << QByteArray() << false << "Opzione cancellata!";
    QTest::newRow("answer no") << int(QMessageBox::No) << QByteArray() << false << "";
    // The piece carries colour 1, the one to be deleted, so the option must stay even though stato
    // is 1.
    QTest::newRow("a sold piece") << int(QMessageBox::Yes)
                                  << QByteArray("INSERT INTO articoli (coloreID, stato) VALUES (1, 1)") << false
                                  << usata;
    QTest::newRow("a returned piece") << int(QMessageBox::Yes)
                                      << QByteArray("INSERT INTO articoli (coloreID, stato, bolla, bollaID) VALUES "
                                                    "(1, 2, 1, 3)")
                                      << false << usata;
    // Keys are only unique within their own table. A piece with sole 1 must not hold back colour
    // 1, so this deletion goes through.
    QTest::newRow("a sole with the same key")
        << int(QMessageBox::Yes) << QByteArray("INSERT INTO articoli (fondoID) VALUES (1)") << false
        << "Opzione cancellata!";
    QTest::newRow("goods being loaded")
        << int(QMessageBox::Yes) << QByteArray() << true
        << "Un'altro utente sta occupando la sezione opzioni articoli,\nnon posso cancellare l'opzione adesso. Riprova "
           "più tardi.";
}

void TstNVGrigliaOpt::cancella()
{
    QFETCH(int, risposta);
    QFETCH(QByteArray, pezzo);
    QFETCH(bool, carico);
    QFETCH(QString, messaggio);
    NVTestDb db;
    preparaDb(db);
    auto altra = db.altraPostazione(pezzo, carico ? ".carico" : "");
    QVERIFY(altra);
    FintoModale modale;
    Aperta a;
    // Filters by code 1, which keeps all three colours listed, then tries to delete the one with
    // key 1.
    a.cancella(modale, "campoCodice", "1", "1", risposta);
    QCOMPARE(modale.visti().first().testo, QString("Vuoi veramente cancellare l'opzione?"));
    // The first dialog is the question, so the outcome starts at the second. After a No there must
    // be none.
    QCOMPARE(modale.testi().mid(1), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    const bool cancellata = messaggio == "Opzione cancellata!";
    QCOMPARE(db.valore("SELECT COUNT(*) FROM colori WHERE coloreID=1"), cancellata ? QString("0") : QString("1"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fondi"), QString("2"));
    // Listed again with the same filter.
    if (cancellata)
        QCOMPARE(colonna(a.griglia->tabella, 2), QStringList({"Blu d'a\\b", "Nero 10%"}));
    // Must hold for every data row: the lock connection is closed after a deletion, a No and a
    // refusal alike.
    QVERIFY(!a.finestra.sqlLock->isConnesso());

    QCOMPARE(a.cancellaSenzaScelta(modale), QStringList{"Nessun elemento selezionato."});
}

// A piece loaded by another workstation after the checks keeps its option.
void TstNVGrigliaOpt::cancellazioneCondizionata()
{
    NVTestDb db;
    preparaDb(db);
    auto altra = db.altraPostazione();
    // Inserted through the other workstation's connection, so season 2 is in use without the
    // window's own checks taking part.
    QVERIFY(altra->invia("INSERT INTO articoli (stagioneID, stato) VALUES (2, 1)"));
    db.esegui("INSERT INTO stagioni (stagioneID, descrizione) VALUES (1, 'Estate'), (2, 'Inverno')");
    NVsql sql(nullptr);
    FintoModale modale;
    // The statement succeeds as SQL even when its condition spares the row. Only the count of
    // affected rows, 0 here and 1 for the unused season, tells whether the option went.
    QVERIFY(sql.esegui(NVGrigliaOpt::istruzioneCancellazione("stagioni", "stagioneID", "2")));
    QCOMPARE(sql.getRighe(), 0);
    QVERIFY(sql.esegui(NVGrigliaOpt::istruzioneCancellazione("stagioni", "stagioneID", "1")));
    QCOMPARE(sql.getRighe(), 1);
    QCOMPARE(db.righe("SELECT descrizione FROM stagioni"), QStringList{"Inverno"});
}

// Supplies main with a QApplication, which the widgets need. The moc include that follows is
// required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstNVGrigliaOpt)
#include "tst_nvgrigliaopt.moc"
