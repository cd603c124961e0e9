/*
 * Exercises the list of deadlines against a test database: filters, supplier names, colours,
 * sorting, actions, reset, layout, Tab order and context menu. Where deadlines are needed, a test
 * fills the tables first, then sets up a FintoModale that answers and records the message boxes,
 * then a grid, driven through child widgets found by object name. Results are read back from the
 * hidden key column, the recorded messages and the database. The clock is fixed during each test,
 * so "this month" is December 2026. The set-up order matters, because ticking "checkMesi" searches
 * at once.
 */
#include "FintoModale.h"
#include "NVCasiImporto.h"
#include "NVGrigliaSca.h"
#include "NVScadenze.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Deadlines 1, 2 and 5 of preparaDb fall in this month, 3 in the month before and 4 in the month
// after, so a search without filters lists 5, 2, 1.
const QDate oggi(2026, 12, 14);
const QString nessuna = "Nessuna scadenza trovata!";

using NVTest::colonna;
using NVTest::figlio;
using NVTest::voci;

// Two suppliers; deadlines of each, one of none and one whose supplier is gone.
bool preparaDb(NVTestDb& db)
{
    // Descriptions and notes are chosen in pairs: "Fattura 100%" and "Fattura 1000" both match the
    // pattern 100%, "a_b" and "axb" both match a_b. Supplier 0 means none, while 99 has no row in
    // fornitori. The amounts 5.00, 15.00 and 0.50 all contain a 5, so a search for 5 that compared
    // text instead of numbers would find too much.
    return db.creaTabelle() && db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Alfa'), (2, 'Beta')") &&
           db.esegui(
               "INSERT INTO scadenze (scadenzaID, fornitoreID, descrizione, note, somma, stato, data_scadenza) VALUES "
               "(1, 1, 'Fattura 100%', 'rata 1', 5.00, 0, '2026-12-05'), "
               "(2, 2, 'Affitto d\\'estate', 'a_b', 15.00, 1, '2026-12-20'), "
               "(3, 0, 'Luce', 'c:\\\\dir', 0.50, 0, '2026-11-30'), "
               "(4, 99, 'Telefono', 'axb', 1120.00, 1, '2027-01-10'), "
               "(5, 1, 'Fattura 1000', '', -30.25, 0, '2026-12-31')");
}

// A parentless grid with shortcuts to its filters. The member order counts: tabella is initialised
// from griglia, so griglia has to be declared before it.
struct Griglia {
    NVGrigliaSca griglia{nullptr};
    QTableWidget* tabella = griglia.tabella;
    QLineEdit* campo(const char* nome) { return figlio<QLineEdit>(&griglia, nome); }
    QComboBox* combo(const char* nome) { return figlio<QComboBox>(&griglia, nome); }
    QDateEdit* mese() { return figlio<QDateEdit>(&griglia, "editMese"); }
    QCheckBox* tuttiIMesi() { return figlio<QCheckBox>(&griglia, "checkMesi"); }
    // The row of the deadline with the given key, selected.
    void scegli(const QString& chiave)
    {
        // The row is looked up by key at the time of the call, since sorting or a new search moves
        // the deadlines. A failed QVERIFY leaves only this helper; the calling test goes on with
        // whatever was selected before.
        const int riga = static_cast<int>(colonna(tabella, 0).indexOf(chiave));
        QVERIFY(riga >= 0);
        tabella->selectRow(riga);
    }
};

// The grid listing the deadlines of every month, as ticking "checkMesi" leaves it.
struct GrigliaOgniMese : Griglia {
    // The base members are built before this body runs, so the check box exists by then. The tick
    // starts a search, which is why tests read the table right after declaring this object, and
    // why the deadlines have to be stored beforehand.
    GrigliaOgniMese() { tuttiIMesi()->setChecked(true); }
};

} // namespace

// QtTest runs the private slots in the order they are declared and calls a test once per row of
// the slot of the same name ending in _data. Fixtures are local to each test, so no deadline or
// grid passes from one to the next.
class TstNVGrigliaSca : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Set before each test and each data row, because grids take their starting month from
        // this clock: azzera and aspetto expect December 2026.
        NVTempo::imposta([] { return QDateTime(oggi, QTime(10, 0)); });
    }
    // QtTest calls this after a failed test too, so the fixed clock never outlives the test that
    // set it.
    void cleanup() { NVTempo::imposta({}); }
    void ricerca_data();
    void ricerca();
    void sommaDigitata_data();
    void sommaDigitata();
    void meseDigitato_data();
    void meseDigitato();
    void fornitoriDelleRighe();
    void senzaFornitori();
    void fornitoreCancellato();
    void righeIntereConOrdinamento();
    void colori_data();
    void colori();
    void azioni_data();
    void azioni();
    void nessunaSelezione();
    void cancellataAltrove();
    void azioneFallita();
    void azzera();
    void aspetto();
    void ordineTab();
    void menuContestuale();
};

void TstNVGrigliaSca::ricerca_data()
{
    QTest::addColumn<QString>("fornitore"); // the supplier entry's text
    QTest::addColumn<int>("stato");         // state entry
    QTest::addColumn<QDate>("mese");        // invalid: every month
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("somma");
    QTest::addColumn<QStringList>("chiavi");
    // Streams the values in the order of the addColumn calls above. QtTest checks the types of a
    // row by position, so a new column has to be added in both places.
    const auto riga = [](const char* nome, const QString& fornitore, int stato, const QDate& mese,
                         const QString& descrizione, const QString& note, const QString& somma,
                         const QStringList& chiavi) {
        QTest::newRow(nome) << fornitore << stato << mese << descrizione << note << somma << chiavi;
    };
    // A default-built QDate is invalid; ricerca turns that into a tick on "checkMesi" instead of a
    // month.
    const QDate tutti;
    const QString ogni = "TUTTI I FORNITORI E LE SPESE";
    riga("this month", ogni, 0, oggi, "", "", "", {"5", "2", "1"});
    // Only month and year of the date count: 31 December finds the same three deadlines as the
    // 14th.
    riga("any day of the month", ogni, 0, QDate(2026, 12, 31), "", "", "", {"5", "2", "1"});
    riga("another month", ogni, 0, QDate(2026, 11, 1), "", "", "", {"3"});
    riga("every month", ogni, 0, tutti, "", "", "", {"5", "4", "3", "2", "1"});
    riga("supplier", "Alfa", 0, tutti, "", "", "", {"5", "1"});
    // Beta's one deadline is due in December, so November finds nothing. This is the row that
    // expects the message "Nessuna scadenza trovata!".
    riga("supplier and month", "Beta", 0, QDate(2026, 11, 2), "", "", "", {});
    riga("paid", ogni, 1, tutti, "", "", "", {"4", "2"});
    riga("unpaid this month", ogni, 2, oggi, "", "", "", {"5", "1"});
    // The text is matched anywhere in the description and without regard to case: "fattura" finds
    // both "Fattura 100%" and "Fattura 1000".
    riga("description", ogni, 0, tutti, "fattura", "", "", {"5", "1"});
    riga("percent is a wildcard", ogni, 0, tutti, "100%", "", "", {"5", "1"});
    riga("underscore is a wildcard", ogni, 0, tutti, "", "a_b", "", {"4", "2"});
    riga("apostrophe", ogni, 0, tutti, "d'e", "", "", {"2"});
    // The literal is c:\d once C++ has read it. The backslash has to reach the search as an
    // ordinary character to find "c:\dir".
    riga("backslash", ogni, 0, tutti, "", "c:\\d", "", {"3"});
    // A whole number finds the amounts with that whole part: 5 finds 5.00 but neither 15.00 nor
    // 0.50, and -30 below finds -30.25.
    riga("amount: its whole part", ogni, 0, tutti, "", "", "5", {"1"});
    riga("amount with a comma", ogni, 0, tutti, "", "", "0,5", {"3"});
    riga("negative amount", ogni, 0, tutti, "", "", "-30", {"5"});
    // The point groups thousands and the comma starts the decimals, so "1.120,00" is 1120.00. The
    // next row shows that the decimals after the comma may be left out.
    riga("amount with thousands", ogni, 0, tutti, "", "", "1.120,00", {"4"});
    riga("thousands and a bare comma", ogni, 0, tutti, "", "", "1.120,", {"4"});
    // Alfa, unpaid, December and "1" in the description still leave deadlines 1 and 5; the amount
    // decides, as 5.00 has the whole part 5 and -30.25 has not.
    riga("every filter", "Alfa", 2, oggi, "1", "", "5", {"1"});
}

void TstNVGrigliaSca::ricerca()
{
    QFETCH(QString, fornitore);
    QFETCH(int, stato);
    QFETCH(QDate, mese);
    QFETCH(QString, descrizione);
    QFETCH(QString, note);
    QFETCH(QString, somma);
    QFETCH(QStringList, chiavi);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    Griglia g;
    // Fills the supplier list as well as the table; findText below would return -1 for "Alfa" or
    // "Beta" if the list were still empty.
    g.griglia.visScadenze(); // the first visit: this month, everyone, both states
    QCOMPARE(colonna(g.tabella, 0), QStringList({"5", "2", "1"}));
    auto* fornitori = g.combo("comboFornitore");
    QCOMPARE(voci(fornitori), QStringList({"TUTTI I FORNITORI E LE SPESE", "Alfa", "Beta"}));
    fornitori->setCurrentIndex(fornitori->findText(fornitore));
    g.combo("comboStato")->setCurrentIndex(stato);
    g.campo("campoDescrizione")->setText(descrizione);
    g.campo("campoNote")->setText(note);
    g.campo("campoSomma")->setText(somma);
    {
        g.griglia.show(); // lays out the month edit's parts
        // A change of date starts a search of its own. Blocked here, it cannot add a second
        // "nothing found" message; the scope ends the block before the check box is used.
        const QSignalBlocker blocca(g.mese());
        g.mese()->setDate(mese.isValid() ? mese : QDate(2000, 1, 1));
    }
    // Rows for every month search twice, on this tick and on the click below. They all find
    // something, so no message is repeated; a new row of that kind that finds nothing would get
    // the message twice.
    g.tuttiIMesi()->setChecked(!mese.isValid()); // searches when ticked
    g.griglia.pulsanteCerca->click();
    QCOMPARE(colonna(g.tabella, 0), chiavi);
    QCOMPARE(modale.testi(), chiavi.isEmpty() ? QStringList{nessuna} : QStringList());
    // The supplier chosen survives the refill of its list.
    QCOMPARE(fornitori->currentText(), fornitore);
}

// The amount filter reads the amount as the form does: deadlines 1, 2, ...
// are of the table's amounts in turn.
void TstNVGrigliaSca::sommaDigitata_data()
{
    // The shared cases have to define the columns testo, trovati and motivo, which sommaDigitata
    // fetches by name.
    NVCasiImporto::casi("Somma");
}

void TstNVGrigliaSca::sommaDigitata()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, trovati);
    QFETCH(QString, motivo);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QStringList importi = NVCasiImporto::importi();
    // Keys start at 1, so the amount at index i belongs to deadline i + 1. The due date lies in
    // the fixed month, which lets the grid list the rows without a tick on "checkMesi".
    for (int i = 0; i < importi.size(); ++i)
        db.esegui(QString("INSERT INTO scadenze (scadenzaID, descrizione, somma, data_scadenza) VALUES "
                          "(%1, 'Spesa', %2, '2026-12-20')")
                      .arg(i + 1)
                      .arg(importi[i])
                      .toUtf8());
    FintoModale modale;
    Griglia g;
    // The filter is filled before the first search, so the table holds nothing from an earlier,
    // unfiltered one.
    g.campo("campoSomma")->setText(testo);
    g.griglia.pulsanteCerca->click();
    // Prepending turns the order of the amounts into that of the list, highest key first: if the
    // first and third amounts are found, "1" and then "3" give {"3", "1"}. This needs trovati in
    // the order of importi, and amounts that do not repeat, since indexOf returns the first match.
    QStringList chiavi; // the newest first
    for (const QString& importo : trovati)
        chiavi.prepend(QString::number(importi.indexOf(importo) + 1));
    QCOMPARE(colonna(g.tabella, 0), chiavi);
    // A refused amount gives its reason alone. The "nothing found" message is expected only when
    // the amount was understood and matched no deadline.
    QStringList detti;
    if (!motivo.isEmpty())
        detti << motivo;
    else if (trovati.isEmpty())
        detti << nessuna;
    QCOMPARE(modale.testi(), detti);
    if (!motivo.isEmpty())
        QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
}

// What is typed into the month filter is the month searched, written the
// field's way, or refused with the reason: then nothing is listed, never
// another month's deadlines. Enter searches; so does "Cerca", clicked.
void TstNVGrigliaSca::meseDigitato_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("invio"); // Enter, else a click on "Cerca"
    QTest::addColumn<bool>("ogniMese");
    QTest::addColumn<QStringList>("chiavi");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QString>("mostrato");
    const QStringList novembre{"3"};
    const QString tredici = "Il mese \"13/2026\" non esiste: i mesi vanno da 1 a 12.";
    // For texts that are understood: whatever the spelling, the field ends up showing
    // "novembre-2026" and deadline 3, the only one due in that month, is listed without a message.
    const auto letto = [&](const char* nome, const QString& testo, bool invio) {
        QTest::newRow(nome) << testo << invio << false << novembre << QStringList() << "novembre-2026";
    };
    letto("name", "novembre 2026", true);
    letto("the field's way", "novembre-2026", true);
    letto("abbreviation", "nov 2026", true);
    letto("capital abbreviation, two-digit year", "Nov 26", true);
    letto("11/2026", "11/2026", true);
    letto("11-26", "11-26", true);
    letto("11.2026", "11.2026", true);
    letto("year first", "2026-11", true);
    letto("a day of the month", "30/11/2026", true);
    letto("11/2026, Cerca", "11/2026", false);
    // Enter leaves the focus in the field, so the refused text stays there to be corrected and the
    // message ends with "Correggi la data."
    QTest::newRow("month 13") << "13/2026" << true << false << QStringList()
                              << QStringList{tredici + "\nCorreggi la data."} << "13/2026";
    QTest::newRow("no year") << "novembre" << true << false << QStringList()
                             << QStringList{"Il mese \"novembre\" è incompleto: manca l'anno.\nCorreggi la data."}
                             << "novembre";
    QTest::newRow("no such month") << "brumaio 2026" << true << false << QStringList()
                                   << QStringList{"Il mese \"brumaio 2026\" non esiste: \"brumaio\" non è un mese.\n"
                                                  "Correggi la data."}
                                   << "brumaio 2026";
    // The click takes the focus away first. The field then drops "13/2026" and shows December
    // again, so the message has to say which month it went back to; the search itself still lists
    // nothing.
    QTest::newRow("month 13, Cerca") << "13/2026" << false << false << QStringList()
                                     << QStringList{tredici +
                                                    "\nIl campo è tornato a dicembre-2026: controlla la data."}
                                     << "dicembre-2026";
    // With every month ticked the month field takes no part in the search, so its unreadable text
    // is neither refused nor replaced.
    QTest::newRow("month 13, every month")
        << "13/2026" << true << true << QStringList({"5", "4", "3", "2", "1"}) << QStringList() << "13/2026";
}

void TstNVGrigliaSca::meseDigitato()
{
    QFETCH(QString, testo);
    QFETCH(bool, invio);
    QFETCH(bool, ogniMese);
    QFETCH(QStringList, chiavi);
    QFETCH(QStringList, messaggi);
    QFETCH(QString, mostrato);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    Griglia g;
    // Ticked before the month is typed, since a tick is itself a search.
    g.tuttiIMesi()->setChecked(ogniMese);
    // Fills the table first, so that an empty list after a refused month proves that the old rows
    // were cleared.
    g.griglia.visScadenze();
    // Qt moves the keyboard focus only within an active window, and the rows with a click depend
    // on the month field losing it.
    QVERIFY(NVTest::attiva(&g.griglia));
    modale.svuota();
    NVTest::digitaData(g.mese(), testo);
    // Key and mouse events are used because they act on the focus as a user does; calling click()
    // on the button would leave the focus in the month field.
    if (invio)
        QTest::keyClick(g.mese(), Qt::Key_Return);
    else
        QTest::mouseClick(g.griglia.pulsanteCerca, Qt::LeftButton);
    QCOMPARE(colonna(g.tabella, 0), chiavi);
    QCOMPARE(modale.testi(), messaggi);
    QCOMPARE(g.mese()->findChild<QLineEdit*>()->text(), mostrato);
    // Only the row "month 13, Cerca" goes on from here: it has a message and was not sent with
    // Enter.
    if (messaggi.isEmpty() || invio)
        return;
    // Told once that the field went back: searched again, its month is listed.
    modale.svuota();
    g.griglia.pulsanteCerca->click();
    QCOMPARE(modale.testi(), QStringList());
    QCOMPARE(colonna(g.tabella, 0), QStringList({"5", "2", "1"}));
}

void TstNVGrigliaSca::fornitoriDelleRighe()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    GrigliaOgniMese g;
    QCOMPARE(colonna(g.tabella, 1), QStringList({"Alfa", "???", "---", "Beta", "Alfa"}));
    QList<QStringList> righe;
    for (int r = 0; r < g.tabella->rowCount(); ++r) {
        QStringList riga;
        for (int c = 0; c < 6; ++c)
            riga << g.tabella->item(r, c)->text();
        righe << riga;
    }
    // Row 1 is deadline 4, as the highest key comes first. The table shows the amount with a
    // decimal point and the date with the short Italian month name.
    QCOMPARE(righe.at(1), QStringList({"4", "???", "Telefono", "1120.00", "10-gen-2027", "axb"}));
    QCOMPARE(righe.at(2), QStringList({"3", "---", "Luce", "0.50", "30-nov-2026", "c:\\dir"}));
    QVERIFY(modale.visti().isEmpty());
}

// Deadlines are listed whether or not any supplier exists.
void TstNVGrigliaSca::senzaFornitori()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    db.esegui("DELETE FROM fornitori");
    FintoModale modale;
    Griglia g;
    g.griglia.visScadenze();
    QCOMPARE(colonna(g.tabella, 1), QStringList({"???", "???", "???"}));
    g.tuttiIMesi()->setChecked(true);
    // Deadline 3 keeps its "---" when the suppliers are gone: key 0 is not a lost supplier.
    QCOMPARE(colonna(g.tabella, 1), QStringList({"???", "???", "---", "???", "???"}));
    QCOMPARE(voci(g.combo("comboFornitore")), QStringList({"TUTTI I FORNITORI E LE SPESE"}));
    QVERIFY(modale.visti().isEmpty());
}

void TstNVGrigliaSca::fornitoreCancellato()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    GrigliaOgniMese g;
    auto* fornitori = g.combo("comboFornitore");
    fornitori->setCurrentIndex(fornitori->findText("Beta"));
    g.griglia.visScadenze();
    QCOMPARE(colonna(g.tabella, 0), QStringList({"2"}));
    // The chosen supplier disappears between two visits. The refilled list cannot select Beta
    // again, falls back to its first entry and so drops the filter; otherwise the table would stay
    // limited to a supplier the user can no longer see.
    db.esegui("DELETE FROM fornitori WHERE fornitoreID=2");
    g.griglia.visScadenze();
    QCOMPARE(fornitori->currentIndex(), 0);
    QCOMPARE(colonna(g.tabella, 0), QStringList({"5", "4", "3", "2", "1"}));
    // Row 3 holds deadline 2 in the order 5, 4, 3, 2, 1.
    QCOMPARE(g.tabella->item(3, 1)->text(), QString("???"));
    QVERIFY(modale.visti().isEmpty());
}

// However the user sorted the list, every cell of a row, its colours
// included, belongs to the deadline whose key the row carries.
void TstNVGrigliaSca::righeIntereConOrdinamento()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    GrigliaOgniMese g;
    const QMap<QString, QString> descrizioni{
        {"1", "Fattura 100%"}, {"2", "Affitto d'estate"}, {"3", "Luce"}, {"4", "Telefono"}, {"5", "Fattura 1000"}};
    const QMap<QString, QString> note{{"1", "rata 1"}, {"2", "a_b"}, {"3", "c:\\dir"}, {"4", "axb"}, {"5", ""}};
    // The table is refilled while a sort order is in force. A QTableWidget that sorts during
    // filling moves a row as soon as its sorted cell is set, and the cells that follow would land
    // in another row. Column 0 is left out because it is hidden and cannot be clicked.
    for (int sortColumn : {1, 2, 3, 4, 5}) {
        g.tabella->sortByColumn(sortColumn, Qt::DescendingOrder);
        g.griglia.visScadenze();
        QCOMPARE(g.tabella->rowCount(), 5);
        for (int r = 0; r < 5; ++r) {
            const QString chiave = g.tabella->item(r, 0)->text();
            QCOMPARE(g.tabella->item(r, 2)->text(), descrizioni.value(chiave));
            QCOMPARE(g.tabella->item(r, 5)->text(), note.value(chiave));
            // Deadlines 2 and 4 are stored with state 1, shown in green; the others are red.
            const bool pagata = chiave == "2" || chiave == "4";
            QCOMPARE(g.tabella->item(r, 3)->background().color(),
                     pagata ? QColor(140, 255, 140) : QColor(255, 140, 140));
        }
    }
}

void TstNVGrigliaSca::colori_data()
{
    QTest::addColumn<int>("giorni"); // due date after today
    QTest::addColumn<int>("stato");
    QTest::addColumn<QColor>("somma");
    QTest::addColumn<QColor>("data");
    // The amount's colour follows the state, the date's colour the days left: red up to today,
    // yellow from 1 to 15 days, none from 16 on. The default-built colour is invalid and stands
    // for "no background".
    const QColor rosso(255, 140, 140), verde(140, 255, 140), giallo(255, 255, 140), nessuno;
    QTest::newRow("40 days ago") << -40 << 0 << rosso << rosso;
    // Being paid turns the amount green but leaves the date red: the two colours do not influence
    // each other.
    QTest::newRow("yesterday, paid") << -1 << 1 << verde << rosso;
    QTest::newRow("today") << 0 << 0 << rosso << rosso;
    QTest::newRow("tomorrow") << 1 << 0 << rosso << giallo;
    QTest::newRow("in 15 days, paid") << 15 << 1 << verde << giallo;
    QTest::newRow("in 16 days") << 16 << 0 << rosso << nessuno;
    QTest::newRow("next year") << 400 << 1 << verde << nessuno;
}

void TstNVGrigliaSca::colori()
{
    QFETCH(int, giorni);
    QFETCH(int, stato);
    QFETCH(QColor, somma);
    QFETCH(QColor, data);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // -40 gives 4 November 2026 and 15 gives 29 December. Several dates lie outside December,
    // hence the grid of every month.
    const QDate scadenza = oggi.addDays(giorni);
    db.esegui("INSERT INTO scadenze (descrizione, somma, stato, data_scadenza) VALUES ('x', 1, " +
              QByteArray::number(stato) + ", '" + scadenza.toString(Qt::ISODate).toLatin1() + "')");
    FintoModale modale;
    GrigliaOgniMese g;
    QCOMPARE(g.tabella->rowCount(), 1);
    const QBrush sfondoSomma = g.tabella->item(0, 3)->background();
    const QBrush sfondoData = g.tabella->item(0, 4)->background();
    QCOMPARE(sfondoSomma.color(), somma);
    // A cell without a background still has a brush with a valid colour, so the absence is checked
    // on the brush style.
    if (data.isValid())
        QCOMPARE(sfondoData.color(), data);
    else
        QCOMPARE(sfondoData.style(), Qt::NoBrush);
    QCOMPARE(g.tabella->item(0, 4)->text(), QLocale(QLocale::Italian).toString(scadenza, "dd-MMM-yyyy"));
    // The same limits are checked on the function that classifies a due date, at 0, 1, 15 and 16
    // days among others.
    QCOMPARE(NVScadenze::urgenza(scadenza, oggi), giorni <= 0    ? NVScadenze::Urgenza::Scaduta
                                                  : giorni <= 15 ? NVScadenze::Urgenza::Vicina
                                                                 : NVScadenze::Urgenza::Lontana);
}

void TstNVGrigliaSca::azioni_data()
{
    QTest::addColumn<QString>("azione");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QString>("domanda");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QStringList>("dopo"); // key|state of every deadline
    // The stored states when nothing changes, written as righe joins them: key, bar, state.
    const QStringList prima{"1|0", "2|1", "3|0", "4|1", "5|0"};
    const QString paga = "Vuoi veramente segnare la scadenza come pagata?";
    const QString nonPaga = "Vuoi veramente segnare la scadenza come non pagata?";
    const QString cancella = "Vuoi veramente cancellare la scadenza?";
    QTest::newRow("paid") << "azionePaga"
                          << "1" << int(QMessageBox::Yes) << paga << "Scadenza segnata come pagata!"
                          << QStringList{"1|1", "2|1", "3|0", "4|1", "5|0"};
    // Marking a paid deadline as paid succeeds like any other mark, although the stored state
    // stays 1.
    QTest::newRow("paid again") << "azionePaga"
                                << "2" << int(QMessageBox::Yes) << paga << "Scadenza segnata come pagata!" << prima;
    QTest::newRow("paid: no") << "azionePaga"
                              << "1" << int(QMessageBox::No) << paga << "" << prima;
    // Answer 0 is neither Yes nor No; a box closed this way has to count as a refusal.
    QTest::newRow("paid: box closed") << "azionePaga"
                                      << "1" << 0 << paga << "" << prima;
    QTest::newRow("unpaid") << "azioneNonPaga"
                            << "4" << int(QMessageBox::Yes) << nonPaga << "Scadenza segnata come non pagata!"
                            << QStringList{"1|0", "2|1", "3|0", "4|0", "5|0"};
    QTest::newRow("unpaid: no") << "azioneNonPaga"
                                << "4" << int(QMessageBox::No) << nonPaga << "" << prima;
    QTest::newRow("delete") << "pulsanteCancella"
                            << "3" << int(QMessageBox::Yes) << cancella << "Scadenza cancellata!"
                            << QStringList{"1|0", "2|1", "4|1", "5|0"};
    QTest::newRow("delete from the menu") << "azioneCancella"
                                          << "5" << int(QMessageBox::Yes) << cancella << "Scadenza cancellata!"
                                          << QStringList{"1|0", "2|1", "3|0", "4|1"};
    QTest::newRow("delete: no") << "pulsanteCancella"
                                << "3" << int(QMessageBox::No) << cancella << "" << prima;
}

void TstNVGrigliaSca::azioni()
{
    QFETCH(QString, azione);
    QFETCH(QString, chiave);
    QFETCH(int, risposta);
    QFETCH(QString, domanda);
    QFETCH(QString, messaggio);
    QFETCH(QStringList, dopo);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    GrigliaOgniMese g;
    g.scegli(chiave);
    // The answer is queued before the action starts, because the question is modal and the action
    // does not return until it is answered.
    modale.rispondi(risposta);
    // The name decides the kind of object: findChild finds a QPushButton for "pulsanteCancella"
    // and gives null for the menu actions, which are then looked up as QAction.
    if (auto* pulsante = g.griglia.findChild<QPushButton*>(azione))
        pulsante->click();
    else
        g.griglia.findChild<QAction*>(azione)->trigger();
    QCOMPARE(modale.visti().first().testo, domanda);
    QCOMPARE(modale.visti().first().titolo, QString("Scegli"));
    QCOMPARE(modale.visti().first().pulsanti, QStringList({"Si", "No"}));
    // The first text is the question. What follows is the outcome, or nothing at all when the user
    // refused.
    QCOMPARE(modale.testi().mid(1), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    QCOMPARE(db.righe("SELECT scadenzaID, stato FROM scadenze ORDER BY scadenzaID"), dopo);
    // The list shows the deadlines as they now are.
    QCOMPARE(g.tabella->rowCount(), dopo.size());
}

void TstNVGrigliaSca::nessunaSelezione()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    Griglia g;
    g.griglia.visScadenze();
    for (QAction* a : {g.griglia.azionePaga, g.griglia.azioneNonPaga, g.griglia.azioneCancella})
        a->trigger();
    // Three actions, three notices: without a selection none of them gets as far as its question.
    QCOMPARE(modale.testi(), QStringList(3, "Nessuna scadenza selezionata."));
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM scadenze WHERE stato=1"), QString("2"));
}

// A deadline that another workstation deleted while it was listed.
void TstNVGrigliaSca::cancellataAltrove()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    GrigliaOgniMese g;
    auto altra = db.altraPostazione();
    for (QAction* a : {g.griglia.azionePaga, g.griglia.azioneNonPaga, g.griglia.azioneCancella}) {
        // The selection comes before the deletion, so the action works on a row that is listed but
        // no longer stored.
        g.scegli("2");
        QVERIFY(altra->invia("DELETE FROM scadenze WHERE scadenzaID=2"));
        modale.svuota();
        modale.rispondi(QMessageBox::Yes);
        a->trigger();
        QCOMPARE(modale.testi().mid(1), QStringList{"Scadenza inesistente!"});
        QCOMPARE(colonna(g.tabella, 0), QStringList({"5", "4", "3", "1"}));
        // Puts deadline 2 back and reads the list again, otherwise the next action would have no
        // row to select.
        db.esegui("INSERT INTO scadenze (scadenzaID, descrizione, stato) VALUES (2, 'di nuovo', 1)");
        g.griglia.visScadenze();
    }
}

// A mark whose statement fails is reported by the database object alone,
// never as done: the row stays as stored, its token too, and the list that
// cannot be read again is emptied.
void TstNVGrigliaSca::azioneFallita()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    const QByteArray riga = " WHERE scadenzaID=1";
    // Read before the attempt, to be compared with the same columns at the end.
    const QStringList prima = db.righe("SELECT stato, esito, note FROM scadenze" + riga);
    QCOMPARE(prima.value(0).section('|', 0, 0), QString("0"));
    FintoModale modale;
    GrigliaOgniMese g;
    g.scegli("1");
    // Runs while the question is open: the list has been read, the update not yet sent. Renaming
    // the table at this point makes both the update and the following reading of the list fail.
    modale.rispondi([&](QDialog*) {
        db.esegui("RENAME TABLE scadenze TO scadenze_altrove");
        return int(QMessageBox::Yes);
    });
    // Two errors are announced, one for the mark and one for the reading of the list. With the
    // question in front that makes three recorded texts.
    modale.attendiErrore(2);
    g.griglia.azionePaga->trigger();
    const QStringList testi = modale.testi();
    QCOMPARE(testi.size(), 3);
    QCOMPARE(testi.at(1), NVTest::queryErrata);
    QCOMPARE(testi.at(2), NVTest::queryErrata);
    for (int i = 1; i < 3; ++i) {
        QCOMPARE(modale.visti().at(i).titolo, QString("Errore"));
        QCOMPARE(modale.visti().at(i).icona, QMessageBox::Critical);
    }
    QCOMPARE(g.tabella->rowCount(), 0);
    // The row is read under the table's new name, as "scadenze" no longer exists.
    QCOMPARE(db.righe("SELECT stato, esito, note FROM scadenze_altrove" + riga), prima);
}

void TstNVGrigliaSca::azzera()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    GrigliaOgniMese g;
    auto* fornitori = g.combo("comboFornitore");
    fornitori->setCurrentIndex(fornitori->findText("Alfa"));
    // Both Alfa deadlines are unpaid, so a search at this point would already find nothing. The
    // single message checked below shows that changing the combos or the texts starts no search;
    // changing the date does.
    g.combo("comboStato")->setCurrentIndex(1);
    g.campo("campoDescrizione")->setText("nulla");
    g.campo("campoNote")->setText("nulla");
    g.campo("campoSomma")->setText("7");
    g.mese()->setDate(QDate(2026, 1, 1)); // ticked: same result
    QCOMPARE(modale.testi(), QStringList{nessuna});
    modale.svuota();
    g.griglia.pulsanteAzzera->click();
    QCOMPARE(fornitori->currentIndex(), 0);
    QCOMPARE(g.combo("comboStato")->currentIndex(), 0);
    QVERIFY(g.campo("campoDescrizione")->text().isEmpty());
    QVERIFY(g.campo("campoNote")->text().isEmpty());
    QVERIFY(g.campo("campoSomma")->text().isEmpty());
    QCOMPARE(g.mese()->date(), oggi);
    QVERIFY(!g.tuttiIMesi()->isChecked());
    QCOMPARE(colonna(g.tabella, 0), QStringList({"5", "2", "1"}));
    // A reset to a month with no deadline says so once.
    db.esegui("DELETE FROM scadenze WHERE data_scadenza LIKE '2026-12%'");
    // Only deadlines 3 and 4 are left, so this tick finds something and gives no message. The one
    // recorded afterwards comes from the reset, which goes back to an empty December.
    g.tuttiIMesi()->setChecked(true);
    g.griglia.pulsanteAzzera->click();
    QCOMPARE(modale.testi(), QStringList{nessuna});
}

void TstNVGrigliaSca::aspetto()
{
    // The widths measured below depend on the font. It is set for the whole application and stays
    // set for the tests that run later.
    QFont carattere = QApplication::font();
    carattere.setPointSize(8);
    QApplication::setFont(carattere);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    Griglia g;
    g.griglia.ridimensiona(800, 600);
    QCOMPARE(g.griglia.geometry(), QRect(0, 61, 800, 530));
    QCOMPARE(g.tabella->geometry(), QRect(0, 0, 800, 378)); // ends where the search box begins
    QCOMPARE(g.griglia.findChild<QGroupBox*>()->geometry(), QRect(2, 378, 700, 110));
    QCOMPARE(g.griglia.findChild<QGroupBox*>()->title(), QString("Ricerca Scadenza "));
    // 704 + 96 is 800, the full width given to the grid; the next button starts at 412, one pixel
    // below the end of this one at 411.
    QCOMPARE(g.griglia.pulsanteVisualizza->geometry(), QRect(704, 387, 96, 24));
    QCOMPARE(g.griglia.pulsanteCancella->geometry(), QRect(704, 412, 96, 24));
    // Nothing prints the deadlines: no print button is offered.
    QVERIFY(g.griglia.pulsanteStampa->isHidden());
    QStringList titoli;
    for (int c = 0; c < g.tabella->columnCount(); ++c)
        titoli << g.tabella->horizontalHeaderItem(c)->text();
    QCOMPARE(titoli, QStringList({"ID", "Fornitore", "Descrizione", "Somma", "Scade il", "Note"}));
    QVERIFY(g.tabella->isColumnHidden(0));
    QCOMPARE(voci(g.combo("comboStato")), QStringList({"Tutte le scadenze", "Pagate", "Non Pagate"}));
    QCOMPARE(g.mese()->text(), QString("dicembre-2026"));
    QCOMPARE(g.griglia.azioneVisualizza->text(), QString("Visualizza la scadenza selezionata"));
    QCOMPARE(g.griglia.azioneCancella->text(), QString("Cancella la scadenza selezionata"));
    QCOMPARE(g.griglia.azionePaga->text(), QString("Segna la scadenza come pagata"));
    QCOMPARE(g.griglia.azioneNonPaga->text(), QString("Segna la scadenza come non pagata"));
    NVTest::didascalieScoperte(g.griglia.findChild<QGroupBox*>());
    for (QPushButton* pulsante : {g.griglia.pulsanteAzzera, g.griglia.pulsanteCerca})
        QVERIFY2(pulsante->sizeHint().width() <= pulsante->width(), qPrintable(pulsante->text()));
    g.griglia.show(); // lays out the month edit's parts
    // Keeps the new date from starting a search in the middle of the measurements.
    const QSignalBlocker blocca(g.mese());
    g.mese()->setDate(QDate(2026, 9, 30)); // the longest month name
    auto* testoMese = g.mese()->findChild<QLineEdit*>();
    // The text must fit the inner line edit with 4 pixels to spare.
    QVERIFY2(testoMese->fontMetrics().horizontalAdvance(g.mese()->text()) + 4 <= testoMese->width(),
             qPrintable(QString::number(testoMese->fontMetrics().horizontalAdvance(g.mese()->text())) + " " +
                        QString::number(testoMese->width())));
}

// Tab follows the screen: the search box row by row, the table last.
void TstNVGrigliaSca::ordineTab()
{
    NVTestDb db;
    FintoModale modale;
    NVGrigliaSca griglia(nullptr);
    const QStringList ordine{"comboFornitore", "campoDescrizione",   "campoSomma",       "campoNote",
                             "comboStato",     "editMese",           "checkMesi",        "pulsanteAzzera",
                             "pulsanteCerca",  "pulsanteVisualizza", "pulsanteCancella", "tabella"};
    QStringList visti;
    QWidget* w = griglia.findChild<QWidget*>(ordine.first());
    for (int i = 0; i < ordine.size(); ++i) {
        visti << w->objectName();
        // Passes over widgets that take no focus and the inner parts of composite fields, whose
        // names are not in ordine. A new control is passed over as well until its name is added
        // there, so its position would go unchecked.
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !ordine.contains(w->objectName()));
    }
    QCOMPARE(visti, ordine);
}

void TstNVGrigliaSca::menuContestuale()
{
    NVTestDb db;
    FintoModale modale;
    NVGrigliaSca griglia(nullptr);
    griglia.show();
    QStringList voci;
    // Scheduled before the event is sent: the open menu runs its own event loop, in which this
    // timer fires, notes the entries and closes the menu. Without the close, sendEvent would not
    // return. If no popup is found, the lambda ends early and the empty list fails the comparison
    // below.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* a : menu->actions())
            voci << (a->isSeparator() ? QString("-") : a->text());
        menu->close();
    });
    QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(10, 10), griglia.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&griglia, &evento);
    QCOMPARE(voci, QStringList({"Segna la scadenza come pagata", "Segna la scadenza come non pagata", "-",
                                "Visualizza la scadenza selezionata", "Cancella la scadenza selezionata"}));
}

// Supplies main with a QApplication. The moc file is included below because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TstNVGrigliaSca)
#include "tst_nvgrigliasca.moc"
