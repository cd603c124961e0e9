/*
 * Exercises the form that enters and edits a deadline, from the text typed into its fields to the
 * row stored. Insert tests put the form in mode 0, fill it, press its one button and compare the
 * recorded message and the table; edit tests load a deadline by key and save in mode 1. The list,
 * the main window and a second database session take part where a deadline is opened, marked,
 * deleted or interrupted from elsewhere. The clock is fixed unless a test involves the start-up
 * reminder, which needs the real date.
 */
#include "FintoModale.h"
#include "NVDialogScadenza.h"
#include "NVFinestra.h"
#include "NVGrigliaSca.h"
#include "NVLetturaFerma.h"
#include "NVScadenza.h"
#include "NVScadenze.h"
#include "NVSentinella.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

namespace {

// Also used as a marker: controlli and dateDiSeguito compare a message with this text to tell a
// saved deadline from a refused one.
const QString inserita = "Nuova scadenza inserita";
// The refusal of an amount, with the reason.
QString erroreSomma(const QString& motivo)
{
    // Callers pass the reason without its full stop, which is added here.
    return "Importo: " + motivo + ".";
}

QString fuoriLimiti(const QString& testo)
{
    // Both limits are themselves accepted: 50000000,00 is stored, 50000000.01 is refused. The text
    // is quoted as typed, not as a formatted number.
    return erroreSomma("\"" + testo + "\" è fuori dai limiti (da -50.000.000,00 a 50.000.000,00)");
}

QString nonNumero(const QString& testo)
{
    // Covers forms that a general number parser would take, such as 1e3, nan and inf, as well as a
    // lone sign and plain letters.
    return erroreSomma("\"" + testo + "\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50");
}

QString decimali(const QString& testo)
{
    // Meant for a comma followed by more than two digits, as in 1,234. The same digits with a
    // point, 1.234, get a message of their own, because the point could also group thousands.
    return erroreSomma("\"" + testo + "\" ha troppi decimali, al massimo 2");
}
const QString noteLunghe = "Campo note troppo lungo,\nmassimo 1000 caratteri.";
const QString modificata = "Scadenza modificata e salvata!";
// Shown when the stored deadline changed after the form had loaded it. The text promises that what
// was typed stays in the form, and segnataAltrove checks that it does.
const QString modificataAltrove =
    "Un'altra postazione ha modificato e salvato questi dati dopo che li hai aperti: le tue modifiche non sono state "
    "salvate, per non cancellare le sue.\nQuanto hai scritto resta nel modulo: riaprili per vedere la versione "
    "salvata.";
// The seconds differ from zero so that the creation time stored by an insert, 09:30:15, can be
// checked in full.
const QDateTime adesso(QDate(2026, 12, 14), QTime(9, 30, 15));

using NVTest::figlio;
using NVTest::voci;

bool preparaDb(NVTestDb& db)
{
    // The supplier keys 3, 5 and 8 follow neither the alphabet nor the positions in the list:
    // Bianchi is key 5 at index 1. A form that saved the index instead of the key would be caught.
    return db.creaTabelle() && db.esegui("INSERT INTO aziende (aziendaID, nome) VALUES (1, 'Calzature Rossi')") &&
           db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (3, 'Rossi'), (5, 'Bianchi'), (8, 'Verdi')");
}

// Supplier, state and due date are left as they are, so a test sets them itself or gets the
// defaults of a cleared form.
void compila(NVScadenza& modulo, const QString& descrizione, const QString& somma, const QString& note)
{
    // setText respects the field's maximum length, so a description that is too long is cut here
    // as it would be while typing.
    figlio<QLineEdit>(&modulo, "campoDescrizione")->setText(descrizione);
    NVTest::scrivi(figlio<QLineEdit>(&modulo, "campoSomma"), somma); // key by key, as typed
    figlio<QTextEdit>(&modulo, "campoNote")->setPlainText(note);
}

} // namespace

// QtTest runs the private slots in order and repeats a test for each row of its _data slot. Each
// test builds its own database and form, so neither stored rows nor half-filled fields carry over.
class TstNVScadenza : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Gives the form its default due date, 14 December 2026, and the creation stamp of an
        // insert. Tests about the reminder remove it again themselves.
        NVTempo::imposta([] { return adesso; });
    }
    // Runs after failed tests too. Calling it when the test has already removed the fixed clock
    // just repeats that step.
    void cleanup() { NVTempo::imposta({}); }
    void controlli_data();
    void controlli();
    void inserimento();
    void interrotta_data();
    void interrotta();
    void dataDigitata_data();
    void dataDigitata();
    void dateDiSeguito_data();
    void dateDiSeguito();
    void fornitori();
    void modificaDallaGriglia();
    void modificaDiUnaCancellata();
    void segnataAltrove_data();
    void segnataAltrove();
    void fornitoreScomparso();
    void promemoriaDelNuovo();
    void aspetto();
};

void TstNVScadenza::controlli_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("somma");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("salvata"); // the stored amount
    // Description, amount and notes are all wrong at once, and only the missing description is
    // reported: it is checked first and the save stops there.
    QTest::newRow("no description first") << ""
                                          << "" << QString(1001, 'n') << "Devi inserire la descrizione"
                                          << "";
    // Blanks count as a description, while the blank amount further down counts as missing.
    QTest::newRow("description of blanks") << "  "
                                           << "1"
                                           << "" << inserita << "1.00";
    QTest::newRow("no amount") << "Affitto"
                               << ""
                               << ""
                               << "Devi inserire la somma della scadenza"
                               << "";
    QTest::newRow("blank amount") << "Affitto"
                                  << "  "
                                  << ""
                                  << "Devi inserire la somma della scadenza"
                                  << "";
    QTest::newRow("comma") << "Affitto"
                           << "12,5"
                           << "" << inserita << "12.50";
    // A point followed by two digits can only be a decimal point, so this spelling is accepted
    // beside the comma.
    QTest::newRow("point") << "Affitto"
                           << "1234.05"
                           << "" << inserita << "1234.05";
    QTest::newRow("zero") << "Affitto"
                          << "0"
                          << "" << inserita << "0.00";
    // The lowest amount allowed; one euro less, further down, is refused.
    QTest::newRow("lowest") << "Affitto"
                            << "-50000000"
                            << "" << inserita << "-50000000.00";
    QTest::newRow("highest") << "Affitto"
                             << "50000000,00"
                             << "" << inserita << "50000000.00";
    QTest::newRow("above the range") << "Affitto"
                                     << "50000000.01"
                                     << "" << fuoriLimiti("50000000.01") << "";
    QTest::newRow("below the range") << "Affitto"
                                     << "-50000001"
                                     << "" << fuoriLimiti("-50000001") << "";
    // After a comma the digits are decimals, so three of them are one too many. Nothing is
    // rounded.
    QTest::newRow("three decimals") << "Affitto"
                                    << "1,234"
                                    << "" << decimali("1,234") << "";
    QTest::newRow("thousands as the shop writes them") << "Affitto"
                                                       << "1.234,50"
                                                       << "" << inserita << "1234.50";
    QTest::newRow("millions") << "Affitto"
                              << "1.234.567,89"
                              << "" << inserita << "1234567.89";
    // Blanks around the number are ignored, and the amount is stored as 12.50.
    QTest::newRow("blanks around") << "Affitto"
                                   << " 12,50 "
                                   << "" << inserita << "12.50";
    // 1.234 could mean 1234 or 1,234. The form refuses to choose and proposes one spelling for
    // each reading.
    QTest::newRow("ambiguous thousands point")
        << "Affitto"
        << "1.234"
        << "" << erroreSomma("\"1.234\" è ambiguo (migliaia o decimali?): scrivi 1234 oppure 1.234,00") << "";
    // "23" between the point and the comma is not a group of three digits, so the point cannot
    // mark thousands; the comma already marks the decimals.
    QTest::newRow("thousands out of place")
        << "Affitto"
        << "1.23,4"
        << ""
        << erroreSomma("in \"1.23,4\" i punti delle migliaia devono separare gruppi di tre cifre, come in 1.234.567,89")
        << "";
    QTest::newRow("exponent") << "Affitto"
                              << "1e3"
                              << "" << nonNumero("1e3") << "";
    QTest::newRow("not a number") << "Affitto"
                                  << "nan"
                                  << "" << nonNumero("nan") << "";
    QTest::newRow("infinity") << "Affitto"
                              << "inf"
                              << "" << nonNumero("inf") << "";
    QTest::newRow("lone sign") << "Affitto"
                               << "-"
                               << "" << nonNumero("-") << "";
    QTest::newRow("minus five") << "Affitto"
                                << "-5"
                                << "" << inserita << "-5.00";
    QTest::newRow("large exponent") << "Affitto"
                                    << "1e9"
                                    << "" << nonNumero("1e9") << "";
    QTest::newRow("letters") << "Affitto"
                             << "abc"
                             << "" << nonNumero("abc") << "";
    QTest::newRow("three decimals with a comma") << "Affitto"
                                                 << "12,345"
                                                 << "" << decimali("12,345") << "";
    // If the field dropped unwanted characters, this text could turn into a different, acceptable
    // number. It has to arrive whole and be refused whole.
    QTest::newRow("letters, exponent and signs") << "Affitto"
                                                 << "abc1e9-12.345"
                                                 << "" << nonNumero("abc1e9-12.345") << "";
    QTest::newRow("notes of 1000") << "Affitto"
                                   << "1" << QString(1000, 'n') << inserita << "1.00";
    // Each of these characters is escaped in an SQL string, which doubles the length of the text
    // sent. The limit of 1000 applies to what was typed, and the notes have to come back
    // unchanged.
    QTest::newRow("1000 with apostrophes and backslashes")
        << "Affitto"
        << "1" << QString(500, '\'') + QString(500, '\\') << inserita << "1.00";
    QTest::newRow("notes of 1001") << "Affitto"
                                   << "1" << QString(1001, 'n') << noteLunghe << "";
}

// The amount is typed key by key and kept as typed: the check refuses what
// is no amount, nothing is dropped so that another number goes on.
void TstNVScadenza::controlli()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, somma);
    QFETCH(QString, note);
    QFETCH(QString, messaggio);
    QFETCH(QString, salvata);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVScadenza modulo(nullptr);
    // Mode 0 makes the button insert a new deadline; mode 1, used by the edit tests, makes it save
    // over an existing one.
    modulo.setModo(0);
    modulo.preparaInserimento();
    compila(modulo, descrizione, somma, note);
    modulo.pulsante->click();
    // The whole list is compared, so a second message after the first would fail the test as well.
    QCOMPARE(modale.testi(), QStringList{messaggio});
    // Success is announced under "Informazioni", a refusal under "Avviso".
    QCOMPARE(modale.ultimo().titolo, QString(messaggio == inserita ? "Informazioni" : "Avviso"));
    // A refused deadline must leave the table empty. A saved one is a single row, the amount with
    // two decimals, then a bar and the notes.
    QCOMPARE(db.righe("SELECT somma, note FROM scadenze"),
             salvata.isEmpty() ? QStringList() : QStringList{salvata + "|" + note});
    // A refused deadline keeps what was typed.
    if (salvata.isEmpty())
        QCOMPARE(figlio<QLineEdit>(&modulo, "campoSomma")->text(), somma);
}

// A due date is saved as the day typed; a text that names no day is refused
// with its message and nothing is saved, whether it is still on screen or
// was dropped when the user left the field.
void TstNVScadenza::dataDigitata_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("esce"); // the user leaves the field before saving
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("salvata");
    // The ending for a text that is still in the field when the user saves; the row "31 February,
    // field left" has the other ending, which names the date the field went back to.
    const auto correggi = [](const QString& perche) -> QString { return perche + "\nCorreggi la data."; };
    QTest::newRow("31 February") << "31-febbraio-2026" << false
                                 << correggi("La data \"31-febbraio-2026\" non esiste: febbraio 2026 ha 28 giorni.")
                                 << "";
    QTest::newRow("29 February of 2026") << "29-febbraio-2026" << false
                                         << correggi(
                                                "La data \"29-febbraio-2026\" non esiste: febbraio 2026 ha 28 giorni.")
                                         << "";
    QTest::newRow("31 April") << "31-aprile-2026" << false
                              << correggi("La data \"31-aprile-2026\" non esiste: aprile 2026 ha 30 giorni.") << "";
    QTest::newRow("31/04/2026") << "31/04/2026" << false
                                << correggi("La data \"31/04/2026\" non esiste: aprile 2026 ha 30 giorni.") << "";
    // Day 0 is refused with the length of the month, like a day beyond its end.
    QTest::newRow("day 0") << "00-marzo-2026" << false
                           << correggi("La data \"00-marzo-2026\" non esiste: marzo 2026 ha 31 giorni.") << "";
    QTest::newRow("day 32") << "32-gennaio-2026" << false
                            << correggi("La data \"32-gennaio-2026\" non esiste: gennaio 2026 ha 31 giorni.") << "";
    QTest::newRow("no such month") << "14-brumaio-2026" << false
                                   << correggi("La data \"14-brumaio-2026\" non esiste: \"brumaio\" non è un mese.")
                                   << "";
    QTest::newRow("month 13") << "14/13/2026" << false
                              << correggi("La data \"14/13/2026\" non esiste: i mesi vanno da 1 a 12.") << "";
    QTest::newRow("no year") << "15/03" << false
                             << correggi("La data \"15/03\" è incompleta: scrivi giorno, mese e anno.") << "";
    // One or three digits leave the century open, so the year is not guessed.
    QTest::newRow("three-digit year") << "15/03/202" << false
                                      << correggi(
                                             "La data \"15/03/202\": l'anno va scritto con due o con quattro cifre.")
                                      << "";
    QTest::newRow("letters") << "abc" << false
                             << correggi("\"abc\" non è una data: scrivi giorno, mese e anno, per esempio 15/03/2026.")
                             << "";
    QTest::newRow("empty") << "" << false << correggi("Manca la data: scrivila, per esempio 15/03/2026.") << "";
    // Leaving the field replaces the unreadable text with the last accepted date. The refusal is
    // still told at the next save, otherwise the user would store 14 December without knowing it.
    QTest::newRow("31 February, field left") << "31-febbraio-2026" << true
                                             << "La data \"31-febbraio-2026\" non esiste: febbraio 2026 ha 28 giorni.\n"
                                                "Il campo è tornato a 14-dicembre-2026: controlla la data."
                                             << "";
    // 2028 is a leap year, so the day refused above for 2026 is accepted.
    QTest::newRow("29 February of a leap year") << "29-febbraio-2028" << false << inserita << "2028-02-29";
    QTest::newRow("one-digit day") << "3-marzo-2026" << false << inserita << "2026-03-03";
    // Leaving the field must not change a text that can be read: the result is the same as in the
    // row before.
    QTest::newRow("one-digit day, field left") << "3-marzo-2026" << true << inserita << "2026-03-03";
    QTest::newRow("capital month") << "31-Gennaio-2027" << false << inserita << "2027-01-31";
    QTest::newRow("15/03/2026") << "15/03/2026" << false << inserita << "2026-03-15";
    QTest::newRow("15/03/2026, field left") << "15/03/2026" << true << inserita << "2026-03-15";
    QTest::newRow("15-03-2026") << "15-03-2026" << false << inserita << "2026-03-15";
    // A two-digit year belongs to this century: 26 becomes 2026.
    QTest::newRow("15.03.26") << "15.03.26" << false << inserita << "2026-03-15";
    QTest::newRow("15 mar 2026") << "15 mar 2026" << true << inserita << "2026-03-15";
    QTest::newRow("15 Marzo 26") << "15 Marzo 26" << false << inserita << "2026-03-15";
    QTest::newRow("month as a number") << "14-02-2026" << false << inserita << "2026-02-14";
}

void TstNVScadenza::dataDigitata()
{
    QFETCH(QString, testo);
    QFETCH(bool, esce);
    QFETCH(QString, messaggio);
    QFETCH(QString, salvata);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVScadenza modulo(nullptr);
    modulo.setModo(0);
    modulo.preparaInserimento();
    compila(modulo, "Affitto", "10", "");
    auto* data = figlio<QDateEdit>(&modulo, "editData");
    NVTest::scriviData(data, testo);
    // Checked before saving, so that a wrong stored date can be traced to the reading of the text
    // and not to keys lost while typing.
    QCOMPARE(data->findChild<QLineEdit*>()->text(), testo); // no key dropped, no day moved
    if (esce) {
        // The event is sent straight to the field, so the window need not be active. The rows with
        // esce false skip it, and click() does not move the focus, so their text is still being
        // edited when the save reads it.
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(data, &uscita);
    }
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{messaggio});
    QCOMPARE(db.righe("SELECT data_scadenza FROM scadenze"), salvata.isEmpty() ? QStringList() : QStringList{salvata});
    if (salvata.isEmpty()) {
        QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
        // told once: saved again, the deadline takes the date the field shows
        modale.svuota();
        // Only after the field was left does it show a real date. The second click then saves 14
        // December without repeating the refusal.
        if (esce) {
            modulo.pulsante->click();
            QCOMPARE(modale.testi(), QStringList{inserita});
            QCOMPARE(db.righe("SELECT data_scadenza FROM scadenze"), QStringList{"2026-12-14"});
        }
    }
}

// Dates typed one after the other, each followed by a click on "Inserisci",
// as the user does: a refused one says why and that the field went back to
// the last date it took, and saves nothing; the click after that saves the
// date the field shows, never a day read from a refused text.
void TstNVScadenza::dateDiSeguito_data()
{
    QTest::addColumn<QStringList>("testi");
    // Has one entry more than testi, because the test ends with a click after which no new date
    // was typed.
    QTest::addColumn<QStringList>("messaggi"); // one per click, then one for a last click
    QTest::addColumn<QStringList>("salvate");  // the due dates stored in the end
    // Leaves perche without "Correggi la data.", since the field has already replaced the text by
    // the time the message appears.
    const auto tornato = [](const QString& perche, const QString& data) -> QString {
        return perche + "\nIl campo è tornato a " + data + ": controlla la data.";
    };
    const QString febbraio = "La data \"29-febbraio-2027\" non esiste: febbraio 2027 ha 28 giorni.";
    const QString aprile = "La data \"31-aprile-2026\" non esiste: aprile 2026 ha 30 giorni.";
    // Between the two refusals no date is accepted, so the second one goes back to 14 December as
    // well.
    QTest::newRow("two refused") << QStringList{"29-febbraio-2027", "31-aprile-2026"}
                                 << QStringList{tornato(febbraio, "14-dicembre-2026"),
                                                tornato(aprile, "14-dicembre-2026"), inserita}
                                 << QStringList{"2026-12-14"};
    // After 30 April is saved the form is cleared and its date returns to today, so the last click
    // stores 14 December and not 30 April a second time.
    QTest::newRow("refused, then the usual way") << QStringList{"31-aprile-2026", "30/04/2026"}
                                                 << QStringList{tornato(aprile, "14-dicembre-2026"), inserita, inserita}
                                                 << QStringList{"2026-04-30", "2026-12-14"};
    // The saved 15 March is not the date the field goes back to: the insert reset it to 14
    // December, and that is the last date it took.
    QTest::newRow("saved, then refused") << QStringList{"15 mar 2026", "31-aprile-2026"}
                                         << QStringList{inserita, tornato(aprile, "14-dicembre-2026"), inserita}
                                         << QStringList{"2026-03-15", "2026-12-14"};
}

void TstNVScadenza::dateDiSeguito()
{
    QFETCH(QStringList, testi);
    QFETCH(QStringList, messaggi);
    QFETCH(QStringList, salvate);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVScadenza modulo(nullptr);
    modulo.setModo(0);
    modulo.preparaInserimento();
    // The clicks below have to take the focus from the date field, and Qt moves the focus only
    // within an active window.
    QVERIFY(NVTest::attiva(&modulo));
    auto* data = figlio<QDateEdit>(&modulo, "editData");
    for (qsizetype i = 0; i < testi.size(); ++i) {
        // Repeated on each turn, because a successful insert empties description and amount.
        compila(modulo, "Affitto", "10", "");
        NVTest::digitaData(data, testi.at(i));
        QCOMPARE(data->findChild<QLineEdit*>()->text(), testi.at(i));
        const QStringList prima = db.righe("SELECT data_scadenza FROM scadenze");
        // A mouse event and not click(): the focus leaves the date field before the save begins,
        // which is what makes a refused text go back.
        QTest::mouseClick(modulo.pulsante, Qt::LeftButton);
        // Exactly one box per click: the refusal must not appear once on leaving the field and
        // again on saving.
        QCOMPARE(modale.testi().size(), i + 1);
        // a refused date saves nothing
        if (modale.testi().last() != inserita)
            QCOMPARE(db.righe("SELECT data_scadenza FROM scadenze"), prima);
    }
    // Fills the other fields but leaves the date alone, so this save takes the date the field went
    // back to or was reset to.
    compila(modulo, "Affitto", "10", "");
    QTest::mouseClick(modulo.pulsante, Qt::LeftButton);
    QCOMPARE(modale.testi(), messaggi);
    QCOMPARE(db.righe("SELECT data_scadenza FROM scadenze ORDER BY scadenzaID"), salvate);
}

void TstNVScadenza::inserimento()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVScadenza modulo(nullptr);
    modulo.show();
    modulo.setModo(0);
    modulo.preparaInserimento();
    auto* fornitore = figlio<QComboBox>(&modulo, "comboFornitore");
    fornitore->setCurrentIndex(fornitore->findText("Rossi"));
    figlio<QComboBox>(&modulo, "comboStato")->setCurrentIndex(1);
    figlio<QDateEdit>(&modulo, "editData")->setDate(QDate(2025, 3, 1)); // past dates are fine
    // The longest description allowed, made of characters that need escaping: it has to be stored
    // with all 255.
    const QString descrizione = QString(255, '\'');
    // "oltre" goes past the maximum length and is cut off, so the stored description is the 255
    // apostrophes. The notes mix a line break, an apostrophe and a backslash.
    compila(modulo, descrizione + "oltre", "-7,5", "riga 1\nl'altra \\ riga");
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{inserita});
    // The last column holds the creation moment in seconds since 1970, taken from the same fixed
    // clock as the date and time before it.
    const QString ts = QString::number(adesso.toSecsSinceEpoch());
    // The supplier is stored by key: choosing "Rossi" gives 3. State index 1 is stored as 1, and
    // "-7,5" as -7.50.
    QCOMPARE(db.campi("SELECT * FROM scadenze"),
             QList<QStringList>({{"1", "3", descrizione, "riga 1\nl'altra \\ riga", "1", "-7.50", "2025-03-01",
                                  "00:00:00", "0", "2026-12-14", "09:30:15", ts}}));
    // Cleared for the next deadline, still in insert mode.
    QVERIFY(modulo.isModo(0));
    QCOMPARE(fornitore->currentIndex(), 0);
    QCOMPARE(figlio<QComboBox>(&modulo, "comboStato")->currentText(), QString("Da pagare"));
    QVERIFY(figlio<QLineEdit>(&modulo, "campoDescrizione")->text().isEmpty());
    QVERIFY(figlio<QLineEdit>(&modulo, "campoSomma")->text().isEmpty());
    QVERIFY(figlio<QTextEdit>(&modulo, "campoNote")->toPlainText().isEmpty());
    QCOMPARE(figlio<QDateEdit>(&modulo, "editData")->date(), adesso.date());
    // The cursor is back in the description, ready for the next deadline.
    QCOMPARE(modulo.focusWidget(), figlio<QLineEdit>(&modulo, "campoDescrizione"));
}

void TstNVScadenza::interrotta_data()
{
    // Ends with a blank because the session's number is appended to it.
    QTest::addColumn<QByteArray>("comando");
    // The INSERT is held in a read that no KILL reaches, not in a lock wait:
    // its session, ended, stays on the server until the box has been shown.
    QTest::addColumn<bool>("trattenuta");
    // KILL ends the whole connection, KILL QUERY only the statement it is running. The form has to
    // report both in the same way.
    QTest::newRow("session killed") << QByteArray("KILL ") << false;
    QTest::newRow("statement killed") << QByteArray("KILL QUERY ") << false;
    QTest::newRow("session killed, still leaving") << QByteArray("KILL ") << true;
}

// A new deadline's INSERT ended on the server while it waits for a table
// lock another workstation holds, or while a trigger reads: the server
// answered, so it is told as ended, with what is known of it (nothing
// written), never as a server out of reach, also while the ended session is
// still on its way out. The form keeps what was typed.
void TstNVScadenza::interrotta()
{
    QFETCH(QByteArray, comando);
    QFETCH(bool, trattenuta);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVScadenza modulo(nullptr);
    modulo.show();
    modulo.setModo(0);
    modulo.preparaInserimento();
    compila(modulo, "Bolletta luce", "80", QString());
    NVLetturaFerma fermo;
    // A connection of its own: the form's session is blocked while its INSERT waits and could not
    // end itself.
    NVSentinella altra(db.impostazioni());
    // Two ways to hold the INSERT: a trigger that reads from a source kept waiting, or a write
    // lock taken by the other session. Both are in place before the save starts.
    if (trattenuta)
        QVERIFY(fermo.isCreata() &&
                db.esegui("CREATE TRIGGER lettura BEFORE INSERT ON scadenze FOR EACH ROW SET @letto=" +
                          fermo.espressione()));
    else
        QVERIFY(altra.esegui("LOCK TABLES scadenze WRITE"));
    // Once the save's INSERT waits, its statement or its session is ended.
    const QByteArray attesa =
        trattenuta ? "INFO LIKE 'SET @letto=LOAD_FILE(%'" : "INFO LIKE 'INSERT INTO scadenze%' AND STATE LIKE '%lock%'";
    // Has to be set up before the click, which does not return until the INSERT has ended. The
    // query looks for the waiting statement in the server's process list, and the number it finds
    // completes the command, for example "KILL 42".
    altra.quando("SELECT ID FROM information_schema.PROCESSLIST WHERE " + attesa,
                 [comando](NVSentinella& s, const QByteArray& id) { s.esegui(comando + id); });
    modale.attendiErrore();
    modulo.pulsante->click();
    // Confirms that the watcher did its work; otherwise the error could have come from something
    // else.
    QVERIFY(altra.fine());
    // Proves the situation the row is about: the message has been shown while the killed session
    // is still in the process list.
    if (trattenuta)
        QCOMPARE(db.valore("SELECT COMMAND FROM information_schema.PROCESSLIST WHERE " + attesa), QString("Killed"));
    // Lets the held read finish, so that the killed session can leave the server.
    fermo.apri();
    // Needed before the rows are counted: while the other session holds its write lock, any other
    // reading of scadenze would wait.
    QVERIFY(altra.esegui("UNLOCK TABLES"));
    QCOMPARE(modale.testi(), QStringList{NVsql::messaggioInterrotta()});
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    // The session may take a moment to go. Counting the rows only afterwards rules out that its
    // INSERT still has an effect.
    QTRY_COMPARE_WITH_TIMEOUT(db.valore("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE " + attesa),
                              QString("0"), NVTest::limiteEvento);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM scadenze"), QString("0"));
    QCOMPARE(figlio<QLineEdit>(&modulo, "campoDescrizione")->text(), QString("Bolletta luce"));
}

void TstNVScadenza::fornitori()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVScadenza modulo(nullptr);
    auto* combo = figlio<QComboBox>(&modulo, "comboFornitore");
    // The argument is the key of the supplier to select, not a position: 5 is Bianchi, which the
    // sorting by name puts at index 1.
    modulo.caricaFornitori("5");
    QCOMPARE(voci(combo), QStringList({"SCADENZA NON LEGATA AD UN FORNITORE", "Bianchi", "Rossi", "Verdi"}));
    QCOMPARE(combo->currentText(), QString("Bianchi"));
    // An unknown key selects the first entry, "no supplier", and does not leave the previous
    // choice standing.
    modulo.caricaFornitori("42");
    QCOMPARE(combo->currentIndex(), 0);
    // Without the suppliers table only "no supplier" is offered, after the error.
    QVERIFY(db.esegui("RENAME TABLE fornitori TO fornitori_altrove"));
    // Announced before the call, because the missing table makes the query fail inside
    // caricaFornitori.
    modale.attendiErrore();
    NVTest::attendiNelRegistro("SELECT fornitoreID,nome FROM fornitori ORDER BY nome");
    modulo.caricaFornitori("5");
    // The old suppliers must be gone: a list left from the earlier call would offer keys that
    // could not be read again.
    QCOMPARE(voci(combo), QStringList({"SCADENZA NON LEGATA AD UN FORNITORE"}));
    QCOMPARE(modale.testi(), QStringList({NVTest::queryErrata}));
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
}

void TstNVScadenza::modificaDallaGriglia()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    // C++ and SQL each halve the backslashes, four to two and two to one, so the stored note is
    // nota\1. The last three columns are the creation stamp, set to values an update would not
    // produce by chance.
    db.esegui("INSERT INTO scadenze VALUES (7, 5, 'Affitto d''estate', 'nota\\\\1', 1, 300.00, '2026-12-01', "
              "'00:00:00', 0, '2026-01-02', '03:04:05', 1767319445)");
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    finestra.visScadenze();
    // The window creates both the list and the form; they are found by object name, so the path
    // from one to the other is the one the user takes.
    auto* griglia = finestra.findChild<NVGrigliaSca*>("grigliaSca");
    auto* modulo = finestra.findChild<NVScadenza*>("moduloScadenza");
    // The due date lies in the fixed month, so the list shows the deadline without any change to
    // its filters.
    QCOMPARE(griglia->tabella->rowCount(), 1);
    griglia->tabella->selectRow(0);
    griglia->pulsanteVisualizza->click();
    QVERIFY(modale.visti().isEmpty());
    // Opening from the list switches the form to mode 1, in which the button saves over the loaded
    // deadline.
    QVERIFY(modulo->isVisible() && modulo->isModo(1));
    QCOMPARE(modulo->gruppo->title(), QString("Visualizza scadenza "));
    QCOMPARE(modulo->pulsante->text(), QString("Salva modifiche"));
    QCOMPARE(figlio<QComboBox>(modulo, "comboFornitore")->currentText(), QString("Bianchi"));
    QCOMPARE(figlio<QLineEdit>(modulo, "campoDescrizione")->text(), QString("Affitto d'estate"));
    QCOMPARE(figlio<QLineEdit>(modulo, "campoSomma")->text(), QString("300.00"));
    QCOMPARE(figlio<QDateEdit>(modulo, "editData")->date(), QDate(2026, 12, 1));
    QCOMPARE(figlio<QComboBox>(modulo, "comboStato")->currentText(), QString("Pagato"));
    QCOMPARE(figlio<QTextEdit>(modulo, "campoNote")->toPlainText(), QString("nota\\1"));

    auto* fornitore = figlio<QComboBox>(modulo, "comboFornitore");
    fornitore->setCurrentIndex(fornitore->findText("Verdi"));
    // The form shows the stored amount with a point, 300.00, yet takes a comma: "310,4" is stored
    // as 310.40.
    figlio<QLineEdit>(modulo, "campoSomma")->setText("310,4");
    figlio<QComboBox>(modulo, "comboStato")->setCurrentIndex(0);
    modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Scadenza modificata e salvata!"});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    // A successful save returns to the list, which is read again: the cells checked next show the
    // new supplier and amount.
    QVERIFY(griglia->isVisible() && !modulo->isVisible());
    QCOMPARE(griglia->tabella->item(0, 1)->text(), QString("Verdi"));
    QCOMPARE(griglia->tabella->item(0, 3)->text(), QString("310.40"));
    // Columns 1 to 6 change; the creation stamp stays that of the insert.
    QCOMPARE(db.righe("SELECT * FROM scadenze"),
             QStringList{"7|8|Affitto d'estate|nota\\1|0|310.40|2026-12-01|00:00:00|0|2026-01-02|03:04:05|1767319445"});
}

void TstNVScadenza::modificaDiUnaCancellata()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    db.esegui("INSERT INTO scadenze (scadenzaID, descrizione, somma, data_scadenza) VALUES (4, 'Luce', 80, "
              "'2027-02-01')");
    FintoModale modale;
    NVScadenza modulo(nullptr);
    // Loads the fields and reports whether the deadline exists; the last line of the test expects
    // false for the deleted one.
    QVERIFY(modulo.visScadenza("4"));
    modulo.setModo(1);
    // Tells the form which row the save updates.
    modulo.setScadenzaID("4");
    modulo.preparaModifica();
    // MySQL normally counts no changed row when an update writes the same values. That count alone
    // must therefore not be read as "the deadline is gone".
    modulo.pulsante->click(); // nothing changed is still a save
    QCOMPARE(modale.testi(), QStringList{"Scadenza modificata e salvata!"});
    auto altra = db.altraPostazione();
    // The deletion comes after the form has loaded the deadline, so the next save addresses a row
    // that no longer exists.
    QVERIFY(altra->invia("DELETE FROM scadenze WHERE scadenzaID=4"));
    modale.svuota();
    figlio<QLineEdit>(&modulo, "campoDescrizione")->setText("Luce e gas");
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Scadenza inesistente!"});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM scadenze"), QString("0"));
    // The form stays in edit mode with the new text, so what the user wrote is not lost. Nor is
    // the deadline inserted anew, as the count above shows.
    QVERIFY(modulo.isModo(1));
    QCOMPARE(figlio<QLineEdit>(&modulo, "campoDescrizione")->text(), QString("Luce e gas"));
    QVERIFY(!modulo.visScadenza("4"));
}

void TstNVScadenza::segnataAltrove_data()
{
    QTest::addColumn<bool>("promemoria"); // marked from the start-up reminder, else from the list
    QTest::addColumn<int>("prima");       // the state the form loads
    QTest::addColumn<int>("segnata");     // the state marked
    // In this row prima and segnata differ, so the save that follows must be refused. In the last
    // two rows they are equal and the save goes through.
    QTest::newRow("paid from the list") << false << 0 << 1;
    QTest::newRow("unpaid from the list") << false << 1 << 0;
    // The reminder lists unpaid deadlines only, and only pays them.
    QTest::newRow("paid from the start-up reminder") << true << 0 << 1;
    QTest::newRow("paid again from the list") << false << 1 << 1;
    QTest::newRow("unpaid again from the list") << false << 0 << 0;
}

// Workstation B shows a deadline on its form; the deadline is then marked
// from the list or the start-up reminder (workstation A's real actions).
// B's later save is refused, keeps what was typed, and the mark stays; a
// reopen shows the mark and saves. A mark that leaves the deadline as it
// was refuses nothing.
void TstNVScadenza::segnataAltrove()
{
    QFETCH(bool, promemoria);
    QFETCH(int, prima);
    QFETCH(int, segnata);
    NVTempo::imposta({}); // the reminder counts from the server's today
    NVTestDb db;
    QVERIFY(preparaDb(db));
    // Two days before the real today, so the reminder counts the deadline as due. That day can
    // belong to the previous month, which is why the list below is set to every month.
    QVERIFY(db.esegui("INSERT INTO scadenze (scadenzaID, descrizione, note, stato, somma, data_scadenza) VALUES (7, "
                      "'Fattura Rossi dicembre', 'bonifico', " +
                      QByteArray::number(prima) + ", 450, '" +
                      QDate::currentDate().addDays(-2).toString(Qt::ISODate).toLatin1() + "')"));
    FintoModale modale;
    NVScadenza modulo(nullptr);
    modulo.show();
    // Loaded before the mark is made: this order leaves the form with a state that is out of date.
    QVERIFY(modulo.visScadenza("7"));
    modulo.setModo(1);
    modulo.setScadenzaID("7");
    modulo.preparaModifica();
    if (promemoria) {
        // Both answers are queued before the window is built, because the reminder opens during
        // its construction. The first presses the "paid" button in the reminder, the second closes
        // the confirmation that follows.
        modale.rispondi([](QDialog* d) {
            d->show();
            figlio<QPushButton>(d, "pulsantePagata")->click();
            return d->result();
        });
        modale.rispondi(QMessageBox::Ok);
        NVFinestra finestra;
        // The first text is empty because the reminder is a dialog of its own and not a message
        // box.
        QCOMPARE(modale.testi(), QStringList({"", "La scadenza è stata segnata come PAGATA!"}));
    } else {
        NVGrigliaSca griglia(nullptr);
        figlio<QCheckBox>(&griglia, "checkMesi")->setChecked(true);
        QCOMPARE(NVTest::colonna(griglia.tabella, 0), QStringList{"7"});
        griglia.tabella->selectRow(0);
        modale.rispondi(QMessageBox::Yes);
        (segnata == 1 ? griglia.azionePaga : griglia.azioneNonPaga)->trigger();
        QCOMPARE(modale.testi().last(), segnata == 1 ? QString("Scadenza segnata come pagata!")
                                                     : QString("Scadenza segnata come non pagata!"));
    }
    // Makes sure the mark is stored before the form tries to save over it.
    QCOMPARE(db.valore("SELECT stato FROM scadenze"), QString::number(segnata));
    auto* note = figlio<QTextEdit>(&modulo, "campoNote");
    note->setPlainText("bonifico (rif. 123)");
    modale.svuota();
    modulo.pulsante->click();
    // Marked with the state it already had, the deadline has not changed for the form, so the save
    // is accepted and the new note stored.
    if (prima == segnata) {
        QCOMPARE(modale.testi(), QStringList{modificata});
        QCOMPARE(db.righe("SELECT stato, note FROM scadenze"),
                 QStringList{QString::number(segnata) + "|bonifico (rif. 123)"});
        return;
    }
    QCOMPARE(modale.testi(), QStringList{modificataAltrove});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QVERIFY(modulo.isModo(1));
    QCOMPARE(note->toPlainText(), QString("bonifico (rif. 123)"));
    // The form still shows the state it loaded: a refused save does not quietly refresh the
    // fields.
    QCOMPARE(figlio<QComboBox>(&modulo, "comboStato")->currentData().toInt(), prima);
    // Neither the state nor the note of the refused save reached the table: the mark is there and
    // the note is still "bonifico".
    QCOMPARE(db.righe("SELECT stato, note FROM scadenze"), QStringList{QString::number(segnata) + "|bonifico"});
    // Opened again, the form shows the mark, and saves over it.
    QVERIFY(modulo.visScadenza("7"));
    // Loading again brings in the marked state, so the save that follows writes it back unchanged
    // together with the new note.
    QCOMPARE(figlio<QComboBox>(&modulo, "comboStato")->currentData().toInt(), segnata);
    note->setPlainText("bonifico (rif. 123)");
    modale.svuota();
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{modificata});
    QCOMPARE(db.righe("SELECT stato, note FROM scadenze"),
             QStringList{QString::number(segnata) + "|bonifico (rif. 123)"});
}

void TstNVScadenza::fornitoreScomparso()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    // Key 42 belongs to none of the suppliers stored by preparaDb.
    db.esegui("INSERT INTO scadenze (scadenzaID, fornitoreID, descrizione, somma) VALUES (2, 42, 'Merce', 10)");
    FintoModale modale;
    NVScadenza modulo(nullptr);
    QVERIFY(modulo.visScadenza("2"));
    QCOMPARE(figlio<QComboBox>(&modulo, "comboFornitore")->currentText(),
             QString("SCADENZA NON LEGATA AD UN FORNITORE"));
    modulo.setModo(1);
    modulo.setScadenzaID("2");
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Scadenza modificata e salvata!"});
    // The form can show only suppliers that exist, so the lost one appears as "no supplier".
    // Saving without touching the choice replaces 42 with 0.
    QCOMPARE(db.valore("SELECT fornitoreID FROM scadenze"), QString("0"));
}

// What the form enters, the next start-up announces.
void TstNVScadenza::promemoriaDelNuovo()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    // The due date below is counted from the real today, so the form and the reminder both have to
    // use that day and not the fixed one.
    NVTempo::imposta({});
    {
        // The block destroys the first window and its recorder before the second start. Its one
        // recorded message also shows that a start without deadlines opens no reminder.
        FintoModale modale;
        NVFinestra finestra;
        finestra.show();
        finestra.addScadenza();
        auto* modulo = finestra.findChild<NVScadenza*>("moduloScadenza");
        QVERIFY(modulo->isVisible());
        figlio<QDateEdit>(modulo, "editData")->setDate(QDate::currentDate().addDays(3));
        compila(*modulo, "Rata scarpe", "99,9", "seconda rata");
        modulo->pulsante->click();
        QCOMPARE(modale.testi(), QStringList{inserita});
    }
    FintoModale modale;
    QStringList annunci;
    // Registered before the window is built, since the reminder appears in its constructor. The
    // labels are read here, while the dialog still exists.
    modale.rispondi([&](QDialog* d) {
        annunci << figlio<QLabel>(d, "labelDescrizione")->text() << figlio<QLabel>(d, "labelSomma")->text()
                << figlio<QTextEdit>(d, "editNote")->toPlainText();
        // Closes the reminder without marking the deadline as paid.
        return int(QDialog::Rejected);
    });
    NVFinestra finestra;
    // One deadline gives three texts. "99,9" typed in the form is announced as 99.90.
    QCOMPARE(annunci, QStringList({"Rata scarpe", "<font size=+2>99.90 Euro</font>", "seconda rata"}));
    QCOMPARE(modale.ultimo().titolo, QString("In scadenza:"));
}

void TstNVScadenza::aspetto()
{
    // The widths checked at the end depend on the font, so its size is fixed before the form is
    // built.
    QFont carattere = QApplication::font();
    carattere.setPointSize(8);
    QApplication::setFont(carattere);
    NVScadenza modulo(nullptr);
    QCOMPARE(modulo.geometry(), QRect(0, 61, 680, 440));
    QCOMPARE(modulo.gruppo->title(), QString("Inserisci nuova scadenza "));
    // A new form starts out labelled for an insert, before any mode is set; preparaModifica then
    // changes title and button for editing.
    QCOMPARE(modulo.pulsante->text(), QString("Inserisci"));
    modulo.preparaModifica();
    QCOMPARE(modulo.gruppo->title(), QString("Visualizza scadenza "));
    QCOMPARE(modulo.pulsante->text(), QString("Salva modifiche"));
    QStringList didascalie;
    // Only direct children are taken, so labels belonging to nested widgets do not enter the
    // comparison. The texts are expected in the order of the form's children.
    for (QLabel* label : modulo.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        didascalie << label->text();
    NVTest::didascalieScoperte(&modulo);
    QCOMPARE(didascalie,
             QStringList({"Fornitore", "Descrizione", "Somma (Euro)", "Scadenza il:", "Stato", "<b>Note:</b>"}));
    QCOMPARE(voci(figlio<QComboBox>(&modulo, "comboStato")), QStringList({"Da pagare", "Pagato"}));
    auto* data = figlio<QDateEdit>(&modulo, "editData");
    data->setDate(QDate(2026, 3, 5));
    // The day is written with two digits and the month in full, the same format the messages use
    // for the date the field went back to.
    QCOMPARE(data->text(), QString("05-marzo-2026"));
    modulo.show();                     // lays out the date edit's parts
    data->setDate(QDate(2026, 9, 30)); // the longest month name
    auto* testoData = data->findChild<QLineEdit*>();
    // The inner line edit must hold the whole date with 4 pixels to spare; on failure both widths
    // are printed.
    QVERIFY2(testoData->fontMetrics().horizontalAdvance(data->text()) + 4 <= testoData->width(),
             qPrintable(QString::number(testoData->fontMetrics().horizontalAdvance(data->text())) + " " +
                        QString::number(testoData->width())));
    // The same limit that inserimento relies on when it expects a longer description to be cut.
    QCOMPARE(figlio<QLineEdit>(&modulo, "campoDescrizione")->maxLength(), 255);
}

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the class is declared in this .cpp file.
QTEST_MAIN(TstNVScadenza)
#include "tst_nvscadenza.moc"
