/*
 * Drives the supplier form, alone and inside the main window, by typing into its fields, clicking
 * its button and then comparing the message shown, the rows in the test database and what the form
 * still holds. Where a test needs the database and the captured message boxes, it creates them
 * before the form or window that uses them. Mode 0 inserts a new supplier; mode 1 saves over an
 * existing one, whose key is set separately. The clock is fixed around each test so that stored
 * stamps can be compared exactly.
 */
#include "FintoModale.h"
#include "NVFinestra.h"
#include "NVFornitore.h"
#include "NVGrigliaFor.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using NVTest::campo;

// The order is that of the columns after the key in fornitori: insertRoundTripsAndClears compares
// this list with columns 1 to 19 of a SELECT * and also picks entries by position (10 is
// campoPiva, 11 campoCf, 17 campoEmail). Moving a name breaks both uses.
const QStringList nomiCampi{"campoNome",      "campoEtichetta", "campoIndirizzo", "campoCap",    "campoCitta",
                            "campoProvincia", "campoNazione",   "campoTel",       "campoFax",    "campoCell",
                            "campoPiva",      "campoCf",        "campoBanca",     "campoAbi",    "campoCab",
                            "campoCin",       "campoCc",        "campoEmail",     "campoSitoweb"};

} // namespace

class TstNVFornitore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // An insert stamps its row with the current date and time; with this fixed value the round
        // trip test can expect exactly 10:00:05.
        NVTempo::imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0, 5)); });
    }
    // Replaces the function set by init with an empty one, so the fixed time does not carry over
    // to whatever runs next.
    void cleanup() { NVTempo::imposta({}); }
    void lunghezze_data();
    void lunghezze();
    void controlli_data();
    void controlli();
    void insertRoundTripsAndClears();
    void modesShowTheReturnAddresses();
    void editFromTheGrid();
    void editOfDeletedSupplier();
    void saveRefusedByServer_data();
    void saveRefusedByServer();
};

void TstNVFornitore::lunghezze_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("massimo");
    for (const char* c : {"campoNome", "campoEtichetta", "campoIndirizzo", "campoCitta", "campoNazione", "campoBanca",
                          "campoEmail", "campoSitoweb"})
        QTest::newRow(c) << c << 255;
    for (const char* c : {"campoTel", "campoFax", "campoCell", "campoAbi", "campoCab", "campoCin", "campoCc"})
        QTest::newRow(c) << c << 50;
    // These four limits match the longest code accepted. The round trip test reads them back
    // through maxLength() to cut its sample texts.
    QTest::newRow("campoCap") << "campoCap" << 5;
    QTest::newRow("campoProvincia") << "campoProvincia" << 2;
    QTest::newRow("campoPiva") << "campoPiva" << 11;
    QTest::newRow("campoCf") << "campoCf" << 16;
}

void TstNVFornitore::lunghezze()
{
    QFETCH(QString, nome);
    QFETCH(int, massimo);
    NVFornitore modulo(nullptr);
    QCOMPARE(campo(&modulo, nome)->maxLength(), massimo);
}

void TstNVFornitore::controlli_data()
{
    QTest::addColumn<QStringList>("valori"); // nome, piva, cf, email, banca, abi, cab, cin, cc
    QTest::addColumn<QString>("messaggio");
    const QString ok = "Nuovo fornitore inserito";
    const QString codici = "Devi inserire la partita iva oppure il codice fiscale del fornitore";
    const QString email = "Formato email errato";
    const QString p = "12345678901";
    // Builds the nine values in the order noted above for the cases that leave the bank data
    // empty; cases with bank data spell out the whole list.
    auto v = [](const QString& nome, const QString& piva, const QString& cf, const QString& mail = QString()) {
        return QStringList{nome, piva, cf, mail, "", "", "", "", ""};
    };
    // The e-mail "X" is wrong too, so the message also proves that the name is checked before the
    // e-mail.
    QTest::newRow("empty name first") << v("", "", "", "X") << "Devi inserire il nome del fornitore";
    // Blanks count as a name, and the row comparison in controlli expects them to be stored
    // untrimmed.
    QTest::newRow("name of blanks") << v("  ", p, "") << ok;
    QTest::newRow("no tax code") << v("Rossi", "", "") << codici;
    // Both codes also have the wrong length, which shows that the rule of one code or the other is
    // applied first.
    QTest::newRow("both, before the lengths") << v("Rossi", "1", "2") << codici + "\nnon entrambi";
    QTest::newRow("partita iva of 10") << v("Rossi", "1234567890", "") << "Lunghezza partita iva errata";
    // Eleven characters fill the field, but one is the apostrophe and only ten are digits, so the
    // answer is still the length message.
    QTest::newRow("partita iva of 11 with an apostrophe")
        << v("Rossi", "1234'678901", "") << "Lunghezza partita iva errata";
    QTest::newRow("codice fiscale of 15") << v("Rossi", "", "RSSMRA80A01F205") << "Lunghezza codice fiscale errata";
    QTest::newRow("codice fiscale of 16") << v("Rossi", "", "RSSMRA80A01F205X") << ok;
    QTest::newRow("e-mail with a capital") << v("Rossi", p, "", "Info@rossi.it") << email;
    QTest::newRow("one-character label") << v("Rossi", p, "", "info@r.it") << email;
    QTest::newRow("64-letter end") << v("Rossi", p, "", "info@rossi." + QString(64, 'a')) << email;
    QTest::newRow("e-mail with an apostrophe") << v("Rossi", p, "", "o'info@rossi.it") << email;
    QTest::newRow("good e-mail") << v("Rossi", p, "", "info@rossi-spa.it") << ok;
    // The apostrophe, the backslash and the leading zero must reach the table unchanged; the 50
    // nines fill campoCc to its limit.
    QTest::newRow("bank data as typed")
        << QStringList{"Rossi", p, "", "", "Banca d'Alba \\ filiale", "03069", "0'1", "X", QString(50, '9')} << ok;
    QTest::newRow("bank data without a name")
        << QStringList{"", p, "", "", "Banca", "1", "2", "3", "4"} << "Devi inserire il nome del fornitore";
}

// Types one case into an empty form in insert mode and clicks. The expected message alone decides
// the rest: the success text requires one stored row equal to the input, while another text
// requires an empty table.
void TstNVFornitore::controlli()
{
    QFETCH(QStringList, valori);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVFornitore modulo(nullptr);
    modulo.setModo(0);
    // Must stay in the order of the values in controlli_data and of the SELECT below, since the
    // three are matched by position.
    const QStringList nomi{"campoNome", "campoPiva", "campoCf",  "campoEmail", "campoBanca",
                           "campoAbi",  "campoCab",  "campoCin", "campoCc"};
    for (int i = 0; i < nomi.size(); ++i)
        campo(&modulo, nomi[i])->setText(valori[i]);
    modulo.findChild<QPushButton*>("pulsante")->click();
    // The whole list is compared, so a second message box would fail the test as well as a wrong
    // text.
    QCOMPARE(modale.testi(), QStringList{messaggio});
    const bool salvato = messaggio == "Nuovo fornitore inserito";
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fornitori"), salvato ? QString("1") : QString("0"));
    if (salvato)
        QCOMPARE(db.righe("SELECT nome, piva, cf, email, banca, abi, cab, cin, cc FROM fornitori"),
                 QStringList{valori.join('|')});
}

void TstNVFornitore::insertRoundTripsAndClears()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVFornitore modulo(nullptr);
    modulo.setModo(0);
    QStringList valori;
    // Each text carries its index, so two swapped fields are noticed, and is cut to what the field
    // accepts. For campoCap, index 3 and limit 5, "v3 d'à\" becomes "v3 d'"; for campoProvincia,
    // index 5 and limit 2, it becomes "v5".
    for (int i = 0; i < nomiCampi.size(); ++i)
        valori << QString("v%1 d'à\\").arg(i).left(campo(&modulo, nomiCampi[i])->maxLength());
    // The generated texts would fail the form's checks here: the partita iva needs 11 digits, the
    // codice fiscale must be empty beside it, and the e-mail needs a valid format.
    valori[10] = "12345678901";
    valori[11] = "";
    valori[17] = "info@rossi.it";
    for (int i = 0; i < nomiCampi.size(); ++i)
        campo(&modulo, nomiCampi[i])->setText(valori[i]);
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Nuovo fornitore inserito"});
    const QList<QStringList> righe = db.campi("SELECT * FROM fornitori");
    QCOMPARE(righe.size(), 1);
    QCOMPARE(righe[0].mid(1, 19), valori);
    // Columns 20 and 21, right after the nineteen fields, hold the date and time from the clock
    // fixed in init.
    QCOMPARE(righe[0].mid(20, 2), QStringList({"2026-12-14", "10:00:05"}));
    // After an insert the form is ready for the next supplier: the fields are emptied, except the
    // country, which goes back to "Italia".
    for (const QString& nome : nomiCampi)
        QCOMPARE(campo(&modulo, nome)->text(), nome == "campoNazione" ? QString("Italia") : QString());
    QVERIFY(modulo.isModo(0));
    // Loads the new row by its key into the same, now cleared form, so the texts compared next can
    // only come from the database.
    QVERIFY(modulo.visFornitore(righe[0][0]));
    for (int i = 0; i < nomiCampi.size(); ++i)
        QCOMPARE(campo(&modulo, nomiCampi[i])->text(), valori[i]);
}

void TstNVFornitore::modesShowTheReturnAddresses()
{
    NVFornitore modulo(nullptr);
    // Without this, isVisible() would be false for every child and the checks on the edit mode
    // could not succeed.
    modulo.show();
    auto* tabella = modulo.findChild<QTableWidget*>("tabellaIndirizzi");
    modulo.preparaInserimento();
    QVERIFY(!tabella->isVisible());
    QVERIFY(!modulo.findChild<QPushButton*>("pulsanteAggiungiIndirizzo")->isVisible());
    QCOMPARE(modulo.gruppo->title(), QString("Inserisci nuovo fornitore "));
    QCOMPARE(modulo.pulsante->text(), QString("Inserisci"));
    // The group is smaller here than in edit mode (650 by 420 against 798 by 489), where the
    // address table and its buttons are also shown.
    QCOMPARE(modulo.gruppo->geometry(), QRect(2, 0, 650, 420));
    modulo.preparaModifica();
    QVERIFY(tabella->isVisible());
    for (const char* nome : {"pulsanteAggiungiIndirizzo", "pulsanteVisualizzaIndirizzo", "pulsanteCancellaIndirizzo"})
        QVERIFY(modulo.findChild<QPushButton*>(nome)->isVisible());
    QCOMPARE(modulo.gruppo->title(), QString("Visualizza fornitore "));
    QCOMPARE(modulo.pulsante->text(), QString("Salva modifiche"));
    QCOMPARE(modulo.gruppo->geometry(), QRect(2, 0, 798, 489));
}

void TstNVFornitore::editFromTheGrid()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    // The stamp values differ from the fixed clock, so the last check can tell whether saving an
    // edit rewrote them.
    db.esegui("INSERT INTO fornitori (nome, piva, banca, data, ts) VALUES ('Bassi', '12345678901', 'Banca', "
              "'2020-01-01', 7)");
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    finestra.visFornitori();
    auto* griglia = finestra.findChild<NVGrigliaFor*>("grigliaFor");
    auto* modulo = finestra.findChild<NVFornitore*>("moduloFornitore");
    griglia->tabella->selectRow(0);
    griglia->pulsanteVisualizza->click();
    QVERIFY(modulo->isVisible());
    QCOMPARE(campo(modulo, "campoBanca")->text(), QString("Banca"));
    campo(modulo, "campoBanca")->setText("Banca d'Alba");
    campo(modulo, "campoAbi")->setText("03069");
    modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Fornitore modificato e salvato!"});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    // A successful edit leaves the form and returns to the grid, whose columns 10 and 11 must
    // already show the new bank data.
    QVERIFY(griglia->isVisible() && !modulo->isVisible());
    QCOMPARE(griglia->tabella->item(0, 10)->text(), QString("Banca d'Alba"));
    QCOMPARE(griglia->tabella->item(0, 11)->text(), QString("03069"));
    QCOMPARE(db.righe("SELECT banca, abi, data, ts FROM fornitori"), QStringList{"Banca d'Alba|03069|2020-01-01|7"});
}

void TstNVFornitore::editOfDeletedSupplier()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO fornitori (nome, piva) VALUES ('Bassi', '12345678901')");
    FintoModale modale;
    NVFornitore modulo(nullptr);
    // Loading the fields, setting the mode and setting the key are separate calls, and the test
    // makes all three to put the form in the state of an edit. The key is 1 because the supplier
    // is the first row of a new table.
    QVERIFY(modulo.visFornitore("1"));
    modulo.setModo(1);
    modulo.setFornitoreID("1");
    db.esegui("DELETE FROM fornitori");
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Fornitore inesistente!"});
    // Saving must not bring the deleted supplier back as a new row.
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fornitori"), QString("0"));
}

void TstNVFornitore::saveRefusedByServer_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("new supplier") << 0;
    QTest::newRow("edited supplier") << 1;
}

void TstNVFornitore::saveRefusedByServer()
{
    QFETCH(int, modo);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // Has to come before rifiutaScritture, which makes the server refuse writes to this table. The
    // row serves as the one to edit in mode 1 and as a witness in both modes.
    QVERIFY(db.esegui("INSERT INTO fornitori (nome, banca) VALUES ('Bassi', 'vecchia')"));
    QVERIFY(db.rifiutaScritture("fornitori"));
    FintoModale modale;
    modale.attendiErrore();
    NVFornitore modulo(nullptr);
    if (modo == 1) {
        QVERIFY(modulo.visFornitore("1"));
        modulo.setFornitoreID("1");
    }
    modulo.setModo(modo);
    campo(&modulo, "campoNome")->setText("Rossi d'Oro");
    campo(&modulo, "campoPiva")->setText("12345678901");
    campo(&modulo, "campoBanca")->setText("nuova");
    modulo.pulsante->click();
    QCOMPARE(modale.testi().size(), 1);
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    QCOMPARE(modale.ultimo().testo, NVTest::queryErrata);
    // One comparison covers both modes: no "Rossi d'Oro" was added and "Bassi" was not changed.
    QCOMPARE(db.righe("SELECT nome, banca FROM fornitori"), QStringList{"Bassi|vecchia"});
    // Unlike a successful insert, a refused save leaves the typed texts in place so that the user
    // can try again.
    QCOMPARE(campo(&modulo, "campoNome")->text(), QString("Rossi d'Oro"));
    QCOMPARE(campo(&modulo, "campoBanca")->text(), QString("nuova"));
}

QTEST_MAIN(TstNVFornitore)
#include "tst_nvfornitore.moc"
