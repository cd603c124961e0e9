/*
 * Drives the service form, the services grid and the invoice's service picker through their own
 * widgets, then compares the stored rows, the cells shown and the texts of the boxes. A test with
 * a _data twin runs once per row of that table, and the database tests each start from a fresh
 * NVTestDb. The FintoModale has to exist before a click can raise a box, because it both answers
 * the box and records its text. Most expectations are whole lists of texts, so an extra or missing
 * box fails as surely as a wrong one.
 */
#include "FintoModale.h"
#include "NVCasiImporto.h"
#include "NVDialogServizi.h"
#include "NVFinestra.h"
#include "NVGrigliaSer.h"
#include "NVServizio.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

namespace {

using NVTest::campo;
using NVTest::colonna;

// Gives the grid and edit tests four known services; false if the database is not ready or the
// insert fails. Tests rely on the insert order: Risuolatura gets key 1. Sorted by description it
// sits on row 1 of the grid, below Lucidatura d'oro.
bool preparaDb(NVTestDb& db)
{
    // Two layers of escaping apply: C++ turns d\\'oro into d\'oro, which SQL stores as d'oro, and
    // a\\\\b ends up as a\b. The expected texts further down use the stored forms.
    return db.pronto() &&
           db.esegui("INSERT INTO servizi (articolo, descrizione, prezzo, iva, note) VALUES "
                     "('R1', 'Risuolatura', '0.99', '20', 'cuoio'), ('T1', 'Tacchi', '10.00', '2', ''), "
                     "('L1', 'Lucidatura d\\'oro', '110.50', '20', 'a\\\\b'), ('S1', 'Stiratura', '5.10', '0', '')");
}

} // namespace

// QTest runs the private slots and pairs name_data with name. There are no fields and no init or
// cleanup slots, so a test builds what it needs as locals and passes nothing to the next one.
class TstNVServizio : public QObject
{
    Q_OBJECT

private slots:
    void controlli_data();
    void controlli();
    void digitazione_data();
    void digitazione();
    void prezzoDigitato_data();
    void prezzoDigitato();
    void emptyNumbersAreZeroAndFormClears();
    void editFromTheGrid();
    void editOfDeletedService();
    void griglia_data();
    void griglia();
    void filtroPrezzo_data();
    void filtroPrezzo();
    void prezzoIvato_data();
    void prezzoIvato();
    void cancella_data();
    void cancella();
    void saveRefusedByServer_data();
    void saveRefusedByServer();
};

// A row gives four field texts, the one box expected and the row expected in the table. Refusals
// carry an empty last column, meaning that the table must stay empty.
void TstNVServizio::controlli_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("registrato"); // descrizione|prezzo|iva|length of the notes; "" for none
    const QString ok = "Nuovo servizio inserito";
    // The refusal quotes the price as it was entered, while the limits are written in Italian
    // form. So 50000000.01 appears with its point and no thousands separators.
    const auto fuori = [](const QString& testo) -> QString {
        return "Prezzo: \"" + testo + "\" è fuori dai limiti (da -50.000.000,00 a 50.000.000,00).";
    };
    const QString iva = "IVA errata, devi inserire un valore\ncompreso tra 0 e 100";
    const QString note = "Campo note troppo lungo,\nmassimo 1000 caratteri.";
    // Four rules are broken at once: no description, price above the limit, VAT 200 and 1001
    // characters of notes. Only the description is reported, which fixes that check as the first
    // and the report as a single box.
    QTest::newRow("no description first") << ""
                                          << "99999999"
                                          << "200" << QString(1001, 'n') << "Devi inserire la descrizione del servizio"
                                          << "";
    // Two blanks count as a description and are stored untrimmed. The empty price and VAT become
    // 0.00 and 0.
    QTest::newRow("description of blanks") << "  "
                                           << ""
                                           << ""
                                           << "" << ok << "  |0.00|0|0";
    // Both price limits are inclusive: exactly 50000000 is saved here, and one cent more is
    // refused two rows below.
    QTest::newRow("upper bound") << "Riparazione"
                                 << "50000000"
                                 << "20"
                                 << "" << ok << "Riparazione|50000000.00|20|0";
    QTest::newRow("lower bound") << "Riparazione"
                                 << "-50000000.00"
                                 << "20"
                                 << "" << ok << "Riparazione|-50000000.00|20|0";
    QTest::newRow("above the bound") << "Riparazione"
                                     << "50000000.01"
                                     << "20"
                                     << "" << fuori("50000000.01") << "";
    QTest::newRow("below the bound") << "Riparazione"
                                     << "-50000001"
                                     << "20"
                                     << "" << fuori("-50000001") << "";
    // With a comma present the point separates thousands, so 1.250,00 is stored as 1250.00.
    QTest::newRow("thousands point and comma") << "Riparazione"
                                               << "1.250,00"
                                               << "20"
                                               << "" << ok << "Riparazione|1250.00|20|0";
    QTest::newRow("VAT 0") << "Riparazione"
                           << "1"
                           << "0"
                           << "" << ok << "Riparazione|1.00|0|0";
    QTest::newRow("VAT 100") << "Riparazione"
                             << "1"
                             << "100"
                             << "" << ok << "Riparazione|1.00|100|0";
    QTest::newRow("VAT 101") << "Riparazione"
                             << "1"
                             << "101"
                             << "" << iva << "";
    // 4.5 lies between 0 and 100 but is refused with the range message, since VAT must be a whole
    // number.
    QTest::newRow("VAT with decimals") << "Riparazione"
                                       << "1"
                                       << "4.5"
                                       << "" << iva << "";
    // The notes limit is inclusive: 1000 characters are saved, 1001 are not.
    QTest::newRow("notes of 1000") << "Riparazione"
                                   << ""
                                   << "" << QString(1000, 'n') << ok << "Riparazione|0.00|0|1000";
    QTest::newRow("notes of 1001") << "Riparazione"
                                   << ""
                                   << "" << QString(1001, 'n') << note << "";
    // 995 characters are under the limit, yet the text is refused: with an apostrophe counting as
    // two, 989 + 2 * 6 = 1001.
    QTest::newRow("995 with six apostrophes") << "Riparazione"
                                              << ""
                                              << "" << QString(6, '\'') + QString(989, 'n') << note << "";
}

// Texts set directly pass no validator: the check still refuses them.
void TstNVServizio::controlli()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, prezzo);
    QFETCH(QString, iva);
    QFETCH(QString, note);
    QFETCH(QString, messaggio);
    QFETCH(QString, registrato);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // Must come before the click below, whose box it answers with OK and records.
    FintoModale modale;
    NVServizio modulo(nullptr);
    // Mode 0 saves a new service; mode 1, used further down, saves changes to an existing one.
    modulo.setModo(0);
    campo(&modulo, "campoDescrizione")->setText(descrizione);
    campo(&modulo, "campoPrezzo")->setText(prezzo);
    campo(&modulo, "campoIva")->setText(iva);
    // The notes are a QTextEdit, so they are looked up directly and not through campo, which
    // yields line edits.
    modulo.findChild<QTextEdit*>("campoNote")->setPlainText(note);
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{messaggio});
    // righe joins the columns of a row with "|". An empty registrato becomes an empty list, not a
    // list holding one empty text, so it demands that no row was stored.
    QCOMPARE(db.righe("SELECT descrizione, prezzo, iva, CHAR_LENGTH(note) FROM servizi"),
             registrato.isEmpty() ? QStringList() : QStringList{registrato});
}

// What is typed stays in the field as typed, whatever the locale: the save
// judges it, no key is dropped so that another number goes on.
void TstNVServizio::digitazione_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("tasti");
    // The keys are also the expected text, so the rows mix good prices with ones that the save
    // refuses, such as 1.234 or 1a2.
    QTest::newRow("price with a point") << "campoPrezzo"
                                        << "12.50";
    QTest::newRow("price with a comma") << "campoPrezzo"
                                        << "12,5";
    QTest::newRow("price: second separator") << "campoPrezzo"
                                             << "1.250,00";
    QTest::newRow("price: third decimal") << "campoPrezzo"
                                          << "1.234";
    QTest::newRow("price: letters") << "campoPrezzo"
                                    << "1a2";
    QTest::newRow("price: exponent") << "campoPrezzo"
                                     << "1e9";
    QTest::newRow("negative price") << "campoPrezzo"
                                    << "-3.5";
    QTest::newRow("VAT") << "campoIva"
                         << "22";
    QTest::newRow("VAT above 100") << "campoIva"
                                   << "150";
    QTest::newRow("VAT with a point") << "campoIva"
                                      << "4.5";
    // A field that filtered its input would turn these keys into another number, such as 150.
    QTest::newRow("VAT: letters and signs") << "campoIva"
                                            << "abc150-1";
}

void TstNVServizio::digitazione()
{
    QFETCH(QString, nome);
    QFETCH(QString, tasti);
    // Set before the form is built, because validators and default QLocale objects take the
    // default locale when they are constructed.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); // decimal comma on the workstation
    NVServizio modulo(nullptr);
    QLineEdit* c = campo(&modulo, qPrintable(nome));
    // The VAT field starts with 20, which would otherwise be mixed with the typed keys.
    c->clear();
    // Key events pass through a validator if the field has one, whereas setText would go round it.
    QTest::keyClicks(c, tasti);
    // The default locale belongs to the whole process. It is put back before the comparison
    // because a failing QCOMPARE returns at once and would leave Italian set for the later tests.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(c->text(), tasti);
}

// A price typed in the field is saved as its value, or refused with the
// price message.
void TstNVServizio::prezzoDigitato_data()
{
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("salvato");   // empty: refused, nothing stored
    QTest::addColumn<QString>("messaggio"); // the refusal, saying why
    // The %1 is filled in row by row with the rejected text, so the message has to quote the input
    // unchanged.
    const QString nonNumero = "Prezzo: \"%1\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50.";
    QTest::newRow("comma") << "12,50"
                           << "12.50"
                           << "";
    // A point alone is taken as the decimal sign when two digits follow, so 12.50 and 12,50 give
    // the same value.
    QTest::newRow("point") << "12.50"
                           << "12.50"
                           << "";
    QTest::newRow("comma, one decimal") << "7,5"
                                        << "7.50"
                                        << "";
    QTest::newRow("negative with a comma") << "-0,75"
                                           << "-0.75"
                                           << "";
    QTest::newRow("thousands point and comma") << "1.250,00"
                                               << "1250.00"
                                               << "";
    QTest::newRow("thousands and decimals") << "1.234,50"
                                            << "1234.50"
                                            << "";
    // An empty price is accepted as zero. It is salvato, not prezzo, that marks a refusal, so this
    // row still takes the success path.
    QTest::newRow("empty") << ""
                           << "0.00"
                           << "";
    QTest::newRow("minus five") << "-5"
                                << "-5.00"
                                << "";
    QTest::newRow("two commas") << "12,5,0"
                                << "" << nonNumero.arg("12,5,0");
    QTest::newRow("letters") << "abc"
                             << "" << nonNumero.arg("abc");
    // 1e3 would be 1000, well inside the limits, so it is the notation that is refused and not the
    // size.
    QTest::newRow("exponent") << "1e3"
                              << "" << nonNumero.arg("1e3");
    // 1e9 would exceed the limit but gets the "not a number" text, so the form of the number is
    // judged before its range.
    QTest::newRow("large exponent") << "1e9"
                                    << "" << nonNumero.arg("1e9");
    // After a comma, three digits can only be decimals, so the message names their number and not
    // an ambiguity.
    QTest::newRow("three decimals") << "12,345"
                                    << ""
                                    << "Prezzo: \"12,345\" ha troppi decimali, al massimo 2.";
    // Without a comma, 1.234 may mean 1234 or one and a bit. The save refuses to choose and offers
    // both spellings.
    QTest::newRow("thousands point alone")
        << "1.234"
        << ""
        << "Prezzo: \"1.234\" è ambiguo (migliaia o decimali?): scrivi 1234 oppure 1.234,00.";
}

void TstNVServizio::prezzoDigitato()
{
    QFETCH(QString, prezzo);
    QFETCH(QString, salvato);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVServizio modulo(nullptr);
    modulo.setModo(0);
    // The description is checked first; left empty, it would hide the price message under test.
    campo(&modulo, "campoDescrizione")->setText("Risuolatura");
    NVTest::scrivi(campo(&modulo, "campoPrezzo"), prezzo);
    modulo.pulsante->click();
    // The refused rows end here: one box with the reason, and a count of 0 to show that nothing
    // was stored alongside the message.
    if (salvato.isEmpty()) {
        QCOMPARE(modale.testi(), QStringList{messaggio});
        QCOMPARE(db.valore("SELECT COUNT(*) FROM servizi"), QString("0"));
        return;
    }
    QCOMPARE(modale.testi(), QStringList{"Nuovo servizio inserito"});
    QCOMPARE(db.valore("SELECT prezzo FROM servizi"), salvato);
}

// Checks what a new service stores when its numbers are empty, that quotes, backslashes and line
// breaks survive the trip through SQL, and that the form is ready for another entry afterwards.
void TstNVServizio::emptyNumbersAreZeroAndFormClears()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVServizio modulo(nullptr);
    // A new form proposes 20 as VAT even before a mode is set.
    QCOMPARE(campo(&modulo, "campoIva")->text(), QString("20"));
    modulo.setModo(0);
    campo(&modulo, "campoArticolo")->setText("R'1\\");
    campo(&modulo, "campoDescrizione")->setText("Risuolatura d'estate");
    // A VAT emptied by hand must be stored as 0; falling back to the proposed 20 would change what
    // the user asked for.
    campo(&modulo, "campoIva")->clear();
    modulo.findChild<QTextEdit*>("campoNote")->setPlainText("riga 1\nl'altra \\ riga");
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Nuovo servizio inserito"});
    QCOMPARE(db.righe("SELECT articolo, descrizione, prezzo, iva, note FROM servizi"),
             QStringList{"R'1\\|Risuolatura d'estate|0.00|0|riga 1\nl'altra \\ riga"});
    // After a successful insert the texts are emptied, VAT returns to 20 and the mode stays 0, so
    // the next save inserts again.
    QVERIFY(campo(&modulo, "campoDescrizione")->text().isEmpty());
    QCOMPARE(campo(&modulo, "campoIva")->text(), QString("20"));
    QVERIFY(modulo.isModo(0));
}

// Follows an edit through the main window: list, select, open the form, save, and return to a grid
// that shows the new values.
void TstNVServizio::editFromTheGrid()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVFinestra finestra;
    // isVisible is false for children of a hidden window, so the visibility checks below need the
    // window shown.
    finestra.show();
    // Fills the grid; without rows there would be nothing to select.
    finestra.visServizi();
    auto* griglia = finestra.findChild<NVGrigliaSer*>("grigliaSer");
    auto* modulo = finestra.findChild<NVServizio*>("moduloServizio");
    griglia->tabella->selectRow(0); // Lucidatura d'oro
    griglia->pulsanteVisualizza->click();
    QVERIFY(modulo->isVisible());
    QCOMPARE(campo(modulo, "campoDescrizione")->text(), QString("Lucidatura d'oro"));
    QCOMPARE(modulo->findChild<QTextEdit*>("campoNote")->toPlainText(), QString("a\\b"));
    campo(modulo, "campoPrezzo")->setText("111");
    modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Servizio modificato e salvato!"});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    // A saved edit closes the form and brings the grid back, unlike an insert, which leaves the
    // form in use.
    QVERIFY(griglia->isVisible() && !modulo->isVisible());
    // The grid must have been read again after the save: 111 is shown as 111.00, and with 20% VAT
    // as 133.20.
    QCOMPARE(griglia->tabella->item(0, 3)->text(), QString("111.00"));
    QCOMPARE(griglia->tabella->item(0, 5)->text(), QString("133.20"));
}

// Saves the same service twice, the second time after its row has gone. A save that changes no
// value must not be mistaken for one that finds no service.
void TstNVServizio::editOfDeletedService()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVServizio modulo(nullptr);
    // Loads service 1 into the fields and reports whether it was found. The mode and the key are
    // set separately, and the save needs both.
    QVERIFY(modulo.visServizio("1"));
    modulo.setModo(1);
    modulo.setServizioID("1");
    modulo.pulsante->click(); // nothing changed is still a save
    QCOMPARE(modale.testi(), QStringList{"Servizio modificato e salvato!"});
    // Deletes the row behind the form's back, while the form still holds key 1 and mode 1 from the
    // first save.
    db.esegui("DELETE FROM servizi WHERE servizioID=1");
    // Drops the first box from the record, so the next comparison sees the second save alone.
    modale.svuota();
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Servizio inesistente!"});
}

// The five filter texts stand in the order of the nomi array in griglia(). The expected
// descriptions are in grid order, sorted by description.
void TstNVServizio::griglia_data()
{
    QTest::addColumn<QStringList>("testi"); // codice, descrizione, prezzo, iva, note
    QTest::addColumn<QStringList>("descrizioni");
    QTest::newRow("nothing: by description")
        << QStringList(5, "") << QStringList{"Lucidatura d'oro", "Risuolatura", "Stiratura", "Tacchi"};
    // A match on part of the text would also bring up the services at 20.
    QTest::newRow("VAT is compared whole") << QStringList{"", "", "", "2", ""} << QStringList{"Tacchi"};
    QTest::newRow("VAT 20") << QStringList{"", "", "", "20", ""} << QStringList{"Lucidatura d'oro", "Risuolatura"};
    // 10 finds 10.00 through its whole part, but not 110.50, although that contains the same
    // digits.
    QTest::newRow("price: its whole part") << QStringList{"", "", "10", "", ""} << QStringList{"Tacchi"};
    // With decimals typed the amount must be equal, and 110,5 equals 110.50.
    QTest::newRow("price typed with a comma: exactly")
        << QStringList{"", "", "110,5", "", ""} << QStringList{"Lucidatura d'oro"};
    QTest::newRow("price with a point: exactly") << QStringList{"", "", "0.99", "", ""} << QStringList{"Risuolatura"};
    // Filters combine with AND and match parts of the text: "1" is in all four codes, "uo" only in
    // the note "cuoio".
    QTest::newRow("code and notes") << QStringList{"1", "", "", "", "uo"} << QStringList{"Risuolatura"};
    QTest::newRow("apostrophe") << QStringList{"", "d'o", "", "", ""} << QStringList{"Lucidatura d'oro"};
    QTest::newRow("backslash") << QStringList{"", "", "", "", "a\\b"} << QStringList{"Lucidatura d'oro"};
    // The underscore stands for any one character, so T_cc matches the start of Tacchi.
    QTest::newRow("underscore wildcard") << QStringList{"", "T_cc", "", "", ""} << QStringList{"Tacchi"};
}

void TstNVServizio::griglia()
{
    QFETCH(QStringList, testi);
    QFETCH(QStringList, descrizioni);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVFinestra finestra;
    auto* griglia = finestra.findChild<NVGrigliaSer*>("grigliaSer");
    const char* nomi[] = {"campoCodice", "campoDescrizione", "campoPrezzo", "campoIva", "campoNote"};
    for (int i = 0; i < 5; ++i)
        campo(griglia, nomi[i])->setText(testi[i]);
    griglia->pulsanteCerca->click();
    // Column 2 holds the descriptions. Comparing the whole column checks the order as well as the
    // choice of rows.
    QCOMPARE(colonna(griglia->tabella, 2), descrizioni);
    QVERIFY(modale.visti().isEmpty());
    // Resetting empties the filters and searches again, which brings back the four services.
    griglia->pulsanteAzzera->click();
    QCOMPARE(griglia->tabella->rowCount(), 4);
    campo(griglia, "campoDescrizione")->setText("nessuno");
    // Return in a filter field starts the search just as the button does. An empty result clears
    // the grid and says so in a box.
    QTest::keyClick(campo(griglia, "campoDescrizione"), Qt::Key_Return);
    QCOMPARE(griglia->tabella->rowCount(), 0);
    QCOMPARE(modale.testi(), QStringList{"Nessun servizio trovato!"});
}

// The grid's price filter reads the amount as the form does: services 1, 2,
// ... cost the table's amounts in turn, listed by description.
void TstNVServizio::filtroPrezzo_data()
{
    // The rows come from a table of amounts kept elsewhere; filtroPrezzo reads their columns
    // testo, trovati and motivo.
    NVCasiImporto::casi("Prezzo");
}

void TstNVServizio::filtroPrezzo()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, trovati);
    QFETCH(QString, motivo);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QStringList importi = NVCasiImporto::importi();
    // The amount at index i becomes service i + 1. arg replaces both %1 marks, so the key and the
    // number in the description agree.
    for (int i = 0; i < importi.size(); ++i)
        db.esegui(
            QString("INSERT INTO servizi (servizioID, descrizione, prezzo, iva) VALUES (%1, 'Servizio %1', %2, 20)")
                .arg(i + 1)
                .arg(importi[i])
                .toUtf8());
    FintoModale modale;
    NVGrigliaSer griglia(nullptr);
    campo(&griglia, "campoPrezzo")->setText(testo);
    griglia.pulsanteCerca->click();
    // Turns the expected amounts back into names: the amount at index 2 is "Servizio 3". indexOf
    // returns the first match, so equal amounts in the list could not be told apart.
    QStringList descrizioni;
    for (const QString& importo : trovati)
        descrizioni << QString("Servizio %1").arg(importi.indexOf(importo) + 1);
    QCOMPARE(colonna(griglia.tabella, 2), descrizioni);
    // At most one box is expected: the reason if the amount is refused, otherwise the "none found"
    // notice when nothing matches, otherwise none.
    QStringList detti;
    if (!motivo.isEmpty())
        detti << motivo;
    else if (trovati.isEmpty())
        detti << "Nessun servizio trovato!";
    QCOMPARE(modale.testi(), detti);
}

// "Prezzo ivato" keeps two decimals cut off, never rounded, in the services
// grid and in the invoice's service picker alike: 0.99 at 20% is 1.188.
void TstNVServizio::prezzoIvato_data()
{
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<int>("iva");
    QTest::addColumn<QString>("ivato");
    QTest::newRow("0.99 at 20") << "0.99" << 20 << "1.18";
    // Rounding would show 15.13 here, so this row tells cutting from rounding.
    QTest::newRow("12.50 at 21") << "12.50" << 21 << "15.12";    // 15.125
    QTest::newRow("10.05 at 10") << "10.05" << 10 << "11.05";    // 11.055
    QTest::newRow("0.25 at 22") << "0.25" << 22 << "0.30";       // 0.305
    // The product is exactly 132.60. Cutting a binary fraction that falls just below it would show
    // 132.59.
    QTest::newRow("110.50 at 20") << "110.50" << 20 << "132.60"; // exact
    QTest::newRow("no VAT") << "5.10" << 0 << "5.10";
    // Rounding down instead of toward zero would turn -1.188 into -1.19.
    QTest::newRow("below zero") << "-0.99" << 20 << "-1.18";          // toward zero, as TRUNCATE
    QTest::newRow("largest") << "49999999.99" << 22 << "60999999.98"; // 60999999.9878
}

void TstNVServizio::prezzoIvato()
{
    QFETCH(QString, prezzo);
    QFETCH(int, iva);
    QFETCH(QString, ivato);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    // Adds a fifth service whose code X1 is contained in none of the other four, so filtering by
    // it leaves one row.
    QVERIFY(db.esegui(QStringLiteral("INSERT INTO servizi (articolo, descrizione, prezzo, iva, note) VALUES "
                                     "('X1', 'Prova', '%1', %2, 'nota')")
                          .arg(prezzo)
                          .arg(iva)
                          .toLatin1()));
    FintoModale modale;
    NVFinestra finestra;
    auto* griglia = finestra.findChild<NVGrigliaSer*>("grigliaSer");
    campo(griglia, "campoCodice")->setText("X1");
    griglia->visServizi();
    QCOMPARE(griglia->tabella->rowCount(), 1);
    QStringList riga;
    // Columns 1 to 6 are code, description, price, VAT, price with VAT and notes. Column 0 is
    // hidden from the user, as checked below.
    for (int c = 1; c < 7; ++c)
        riga << griglia->tabella->item(0, c)->text();
    QCOMPARE(riga, QStringList({"X1", "Prova", prezzo, QString::number(iva), ivato, "nota"}));
    QCOMPARE(griglia->tabella->item(0, 5)->textAlignment(), int(Qt::AlignRight));
    QCOMPARE(griglia->tabella->item(0, 1)->textAlignment(), int(Qt::AlignLeft));
    QVERIFY(griglia->tabella->isColumnHidden(0));

    // The picker fills its own table, so the same service is looked up there too and its column 5
    // must show the same cut amount.
    NVDialogServizi scelta(nullptr);
    scelta.editArticolo->setText("X1");
    scelta.visServizi();
    QCOMPARE(scelta.tabella->rowCount(), 1);
    QCOMPARE(scelta.tabella->item(0, 5)->text(), ivato);
}

void TstNVServizio::cancella_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("giaCancellato");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("deleted") << int(QMessageBox::Yes) << false << "Servizio cancellato!";
    QTest::newRow("answer no") << int(QMessageBox::No) << false << "";
    // Closing the box yields 0, which is neither Yes nor No, and must leave the service in place.
    QTest::newRow("box closed") << 0 << false << "";
    QTest::newRow("deleted elsewhere") << int(QMessageBox::Yes) << true << "Servizio inesistente!";
}

// Tries the delete button first without a selection, then on Risuolatura with the answer of the
// row, and checks boxes, table and grid together.
void TstNVServizio::cancella()
{
    QFETCH(int, risposta);
    QFETCH(bool, giaCancellato);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVFinestra finestra;
    auto* griglia = finestra.findChild<NVGrigliaSer*>("grigliaSer");
    griglia->visServizi();
    // With nothing selected the user is told so and no question is asked; a question would find no
    // queued answer and fail the test.
    griglia->pulsanteCancella->click();
    QCOMPARE(modale.testi(), QStringList{"Nessun servizio selezionato."});
    griglia->tabella->selectRow(1); // Risuolatura, key 1
    // Done after the grid was filled, so the service is still listed although its row is gone.
    if (giaCancellato)
        db.esegui("DELETE FROM servizi WHERE servizioID=1");
    modale.svuota();
    // The question has more than one button, so its answer must be queued before the click.
    modale.rispondi(risposta);
    griglia->pulsanteCancella->click();
    QCOMPARE(modale.visti()[0].testo, QString("Vuoi veramente cancellare il servizio?"));
    // The first box is the question; mid(1) leaves what followed it, which is nothing when the
    // user did not say Yes.
    QCOMPARE(modale.testi().mid(1), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    // A message means that the service is gone, whether this click deleted it or it was missing
    // already. In both cases the grid is read again and drops to 3 rows.
    const bool via = !messaggio.isEmpty();
    QCOMPARE(db.valore("SELECT COUNT(*) FROM servizi WHERE servizioID=1"), via ? QString("0") : QString("1"));
    QCOMPARE(griglia->tabella->rowCount(), via ? 3 : 4);
}

void TstNVServizio::saveRefusedByServer_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("new service") << 0;
    QTest::newRow("edited service") << 1;
}

// When the server refuses the write, the user must get one error box, the table must stay as it
// was and the form must keep the typed values.
void TstNVServizio::saveRefusedByServer()
{
    QFETCH(int, modo);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // Inserted before the refusal is switched on, since this row is the one to edit in mode 1 and
    // the one that must survive in both modes.
    QVERIFY(db.esegui("INSERT INTO servizi (articolo, descrizione, prezzo, iva) VALUES ('R1', 'Risuolatura', "
                      "'9.90', '20')"));
    QVERIFY(db.rifiutaScritture("servizi"));
    FintoModale modale;
    // Declares the error box in advance; undeclared, it would fail the test by itself.
    modale.attendiErrore();
    NVServizio modulo(nullptr);
    if (modo == 1) {
        QVERIFY(modulo.visServizio("1"));
        modulo.setServizioID("1");
    }
    modulo.setModo(modo);
    campo(&modulo, "campoDescrizione")->setText("Tacchi d'estate");
    campo(&modulo, "campoPrezzo")->setText("12.50");
    modulo.pulsante->click();
    // Checked before ultimo(), which takes the last element of the list and needs at least one
    // box.
    QCOMPARE(modale.testi().size(), 1);
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    QCOMPARE(modale.ultimo().testo, NVTest::queryErrata);
    // One row with the old values rules out both an added service and a half-applied edit.
    QCOMPARE(db.righe("SELECT descrizione, prezzo FROM servizi"), QStringList{"Risuolatura|9.90"});
    // Only a successful save may clear the fields; here the user can try again without retyping.
    QCOMPARE(campo(&modulo, "campoDescrizione")->text(), QString("Tacchi d'estate"));
    QCOMPARE(campo(&modulo, "campoPrezzo")->text(), QString("12.50"));
}

// Supplies main with an application object, which widgets need. The .moc file is included because
// a Q_OBJECT class defined in a .cpp file has no header for moc to process.
QTEST_MAIN(TstNVServizio)
#include "tst_nvservizio.moc"
