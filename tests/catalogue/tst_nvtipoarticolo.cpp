/*
 * Drives the article type form inside the main window and checks the messages shown, the state of
 * the form and the rows stored in a test database. A test builds NVTestDb first, then FintoModale,
 * which collects the messages, then Aperta, which opens the window; locals are destroyed in
 * reverse, so the window goes before the other two. Tests that save fill the form through its
 * child widgets, click its button and read the result back with SQL. accese() turns the flag
 * columns of a row into names that can be compared with a list.
 */
#include "FintoModale.h"
#include "NVConnessione.h"
#include "NVFinestra.h"
#include "NVGrigliaTipoArt.h"
#include "NVMisure.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVTipoArticolo.h"
#include "NVsql.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

void preparaDb(NVTestDb& db)
{
    QVERIFY(db.pronto());
}

// The flag columns of a stored type that hold 1.
QStringList accese(const NVTestDb& db, const QByteArray& chiave)
{
    QStringList nomi;
    // The names are collected in the order of misure(), then the four flags, and the result keeps
    // that order. Expected lists have to follow it: "_XL", "tacco" can match, "tacco", "_XL"
    // cannot.
    for (const QString& m : NVMisure::misure())
        nomi << NVMisure::colonnaMisura(m);
    nomi << "colore"
         << "fondo"
         << "tacco"
         << "stagione";
    // nomi serves both as the SELECT list and as the index of the answer, so value i belongs to
    // name i. value(0) takes the first row, or an empty list when no row has this key; the result
    // is then empty, just as for a type with no flag set.
    const QStringList valori =
        db.campi("SELECT " + nomi.join(',').toLatin1() + " FROM tipi_articolo WHERE tipo_articoloID=" + chiave)
            .value(0);
    QStringList uno;
    for (int i = 0; i < valori.size(); ++i) {
        if (valori.at(i) == "1")
            uno << nomi.at(i);
    }
    return uno;
}

// modulo belongs to the window and is found by its object name, so it must not be deleted here,
// nor used once finestra is gone.
struct Aperta {
    NVFinestra finestra;
    NVTipoArticolo* modulo = nullptr;
    Aperta()
    {
        finestra.show();
        modulo = finestra.findChild<NVTipoArticolo*>("moduloTipoArticolo");
    }
    QLineEdit* campo(const char* nome) const { return modulo->findChild<QLineEdit*>(nome); }
    // Returns null when the form has no box of that name; forma() relies on this to show that
    // "_QTA" has none. The other callers use the pointer straight away, so their names must match
    // the form's object names.
    QCheckBox* box(const QString& nome) const { return modulo->findChild<QCheckBox*>(nome); }
    void spunta(const QStringList& nomi) const
    {
        for (const QString& n : nomi)
            box(n)->setChecked(true);
    }
    // Opens the type from the grid, as "Visualizza" does.
    void modifica(const QString& chiave)
    {
        // The list must be open with a row chosen before editTipoArt() runs, since that call takes
        // no key and works from the grid's selection.
        finestra.visTipoArt();
        NVTest::scegliRiga(finestra.findChild<NVGrigliaTipoArt*>("grigliaTipoArt")->tabella, chiave);
        finestra.editTipoArt();
    }
};

} // namespace

class TstNVTipoArticolo : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and data row, also when a failed check has returned early. It removes
    // the fixed clock that nuovo() sets, which would otherwise stay in force for the tests that
    // follow.
    void cleanup() { NVTempo::imposta({}); }
    void forma();
    void nuovo_data();
    void nuovo();
    void controlli_data();
    void controlli();
    void selezione();
    void modifica();
    void modificaDuranteCarico();
    void modificaDiTipoCancellato();
    void testiSpeciali();
};

// Every size but the plain quantity has its box, in columns of 13; captions fit.
void TstNVTipoArticolo::forma()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    Aperta a;
    const QList<QCheckBox*> box = a.modulo->findChildren<QCheckBox*>();
    QCOMPARE(box.size(), 104 + 4);
    QVERIFY(!a.box("_QTA"));
    // The rows are 30 pixels apart and the columns 68. _7 is the 13th box, so it lies at 75 + 12 *
    // 30 = 435; _7m starts the second column at 8 + 68 = 76; _XXXL closes the eighth column, at 8
    // + 7 * 68 = 484.
    QCOMPARE(a.box("_1")->geometry(), QRect(8, 75, 70, 24));
    QCOMPARE(a.box("_7")->geometry(), QRect(8, 435, 70, 24));
    QCOMPARE(a.box("_7m")->geometry(), QRect(76, 75, 70, 24));
    QCOMPARE(a.box("_XXXL")->geometry(), QRect(484, 435, 70, 24));
    QCOMPARE(a.box("_37m")->text(), QString("37½"));
    QCOMPARE(a.box("stagione")->geometry(), QRect(644, 165, 70, 24));
    QCOMPARE(a.campo("campoIva")->geometry().y(), 195);
    QCOMPARE(a.campo("campoSconto")->geometry().y(), 225);
    for (const QLabel* l : a.modulo->findChildren<QLabel*>()) {
        QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
        QVERIFY2(l->geometry().right() < a.modulo->width(), qPrintable(l->text()));
    }
    NVTest::didascalieFuoriDaiCampi(a.modulo);
    for (const QAbstractButton* b : a.modulo->findChildren<QAbstractButton*>())
        QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()), qPrintable(b->text()));
}

void TstNVTipoArticolo::nuovo_data()
{
    // Each list of spunte needs at least one name, because nuovo() looks at spunte.first() after
    // the save. attese is in the order accese() gives, sizes before flags.
    QTest::addColumn<QStringList>("spunte");
    QTest::addColumn<QStringList>("attese");
    QTest::newRow("sizes and colour") << QStringList{"_36", "_36m", "_37", "colore"}
                                      << QStringList{"_36", "_36m", "_37", "colore"};
    // The form has no box for _QTA, so this flag has to come from the save, which sets it when no
    // size is ticked. With a size ticked, as in the other rows, it must stay off.
    QTest::newRow("no sizes: plain quantity")
        << QStringList{"fondo", "stagione"} << QStringList{"_QTA", "fondo", "stagione"};
    QTest::newRow("both ends") << QStringList{"_1", "_XXXL"} << QStringList{"_1", "_XXXL"};
}

// A new type stores its flags, its defaults and one clock reading; the form
// stays empty in insert mode for the next one.
void TstNVTipoArticolo::nuovo()
{
    QFETCH(QStringList, spunte);
    QFETCH(QStringList, attese);
    NVTestDb db;
    preparaDb(db);
    NVTempo::imposta([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
    FintoModale modale;
    Aperta a;
    a.finestra.addTipoArt();
    QCOMPARE(a.campo("campoIva")->text(), QString("20"));
    QCOMPARE(a.campo("campoSconto")->text(), QString("0"));
    a.campo("campoDescrizione")->setText("Scarpe");
    a.campo("campoSconto")->setText("12,5");
    a.spunta(spunte);
    a.modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Nuova tipologia di articoli creata"});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    QCOMPARE(accese(db, "1"), attese);
    // ts is compared inside the query, so the last field is 1 when it matches the clock.
    // UNIX_TIMESTAMP reads its text in the time zone of the database session, which therefore has
    // to agree with the program's. CONCAT_WS leaves out NULL fields, so a column left NULL
    // shortens the text and fails the comparison.
    QCOMPARE(db.valore("SELECT CONCAT_WS('|', descrizione, iva, sconto, data, ora, ts=UNIX_TIMESTAMP('2026-03-04 "
                       "05:06:07')) FROM tipi_articolo"),
             QString("Scarpe|20|12.50|2026-03-04|05:06:07|1"));
    QVERIFY(a.modulo->isModo(0));
    QCOMPARE(a.campo("campoDescrizione")->text(), QString());
    QCOMPARE(a.campo("campoSconto")->text(), QString("0"));
    QVERIFY(!a.box(spunte.first())->isChecked());
    QCOMPARE(a.modulo->focusWidget(), a.campo("campoDescrizione"));
}

// Fields in screen order; VAT and discount 0 to 100 with comma or point;
// an empty discount is 0, an empty VAT is refused.
void TstNVTipoArticolo::controlli_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("salvato");
    const QString ok = "Nuova tipologia di articoli creata";
    const QString iva = "Valore IVA errato: inserisci un numero intero da 0 a 100.";
    const auto sconto = [](const QString& motivo) -> QString { return "Sconto: " + motivo + "."; };
    const auto fuori = [&](const QString& testo) -> QString {
        return sconto("\"" + testo + "\" è fuori dai limiti (da 0,00 a 100,00)");
    };
    const QString nonNumero = "\"%1\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50";
    // All three fields are wrong here, and the one message expected is for the description, which
    // shows that the checks stop at the first field that fails.
    QTest::newRow("no description first") << ""
                                          << ""
                                          << "x"
                                          << "Devi inserire la descrizione della tipologia"
                                          << "";
    QTest::newRow("blanks are a description") << "  "
                                              << "4"
                                              << "" << ok << "  |4|0.00";
    QTest::newRow("empty VAT") << "Borse"
                               << ""
                               << "0" << iva << "";
    QTest::newRow("VAT 101") << "Borse"
                             << "101"
                             << "0" << iva << "";
    QTest::newRow("VAT with decimals") << "Borse"
                                       << "4,5"
                                       << "0" << iva << "";
    // Qt's conversion to double accepts "nan" as a number, and nan compares false with both
    // limits, so a plain range test would not stop it.
    QTest::newRow("VAT not a number") << "Borse"
                                      << "nan"
                                      << "0" << iva << "";
    QTest::newRow("VAT 100, discount 100") << "Borse"
                                           << "100"
                                           << "100" << ok << "Borse|100|100.00";
    QTest::newRow("discount with point") << "Borse"
                                         << "0"
                                         << "7.25" << ok << "Borse|0|7.25";
    QTest::newRow("discount above 100") << "Borse"
                                        << "22"
                                        << "100,01" << fuori("100,01") << "";
    QTest::newRow("negative discount") << "Borse"
                                       << "22"
                                       << "-1" << fuori("-1") << "";
    QTest::newRow("infinite discount") << "Borse"
                                       << "22"
                                       << "inf" << sconto(nonNumero.arg("inf")) << "";
    // typed key by key: no key is dropped so that another number goes on
    for (const QString& errato : QStringList{"-5", "1e9", "abc", "12,345", "1.234,50", "abc150-1"})
        QTest::addRow("VAT \"%s\"", qPrintable(errato)) << "Borse" << errato << "0" << iva << "";
    QTest::newRow("discount \"-5\"") << "Borse"
                                     << "22"
                                     << "-5" << fuori("-5") << "";
    // The point counts as a thousands separator here, so the text is the number 1234.50 and is
    // refused for its size, not as unreadable. In "7.25" above, the point is the decimal sign.
    QTest::newRow("discount \"1.234,50\"") << "Borse"
                                           << "22"
                                           << "1.234,50" << fuori("1.234,50") << "";
    QTest::newRow("discount \"12,345\"") << "Borse"
                                         << "22"
                                         << "12,345" << sconto("\"12,345\" ha troppi decimali, al massimo 2") << "";
    for (const QString& errato : QStringList{"1e9", "abc", "abc150-1"})
        QTest::addRow("discount \"%s\"", qPrintable(errato)) << "Borse"
                                                             << "22" << errato << sconto(nonNumero.arg(errato)) << "";
}

void TstNVTipoArticolo::controlli()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, iva);
    QFETCH(QString, sconto);
    QFETCH(QString, messaggio);
    QFETCH(QString, salvato);
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    Aperta a;
    a.finestra.addTipoArt();
    a.campo("campoDescrizione")->setText(descrizione);
    // Key events pass through a validator of the field, which setText() does not, so the two
    // comparisons below notice a dropped key: "abc150-1" must not arrive as "150-1".
    NVTest::scrivi(a.campo("campoIva"), iva);
    NVTest::scrivi(a.campo("campoSconto"), sconto);
    QCOMPARE(a.campo("campoIva")->text(), iva);
    QCOMPARE(a.campo("campoSconto")->text(), sconto);
    a.modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{messaggio});
    QCOMPARE(db.righe("SELECT CONCAT_WS('|', descrizione, iva, sconto) FROM tipi_articolo"),
             salvato.isEmpty() ? QStringList() : QStringList{salvato});
}

// The selection buttons act on the sizes only.
void TstNVTipoArticolo::selezione()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    Aperta a;
    a.finestra.addTipoArt();
    a.spunta({"_38", "_39", "colore"});
    // _38 and _39 go off and the other 102 sizes come on; the first and the last stand for them in
    // the checks.
    a.modulo->pulsanteInverti->click();
    QVERIFY(!a.box("_38")->isChecked() && !a.box("_39")->isChecked());
    QVERIFY(a.box("_1")->isChecked() && a.box("_XXXL")->isChecked());
    QVERIFY(a.box("colore")->isChecked() && !a.box("fondo")->isChecked());
    a.modulo->pulsanteNessuno->click();
    QVERIFY(!a.box("_1")->isChecked() && a.box("colore")->isChecked());
    a.modulo->pulsanteTutto->click();
    QVERIFY(a.box("_38")->isChecked() && a.box("_XXXL")->isChecked() && !a.box("fondo")->isChecked());
}

// An edit loads the stored flags, saves the new ones and goes back to the list.
void TstNVTipoArticolo::modifica()
{
    NVTestDb db;
    preparaDb(db);
    db.esegui("INSERT INTO tipi_articolo (tipo_articoloID, descrizione, _40, _QTA, colore, iva, sconto, ts) "
              "VALUES (3, 'Stivali', 1, 0, 1, 4, 10, 99)");
    FintoModale modale;
    Aperta a;
    a.modifica("3");
    QVERIFY(modale.visti().isEmpty());
    QVERIFY(a.modulo->isVisible());
    QCOMPARE(a.campo("campoDescrizione")->text(), QString("Stivali"));
    QVERIFY(a.box("_40")->isChecked() && a.box("colore")->isChecked() && !a.box("_41")->isChecked());
    QCOMPARE(a.campo("campoIva")->text(), QString("4"));
    // The discount is shown with two decimals and a point, and the save below must accept it
    // unchanged.
    QCOMPARE(a.campo("campoSconto")->text(), QString("10.00"));
    a.box("_40")->setChecked(false);
    a.box("colore")->setChecked(false);
    a.spunta({"_1m", "_XL", "tacco"});
    a.campo("campoIva")->setText("22");
    a.modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Tipologia articoli modificata e salvata!"});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCOMPARE(accese(db, "3"), QStringList({"_1m", "_XL", "tacco"}));
    QCOMPARE(db.valore("SELECT CONCAT_WS('|', iva, sconto, ts) FROM tipi_articolo"), QString("22|10.00|99"));
    QVERIFY(a.finestra.findChild<NVGrigliaTipoArt*>("grigliaTipoArt")->isVisible());
    QVERIFY(!a.finestra.sqlLock->isConnesso());

    // Saving the same values again is no failure.
    modale.svuota();
    a.modifica("3");
    // MySQL by default counts an UPDATE that changes no value as zero rows affected. That must not
    // be taken for a missing type, whose message modificaDiTipoCancellato() expects.
    a.modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Tipologia articoli modificata e salvata!"});
}

// Another workstation that opens goods loading after the edit began keeps
// the type as it was.
void TstNVTipoArticolo::modificaDuranteCarico()
{
    NVTestDb db;
    preparaDb(db);
    db.esegui("INSERT INTO tipi_articolo (tipo_articoloID, descrizione, _QTA) VALUES (3, 'Borse', 1)");
    FintoModale modale;
    Aperta a;
    a.modifica("3");
    // The lock is taken on a second connection and after the form was opened, so it is the save
    // that runs into it, not the opening.
    auto altra = db.altraPostazione();
    QVERIFY(db.prendiLock(*altra, ".carico"));
    a.spunta({"_38"});
    a.modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList({"Un'altro utente sta occupando la sezione tipologia articoli,\nnon posso "
                                          "modificare la tipologia adesso. Riprova più tardi."}));
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCOMPARE(accese(db, "3"), QStringList{"_QTA"});
    QVERIFY(a.modulo->isVisible() && a.box("_38")->isChecked());
    QVERIFY(!a.finestra.sqlLock->isConnesso());

    // Creating a type is not held up.
    modale.svuota();
    a.finestra.addTipoArt();
    a.campo("campoDescrizione")->setText("Cinture");
    a.modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Nuova tipologia di articoli creata"});
}

// The type disappears between opening and saving. The save has to report this instead of success,
// and the form stays open.
void TstNVTipoArticolo::modificaDiTipoCancellato()
{
    NVTestDb db;
    preparaDb(db);
    db.esegui("INSERT INTO tipi_articolo (tipo_articoloID, descrizione) VALUES (3, 'Borse')");
    FintoModale modale;
    Aperta a;
    a.modifica("3");
    db.esegui("DELETE FROM tipi_articolo");
    a.campo("campoDescrizione")->setText("Zaini");
    a.modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Tipologia di articolo inesistente!"});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    QVERIFY(a.modulo->isVisible());
}

// Apostrophes, backslashes, "½" and "à" go through form, list search and
// database as typed.
void TstNVTipoArticolo::testiSpeciali()
{
    NVTestDb db;
    preparaDb(db);
    // In the source \\b is a backslash and a b, two characters. In an SQL literal MySQL would read
    // that pair as a backspace, and the apostrophe would end a single-quoted literal, so both need
    // care on the way to the database.
    const QString testo = QString("Scarpe d'a\\b ½ là");
    FintoModale modale;
    Aperta a;
    a.finestra.addTipoArt();
    a.campo("campoDescrizione")->setText(testo);
    a.modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Nuova tipologia di articoli creata"});
    NVsql sql(nullptr);
    NVRisultato r = sql.query(QString("SELECT descrizione FROM tipi_articolo"));
    QVERIFY(r && r.prossima());
    QCOMPARE(r.campo(0), testo);
    auto* griglia = a.finestra.findChild<NVGrigliaTipoArt*>("grigliaTipoArt");
    a.finestra.visTipoArt();
    // "Scarpe " is left out, so the search has to find the text inside the description and not
    // just at its beginning.
    griglia->findChild<QLineEdit*>("campoDescrizione")->setText("d'a\\b ½ là");
    griglia->pulsanteCerca->click();
    QCOMPARE(griglia->tabella->rowCount(), 1);
    QCOMPARE(griglia->tabella->item(0, 1)->text(), testo);
    griglia->tabella->selectRow(0);
    a.finestra.editTipoArt();
    QCOMPARE(a.campo("campoDescrizione")->text(), testo);
}

QTEST_MAIN(TstNVTipoArticolo)
#include "tst_nvtipoarticolo.moc"
