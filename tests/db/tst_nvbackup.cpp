#include "FintoModale.h"
#include "NVBackup.h"
#include "NVCartellaFerma.h"
#include "NVCartellaTemporanea.h"
#include "NVConnessione.h"
#include "NVDialogBackup.h"
#include "NVDialogScarica.h"
#include "NVEscape.h"
#include "NVFattura.h"
#include "NVInDisparte.h"
#include "NVPostazione.h"
#include "NVRigheRegistro.h"
#include "NVScarico.h"
#include "NVSenzaSostituzione.h"
#include "NVSenzaThread.h"
#include "NVSincronie.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVUtentePieno.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace {

const QString oggi = QStringLiteral("bak_2026-03-05");

void scrivi(const QString& percorso, const QByteArray& contenuto)
{
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contenuto);
}

QByteArray leggi(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<mancante>");
}

// A stand-in dump tool: records its arguments and environment beside
// itself, writes the given content to its result file, prints the given
// error text and exits with the given code.
QString strumentoFinto(const QString& cartellaMysql, int codice, const QByteArray& errore, const QByteArray& contenuto,
                       const QString& nome = QStringLiteral("mysqldump"), const QByteArray& pausa = QByteArray())
{
    const QString bin = cartellaMysql + "/bin";
    QDir().mkpath(bin);
    const QString programma = bin + "/" + nome;
    QFile file(programma);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\n"
               "cd \"$(dirname \"$0\")\"\n"
               "printf '%s\\n' \"$@\" > argomenti\n"
               "env > ambiente\n"
               "for a in \"$@\"; do case \"$a\" in --result-file=*) out=\"${a#--result-file=}\";;\n"
               "  --defaults-extra-file=*) f=\"${a#--defaults-extra-file=}\"; cp \"$f\" opzioni;"
               " stat -c %a \"$f\" > permessi;; esac; done\n" +
               (pausa.isEmpty() ? QByteArray() : "sleep " + pausa + "\n") + "printf '%s' '" + contenuto +
               "' > \"$out\"\n" + (errore.isEmpty() ? QByteArray() : "echo '" + errore + "' >&2\n") + "exit " +
               QByteArray::number(codice) + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return programma;
}

void impostaCartelle(NVTestDb& db, const QString& mysql, const QString& dati, const QString& cartellaDb,
                     const QString& backup)
{
    db.esegui("UPDATE pref_varie SET mysql_path='" + mysql.toLatin1() + "', data_path='" + dati.toLatin1() +
              "', db_path='" + cartellaDb.toLatin1() + "', back_path='" + backup.toLatin1() + "'");
}

void faiBackup(NVDialogBackup& d)
{
    d.findChild<QPushButton*>("pulsanteCopia")->click();
}

// Watches the dialog while a backup runs, the event loop running: records
// whether the busy window was up, and stops the copy from it when asked.
struct Osservatore {
    QTimer timer;
    bool vista = false;
    QString etichetta;
    QString annulla;
    Qt::WindowModality modalita = Qt::NonModal;
    // The busy window's text and progress at each step of the copy into the
    // backup folder.
    QStringList copia;

    Osservatore(NVDialogBackup& d, bool ferma)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, &d, ferma] {
            auto* attesa = d.findChild<QProgressDialog*>("attesaCopia");
            if (!attesa || !attesa->isVisible() || vista)
                return;
            vista = true;
            etichetta = attesa->labelText();
            const QList<QPushButton*> pulsanti = attesa->findChildren<QPushButton*>();
            annulla = pulsanti.isEmpty() ? QString() : pulsanti.first()->text();
            modalita = attesa->windowModality();
            QObject::connect(
                attesa->findChild<QProgressBar*>(), &QProgressBar::valueChanged, attesa,
                [this, attesa](int valore) { copia << attesa->labelText() + " " + QString::number(valore); });
            if (ferma)
                attesa->cancel();
        });
        timer.start(20);
    }
};

// The files a dump is written into before it takes its final name.
QStringList parziali(const QString& cartella)
{
    return QDir(cartella).entryList({"*.part"}, QDir::Files);
}

// How long a call held back by a test hangs before it is let go by itself:
// longer than a test that passes ever holds it (it lets go itself), yet a
// backup that hears its stop only once the call returns is seen by the
// test's assertions, not by its time limit.
constexpr std::chrono::milliseconds rilascioPredefinito(NVTest::limiteEvento);

QString fileRisultato(const QString& cartellaMysql)
{
    for (const QString& a : QString::fromLatin1(leggi(cartellaMysql + "/bin/argomenti")).split('\n'))
        if (a.startsWith("--result-file="))
            return a.mid(int(qstrlen("--result-file=")));
    return QString();
}

// The paths under `cartella`, folders and files, in order.
QStringList albero(const QString& cartella)
{
    QStringList percorsi;
    QDirIterator voci(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (voci.hasNext())
        percorsi << QDir(cartella).relativeFilePath(voci.next());
    percorsi.sort();
    return percorsi;
}

} // namespace

class TstNVBackup : public QObject
{
    Q_OBJECT

private slots:
    void opzioniLetteDalloStrumento_data();
    void opzioniLetteDalloStrumento();
    void passwordTheToolCannotTakeRefused();
    void init();
    void cleanup();
    void passwordAndDumpStayOnThisComputer();
    void dumpFailureReported_data();
    void dumpFailureReported();
    void eachRunWritesItsOwnFile();
    void refusedBeforeAnythingRuns_data();
    void refusedBeforeAnythingRuns();
    void topLevelFilesCopiedWithoutOverwrite();
    void datedFolderOnlyForTheServersFiles_data();
    void datedFolderOnlyForTheServersFiles();
    void progressOfAPass_data();
    void progressOfAPass();
    void toolFound_data();
    void toolFound();
    void realDumpTool();
    void realDumpToolWrongPassword();
    void hungToolStoppedAndReported();
    void busyWindowWhileDumping();
    void stoppedByTheUser_data();
    void stoppedByTheUser();
    void toolThatCannotStart();
    void realDumpToolTableHeld();
    void realDumpToolTurnedAway_data();
    void realDumpToolTurnedAway();
    void saleDuringTheBackupOfALargeShop();
    void fileOptionsAskingForLocksIgnored();
    void copyThatFailsLeavesNothing_data();
    void copyThatFailsLeavesNothing();
    void hungBackupFolderStoppedAtOnce_data();
    void hungBackupFolderStoppedAtOnce();
    void partsOfAnEndedProgramRemoved_data();
    void partsOfAnEndedProgramRemoved();
    void stalledFolderStoppedAtOnce_data();
    void stalledFolderStoppedAtOnce();
    void backupSaysWhatItDid_data();
    void backupSaysWhatItDid();
    void newFoldersNamedOnTheDevice();
    void serverFilesNotCopiedNamed_data();
    void serverFilesNotCopiedNamed();
    void quitWhileAFolderHangs();
    void invoiceDuringTheDumpAllOrNothing();
    void slowBackupFolderWhileTheShopWorks();
};

void TstNVBackup::init()
{
    NVTempo::imposta([] { return QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)); });
}

void TstNVBackup::cleanup()
{
    NVTempo::imposta({});
}

// The password reaches the tool in an owner-only option file that is gone
// afterwards, never on its command line or in its environment. The tool
// writes the dump on this computer, in a file removed once it has been
// copied into the backup folder, where it is readable by its owner only.
void TstNVBackup::passwordAndDumpStayOnThisComputer()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString mysql = db.cartella() + "/cartella mysql";
    const QString backup = db.cartella() + "/copie di sicurezza"; // missing, its parent exists
    strumentoFinto(mysql, 0, "", "-- dump");
    impostaCartelle(db, mysql, "", "", backup);
    NVCartellaTemporanea temporanea;
    FintoModale modale;
    NVDialogBackup d(nullptr);
    faiBackup(d);
    QCOMPARE(modale.testi(), QStringList{"Copia di sicurezza dei dati completata!"});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));

    const NVImpostazioni imp = db.impostazioni();
    const QStringList argomenti = QString::fromLatin1(leggi(mysql + "/bin/argomenti")).split('\n', Qt::SkipEmptyParts);
    QVERIFY(!argomenti.isEmpty());
    for (const QString& a : argomenti)
        QVERIFY(!a.contains(QString::fromLatin1(imp.userPwd)));
    QCOMPARE(leggi(mysql + "/bin/opzioni"), "[client]\npassword=\"" + imp.userPwd + "\"\n");
    QCOMPARE(leggi(mysql + "/bin/permessi"), QByteArray("600\n"));
    QVERIFY(!leggi(mysql + "/bin/ambiente").contains("MYSQL_PWD"));
    QVERIFY(fileRisultato(mysql).startsWith(temporanea.dir.path() + "/"));
    QCOMPARE(temporanea.contenuto(), QStringList());

    QCOMPARE(leggi(backup + "/" + oggi + ".sql"), QByteArray("-- dump"));
    const QFile::Permissions altri =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(backup + "/" + oggi + ".sql") & altri, QFile::Permissions());
    QCOMPARE(parziali(backup), QStringList());
    QCOMPARE(albero(backup), QStringList{oggi + ".sql"});
    QVERIFY(d.findChild<QProgressBar*>("barraAvanzamento")->isHidden());
    QVERIFY(d.findChild<QLabel*>("etichettaInCorso")->isHidden());
}

void TstNVBackup::dumpFailureReported_data()
{
    QTest::addColumn<int>("codice");
    QTest::addColumn<QByteArray>("errore");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("registro");
    QTest::newRow("access denied") << 2 << QByteArray("mysqldump: Got error: 1045: Access denied") << QByteArray("x")
                                   << "L'utente del database non ha i permessi per fare la copia.\n"
                                      "Chiedi all'amministratore del server."
                                   << "Got error: 1045: Access denied";
    QTest::newRow("server gone")
        << 2 << QByteArray("mysqldump: Could not execute SELECT: Lost connection to server during query (2013)")
        << QByteArray("x") << NVTest::serverIrraggiungibile << "Lost connection to server during query \\(2013\\)";
    QTest::newRow("server unreachable")
        << 2 << QByteArray("mysqldump: Got error: 2002: \"Can not connect to server (115)\" when trying to connect")
        << QByteArray() << NVTest::serverIrraggiungibile << "Got error: 2002";
    QTest::newRow("archive in use") << 2
                                    << QByteArray("mysqldump: Got error: 1205: \"Lock wait timeout exceeded\" "
                                                  "when using LOCK TABLES")
                                    << QByteArray("x") << NVTest::archivioOccupato << "Lock wait timeout exceeded";
    QTest::newRow("server full") << 2
                                 << QByteArray("mysqldump: Got error: 1040: \"Too many connections\" when trying "
                                               "to connect")
                                 << QByteArray() << NVTest::serverPieno << "Too many connections";
    QTest::newRow("account locked") << 2
                                    << QByteArray("mysqldump: Got error: 4151: \"Access denied, this account is "
                                                  "locked\" when trying to connect")
                                    << QByteArray() << NVTest::utenteBloccato << "this account is locked";
    QTest::newRow("disk full") << 2 << QByteArray("mysqldump: Got errno 28 on write") << QByteArray("x")
                               << "Impossibile scrivere la copia nella cartella temporanea di questo computer:\n"
                                  "controlla che il disco non sia pieno."
                               << "Got errno 28 on write";
    const QString altro = "Il programma mysqldump non è riuscito a fare la copia:\n"
                          "i dettagli sono nel registro del programma.";
    QTest::newRow("silent failure") << 3 << QByteArray() << QByteArray() << altro << "terminato con il codice 3";
    QTest::newRow("nothing written") << 0 << QByteArray() << QByteArray() << altro << "non ha scritto alcun dato";
}

// The box says in Italian what failed; the tool's own text goes to the log
// alone.
void TstNVBackup::dumpFailureReported()
{
    QFETCH(int, codice);
    QFETCH(QByteArray, errore);
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, messaggio);
    QFETCH(QString, registro);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString mysql = db.cartella() + "/mysql";
    const QString backup = db.cartella() + "/copie";
    strumentoFinto(mysql, codice, errore, contenuto);
    impostaCartelle(db, mysql, "", "", backup);
    QVERIFY(QDir().mkpath(backup));
    scrivi(backup + "/" + oggi + ".sql", "-- dump del mattino");
    NVCartellaTemporanea temporanea;
    FintoModale modale;
    NVDialogBackup d(nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Norvel: copia di sicurezza non riuscita: .*" + registro));
    faiBackup(d);
    QCOMPARE(temporanea.contenuto(), QStringList());
    QCOMPARE(modale.testi(), QStringList{"Copia di sicurezza dei dati non riuscita!\n" + messaggio});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    // the morning's dump of the same day is still there
    QCOMPARE(leggi(backup + "/" + oggi + ".sql"), QByteArray("-- dump del mattino"));
    QCOMPARE(parziali(backup), QStringList());
    // nothing of the archive stays held
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia("LOCK TABLES articoli WRITE"));
}

// Two workstations backing up into one shared folder on the same day must
// not write into one file: the dump that wins would hold both runs' output.
void TstNVBackup::eachRunWritesItsOwnFile()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString mysql = db.cartella() + "/mysql";
    const QString backup = db.cartella() + "/copie";
    strumentoFinto(mysql, 0, "", "-- dump");
    impostaCartelle(db, mysql, "", "", backup);
    QVERIFY(QDir().mkpath(backup));
    const QString altrui = backup + "/" + oggi + ".sql.part";
    scrivi(altrui, "-- dump dell'altra postazione, in corso");
    FintoModale modale;
    NVDialogBackup d(nullptr);
    faiBackup(d);
    const QString primo = fileRisultato(mysql);
    faiBackup(d);
    const QString secondo = fileRisultato(mysql);
    QCOMPARE(modale.testi(), QStringList(2, "Copia di sicurezza dei dati completata!"));
    QVERIFY(primo != secondo);
    QVERIFY(primo != altrui && secondo != altrui);
    QCOMPARE(leggi(altrui), QByteArray("-- dump dell'altra postazione, in corso"));
    QCOMPARE(leggi(backup + "/" + oggi + ".sql"), QByteArray("-- dump"));
    QCOMPARE(parziali(backup), QStringList{oggi + ".sql.part"});
}

void TstNVBackup::refusedBeforeAnythingRuns_data()
{
    QTest::addColumn<QString>("backup");
    QTest::addColumn<bool>("strumento");
    QTest::addColumn<QByteArray>("prima");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("empty backup folder")
        << "" << true << QByteArray()
        << "Devi specificare la cartella per le copie di sicurezza\nin Impostazioni, Imposta programma!"
        << "Avviso";
    QTest::newRow("parent missing") << "%1/manca/copie" << true << QByteArray()
                                    << "Impossibile usare la cartella per le copie di sicurezza:\n%1/manca/copie"
                                    << "Avviso";
    QTest::newRow("a file, not a folder") << "%1/config.cfg" << true << QByteArray()
                                          << "Impossibile usare la cartella per le copie di sicurezza:\n%1/config.cfg"
                                          << "Avviso";
    QTest::newRow("no dump tool") << "%1/copie" << false << QByteArray()
                                  << "Programma mysqldump non trovato!\nControlla la cartella mysql in Impostazioni, "
                                     "Imposta programma."
                                  << "Avviso";
    // only the server's own error, not a folder "never chosen"
    QTest::newRow("settings unreadable") << "%1/copie" << true << QByteArray("RENAME TABLE pref_varie TO altrove")
                                         << NVTest::queryErrata << "Errore";
}

void TstNVBackup::refusedBeforeAnythingRuns()
{
    QFETCH(QString, backup);
    QFETCH(bool, strumento);
    QFETCH(QByteArray, prima);
    QFETCH(QString, messaggio);
    QFETCH(QString, titolo);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString mysql = db.cartella() + "/mysql";
    if (strumento)
        strumentoFinto(mysql, 0, "", "-- dump");
    impostaCartelle(db, mysql, "", "", backup.arg(db.cartella()));
    if (!prima.isEmpty())
        db.esegui(prima);
    const QByteArray path = qgetenv("PATH");
    if (!strumento)
        qputenv("PATH", QFile::encodeName(db.cartella()));
    FintoModale modale;
    if (titolo == "Errore") {
        modale.attendiErrore();
        NVTest::attendiNelRegistro("SELECT * FROM `pref_varie`");
    }
    NVDialogBackup d(nullptr);
    faiBackup(d);
    qputenv("PATH", path);
    QCOMPARE(modale.testi(), QStringList{messaggio.arg(db.cartella())});
    QCOMPARE(modale.ultimo().titolo, titolo);
    QVERIFY(!QFile::exists(mysql + "/bin/argomenti"));
    QVERIFY(!QFile::exists(db.cartella() + "/copie"));
    QVERIFY(d.findChild<QProgressBar*>("barraAvanzamento")->isHidden());
}

void TstNVBackup::topLevelFilesCopiedWithoutOverwrite()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString mysql = db.cartella() + "/mysql";
    const QString dati = db.cartella() + "/dati";
    const QString cartellaDb = db.cartella() + "/dati/negozio"; // its name is not the database's
    const QString backup = db.cartella() + "/copie";
    strumentoFinto(mysql, 0, "", "-- dump");
    QVERIFY(QDir().mkpath(cartellaDb + "/sotto"));
    scrivi(dati + "/ibdata1", "nuovo");
    scrivi(dati + "/aria_log", "log");
    scrivi(cartellaDb + "/articoli.frm", "frm");
    scrivi(cartellaDb + "/sotto/non_copiare", "x");
    QVERIFY(QDir().mkpath(backup + "/" + oggi));
    scrivi(backup + "/" + oggi + "/ibdata1", "della mattina");
    impostaCartelle(db, mysql, dati, cartellaDb, backup);
    FintoModale modale;
    NVDialogBackup d(nullptr);
    faiBackup(d);
    QCOMPARE(modale.testi(), QStringList{"Copia di sicurezza dei dati completata!"});
    const QString dated = backup + "/" + oggi;
    QCOMPARE(leggi(dated + "/ibdata1"), QByteArray("della mattina"));
    QCOMPARE(leggi(dated + "/aria_log"), QByteArray("log"));
    QVERIFY(!QFileInfo::exists(dated + "/negozio"));
    QCOMPARE(leggi(dated + "/" + db.nome() + "/articoli.frm"), QByteArray("frm"));
    QVERIFY(!QFileInfo::exists(dated + "/" + db.nome() + "/sotto"));
    QCOMPARE(QDir(dated).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{"aria_log", "ibdata1", db.nome()}));
}

void TstNVBackup::datedFolderOnlyForTheServersFiles_data()
{
    // The folders of the preferences, %1 the test's folder.
    QTest::addColumn<QString>("dati");
    QTest::addColumn<QString>("cartellaDb");
    // What the backup folder holds afterwards; %2 is the database's name.
    QTest::addColumn<QStringList>("rimasti");
    const QStringList dump{oggi + ".sql"};
    const QStringList dati{oggi, oggi + "/ibdata1"};
    const QStringList database{oggi, oggi + "/%2", oggi + "/%2/articoli.frm"};
    const QString nessuna;
    QTest::newRow("no server folder chosen") << nessuna << nessuna << dump;
    QTest::newRow("server folders not on this computer")
        << QString("%1/altrove/dati") << QString("%1/altrove/negozio") << dump;
    QTest::newRow("a file chosen for a folder") << QString("%1/config.cfg") << nessuna << dump;
    QTest::newRow("the data folder only") << QString("%1/dati") << nessuna << dump + dati;
    QTest::newRow("the database's folder only") << nessuna << QString("%1/negozio") << dump + database;
    QTest::newRow("both") << QString("%1/dati") << QString("%1/negozio") << dump + dati + database.mid(1);
}

// The day's folder holds the server's files: a backup with none of them to
// copy (no folder chosen, or the server on another computer) leaves the dump
// alone in the backup folder, and says it completed; the database's folder in
// it is there for the files of the database's folder alone.
void TstNVBackup::datedFolderOnlyForTheServersFiles()
{
    QFETCH(QString, dati);
    QFETCH(QString, cartellaDb);
    QFETCH(QStringList, rimasti);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString mysql = db.cartella() + "/mysql";
    const QString backup = db.cartella() + "/copie";
    strumentoFinto(mysql, 0, "", "-- dump");
    QVERIFY(QDir().mkpath(db.cartella() + "/dati"));
    QVERIFY(QDir().mkpath(db.cartella() + "/negozio"));
    scrivi(db.cartella() + "/dati/ibdata1", "dati");
    scrivi(db.cartella() + "/negozio/articoli.frm", "frm");
    impostaCartelle(db, mysql, dati.replace("%1", db.cartella()), cartellaDb.replace("%1", db.cartella()), backup);
    FintoModale modale;
    NVDialogBackup d(nullptr);
    faiBackup(d);
    QCOMPARE(modale.testi(), QStringList{"Copia di sicurezza dei dati completata!"});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    QCOMPARE(leggi(backup + "/" + oggi + ".sql"), QByteArray("-- dump"));
    QStringList attesi = rimasti.replaceInStrings("%2", db.nome());
    attesi.sort();
    QCOMPARE(albero(backup), attesi);
}

void TstNVBackup::progressOfAPass_data()
{
    QTest::addColumn<int>("file");
    QTest::addColumn<QList<int>>("valori");
    QTest::newRow("no folder") << -1 << QList<int>{};
    QTest::newRow("empty folder: . and ..") << 0 << QList<int>{0, 50};
    QTest::newRow("two files") << 2 << QList<int>{0, 16, 33, 50};
}

void TstNVBackup::progressOfAPass()
{
    QFETCH(int, file);
    QFETCH(QList<int>, valori);
    QTemporaryDir dir;
    const QString sorgente = file < 0 ? QString() : dir.path() + "/sorgente";
    QDir().mkpath(dir.path() + "/sorgente");
    QDir().mkpath(dir.path() + "/destinazione");
    for (int i = 0; i < file; ++i)
        scrivi(sorgente + "/f" + QString::number(i), "x");
    QList<int> visti;
    NVBackup::copiaCartella(sorgente, dir.path(), "destinazione", 50, [&](int v) { visti << v; });
    QCOMPARE(visti, valori);
}

void TstNVBackup::toolFound_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("eseguibile");
    QTest::addColumn<bool>("nellaCartella");
    QTest::newRow("mysqldump in bin") << "mysqldump" << true << true;
    QTest::newRow("mariadb-dump in bin") << "mariadb-dump" << true << true;
    QTest::newRow("not executable: PATH") << "mysqldump" << false << false;
}

void TstNVBackup::toolFound()
{
    QFETCH(QString, nome);
    QFETCH(bool, eseguibile);
    QFETCH(bool, nellaCartella);
    QTemporaryDir dir;
    const QString programma = strumentoFinto(dir.path(), 0, "", "", nome);
    if (!eseguibile)
        QFile::setPermissions(programma, QFile::ReadOwner | QFile::WriteOwner);
    const QString trovato = NVBackup::trovaStrumento(dir.path());
    if (nellaCartella)
        QCOMPARE(trovato, programma);
    else
        QVERIFY(!trovato.startsWith(dir.path()));
    QCOMPARE(NVBackup::trovaStrumento(""), NVBackup::trovaStrumento(dir.path() + "/nessuna"));
}

void TstNVBackup::realDumpTool()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString backup = db.cartella() + "/copie";
    impostaCartelle(db, "", "", "", backup);
    FintoModale modale;
    NVDialogBackup d(nullptr);
    faiBackup(d);
    QCOMPARE(modale.testi(), QStringList{"Copia di sicurezza dei dati completata!"});
    const QByteArray dump = leggi(backup + "/" + oggi + ".sql");
    QVERIFY(dump.contains("CREATE TABLE `pref_varie`"));
    QVERIFY(dump.contains("INSERT INTO `cap`"));
}

void TstNVBackup::realDumpToolWrongPassword()
{
    NVTestDb db;
    NVImpostazioni imp = db.impostazioni();
    imp.userPwd = "sbagliata";
    const QString file = db.cartella() + "/" + oggi + ".sql";
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Norvel: copia di sicurezza non riuscita: .*Access denied"));
    const NVBackup::Esito esito = NVBackup::dump(NVBackup::trovaStrumento(""), imp, file);
    QVERIFY(!esito.riuscito());
    QCOMPARE(esito.guasto, NVBackup::Guasto::permessi);
    QVERIFY2(esito.errore.contains("Access denied"), qPrintable(esito.errore));
    QVERIFY(!esito.errore.contains("sbagliata"));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(parziali(db.cartella()), QStringList());
}

void TstNVBackup::hungToolStoppedAndReported()
{
    NVTestDb db(false);
    const QString programma = db.cartella() + "/mysqldump";
    scrivi(programma, "#!/bin/sh\nexec sleep 600\n");
    QVERIFY(QFile::setPermissions(programma, QFile::ReadOwner | QFile::ExeOwner));
    const QString file = db.cartella() + "/" + oggi + ".sql";
    scrivi(file, "-- dump della mattina");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Norvel: copia di sicurezza non riuscita: .*fermato"));
    const NVBackup::Esito esito =
        NVBackup::dump(programma, db.impostazioni(), file, QProcessEnvironment::systemEnvironment(), 200);
    QVERIFY(!esito.riuscito());
    QCOMPARE(esito.guasto, NVBackup::Guasto::silenzio);
    QCOMPARE(esito.errore, programma + " non ha scritto nulla per 200 ms ed è stato fermato.");
    QCOMPARE(leggi(file), QByteArray("-- dump della mattina"));
    QCOMPARE(parziali(db.cartella()), QStringList());
}

// While the tool runs the event loop goes on and a busy window, over the
// dialog, says that the copy is under way.
void TstNVBackup::busyWindowWhileDumping()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString mysql = db.cartella() + "/mysql";
    const QString backup = db.cartella() + "/copie";
    strumentoFinto(mysql, 0, "", "-- dump", "mysqldump", "1");
    impostaCartelle(db, mysql, "", "", backup);
    FintoModale modale;
    NVDialogBackup d(nullptr);
    Osservatore osservatore(d, false);
    faiBackup(d);
    QVERIFY(osservatore.vista);
    QCOMPARE(osservatore.etichetta, QString("Copia del database in corso..."));
    QCOMPARE(osservatore.annulla, QString("Annulla"));
    QCOMPARE(osservatore.modalita, Qt::WindowModal);
    QCOMPARE(osservatore.copia, QStringList({"Scrittura della copia nella cartella delle copie di sicurezza... 0",
                                             "Scrittura della copia nella cartella delle copie di sicurezza... 100"}));
    QCOMPARE(modale.testi(), QStringList{"Copia di sicurezza dei dati completata!"});
    QCOMPARE(leggi(backup + "/" + oggi + ".sql"), QByteArray("-- dump"));
    QVERIFY(!d.findChild<QProgressDialog*>("attesaCopia"));
}

void TstNVBackup::stoppedByTheUser_data()
{
    QTest::addColumn<bool>("giornoPresente");
    QTest::newRow("every folder made by the backup") << false;
    QTest::newRow("the day's folder there before, empty") << true;
}

// Stopped while the dump tool runs: the folders the backup made go, the day's
// folder that was there before stays.
void TstNVBackup::stoppedByTheUser()
{
    QFETCH(bool, giornoPresente);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString mysql = db.cartella() + "/mysql";
    const QString dati = db.cartella() + "/dati";
    const QString backup = db.cartella() + "/copie";
    if (giornoPresente)
        QVERIFY(QDir().mkpath(backup + "/" + oggi));
    QVERIFY(QDir().mkpath(mysql + "/bin"));
    scrivi(mysql + "/bin/mysqldump", "#!/bin/sh\nexec sleep 600\n");
    QVERIFY(QFile::setPermissions(mysql + "/bin/mysqldump", QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(QDir().mkpath(dati));
    scrivi(dati + "/ibdata1", "dati");
    impostaCartelle(db, mysql, dati, "", backup);
    FintoModale modale;
    NVDialogBackup d(nullptr);
    Osservatore osservatore(d, true);
    faiBackup(d);
    QVERIFY(osservatore.vista);
    QCOMPARE(modale.testi(), QStringList{"Copia di sicurezza annullata."});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    QVERIFY(!QFile::exists(backup + "/" + oggi + ".sql"));
    QVERIFY(!QFile::exists(backup + "/" + oggi + "/ibdata1"));
    QCOMPARE(parziali(backup), QStringList());
    if (giornoPresente)
        QTRY_COMPARE_WITH_TIMEOUT(albero(backup), QStringList{oggi}, NVTest::limiteEvento);
    else
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(backup), NVTest::limiteEvento);
    // the archive is free again
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia("LOCK TABLES articoli WRITE"));
}

void TstNVBackup::toolThatCannotStart()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString mysql = db.cartella() + "/mysql";
    const QString backup = db.cartella() + "/copie";
    QVERIFY(QDir().mkpath(mysql + "/bin"));
    scrivi(mysql + "/bin/mysqldump", "#!/nessuna/shell\n");
    QVERIFY(QFile::setPermissions(mysql + "/bin/mysqldump", QFile::ReadOwner | QFile::ExeOwner));
    impostaCartelle(db, mysql, "", "", backup);
    FintoModale modale;
    NVDialogBackup d(nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Norvel: copia di sicurezza non riuscita: .*mysqldump: "));
    faiBackup(d);
    QCOMPARE(modale.testi(),
             QStringList{"Copia di sicurezza dei dati non riuscita!\nImpossibile avviare il programma "
                         "mysqldump.\nControlla la cartella mysql in Impostazioni, Imposta programma."});
    QCOMPARE(parziali(backup), QStringList());
}

// Another workstation holds a table past the bound: the dump tool, which
// cannot be given a bound of its own, is stopped once it has written nothing
// for the silence bound, and the archive is said to be in use; the other
// workstation's lock is untouched. Once the table is free the dump goes
// through. The bound is judged by the dump's own event loop, whose first
// turn is held, as a loaded machine holds it, until the tool's read is seen
// waiting for the table: however long the tool takes to start and reach the
// table, the bound is judged only once it waits there.
void TstNVBackup::realDumpToolTableHeld()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString file = db.cartella() + "/" + oggi + ".sql";
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia("LOCK TABLES articoli WRITE"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Norvel: copia di sicurezza non riuscita: .*ha atteso per "
                                                          "1500 ms una tabella tenuta da un'altra connessione"));
    const QByteArray lettura = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB='" + db.nome().toLatin1() +
                               "' AND INFO LIKE 'SELECT /*!40001 SQL\\_NO\\_CACHE */%FROM `articoli`' AND "
                               "STATE = 'Waiting for table metadata lock'";
    bool inAttesa = false;
    QTimer trattenuta;
    trattenuta.setSingleShot(true);
    QObject::connect(&trattenuta, &QTimer::timeout, [&] {
        QElapsedTimer attesa;
        attesa.start();
        while (!(inAttesa = db.valore(lettura) == QString("1")) && attesa.elapsed() < NVTest::limiteEvento)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    trattenuta.start(0);
    const QString strumento = NVBackup::trovaStrumento("");
    NVBackup::Esito esito =
        NVBackup::dump(strumento, db.impostazioni(), file, QProcessEnvironment::systemEnvironment(), 1500);
    QVERIFY2(inAttesa, "the dump tool's read was never seen waiting for the table held");
    QCOMPARE(esito.guasto, NVBackup::Guasto::occupato);
    QVERIFY(!QFile::exists(file));
    QCOMPARE(parziali(db.cartella()), QStringList());
    QVERIFY(altra->invia("INSERT INTO articoli (articoloID) VALUES (1)"));
    QVERIFY(altra->invia("UNLOCK TABLES"));
    // A dump that goes through does not wait for its bound: this one is
    // given the bound of an event, however long the tool takes to start.
    esito = NVBackup::dump(strumento, db.impostazioni(), file, QProcessEnvironment::systemEnvironment(),
                           NVTest::limiteEvento);
    QVERIFY2(esito.riuscito(), qPrintable(esito.errore));
    QVERIFY(QString::fromUtf8(leggi(file))
                .contains(QRegularExpression("INSERT INTO `articoli` (\\([^)]*\\) )?VALUES\\s*\\(1,")));
}

// The tool finds no connection left on the server, or the program's account
// locked as during a restore: each read as such, whose one message the
// dialog shows.
void TstNVBackup::realDumpToolTurnedAway_data()
{
    QTest::addColumn<bool>("bloccato");
    QTest::addColumn<int>("guasto");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("server full") << false << int(NVBackup::Guasto::pieno) << "max_user_connections";
    QTest::newRow("account locked") << true << int(NVBackup::Guasto::bloccato) << "this account is locked";
}

void TstNVBackup::realDumpToolTurnedAway()
{
    QFETCH(bool, bloccato);
    QFETCH(int, guasto);
    QFETCH(QString, motivo);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    NVUtentePieno utente;
    QVERIFY(utente.respingi(db, bloccato));
    const QString file = db.cartella() + "/" + oggi + ".sql";
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Norvel: copia di sicurezza non riuscita: .*" + motivo));
    const NVBackup::Esito esito = NVBackup::dump(NVBackup::trovaStrumento(""), utente.impostazioni(db), file);
    QCOMPARE(int(esito.guasto), guasto);
    QVERIFY(!QFile::exists(file));
}

namespace {

// The pieces' table of a shop of years: the dump reads it for a few seconds.
constexpr int pezziGrandeNegozio = 400000;

// Adds `quanti` pieces of supplier 1, all alike. Writing them takes longer
// than the bound of a statement of the program.
bool caricaPezzi(const NVTestDb& db, int quanti)
{
    NVConnessione carico;
    return carico.apri(db.impostazioni(), true, 600) &&
           carico.invia(
               "INSERT INTO articoli (fornitoreID, codice, descrizione, colore, fondo, tacco, stagione, prezzo, "
               "prezzo_pub, iva, misura, data, ora, ts) SELECT 1, 'AB12', REPEAT('Scarpa in pelle ', 12), "
               "'Nero', 'Cuoio', 'Basso', 'Inverno', 40.00, 99.90, 22, '41', '2026-03-01', '10:00:00', "
               "1772359200 FROM seq_1_to_" +
               QByteArray::number(quanti));
}

// Counts the dump's reads of the pieces' table under way on the server.
QByteArray letturaPezzi(const NVTestDb& db)
{
    return "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB='" + db.nome().toLatin1() +
           "' AND INFO LIKE 'SELECT /*!40001 SQL\\\\_NO\\\\_CACHE */%FROM `articoli`' AND "
           "STATE <> 'Waiting for table metadata lock'";
}

// The row of piece `chiave` as the dump wrote it, without its key: rows
// stand one a line, "(key,...)", or one after another, "),(key,...", after
// the pieces' INSERT and its column list, if any.
QByteArray rigaNelDump(const QByteArray& dump, int chiave)
{
    const QByteArray inizioRiga = "(" + QByteArray::number(chiave) + ",";
    const qsizetype pezzi = dump.indexOf("INSERT INTO `articoli`");
    if (pezzi < 0)
        return QByteArray();
    const qsizetype finePezzi = dump.indexOf("-- Table structure", pezzi);
    for (const char* prima : {"\n", ",", " "}) {
        const qsizetype inizio = dump.indexOf(QByteArray(QByteArray(prima) + inizioRiga), pezzi);
        if (inizio < 0 || (finePezzi >= 0 && inizio > finePezzi))
            continue;
        const qsizetype dati = inizio + qsizetype(qstrlen(prima)) + inizioRiga.size();
        return dump.mid(dati, dump.indexOf(')', dati) - dati);
    }
    return QByteArray();
}

} // namespace

// A counter sale while the backup dumps the pieces of a large shop: the sale
// is made, and told, while the dump is still reading the pieces' table; the
// dump completes and holds every piece as it was when the dump began, the
// piece sold meanwhile still in stock.
void TstNVBackup::saleDuringTheBackupOfALargeShop()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QByteArray n = QByteArray::number(pezziGrandeNegozio);
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Alfa')");
    QVERIFY(caricaPezzi(db, pezziGrandeNegozio));
    const QString backup = db.cartella() + "/copie";
    impostaCartelle(db, "", "", "", backup);
    FintoModale modale;
    modale.rispondi(
        [](QDialog* d) { return qobject_cast<NVDialogScarica*>(d) ? int(QDialog::Accepted) : int(QDialog::Rejected); });
    NVScarico cassa(nullptr);
    NVDialogBackup d(nullptr);
    const QByteArray lettura = letturaPezzi(db);
    bool venduto = false;
    bool dumpAncoraSuiPezzi = false;
    qint64 durataVendita = -1;
    QTimer osserva;
    QObject::connect(&osserva, &QTimer::timeout, [&] {
        if (venduto || db.valore(lettura) == "0")
            return;
        venduto = true;
        QElapsedTimer t;
        t.start();
        cassa.scaricaMerce(QString::fromLatin1(n), true);
        durataVendita = t.elapsed();
        dumpAncoraSuiPezzi = db.valore(lettura) != "0";
    });
    osserva.start(5);
    QElapsedTimer copia;
    copia.start();
    faiBackup(d);
    const qint64 durataCopia = copia.elapsed();
    qInfo("sale %lld ms during a backup of %lld ms", durataVendita, durataCopia);
    QVERIFY(venduto);
    QCOMPARE(modale.testi(),
             QStringList({QString(), "Articolo scaricato!", "Copia di sicurezza dei dati completata!"}));
    QVERIFY2(dumpAncoraSuiPezzi, "the sale waited for the dump of the pieces");
    QCOMPARE(db.valore("SELECT stato FROM articoli WHERE articoloID=" + n), QString("1"));
    const QByteArray dump = leggi(backup + "/" + oggi + ".sql");
    QVERIFY(dump.contains("-- Dump completed"));
    const QByteArray venduta = rigaNelDump(dump, pezziGrandeNegozio);
    QVERIFY(!venduta.isEmpty());
    QCOMPARE(venduta, rigaNelDump(dump, 1));
}

// The server's own option files may ask the dump tool for a lock of every
// table or a flush of the logs, which take a global read lock: the dump
// takes none all the same.
void TstNVBackup::fileOptionsAskingForLocksIgnored()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    scrivi(db.cartella() + "/.my.cnf", "[mysqldump]\nlock-all-tables\nflush-logs\nlock-tables\n");
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("HOME", db.cartella());
    const QString file = db.cartella() + "/" + oggi + ".sql";
    const NVBackup::Esito esito = NVBackup::dump(NVBackup::trovaStrumento(""), db.impostazioni(), file, ambiente);
    QVERIFY2(esito.riuscito(), qPrintable(esito.errore));
    QVERIFY(leggi(file).contains("INSERT INTO `cap`"));
}

void TstNVBackup::opzioniLetteDalloStrumento_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::newRow("plain") << QByteArray("semplice");
    QTest::newRow("quotes, backslash, comment signs") << QByteArray("a\\b\"c'd #e;f \\");
    QTest::newRow("leading and trailing blanks") << QByteArray(" x y ");
    QTest::newRow("double quote then hash") << QByteArray("a\"b#c");
    QTest::newRow("single quote then hash") << QByteArray("a'b#c");
    QTest::newRow("quote, hash, quote") << QByteArray("\"#\"");
    QTest::newRow("hash and semicolon first") << QByteArray("#;x");
    QTest::newRow("only a quote") << QByteArray("\"");
    QTest::newRow("escaped quote then hash") << QByteArray("\\\"#");
    QTest::newRow("ends in a backslash") << QByteArray("abc\\");
    QTest::newRow("escapes of the reader, as text") << QByteArray("\\n\\s\\t\\\\");
    QTest::newRow("tab, line feed, carriage return") << QByteArray("a\tb\nc\rd");
    QTest::newRow("only blanks") << QByteArray("   ");
    QTest::newRow("non-Latin letters, UTF-8") << QByteArray("пароль 密码 ü");
    QTest::newRow("accented letter, Latin-1, last") << QByteArray("caff\xe8");
    QTest::newRow("no-break space last, Latin-1") << QByteArray("x\xa0");
    QTest::newRow("longest setting") << QByteArray(NVImpostazioni::lunghezzaMassima, '"');
}

// A user of that password, made on the real server, makes a dump with the
// real tool: the option file gives it back exactly, and it is gone after.
void TstNVBackup::opzioniLetteDalloStrumento()
{
    QFETCH(QByteArray, password);
    const QString strumento = NVBackup::trovaStrumento("");
    if (strumento.isEmpty())
        QSKIP("the dump tool is not installed");
    QVERIFY(NVBackup::passwordAmmessa(password));
    NVTestDb db;
    db.esegui("CREATE TABLE t (x INT)");
    const QByteArray utente = "dump_" + QByteArray::number(QCoreApplication::applicationPid());
    // The password's hash, as the server keeps it: any bytes, whatever the
    // connection's character set.
    const QByteArray hash = "*" + QCryptographicHash::hash(QCryptographicHash::hash(password, QCryptographicHash::Sha1),
                                                           QCryptographicHash::Sha1)
                                      .toHex()
                                      .toUpper();
    NVConnessione server;
    QVERIFY(server.apri(NVTestDb::server(), false));
    QVERIFY(server.invia("DROP USER IF EXISTS '" + utente + "'@'127.0.0.1'"));
    QVERIFY(server.invia("CREATE USER '" + utente + "'@'127.0.0.1' IDENTIFIED BY PASSWORD " +
                         sqlValore(QString::fromLatin1(hash)).toLatin1()));
    QVERIFY(server.invia("GRANT ALL ON *.* TO '" + utente + "'@'127.0.0.1'"));
    NVImpostazioni imp = db.impostazioni();
    imp.userLog = utente;
    imp.userPwd = password;
    NVCartellaTemporanea temporanea;
    const QString file = db.cartella() + "/dump.sql";
    const NVBackup::Esito esito = NVBackup::dump(strumento, imp, file);
    QVERIFY(server.invia("DROP USER '" + utente + "'@'127.0.0.1'"));
    QVERIFY2(esito.riuscito(), qPrintable(esito.errore));
    QVERIFY(leggi(file).contains("CREATE TABLE `t`"));
    QCOMPARE(temporanea.contenuto(), QStringList());
    QCOMPARE(NVBackup::opzioni(password).count('\n'), 2);
}

// A password the option file cannot carry is refused before the tool runs,
// and nothing is written.
void TstNVBackup::passwordTheToolCannotTakeRefused()
{
    NVTestDb db(false);
    const QString mysql = db.cartella() + "/mysql";
    const QString programma = strumentoFinto(mysql, 0, "", "-- dump");
    NVImpostazioni imp = db.impostazioni();
    imp.userPwd = QByteArray("prima\0dopo", 10);
    QVERIFY(!NVBackup::passwordAmmessa(imp.userPwd));
    QVERIFY(!NVBackup::passwordAmmessa(QByteArray(4096, 'x')));
    NVCartellaTemporanea temporanea;
    const QString file = db.cartella() + "/" + oggi + ".sql";
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Norvel: copia di sicurezza non riuscita: .*password"));
    const NVBackup::Esito esito = NVBackup::dump(programma, imp, file);
    QCOMPARE(esito.guasto, NVBackup::Guasto::password);
    QVERIFY(!esito.errore.contains("prima"));
    QVERIFY(!QFile::exists(mysql + "/bin/argomenti"));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(temporanea.contenuto(), QStringList());
}

void TstNVBackup::copyThatFailsLeavesNothing_data()
{
    QTest::addColumn<QString>("destinazione");
    QTest::addColumn<bool>("discoPieno");
    QTest::addColumn<bool>("fermata");
    QTest::addColumn<int>("guasto");
    QTest::addColumn<QList<qint64>>("avanzamento");
    const QList<qint64> unPezzo{0, NVCartella::pezzoCopia};
    QTest::newRow("folder missing") << "%1/manca/" + oggi + ".sql" << false << false << int(NVBackup::Guasto::scrittura)
                                    << QList<qint64>{0};
    QTest::newRow("parent is a file") << "%1/" + oggi + ".sql/" + oggi + ".sql" << false << false
                                      << int(NVBackup::Guasto::scrittura) << QList<qint64>{0};
    QTest::newRow("disk full halfway") << "%1/" + oggi + ".sql" << true << false << int(NVBackup::Guasto::discoPieno)
                                       << unPezzo;
    QTest::newRow("stopped during a write that hangs")
        << "%1/" + oggi + ".sql" << false << true << int(NVBackup::Guasto::annullato) << unPezzo;
}

// A copy into the backup folder that cannot be made, or is stopped, leaves no
// part of the dump there: an earlier dump of the day stays as it was and no
// file of the copy remains. A copy stopped while its write hangs returns at
// once; its file goes when the write returns, and no piece follows it.
void TstNVBackup::copyThatFailsLeavesNothing()
{
    QFETCH(QString, destinazione);
    QFETCH(bool, discoPieno);
    QFETCH(bool, fermata);
    QFETCH(int, guasto);
    QFETCH(QList<qint64>, avanzamento);
    QTemporaryDir sorgenti;
    QTemporaryDir copie;
    const QString origine = sorgenti.path() + "/dump.sql";
    scrivi(origine, QByteArray(int(3 * NVCartella::pezzoCopia + 100), 'x'));
    const QString mattino = copie.path() + "/" + oggi + ".sql";
    scrivi(mattino, "-- dump del mattino");
    destinazione = destinazione.arg(copie.path());
    if (!fermata)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Norvel: copia di sicurezza non riuscita: "));
    // The system refuses, as a full disk would, any write past the first
    // piece and a half; the signal it would send is ignored as the program
    // gets it from a full USB stick: as a failed write.
    rlimit limite{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limite), 0);
    const rlimit prima = limite;
    const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
    if (discoPieno) {
        limite.rlim_cur = rlim_t(NVCartella::pezzoCopia * 3 / 2);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
    }
    // The second write hangs until the test lets go when the copy is to be
    // stopped: the stop comes while it hangs, once the first piece is told.
    const auto cartella = std::make_shared<NVCartellaFerma>(QString(), std::nullopt, rilascioPredefinito);
    QList<qint64> visti;
    QElapsedTimer dallAnnulla;
    // The copy's looks that found "Annulla" pressed.
    int sguardi = 0;
    NVBackup::Sorveglianza sorveglianza;
    sorveglianza.annullato = [&] {
        if (fermata && cartella->trattenute > 0 && visti.size() > 1 && !dallAnnulla.isValid())
            dallAnnulla.start();
        sguardi += dallAnnulla.isValid() ? 1 : 0;
        return dallAnnulla.isValid();
    };
    sorveglianza.scrittore = NVCartellaFerma::scrittore(cartella, fermata ? 1 : 1000);
    const NVBackup::Esito esito =
        NVBackup::copia(origine, destinazione, sorveglianza, [&](qint64 copiati, qint64) { visti << copiati; });
    const qint64 annullata = dallAnnulla.isValid() ? dallAnnulla.elapsed() : -1;
    const bool rilasciata = cartella->rilasciata;
    setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, segnale);
    if (fermata) {
        qInfo("the copy stopped %lld ms after it was asked to", annullata);
        QVERIFY2(!rilasciata, "the copy ended only once its hung write returned");
        QVERIFY2(annullata >= 0, "\"Annulla\" was never pressed");
        // at the first look that found it pressed
        QCOMPARE(sguardi, 1);
    }
    QCOMPARE(int(esito.guasto), guasto);
    if (!fermata) // the folder the copy could not be written into is named
        QCOMPARE(esito.cartella, QFileInfo(destinazione).path());
    QCOMPARE(visti, avanzamento);
    QCOMPARE(leggi(mattino), QByteArray("-- dump del mattino"));
    const QStringList rimasti = QDir(copie.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(rimasti.size(), fermata ? 2 : 1); // the file of a write that still hangs is there
    cartella->ferma = false;
    QTRY_COMPARE_WITH_TIMEOUT(QDir(copie.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                              QStringList{oggi + ".sql"}, NVTest::limiteEvento);
    // Stopped, the copy wrote no piece after the one whose write hung.
    if (fermata)
        QCOMPARE(cartella->scritture.load(), 2);
    QCOMPARE(leggi(mattino), QByteArray("-- dump del mattino"));
    QVERIFY(QFile::exists(origine));
}

void TstNVBackup::hungBackupFolderStoppedAtOnce_data()
{
    QTest::addColumn<int>("liberi");
    // "Annulla" only once the busy window says that the folder does not
    // answer.
    QTest::addColumn<bool>("silenzio");
    QTest::addColumn<QString>("etichetta");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("cartellaBloccata");
    QTest::addColumn<QByteArray>("dumpDopo");
    const QString annullata = "Copia di sicurezza annullata.";
    QTest::newRow("copy of the dump") << 0 << false
                                      << "Scrittura della copia nella cartella delle copie di sicurezza..." << annullata
                                      << "" << QByteArray("-- dump del mattino");
    QTest::newRow("copy of the dump, the folder silent past the bound")
        << 0 << true
        << "La cartella «%1/copie» non risponde da più di 30 secondi: la copia attende che risponda.\n"
           "Premi Annulla per interrompere la copia di sicurezza."
        << annullata << "" << QByteArray("-- dump del mattino");
    // the dump is in place by then
    QTest::newRow("copy of the server's files")
        << 1 << false << "Copia dei file del server nella cartella delle copie di sicurezza..."
        << annullata + "\nLa copia del database è salvata in «%1/copie/" + oggi +
               ".sql», ma i file del server non sono stati copiati (o solo in parte)."
        << "/" + oggi << QByteArray("-- dump");
}

// The backup folder's writes hang while the dump, or a file of the server,
// is copied: the window goes on answering and, past the bound, says that the
// folder does not answer; "Annulla" ends the backup with the
// truth at once, within a few of the window's turns, while the write still
// hangs; the copy's file goes once the write returns.
void TstNVBackup::hungBackupFolderStoppedAtOnce()
{
    QFETCH(int, liberi);
    QFETCH(bool, silenzio);
    QFETCH(QString, etichetta);
    QFETCH(QString, messaggio);
    QFETCH(QString, cartellaBloccata);
    QFETCH(QByteArray, dumpDopo);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString mysql = db.cartella() + "/mysql";
    const QString dati = db.cartella() + "/dati";
    const QString backup = db.cartella() + "/copie";
    strumentoFinto(mysql, 0, "", "-- dump");
    QVERIFY(QDir().mkpath(dati));
    scrivi(dati + "/ibdata1", "dati");
    impostaCartelle(db, mysql, dati, "", backup);
    QVERIFY(QDir().mkpath(backup));
    scrivi(backup + "/" + oggi + ".sql", "-- dump del mattino");
    NVCartellaTemporanea temporanea;
    const auto cartella = std::make_shared<NVCartellaFerma>(
        QString(), std::nullopt,
        silenzio ? std::chrono::milliseconds(NVInDisparte::limitePredefinito) + rilascioPredefinito
                 : rilascioPredefinito);
    FintoModale modale;
    QElapsedTimer dallAnnulla;
    qint64 annullata = -1;
    bool rilasciata = true;
    // The window's turns after "Annulla", and those before the box.
    int dopo = 0;
    int allaFine = -1;
    modale.rispondi([&](QDialog*) {
        annullata = dallAnnulla.isValid() ? dallAnnulla.elapsed() : -1;
        allaFine = dopo;
        rilasciata = cartella->rilasciata;
        return int(QMessageBox::Ok);
    });
    NVDialogBackup d(nullptr);
    d.impostaScrittore(NVCartellaFerma::scrittore(cartella, liberi));
    int giri = 0;
    QString vista;
    bool intera = false;
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        dopo += dallAnnulla.isValid() ? 1 : 0;
        auto* attesa = d.findChild<QProgressDialog*>("attesaCopia");
        if (!attesa || !cartella->tiene() || dallAnnulla.isValid())
            return;
        // the window's events go on while the write hangs
        if (++giri < 10 || (silenzio && !attesa->labelText().contains("non risponde")))
            return;
        vista = attesa->labelText();
        intera = attesa->screen()->availableGeometry().contains(attesa->frameGeometry());
        dallAnnulla.start();
        attesa->cancel();
    });
    guarda.start(20);
    faiBackup(d);
    qInfo("\"Annulla\" ended the backup in %lld ms, %d turns of the window's loop", annullata, allaFine);
    QVERIFY2(giri >= 10, qPrintable(QString::number(giri)));
    QCOMPARE(vista, etichetta.replace("%1", db.cartella()));
    QVERIFY2(intera, "the busy window, widened by the longer text, went past the screen");
    QCOMPARE(modale.testi(), QStringList{messaggio.replace("%1", db.cartella())});
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    QVERIFY2(!rilasciata, "the backup ended only once its hung write returned");
    QVERIFY2(annullata >= 0, "\"Annulla\" was never pressed");
    QVERIFY2(allaFine >= 0 && allaFine <= NVTest::giriAllAnnulla(), qPrintable(QString::number(allaFine)));
    QCOMPARE(parziali(backup + cartellaBloccata).size(), 1); // the hung write's file
    QCOMPARE(temporanea.contenuto(), QStringList());
    cartella->ferma = false;
    d.impostaScrittore({});
    QVERIFY(NVCartellaFerma::lasciata(cartella));
    QCOMPARE(parziali(backup + cartellaBloccata), QStringList());
    QCOMPARE(QDir(backup).entryList(QDir::Files), QStringList{oggi + ".sql"});
    QCOMPARE(leggi(backup + "/" + oggi + ".sql"), dumpDopo);
    QVERIFY(!QFile::exists(backup + "/" + oggi + "/ibdata1"));
    // the day's folders it made, left empty, are gone; the backup folder,
    // there before, stays
    QTRY_COMPARE_WITH_TIMEOUT(albero(backup), QStringList{oggi + ".sql"}, NVTest::limiteEvento);
}

namespace {

const char* const comandoCopiaBloccata = "copia-bloccata";

// A program making a backup whose first write into the backup folder hangs
// for good. It says "scrive" once that write has begun; then it waits to be
// killed or, with `esci`, ends as a quit from the window would.
int copiaBloccata(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString strumento = QString::fromLocal8Bit(argv[2]);
    const QString finale = QString::fromLocal8Bit(argv[3]);
    const bool esci = qstrcmp(argv[4], "esci") == 0;
    const NVBackup::Scrittore bloccato = [esci](int, const char*, qint64) {
        std::printf("scrive\n");
        std::fflush(stdout);
        if (esci)
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
        return false;
    };
    NVBackup::Sorveglianza sorveglianza;
    sorveglianza.scrittore = bloccato;
    NVBackup::dump(strumento, NVImpostazioni(), finale, QProcessEnvironment::systemEnvironment(),
                   NVBackup::silenzioPredefinito, sorveglianza);
    return 0;
}

const char* const comandoCartellaFerma = "cartella-ferma";

// A program whose backup folder stalls for good while it is prepared: it
// says "ferma" once the first call on it hangs, then ends as a quit from the
// window would.
int cartellaFerma(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    NVBackup::Sorveglianza sorveglianza;
    sorveglianza.varco = [](NVBackup::Passo, const std::string&) {
        std::printf("ferma\n");
        std::fflush(stdout);
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    };
    const NVBackup::Esito esito = NVBackup::preparaCartella(QString::fromLocal8Bit(argv[2]), sorveglianza);
    return esito.guasto == NVBackup::Guasto::annullato ? 0 : 1;
}

// Starts a program of copiaBloccata and waits until its write hangs.
std::unique_ptr<QProcess> avviaCopiaBloccata(const QString& strumento, const QString& finale, const QString& fine)
{
    auto programma = std::make_unique<QProcess>();
    programma->start(QCoreApplication::applicationFilePath(), {comandoCopiaBloccata, strumento, finale, fine});
    while (!programma->canReadLine() && programma->waitForReadyRead(10000)) {
    }
    if (programma->readLine() != "scrive\n")
        return nullptr;
    return programma;
}

} // namespace

// The program is closed while its backup folder stalls in the preparation:
// it ends, the thread left in the hung call notwithstanding.
void TstNVBackup::quitWhileAFolderHangs()
{
    QTemporaryDir dir;
    QProcess programma;
    programma.start(QCoreApplication::applicationFilePath(), {comandoCartellaFerma, dir.path() + "/copie"});
    QVERIFY(programma.waitForStarted(30000));
    QVERIFY(programma.waitForFinished(60000));
    QCOMPARE(programma.readAllStandardOutput(), QByteArray("ferma\n"));
    QCOMPARE(programma.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programma.exitCode(), 0);
}

void TstNVBackup::partsOfAnEndedProgramRemoved_data()
{
    QTest::addColumn<bool>("uccisa");
    QTest::newRow("killed during the copy") << true;
    QTest::newRow("quit while a write hangs") << false;
}

// A program that ended during the copy left its files in the temporary
// folder and the backup folder; the next backup removes them, but not those
// of a backup another program is still making.
void TstNVBackup::partsOfAnEndedProgramRemoved()
{
    QFETCH(bool, uccisa);
    NVTestDb db(false);
    const QString programma = strumentoFinto(db.cartella() + "/mysql", 0, "", "-- dump");
    const QString backup = db.cartella() + "/copie";
    QVERIFY(QDir().mkpath(backup));
    const QString finale = backup + "/" + oggi + ".sql";
    NVCartellaTemporanea temporanea;
    const auto ancoraInCorso = avviaCopiaBloccata(programma, finale, "attendi");
    QVERIFY(ancoraInCorso);
    const QStringList partiInCorso = parziali(backup);
    const QStringList temporaneiInCorso = temporanea.contenuto();
    QCOMPARE(partiInCorso.size(), 1);
    QCOMPARE(temporaneiInCorso.size(), 1);

    const auto finita = avviaCopiaBloccata(programma, finale, uccisa ? "attendi" : "esci");
    QVERIFY(finita);
    if (uccisa)
        ::kill(pid_t(finita->processId()), SIGKILL);
    // a program that quits while a write hangs ends all the same
    QVERIFY(finita->waitForFinished(10000));
    QCOMPARE(finita->exitStatus(), uccisa ? QProcess::CrashExit : QProcess::NormalExit);
    QCOMPARE(parziali(backup).size(), 2);
    QCOMPARE(temporanea.contenuto().size(), uccisa ? 2 : 1);

    QVERIFY(NVBackup::dump(programma, NVImpostazioni(), finale).riuscito());
    QCOMPARE(leggi(finale), QByteArray("-- dump"));
    QCOMPARE(parziali(backup), partiInCorso);
    QCOMPARE(temporanea.contenuto(), temporaneiInCorso);

    ancoraInCorso->kill();
    QVERIFY(ancoraInCorso->waitForFinished(10000));
    QVERIFY(NVBackup::dump(programma, NVImpostazioni(), finale).riuscito());
    QCOMPARE(parziali(backup), QStringList());
    QCOMPARE(temporanea.contenuto(), QStringList());
}

void TstNVBackup::stalledFolderStoppedAtOnce_data()
{
    QTest::addColumn<QString>("ferma");
    // The first call on it that hangs; any when negative.
    QTest::addColumn<int>("da");
    // "Annulla" pressed while it hangs; else the backup waits for the bound.
    QTest::addColumn<bool>("annulla");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("titolo");
    // The dump in place once the folder answers.
    QTest::addColumn<QByteArray>("dumpDopo");
    const QString annullata = "Copia di sicurezza annullata.";
    const QByteArray mattino = "-- dump del mattino";
    QTest::newRow("backup folder, before the backup begins")
        << "copie" << -1 << true << annullata << "Informazioni" << mattino;
    QTest::newRow("the tool's folder") << "mysql/bin" << -1 << true << annullata << "Informazioni" << mattino;
    QTest::newRow("backup folder, as the dump takes its name")
        << "copie" << int(NVBackup::Passo::colloca) << true
        << "Copia di sicurezza dei dati non riuscita!\nLa cartella «%1/copie» ha smesso di rispondere mentre la copia "
           "del database vi prendeva il suo nome:\nnon si sa se ci sia riuscita. Quando la cartella risponde di nuovo, "
           "rifai la copia."
        << "Avviso" << QByteArray("-- dump");
    QTest::newRow("backup folder that never answers")
        << "copie" << -1 << false
        << "Copia di sicurezza dei dati non riuscita!\nLa cartella «%1/copie» non risponde: controlla che sia "
           "raggiungibile e riprova."
        << "Avviso" << mattino;
}

// With an invoice form open, a folder of the backup stalls: every call on it
// hangs. The window's loop goes on turning, "Annulla" ends the backup at
// once, within a few of its turns (or the bound does, telling the folder that
// does not answer), while the folder still holds the call; the form keeps its section
// throughout, and once the folder answers the backup's thread ends, leaving
// nothing it made but the dump when it took its name: the day's folders it
// made, empty, go.
void TstNVBackup::stalledFolderStoppedAtOnce()
{
    QFETCH(QString, ferma);
    QFETCH(int, da);
    QFETCH(bool, annulla);
    QFETCH(QString, messaggio);
    QFETCH(QString, titolo);
    QFETCH(QByteArray, dumpDopo);
    NVTestDb db;
    QVERIFY(db.negozio());
    const QString mysql = db.cartella() + "/mysql";
    const QString dati = db.cartella() + "/dati";
    const QString backup = db.cartella() + "/copie";
    strumentoFinto(mysql, 0, "", "-- dump");
    QVERIFY(QDir().mkpath(dati));
    scrivi(dati + "/ibdata1", "dati");
    impostaCartelle(db, mysql, dati, "", backup);
    QVERIFY(QDir().mkpath(backup));
    scrivi(backup + "/" + oggi + ".sql", "-- dump del mattino");
    NVCartellaTemporanea temporanea;
    FintoModale modale;
    NVPostazione postazione(modale);
    postazione.preparaFattura();
    auto altra = db.altraPostazione();
    QVERIFY(!db.provaLock(*altra, ".fatture"));
    auto* d = NVTest::figlio<NVDialogBackup>(&postazione.finestra, "dialogBackup");
    QVERIFY(d);
    const auto cartella = std::make_shared<NVCartellaFerma>(
        db.cartella() + "/" + ferma, da < 0 ? std::nullopt : std::optional(NVBackup::Passo(da)),
        annulla ? rilascioPredefinito
                : std::chrono::milliseconds(NVInDisparte::limitePredefinito) + rilascioPredefinito * 2);
    d->impostaVarco(NVCartellaFerma::varco(cartella));
    QElapsedTimer dallAnnulla;
    QElapsedTimer dalFermo;
    qint64 detto = -1;
    bool rilasciata = true;
    // The window's turns after "Annulla", and those before the box.
    int dopo = 0;
    int allaFine = -1;
    modale.rispondi([&](QDialog*) {
        const QElapsedTimer& da = annulla ? dallAnnulla : dalFermo;
        detto = da.isValid() ? da.elapsed() : -1;
        allaFine = dopo;
        rilasciata = cartella->rilasciata;
        return int(QMessageBox::Ok);
    });
    int giri = 0;
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        dopo += dallAnnulla.isValid() ? 1 : 0;
        if (!cartella->tiene() || dallAnnulla.isValid())
            return;
        if (!dalFermo.isValid())
            dalFermo.start();
        // the window's events go on while the folder holds the call
        if (++giri == 10 && annulla) {
            dallAnnulla.start();
            NVTest::figlio<QProgressDialog>(d, "attesaCopia")->cancel();
        }
    });
    guarda.start(20);
    faiBackup(*d);
    guarda.stop();
    qInfo("the window's loop turned %d times while the folder held the backup, which ended %lld ms (%d turns) after %s",
          giri, detto, allaFine, annulla ? "\"Annulla\"" : "the folder stalled");
    QVERIFY2(giri >= 10, qPrintable(QString::number(giri)));
    QCOMPARE(modale.testi(), QStringList{messaggio.replace("%1", db.cartella())});
    QCOMPARE(modale.ultimo().titolo, titolo);
    QVERIFY2(!rilasciata, "the backup ended only once the folder answered");
    if (annulla) {
        QVERIFY2(detto >= 0, "\"Annulla\" was never pressed");
        const bool nome = da == int(NVBackup::Passo::colloca);
        const int limite = NVTest::giriAllAnnulla(nome ? NVInDisparte::attesaDefinitiva : 0);
        QVERIFY2(allaFine >= 0 && allaFine <= limite, qPrintable(QString::number(allaFine)));
    }
    QVERIFY(!db.provaLock(*altra, ".fatture"));

    cartella->ferma = false;
    d->impostaVarco({});
    QVERIFY(NVCartellaFerma::lasciata(cartella));
    QTRY_COMPARE_WITH_TIMEOUT(albero(backup), QStringList{oggi + ".sql"}, NVTest::limiteEvento);
    QCOMPARE(leggi(backup + "/" + oggi + ".sql"), dumpDopo);
    QCOMPARE(temporanea.contenuto(), QStringList());
    QVERIFY(!db.provaLock(*altra, ".fatture"));
}

void TstNVBackup::backupSaysWhatItDid_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QByteArray>("copiaDati");
    // The files the backup placed: each on the device before it took its
    // name, then its name on the device in a folder flushed while it held
    // it.
    QTest::addColumn<QStringList>("sincronizzati");
    const QString salvata = "La copia del database è salvata in «%1/copie/" + oggi +
                            ".sql», ma i file del server non sono stati copiati (o solo in parte).";
    const QString completata = "Copia di sicurezza dei dati completata!";
    const QStringList dump{oggi + ".sql"};
    QTest::newRow("stopped during the server's files")
        << "annulla"
        << "Copia di sicurezza annullata.\n" + salvata << "Informazioni" << QByteArray("<mancante>") << dump;
    QTest::newRow("no thread for the server's files")
        << "senza thread"
        << "Copia di sicurezza dei dati non riuscita!\n" + salvata +
               "\nIl computer non ha potuto avviare la copia: chiudi qualche programma e riprova."
        << "Avviso" << QByteArray("<mancante>") << dump;
    QTest::newRow("every name flushed") << "" << completata << "Informazioni" << QByteArray("dati")
                                        << dump + QStringList{oggi + "/ibdata1", oggi + "/%2/articoli.frm"};
    QTest::newRow("a file that appears meanwhile is kept")
        << "comparso" << completata << "Informazioni" << QByteArray("comparso") << dump;
}

// What the backup says is what it did: stopped during the server's files,
// the dump is saved, and where; a copy that cannot start is a failure, and
// the log says so once, as the backup's; each file that takes its name is on
// the device before it does, then with its name; a file of the server's that
// appears in the dated folder while its copy is made is never replaced.
void TstNVBackup::backupSaysWhatItDid()
{
    QFETCH(QString, caso);
    QFETCH(QString, messaggio);
    QFETCH(QString, titolo);
    QFETCH(QByteArray, copiaDati);
    QFETCH(QStringList, sincronizzati);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString mysql = db.cartella() + "/mysql";
    const QString dati = db.cartella() + "/dati";
    const QString cartellaDb = db.cartella() + "/negozio";
    const QString backup = db.cartella() + "/copie";
    strumentoFinto(mysql, 0, "", "-- dump");
    QVERIFY(QDir().mkpath(dati));
    QVERIFY(QDir().mkpath(cartellaDb));
    scrivi(dati + "/ibdata1", "dati");
    scrivi(cartellaDb + "/articoli.frm", "frm");
    impostaCartelle(db, mysql, dati, cartellaDb, backup);
    QVERIFY(QDir().mkpath(backup));
    const std::string dumpFinale = QFile::encodeName(backup + "/" + oggi + ".sql").toStdString();
    const std::string copiaDatiFinale = QFile::encodeName(backup + "/" + oggi + "/ibdata1").toStdString();
    const auto fermaDati = std::make_shared<NVCartellaFerma>(dati, std::nullopt, rilascioPredefinito);
    NVBackup::Varco varco;
    if (caso == "annulla")
        varco = NVCartellaFerma::varco(fermaDati);
    else if (caso == "senza thread")
        // From the dump's final name on, the system makes no thread for the
        // backup.
        varco = [dumpFinale](NVBackup::Passo passo, const std::string& percorso) {
            if (passo == NVBackup::Passo::colloca && percorso == dumpFinale)
                NVSenzaThread::attivo = true;
        };
    else if (caso == "comparso")
        varco = [copiaDatiFinale](NVBackup::Passo passo, const std::string& percorso) {
            if (passo == NVBackup::Passo::colloca && percorso == copiaDatiFinale)
                scrivi(QFile::decodeName(percorso.c_str()), "comparso");
        };
    FintoModale modale;
    modale.rispondi([](QDialog*) {
        NVSenzaThread::attivo = false;
        return int(QMessageBox::Ok);
    });
    NVDialogBackup d(nullptr);
    d.impostaVarco(varco);
    bool annullata = false;
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        if (!fermaDati->tiene() || annullata)
            return;
        annullata = true;
        NVTest::figlio<QProgressDialog>(&d, "attesaCopia")->cancel();
    });
    guarda.start(20);
    const NVRigheRegistro registro;
    const NVSincronie sincronie;
    faiBackup(d);
    NVSenzaThread::attivo = false;
    QCOMPARE(modale.testi(), QStringList{messaggio.replace("%1", db.cartella())});
    QCOMPARE(modale.ultimo().titolo, titolo);
    // The log tells a failure of the backup only where there is one: the
    // copy that got no thread, once, in the backup's words; the folders'
    // record let go of without a thread is no failure.
    const QString senzaThread = "Norvel: copia di sicurezza non riuscita: " +
                                QString::fromLocal8Bit(std::system_error(EAGAIN, std::generic_category()).what());
    QCOMPARE(registro.righe(QRegularExpression("non riuscit")),
             caso == "senza thread" ? QStringList{senzaThread} : QStringList());
    QVERIFY(!fermaDati->rilasciata);
    for (const QString& file : sincronizzati) {
        const QString percorso = backup + "/" + QString(file).replace("%2", db.nome());
        QVERIFY2(sincronie.sincronizzatoPrimaDelNome(percorso), qPrintable(file));
        QVERIFY2(sincronie.nomeSincronizzato(percorso), qPrintable(file));
    }
    fermaDati->ferma = false;
    d.impostaVarco({});
    varco = {};
    QVERIFY(NVCartellaFerma::lasciata(fermaDati));
    QCOMPARE(leggi(backup + "/" + oggi + ".sql"), QByteArray("-- dump"));
    QCOMPARE(leggi(backup + "/" + oggi + "/ibdata1"), copiaDati);
    // a backup that did not complete leaves none of the empty folders it made
    const bool completa = titolo == "Informazioni" && !messaggio.contains("annullata");
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo::exists(backup + "/" + oggi), completa, NVTest::limiteEvento);
    QCOMPARE(parziali(backup + "/" + oggi), QStringList());
    QCOMPARE(parziali(backup), QStringList());
}

// The folders a backup makes (the backup folder's last level when it is
// missing, as it is prepared; the dated folder and the database's folder in
// it, as the server's files are copied) each have their names on the device
// once made, before anything is written into them.
void TstNVBackup::newFoldersNamedOnTheDevice()
{
    QTemporaryDir radice;
    const QString backup = radice.path() + "/copie";
    const QString dati = radice.path() + "/dati";
    const QString cartellaDb = radice.path() + "/negozio";
    QVERIFY(QDir().mkpath(dati));
    QVERIFY(QDir().mkpath(cartellaDb));
    scrivi(dati + "/ibdata1", "dati");
    scrivi(cartellaDb + "/articoli.frm", "frm");
    const NVSincronie sincronie;
    // Each folder is on the device by the time its first file is written.
    QStringList nonSincronizzate;
    NVBackup::Sorveglianza sorveglianza;
    sorveglianza.varco = [&](NVBackup::Passo passo, const std::string& percorso) {
        const QString file = QFile::decodeName(percorso.c_str());
        const QString cartella = QFileInfo(file).path();
        if (passo == NVBackup::Passo::crea && file.endsWith(".") && !sincronie.nomeSincronizzato(cartella))
            nonSincronizzate << cartella;
    };
    const NVBackup::Esito esito = NVBackup::preparaCartella(backup, sorveglianza);
    QVERIFY2(esito.riuscito(), qPrintable(esito.errore));
    const auto nessunPasso = [](int) {};
    QVERIFY(NVBackup::copiaCartella(dati, backup, oggi, 50, nessunPasso, sorveglianza).riuscito());
    QVERIFY(NVBackup::copiaCartella(cartellaDb, backup, oggi + "/negozio", 100, nessunPasso, sorveglianza).riuscito());
    for (const QString& cartella : QStringList{backup, backup + "/" + oggi, backup + "/" + oggi + "/negozio"}) {
        QVERIFY2(QFileInfo(cartella).isDir(), qPrintable(cartella));
        QVERIFY2(sincronie.nomeSincronizzato(cartella), qPrintable(cartella));
    }
    QCOMPARE(nonSincronizzate, QStringList());
    QCOMPARE(leggi(backup + "/" + oggi + "/negozio/articoli.frm"), QByteArray("frm"));
}

namespace {

// While `percorso` is set, the listing of that folder fails with `errore`:
// at once, as a folder this program may not read (which a folder's
// permissions cannot do to root), or, from a `voci`-th entry on, as a disk
// that fails.
struct ElencoGuasto {
    std::mutex mutex;
    std::string percorso;
    int errore = 0;
    int voci = -1; // negative: opening it fails
    DIR* aperta = nullptr;
};

ElencoGuasto& elencoGuasto()
{
    static ElencoGuasto g;
    return g;
}

} // namespace

extern "C" DIR* opendir(const char* nome)
{
    using Apri = DIR* (*)(const char*);
    static const auto vera = reinterpret_cast<Apri>(::dlsym(RTLD_NEXT, "opendir"));
    ElencoGuasto& g = elencoGuasto();
    const std::lock_guard<std::mutex> chiave(g.mutex);
    if (g.percorso.empty() || g.percorso != nome)
        return vera(nome);
    if (g.voci < 0) {
        errno = g.errore;
        return nullptr;
    }
    g.aperta = vera(nome);
    return g.aperta;
}

extern "C" dirent* readdir(DIR* dir)
{
    using Leggi = dirent* (*)(DIR*);
    static const auto vera = reinterpret_cast<Leggi>(::dlsym(RTLD_NEXT, "readdir"));
    ElencoGuasto& g = elencoGuasto();
    {
        const std::lock_guard<std::mutex> chiave(g.mutex);
        if (g.aperta != nullptr && dir == g.aperta && g.voci-- == 0) {
            g.aperta = nullptr;
            errno = g.errore;
            return nullptr;
        }
    }
    return vera(dir);
}

void TstNVBackup::serverFilesNotCopiedNamed_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("messaggio");
    // What the backup folder holds once the backup's threads are over; %2 is
    // the database's name.
    QTest::addColumn<QStringList>("rimasti");
    const QString completata = "Copia di sicurezza dei dati completata!";
    const QString nonCopiati =
        "Copia di sicurezza dei dati non riuscita!\nLa copia del database è salvata in «%1/copie/" + oggi +
        ".sql», ma questi file del server non sono stati copiati:\n";
    const QString giorno = "«%1/copie/" + oggi + "»";
    const QStringList dati{"aria_log", "ib_buffer_pool", "ib_logfile0", "ibdata1", "ibtmp1"};
    QStringList copieDati;
    for (const QString& file : dati)
        copieDati << oggi + "/" + file;
    const QStringList tutti = QStringList{oggi + ".sql", oggi, oggi + "/%2", oggi + "/%2/cap.ibd"} + copieDati;
    const auto senza = [&tutti](const QStringList& via) {
        QStringList resto = tutti;
        for (const QString& v : via)
            resto.removeAll(v);
        return resto;
    };
    QTest::newRow("a folder that fills after the dump")
        << "pieno"
        << nonCopiati + "ib_buffer_pool, ib_logfile0, ibdata1 e un altro: il disco della cartella " + giorno +
               " è pieno.\ncap.ibd: il disco della cartella «%1/copie/" + oggi + "/%2» è pieno."
        << QStringList{oggi, oggi + "/aria_log", oggi + ".sql"};
    QTest::newRow("no rename refusing to replace, no links: the day's folders made by the backup")
        << "senza sostituzione" << completata << tutti;
    QTest::newRow("no rename refusing to replace, no links: a file appears at the name")
        << "senza sostituzione, compare" << completata << tutti;
    QTest::newRow("no rename refusing to replace, no links: the day's folder there before")
        << "senza sostituzione, giorno presente"
        << nonCopiati + "aria_log, ib_buffer_pool, ib_logfile0 e un altro: la cartella " + giorno +
               " non permette di collocare un file senza rischiare di sostituirne un altro."
        << senza({oggi + "/aria_log", oggi + "/ib_buffer_pool", oggi + "/ib_logfile0", oggi + "/ibtmp1"});
    QTest::newRow("a name taken by a folder") << "nome preso"
                                              << nonCopiati + "ibdata1: nella cartella " + giorno +
                                                     " il nome è già preso da una cartella o da un file di altro tipo."
                                              << tutti;
    QTest::newRow("a file that cannot be read")
        << "illeggibile" << nonCopiati + "ibtmp1: la lettura nella cartella «%1/dati» non è riuscita."
        << senza({oggi + "/ibtmp1"});
    QTest::newRow("a data folder that cannot be listed")
        << "dati illeggibili" << nonCopiati + "tutti i file: la lettura nella cartella «%1/dati» non è riuscita."
        << senza(copieDati);
    QTest::newRow("a database folder whose listing fails midway")
        << "elenco interrotto" << nonCopiati + "tutti i file: la lettura nella cartella «%1/negozio» non è riuscita."
        << senza({oggi + "/%2", oggi + "/%2/cap.ibd"});
    QTest::newRow("a data folder not on this computer") << "dati altrove" << completata << senza(copieDati);
}

// A file of the server that is not copied fails the backup, whose box says
// where the dump is saved, which files were not copied and why; every other
// file is copied all the same. A file already at its name is kept, and
// counts as copied. On a folder whose system can neither refuse to replace in
// a rename nor link, the files take their names by a plain rename in the
// day's folders the backup has made, never over a file; in a folder it did
// not make they are not copied, and the box says why. A server's folder
// that is here but cannot be listed fails the backup as all its files; one
// that is not here (the server is on another computer) is passed over. The
// empty folders a backup that failed made are gone.
void TstNVBackup::serverFilesNotCopiedNamed()
{
    QFETCH(QString, caso);
    QFETCH(QString, messaggio);
    QFETCH(QStringList, rimasti);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const QString mysql = db.cartella() + "/mysql";
    const QString dati = db.cartella() + "/dati";
    const QString cartellaDb = db.cartella() + "/negozio";
    const QString backup = db.cartella() + "/copie";
    const QString giorno = backup + "/" + oggi;
    strumentoFinto(mysql, 0, "", "-- dump");
    QVERIFY(QDir().mkpath(dati));
    QVERIFY(QDir().mkpath(cartellaDb));
    scrivi(dati + "/aria_log", "log");
    for (const char* file : {"ib_buffer_pool", "ib_logfile0", "ibdata1", "ibtmp1"})
        scrivi(dati + "/" + file, QByteArray(20000, file[2]));
    scrivi(cartellaDb + "/cap.ibd", QByteArray(20000, 'c'));
    impostaCartelle(db, mysql, dati, cartellaDb, backup);
    QVERIFY(QDir().mkpath(backup));
    QByteArray ibdata1 = QByteArray(20000, 'd');
    if (caso.endsWith("giorno presente")) {
        QVERIFY(QDir().mkpath(giorno));
        ibdata1 = "della mattina";
        scrivi(giorno + "/ibdata1", ibdata1);
    } else if (caso == "nome preso") {
        QVERIFY(QDir().mkpath(giorno + "/ibdata1"));
    }
    NVBackup::Varco varco;
    NVBackup::Scrittore scrittore;
    if (caso == "pieno") {
        // Room for the dump and for the smallest file of the server.
        const qint64 spazio = qstrlen("-- dump") + qstrlen("log") + 100;
        const auto scritti = std::make_shared<std::atomic<qint64>>(0);
        scrittore = [scritti, spazio](int file, const char* byte, qint64 quanti) {
            if (*scritti + quanti > spazio) {
                errno = ENOSPC;
                return false;
            }
            *scritti += quanti;
            return NVCartella::scrivi(file, byte, quanti);
        };
    } else if (caso.endsWith("compare")) {
        ibdata1 = "comparso";
        const std::string copia = QFile::encodeName(giorno + "/ibdata1").toStdString();
        varco = [copia](NVBackup::Passo passo, const std::string& percorso) {
            if (passo == NVBackup::Passo::colloca && percorso == copia)
                scrivi(QFile::decodeName(percorso.c_str()), "comparso");
        };
    } else if (caso == "illeggibile") {
        // Just before it is opened, the server's file becomes a folder: it
        // opens, and its read fails.
        const std::string copia = QFile::encodeName(giorno + "/ibtmp1").toStdString();
        const QString origine = dati + "/ibtmp1";
        varco = [copia, origine](NVBackup::Passo passo, const std::string& percorso) {
            if (passo == NVBackup::Passo::guarda && percorso == copia && QFile::remove(origine))
                QDir().mkdir(origine);
        };
    }
    if (caso == "dati altrove")
        QVERIFY(QDir(dati).removeRecursively());
    const bool nonElencata = caso == "dati illeggibili" || caso == "elenco interrotto";
    if (nonElencata) {
        const std::lock_guard<std::mutex> chiave(elencoGuasto().mutex);
        elencoGuasto().percorso = QFile::encodeName(caso == "dati illeggibili" ? dati : cartellaDb).toStdString();
        elencoGuasto().errore = caso == "dati illeggibili" ? EACCES : EIO;
        elencoGuasto().voci = caso == "elenco interrotto" ? 1 : -1;
    }
    NVCartellaTemporanea temporanea;
    FintoModale modale;
    NVDialogBackup d(nullptr);
    d.impostaVarco(varco);
    d.impostaScrittore(scrittore);
    {
        std::optional<NVSenzaSostituzione> senzaSostituzione;
        if (caso.startsWith("senza sostituzione"))
            senzaSostituzione.emplace("/copie/");
        faiBackup(d);
    }
    if (nonElencata) {
        const std::lock_guard<std::mutex> chiave(elencoGuasto().mutex);
        elencoGuasto().percorso.clear();
        elencoGuasto().aperta = nullptr;
    }
    const QString nome = db.nome();
    QCOMPARE(modale.testi(), QStringList{messaggio.replace("%1", db.cartella()).replace("%2", nome)});
    QCOMPARE(modale.ultimo().titolo,
             QString(messaggio == "Copia di sicurezza dei dati completata!" ? "Informazioni" : "Avviso"));
    QStringList attesi = rimasti.replaceInStrings("%2", nome);
    attesi.sort();
    QTRY_COMPARE_WITH_TIMEOUT(albero(backup), attesi, NVTest::limiteEvento);
    QCOMPARE(leggi(backup + "/" + oggi + ".sql"), QByteArray("-- dump"));
    if (attesi.contains(oggi + "/ibdata1") && caso != "nome preso")
        QCOMPARE(leggi(giorno + "/ibdata1"), ibdata1);
    if (attesi.contains(oggi + "/" + nome + "/cap.ibd"))
        QCOMPARE(leggi(giorno + "/" + nome + "/cap.ibd"), QByteArray(20000, 'c'));
    QCOMPARE(temporanea.contenuto(), QStringList());
}

// Another workstation puts a piece on an invoice while the dump reads the
// pieces: both tables change in one transaction, and the dump holds both
// changes or neither, never the invoice without its piece.
void TstNVBackup::invoiceDuringTheDumpAllOrNothing()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Alfa')");
    QVERIFY(caricaPezzi(db, pezziGrandeNegozio / 2));
    const QByteArray lettura = letturaPezzi(db);
    auto altra = db.altraPostazione();
    bool fatturato = false;
    bool dumpAncoraSuiPezzi = false;
    QTimer osserva;
    QObject::connect(&osserva, &QTimer::timeout, [&] {
        if (fatturato || db.valore(lettura) == "0")
            return;
        fatturato = true;
        for (const QByteArray& istruzione :
             {QByteArray("START TRANSACTION"),
              QByteArray("INSERT INTO fatture (anno, numero, note) VALUES (2026, 77, 'durante la copia')"),
              QByteArray("UPDATE articoli SET fatturaID=LAST_INSERT_ID(), fatturato=1 WHERE articoloID=1"),
              QByteArray("COMMIT")})
            QVERIFY2(altra->invia(istruzione), istruzione.constData());
        dumpAncoraSuiPezzi = db.valore(lettura) != "0";
    });
    osserva.start(5);
    const QString file = db.cartella() + "/" + oggi + ".sql";
    const NVBackup::Esito esito = NVBackup::dump(NVBackup::trovaStrumento(""), db.impostazioni(), file);
    osserva.stop();
    QVERIFY2(esito.riuscito(), qPrintable(esito.errore));
    QVERIFY(fatturato);
    QVERIFY2(dumpAncoraSuiPezzi, "the invoice waited for the dump of the pieces");
    QCOMPARE(db.valore("SELECT f.note FROM articoli a JOIN fatture f USING (fatturaID) WHERE a.articoloID=1"),
             QString("durante la copia"));
    const QByteArray dump = leggi(file);
    QVERIFY(dump.contains("-- Dump completed"));
    const QByteArray intatto = rigaNelDump(dump, 2);
    QVERIFY(!intatto.isEmpty());
    const bool pezzoFatturato = rigaNelDump(dump, 1) != intatto;
    const bool fattura = dump.contains("'durante la copia'");
    QCOMPARE(pezzoFatturato, fattura);
}

namespace {

// A USB stick's pace: 15 MB a second.
constexpr qint64 byteAlSecondo = 15 * 1000 * 1000;

} // namespace

// A backup into a folder written at 15 MB/s while another workstation sells
// at the counter and saves invoices, one after the other: the dump is made
// on this computer, the slow copy runs with no session of the dump left on
// the server, and every sale and every invoice goes through during the copy.
// During the dump every sale goes through too; an invoice save waits for the
// tool's read of the pieces' table, which on a loaded machine may outlast the
// save's bound on a lock: such a save is refused as the archive in use only
// once it has waited that bound out, and nothing of it is written.
void TstNVBackup::slowBackupFolderWhileTheShopWorks()
{
    NVTestDb db;
    QVERIFY(db.negozio());
    QVERIFY(caricaPezzi(db, pezziGrandeNegozio / 2));
    const QByteArray dumpSulServer = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB='" +
                                     db.nome().toLatin1() + "' AND INFO LIKE '%SQL\\\\_NO\\\\_CACHE%'";
    QStringList inVendita = db.righe("SELECT articoloID FROM articoli WHERE stato=0 AND fornitoreID=1 AND "
                                     "articoloID > 4 ORDER BY articoloID DESC LIMIT 200");
    const int fatturePrima = db.valore("SELECT COUNT(*) FROM fatture").toInt();
    FintoModale modale;
    NVPostazione altra(modale);
    NVScarico cassa(nullptr);
    QStringList venduti;
    int fatture[2] = {0, 0};
    int vendite[2] = {0, 0};
    qint64 attesaMassima[2] = {0, 0};
    int salvate = 0;
    int attesoIlDump = 0;
    QStringList fallite;
    bool inCopia = false;
    bool dumpRimasto = false;
    QTimer lavoro;
    // The folder takes 15 MB a second: each write, in the copy's own thread,
    // returns when the bytes written so far are due.
    struct Ritmo {
        std::atomic<bool> iniziato{false};
        std::chrono::steady_clock::time_point inizio;
        qint64 scritti = 0;
    };
    const auto ritmo = std::make_shared<Ritmo>();
    const NVBackup::Scrittore lenta = [ritmo](int file, const char* dati, qint64 quanti) {
        if (!ritmo->iniziato) {
            ritmo->inizio = std::chrono::steady_clock::now();
            ritmo->iniziato = true;
        }
        ritmo->scritti += quanti;
        std::this_thread::sleep_until(ritmo->inizio + std::chrono::milliseconds(ritmo->scritti * 1000 / byteAlSecondo));
        return NVCartella::scrivi(file, dati, quanti);
    };
    QObject::connect(&lavoro, &QTimer::timeout, [&] {
        if (!inCopia && ritmo->iniziato) {
            inCopia = true;
            dumpRimasto = db.valore(dumpSulServer) != "0";
        }
        const int fase = inCopia ? 1 : 0;
        const bool vendita = vendite[fase] <= fatture[fase];
        QElapsedTimer t;
        t.start();
        const int visti = int(modale.visti().size());
        if (vendita) {
            const QString pezzo = inVendita.takeFirst();
            modale.rispondi([](QDialog*) { return int(QDialog::Accepted); });
            cassa.scaricaMerce(pezzo, true);
            venduti << pezzo;
            ++vendite[fase];
        } else {
            altra.preparaFattura();
            modale.rispondi(QMessageBox::Yes);
            modale.rispondi(QMessageBox::Ok); // what the save says
            altra.fattura->pulsante->click();
            ++fatture[fase];
        }
        const qint64 attesa = t.elapsed();
        attesaMassima[fase] = std::max(attesaMassima[fase], attesa);
        const QString atteso = vendita ? "Articolo scaricato!" : "Nuova fattura inserita";
        const QStringList detti = modale.testi().mid(visti);
        if (detti.last() == atteso)
            salvate += vendita ? 0 : 1;
        else if (fase == 0 && !vendita && detti.last().endsWith(NVTest::archivioOccupato) &&
                 attesa >= NVConnessione::secondiAttesa * 1000)
            ++attesoIlDump;
        else
            fallite << detti.join(" / ");
    });
    lavoro.start(100);
    const QString file = db.cartella() + "/" + oggi + ".sql";
    NVBackup::Sorveglianza sorveglianza;
    sorveglianza.scrittore = lenta;
    const NVBackup::Esito esito =
        NVBackup::dump(NVBackup::trovaStrumento(""), db.impostazioni(), file, QProcessEnvironment::systemEnvironment(),
                       NVBackup::silenzioPredefinito, sorveglianza);
    lavoro.stop();
    qInfo("dump then copy of %lld bytes at 15 MB/s: %d sales and %d invoices during the dump (longest %lld ms, %d "
          "invoices refused after waiting out the bound), %d and %d during the copy (longest %lld ms)",
          QFileInfo(file).size(), vendite[0], fatture[0], attesaMassima[0], attesoIlDump, vendite[1], fatture[1],
          attesaMassima[1]);
    QVERIFY2(esito.riuscito(), qPrintable(esito.errore));
    QVERIFY(leggi(file).contains("-- Dump completed"));
    QVERIFY(!dumpRimasto);
    QCOMPARE(fallite, QStringList());
    for (int fase : {0, 1})
        QVERIFY(vendite[fase] > 0 && fatture[fase] > 0);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE stato=1 AND articoloID IN (" +
                       venduti.join(',').toLatin1() + ")"),
             QString::number(venduti.size()));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture").toInt(), fatturePrima + salvate);
}

int main(int argc, char** argv)
{
    if (argc == 5 && qstrcmp(argv[1], comandoCopiaBloccata) == 0)
        return copiaBloccata(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], comandoCartellaFerma) == 0)
        return cartellaFerma(argc, argv);
    QApplication app(argc, argv);
    TstNVBackup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_nvbackup.moc"
