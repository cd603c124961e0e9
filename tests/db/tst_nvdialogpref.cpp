#include "FintoModale.h"
#include "NVDialogPref.h"
#include "NVPassword.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

namespace {

QLineEdit* edit(QDialog& d, const char* nome)
{
    return NVTest::campo(&d, QLatin1String(nome));
}

// What gets saved depends on the tab showing at that moment, so tests of the password or preview
// settings call `mostraTab` first.
void salva(QDialog& d)
{
    NVTest::clicca(&d, QStringLiteral("pulsanteSalva"));
}

// Indexes follow the order checked in `opensOnBackupTab`: 0 backup, 1 password change, 2 other
// settings.
void mostraTab(QDialog& d, int indice)
{
    NVTest::figlio<QTabWidget>(&d, "tab")->setCurrentIndex(indice);
}

// Answers a folder chooser with the given folder, noting where it started.
FintoModale::Azione scegli(const QString& cartella, QString* partenza = nullptr, QString* titolo = nullptr)
{
    // The action runs later, when the chooser opens. The folder is therefore captured by copy,
    // while `partenza` and `titolo` are copied only as pointers: the strings they point to must
    // still exist at the click.
    return [=](QDialog* d) {
        auto* f = qobject_cast<QFileDialog*>(d);
        // Has to be read before `setDirectory` below moves the chooser elsewhere.
        if (partenza)
            *partenza = f->directory().absolutePath();
        if (titolo)
            *titolo = f->windowTitle();
        f->setDirectory(cartella);
        f->selectFile(cartella);
        return static_cast<int>(QDialog::Accepted);
    };
}

// Needs the password tab to be the current one, or the button would save another tab's settings.
void cambiaPassword(QDialog& d, const QString& vecchia, const QString& nuova, const QString& verifica)
{
    edit(d, "editVecchiaPassword")->setText(vecchia);
    edit(d, "editNuovaPassword")->setText(nuova);
    edit(d, "editVerificaPassword")->setText(verifica);
    salva(d);
}

// Title expected on refusals and on a successful password change alike; a failed statement has the
// title "Errore" instead.
const QString avviso = QStringLiteral("Avviso");

} // namespace

// Qt Test runs the private slots as tests and takes the rows of one from the slot with the same
// name plus `_data`, so the two must be renamed together.
class TstNVDialogPref : public QObject
{
    Q_OBJECT

private slots:
    void opensOnBackupTab();
    void emptyBackupFolderRefused();
    void foldersRoundTrip_data();
    void foldersRoundTrip();
    void cancelledChooserKeepsFolder();
    void passwordChange_data();
    void passwordChange();
    void passwordTypedAgainAsOld();
    void legacyClearPasswordReplacedByHash();
    void passwordFailureShowsNoSecret();
    void onlyCurrentTabSaved();
    void anteprime_data();
    void anteprime();
    void missingRowNotReportedAsSaved();
};

// Looks at the dialog as constructed, before any `loadPref`.
void TstNVDialogPref::opensOnBackupTab()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVDialogPref d(nullptr);
    QCOMPARE(d.windowTitle(), QString("Impostazioni programma"));
    auto* tab = d.findChild<QTabWidget*>("tab");
    QCOMPARE(tab->currentIndex(), 0);
    QCOMPARE(tab->tabText(0), QString("Backup"));
    QCOMPARE(tab->tabText(1), QString("Cambio password"));
    QCOMPARE(tab->tabText(2), QString("Impostazioni varie"));
    // The paths can't be typed, which is why the other tests set them through the chooser buttons.
    for (const char* nome : {"editBackPath", "editMysqlPath", "editDataPath", "editDbPath"})
        QVERIFY(edit(d, nome)->isReadOnly());
    for (const char* nome : {"editVecchiaPassword", "editNuovaPassword", "editVerificaPassword"}) {
        QCOMPARE(edit(d, nome)->maxLength(), 255);
        QCOMPARE(edit(d, nome)->echoMode(), QLineEdit::Password);
    }
    QVERIFY(modale.visti().isEmpty());
}

void TstNVDialogPref::emptyBackupFolderRefused()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // Each filled column gets its own letter, so a column swapped or cleared by the refused save
    // would show up in the final "m||d|x".
    db.esegui("UPDATE pref_varie SET mysql_path='m', back_path='', data_path='d', db_path='x'");
    FintoModale modale;
    NVDialogPref d(nullptr);
    d.loadPref();
    salva(d);
    QCOMPARE(modale.testi(), QStringList{"Devi specificare la cartella per le copie di sicurezza!"});
    QCOMPARE(modale.ultimo().titolo, avviso);
    QCOMPARE(modale.ultimo().icona, QMessageBox::Warning);
    QCOMPARE(db.righe("SELECT mysql_path, back_path, data_path, db_path FROM pref_varie"), QStringList{"m||d|x"});
}

// The first row shows that only the backup folder is required. The others carry characters that
// matter inside an SQL string: the third name is the four characters a\'b, and putting a backslash
// before the apostrophe alone would give a\\'b, where the string ends too early.
void TstNVDialogPref::foldersRoundTrip_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("tutte");
    QTest::newRow("only the backup folder") << "copie" << false;
    QTest::newRow("apostrophe") << "l'archivio" << true;
    QTest::newRow("backslash and apostrophe") << "a\\'b" << true;
    QTest::newRow("blank and accent") << "copie di sicurezza è" << true;
}

void TstNVDialogPref::foldersRoundTrip()
{
    QFETCH(QString, nome);
    QFETCH(bool, tutte);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString base = db.cartella() + "/" + nome;
    // The order here is that of the columns in the SELECT further down; the joined list is
    // compared with the row as it stands.
    const QStringList cartelle{base + "/back", base + "/mysql", base + "/dati", base + "/db"};
    for (const QString& c : cartelle)
        QVERIFY(QDir().mkpath(c));
    FintoModale modale;
    NVDialogPref d(nullptr);
    d.loadPref();
    QString titolo;
    modale.rispondi(scegli(cartelle[0], nullptr, &titolo));
    d.findChild<QPushButton*>("pulsanteBackPath")->click();
    QCOMPARE(titolo, QString("Scegli la cartella dove mettere le copie di sicurezza."));
    if (tutte) {
        modale.rispondi(scegli(cartelle[1]));
        d.findChild<QPushButton*>("pulsanteMysqlPath")->click();
        modale.rispondi(scegli(cartelle[2]));
        d.findChild<QPushButton*>("pulsanteDataPath")->click();
        modale.rispondi(scegli(cartelle[3]));
        d.findChild<QPushButton*>("pulsanteDbPath")->click();
    }
    QCOMPARE(edit(d, "editBackPath")->text(), cartelle[0]);
    salva(d);
    QCOMPARE(modale.testi().last(), QString("Impostazioni di backup salvate!"));
    // With only the first folder chosen the other three columns stay empty, hence the three bare
    // separators.
    const QString atteso = tutte ? cartelle.join("|") : cartelle[0] + "|||";
    QCOMPARE(db.righe("SELECT back_path, mysql_path, data_path, db_path FROM pref_varie"), QStringList{atteso});

    // A second dialog can know the folders only from the database, not from what the first one
    // still has in its fields.
    NVDialogPref altro(nullptr);
    altro.loadPref();
    QCOMPARE(edit(altro, "editBackPath")->text(), cartelle[0]);
    QCOMPARE(edit(altro, "editDbPath")->text(), tutte ? cartelle[3] : QString());
}

// The chooser starts from the saved folder, and rejecting it leaves the field as it was rather
// than emptying it.
void TstNVDialogPref::cancelledChooserKeepsFolder()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString cartella = db.cartella() + "/scelta";
    QVERIFY(QDir().mkpath(cartella));
    db.esegui("UPDATE pref_varie SET back_path='" + cartella.toLatin1() + "'");
    FintoModale modale;
    NVDialogPref d(nullptr);
    d.loadPref();
    QString partenza;
    modale.rispondi([&](QDialog* dialogo) {
        partenza = qobject_cast<QFileDialog*>(dialogo)->directory().absolutePath();
        return static_cast<int>(QDialog::Rejected);
    });
    d.findChild<QPushButton*>("pulsanteBackPath")->click();
    QCOMPARE(partenza, cartella);
    QCOMPARE(edit(d, "editBackPath")->text(), cartella);
}

void TstNVDialogPref::passwordChange_data()
{
    QTest::addColumn<QString>("vecchia");
    QTest::addColumn<QString>("nuova");
    QTest::addColumn<QString>("verifica");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<bool>("cambiata");
    // Both the old password and the confirmation are wrong here: the message shows that the old
    // one is checked first.
    QTest::newRow("wrong old, new ones differ") << "sbagliata"
                                                << "abcdef"
                                                << "abcdeg"
                                                << "Vecchia password errata!" << false;
    // The stored password is "norvel"; upper and lower case count.
    QTest::newRow("old in other case") << "NORVEL"
                                       << "abcdef"
                                       << "abcdef"
                                       << "Vecchia password errata!" << false;
    QTest::newRow("new ones differ") << "norvel"
                                     << "abcdef"
                                     << "abcdeg"
                                     << "La nuova password non corrisponde con\nla password di verifica!" << false;
    // This row and the next fix the limit from both sides: five characters are refused, six
    // accepted.
    QTest::newRow("five characters") << "norvel"
                                     << "abcde"
                                     << "abcde"
                                     << "La nuova password inserita è troppo corta.\nInserisci una password di "
                                        "minimo 6 caratteri!"
                                     << false;
    QTest::newRow("six characters") << "norvel"
                                    << "abcdef"
                                    << "abcdef"
                                    << "Password cambiata con successo!" << true;
    QTest::newRow("apostrophe and backslash") << "norvel"
                                              << "a'b\\c'd"
                                              << "a'b\\c'd"
                                              << "Password cambiata con successo!" << true;
}

void TstNVDialogPref::passwordChange()
{
    QFETCH(QString, vecchia);
    QFETCH(QString, nuova);
    QFETCH(QString, verifica);
    QFETCH(QString, messaggio);
    QFETCH(bool, cambiata);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString prima = db.valore("SELECT password FROM pref_varie").testo();
    // Makes sure the starting password is already a hash; a clear one is the case of
    // `legacyClearPasswordReplacedByHash`.
    QVERIFY(NVPassword::isCifrata(prima));
    FintoModale modale;
    NVDialogPref d(nullptr);
    mostraTab(d, 1);
    cambiaPassword(d, vecchia, nuova, verifica);
    QCOMPARE(modale.testi(), QStringList{messaggio});
    QCOMPARE(modale.ultimo().titolo, avviso);
    const QString dopo = db.valore("SELECT password FROM pref_varie").testo();
    if (cambiata) {
        QVERIFY(NVPassword::isCifrata(dopo));
        QVERIFY(NVPassword::verifica(nuova, dopo));
        QVERIFY(!NVPassword::verifica(vecchia, dopo));
        // Searches the whole row, so the new password can't have been left readable in some other
        // column.
        for (const QString& riga : db.righe("SELECT * FROM pref_varie"))
            QVERIFY(!riga.contains(nuova));
        QVERIFY(edit(d, "editVecchiaPassword")->text().isEmpty());
        QVERIFY(edit(d, "editNuovaPassword")->text().isEmpty());
        QVERIFY(edit(d, "editVerificaPassword")->text().isEmpty());
    } else {
        // A refusal touches neither the row nor the fields, and the user can correct just the
        // wrong one.
        QCOMPARE(dopo, prima);
        QCOMPARE(edit(d, "editVecchiaPassword")->text(), vecchia);
        QCOMPARE(edit(d, "editNuovaPassword")->text(), nuova);
        QCOMPARE(edit(d, "editVerificaPassword")->text(), verifica);
    }
}

// The second change succeeds only if the first hashed exactly the characters typed. Had the
// apostrophe or the backslash been altered on the way, the second message would be "Vecchia
// password errata!".
void TstNVDialogPref::passwordTypedAgainAsOld()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    FintoModale modale;
    NVDialogPref d(nullptr);
    mostraTab(d, 1);
    const QString prima = "D'Am\\ico";
    cambiaPassword(d, "norvel", prima, prima);
    cambiaPassword(d, prima, "seconda", "seconda");
    QCOMPARE(modale.testi(), (QStringList{"Password cambiata con successo!", "Password cambiata con successo!"}));
    QVERIFY(NVPassword::verifica("seconda", db.valore("SELECT password FROM pref_varie").testo()));
}

void TstNVDialogPref::legacyClearPasswordReplacedByHash()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // Puts a clear password in the row: it must still be accepted as the old one, and the change
    // must leave a hash in its place.
    db.esegui("UPDATE pref_varie SET password='vecchia1'");
    FintoModale modale;
    NVDialogPref d(nullptr);
    mostraTab(d, 1);
    cambiaPassword(d, "vecchia1", "nuova12", "nuova12");
    QCOMPARE(modale.testi(), QStringList{"Password cambiata con successo!"});
    const QString dopo = db.valore("SELECT password FROM pref_varie").testo();
    QVERIFY(NVPassword::isCifrata(dopo));
    QVERIFY(NVPassword::verifica("nuova12", dopo));
}

void TstNVDialogPref::passwordFailureShowsNoSecret()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // Lets reads through and makes only the write fail, so the old password is accepted and the
    // error comes at the update.
    db.esegui("CREATE TRIGGER rifiuta BEFORE UPDATE ON pref_varie FOR EACH ROW "
              "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='aggiornamento rifiutato'");
    FintoModale modale;
    modale.attendiErrore();
    NVDialogPref d(nullptr);
    mostraTab(d, 1);
    // the log tells the server's reason, never the statement with the hash
    QTest::failOnWarning(QRegularExpression("pref_varie|password"));
    // Besides silencing the warning, this fails the test if the exact text is never logged.
    QTest::ignoreMessage(QtWarningMsg, "Norvel: istruzione non eseguita (aggiornamento rifiutato): "
                                       "(istruzione riservata)");
    cambiaPassword(d, "norvel", "segreta", "segreta");
    QCOMPARE(modale.testi(), QStringList{NVTest::queryErrata});
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    // Unlike a refusal for wrong input, a failed statement empties the new password field.
    QVERIFY(edit(d, "editNuovaPassword")->text().isEmpty());
    QVERIFY(NVPassword::verifica("norvel", db.valore("SELECT password FROM pref_varie").testo()));
}

// Leaves unsaved changes on the first and third tabs, then presses save on the second.
void TstNVDialogPref::onlyCurrentTabSaved()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString cartella = db.cartella();
    FintoModale modale;
    NVDialogPref d(nullptr);
    d.loadPref();
    modale.rispondi(scegli(cartella));
    d.findChild<QPushButton*>("pulsanteBackPath")->click();
    d.findChild<QCheckBox*>("checkAnteprime")->setChecked(false);
    // Forgets what was recorded for the chooser, so that the comparison below sees the password
    // message alone.
    modale.svuota();
    mostraTab(d, 1);
    cambiaPassword(d, "sbagliata", "", "");
    QCOMPARE(modale.testi(), QStringList{"Vecchia password errata!"});
    QCOMPARE(db.righe("SELECT back_path, usepreview FROM pref_varie"), QStringList{"|1"});

    // a later opening shows, and saves, the tab last used
    d.reject();
    // Loading again drops the folder that was never saved, but leaves the current tab and the
    // typed old password alone.
    d.loadPref();
    QCOMPARE(d.findChild<QTabWidget*>("tab")->currentIndex(), 1);
    QCOMPARE(edit(d, "editVecchiaPassword")->text(), QString("sbagliata"));
    QVERIFY(edit(d, "editBackPath")->text().isEmpty());
}

// Only "1" ticks the box; an empty or unknown value counts as no.
void TstNVDialogPref::anteprime_data()
{
    QTest::addColumn<QString>("memorizzato");
    QTest::addColumn<bool>("spuntata");
    QTest::newRow("one") << "1" << true;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("other") << "s" << false;
}

void TstNVDialogPref::anteprime()
{
    QFETCH(QString, memorizzato);
    QFETCH(bool, spuntata);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    db.esegui("UPDATE pref_varie SET usepreview='" + memorizzato.toLatin1() + "'");
    FintoModale modale;
    NVDialogPref d(nullptr);
    d.loadPref();
    auto* check = d.findChild<QCheckBox*>("checkAnteprime");
    QCOMPARE(check->isChecked(), spuntata);
    mostraTab(d, 2);
    salva(d);
    // In the "zero" row the save writes the value already there. MySQL by default counts such an
    // update as zero changed rows, which must not be mistaken for a missing row.
    QCOMPARE(modale.testi(), QStringList{"Impostazioni varie salvate!"});
    QCOMPARE(db.valore("SELECT usepreview FROM pref_varie"), QString(spuntata ? "1" : "0"));
    // Saves the opposite value from the same open dialog, so both "1" and "0" get written whatever
    // the row started with.
    check->setChecked(!spuntata);
    salva(d);
    QCOMPARE(db.valore("SELECT usepreview FROM pref_varie"), QString(spuntata ? "0" : "1"));
}

// An UPDATE that matches no row is no error for the server, so success can't be judged by the lack
// of an error. Loading without the row gives an empty folder and an unticked box.
void TstNVDialogPref::missingRowNotReportedAsSaved()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    db.esegui("DELETE FROM pref_varie");
    FintoModale modale;
    NVDialogPref d(nullptr);
    d.loadPref();
    QVERIFY(edit(d, "editBackPath")->text().isEmpty());
    QVERIFY(!d.findChild<QCheckBox*>("checkAnteprime")->isChecked());
    mostraTab(d, 2);
    salva(d);
    QCOMPARE(modale.testi(),
             QStringList{"Impostazioni del programma non trovate nel database!\nNessuna modifica è stata salvata."});
}

// Widgets need a `QApplication`, which this macro creates; the guiless variant would not do.
QTEST_MAIN(TstNVDialogPref)
#include "tst_nvdialogpref.moc"
