/*
 * Checks the deadline reminder dialog on its own, then the series of reminders that comes up while
 * NVFinestra is being constructed. The window tests share one order: insert rows, queue the
 * answers in FintoModale, and only then construct the window, because by the time its constructor
 * returns the reminders have been answered. What was shown is then compared through the recorded
 * descriptions and FintoModale's log, and what was stored through a query on the table. The
 * program's clock is state shared by the tests, so it is reset after each one.
 */
#include "FintoModale.h"
#include "NVDialogScadenza.h"
#include "NVFinestra.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// Expected after a successful payment in segnaPagata(), and required to be absent in
// cancellataNelFrattempo().
const QString pagata = "La scadenza è stata segnata come PAGATA!";

// A deadline due the given number of days after the program's today.
void scadenza(NVTestDb& db, int id, const QByteArray& descrizione, int giorni, int stato = 0)
{
    // The due date is relative to the program's clock, so the tests hold on whatever day they run:
    // giorni -40 is forty days overdue, 0 is due today. A stato of 1 stores the row as already
    // paid.
    db.esegui("INSERT INTO scadenze (scadenzaID, descrizione, note, stato, somma, data_scadenza) VALUES (" +
              QByteArray::number(id) + ", '" + descrizione + "', 'nota " + descrizione + "', " +
              QByteArray::number(stato) + ", 120.50, '" +
              NVTempo::oggi().addDays(giorni).toString(Qt::ISODate).toLatin1() + "')");
}

// Answers one reminder: records its description, presses the named button
// (or Esc for an empty name) and closes it.
FintoModale::Azione rispondiCon(const char* pulsante, QStringList& mostrate)
{
    // Both captures refer to the caller's data: the name is kept as a pointer, which suits string
    // literals, and the list must outlive the window whose reminders fill it.
    return [pulsante, &mostrate](QDialog* d) {
        // Recorded before the dialog is closed, so the list keeps the order in which the reminders
        // appeared.
        mostrate << d->findChild<QLabel*>("labelDescrizione")->text();
        d->show();
        if (*pulsante)
            d->findChild<QPushButton*>(pulsante)->click();
        else
            QTest::keyClick(d, Qt::Key_Escape);
        // For this dialog the result is Rejected whichever way it is closed, as scelte() checks;
        // the choice itself is carried by the dialog's three flags.
        return d->result();
    };
}

} // namespace

class TstNVScadenze : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row too, and also when a check has failed, so the fixed clock of
    // testoData() can't shift the due dates that later tests derive from today.
    void cleanup() { NVTempo::imposta({}); }
    void testoData_data();
    void testoData();
    void dialogo();
    void scelte_data();
    void scelte();
    void finestraDiQuindiciGiorni();
    void ignoraTutte();
    void segnaPagata();
    void cancellataNelFrattempo();
    void pagamentoFallito();
};

void TstNVScadenze::testoData_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("atteso");
    // Only the bracketed part is red, and it follows the date after one space; the dates still to
    // come are written without red and with two spaces.
    const QString rosso = "<font size=+2>%1 <font color=#ff0000>%2</font></font>";
    QTest::newRow("in 15 days") << "2026-12-29"
                                << "<font size=+2>29 dicembre 2026  (tra 15 giorni)</font>";
    QTest::newRow("in 2 days") << "2026-12-16"
                               << "<font size=+2>16 dicembre 2026  (tra 2 giorni)</font>";
    QTest::newRow("tomorrow") << "2026-12-15"
                              << "<font size=+2>15 dicembre 2026  (tra 1 giorno)</font>";
    QTest::newRow("today") << "2026-12-14" << rosso.arg("14 dicembre 2026", "(scade oggi)");
    QTest::newRow("yesterday") << "2026-12-13" << rosso.arg("13 dicembre 2026", "(scaduta da 1 giorno)");
    // From 4 to 30 November is 26 days, plus 14 in December makes 40. The day keeps its leading
    // zero.
    QTest::newRow("40 days ago") << "2026-11-04" << rosso.arg("04 novembre 2026", "(scaduta da 40 giorni)");
    // 17 days are left in December and 2 more fall in January, so 19: the count must not restart
    // with the year.
    QTest::newRow("across the year") << "2027-01-02"
                                     << "<font size=+2>02 gennaio 2027  (tra 19 giorni)</font>";
}

void TstNVScadenze::testoData()
{
    QFETCH(QString, data);
    QFETCH(QString, atteso);
    QCOMPARE(NVDialogScadenza::testoData(data, QDate(2026, 12, 14)), atteso);
    // The dialog counts from the program's clock.
    NVTempo::imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59)); });
    // The clock stands at the last second of the day, so counting by calendar date matters: 15
    // December is one second away and must still read "tra 1 giorno".
    NVDialogScadenza dialogo(nullptr);
    dialogo.setData(data);
    QCOMPARE(dialogo.findChild<QLabel*>("labelData")->text(), atteso);
}

void TstNVScadenze::dialogo()
{
    NVDialogScadenza dialogo(nullptr);
    dialogo.setDescrizione("<b>Fattura</b> & co");
    dialogo.setSomma("1<2");
    dialogo.setNote("<i>note</i>\nseconda riga");
    auto* descrizione = dialogo.findChild<QLabel*>("labelDescrizione");
    // Plain text makes the label show the tags and the ampersand as typed instead of interpreting
    // them.
    QCOMPARE(descrizione->textFormat(), Qt::PlainText);
    QCOMPARE(descrizione->text(), QString("<b>Fattura</b> & co"));
    QVERIFY(descrizione->wordWrap());
    // This label is rich text, so the "<" of the sum has to arrive escaped or it would be read as
    // the start of a tag.
    QCOMPARE(dialogo.findChild<QLabel*>("labelSomma")->text(), QString("<font size=+2>1&lt;2 Euro</font>"));
    auto* note = dialogo.findChild<QTextEdit*>("editNote");
    QCOMPARE(note->toPlainText(), QString("<i>note</i>\nseconda riga"));
    QVERIFY(note->isReadOnly());
    dialogo.setNote("altro");
    QCOMPARE(note->toPlainText(), QString("altro"));
    QCOMPARE(dialogo.size(), QSize(470, 290));
}

void TstNVScadenze::scelte_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<bool>("uno");
    QTest::addColumn<bool>("tutte");
    QTest::addColumn<bool>("paga");
    QTest::newRow("Segna come pagata") << "pulsantePagata" << false << false << true;
    QTest::newRow("Ignora scadenza") << "pulsanteIgnora" << true << false << false;
    QTest::newRow("Ignora tutte le scadenze") << "pulsanteIgnoraTutte" << false << true << false;
    QTest::newRow("Esc") << "" << false << false << false;
}

void TstNVScadenze::scelte()
{
    QFETCH(QString, pulsante);
    QFETCH(bool, uno);
    QFETCH(bool, tutte);
    QFETCH(bool, paga);
    NVDialogScadenza dialogo(nullptr);
    // A choice of an earlier showing never carries over.
    dialogo.show();
    // Leaves the paid choice set before the second showing. The rows that expect paga to be false
    // would fail if it survived, Esc above all, since it sets no flag of its own.
    dialogo.findChild<QPushButton*>("pulsantePagata")->click();
    dialogo.show();
    if (pulsante.isEmpty())
        QTest::keyClick(&dialogo, Qt::Key_Escape);
    else
        dialogo.findChild<QPushButton*>(pulsante)->click();
    QVERIFY(!dialogo.isVisible());
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    QCOMPARE(dialogo.isIgnoraUno(), uno);
    QCOMPARE(dialogo.isIgnoraTutti(), tutte);
    QCOMPARE(dialogo.isPagato(), paga);
}

void TstNVScadenze::finestraDiQuindiciGiorni()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    // Inserted out of date order on purpose: the reminders must come sorted by due date (-40, 0,
    // 1, 15), with day 16 beyond the limit and the paid row left out.
    scadenza(db, 1, "sedici giorni", 16);
    scadenza(db, 2, "quindici giorni", 15);
    scadenza(db, 3, "oggi", 0);
    scadenza(db, 4, "scaduta", -40);
    scadenza(db, 5, "pagata", -3, 1);
    scadenza(db, 6, "domani", 1);
    FintoModale modale;
    QStringList mostrate;
    // The second reminder, "oggi", is closed with Esc, which must not stop the two after it.
    for (int i = 0; i < 4; ++i)
        modale.rispondi(rispondiCon(i == 1 ? "" : "pulsanteIgnora", mostrate));
    NVFinestra finestra;
    QCOMPARE(mostrate, QStringList({"scaduta", "oggi", "domani", "quindici giorni"}));
    QCOMPARE(modale.visti().size(), 4);
    QCOMPARE(modale.ultimo().titolo, QString("In scadenza:"));
    // Neither ignoring nor Esc marks anything as paid: only the row inserted with stato 1 has it.
    QCOMPARE(db.righe("SELECT scadenzaID FROM scadenze WHERE stato=1"), QStringList({"5"}));
}

void TstNVScadenze::ignoraTutte()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    scadenza(db, 1, "prima", -2);
    scadenza(db, 2, "seconda", 3);
    scadenza(db, 3, "terza", 4);
    FintoModale modale;
    QStringList mostrate;
    // One answer for three due rows: the other two must not be shown at all.
    modale.rispondi(rispondiCon("pulsanteIgnoraTutte", mostrate));
    NVFinestra finestra;
    QCOMPARE(mostrate, QStringList({"prima"}));
    QCOMPARE(modale.visti().size(), 1);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM scadenze WHERE stato=0"), QString("3"));
}

void TstNVScadenze::segnaPagata()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    scadenza(db, 1, "prima", -2);
    scadenza(db, 2, "seconda", 3);
    FintoModale modale;
    QStringList mostrate;
    modale.rispondi(rispondiCon("pulsantePagata", mostrate));
    // Answers the confirmation box that comes between the two reminders.
    modale.rispondi(QMessageBox::Ok);
    modale.rispondi(rispondiCon("", mostrate));
    NVFinestra finestra;
    QCOMPARE(mostrate, QStringList({"prima", "seconda"}));
    // One entry for each modal window in order; a reminder counts as an empty text, a message box
    // as its message.
    QCOMPARE(modale.testi(), QStringList({"", pagata, ""}));
    QCOMPARE(modale.visti()[1].titolo, QString("Avviso"));
    QCOMPARE(db.righe("SELECT scadenzaID, stato FROM scadenze ORDER BY scadenzaID"), QStringList({"1|1", "2|0"}));
}

void TstNVScadenze::cancellataNelFrattempo()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    scadenza(db, 1, "prima", -2);
    scadenza(db, 2, "seconda", 3);
    FintoModale modale;
    QStringList mostrate;
    // Another workstation deletes the first and pays the second while the
    // reminders are on screen.
    modale.rispondi([&](QDialog* d) {
        // Runs when the reminder is already up and before its button is pressed, so the window
        // acts on a row that has gone since it was read.
        db.esegui("DELETE FROM scadenze WHERE scadenzaID=1");
        return rispondiCon("pulsantePagata", mostrate)(d);
    });
    modale.rispondi(QMessageBox::Ok);
    modale.rispondi([&](QDialog* d) {
        db.esegui("UPDATE scadenze SET stato=1 WHERE scadenzaID=2");
        return rispondiCon("pulsantePagata", mostrate)(d);
    });
    modale.rispondi(QMessageBox::Ok);
    NVFinestra finestra;
    QCOMPARE(mostrate, QStringList({"prima", "seconda"}));
    const QStringList testi = modale.testi();
    QCOMPARE(testi.size(), 4);
    QVERIFY(!testi.contains(pagata));
    QCOMPARE(testi[1], QString("La scadenza non esiste più: è stata cancellata da un altro utente.\nNon è stata "
                               "segnata come pagata."));
    QCOMPARE(testi[3], QString("La scadenza era già stata segnata come pagata da un altro utente."));
    // The deleted row is not brought back, and the second keeps the 1 written by the other
    // workstation.
    QCOMPARE(db.righe("SELECT scadenzaID, stato FROM scadenze"), QStringList({"2|1"}));
}

// "Segna come pagata" of the start-up reminder whose statement fails: the
// database object's error, then the reminder's own warning; the row stays as
// stored, its token too.
void TstNVScadenze::pagamentoFallito()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    scadenza(db, 1, "prima", -2);
    const QStringList prima = db.righe("SELECT stato, esito, note FROM scadenze");
    // Also proves that a row was read: with an empty list the value would be "" and the final
    // comparison could match nothing with nothing.
    QCOMPARE(prima.value(0).section('|', 0, 0), QString("0"));
    FintoModale modale;
    modale.attendiErrore(2);
    QStringList mostrate;
    modale.rispondi([&](QDialog* d) {
        // Renaming the table makes the payment's statement fail while the row stays readable under
        // the other name for the last check.
        db.esegui("RENAME TABLE scadenze TO scadenze_altrove");
        return rispondiCon("pulsantePagata", mostrate)(d);
    });
    NVFinestra finestra;
    QCOMPARE(modale.testi(),
             QStringList({"", NVTest::queryErrata,
                          "Attenzione! La scadenza NON è stata segnata come pagata\na causa di un errore."}));
    QCOMPARE(mostrate, QStringList{"prima"});
    // Entry 0 is the reminder itself; 1 and 2 are the error boxes.
    for (int i = 1; i < 3; ++i) {
        QCOMPARE(modale.visti()[i].titolo, QString("Errore"));
        QCOMPARE(modale.visti()[i].icona, QMessageBox::Critical);
    }
    QCOMPARE(db.righe("SELECT stato, esito, note FROM scadenze_altrove"), prima);
}

QTEST_MAIN(TstNVScadenze)
#include "tst_nvscadenze.moc"
