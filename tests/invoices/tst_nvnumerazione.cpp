/*
 * Covers how an invoice or D.D.T. gets its number, from the text of the SELECT to the number that
 * is saved. The statement is first compared as text, then run on a database filled by the test,
 * with its first field passed on to prossimo, as a caller would do. The later tests give plain
 * values to prossimo and daSalvare, where "0" or 0 stands for no usable number. The last one
 * drives the dialog that asks for the first number of a year, through a callback that acts as the
 * user.
 */
#include "FintoModale.h"
#include "NVDialogNumero.h"
#include "NVNumerazione.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Qt Test runs the private slots in the order of declaration. A slot ending in _data is no test of
// its own: it fills the table of the slot it is named after, which then runs once per row.
class TstNVNumerazione : public QObject
{
    Q_OBJECT

private slots:
    void istruzione();
    void prossimoSulServer_data();
    void prossimoSulServer();
    void prossimo_data();
    void prossimo();
    void daSalvare_data();
    void daSalvare();
    void dialogo_data();
    void dialogo();
};

void TstNVNumerazione::istruzione()
{
    QCOMPARE(NVNumerazione::istruzioneProssimo("fatture", "2026"),
             QString("SELECT MAX(numero)+1 FROM fatture WHERE anno='2026'"));
    QCOMPARE(NVNumerazione::istruzioneProssimo("bolle", "2009"),
             QString("SELECT MAX(numero)+1 FROM bolle WHERE anno='2009'"));
    // The quotes inside the year come out with a backslash before them, so the literal ends only
    // at the last quote.
    QCOMPARE(NVNumerazione::istruzioneProssimo("fatture", "20' OR '1"),
             QString("SELECT MAX(numero)+1 FROM fatture WHERE anno='20\\' OR \\'1'"));
    // For this table no statement is built at all, so a caller has to expect an empty string.
    QVERIFY(NVNumerazione::istruzioneProssimo("clienti", "2026").isEmpty());
}

void TstNVNumerazione::prossimoSulServer_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("atteso");
    // The highest of 12 and 3, plus one.
    QTest::newRow("invoices of the year") << "fatture"
                                          << "2026"
                                          << "13";
    QTest::newRow("invoices of another year") << "fatture"
                                              << "2025"
                                              << "8";
    QTest::newRow("D.D.T.s count on their own") << "bolle"
                                                << "2026"
                                                << "5";
    // MAX over no rows is NULL, and so is NULL+1: the 1 has to come from prossimo, not from the
    // server.
    QTest::newRow("year without documents") << "bolle"
                                            << "2025"
                                            << "1";
    // run as SQL it would count every year: 41
    QTest::newRow("a year that carries SQL stays a value") << "fatture"
                                                           << "2025' OR '1"
                                                           << "8";
}

// The statement run on a real database: each kind and year counts on its own,
// and a year is only ever compared as a value.
void TstNVNumerazione::prossimoSulServer()
{
    QFETCH(QString, tabella);
    QFETCH(QString, anno);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // The 12 goes in before the 3, so taking the last row (4) or counting the rows (3) would not
    // give 13. The 40 of 2024 is the highest of all, so a lost year filter shows up as 41.
    db.esegui("INSERT INTO fatture (clienteID, numero, anno) VALUES (1, 12, 2026), (1, 3, 2026), (1, 7, 2025), "
              "(1, 40, 2024)");
    db.esegui("INSERT INTO bolle (fornitoreID, numero, anno) VALUES (1, 4, 2026)");
    FintoModale modale;
    NVsql sql(nullptr);
    NVRisultato r = sql.query(NVNumerazione::istruzioneProssimo(tabella, anno));
    QVERIFY(r);
    // The literal true holds because a failed query has already ended the function at the check
    // above.
    QTEST(NVNumerazione::prossimo(true, r.primoCampo()), "atteso");
}

void TstNVNumerazione::prossimo_data()
{
    QTest::addColumn<bool>("riuscita");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("atteso");
    // This row and the next have the same empty field: only the flag tells a failure, "0", from a
    // year still to be started, "1".
    QTest::newRow("failed select") << false << ""
                                   << "0";
    QTest::newRow("year without documents") << true << ""
                                            << "1";
    // The statement has already added the one, so 101 must not become 102.
    QTest::newRow("highest plus one") << true << "101"
                                      << "101";
}

void TstNVNumerazione::prossimo()
{
    QFETCH(bool, riuscita);
    QFETCH(QString, campo);
    QTEST(NVNumerazione::prossimo(riuscita, campo), "atteso");
}

void TstNVNumerazione::daSalvare_data()
{
    QTest::addColumn<QString>("calcolato");
    QTest::addColumn<QString>("mostrato");
    QTest::addColumn<qint64>("primo"); // 0: none confirmed
    QTest::addColumn<qint64>("numero");
    QTest::addColumn<bool>("avviso");
    QTest::newRow("as shown") << "7"
                              << "7" << qint64(0) << qint64(7) << false;
    // The number computed at saving wins over the one on the form, and the user has to be warned
    // of the change.
    QTest::newRow("another workstation took it") << "8"
                                                 << "7" << qint64(0) << qint64(8) << true;
    QTest::newRow("the form showed 0") << "8"
                                       << "0" << qint64(0) << qint64(8) << true;
    // A computed 1 means that the year has no documents yet, and only then does the confirmed
    // number replace it.
    QTest::newRow("first of the year, confirmed") << "1"
                                                  << "100" << qint64(100) << qint64(100) << false;
    // Even a form that shows the same 1 is not enough: without a confirmation the result is 0.
    QTest::newRow("first of the year, none confirmed") << "1"
                                                       << "1" << qint64(0) << qint64(0) << false;
    // A confirmed 5 does not make up for a failed select.
    QTest::newRow("failed select") << "0"
                                   << "7" << qint64(5) << qint64(0) << false;
}

void TstNVNumerazione::daSalvare()
{
    QFETCH(QString, calcolato);
    QFETCH(QString, mostrato);
    QFETCH(qint64, primo);
    // The optional is spelled out because a bare qint64 and nullopt have no common type for the
    // conditional.
    const auto e = NVNumerazione::daSalvare(calcolato, mostrato, primo ? std::optional<qint64>(primo) : std::nullopt);
    QTEST(e.numero, "numero");
    QTEST(e.avviso, "avviso");
}

void TstNVNumerazione::dialogo_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("okAttivo");
    QTest::addColumn<qint64>("numero"); // 0: none
    QTest::newRow("100 confirmed") << "100" << false << true << qint64(100);
    QTest::newRow("the proposed 1") << "1" << false << true << qint64(1);
    // With the 50000001 row below, this fixes the limit as inclusive.
    QTest::newRow("largest") << "50000000" << false << true << qint64(50000000);
    // Ok is enabled here, so the missing number comes from the key alone.
    QTest::newRow("escape") << "100" << true << true << qint64(0);
    QTest::newRow("empty field") << "" << false << false << qint64(0);
    QTest::newRow("zero") << "0" << false << false << qint64(0);
    // kept as typed, and Ok cannot confirm it: never read as 19 or 1501
    QTest::newRow("exponent") << "1e9" << false << false << qint64(0);
    QTest::newRow("letters and signs") << "abc150-1" << false << false << qint64(0);
    QTest::newRow("minus five") << "-5" << false << false << qint64(0);
    QTest::newRow("decimals") << "12,345" << false << false << qint64(0);
    QTest::newRow("above the largest") << "50000001" << false << false << qint64(0);
}

// The answer types as a user would and leaves with Return or Escape; what it
// finds wrong is collected and checked once the dialog is closed, so a wrong
// state cannot hide behind the "no number" that a rejected dialog also gives.
void TstNVNumerazione::dialogo()
{
    QFETCH(QString, digitato);
    QFETCH(bool, escape);
    QFETCH(bool, okAttivo);
    FintoModale modale;
    NVDialogNumero dialogo(nullptr);
    QStringList scarti;
    bool mostrato = false;
    modale.rispondi([&](QDialog* d) {
        mostrato = true;
        auto* n = static_cast<NVDialogNumero*>(d);
        if (n->editNumero->text() != "1")
            scarti << "proposed " + n->editNumero->text();
        if (!n->etichettaAnno->text().contains("<b>2027</b>"))
            scarti << "caption " + n->etichettaAnno->text();
        // A child of a hidden window is never visible, so the checks on the hint and on the open
        // dialog need it shown.
        n->show();
        n->setResult(-1); // neither confirmed nor left until a key says so
        // The proposed 1 is cleared first, or typing 100 would not leave just 100 in the field.
        // The empty row types nothing and relies on this too.
        QTest::keyClick(n->editNumero, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(n->editNumero, Qt::Key_Backspace);
        QTest::keyClicks(n->editNumero, digitato);
        if (n->editNumero->text() != digitato)
            scarti << "field " + n->editNumero->text();
        if (n->pulsante->isEnabled() != okAttivo)
            scarti << QString("Ok enabled: %1").arg(n->pulsante->isEnabled());
        // The hint has to be visible exactly when Ok is disabled, so equal values are the error.
        if (n->etichettaErrore->isVisible() == okAttivo)
            scarti << QString("hint shown: %1").arg(n->etichettaErrore->isVisible());
        QTest::keyClick(n->editNumero, escape ? Qt::Key_Escape : Qt::Key_Return);
        // Return with Ok disabled leaves the dialog open for a correction.
        if (n->isVisible() != (!escape && !okAttivo))
            scarti << QString("open after the key: %1").arg(n->isVisible());
        // Rows where Return did nothing get here with the dialog still open and the result still
        // -1, which chiedi must not take for a confirmation.
        n->hide();
        return n->result();
    });
    const auto confermato = dialogo.chiedi("2027");
    // If the callback never ran, the empty list of errors below would prove nothing.
    QVERIFY(mostrato);
    QCOMPARE(scarti.join(" / "), QString());
    // 0 can stand for no number because the dialog does not accept it as an answer.
    QTEST(confermato.value_or(0), "numero");
    QCOMPARE(dialogo.etichettaAnno->text(), QString("E' il primo documento per l'anno <b>2027</b>,"));
    QCOMPARE(dialogo.etichettaErrore->text(), QString("Scrivi un numero intero da 1 a 50.000.000."));
    QCOMPARE(modale.visti().size(), 1);
    QCOMPARE(modale.ultimo().titolo, QString("Numero documento"));
}

QTEST_MAIN(TstNVNumerazione)
#include "tst_nvnumerazione.moc"
