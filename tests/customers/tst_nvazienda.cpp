/*
 * Drives the NVAzienda form, which holds the user's own company, against a database made by
 * NVTestDb, and reads back both the messages shown and the rows written. A test fills the fields,
 * presses the form's button, then looks at what FintoModale recorded and at the tables. Mode 0
 * inserts the company under key 1 and mode 1 edits the row chosen with setAziendaID. One test
 * opens the whole NVFinestra window twice on the same database, to follow the menus from blocked
 * to usable. The last one makes the server refuse the write.
 */
#include "FintoModale.h"
#include "NVAzienda.h"
#include "NVBarra.h"
#include "NVFinestra.h"
#include "NVMainMenu.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

using NVTest::campo;

// Compared in full, line breaks included. controlli() also uses it to tell the accepted rows from
// the refused ones, so a change to the form's wording must be repeated here.
const QString inserita = "I dati della tua azienda\nsono stati inseriti correttamente!\nAdesso è possibile usare il "
                         "programma.";

} // namespace

class TstNVAzienda : public QObject
{
    Q_OBJECT

private slots:
    void controlli_data();
    void controlli();
    void firstInsertTakesKeyOne();
    void firstInsertMeetsAnotherWorkstation();
    void editUpdatesRowOne();
    void editOfMissingRow();
    void primoAvvio();
    void saveRefusedByServer_data();
    void saveRefusedByServer();
};

void TstNVAzienda::controlli_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("piva");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("messaggio");
    // Three things are wrong at once: no name, no partita iva and a bad e-mail. Only the name is
    // reported, which fixes it as the first check and shows that checking stops at the first
    // failure.
    QTest::newRow("empty name first") << ""
                                      << ""
                                      << "X"
                                      << "Devi inserire il nome dell'azienda";
    // Blanks are not trimmed before the check: a name of two spaces counts as filled in.
    QTest::newRow("name of blanks") << "  "
                                    << "01234567890"
                                    << "" << inserita;
    QTest::newRow("no partita iva") << "Norvel"
                                    << ""
                                    << ""
                                    << "Devi inserire la partita iva della tua azienda";
    QTest::newRow("short partita iva") << "Norvel"
                                       << "0123456789"
                                       << ""
                                       << "Lunghezza partita iva errata";
    // Only the length of the partita iva is checked, not that it is made of digits.
    QTest::newRow("eleven letters") << "Norvel"
                                    << "abcdefghijk"
                                    << "" << inserita;
    // Ten digits and one backslash are eleven characters, yet the length is refused. A backslash
    // therefore does not count as one plain character here.
    QTest::newRow("eleven with a backslash") << "Norvel"
                                             << "0123456789\\"
                                             << ""
                                             << "Lunghezza partita iva errata";
    QTest::newRow("e-mail with a plus") << "Norvel"
                                        << "01234567890"
                                        << "a+b@cd.it"
                                        << "Formato email errato";
    QTest::newRow("good e-mail") << "Norvel"
                                 << "01234567890"
                                 << "info@norvel.it" << inserita;
}

// Each row starts from empty tables and a new form. Exactly one message must appear, and the
// number of rows in aziende must agree with it: 1 after the success text, 0 after a refusal.
void TstNVAzienda::controlli()
{
    QFETCH(QString, nome);
    QFETCH(QString, piva);
    QFETCH(QString, email);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // Stands in for the user in front of the message boxes, so it has to exist before the click
    // that opens them.
    FintoModale modale;
    NVAzienda modulo(nullptr);
    modulo.setModo(0);
    campo(&modulo, "campoNome")->setText(nome);
    campo(&modulo, "campoPiva")->setText(piva);
    campo(&modulo, "campoEmail")->setText(email);
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{messaggio});
    QCOMPARE(db.valore("SELECT COUNT(*) FROM aziende"), messaggio == inserita ? QString("1") : QString("0"));
}

void TstNVAzienda::firstInsertTakesKeyOne()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // rows left by an older program with other keys do not stand in for the company
    db.esegui("INSERT INTO aziende (aziendaID, nome) VALUES (7, 'vecchia')");
    FintoModale modale;
    NVAzienda modulo(nullptr);
    modulo.setModo(0);
    // A widget that was never shown already counts as hidden. Without this call the isHidden()
    // check after the save would pass even if the form did not close itself.
    modulo.show();
    campo(&modulo, "campoNome")->setText("Calzature d'Este \\ C.");
    campo(&modulo, "campoCitta")->setText("Città");
    campo(&modulo, "campoPiva")->setText("01234567890");
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{inserita});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    // Italia was never typed: it is what the form puts in the country field by itself. The
    // apostrophe and the backslash of the name must come back single, with no trace of any
    // escaping.
    QCOMPARE(db.righe("SELECT nome, citta, nazione, piva, cf FROM aziende WHERE aziendaID=1"),
             QStringList{"Calzature d'Este \\ C.|Città|Italia|01234567890|"});
    // Marked and recorded under its own key, as every new row of a form.
    QCOMPARE(db.righe("SELECT e.tabella, e.chiave FROM aziende a JOIN esiti e ON e.gettone=a.esito"),
             QStringList{"aziende|1"});
    QVERIFY(modulo.isHidden());
    // The form empties itself after the insert, so loading key 1 afterwards proves that the name
    // comes from the database and not from what was left in the field.
    QVERIFY(campo(&modulo, "campoNome")->text().isEmpty());
    QVERIFY(modulo.visAzienda("1"));
    QCOMPARE(campo(&modulo, "campoNome")->text(), QString("Calzature d'Este \\ C."));
}

void TstNVAzienda::firstInsertMeetsAnotherWorkstation()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVAzienda modulo(nullptr);
    modulo.setModo(0);
    modulo.show();
    campo(&modulo, "campoNome")->setText("Seconda");
    campo(&modulo, "campoPiva")->setText("01234567890");
    // Written after the form was opened and filled, but before its save: the key that the form is
    // about to use is taken in the meantime.
    db.esegui("INSERT INTO aziende (aziendaID, nome, piva) VALUES (1, 'Prima', '11111111111')");
    modulo.pulsante->click();
    QCOMPARE(modale.visti().size(), 1);
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    // The user is told that the program can be used, since a company now exists. Only this part of
    // the text is checked, because the sentence before it need not be the one of a normal insert.
    QVERIFY(modale.ultimo().testo.contains("Adesso è possibile usare il programma."));
    // The other workstation's row wins: its name stays, it gets no esito, and nothing is recorded
    // in esiti for the insert that did not take place.
    QCOMPARE(db.righe("SELECT aziendaID, nome, esito FROM aziende"), QStringList{"1|Prima|"});
    QCOMPARE(db.valore("SELECT COUNT(*) FROM esiti"), QString("0"));
    QVERIFY(modulo.isHidden());
}

void TstNVAzienda::editUpdatesRowOne()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // The values follow the order of the table's columns, without naming them, so a change to the
    // table's layout has to be matched here.
    db.esegui("INSERT INTO aziende VALUES ('1','Norvel','Via Po 1','10100','Torino','TO','Italia','011','','',"
              "'01234567890','ZZZZZZZZZZZZZZZZ','','','2020-01-01','08:00:00','1577862000')");
    FintoModale modale;
    NVAzienda modulo(nullptr);
    QVERIFY(modulo.visAzienda("1"));
    QCOMPARE(campo(&modulo, "campoCitta")->text(), QString("Torino"));
    // The form does not learn from visAzienda alone that it is editing: the mode and the key are
    // set separately, and both are needed before the click.
    modulo.setModo(1);
    modulo.setAziendaID("1");
    modulo.show();
    campo(&modulo, "campoTel")->setText("011'2");
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Dati tua azienda modificati e salvati!"});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    // Only tel was edited. The date and the timestamp keep the values of the first insert, while
    // the sixteen Z in cf are stored as an empty text after the save, though the test never
    // touches that field.
    QCOMPARE(db.righe("SELECT tel, cf, data, ts FROM aziende"), QStringList{"011'2||2020-01-01|1577862000"});
    QVERIFY(modulo.isHidden());
}

// Editing never turns into inserting: with no row under key 1 the save reports it, leaves the
// table empty and keeps the form open with what was typed.
void TstNVAzienda::editOfMissingRow()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVAzienda modulo(nullptr);
    QVERIFY(!modulo.visAzienda("1"));
    modulo.setModo(1);
    modulo.setAziendaID("1");
    modulo.show();
    campo(&modulo, "campoNome")->setText("Norvel");
    campo(&modulo, "campoPiva")->setText("01234567890");
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Azienda inesistente!"});
    QVERIFY(modulo.isVisible());
    QCOMPARE(db.valore("SELECT COUNT(*) FROM aziende"), QString("0"));
}

// The whole first run: the request, the blocked menus, the save that lifts
// them, then a second start that finds the company.
void TstNVAzienda::primoAvvio()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QStringList azioni{"azioneNuovoFornitore", "azioneNuovoCliente", "azioneNuovaFattura", "azioneNuovoDdt"};
    const QStringList menu{"menuVisualizza", "menuMagazzino", "menuArticoli", "menuStatistiche"};
    // Counts how many of the four actions and four menus are disabled: 8 means all blocked, 0 all
    // usable. The names are looked up with findChild, which gives null for an unknown name, so a
    // renamed action or menu crashes here instead of failing a comparison.
    auto bloccato = [&](NVFinestra& f) {
        int spenti = 0;
        for (const QString& a : azioni)
            spenti += f.findChild<QAction*>(a)->isEnabled() ? 0 : 1;
        for (const QString& m : menu)
            spenti += f.findChild<QMenu*>(m)->isEnabled() ? 0 : 1;
        return spenti;
    };
    {
        // Window and recorder live in this block only, so the first start is fully closed before
        // the second one begins. The recorder is declared first: it is there when the window shows
        // its request, and outlives the window.
        FintoModale modale;
        NVFinestra finestra;
        finestra.show();
        QCOMPARE(modale.testi(), QStringList{"Prima di potere usare il programma è necessario inserire\ni dati della "
                                             "tua azienda nel modulo sottostante."});
        auto* modulo = finestra.findChild<NVAzienda*>("moduloAzienda");
        QVERIFY(modulo->isVisible());
        QVERIFY(!modulo->pulsanteIntestazioni->isVisible());
        QCOMPARE(bloccato(finestra), 8);
        // Messages pile up in the recorder. Emptying it before each click lets the next comparison
        // name just the message that click caused.
        modale.svuota();
        modulo->pulsante->click(); // nothing typed yet
        QCOMPARE(modale.testi(), QStringList{"Devi inserire il nome dell'azienda"});
        // A refused save must not lift the block: the menus depend on the company being stored,
        // not on the button being pressed.
        QCOMPARE(bloccato(finestra), 8);
        campo(modulo, "campoNome")->setText("Calzature Rossi");
        campo(modulo, "campoPiva")->setText("01234567890");
        modale.svuota();
        modulo->pulsante->click();
        QCOMPARE(modale.testi(), QStringList{inserita});
        QVERIFY(!modulo->isVisible());
        QVERIFY(finestra.mainMenu->isVisible());
        QCOMPARE(bloccato(finestra), 0);
    }
    QCOMPARE(db.righe("SELECT aziendaID, nome, piva FROM aziende"), QStringList{"1|Calzature Rossi|01234567890"});

    // Second start on the same database: a new window can know of the company only through the
    // stored row.
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    QVERIFY(modale.visti().isEmpty());
    QCOMPARE(bloccato(finestra), 0);
    // the start menu's company button opens the record for editing
    finestra.mainMenu->pulsanteAzienda->click();
    auto* modulo = finestra.findChild<NVAzienda*>("moduloAzienda");
    QVERIFY(modulo->isVisible());
    QVERIFY(modulo->isModo(1));
    QVERIFY(modulo->pulsanteIntestazioni->isVisible());
    QCOMPARE(modulo->pulsante->text(), QString("Salva modifiche"));
    // The title ends with a blank, and the comparison is exact.
    QCOMPARE(modulo->gruppo->title(), QString("Visualizza dati tua azienda "));
    QVERIFY(finestra.barra->pulsanteMenuPrincipale->isVisible());
    QCOMPARE(campo(modulo, "campoNome")->text(), QString("Calzature Rossi"));
    // handed to the print engine, which previews the company's headers
    modale.rispondi(QDialog::Rejected);
    modulo->pulsanteIntestazioni->click();
    QCOMPARE(modale.ultimo().titolo, QString("Anteprima di stampa"));
    modale.svuota();
    campo(modulo, "campoNome")->setText("Calzature Rossi & F.");
    modulo->pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Dati tua azienda modificati e salvati!"});
    QVERIFY(!modulo->isVisible());
    QVERIFY(finestra.mainMenu->isVisible());
    QVERIFY(finestra.barra->pulsanteEsci->isVisible());
    QVERIFY(!finestra.barra->pulsanteMenuPrincipale->isVisible());
    // The ampersand is stored as typed, and the table still holds one row: the edit changed the
    // company instead of adding a second.
    QCOMPARE(db.righe("SELECT aziendaID, nome FROM aziende"), QStringList{"1|Calzature Rossi & F."});

    // without the record the company slot refuses and stays where it is
    db.esegui("DELETE FROM aziende");
    modale.svuota();
    finestra.mainMenu->pulsanteAzienda->click();
    QCOMPARE(modale.testi(), QStringList{"Azienda inesistente!"});
    QVERIFY(finestra.mainMenu->isVisible());
}

void TstNVAzienda::saveRefusedByServer_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("first company") << 0;
    QTest::newRow("edited company") << 1;
}

// With valid input the checks of the form pass and the refusal comes from the server. One error is
// shown, the stored data stay as they were, and the form stays open with the typed text, so that
// the user can try again.
void TstNVAzienda::saveRefusedByServer()
{
    QFETCH(int, modo);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // The row to edit has to be written before rifiutaScritture, which would refuse this insert as
    // well.
    if (modo == 1)
        QVERIFY(db.esegui("INSERT INTO aziende (aziendaID, nome, piva) VALUES (1, 'Norvel', '01234567890')"));
    QVERIFY(db.rifiutaScritture("aziende"));
    FintoModale modale;
    // Announces that an error message is expected from here on, so it comes before the click.
    modale.attendiErrore();
    NVAzienda modulo(nullptr);
    if (modo == 1) {
        QVERIFY(modulo.visAzienda("1"));
        modulo.setAziendaID("1");
    }
    modulo.setModo(modo);
    modulo.show();
    campo(&modulo, "campoNome")->setText("Calzature d'Oro");
    campo(&modulo, "campoPiva")->setText("11111111111");
    modulo.pulsante->click();
    QCOMPARE(modale.testi().size(), 1);
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    QCOMPARE(modale.ultimo().testo, NVTest::queryErrata);
    // For a new company the table must still be empty; for an edited one the old name must still
    // be there.
    QCOMPARE(db.righe("SELECT nome FROM aziende"), modo == 1 ? QStringList{"Norvel"} : QStringList());
    QCOMPARE(campo(&modulo, "campoNome")->text(), QString("Calzature d'Oro"));
    QVERIFY(modulo.isVisible());
}

QTEST_MAIN(TstNVAzienda)
#include "tst_nvazienda.moc"
