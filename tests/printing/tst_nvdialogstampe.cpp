#include "FintoModale.h"
#include "NVDialogStampe.h"
#include "NVTestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

QLineEdit* campo(QWidget* w, const QString& nome)
{
    // Searches the whole widget tree by object name. The assertion makes a renamed field stop a
    // debug build here and not at some later use of a null pointer.
    auto* c = w->findChild<QLineEdit*>(nome);
    Q_ASSERT(c);
    return c;
}

// The order of this list is the order of every list of eight values below: value 0 goes to
// m_destro, value 6 to num_r. With the prefix "et_" or "in_" each name is also the name of a field
// in the dialog.
const char* const geometria[] = {"m_destro", "m_alto", "r_oriz", "m_sinistro", "m_basso", "r_vert", "num_r", "num_c"};

void riempi(QWidget* w, const QString& prefisso, const QStringList& valori)
{
    // Sets the text directly, without key events; typedNumbers covers input typed key by key. A
    // list shorter than eight leaves the remaining fields empty.
    for (int i = 0; i < 8; ++i)
        campo(w, prefisso + geometria[i])->setText(valori.value(i));
}

} // namespace

class TstNVDialogStampe : public QObject
{
    Q_OBJECT

private slots:
    void loadShowsBothRows();
    void saveLabelsTab();
    void saveHeadersTab();
    void tabulatiSavesNothing();
    void refusals_data();
    void refusals();
    void typedNumbers_data();
    void typedNumbers();
    void missingRow();
    void captionsFit();
};

void TstNVDialogStampe::loadShowsBothRows()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // Only some columns are changed, so num_c still shows the 3 that the tables are created with.
    db.esegui("UPDATE pref_stampante_et SET m_destro=7, num_r=10, bcodesmall=2, bcodealt=48, campi_vis=37");
    db.esegui("UPDATE pref_stampante_in SET title_cli='Gent.mo', title_for='Spett. ditta'");
    FintoModale modale;
    NVDialogStampe d(nullptr);
    QCOMPARE(d.windowTitle(), QString("Impostazioni per le stampe"));
    d.loadPrefStampa();
    QCOMPARE(campo(&d, "et_m_destro")->text(), QString("7"));
    QCOMPARE(campo(&d, "et_num_r")->text(), QString("10"));
    QCOMPARE(campo(&d, "et_num_c")->text(), QString("3"));
    QCOMPARE(d.findChild<QComboBox*>("comboDimensioni")->currentText(), QString("Piccolo"));
    QCOMPARE(d.findChild<QComboBox*>("comboAltezza")->currentText(), QString("Media"));
    // 37 = 32 + 4 + 1: bits beyond the five are ignored
    QStringList spuntati;
    for (QCheckBox* c : d.findChildren<QCheckBox*>())
        if (c->isChecked())
            spuntati << c->text();
    QCOMPARE(spuntati, (QStringList{"Includi articolo", "Includi fondo"}));
    QCOMPARE(campo(&d, "in_num_r")->text(), QString("7"));
    QCOMPARE(campo(&d, "editTitoloClienti")->text(), QString("Gent.mo"));
    QCOMPARE(campo(&d, "editTitoloFornitori")->text(), QString("Spett. ditta"));
    QVERIFY(modale.visti().isEmpty());
}

void TstNVDialogStampe::saveLabelsTab()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVDialogStampe d(nullptr);
    d.loadPrefStampa();
    // The two empty entries are the gaps r_oriz and r_vert. They may be left blank and are stored
    // as 0, as the row read back shows.
    riempi(&d, "et_", {"10", "12", "", "8", "9", "", "6", "2"});
    d.findChild<QComboBox*>("comboDimensioni")->setCurrentIndex(1);
    d.findChild<QComboBox*>("comboAltezza")->setCurrentIndex(2);
    const QList<QCheckBox*> check = d.findChildren<QCheckBox*>();
    // Two boxes ticked must store 18, that is 16 + 2. Together with the 4 + 1 read in
    // loadShowsBothRows, this covers four of the five bits.
    for (QCheckBox* c : check)
        c->setChecked(c->text() == "Includi colore" || c->text() == "Includi stagione");
    // an unsaved edit of the other tab is neither checked nor saved
    campo(&d, "in_m_destro")->clear();
    d.pulsanteSalva->click();
    QCOMPARE(modale.testi(), QStringList{"Impostazioni di stampa per etichette salvate!"});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCOMPARE(db.righe("SELECT m_destro, m_alto, r_oriz, m_sinistro, m_basso, r_vert, num_r, num_c, bcodesmall, "
                      "bcodealt, campi_vis FROM pref_stampante_et"),
             QStringList{"10|12|0|8|9|0|6|2|1|36|18"});
    QCOMPARE(db.righe("SELECT m_destro, num_r, num_c FROM pref_stampante_in"), QStringList{"5|7|2"});
    // The cleared field stays cleared after saving the labels, because saving does not reload the
    // other tab. Only the explicit load brings the stored 5 back.
    QCOMPARE(campo(&d, "in_m_destro")->text(), QString());
    d.loadPrefStampa();
    QCOMPARE(campo(&d, "in_m_destro")->text(), QString("5"));
}

void TstNVDialogStampe::saveHeadersTab()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVDialogStampe d(nullptr);
    d.loadPrefStampa();
    d.attivaTab(1);
    riempi(&d, "in_", {"4", "3", "1", "4", "3", "1", "8", "3"});
    QLineEdit* clienti = campo(&d, "editTitoloClienti");
    clienti->clear();
    // An apostrophe and a single backslash (doubled here for C++) have meaning inside an SQL
    // string; both must come back from the table as typed.
    QTest::keyClicks(clienti, "L'Amico \\ caro");
    QLineEdit* fornitori = campo(&d, "editTitoloFornitori");
    fornitori->clear();
    // The field takes 30 characters and drops the 31st key, so what is stored is what the user
    // saw.
    QTest::keyClicks(fornitori, QString(31, 'x'));
    QCOMPARE(fornitori->text().size(), 30);
    d.pulsanteSalva->click();
    QCOMPARE(modale.testi(), QStringList{"Impostazioni di stampa per le intestazioni salvate!"});
    QCOMPARE(db.righe("SELECT m_destro, m_alto, r_oriz, num_r, num_c, title_cli, title_for FROM pref_stampante_in"),
             QStringList{"4|3|1|8|3|L'Amico \\ caro|" + QString(30, 'x')});
    QCOMPARE(db.righe("SELECT m_destro, num_r, num_c, campi_vis FROM pref_stampante_et"), QStringList{"5|8|3|31"});
}

void TstNVDialogStampe::tabulatiSavesNothing()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVDialogStampe d(nullptr);
    d.loadPrefStampa();
    // Fields of the first tab are changed before switching to the third, so a save that ignored
    // the active tab would show up in the table.
    riempi(&d, "et_", {"1", "1", "1", "1", "1", "1", "1", "1"});
    d.attivaTab(2);
    d.pulsanteSalva->click();
    QVERIFY(modale.visti().isEmpty());
    QCOMPARE(db.righe("SELECT m_destro, num_r FROM pref_stampante_et"), QStringList{"5|8"});
}

void TstNVDialogStampe::refusals_data()
{
    QTest::addColumn<int>("scheda");
    QTest::addColumn<QStringList>("valori");
    QTest::addColumn<QString>("messaggio");
    const QString prefisso[] = {"et_", "in_"};
    for (int scheda = 0; scheda < 2; ++scheda) {
        const QByteArray t = prefisso[scheda].toLatin1();
        // Two fields are missing here, the first margin and the count per row, and only the margin
        // is reported: the check stops at the first failure. The messages call m_destro the left
        // margin and m_sinistro the right one, so value 0 is "sinistro" and value 3 is "destro".
        QTest::addRow("%sleft margin before rows", t.constData())
            << scheda << QStringList{"", "1", "", "1", "1", "", "8", ""} << "Devi inserire il margine sinistro!";
        QTest::addRow("%stop", t.constData())
            << scheda << QStringList{"1", "", "", "1", "1", "", "8", "3"} << "Devi inserire il margine alto!";
        QTest::addRow("%sright", t.constData())
            << scheda << QStringList{"1", "1", "", "", "1", "", "8", "3"} << "Devi inserire il margine destro!";
        QTest::addRow("%sbottom", t.constData())
            << scheda << QStringList{"1", "1", "", "1", "", "", "8", "3"} << "Devi inserire il margine basso!";
        QTest::addRow("%srows", t.constData()) << scheda << QStringList{"1", "1", "", "1", "1", "", "", "3"}
                                               << "Devi inserire il numero di etichette per colonna!";
        QTest::addRow("%scolumns", t.constData()) << scheda << QStringList{"1", "1", "", "1", "1", "", "8", ""}
                                                  << "Devi inserire il numero di etichette per righa!";
        // A count is valid from 1 to 100: 0 and, in the next row, 101 are the nearest values
        // outside. The gaps are blank in these rows without ever being reported.
        QTest::addRow("%sno rows", t.constData())
            << scheda << QStringList{"1", "1", "", "1", "1", "", "0", "3"}
            << "Numero etichette per colonna errato: inserisci un numero intero da 1 a 100.";
        QTest::addRow("%s101 columns", t.constData())
            << scheda << QStringList{"1", "1", "", "1", "1", "", "8", "101"}
            << "Numero etichette per righa errato: inserisci un numero intero da 1 a 100.";
    }
}

void TstNVDialogStampe::refusals()
{
    QFETCH(int, scheda);
    QFETCH(QStringList, valori);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVDialogStampe d(nullptr);
    d.loadPrefStampa();
    d.attivaTab(scheda);
    riempi(&d, scheda == 0 ? "et_" : "in_", valori);
    d.pulsanteSalva->click();
    QCOMPARE(modale.testi(), QStringList{messaggio});
    // Both tables are read, since a refusal on one tab must not have written to either row.
    QCOMPARE(db.righe("SELECT m_destro, num_r, num_c FROM pref_stampante_et"), QStringList{"5|8|3"});
    QCOMPARE(db.righe("SELECT m_destro, num_r, num_c FROM pref_stampante_in"), QStringList{"5|7|2"});
}

// A margin or a count typed key by key stays as typed: it is stored exactly,
// or refused with the field's message and nothing is stored.
void TstNVDialogStampe::typedNumbers_data()
{
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("messaggio"); // empty: saved
    QTest::addColumn<QString>("salvato");   // m_destro|num_r afterwards
    // whole millimetres and counts: the messages speak of no decimals
    const QString margine = "Margine sinistro (mm) errato: inserisci un numero intero da -100000 a 100000.";
    const QString righe = "Numero etichette per colonna errato: inserisci un numero intero da 1 a 100.";
    // A margin may be negative, a count may not: the same text -5 is stored for m_destro and
    // refused for num_r.
    QTest::newRow("margin -5") << "m_destro"
                               << "-5"
                               << ""
                               << "-5|8";
    QTest::newRow("margin 12") << "m_destro"
                               << "12"
                               << ""
                               << "12|8";
    QTest::newRow("count -5") << "num_r"
                              << "-5" << righe << "5|8";
    QTest::newRow("count 12") << "num_r"
                              << "12"
                              << ""
                              << "5|12";
    // Exponents, letters, decimal commas and thousands separators are refused whole. None may be
    // shortened to a number the user did not mean, such as 12 from "12,345".
    for (const QString& errato : QStringList{"1e9", "abc", "12,345", "1.234,50", "abc1e9-12.345", "4,5"}) {
        QTest::addRow("margin \"%s\"", qPrintable(errato)) << "m_destro" << errato << margine << "5|8";
        QTest::addRow("count \"%s\"", qPrintable(errato)) << "num_r" << errato << righe << "5|8";
    }
    QTest::newRow("no count") << "num_r"
                              << ""
                              << "Devi inserire il numero di etichette per colonna!"
                              << "5|8";
}

void TstNVDialogStampe::typedNumbers()
{
    QFETCH(QString, colonna);
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);
    QFETCH(QString, salvato);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVDialogStampe d(nullptr);
    d.loadPrefStampa();
    d.attivaTab(0);
    QLineEdit* c = campo(&d, "et_" + colonna);
    c->clear();
    QTest::keyClicks(c, testo);
    // The field must not swallow characters while typing. If it dropped the letters of
    // "abc1e9-12.345", some other number could be saved without a word.
    QCOMPARE(c->text(), testo);
    d.pulsanteSalva->click();
    // An empty message in the data stands for success, so the confirmation is expected in its
    // place.
    QCOMPARE(modale.testi(),
             QStringList{messaggio.isEmpty() ? QString("Impostazioni di stampa per etichette salvate!") : messaggio});
    QCOMPARE(db.righe("SELECT m_destro, num_r FROM pref_stampante_et"), QStringList{salvato});
}

void TstNVDialogStampe::missingRow()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    db.esegui("DELETE FROM pref_stampante_et");
    FintoModale modale;
    NVDialogStampe d(nullptr);
    d.loadPrefStampa();
    QCOMPARE(campo(&d, "et_m_destro")->text(), QString());
    riempi(&d, "et_", {"1", "1", "1", "1", "1", "1", "1", "1"});
    d.pulsanteSalva->click();
    // Loading without a row leaves the fields blank and shows nothing. The one message comes from
    // saving, which must notice that there was no row to change and not report success.
    QCOMPARE(modale.testi(),
             QStringList{"Impostazioni di stampa non trovate nel database!\nNessuna modifica è stata salvata."});
}

void TstNVDialogStampe::captionsFit()
{
    NVDialogStampe d(nullptr);
    for (QLabel* l : d.findChildren<QLabel*>()) {
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
        // A label with a buddy belongs to the field on its right and must end before that field
        // begins.
        if (l->buddy())
            QVERIFY2(l->geometry().right() < l->buddy()->geometry().left(), qPrintable(l->text()));
    }
    for (QCheckBox* c : d.findChildren<QCheckBox*>())
        QVERIFY2(c->sizeHint().width() <= c->width(), qPrintable(c->text()));
    for (QPushButton* p : d.findChildren<QPushButton*>())
        QVERIFY2(p->sizeHint().width() <= p->width(), qPrintable(p->text()));
}

QTEST_MAIN(TstNVDialogStampe)
#include "tst_nvdialogstampe.moc"
