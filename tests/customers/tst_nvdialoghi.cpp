/*
 * Exercises the postal-code and province look-up dialogs, by themselves and as opened from an
 * address form, and checks where the look-up widgets sit on the forms. A test that opens a dialog
 * modally first hands FintoModale a callback, because cercaCAP and cercaProvincia return only
 * after the dialog is answered. The callback works the dialog's own widgets and returns its result
 * code; the test then reads the form's fields and the record of boxes shown. Tests that leave out
 * creaTabelle do so on purpose, to show that the step needs no table.
 */
#include "FintoModale.h"
#include "NVAzienda.h"
#include "NVCliente.h"
#include "NVDialogCAP.h"
#include "NVDialogIndirReso.h"
#include "NVDialogProv.h"
#include "NVFornitore.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

using NVTest::campo;
using NVTest::clicca;
using NVTest::colonna;

// The order is postal code, town, province; the expected lists in the data rows follow it.
QStringList indirizzo(QWidget* modulo)
{
    return {campo(modulo, "campoCap")->text(), campo(modulo, "campoCitta")->text(),
            campo(modulo, "campoProvincia")->text()};
}

// The forms get no parent, so the returned pointer is their sole owner. A name that matches none
// of the three tests falls through to the return-address dialog, so a misspelt data row is
// measured against that form.
std::unique_ptr<QWidget> moduloIndirizzo(const QString& nome)
{
    if (nome == "NVAzienda")
        return std::make_unique<NVAzienda>(nullptr);
    if (nome == "NVCliente")
        return std::make_unique<NVCliente>(nullptr);
    if (nome == "NVFornitore")
        return std::make_unique<NVFornitore>(nullptr);
    return std::make_unique<NVDialogIndirReso>(nullptr);
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, if there is one.
class TstNVDialoghi : public QObject
{
    Q_OBJECT

private slots:
    void capFirstUseRunsNoQuery();
    void capAnswer_data();
    void capAnswer();
    void capSearch_data();
    void capSearch();
    void capKeepsTextsAndEnterOnlySearches();
    void capAzzeraRunsNoQuery();
    void provincia_data();
    void provincia();
    void rigaCitta_data();
    void rigaCitta();
};

// Without any table a query would fail loudly: no box means no statement.
void TstNVDialoghi::capFirstUseRunsNoQuery()
{
    NVTestDb db;
    FintoModale modale;
    NVCliente modulo(nullptr);
    modale.rispondi([](QDialog* d) {
        auto* tabella = d->findChild<QTableWidget*>("tabella");
        // Rows at this point would mean that opening the dialog had searched. Returning without
        // the click then keeps the missing-selection box from appearing, and the count of two
        // boxes below fails.
        if (tabella->rowCount() != 0)
            return int(QDialog::Accepted);
        clicca(d, "pulsanteInserisci");
        return d->result();
    });
    modulo.cercaCAP();
    QCOMPARE(modale.visti().size(), 2);
    QCOMPARE(modale.visti()[0].titolo, QString("Cerca C.A.P."));
    QCOMPARE(modale.visti()[1].testo, QString("Nessun elemento selezionato!"));
    QCOMPARE(modale.visti()[1].titolo, QString("Informazioni"));
    // Insert without a selection must not accept the dialog, so the form's fields stay empty.
    QCOMPARE(indirizzo(&modulo), QStringList({"", "", ""}));
}

void TstNVDialoghi::capAnswer_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QStringList>("atteso"); // cap, citta, provincia
    QTest::newRow("accept overwrites the address") << "pulsanteInserisci" << QStringList({"20121", "Milano", "MI"});
    QTest::newRow("cancel changes nothing") << "pulsanteAnnulla" << QStringList({"99999", "Altrove", "ZZ"});
}

void TstNVDialoghi::capAnswer()
{
    QFETCH(QString, pulsante);
    QFETCH(QStringList, atteso);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVCliente modulo(nullptr);
    // These values differ from the row picked in the dialog, so an untouched form can be told from
    // an overwritten one.
    campo(&modulo, "campoCap")->setText("99999");
    campo(&modulo, "campoCitta")->setText("Altrove");
    campo(&modulo, "campoProvincia")->setText("ZZ");
    modale.rispondi([pulsante](QDialog* d) {
        campo(d, "campoCap")->setText("20121");
        clicca(d, "pulsanteCerca");
        // Insert works on the current row; without this step it would answer with the
        // missing-selection box. Column 0 holds the key, so a visible data column is chosen.
        d->findChild<QTableWidget*>("tabella")->setCurrentCell(0, 1);
        clicca(d, pulsante);
        return d->result();
    });
    modulo.cercaCAP();
    QCOMPARE(indirizzo(&modulo), atteso);
    // One entry means the look-up dialog alone: neither the search nor the button raised a message
    // box.
    QCOMPARE(modale.visti().size(), 1);
}

void TstNVDialoghi::capSearch_data()
{
    QTest::addColumn<QStringList>("testi"); // cap, citta, provincia
    QTest::addColumn<QString>("colonna");   // what every row must show
    QTest::addColumn<QString>("atteso");
    QTest::newRow("town with an apostrophe") << QStringList{"", "Aci Sant'Antonio", ""} << "citta"
                                             << "Aci Sant'Antonio";
    QTest::newRow("code anywhere, not only at the start") << QStringList{"00120", "", ""} << "cap"
                                                          << "00120";
    QTest::newRow("code and province together") << QStringList{"20121", "", "MI"} << "provincia"
                                                << "MI";
    // The underscore stands for exactly one character, so 0012_ finds 00120 but not 0012. Taken
    // literally it would find nothing, and the check for at least one row would fail.
    QTest::newRow("underscore is a wildcard") << QStringList{"0012_", "", "RM"} << "provincia"
                                              << "RM";
}

void TstNVDialoghi::capSearch()
{
    QFETCH(QStringList, testi);
    QFETCH(QString, colonna);
    QFETCH(QString, atteso);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVDialogCAP dialogo(nullptr);
    campo(&dialogo, "campoCap")->setText(testi[0]);
    campo(&dialogo, "campoCitta")->setText(testi[1]);
    campo(&dialogo, "campoProvincia")->setText(testi[2]);
    dialogo.visCAP();
    auto* tabella = dialogo.findChild<QTableWidget*>("tabella");
    // An empty result would let the loops below pass without comparing anything.
    QVERIFY(tabella->rowCount() > 0);
    const int c = colonna == "cap" ? 1 : colonna == "citta" ? 2 : 3;
    // The fetched string colonna hides the helper function of the same name; the leading ::
    // reaches the function.
    for (const QString& t : ::colonna(tabella, c))
        QCOMPARE(t, atteso);
    // rows come ordered by town, each holding one row of the table
    const QStringList citta = ::colonna(tabella, 2);
    QStringList ordinate = citta;
    // QString sorts by character code, so this comparison suits results whose database order
    // agrees with that, without a mix of case or accents.
    std::sort(ordinate.begin(), ordinate.end());
    QCOMPARE(citta, ordinate);
    for (int r = 0; r < tabella->rowCount(); ++r) {
        const QString chiave = tabella->item(r, 0)->text();
        // The hidden key leads back to the database row, which must read like the grid's cells
        // joined by bars, for example 20121|Milano|MI. A key placed beside the wrong town fails
        // here.
        QCOMPARE(db.righe(("SELECT cap, citta, provincia FROM cap WHERE capID=" + chiave).toLatin1()),
                 QStringList{tabella->item(r, 1)->text() + "|" + tabella->item(r, 2)->text() + "|" +
                             tabella->item(r, 3)->text()});
    }
    QVERIFY(modale.visti().isEmpty());
}

void TstNVDialoghi::capKeepsTextsAndEnterOnlySearches()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVCliente modulo(nullptr);
    // This is the form's own dialog, the same object that cercaCAP opens further down; that is why
    // its texts can carry over.
    auto* dialogo = modulo.findChild<NVDialogCAP*>();
    dialogo->show();
    campo(dialogo, "campoCitta")->setText("Zungoli");
    QTest::keyClick(campo(dialogo, "campoCitta"), Qt::Key_Return);
    auto* tabella = dialogo->findChild<QTableWidget*>("tabella");
    QCOMPARE(tabella->rowCount(), 1);
    QVERIFY(dialogo->isVisible());
    // Return must run the search without accepting the dialog, which would close it and copy a row
    // nobody chose.
    QCOMPARE(dialogo->result(), int(QDialog::Rejected));
    dialogo->hide();
    // the next opening searches again with the texts left in the dialog
    QString testo;
    // No row count can be -1, so this value shows when the callback did not run.
    int righe = -1;
    modale.rispondi([&](QDialog* d) {
        auto* t = d->findChild<QTableWidget*>("tabella");
        testo = campo(d, "campoCitta")->text();
        righe = t->rowCount();
        t->setCurrentCell(0, 1);
        clicca(d, "pulsanteInserisci");
        return d->result();
    });
    // Emptying the grid first proves that the one row seen in the callback comes from a new search
    // and not from the earlier one.
    tabella->setRowCount(0);
    modulo.cercaCAP();
    QCOMPARE(testo, QString("Zungoli"));
    QCOMPARE(righe, 1);
    QCOMPARE(indirizzo(&modulo), QStringList({"83030", "Zungoli", "AV"}));
}

void TstNVDialoghi::capAzzeraRunsNoQuery()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVDialogCAP dialogo(nullptr);
    campo(&dialogo, "campoCitta")->setText("Roma");
    dialogo.visCAP();
    auto* tabella = dialogo.findChild<QTableWidget*>("tabella");
    // Rows must be present before the reset, or the zero count after it would prove nothing.
    QVERIFY(tabella->rowCount() > 0);
    db.esegui("DROP TABLE cap"); // any statement now would fail with a box
    clicca(&dialogo, "pulsanteAzzera");
    QCOMPARE(tabella->rowCount(), 0);
    for (const char* nome : {"campoCap", "campoCitta", "campoProvincia"})
        QVERIFY(campo(&dialogo, nome)->text().isEmpty());
    QVERIFY(modale.visti().isEmpty());
}

void TstNVDialoghi::provincia_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("sigla");
    // Adds a row that accepts the dialog; nome is the text shown in the list and sigla the code
    // expected in the form.
    const auto scelta = [](const char* riga, const QString& nome, const QString& sigla) {
        QTest::newRow(riga) << nome << "pulsanteInserisci" << sigla;
    };
    scelta("first", "Agrigento", "AG");
    scelta("Mantova", "Mantova", "MN");
    scelta("Forlì-Cesena", "Forlì-Cesena", "FO");
    // Names are looked up by exact text, capitals included, so the small u of urbino has to match
    // the dialog's entry.
    scelta("Pesaro e urbino", "Pesaro e urbino", "PS");
    scelta("L'Aquila", "L'Aquila", "AQ");
    scelta("Crotone", "Crotone", "KR");
    scelta("last", "Vibo Valentia", "VV");
    // XY is what the test puts in the field beforehand. Ancona is still selected, so a cancel that
    // copied the choice would show.
    QTest::newRow("cancel changes nothing") << "Ancona"
                                            << "pulsanteAnnulla"
                                            << "XY";
}

// The list starts at the first province whatever was chosen before; the
// choice fills in its code, a cancel leaves the field as it was.
void TstNVDialoghi::provincia()
{
    QFETCH(QString, nome);
    QFETCH(QString, pulsante);
    QFETCH(QString, sigla);
    NVTestDb db;
    FintoModale modale;
    NVCliente modulo(nullptr);
    campo(&modulo, "campoProvincia")->setText("XY");
    auto* combo = modulo.findChild<NVDialogProv*>()->findChild<QComboBox*>();
    // Adding or removing a province in the dialog means changing this number too.
    QCOMPARE(combo->count(), 103);
    combo->setCurrentIndex(50); // a previous choice does not carry over
    QString iniziale;
    int indice = -1;
    modale.rispondi([&](QDialog* d) {
        auto* c = d->findChild<QComboBox*>();
        iniziale = c->currentText();
        indice = c->findText(nome);
        c->setCurrentIndex(indice);
        clicca(d, pulsante);
        return d->result();
    });
    modulo.cercaProvincia();
    // Checked here and not in the callback, since a failing QVERIFY does a plain return, which a
    // lambda returning int cannot contain. findText gives -1 for a missing name.
    QVERIFY(indice >= 0);
    QCOMPARE(iniziale, QString("Agrigento"));
    QCOMPARE(campo(&modulo, "campoProvincia")->text(), sigla);
    QCOMPARE(modale.ultimo().titolo, QString("Cerca provincia"));
}

// Each address form's postal-code, town and province edits with the two
// look-up buttons beside them.
void TstNVDialoghi::rigaCitta_data()
{
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<QList<QRect>>("posti"); // cap, its button, town, province, its button
    // Each rectangle is x, y, width, height. The gaps differ by form: the province button follows
    // its field after 6 pixels here (565 + 40 = 605, button at 611), after 4 for customer and
    // supplier, and after 5 for the return address.
    QTest::newRow("company")
        << "NVAzienda"
        << QList<QRect>{{85, 80, 42, 24}, {131, 80, 24, 24}, {190, 80, 310, 24}, {565, 80, 40, 24}, {611, 80, 24, 24}};
    QTest::newRow("customer")
        << "NVCliente"
        << QList<QRect>{{80, 80, 42, 24}, {126, 80, 24, 24}, {185, 80, 310, 24}, {560, 80, 42, 24}, {606, 80, 24, 24}};
    QTest::newRow("supplier")
        << "NVFornitore"
        << QList<QRect>{{80, 80, 42, 24}, {126, 80, 24, 24}, {185, 80, 310, 24}, {560, 80, 42, 24}, {606, 80, 24, 24}};
    QTest::newRow("return address")
        << "NVDialogIndirReso"
        << QList<QRect>{{80, 70, 42, 24}, {126, 70, 24, 24}, {185, 70, 222, 24}, {470, 70, 42, 24}, {517, 70, 24, 24}};
}

void TstNVDialoghi::rigaCitta()
{
    QFETCH(QString, modulo);
    QFETCH(QList<QRect>, posti);
    NVTestDb db;
    const std::unique_ptr<QWidget> form = moduloIndirizzo(modulo);
    QList<QRect> visti;
    // The names follow the order of posti, as the two lists are compared position by position.
    // Geometry is relative to the parent widget, so the form need not be shown.
    for (const char* nome : {"campoCap", "pulsanteCAP", "campoCitta", "campoProvincia", "pulsanteProvincia"})
        visti << form->findChild<QWidget*>(QLatin1String(nome))->geometry();
    QCOMPARE(visti, posti);
}

// The class with Q_OBJECT is defined in this .cpp, so the generated .moc has to be included after
// it.
QTEST_MAIN(TstNVDialoghi)
#include "tst_nvdialoghi.moc"
