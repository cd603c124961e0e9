/*
 * Checks the list of article types: how stored columns become readable cells, how the description
 * and VAT filters narrow the rows, and when a type may be deleted. Four types with different
 * sizes, fields, rates and discounts feed the windowed tests, which work the fields and buttons
 * and compare the grid, the recorded dialogs and the tables. A VAT text is validated before it
 * filters, so refused input has its own test. The search statement is compared as text, and the
 * conditional deletion is run directly on a connection.
 */
#include "FintoModale.h"
#include "NVConnessione.h"
#include "NVFinestra.h"
#include "NVGrigliaAperta.h"
#include "NVGrigliaTipoArt.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using NVTest::colonna;

// Must run before the window opens, because the list shows what is stored at that moment. It
// returns early, without inserting, when the database is not ready.
void preparaDb(NVTestDb& db)
{
    QVERIFY(db.pronto());
    // The columns left out of each insert take the defaults of the table, so a row names just the
    // sizes and fields that should show up in its cells.
    db.esegui("INSERT INTO tipi_articolo (tipo_articoloID, descrizione, _36, _36m, _37, _QTA, colore, stagione, iva, "
              "sconto) VALUES (1, 'Scarpe', 1, 1, 1, 0, 1, 1, 20, 10)");
    // Type 2 is stored as Borse d'a\b 10%, which puts an apostrophe, a backslash and a percent
    // sign in one description. The discount 5.5 of type 3 shows the padding to two decimals.
    db.esegui("INSERT INTO tipi_articolo (tipo_articoloID, descrizione, _QTA, iva, sconto) VALUES "
              "(2, 'Borse d\\'a\\\\b 10%', 1, 4, 0), (3, 'Cinture', 1, 20, 5.5)");
    db.esegui("INSERT INTO tipi_articolo (tipo_articoloID, descrizione, _1, _XXXL, _QTA, fondo, tacco, iva) VALUES "
              "(4, 'Ciabatte', 1, 1, 0, 1, 1, 22)");
}

// Opens the window on the article types and finds their grid by its object name; the shared base
// supplies the field lookup and the deletion steps.
struct Aperta : NVGrigliaAperta<NVGrigliaTipoArt> {
    Aperta() : NVGrigliaAperta(&NVFinestra::visTipoArt, "grigliaTipoArt") {}
};

} // namespace

// The slots ending in _data are not tests of their own: QTest runs them to fill the table from
// which the matching test fetches its values.
class TstNVGrigliaTipoArt : public QObject
{
    Q_OBJECT

private slots:
    void righe();
    void ricerca_data();
    void ricerca();
    void ivaRifiutata_data();
    void ivaRifiutata();
    void istruzione_data();
    void istruzione();
    void cancella_data();
    void cancella();
    void cancellazioneCondizionata();
};

void TstNVGrigliaTipoArt::righe()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    Aperta a;
    const QTableWidget* t = a.griglia->tabella;
    QCOMPARE(t->columnCount(), 6);
    QVERIFY(t->isColumnHidden(0));
    // Alphabetical by description, so the keys appear as 2, 4, 3, 1 and the expected columns below
    // follow that same order.
    QCOMPARE(colonna(t, 1), QStringList({"Borse d'a\\b 10%", "Ciabatte", "Cinture", "Scarpe"}));
    QCOMPARE(colonna(t, 2), QStringList({"4", "22", "20", "20"}));
    // The discount is shown with two decimals, 5.5 as 5.50. Ciabatte was inserted without one and
    // shows 0.00.
    QCOMPARE(colonna(t, 3), QStringList({"0.00", "0.00", "5.50", "10.00"}));
    // The size flags are joined into one text in which _36m reads as 36½. Borse and Cinture have
    // only _QTA set, and that does not count as a size.
    QCOMPARE(colonna(t, 4), QStringList({"Nessuna misura", "1, XXXL", "Nessuna misura", "36, 36½, 37"}));
    QCOMPARE(colonna(t, 5), QStringList({"Nessun campo", "Fondo, Tacco", "Nessun campo", "Colore, Stagione"}));
    QCOMPARE(t->rowHeight(0), 18);
    QVERIFY(!a.griglia->pulsanteStampa->isVisible());
    NVTest::didascalieFuoriDaiCampi(a.griglia);
    QVERIFY(modale.visti().isEmpty());
}

void TstNVGrigliaTipoArt::ricerca_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QStringList>("trovate");
    // Matches anywhere in the description and ignores case: ci finds the start of Ciabatte and of
    // Cinture.
    QTest::newRow("description") << "ci"
                                 << "" << QStringList{"Ciabatte", "Cinture"};
    // The rate is compared as a whole, not as a part of the text, so 20 leaves out Ciabatte with
    // its 22.
    QTest::newRow("VAT") << ""
                         << "20" << QStringList{"Cinture", "Scarpe"};
    // The two filters are joined by AND: ci alone would keep Ciabatte too, and 20 alone would keep
    // Scarpe.
    QTest::newRow("both") << "ci"
                          << "20" << QStringList{"Cinture"};
    // The underscore stands for the i of Cinture.
    QTest::newRow("underscore is a wildcard") << "C_nt"
                                              << "" << QStringList{"Cinture"};
    QTest::newRow("apostrophe and backslash") << "d'a\\b"
                                              << "" << QStringList{"Borse d'a\\b 10%"};
    QTest::newRow("nothing") << "Zaini"
                             << "" << QStringList();
}

void TstNVGrigliaTipoArt::ricerca()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, iva);
    QFETCH(QStringList, trovate);
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    Aperta a;
    a.campo("campoDescrizione")->setText(descrizione);
    a.campo("campoIva")->setText(iva);
    // Return is pressed in the VAT field, yet the description filter has to apply as well.
    QTest::keyClick(a.campo("campoIva"), Qt::Key_Return);
    QCOMPARE(colonna(a.griglia->tabella, 1), trovate);
    QCOMPARE(modale.testi(), trovate.isEmpty() ? QStringList{"Nessuna tipologia di articoli trovata!"} : QStringList());
    // The filters stay for the next visit; "Azzera" empties them.
    a.finestra.menuPrincipale();
    // Coming back from the main menu must list with the filters still in the fields, so the same
    // rows are expected.
    a.finestra.visTipoArt();
    QCOMPARE(colonna(a.griglia->tabella, 1), trovate);
    modale.svuota();
    a.griglia->pulsanteAzzera->click();
    // All four types return once the filters are gone.
    QCOMPARE(a.griglia->tabella->rowCount(), 4);
    QVERIFY(a.campo("campoDescrizione")->text().isEmpty());
}

// The VAT filter is judged as typed: a text that is no whole rate from 0 to
// 100 is refused with its message and lists nothing, never read as another
// rate.
void TstNVGrigliaTipoArt::ivaRifiutata_data()
{
    QTest::addColumn<QString>("iva");
    // The texts cover a sign, an exponent, letters, separators, a trailing letter, a value just
    // above the range and a fraction. A lenient parser could turn some of them into a rate, for
    // example 20x into 20.
    for (const QString& errata : QStringList{"-5", "1e9", "abc", "12,345", "1.234,50", "20x", "101", "4,5"})
        QTest::addRow("\"%s\"", qPrintable(errata)) << errata;
}

void TstNVGrigliaTipoArt::ivaRifiutata()
{
    QFETCH(QString, iva);
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    Aperta a;
    NVTest::scrivi(a.campo("campoIva"), iva);
    QTest::keyClick(a.campo("campoIva"), Qt::Key_Return);
    // The refused text stays in the field, so the user can correct it instead of typing it again.
    QCOMPARE(a.campo("campoIva")->text(), iva);
    QCOMPARE(modale.testi(), QStringList{"Valore IVA errato: inserisci un numero intero da 0 a 100."});
    // No rows at all, although four types are stored: a refused filter must not leave an earlier
    // list standing as if it were the answer.
    QCOMPARE(a.griglia->tabella->rowCount(), 0);
}

void TstNVGrigliaTipoArt::istruzione_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("testo");
    QTest::newRow("none") << ""
                          << ""
                          << "SELECT * FROM tipi_articolo ORDER BY descrizione";
    // The rate uses an equality where the description uses LIKE, and an empty description adds no
    // condition.
    QTest::newRow("VAT only") << ""
                              << "20"
                              << "SELECT * FROM tipi_articolo WHERE iva='20' ORDER BY descrizione";
    // The typed text is a\' and the SQL holds five backslashes before the apostrophe. Four stand
    // for the typed backslash, halved once by the string literal and once more by LIKE; the fifth
    // escapes the apostrophe.
    QTest::newRow("both") << "a\\'"
                          << "4"
                          << "SELECT * FROM tipi_articolo WHERE descrizione LIKE '%a\\\\\\\\\\'%' AND iva='4' ORDER BY "
                             "descrizione";
}

void TstNVGrigliaTipoArt::istruzione()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, iva);
    QFETCH(QString, testo);
    QCOMPARE(NVGrigliaTipoArt::istruzioneRicerca(descrizione, iva), testo);
}

void TstNVGrigliaTipoArt::cancella_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QByteArray>("pezzo");
    QTest::addColumn<bool>("carico");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("deleted") << int(QMessageBox::Yes) << QByteArray() << false << "Tipologia cancellata!";
    QTest::newRow("answer no") << int(QMessageBox::No) << QByteArray() << false << "";
    // The piece belongs to type 3, the one the test tries to delete, so the refusal is expected
    // and the type stays.
    QTest::newRow("a sold piece") << int(QMessageBox::Yes)
                                  << QByteArray("INSERT INTO articoli (tipo_articoloID, "
                                                "stato) VALUES (3, 1)")
                                  << false
                                  << "Non posso cancellare la tipologia di articoli\npoichè sono presenti, in "
                                     "magazzino, articoli di questa tipologia.";
    QTest::newRow("goods being loaded")
        << int(QMessageBox::Yes) << QByteArray() << true
        << "Un'altro utente sta occupando la sezione tipologia articoli,\nnon posso cancellare la tipologia adesso. "
           "Riprova più tardi.";
}

void TstNVGrigliaTipoArt::cancella()
{
    QFETCH(int, risposta);
    QFETCH(QByteArray, pezzo);
    QFETCH(bool, carico);
    QFETCH(QString, messaggio);
    NVTestDb db;
    preparaDb(db);
    // The second workstation is set up before the window opens, with the piece of the data row
    // and, for the loading case, the .carico argument.
    auto altra = db.altraPostazione(pezzo, carico ? ".carico" : "");
    QVERIFY(altra);
    FintoModale modale;
    Aperta a;
    // The filter i keeps Ciabatte and Cinture, and key 3 is Cinture. Once it is deleted, the same
    // filter must leave Ciabatte alone.
    a.cancella(modale, "campoDescrizione", "i", "3", risposta);
    QCOMPARE(modale.visti().first().testo, QString("Vuoi veramente cancellare la tipologia di articoli?"));
    // Skips the confirmation question; an empty messaggio means that nothing may follow it.
    QCOMPARE(modale.testi().mid(1), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    const bool cancellata = messaggio == "Tipologia cancellata!";
    QCOMPARE(db.valore("SELECT COUNT(*) FROM tipi_articolo WHERE tipo_articoloID=3"),
             cancellata ? QString("0") : QString("1"));
    // Listed again with the same filter.
    if (cancellata)
        QCOMPARE(colonna(a.griglia->tabella, 1), QStringList({"Ciabatte"}));
    // The lock connection must be closed again whatever the outcome, refusals included.
    QVERIFY(!a.finestra.sqlLock->isConnesso());

    // With no row selected, this message must be the only dialog, so the question is not even
    // asked.
    QCOMPARE(a.cancellaSenzaScelta(modale), QStringList{"Nessuna tipologia di articoli selezionata."});
}

// A piece loaded by another workstation after the checks keeps its type.
void TstNVGrigliaTipoArt::cancellazioneCondizionata()
{
    NVTestDb db;
    preparaDb(db);
    auto altra = db.altraPostazione();
    // Makes type 2 used through a second connection, as if the piece had arrived between the check
    // and the deletion.
    QVERIFY(altra->invia("INSERT INTO articoli (tipo_articoloID, stato) VALUES (2, 2)"));
    NVsql sql(nullptr);
    FintoModale modale;
    // A true result only says that the statement ran. The row count separates the spared type 2,
    // with 0 rows, from the deleted type 3, with 1.
    QVERIFY(sql.esegui(NVGrigliaTipoArt::istruzioneCancellazione("2")));
    QCOMPARE(sql.getRighe(), 0);
    QVERIFY(sql.esegui(NVGrigliaTipoArt::istruzioneCancellazione("3")));
    QCOMPARE(sql.getRighe(), 1);
    QCOMPARE(db.righe("SELECT tipo_articoloID FROM tipi_articolo ORDER BY 1"), QStringList({"1", "2", "4"}));
}

// Generates the main function that runs the test class. The .moc file included after it holds the
// meta-object code for the class defined above.
QTEST_MAIN(TstNVGrigliaTipoArt)
#include "tst_nvgrigliatipoart.moc"
