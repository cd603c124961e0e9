/*
 * Tests the main window of a Qt desktop program by building a real NVFinestra against a test
 * database and the config.cfg in the current folder. The window runs its dialogs during
 * construction, so a test first prepares the database and the file, then queues answers in
 * FintoModale, and only then declares the window. Answers are used in the order they were queued,
 * and the boxes met are recorded for comparison. The checks then look at three places: the
 * recorded boxes, the bytes of config.cfg, and the rows or named locks seen through NVTestDb.
 * Later tests cover the window's layout, its blocked menus and the ways of leaving it.
 */
#include "FintoModale.h"
#include "NVAzienda.h"
#include "NVBarra.h"
#include "NVDialogSetup.h"
#include "NVFinestra.h"
#include "NVLimiteFile.h"
#include "NVMainMenu.h"
#include "NVPortaChiusa.h"
#include "NVRigheRegistro.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <optional>

namespace {

const QString domandaUscita = "Vuoi veramente uscire dal programma?";
// Compared whole with the text of the recorded box, line break included, by both tests that start
// without a company.
const QString richiestaAzienda =
    "Prima di potere usare il programma è necessario inserire\ni dati della tua azienda nel modulo sottostante.";

// Answers the settings dialog as a user would: types the five settings and
// presses "Salva impostazioni".
FintoModale::Azione salva(const NVImpostazioni& imp)
{
    // The settings are captured by value because the action runs later, while the window is being
    // built, when a reference to a temporary argument would already dangle.
    return [imp](QDialog* d) {
        d->findChild<QLineEdit*>("editServerAddr")->setText(QString::fromLatin1(imp.serverAddr));
        d->findChild<QLineEdit*>("editServerPort")->setText(QString::fromLatin1(imp.serverPort));
        d->findChild<QLineEdit*>("editUserLog")->setText(QString::fromLatin1(imp.userLog));
        d->findChild<QLineEdit*>("editUserPwd")->setText(QString::fromLatin1(imp.userPwd));
        d->findChild<QLineEdit*>("editDbName")->setText(QString::fromLatin1(imp.dbName));
        // -1 is neither Accepted (1) nor Rejected (0), so if the click does not end the dialog the
        // caller gets -1 back instead of a plausible result.
        d->setResult(-1);
        d->show();
        d->findChild<QPushButton*>("pulsanteSalva")->click();
        return d->result();
    };
}

// Returns the fields in a fixed order that the tests index by number: 0 address, 1 port, 2 user, 3
// password, 4 database name.
QStringList campiDialogo(QDialog* d)
{
    QStringList campi;
    for (const char* nome : {"editServerAddr", "editServerPort", "editUserLog", "editUserPwd", "editDbName"})
        campi << d->findChild<QLineEdit*>(nome)->text();
    return campi;
}

// Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
// with the expected bytes fails in either case.
QByteArray leggiConfig()
{
    QFile file("config.cfg");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the exact bytes expected in the file: five tag lines, each followed by its value on a
// line of its own, with a final newline. Values go in untrimmed, so a trailing blank in an address
// counts in the comparison.
QByteArray configAttesa(const NVImpostazioni& imp)
{
    return "[SERVER_ADDR]\n" + imp.serverAddr + "\n[SERVER_PORT]\n" + imp.serverPort + "\n[USER_LOG]\n" + imp.userLog +
           "\n[USER_PWD]\n" + imp.userPwd + "\n[DB_NAME]\n" + imp.dbName + "\n";
}

// IS_USED_LOCK gives the connection id of the holder, or NULL when the name is free, so callers
// compare the result with NVCampoLetto::nullo(). The lock name is the database name plus a suffix
// such as ".bolle", which keeps the locks of different databases apart.
NVCampoLetto lockUsato(NVTestDb& db, const char* suffisso)
{
    return db.valore("SELECT IS_USED_LOCK('" + db.nome().toLatin1() + suffisso + "')");
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table for the test of
// the same name, which then runs once per row. Each test builds its own NVTestDb, so none relies
// on rows left by another.
class TstNVFinestra : public QObject
{
    Q_OBJECT

private slots:
    void primoAvvio();
    void impostazioniRifiutate();
    void impostazioniNonSalvate();
    void impostazioniIlleggibili();
    void impostazioniResePrivate();
    void uscitaDalleImpostazioni_data();
    void uscitaDalleImpostazioni();
    void versione_data();
    void versione();
    void finestraPronta();
    void disposizione();
    void riparazioni_data();
    void riparazioni();
    void riparazioniConArchivioOccupato();
    void primaAccensione_data();
    void primaAccensione();
    void chiusura_data();
    void chiusura();
    void esci_data();
    void esci();
};

// Covers two starts in a row: the first has no config.cfg and must ask for the settings and create
// the tables, the second must find everything in place.
void TstNVFinestra::primoAvvio()
{
    // The first dialog is expected to propose this object's port number as its default, which is
    // what the comparison of the shown fields relies on.
    const NVPortaChiusa porta;
    NVTestDb db(false);
    db.installaFile();
    QFile::remove("config.cfg");
    {
        // The block ends the first window and its FintoModale before the second start, so the
        // boxes recorded later belong to the second window alone.
        FintoModale modale;
        QStringList mostrati;
        modale.rispondi([&](QDialog* d) {
            mostrati = campiDialogo(d);
            return salva(db.impostazioni())(d);
        });
        NVFinestra finestra;
        QVERIFY(finestra.isAvviato());
        // mid(1) leaves out the proposed server address and compares the other four defaults, the
        // password being empty.
        QCOMPARE(mostrati.mid(1), QStringList({QString::fromLatin1(porta.numero()), "root", "", "norvel"}));
        // Two boxes in this order: the settings dialog, recorded with an empty text, and then the
        // request for the company data, since the new aziende table has no row yet.
        QCOMPARE(modale.testi(), QStringList({"", richiestaAzienda}));
        QCOMPARE(modale.visti().first().titolo, QString("Settaggi programma"));
    }
    QCOMPARE(leggiConfig(), configAttesa(db.impostazioni()));
    QCOMPARE(db.valore("SELECT norvel FROM db"), QString("Norvel!"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM pref_varie"), QString("1"));

    // Second start: the mark is found, nothing is created or asked again.
    db.esegui("INSERT INTO aziende (aziendaID, nome) VALUES (1, 'Calzature Rossi')");
    // This row is a witness: had the second start created the tables again, the count below would
    // not be 1. In the same way a count of 2 in pref_varie would show that the initial rows were
    // inserted twice.
    db.esegui("INSERT INTO clienti (nome) VALUES ('Bianchi')");
    FintoModale modale;
    NVFinestra finestra;
    QVERIFY(finestra.isAvviato());
    QVERIFY(modale.visti().isEmpty());
    QCOMPARE(db.valore("SELECT COUNT(*) FROM clienti"), QString("1"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM pref_varie"), QString("1"));
    QCOMPARE(leggiConfig(), configAttesa(db.impostazioni()));
}

// Follows two refusals. The file holds port 1, so a first dialog appears; it is answered with
// settings that still fail, so a second one appears, and only its answer lets the program start.
void TstNVFinestra::impostazioniRifiutate()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    NVImpostazioni sbagliate = db.impostazioni();
    sbagliate.serverPort = "1";
    QFile config("config.cfg");
    QVERIFY(config.open(QIODevice::WriteOnly));
    sbagliate.scrivi(config);
    // Closing flushes the buffered text to disk; without it the window could read an empty or
    // partial file.
    config.close();

    NVImpostazioni ancoraSbagliate = sbagliate;
    // The trailing blank is deliberate: it must survive being saved, read back and shown in the
    // second dialog.
    ancoraSbagliate.serverAddr = "127.0.0.2 ";
    FintoModale modale;
    QList<QStringList> mostrati;
    QByteArray fileRiscritto;
    modale.rispondi([&](QDialog* d) {
        mostrati << campiDialogo(d);
        return salva(ancoraSbagliate)(d);
    });
    modale.rispondi([&](QDialog* d) {
        mostrati << campiDialogo(d);
        // The file has to be read here, between the two saves, because the answer returned on the
        // next line replaces its content with the right settings.
        fileRiscritto = leggiConfig();
        return salva(db.impostazioni())(d);
    });
    NVFinestra finestra;
    QVERIFY(finestra.isAvviato());
    QCOMPARE(mostrati.size(), 2);
    QCOMPARE(mostrati[0][1], QString("1"));
    // Filled from the rewritten file, blanks included.
    QCOMPARE(mostrati[1][0], QString("127.0.0.2 "));
    QCOMPARE(mostrati[1][1], QString("1"));
    QCOMPARE(mostrati[1][4], db.nome());
    QCOMPARE(fileRiscritto, configAttesa(ancoraSbagliate));
    QCOMPARE(leggiConfig(), configAttesa(db.impostazioni()));
}

// Settings that cannot be written (the disk refuses the file) leave
// config.cfg as it was; the user is told, and the dialog comes back with
// the settings the file still holds.
void TstNVFinestra::impostazioniNonSalvate()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    NVImpostazioni sbagliate = db.impostazioni();
    sbagliate.serverPort = "1";
    QFile config("config.cfg");
    QVERIFY(config.open(QIODevice::WriteOnly));
    sbagliate.scrivi(config);
    config.close();

    // Longer than the disk takes, room left for the lock beside the file.
    NVImpostazioni lunghe = db.impostazioni();
    lunghe.userPwd = QByteArray(NVImpostazioni::lunghezzaMassima, 'p');
    lunghe.dbName = QByteArray(NVImpostazioni::lunghezzaMassima, 'd');
    // An optional, so that the limit on file size starts and ends inside the answers. If it held
    // from the beginning it would also cover the rest of the start, and if it were never lifted
    // the last save would fail too.
    std::optional<NVLimiteFile> discoPieno;
    FintoModale modale;
    QByteArray fileDopo;
    QStringList mostrati;
    modale.rispondi([&](QDialog* d) {
        discoPieno.emplace(512);
        return salva(lunghe)(d);
    });
    modale.rispondi([&](QDialog*) {
        // The limit is lifted while the warning box is up, before the third answer has to save for
        // real. The file is read now because that later save overwrites it.
        discoPieno.reset();
        fileDopo = leggiConfig();
        return int(QMessageBox::Ok);
    });
    modale.rispondi([&](QDialog* d) {
        mostrati = campiDialogo(d);
        return salva(db.impostazioni())(d);
    });
    // Has to be registered before the window is built. Besides silencing the warning, it makes the
    // test fail if the message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("config.cfg non aggiornato"));
    NVFinestra finestra;
    QVERIFY(finestra.isAvviato());
    QCOMPARE(modale.visti().size(), 3);
    QCOMPARE(modale.visti()[1].titolo, QString("Avviso"));
    QCOMPARE(modale.visti()[1].testo,
             QString("Impossibile salvare le impostazioni nel file config.cfg: il file resta com'era."));
    QCOMPARE(fileDopo, configAttesa(sbagliate));
    // The fields must hold what the file has, port "1" included, and not the long password and
    // database name typed just before.
    QCOMPARE(mostrati,
             (QStringList{QString::fromLatin1(sbagliate.serverAddr), "1", QString::fromLatin1(sbagliate.userLog),
                          QString::fromLatin1(sbagliate.userPwd), db.nome()}));
    QCOMPARE(leggiConfig(), configAttesa(db.impostazioni()));
}

// A config.cfg the program cannot read (a folder of that name, which no
// user reads) holds settings it never saw: the settings dialog says so,
// naming the file, with nothing filled in; settings saved from it are not
// written over it, and the user is told; the dialog comes back saying why,
// and the program can be left. The file is as it was, no server was tried,
// and the log names the file.
void TstNVFinestra::impostazioniIlleggibili()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    // The file has to go first, since mkdir fails when the name is already taken.
    QVERIFY(QFile::remove("config.cfg"));
    QVERIFY(QDir().mkdir("config.cfg"));
    const QString percorso = QDir::current().filePath("config.cfg");
    const QString motivo =
        "Il file delle impostazioni config.cfg nella cartella " + QDir::currentPath() + " non si può leggere: ";
    FintoModale modale;
    QStringList motivi;
    QList<QStringList> mostrati;
    // Another box in the dialog's place is left, and told by the
    // comparisons below.
    modale.rispondi([&](QDialog* d) {
        auto* dialogo = qobject_cast<NVDialogSetup*>(d);
        if (!dialogo)
            return int(QDialog::Rejected);
        motivi << dialogo->getMotivo();
        mostrati << campiDialogo(d);
        return salva(db.impostazioni())(d);
    });
    // Answers the warning that follows the failed save; it stands between the two settings dialogs
    // in the queue.
    modale.rispondi(QMessageBox::Ok);
    modale.rispondi([&](QDialog* d) {
        auto* dialogo = qobject_cast<NVDialogSetup*>(d);
        if (!dialogo)
            return int(QDialog::Rejected);
        motivi << dialogo->getMotivo();
        d->setResult(-1);
        d->show();
        d->findChild<QPushButton*>("pulsanteEsci")->click();
        return d->result();
    });
    NVRigheRegistro registro;
    {
        NVFinestra finestra;
        QVERIFY(!finestra.isAvviato());
    }
    QCOMPARE(modale.visti().size(), 3);
    QCOMPARE(modale.visti()[0].titolo, QString("Settaggi programma"));
    QCOMPARE(modale.visti()[1].titolo, QString("Avviso"));
    QCOMPARE(modale.visti()[1].testo,
             QString("Impossibile salvare le impostazioni nel file config.cfg: il file resta com'era."));
    QCOMPARE(modale.visti()[2].titolo, QString("Settaggi programma"));
    QCOMPARE(motivi.size(), 2);
    for (const QString& m : motivi)
        QVERIFY2(m.startsWith(motivo), qPrintable(m));
    // QStringList(5) is five empty strings, so not even the defaults proposed on a first start may
    // appear here. The outer list has one entry because only the first answer records the fields.
    QCOMPARE(mostrati, QList<QStringList>{QStringList(5)});
    QVERIFY(QFileInfo(percorso).isDir());
    // The pattern with Hidden would also list a temporary or lock file left beside config.cfg, so
    // the folder itself must be the only match.
    QCOMPARE(QDir(QDir::currentPath()).entryList({"config.cfg*"}, QDir::AllEntries | QDir::Hidden),
             QStringList{"config.cfg"});
    QVERIFY(!registro
                 .righe(QRegularExpression("^Norvel: file delle impostazioni " + QRegularExpression::escape(percorso) +
                                           " non leggibile: "))
                 .isEmpty());
    // Exactly one line is wanted, for the single attempt to save. The message about reading,
    // checked above, may appear more than once.
    QCOMPARE(registro
                 .righe(QRegularExpression("^Norvel: file " + QRegularExpression::escape("config.cfg") +
                                           " non aggiornato, resta com'era: non si può leggere$"))
                 .size(),
             1);
    // A failed connection would leave a line in the log, so an empty list shows that the typed
    // settings were not tried when they could not be stored.
    QCOMPARE(registro.righe(QRegularExpression("connessione non riuscita")), QStringList());
}

// A config.cfg that other users of the computer may read is made private
// before anything reads it, with one message, and the program starts; the
// next start finds it private and says nothing.
void TstNVFinestra::impostazioniResePrivate()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    const QFile::Permissions altri = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther;
    // Opens the file to the group for reading and writing and to others for reading, while the
    // owner keeps both rights.
    QVERIFY(QFile::setPermissions("config.cfg", QFile::ReadOwner | QFile::WriteOwner | altri));
    {
        FintoModale modale;
        NVFinestra finestra;
        QVERIFY(finestra.isAvviato());
        QCOMPARE(modale.testi(),
                 QStringList({"Il file delle impostazioni config.cfg, che contiene la password del database,\nera "
                              "leggibile da altri utenti di questo computer.\nOra può leggerlo e modificarlo solo il "
                              "suo proprietario."}));
        QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    }
    // The mask joins the three bits set above with the other three, covering all the group and
    // other permissions, and none of them may remain.
    QCOMPARE(QFile::permissions("config.cfg") & (altri | QFile::ExeGroup | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    QCOMPARE(leggiConfig(), configAttesa(db.impostazioni()));
    FintoModale modale;
    NVFinestra seconda;
    QVERIFY(seconda.isAvviato());
    QVERIFY(modale.visti().isEmpty());
}

// The number chooses the way out in the test: 0 clicks the button, 1 presses Esc, 2 closes the
// dialog's window.
void TstNVFinestra::uscitaDalleImpostazioni_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("Esci dal programma") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close button") << 2;
}

void TstNVFinestra::uscitaDalleImpostazioni()
{
    QFETCH(int, modo);
    NVTestDb db;
    NVImpostazioni sbagliate = db.impostazioni();
    sbagliate.serverPort = "1";
    QFile config("config.cfg");
    QVERIFY(config.open(QIODevice::WriteOnly));
    sbagliate.scrivi(config);
    config.close();

    FintoModale modale;
    // The starting value tells failures apart: -2 means the answer never ran, -1 that the dialog
    // ran but was not closed, and 0 is the expected Rejected.
    int esito = -2;
    modale.rispondi([&](QDialog* d) {
        d->setResult(-1);
        // The dialog must be visible for the last case, as QDialog turns a close event into a
        // rejection only while it is shown.
        d->show();
        if (modo == 0)
            d->findChild<QPushButton*>("pulsanteEsci")->click();
        else if (modo == 1)
            QTest::keyClick(d, Qt::Key_Escape);
        else
            d->close();
        esito = d->result();
        return esito;
    });
    NVFinestra finestra;
    QCOMPARE(esito, int(QDialog::Rejected));
    QVERIFY(!finestra.isAvviato());
    QCOMPARE(modale.visti().size(), 1);
    QCOMPARE(leggiConfig(), configAttesa(sbagliate));
    QCOMPARE(
        db.valore("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='" + db.nome().toLatin1() + "'"),
        QString("0"));
}

// An empty errore means that the program must start.
void TstNVFinestra::versione_data()
{
    QTest::addColumn<QString>("versione");
    QTest::addColumn<QString>("errore");
    QTest::newRow("0.9") << "0.9"
                         << "";
    QTest::newRow("1.0") << "1.0"
                         << "";
    // The message prints versions with one decimal, so 1.01 reads as 1.0 and 2 as 2.0. The refusal
    // of 1.01 shows that the check works on the stored value and not on the printed one. A lower
    // version, 0.9, is accepted.
    QTest::newRow("1.01")
        << "1.01"
        << "Versione del database errata! Necessaria 1.0 attuale 1.0.\nNon posso avviare il programma!";
    QTest::newRow("2") << "2"
                       << "Versione del database errata! Necessaria 1.0 attuale 2.0.\nNon posso avviare il programma!";
}

void TstNVFinestra::versione()
{
    QFETCH(QString, versione);
    QFETCH(QString, errore);
    NVTestDb db;
    QVERIFY(db.pronto());
    // The column becomes text so that a value such as "1.01" is stored exactly as the row gives
    // it.
    db.esegui("ALTER TABLE db MODIFY ver VARCHAR(10) NOT NULL DEFAULT ''");
    db.esegui("UPDATE db SET ver='" + versione.toLatin1() + "'");
    FintoModale modale;
    if (!errore.isEmpty())
        modale.attendiErrore();
    NVFinestra finestra;
    QCOMPARE(finestra.isAvviato(), errore.isEmpty());
    if (errore.isEmpty()) {
        QVERIFY(modale.visti().isEmpty());
        return;
    }
    QCOMPARE(modale.visti().size(), 1);
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    QCOMPARE(modale.ultimo().icona, QMessageBox::Critical);
    QCOMPARE(modale.ultimo().testo, errore);
    // After a refusal the window object exists but has no menu bar, so code that uses it must
    // check isAvviato() first.
    QCOMPARE(finestra.findChild<QMenuBar*>("barraMenu"), nullptr);
}

void TstNVFinestra::finestraPronta()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    FintoModale modale;
    NVFinestra finestra;
    QVERIFY(finestra.isAvviato());
    QCOMPARE(finestra.windowTitle(), QString("Norvel! 1.0.0"));
    // The state is already set before show(), and the check after it confirms that the window
    // really opens maximised.
    QVERIFY(finestra.windowState() & Qt::WindowMaximized);
    finestra.show();
    QVERIFY(finestra.isMaximized());

    QStringList titoli;
    for (QAction* a : finestra.findChild<QMenuBar*>("barraMenu")->actions())
        titoli << a->text();
    QCOMPARE(titoli, QStringList({"&Archivio", "&Visualizza", "&Magazzino", "Articoli", "Servizi", "&Statistiche",
                                  "&Impostazioni", "&Attrezzi", "&?"}));
    // The bar has a fixed width of 3000 whatever the size of the window; the toolbar below works
    // the same way with 5000.
    QCOMPARE(finestra.findChild<QMenuBar*>("barraMenu")->geometry(), QRect(0, 0, 3000, 20));
    for (const char* nome : {"azioneStampaEtichette", "azioneStampaMagazzino", "azionePrezzoAcquisto"})
        QVERIFY2(!finestra.findChild<QAction*>(nome)->isEnabled(), nome);
    QVERIFY(!finestra.findChild<QAction*>("azionePrezzoAcquisto")->isChecked());
    QCOMPARE(finestra.findChild<QAction*>("azioneNuovoFornitore")->shortcut(), QKeySequence("Ctrl+F"));
    QCOMPARE(finestra.findChild<QAction*>("azioneNuovaScadenza")->shortcut(), QKeySequence("Ctrl+S"));
    // Ctrl+S must belong to one action only: Qt treats a shortcut shared by two enabled actions as
    // ambiguous and triggers neither.
    QVERIFY(finestra.findChild<QAction*>("azioneMagazzino")->shortcut() != QKeySequence("Ctrl+S"));

    auto* attrezzi = finestra.findChild<QToolBar*>("barraAttrezzi");
    QCOMPARE(attrezzi->geometry(), QRect(100, 20, 5000, 40));
    QVERIFY(attrezzi->findChild<QLabel*>("orologio"));
    QCOMPARE(attrezzi->actions().size(), 7);
    QVERIFY(finestra.mainMenu->isVisible());
    QVERIFY(finestra.barra->pulsanteEsci->isVisible());
    QVERIFY(!finestra.barra->pulsanteMenuPrincipale->isVisible());
    QVERIFY(!finestra.sqlLock->isConnesso());
    QVERIFY(modale.visti().isEmpty());
}

// The screens that lay themselves out follow the size the window really has,
// maximised or not: they end at its bottom edge (their layouts keep 50
// pixels of the height they get for a window frame, which the window adds).
// The window never gets smaller than 800x550; the start menu, the section
// bar and the toolbar never move.
void TstNVFinestra::disposizione()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    // The search grids, the warehouse and the statistics end 9 pixels below
    // the window's bottom edge (their last widget 50 pixels above the bottom
    // of their own rectangle), the forms with a bottom bar exactly on it.
    auto griglie = [&] {
        // Geometries are read again at each call, so the same lambda serves after every resize.
        // Five equal rectangles are expected, one for each name.
        QList<QRect> elenco;
        for (const char* nome : {"grigliaFor", "grigliaTipoArt", "grigliaOpt", "scarico", "stat"})
            elenco << finestra.findChild<QWidget*>(nome)->geometry();
        return elenco;
    };
    auto moduli = [&] {
        QList<QRect> elenco;
        for (const char* nome : {"moduloFattura", "carico"})
            elenco << finestra.findChild<QWidget*>(nome)->geometry();
        return elenco;
    };
    QVERIFY(finestra.isMaximized());
    const QSize massima = finestra.size();
    // If the maximised size were equal to the minimum, the checks below could not tell a layout
    // that follows the window from a fixed one.
    QVERIFY(massima != QSize(800, 550));
    QCOMPARE(griglie(), QList<QRect>(5, QRect(0, 61, massima.width(), massima.height() - 20)));
    QCOMPARE(moduli(), QList<QRect>(2, QRect(0, 61, massima.width(), massima.height() - 61)));

    finestra.showNormal();
    finestra.resize(1000, 700);
    // The window system applies a resize asynchronously, so the size is awaited before the
    // children are measured.
    QTRY_VERIFY_WITH_TIMEOUT(!finestra.isMaximized() && finestra.size() == QSize(1000, 700), NVTest::limiteEvento);
    // With a height of 700 these rectangles are 700 - 20 = 680 high and, starting at 61, reach
    // 741. The forms on the next line are 700 - 61 = 639 high and reach exactly 700.
    QCOMPARE(griglie(), QList<QRect>(5, QRect(0, 61, 1000, 680)));
    QCOMPARE(moduli(), QList<QRect>(2, QRect(0, 61, 1000, 639)));
    QCOMPARE(finestra.mainMenu->geometry(), QRect(0, 61, 680, 440));
    QCOMPARE(finestra.barra->geometry(), QRect(0, 20, 100, 60));
    QCOMPARE(finestra.findChild<QToolBar*>("barraAttrezzi")->geometry(), QRect(100, 20, 5000, 40));
    QCOMPARE(finestra.findChild<QMenuBar*>("barraMenu")->geometry(), QRect(0, 0, 3000, 20));

    // A request below the minimum is raised to 800x550, which gives heights of 550 - 20 = 530 and
    // 550 - 61 = 489.
    finestra.resize(640, 480);
    QTRY_COMPARE_WITH_TIMEOUT(finestra.size(), QSize(800, 550), NVTest::limiteEvento);
    QCOMPARE(griglie(), QList<QRect>(5, QRect(0, 61, 800, 530)));
    QCOMPARE(moduli(), QList<QRect>(2, QRect(0, 61, 800, 489)));
}

// Pieces 8 and 9 stand on a D.D.T. and on an invoice that were deleted: the
// repair of each section takes them off, as a saved document's edit takes
// off a piece, and leaves no piece on a document that is not there.
void TstNVFinestra::riparazioni_data()
{
    QTest::addColumn<QByteArray>("tenuto");
    QTest::addColumn<QStringList>("pezzi");
    QTest::addColumn<QStringList>("orfani");
    QTest::addColumn<QStringList>("extra");
    // articoloID|bolla|fatturato after the start, and articoloID|stato|bollaID|fatturaID of pieces 8 and 9
    const QStringList bollaRiparata{"8|0|0", "8|0|0|0"};
    const QStringList bollaLasciata{"8|1|0", "8|2|9|0"};
    const QStringList fatturaRiparata{"9|0|0", "9|1|0|0"};
    const QStringList fatturaLasciata{"9|0|1", "9|1|0|11"};
    // With both sections free, piece 1 (stato 0) loses its bolla flag, piece 2, on bolla 5, gains
    // it, and piece 3 (stato 2) keeps it. Pieces 4 and 5, without an invoice, lose fatturato;
    // piece 6 (stato 1, invoice 7) gains it, while piece 7 (stato 0) stays at 0.
    QTest::newRow("no lock held") << QByteArray()
                                  << QStringList({"1|0|0", "2|1|0", "3|1|0", "4|0|0", "5|0|0", "6|0|1", "7|0|0",
                                                  bollaRiparata[0], fatturaRiparata[0]})
                                  << QStringList({bollaRiparata[1], fatturaRiparata[1]}) << QStringList({"2"});
    // A section held elsewhere is skipped without a message: the bolla flags of pieces 1, 2 and 8
    // stay as inserted, while the invoice side is still repaired.
    QTest::newRow(".bolle held") << QByteArray(".bolle")
                                 << QStringList({"1|1|0", "2|0|0", "3|1|0", "4|0|0", "5|0|0", "6|0|1", "7|0|0",
                                                 bollaLasciata[0], fatturaRiparata[0]})
                                 << QStringList({bollaLasciata[1], fatturaRiparata[1]}) << QStringList({"2"});
    // Here the invoice side is skipped, so pieces 4, 5, 6 and 9 keep their fatturato. Extra
    // element 1, marked da_cancellare, survives too, which shows that its removal belongs to the
    // ".fatture" section.
    QTest::newRow(".fatture held") << QByteArray(".fatture")
                                   << QStringList({"1|0|0", "2|1|0", "3|1|0", "4|0|1", "5|0|1", "6|0|0", "7|0|0",
                                                   bollaRiparata[0], fatturaLasciata[0]})
                                   << QStringList({bollaRiparata[1], fatturaLasciata[1]}) << QStringList({"1", "2"});
}

void TstNVFinestra::riparazioni()
{
    QFETCH(QByteArray, tenuto);
    QFETCH(QStringList, pezzi);
    QFETCH(QStringList, orfani);
    QFETCH(QStringList, extra);
    NVTestDb db;
    QVERIFY(db.pronto());
    // Bolla 5 and invoice 7 are the only documents that exist; the 9 and 11 used by pieces 8 and 9
    // match no row.
    QVERIFY(db.esegui("INSERT INTO bolle (bollaID) VALUES (5)"));
    QVERIFY(db.esegui("INSERT INTO fatture (fatturaID) VALUES (7)"));
    db.esegui("INSERT INTO articoli (articoloID, stato, bolla, bollaID, fatturato, fatturaID) VALUES "
              "(1, 0, 1, 0, 0, 0), (2, 2, 0, 5, 0, 0), (3, 2, 1, 0, 0, 0), (4, 1, 0, 0, 1, 0), "
              "(5, 0, 0, 0, 1, 0), (6, 1, 0, 0, 0, 7), (7, 0, 0, 0, 0, 7), (8, 2, 1, 9, 0, 0), (9, 1, 0, 0, 1, 11)");
    db.esegui("INSERT INTO fatture_elementi_extra (elementoID, fatturaID, da_cancellare) VALUES (1, 0, 1), (2, 3, 0)");
    auto altra = db.altraPostazione();
    if (!tenuto.isEmpty()) {
        // With a timeout of 0, GET_LOCK returns at once: 1 if the lock was taken, 0 if someone
        // else has it. The next check makes sure the row really tests a held section.
        QVERIFY(altra->invia("SELECT GET_LOCK('" + db.nome().toLatin1() + tenuto + "',0)"));
        QCOMPARE(altra->risultato().primoCampo(), QString("1"));
    }
    FintoModale modale;
    NVFinestra finestra;
    QVERIFY(finestra.isAvviato());
    QVERIFY(modale.visti().isEmpty());
    QCOMPARE(db.righe("SELECT articoloID, bolla, fatturato FROM articoli ORDER BY articoloID"), pezzi);
    QCOMPARE(db.righe("SELECT articoloID, stato, bollaID, fatturaID FROM articoli WHERE articoloID>7 ORDER BY "
                      "articoloID"),
             orfani);
    QCOMPARE(db.righe("SELECT elementoID FROM fatture_elementi_extra ORDER BY elementoID"), extra);
    // MySQL keeps a named lock until it is released or its session ends, so a connection left open
    // here could keep other workstations out of a section.
    QVERIFY(!finestra.sqlLock->isConnesso());
    altra->chiudi();
    // The server notices a closed connection a little later, so the release is awaited. NULL for
    // both names then shows that the window holds neither section.
    QTRY_COMPARE_WITH_TIMEOUT(lockUsato(db, ".bolle"), NVCampoLetto::nullo(), NVTest::limiteEvento);
    QTRY_COMPARE_WITH_TIMEOUT(lockUsato(db, ".fatture"), NVCampoLetto::nullo(), NVTest::limiteEvento);
}

// The pieces held by another workstation past the bound: the repairs stop at
// the first statement, say so once, and this workstation holds no section
// while the box waits.
void TstNVFinestra::riparazioniConArchivioOccupato()
{
    NVTestDb db;
    QVERIFY(db.pronto());
    db.esegui("INSERT INTO articoli (articoloID, stato, bolla, bollaID, fatturato, fatturaID) VALUES "
              "(1, 0, 1, 0, 0, 0), (5, 0, 0, 0, 1, 0)");
    // Read before the other workstation locks the table, because afterwards this query would have
    // to wait as well.
    const QStringList prima = db.righe("SELECT articoloID, bolla, fatturato FROM articoli ORDER BY articoloID");
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia("LOCK TABLES articoli WRITE"));
    FintoModale modale;
    QList<NVCampoLetto> sezioni;
    modale.rispondi([&](QDialog*) {
        // The locks must be looked up while the box is open; after the start they would be free
        // even if they had been held during the wait.
        sezioni << lockUsato(db, ".bolle") << lockUsato(db, ".fatture");
        return int(QMessageBox::Ok);
    });
    NVFinestra finestra;
    QVERIFY(finestra.isAvviato());
    QCOMPARE(modale.testi(), QStringList{NVTest::archivioOccupato});
    QCOMPARE(sezioni, QList<NVCampoLetto>({NVCampoLetto::nullo(), NVCampoLetto::nullo()}));
    QVERIFY(!finestra.sqlLock->isConnesso());
    QVERIFY(altra->invia("UNLOCK TABLES"));
    // The previous test shows that a repair clears the flags of pieces 1 and 5, so unchanged rows
    // mean that no repair went through. The program starts all the same.
    QCOMPARE(db.righe("SELECT articoloID, bolla, fatturato FROM articoli ORDER BY articoloID"), prima);
}

void TstNVFinestra::primaAccensione_data()
{
    QTest::addColumn<QByteArray>("azienda");
    QTest::addColumn<bool>("richiesta");
    QTest::newRow("no company") << QByteArray() << true;
    // Only the row with aziendaID 1 counts as the program's own company; one with key 2 still
    // leads to the request.
    QTest::newRow("company with another key")
        << QByteArray("INSERT INTO aziende (aziendaID, nome) VALUES (2, 'X')") << true;
    QTest::newRow("company") << QByteArray("INSERT INTO aziende (aziendaID, nome) VALUES (1, 'X')") << false;
}

void TstNVFinestra::primaAccensione()
{
    QFETCH(QByteArray, azienda);
    QFETCH(bool, richiesta);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    if (!azienda.isEmpty())
        db.esegui(azienda);
    FintoModale modale;
    NVFinestra finestra;
    // isVisible() is false for the children of a window that is not shown, so the form and the
    // start menu can be compared only after this call.
    finestra.show();
    auto* modulo = finestra.findChild<NVAzienda*>("moduloAzienda");
    QCOMPARE(modulo->isVisible(), richiesta);
    QCOMPARE(finestra.mainMenu->isVisible(), !richiesta);
    const QStringList bloccati = {"azioneNuovoFornitore", "azioneNuovoCliente", "azioneNuovaFattura", "azioneNuovoDdt"};
    const QStringList menuBloccati = {"menuVisualizza", "menuMagazzino", "menuArticoli", "menuStatistiche"};
    const QStringList liberi = {"azioneNuovaScadenza", "azioneEsci",         "azioneImpostaProgramma",
                                "azioneCalcolatrice",  "azioneInformazioni", "azioneNuovoServizio"};
    // One loop serves both cases: the commands must be disabled when the company data are
    // requested and enabled when they are not.
    for (const QString& nome : bloccati)
        QVERIFY2(finestra.findChild<QAction*>(nome)->isEnabled() != richiesta, qPrintable(nome));
    for (const QString& nome : menuBloccati)
        QVERIFY2(finestra.findChild<QMenu*>(nome)->isEnabled() != richiesta, qPrintable(nome));
    for (const QString& nome : liberi)
        QVERIFY2(finestra.findChild<QAction*>(nome)->isEnabled(), qPrintable(nome));
    QVERIFY(finestra.findChild<QMenu*>("menuServizi")->isEnabled());
    if (!richiesta) {
        QVERIFY(modale.visti().isEmpty());
        return;
    }
    QCOMPARE(modale.testi(), QStringList({richiestaAzienda}));
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QVERIFY(!modulo->pulsanteIntestazioni->isVisible());
    QVERIFY(modulo->isModo(0));
    QCOMPARE(modulo->pulsante->text(), QString("Inserisci"));
    QCOMPARE(modulo->gruppo->title(), QString("Inserisci i dati della tua azienda "));
    QVERIFY(finestra.barra->pulsanteEsci->isVisible());

    // The company form's first save lifts the block.
    finestra.bloccaMenu(false);
    for (const QString& nome : bloccati)
        QVERIFY2(finestra.findChild<QAction*>(nome)->isEnabled(), qPrintable(nome));
    for (const QString& nome : menuBloccati)
        QVERIFY2(finestra.findChild<QMenu*>(nome)->isEnabled(), qPrintable(nome));
}

void TstNVFinestra::chiusura_data()
{
    QTest::addColumn<int>("risposta");
    QTest::newRow("No") << int(QMessageBox::No);
    QTest::newRow("Si") << int(QMessageBox::Yes);
}

void TstNVFinestra::chiusura()
{
    QFETCH(int, risposta);
    NVTestDb db;
    QVERIFY(db.pronto());
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    // Queued before close(), which shows the question and waits for the answer inside the same
    // call.
    modale.rispondi(risposta);
    finestra.close();
    // Any answer other than Yes must cancel the closing and leave the window on screen.
    QCOMPARE(finestra.isVisible(), risposta != QMessageBox::Yes);
    QCOMPARE(modale.testi(), QStringList({domandaUscita}));
    QCOMPARE(modale.ultimo().titolo, QString("Scegli"));
    QCOMPARE(modale.ultimo().pulsanti, QStringList({"Si", "No"}));
}

void TstNVFinestra::esci_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<int>("risposta");
    QTest::newRow("&Esci, No") << "azioneEsci" << int(QMessageBox::No);
    QTest::newRow("&Esci, Si") << "azioneEsci" << int(QMessageBox::Yes);
    QTest::newRow("Ctrl+E, No") << "Ctrl+E" << int(QMessageBox::No);
    QTest::newRow("Ctrl+E, Si") << "Ctrl+E" << int(QMessageBox::Yes);
    QTest::newRow("section bar, No") << "pulsanteEsci" << int(QMessageBox::No);
    QTest::newRow("section bar, Si") << "pulsanteEsci" << int(QMessageBox::Yes);
}

void TstNVFinestra::esci()
{
    QFETCH(QString, comando);
    QFETCH(int, risposta);
    NVTestDb db;
    QVERIFY(db.pronto());
    FintoModale modale;
    NVFinestra finestra;
    finestra.show();
    finestra.activateWindow();
    // Qt delivers the Ctrl+E shortcut only to an active window, so the keyboard rows depend on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    modale.rispondi(risposta);
    // The command runs inside the event loop; a loop still running after it
    // is ended with a code of its own.
    QTimer::singleShot(0, &finestra, [&] {
        if (comando == "azioneEsci")
            finestra.findChild<QAction*>("azioneEsci")->trigger();
        else if (comando == "Ctrl+E")
            QTest::keyClick(&finestra, Qt::Key_E, Qt::ControlModifier);
        else
            finestra.barra->pulsanteEsci->click();
        QTimer::singleShot(0, &finestra, [] { QCoreApplication::exit(7); });
    });
    const int esito = QCoreApplication::exec();
    // A confirmed exit ends the loop with 0. After "No" the loop keeps running until the test's
    // own timer ends it, so 7 means that the program did not quit.
    QCOMPARE(esito, risposta == QMessageBox::Yes ? 0 : 7);
    // True for "Si" as well: this way out ends the event loop without closing the window, unlike
    // close() in the test above.
    QVERIFY(finestra.isVisible());
    QCOMPARE(modale.testi(), QStringList({domandaUscita}));
}

// Supplies main() with an application object. The .moc include comes after the class because a
// Q_OBJECT class declared in a source file needs its meta-object code in that same file.
QTEST_MAIN(TstNVFinestra)
#include "tst_nvfinestra.moc"
