/*
 * Drives the NVCliente form for customers against a database made by NVTestDb: the checks on
 * input, the insert, loading by key, the edit and the failures. Messages are read from FintoModale
 * and rows straight from the table, so what the user is told is always compared with what was
 * stored. The clock is fixed around each test, which makes the saved date and time predictable.
 * One test also searches through NVGrigliaCli. Another puts an NVProxy between form and server, to
 * act at an exact point between two statements of a save.
 */
#include "FintoModale.h"
#include "NVCliente.h"
#include "NVGrigliaCli.h"
#include "NVProxy.h"
#include "NVSentinella.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <atomic>
#include <string>

namespace {

using NVTest::campo;

// The order matters: it is the order of the columns in clienti after the key.
// insertRoundTripsAndClears pairs these names with its values by index and compares the same
// thirteen columns as one block.
const QStringList nomiCampi{"campoNome",    "campoIndirizzo", "campoCap",    "campoCitta", "campoProvincia",
                            "campoNazione", "campoTel",       "campoFax",    "campoCell",  "campoPiva",
                            "campoCf",      "campoEmail",     "campoSitoweb"};

// The notes are a QTextEdit, written and read as plain text over several lines, so they are
// reached apart from the one-line fields.
QTextEdit* note(QWidget* w)
{
    return NVTest::figlio<QTextEdit>(w, "campoNote");
}

// Name, partita IVA, codice fiscale, e-mail and notes; the rest stays as the form has it.
void compila(NVCliente& m, const QString& nome, const QString& piva, const QString& cf, const QString& email,
             const QString& testoNote)
{
    campo(&m, "campoNome")->setText(nome);
    campo(&m, "campoPiva")->setText(piva);
    campo(&m, "campoCf")->setText(cf);
    campo(&m, "campoEmail")->setText(email);
    note(&m)->setPlainText(testoNote);
}

} // namespace

class TstNVCliente : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and before each row of its data. From here on
    // the program's clock stands at 2026-12-14 09:30:15, the stamp that the insert test expects.
    void init()
    {
        NVTempo::imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30, 15)); });
    }
    // Runs after a failed test too, so the fixed clock does not outlast the test that needed it.
    void cleanup() { NVTempo::imposta({}); }
    void controlli_data();
    void controlli();
    void insertRoundTripsAndClears();
    void editRewritesTextsAndKeepsStamp();
    void unicodeInsertSearchEdit();
    void editOfDeletedCustomer_data();
    void editOfDeletedCustomer();
    void loadRefusesMissingKey();
    void saveRefusedByServer_data();
    void saveRefusedByServer();
};

void TstNVCliente::controlli_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("piva");
    QTest::addColumn<QString>("cf");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("testoNote");
    QTest::addColumn<QString>("messaggio");
    // The accepted rows expect this text. controlli() repeats it to decide whether a row must have
    // been stored, so the two must stay equal.
    const QString ok = "Nuovo cliente inserito";
    const QString codici = "Devi inserire la partita iva oppure il codice fiscale del cliente";
    const QString email = "Formato email errato";
    const QString p = "12345678901";
    // Every field is wrong here, yet only the name is reported: it is checked first, and checking
    // stops at the first failure.
    QTest::newRow("everything empty") << ""
                                      << ""
                                      << ""
                                      << "BAD" << QString(1001, 'x') << "Devi inserire il nome del cliente";
    QTest::newRow("name of blanks") << "   " << p << ""
                                    << ""
                                    << "" << ok;
    QTest::newRow("no tax code") << "Rossi"
                                 << ""
                                 << ""
                                 << ""
                                 << "" << codici;
    // Exactly one of the two codes is wanted. Both are also too short here, so this row shows that
    // having both is refused before any length is looked at.
    QTest::newRow("both tax codes") << "Rossi"
                                    << "1"
                                    << "2"
                                    << ""
                                    << "" << codici + "\nnon entrambi";
    QTest::newRow("partita iva of 10") << "Rossi"
                                       << "1234567890"
                                       << ""
                                       << ""
                                       << ""
                                       << "Lunghezza partita iva errata";
    // Only the length counts, so eleven letters pass.
    QTest::newRow("partita iva of 11 letters") << "Rossi"
                                               << "abcdefghijk"
                                               << ""
                                               << ""
                                               << "" << ok;
    // The apostrophe counts twice towards the length. This text has 10 characters and is measured
    // as 11, so it is accepted.
    QTest::newRow("partita iva of 10 with an apostrophe") << "Rossi"
                                                          << "1234'67890"
                                                          << ""
                                                          << ""
                                                          << "" << ok;
    // The same count from the other side: 11 characters with one apostrophe are measured as 12 and
    // refused, although the field visibly holds eleven.
    QTest::newRow("partita iva of 11 with an apostrophe") << "Rossi"
                                                          << "1234'678901"
                                                          << ""
                                                          << ""
                                                          << ""
                                                          << "Lunghezza partita iva errata";
    QTest::newRow("codice fiscale of 15") << "Rossi"
                                          << ""
                                          << "RSSMRA80A01F205"
                                          << ""
                                          << ""
                                          << "Lunghezza codice fiscale errata";
    QTest::newRow("codice fiscale of 16") << "Rossi"
                                          << ""
                                          << "RSSMRA80A01F205X"
                                          << ""
                                          << "" << ok;
    QTest::newRow("good e-mail") << "Rossi" << p << ""
                                 << "mario.rossi@negozio.it"
                                 << "" << ok;
    // Capitals are refused in the address, not converted to lower case.
    QTest::newRow("e-mail with a capital") << "Rossi" << p << ""
                                           << "Mario@negozio.it"
                                           << "" << email;
    // At least two characters are needed before the at sign, and the next row asks the same of the
    // name after it.
    QTest::newRow("one character before the at") << "Rossi" << p << ""
                                                 << "m@negozio.it"
                                                 << "" << email;
    QTest::newRow("one-character label") << "Rossi" << p << ""
                                         << "mario@n.it"
                                         << "" << email;
    // The address also has an upper limit: a last part of 64 letters is too long.
    QTest::newRow("64-letter end") << "Rossi" << p << ""
                                   << "mario@negozio." + QString(64, 'a') << "" << email;
    // Nothing is trimmed before the check, so a blank at either end makes the address wrong.
    QTest::newRow("blank before the e-mail") << "Rossi" << p << ""
                                             << " mario@negozio.it"
                                             << "" << email;
    QTest::newRow("blank after the e-mail") << "Rossi" << p << ""
                                            << "mario@negozio.it "
                                            << "" << email;
    // The limit is inclusive: 1000 characters are stored, 1001 are refused.
    QTest::newRow("notes of 1000") << "Rossi" << p << ""
                                   << "" << QString(1000, 'n') << ok;
    QTest::newRow("notes of 1001") << "Rossi" << p << ""
                                   << "" << QString(1001, 'n') << "Campo note troppo lungo,\nmassimo 1000 caratteri.";
    // Apostrophes count twice in the notes as well: 401 x 2 + 199 = 1001, one over the limit,
    // though the text has only 600 characters.
    QTest::newRow("notes of 600 with 401 apostrophes")
        << "Rossi" << p << ""
        << "" << QString(401, '\'') + QString(199, 'n') << "Campo note troppo lungo,\nmassimo 1000 caratteri.";
    // Both fields are wrong and the e-mail is the one reported. Together with the rows above, the
    // order is name, tax codes, e-mail, notes.
    QTest::newRow("e-mail checked before notes") << "Rossi" << p << ""
                                                 << "X@y.it" << QString(1001, 'n') << email;
}

// Runs one row on empty tables with a form in insert mode. The expected message decides everything
// else: the title of the box, the number of stored rows, and whether to compare the table or the
// fields left on screen.
void TstNVCliente::controlli()
{
    QFETCH(QString, nome);
    QFETCH(QString, piva);
    QFETCH(QString, cf);
    QFETCH(QString, email);
    QFETCH(QString, testoNote);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVCliente modulo(nullptr);
    modulo.setModo(0);
    compila(modulo, nome, piva, cf, email, testoNote);
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{messaggio});
    const bool salvato = messaggio == "Nuovo cliente inserito";
    QCOMPARE(modale.ultimo().titolo, salvato ? QString("Informazioni") : QString("Avviso"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM clienti"), salvato ? QString("1") : QString("0"));
    if (salvato) {
        // The stored texts must equal the typed ones. For the accepted row with an apostrophe this
        // means that the double counting affects only the length check, not what is saved.
        QCOMPARE(db.righe("SELECT nome, piva, cf, email, note FROM clienti"),
                 QStringList{nome + "|" + piva + "|" + cf + "|" + email + "|" + testoNote});
    } else {
        QCOMPARE(campo(&modulo, "campoNome")->text(), nome); // a refused save keeps what was typed
        QCOMPARE(note(&modulo)->toPlainText(), testoNote);
    }
}

// Follows one customer all the way round: typed, stored, cleared from the form, then loaded again.
// Apostrophes, backslashes, accents and a line break are spread over the fields, to show that each
// text survives both directions unchanged.
void TstNVCliente::insertRoundTripsAndClears()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVCliente modulo(nullptr);
    modulo.setModo(0);
    // One value for each name in nomiCampi, in the same order. The codice fiscale is left empty
    // because the partita iva is filled in, and the form refuses both together.
    const QStringList valori{"D'Amico \\ Figli",
                             "Via dell'Orsa 3\\b",
                             "20121",
                             "Città d'Oro",
                             "MI",
                             "Italia",
                             "02'1",
                             "02\\2",
                             "333",
                             "12345678901",
                             "",
                             "a_b@c-d.it",
                             "www.dàmico.it"};
    for (int i = 0; i < nomiCampi.size(); ++i)
        campo(&modulo, nomiCampi[i])->setText(valori[i]);
    note(&modulo)->setPlainText("riga 1\nperò l'altra \\ riga");
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Nuovo cliente inserito"});
    const QList<QStringList> righe = db.campi("SELECT * FROM clienti");
    QCOMPARE(righe.size(), 1);
    // Column 0 is the key, 1 to 13 are the fields, 14 the notes, and 15 to 17 the date, the time
    // and the timestamp.
    QCOMPARE(righe[0].mid(1, 13), valori);
    QCOMPARE(righe[0][14], QString("riga 1\nperò l'altra \\ riga"));
    // The timestamp is compared with itself, so this line checks the fixed date and time and that
    // nothing follows column 17. The timestamp's own day is checked on the next line.
    QCOMPARE(righe[0].mid(15), QStringList({"2026-12-14", "09:30:15", righe[0][17]}));
    QCOMPARE(NVTempo::dataDaTimestamp(righe[0][17], true), QString("2026-12-14"));

    // the form is ready for the next customer
    QVERIFY(modulo.isModo(0));
    // Every field is emptied except the country, which goes back to Italia.
    for (const QString& nome : nomiCampi)
        QCOMPARE(campo(&modulo, nome)->text(), nome == "campoNazione" ? QString("Italia") : QString());
    QVERIFY(note(&modulo)->toPlainText().isEmpty());
    modale.svuota();
    modulo.pulsante->click();
    // Pressing the button again must not store the same customer twice: the cleared form stops at
    // the missing name.
    QCOMPARE(modale.testi(), QStringList{"Devi inserire il nome del cliente"});

    // loading shows it back exactly
    QVERIFY(modulo.visCliente(righe[0][0]));
    for (int i = 0; i < nomiCampi.size(); ++i)
        QCOMPARE(campo(&modulo, nomiCampi[i])->text(), valori[i]);
    QCOMPARE(note(&modulo)->toPlainText(), righe[0][14]);
}

// Edits one of two customers. The second row is there to show that the update touches only the
// chosen key, and both rows must keep the date, time and timestamp they were inserted with.
void TstNVCliente::editRewritesTextsAndKeepsStamp()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // A key of 0 makes MySQL assign the next automatic number, so this customer gets 1 and the
    // following one 2.
    db.esegui("INSERT INTO clienti VALUES('0','Bianchi','','','','','Italia','','','','','RSSMRA80A01F205X','','',"
              "'vecchie','2020-01-02','03:04:05','1577934245')");
    db.esegui("INSERT INTO clienti VALUES('0','Verdi','','','','','Italia','','','','12345678901','','','','','2020-"
              "01-02','03:04:05','1')");
    FintoModale modale;
    NVCliente modulo(nullptr);
    QVERIFY(modulo.visCliente("1"));
    modulo.setModo(1);
    modulo.setClienteID("1");
    campo(&modulo, "campoNome")->setText("Bianchi & l'Òmbra \\");
    note(&modulo)->setPlainText("nuove");
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Cliente modificato e salvato!"});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCOMPARE(db.righe("SELECT nome, cf, note, data, ora, ts FROM clienti ORDER BY clienteID"),
             QStringList({"Bianchi & l'Òmbra \\|RSSMRA80A01F205X|nuove|2020-01-02|03:04:05|1577934245",
                          "Verdi|||2020-01-02|03:04:05|1"}));
    // saving again with nothing changed is still a save
    modale.svuota();
    // The row already holds these values, and MySQL by default counts only rows that really
    // changed. A count of zero therefore cannot be taken to mean that the customer is gone.
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Cliente modificato e salvato!"});
}

// Texts outside Latin-1 are kept exactly through insert, search and edit.
void TstNVCliente::unicodeInsertSearchEdit()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVCliente modulo(nullptr);
    modulo.setModo(0);
    // The emoji lies outside the 16-bit range: it takes two units in a QString and four bytes in
    // UTF-8, so a connection or column limited to three bytes per character would lose it.
    const QString nome = "Ελλάδα Calzature 😀";
    campo(&modulo, "campoNome")->setText(nome);
    campo(&modulo, "campoCitta")->setText("Αθήνα");
    campo(&modulo, "campoPiva")->setText("12345678901");
    note(&modulo)->setPlainText("Sconto 5 € 😀");
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Nuovo cliente inserito"});
    QCOMPARE(db.righe("SELECT nome, citta, note FROM clienti"), QStringList{nome + "|Αθήνα|Sconto 5 € 😀"});

    NVGrigliaCli griglia(nullptr);
    // The search text leaves out the first letter of the name, so the grid has to match inside the
    // name and not only from its start.
    griglia.findChild<QLineEdit*>("campoNome")->setText("λλάδα");
    griglia.visClienti();
    QCOMPARE(griglia.tabella->rowCount(), 1);
    // Column 1 of the grid shows the name.
    QCOMPARE(griglia.tabella->item(0, 1)->text(), nome);

    const QString id = db.valore("SELECT clienteID FROM clienti").testo();
    QVERIFY(modulo.visCliente(id));
    QCOMPARE(campo(&modulo, "campoNome")->text(), nome);
    QCOMPARE(note(&modulo)->toPlainText(), QString("Sconto 5 € 😀"));
    modulo.setModo(1);
    modulo.setClienteID(id);
    campo(&modulo, "campoNome")->setText("€uro 😀 Ωμέγα");
    modale.svuota();
    modulo.pulsante->click();
    QCOMPARE(modale.testi(), QStringList{"Cliente modificato e salvato!"});
    QCOMPARE(db.valore("SELECT nome FROM clienti"), QString("€uro 😀 Ωμέγα"));
}

void TstNVCliente::editOfDeletedCustomer_data()
{
    // What another workstation does to the customers' table between the edit
    // and the look at the row, and how it undoes it afterwards.
    QTest::addColumn<QByteArray>("altrove");
    QTest::addColumn<QByteArray>("disfa");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("titolo");
    // With no statement to run, the look at the row works and finds nothing, which is an answer to
    // the user and not an error.
    QTest::newRow("told as gone") << QByteArray() << QByteArray() << "Cliente inesistente!"
                                  << "Informazioni";
    // With the table renamed, the look at the row fails at once because clienti no longer exists
    // under that name.
    QTest::newRow("the look at the row refused: that alone is told")
        << QByteArray("RENAME TABLE clienti TO clienti_altrove")
        << QByteArray("RENAME TABLE clienti_altrove TO clienti") << NVTest::queryErrata << "Errore";
    // A write lock held by another connection makes the look at the row wait instead of failing,
    // and the user is told that the archive is in use.
    QTest::newRow("the look at the row finds the archive in use: that alone is told")
        << QByteArray("LOCK TABLES clienti WRITE") << QByteArray("UNLOCK TABLES") << NVTest::archivioOccupato
        << "Errore";
}

// An edit of a customer another workstation has deleted writes nothing and
// keeps what was typed. The user is told that the customer is gone; when the
// look at the row that would say so fails, that failure alone.
void TstNVCliente::editOfDeletedCustomer()
{
    QFETCH(QByteArray, altrove);
    QFETCH(QByteArray, disfa);
    QFETCH(QString, testo);
    QFETCH(QString, titolo);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO clienti (nome, piva) VALUES('Bianchi','12345678901')");
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    // The database is reached through the proxy from here on, so that the form's statements can be
    // observed on their way to the server.
    db.attraverso(proxy.porta());
    NVSentinella altra(db.impostazioni());
    FintoModale modale;
    NVCliente modulo(nullptr);
    QVERIFY(modulo.visCliente("1"));
    modulo.setModo(1);
    modulo.setClienteID("1");
    // Deleted only after the form has loaded the customer: had the row gone earlier, visCliente
    // would have failed and there would be nothing to edit.
    db.esegui("DELETE FROM clienti"); // another workstation
    // Both flags are written on the proxy's thread and read on the test's, hence atomic. This one
    // records that the UPDATE has passed, so that only a SELECT sent after it counts as the look
    // at the row.
    std::atomic<bool> aggiornata{false};
    // Set through exchange, so the other workstation's statement runs once even if a matching
    // SELECT is sent again.
    std::atomic<bool> fatto{false};
    if (!altrove.isEmpty()) {
        modale.attendiErrore();
        // On the proxy's thread, before the look at the row reaches the
        // server.
        proxy.osserva([&](const std::string& inviato) {
            if (inviato.find("UPDATE clienti") != std::string::npos)
                aggiornata = true;
            else if (aggiornata && inviato.find("SELECT * FROM clienti WHERE") != std::string::npos &&
                     !fatto.exchange(true))
                altra.esegui(altrove);
        });
    }
    modulo.pulsante->click();
    // The observer holds references to locals that are destroyed before the proxy, so it is
    // removed as soon as the click is over.
    proxy.osserva({});
    // Makes sure that the interference really happened where one was asked for. If the form's
    // statements changed their wording, the observer would match nothing, and this line would show
    // it.
    QCOMPARE(fatto.load(), !altrove.isEmpty());
    // Undone before the count below, which needs the table under its own name and unlocked.
    if (fatto)
        QVERIFY(altra.esegui(disfa));
    QVERIFY(altra.fine());
    QCOMPARE(modale.testi(), QStringList{testo});
    QCOMPARE(modale.ultimo().titolo, titolo);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM clienti"), QString("0"));
    QCOMPARE(campo(&modulo, "campoNome")->text(), QString("Bianchi"));
}

void TstNVCliente::loadRefusesMissingKey()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVCliente modulo(nullptr);
    campo(&modulo, "campoNome")->setText("scritto");
    // A missing key is reported by the return value alone: no message is shown, and the fields
    // keep what was typed.
    QVERIFY(!modulo.visCliente("5"));
    QVERIFY(!modulo.visCliente("1' OR '1'='1"));
    QCOMPARE(campo(&modulo, "campoNome")->text(), QString("scritto"));
    QVERIFY(modale.visti().isEmpty());
}

void TstNVCliente::saveRefusedByServer_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("new customer") << 0;
    QTest::newRow("edited customer") << 1;
}

// The input is valid, so the refusal comes from the server and not from the form's own checks. The
// message must be a single error, and neither the table nor the form may change.
void TstNVCliente::saveRefusedByServer()
{
    QFETCH(int, modo);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // Written before the table starts refusing writes. The row serves both modes: it is the
    // customer being edited in mode 1, and in mode 0 it shows that no second row was added.
    QVERIFY(db.esegui("INSERT INTO clienti (nome, note) VALUES ('Bianchi', 'vecchie')"));
    QVERIFY(db.rifiutaScritture("clienti"));
    FintoModale modale;
    modale.attendiErrore();
    NVCliente modulo(nullptr);
    if (modo == 1) {
        QVERIFY(modulo.visCliente("1"));
        modulo.setClienteID("1");
    }
    // Set after the customer is loaded, so the mode under test is the one in force at the click.
    modulo.setModo(modo);
    campo(&modulo, "campoNome")->setText("Verdi d'Oro");
    campo(&modulo, "campoPiva")->setText("12345678901");
    note(&modulo)->setPlainText("da tenere");
    modulo.pulsante->click();
    QCOMPARE(modale.testi().size(), 1);
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    QCOMPARE(modale.ultimo().testo, NVTest::queryErrata);
    QCOMPARE(db.righe("SELECT nome, note FROM clienti"), QStringList{"Bianchi|vecchie"});
    QCOMPARE(campo(&modulo, "campoNome")->text(), QString("Verdi d'Oro"));
    QCOMPARE(note(&modulo)->toPlainText(), QString("da tenere"));
    // The form stays in the same mode, so pressing the button again repeats the same insert or
    // edit.
    QVERIFY(modulo.isModo(modo));
}

// Widgets need a full QApplication, which QTEST_MAIN creates when the widgets module is in use;
// the guiless variant would not be enough.
QTEST_MAIN(TstNVCliente)
#include "tst_nvcliente.moc"
