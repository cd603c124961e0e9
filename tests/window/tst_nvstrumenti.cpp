/*
 * Drives the main window's actions and buttons against a test database and checks which modal
 * boxes come up, what they say and what is left behind. Every test prepares the database, then
 * creates a FintoModale, then the window. A reply given to rispondi runs while the dialog is open,
 * so it has to be queued before the action is triggered. Outside programs are replaced by small
 * shell scripts in a temporary directory that becomes the whole PATH.
 */
#include "FintoModale.h"
#include "NVFinestra.h"
#include "NVScarico.h"
#include "NVTabellaMagazzino.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

namespace {

// Callers wrap the result in QVERIFY, so a database that is not ready ends the test before a
// window is built on it.
bool preparaDb(NVTestDb& db)
{
    db.installaFile();
    return db.pronto();
}

// The lookup goes by object name through all descendants of the window, so these tests depend on
// the object names of the actions.
QAction* azione(NVFinestra& finestra, const char* nome)
{
    return finestra.findChild<QAction*>(nome);
}

// A program on the PATH that leaves a mark when it starts.
void programmaFinto(const QString& bin, const QString& nome)
{
    QFile file(bin + "/" + nome);
    // QVERIFY returns only from this helper: on failure the test is marked as failed, but the
    // caller carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // only shell built-ins: the PATH holds nothing else
    file.write("#!/bin/sh\n: > \"${0%/*}/" + nome.toLatin1() + ".avviato\"\n");
    // Closed before anyone runs it: the text must be flushed to disk, and Linux refuses to execute
    // a file still open for writing.
    file.close();
    // Without the execute bit a search of the PATH passes over the file.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Replaces PATH for the life of the object.
class Percorso
{
public:
    // The old PATH is read in the initialiser, before the body overwrites it. The destructor also
    // runs when a failed check returns early, so later tests get their PATH back.
    explicit Percorso(const QString& cartella) : prima(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(cartella));
    }
    ~Percorso() { qputenv("PATH", prima); }

private:
    // Kept as raw bytes, so the value goes back without any conversion of encoding.
    QByteArray prima;
};

} // namespace

// QtTest calls a slot ending in _data first, then runs the slot of the same name once for each row
// it added.
class TstNVStrumenti : public QObject
{
    Q_OBJECT

private slots:
    void preferencesFromMenu();
    void backupFromToolbar();
    void aboutBoxFromMenu();
    void desktopPrograms_data();
    void desktopPrograms();
    void manual_data();
    void manual();
    void quickSaleIgnoresSelectedRow();
    void purchasePriceStaysHiddenWithoutWarehouse();
    void printWithoutSelection_data();
    void printWithoutSelection();
};

void TstNVStrumenti::preferencesFromMenu()
{
    // Declared first and so destroyed last: the window goes before the FintoModale, and both go
    // before the database.
    NVTestDb db;
    QVERIFY(preparaDb(db));
    db.esegui("UPDATE pref_varie SET back_path='/copie/negozio'");
    FintoModale modale;
    NVFinestra finestra;
    QString mostrata;
    // The field is read inside the reply, while the dialog surely exists; the text is copied out
    // to be compared after trigger() has returned.
    modale.rispondi([&](QDialog* d) {
        mostrata = d->findChild<QLineEdit*>("editBackPath")->text();
        return static_cast<int>(QDialog::Rejected);
    });
    azione(finestra, "azioneImpostaProgramma")->trigger();
    QCOMPARE(modale.ultimo().classe, QString("NVDialogPref"));
    QCOMPARE(modale.ultimo().titolo, QString("Impostazioni programma"));
    // loaded afresh at every opening
    QCOMPARE(mostrata, QString("/copie/negozio"));
    // The row changes between two openings of the same window, so a value kept from the first
    // opening would show up as /copie/negozio.
    db.esegui("UPDATE pref_varie SET back_path='/altrove'");
    modale.rispondi([&](QDialog* d) {
        mostrata = d->findChild<QLineEdit*>("editBackPath")->text();
        return static_cast<int>(QDialog::Rejected);
    });
    azione(finestra, "azioneImpostaProgramma")->trigger();
    QCOMPARE(mostrata, QString("/altrove"));
}

void TstNVStrumenti::backupFromToolbar()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    // The copy's file name carries the date: with the clock fixed at 1 April 2026 it must be
    // bak_2026-04-01.sql.
    NVTempo::imposta([] { return QDateTime(QDate(2026, 4, 1), QTime(9, 0)); });
    const QString backup = db.cartella() + "/copie";
    db.esegui("UPDATE pref_varie SET back_path='" + backup.toLatin1() + "'");
    FintoModale modale;
    NVFinestra finestra;
    modale.rispondi([](QDialog* d) {
        d->findChild<QPushButton*>("pulsanteCopia")->click();
        return static_cast<int>(QDialog::Rejected);
    });
    azione(finestra, "azioneApriBackup")->trigger();
    // Comes before the checks, because a failing one returns from the test and would leave the
    // fixed clock to the tests that follow.
    NVTempo::imposta({});
    // The message comes up while the backup dialog is still open, so the dialog is the first box
    // seen and the message is the last text.
    QCOMPARE(modale.visti().first().classe, QString("NVDialogBackup"));
    QCOMPARE(modale.testi().last(), QString("Copia di sicurezza dei dati completata!"));
    // QFile::size() gives 0 for a file that does not exist, so this catches a missing copy as well
    // as an empty one.
    QVERIFY(QFile(backup + "/bak_2026-04-01.sql").size() > 0);
}

void TstNVStrumenti::aboutBoxFromMenu()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVFinestra finestra;
    QString licenza;
    // The licence is read before the click, which replaces it in the same text view; the dialog
    // then closes with the history showing.
    modale.rispondi([&](QDialog* d) {
        licenza = d->findChild<QTextEdit*>("vistaTesto")->toPlainText();
        d->findChild<QPushButton*>("pulsanteStoria")->click();
        return static_cast<int>(QDialog::Accepted);
    });
    azione(finestra, "azioneInformazioni")->trigger();
    QVERIFY(licenza.startsWith("Norvel! 1.0.0 - Licenza d'uso\n"));
    // the text last shown is shown again, nothing is reloaded
    QString mostrato;
    modale.rispondi([&](QDialog* d) {
        mostrato = d->findChild<QTextEdit*>("vistaTesto")->toPlainText();
        return static_cast<int>(QDialog::Accepted);
    });
    azione(finestra, "azioneInformazioni")->trigger();
    QVERIFY(mostrato.startsWith("Storia delle versioni di Norvel!\n"));
}

void TstNVStrumenti::desktopPrograms_data()
{
    QTest::addColumn<QByteArray>("comando");
    QTest::addColumn<QString>("installato");
    QTest::addColumn<QString>("mancante");
    // Menu and toolbar have separate actions with the same warning. A row installs one program
    // alone, so a pass shows that this action looks for that very name.
    QTest::newRow("toolbar calculator") << QByteArray("azioneApriCalcolatrice") << QString("galculator")
                                        << QString("Nessuna calcolatrice installata!");
    QTest::newRow("menu calculator") << QByteArray("azioneCalcolatrice") << QString("xcalc")
                                     << QString("Nessuna calcolatrice installata!");
    QTest::newRow("toolbar contacts") << QByteArray("azioneApriRubrica") << QString("gnome-contacts")
                                      << QString("Nessun programma per la rubrica installato!");
    QTest::newRow("menu contacts") << QByteArray("azioneRubrica") << QString("kaddressbook")
                                   << QString("Nessun programma per la rubrica installato!");
}

void TstNVStrumenti::desktopPrograms()
{
    QFETCH(QByteArray, comando);
    QFETCH(QString, installato);
    QFETCH(QString, mancante);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    QTemporaryDir bin;
    // Declared after the directory, so PATH is restored before the directory is removed. The
    // directory is still empty here, hence the warning at the first trigger.
    Percorso percorso(bin.path());
    FintoModale modale;
    NVFinestra finestra;
    azione(finestra, comando.constData())->trigger();
    QCOMPARE(modale.testi(), QStringList{mancante});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));

    // Drops the first warning, so that the check for no boxes speaks of the second trigger alone.
    modale.svuota();
    // The program turns up after the window was built and after a failed search, so the action has
    // to search again at each trigger.
    programmaFinto(bin.path(), installato);
    azione(finestra, comando.constData())->trigger();
    QVERIFY(modale.visti().isEmpty());
    // The script runs in its own process and may leave its mark after trigger() has returned, so
    // the check is repeated up to the limit.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(bin.path() + "/" + installato + ".avviato"), NVTest::limiteEvento);
}

// The manual of the working directory, through a stand-in xdg-open on the
// PATH (or none): opened, it brings no box; any failure brings one box that
// names the manual's file (%1), once the opener has ended, the window never
// waiting for it.
void TstNVStrumenti::manual_data()
{
    QTest::addColumn<QByteArray>("apritore"); // the script of xdg-open; none on the PATH when empty
    QTest::addColumn<bool>("manuale");
    QTest::addColumn<QString>("avviso");
    // Saves the first argument beside the script; printf adds no newline, so the file can be
    // compared whole with the path.
    const QByteArray apre = "printf '%s' \"$1\" > \"${0%/*}/aperto\"\n";
    // The %1 stays open here and is filled in the test, where the path under the working directory
    // is known.
    const QString senzaBrowser = "Nessun browser disponibile per aprire il manuale!\n%1";
    QTest::newRow("opened") << apre << true << QString();
    QTest::newRow("no manual") << apre << false << QString("Manuale non trovato!\n%1");
    // Here the opener starts and ends with a non-zero code, while in the next row it cannot start
    // at all; the user reads the same text in both cases.
    QTest::newRow("opener finds no browser") << QByteArray("exit 3\n") << true << senzaBrowser;
    QTest::newRow("no opener") << QByteArray() << true << senzaBrowser;
}

void TstNVStrumenti::manual()
{
    QFETCH(QByteArray, apritore);
    QFETCH(bool, manuale);
    QFETCH(QString, avviso);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    QTemporaryDir bin;
    if (!apritore.isEmpty()) {
        QFile file(bin.path() + "/xdg-open");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + apritore);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Percorso percorso(bin.path());
    const QString file = QDir::currentPath() + "/docs/it/index.html";
    // The manual must be there beforehand: remove() gives false for a missing file, which fails
    // the test.
    if (!manuale)
        QVERIFY(QFile::remove(file));
    FintoModale modale;
    NVFinestra finestra;
    azione(finestra, "azioneManuale")->trigger();
    // The opener's process is gone once its end has been heard.
    QTRY_VERIFY_WITH_TIMEOUT(finestra.findChildren<QProcess*>(Qt::FindDirectChildrenOnly).isEmpty(),
                             NVTest::limiteEvento);
    if (avviso.isEmpty()) {
        // Checked after the process is gone, since a warning may come as late as its end.
        QVERIFY(modale.visti().isEmpty());
        QFile aperto(bin.path() + "/aperto");
        QVERIFY(aperto.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(aperto.readAll()), file);
        return;
    }
    QCOMPARE(modale.testi(), QStringList{avviso.arg(file)});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
}

void TstNVStrumenti::quickSaleIgnoresSelectedRow()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVFinestra finestra;
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Pelletterie')");
    // Two articles, so that row 1, the second, exists to be selected; the supplier is inserted
    // first because both refer to it.
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, data) VALUES (1, 1, CURDATE()), (2, 1, CURDATE())");
    auto* scarico = finestra.findChild<NVScarico*>("scarico");
    scarico->visMagazzino();
    auto* tabella = scarico->tabella;
    tabella->selectRow(1);
    // Makes sure of the starting state: with nothing selected, the 0 expected later would prove
    // nothing.
    QCOMPARE(tabella->contaSelezionati(0), 1);
    // Both start values differ from the expected 0 and -1, so a reply that never runs fails the
    // checks.
    int selezionati = -1;
    int corrente = 0;
    // Selection and current row are taken while the dialog is open, which shows that they were
    // cleared before it came up.
    modale.rispondi([&](QDialog*) {
        selezionati = tabella->contaSelezionati(0);
        corrente = tabella->currentIndex().row();
        return static_cast<int>(QDialog::Rejected);
    });
    finestra.findChild<QWidget*>("mainMenu")->findChild<QPushButton*>("pulsanteCassaRapida")->click();
    QCOMPARE(modale.ultimo().classe, QString("NVDialogBCode"));
    QCOMPARE(selezionati, 0);
    // An invalid index has row -1: there is no current row left either.
    QCOMPARE(corrente, -1);
    // the start menu stays up
    QVERIFY(finestra.findChild<QWidget*>("mainMenu")->isVisibleTo(&finestra));
}

void TstNVStrumenti::purchasePriceStaysHiddenWithoutWarehouse()
{
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVFinestra finestra;
    QAction* prezzo = azione(finestra, "azionePrezzoAcquisto");
    // Answers the password box, whose text is the empty string in the list below; the refusal is
    // the second box.
    modale.rispondi(QDialog::Rejected);
    prezzo->setChecked(true);
    // a cancelled password keeps the prices hidden, so the action is unchecked again
    QCOMPARE(modale.testi(), QStringList({QString(), "Password errata, accesso negato!"}));
    QVERIFY(!prezzo->isChecked());
    QVERIFY(!finestra.passwordChecked());
}

void TstNVStrumenti::printWithoutSelection_data()
{
    QTest::addColumn<QString>("griglia");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("invoices") << QString("grigliaFat")
                              << QString("Nessuna fattura selezionata!\nSelezionare una fattura!");
    QTest::newRow("transport documents")
        << QString("grigliaBol")
        << QString("Nessuna documento di trasporto selezionato!\nSelezionare un documento di trasporto!");
}

void TstNVStrumenti::printWithoutSelection()
{
    QFETCH(QString, griglia);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(preparaDb(db));
    FintoModale modale;
    NVFinestra finestra;
    // Both screens use the same names for their table and print button, so the search starts from
    // the screen and not from the window.
    auto* schermata = finestra.findChild<QWidget*>(griglia);
    // Leaves the table without a current cell, whatever it had after loading.
    schermata->findChild<QTableWidget*>("tabella")->setCurrentCell(-1, -1);
    schermata->findChild<QPushButton*>("pulsanteStampa")->click();
    QCOMPARE(modale.testi(), QStringList{messaggio});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
}

// Q_OBJECT stands in a .cpp file, so the output of moc is included below, once the class is
// complete.
QTEST_MAIN(TstNVStrumenti)
#include "tst_nvstrumenti.moc"
