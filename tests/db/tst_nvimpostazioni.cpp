#include "NVImpostazioni.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

NVImpostazioni leggi(const QByteArray& testo, NVImpostazioni imp = {})
{
    QBuffer file;
    file.setData(testo);
    file.open(QIODevice::ReadOnly);
    imp.leggi(file);
    return imp;
}

QByteArrayList elenco(const NVImpostazioni& imp)
{
    return {imp.serverAddr, imp.serverPort, imp.userLog, imp.userPwd, imp.dbName};
}

// The user the program runs as, who is not the owner of a copy that root
// made: while this lives, a test run as root is "nobody" (real and
// effective ids, so that both the system's checks and its calls see that
// user), root again afterwards. A test run as another user stays itself.
class ComeUtente
{
public:
    static constexpr uid_t nessuno = 65534;
    static bool root() { return ::geteuid() == 0; }

    ComeUtente() : cambiato(root())
    {
        attivo = !cambiato || (::setresgid(nessuno, nessuno, 0) == 0 && ::setresuid(nessuno, nessuno, 0) == 0);
    }
    ~ComeUtente()
    {
        if (cambiato && (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0))
            qFatal("cannot become root again");
    }
    ComeUtente(const ComeUtente&) = delete;
    ComeUtente& operator=(const ComeUtente&) = delete;

    bool attivo = false;

private:
    bool cambiato;
};

enum Tipo { Proprio, Privato, Scrivibile, Cartella, Mancante };

struct Stato {
    QByteArray contenuto;
    uint proprietario = 0;
    uint modo = 0;
    bool operator==(const Stato& altro) const
    {
        return contenuto == altro.contenuto && proprietario == altro.proprietario && modo == altro.modo;
    }
};

Stato stato(const QString& percorso)
{
    Stato s;
    QFile file(percorso);
    if (file.open(QIODevice::ReadOnly))
        s.contenuto = file.readAll();
    struct stat st {
    };
    if (::stat(QFile::encodeName(percorso).constData(), &st) == 0) {
        s.proprietario = st.st_uid;
        s.modo = st.st_mode & 07777;
    }
    return s;
}

// The settings file of the row at `percorso`, in a folder where the
// program's user may make files: its own, or one it may not read, as
// root's copy is for another user (the test's own user, running as
// another, cannot take the rights of its own file away: it has none of
// them then).
bool prepara(const QString& percorso, Tipo tipo, const QByteArray& contenuto)
{
    const QString cartella = QFileInfo(percorso).absolutePath();
    if (ComeUtente::root() && ::chmod(QFile::encodeName(cartella).constData(), 0777) != 0)
        return false;
    if (tipo == Mancante)
        return true;
    if (tipo == Cartella)
        return QDir().mkdir(percorso);
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(contenuto) != contenuto.size())
        return false;
    file.close();
    const QByteArray nativo = QFile::encodeName(percorso);
    if (ComeUtente::root()) {
        const mode_t modo = tipo == Scrivibile ? 0622 : 0600;
        const uid_t proprietario = tipo == Proprio ? ComeUtente::nessuno : 0;
        return ::chmod(nativo.constData(), modo) == 0 && ::chown(nativo.constData(), proprietario, 0) == 0;
    }
    const mode_t modo = tipo == Proprio ? 0600 : tipo == Scrivibile ? 0200 : 0;
    return ::chmod(nativo.constData(), modo) == 0;
}

} // namespace

class TstNVImpostazioni : public QObject
{
    Q_OBJECT

private slots:
    void lettura_data();
    void lettura();
    void predefinite();
    void scritturaInOrdineFisso();
    void valoreTroppoLungoTagliato();
    void resoPrivato_data();
    void resoPrivato();
    void fileNonLeggibile_data();
    void fileNonLeggibile();
};

void TstNVImpostazioni::lettura_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArrayList>("atteso");
    const QByteArrayList base = {"h", "3307", "u", "p", "d"};
    QTest::newRow("bracketed keys")
        << QByteArray("[SERVER_ADDR]\nh\n[SERVER_PORT]\n3307\n[USER_LOG]\nu\n[USER_PWD]\np\n[DB_NAME]\nd\n") << base;
    QTest::newRow("bare keys") << QByteArray(
                                      "SERVER_ADDR\nh\nSERVER_PORT\n3307\nUSER_LOG\nu\nUSER_PWD\np\nDB_NAME\nd\n")
                               << base;
    QTest::newRow("any order") << QByteArray("[DB_NAME]\nd\n[USER_PWD]\np\nUSER_LOG\nu\n[SERVER_PORT]\n3307\n"
                                             "[SERVER_ADDR]\nh\n")
                               << base;
    QTest::newRow("CR LF") << QByteArray("[SERVER_ADDR]\r\nh\r\n[SERVER_PORT]\r\n3307\r\n[USER_LOG]\r\nu\r\n"
                                         "[USER_PWD]\r\np\r\n[DB_NAME]\r\nd\r\n")
                           << base;
    QTest::newRow("last pair wins") << QByteArray("[DB_NAME]\nold\n[DB_NAME]\nnew\n")
                                    << QByteArrayList{"", "", "", "", "new"};
    QTest::newRow("key with blank or lower case skipped with its value")
        << QByteArray(" [DB_NAME]\nx\n[db_name]\ny\n[DB_NAME] \nz\n[USER_LOG]\nu\n")
        << QByteArrayList{"", "", "u", "", ""};
    QTest::newRow("value keeps blanks and tabs")
        << QByteArray("[USER_PWD]\n pw\t \n") << QByteArrayList{"", "", "", " pw\t ", ""};
    QTest::newRow("file ends after key") << QByteArray("[USER_LOG]\nu\n[DB_NAME]")
                                         << QByteArrayList{"", "", "u", "", ""};
    QTest::newRow("file ends after key line ending")
        << QByteArray("[USER_LOG]\nu\n[DB_NAME]\n") << QByteArrayList{"", "", "u", "", ""};
    QTest::newRow("extra blank line shifts pairs")
        << QByteArray("[SERVER_ADDR]\nh\n\n[SERVER_PORT]\n3307\n[USER_LOG]\nu\n")
        << QByteArrayList{"h", "", "", "", ""};
    QTest::newRow("latin1 value") << QByteArray("[USER_PWD]\nperch\xe8\n")
                                  << QByteArrayList{"", "", "", "perch\xe8", ""};
}

void TstNVImpostazioni::lettura()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArrayList, atteso);
    QCOMPARE(elenco(leggi(file)), atteso);
}

void TstNVImpostazioni::predefinite()
{
    const NVImpostazioni imp = NVImpostazioni::predefinite();
    QCOMPARE(imp.serverAddr, QSysInfo::machineHostName().toLatin1());
    QCOMPARE(imp.serverPort, QByteArray("3306"));
    QCOMPARE(imp.userLog, QByteArray("root"));
    QCOMPARE(imp.userPwd, QByteArray());
    QCOMPARE(imp.dbName, QByteArray("norvel"));
}

void TstNVImpostazioni::scritturaInOrdineFisso()
{
    NVImpostazioni imp;
    imp.serverAddr = "srv";
    imp.serverPort = "";
    imp.userLog = "u";
    imp.userPwd = "p'\\";
    imp.dbName = "d";
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    imp.scrivi(file);
    QCOMPARE(file.data(), QByteArray("[SERVER_ADDR]\nsrv\n[SERVER_PORT]\n\n[USER_LOG]\nu\n[USER_PWD]\np'\\\n"
                                     "[DB_NAME]\nd\n"));
    QCOMPARE(elenco(leggi(file.data())), elenco(imp));
}

void TstNVImpostazioni::valoreTroppoLungoTagliato()
{
    const QByteArray lungo(300, 'x');
    const NVImpostazioni imp = leggi("[SERVER_ADDR]\n" + lungo + "\n[SERVER_PORT]\n3306\n");
    QCOMPARE(imp.serverAddr, QByteArray(254, 'x'));
    QCOMPARE(imp.serverPort, QByteArray("3306"));
}

void TstNVImpostazioni::resoPrivato_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("esito");
    QTest::addColumn<int>("modoDopo");
    const int ristretto = int(NVImpostazioni::Accesso::Ristretto);
    const int privato = int(NVImpostazioni::Accesso::Privato);
    QTest::newRow("readable by all") << 0644 << ristretto << 0600;
    QTest::newRow("readable by the group") << 0640 << ristretto << 0600;
    QTest::newRow("readable by others only") << 0604 << ristretto << 0600;
    QTest::newRow("writable by the group") << 0620 << ristretto << 0600;
    QTest::newRow("open to everybody") << 0777 << ristretto << 0600;
    QTest::newRow("owner only") << 0600 << privato << 0600;
    QTest::newRow("owner reads only") << 0400 << privato << 0400;
    QTest::newRow("no file") << -1 << privato << -1;
}

// A settings file that other users may read or write is made private; one
// that is private already is left as it is.
void TstNVImpostazioni::resoPrivato()
{
    QFETCH(int, modo);
    QFETCH(int, esito);
    QFETCH(int, modoDopo);
    QTemporaryDir dir;
    const QString percorso = dir.filePath("config.cfg");
    const QByteArray nativo = QFile::encodeName(percorso);
    if (modo >= 0) {
        QFile file(percorso);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[USER_PWD]\nsegreta\n");
        file.close();
        QCOMPARE(::chmod(nativo.constData(), mode_t(modo)), 0);
    }
    QCOMPARE(int(NVImpostazioni::rendiPrivato(percorso)), esito);
    struct stat st {
    };
    const int dopo = ::stat(nativo.constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    QCOMPARE(QString::number(dopo, 8), QString::number(modoDopo, 8));
}

void TstNVImpostazioni::fileNonLeggibile_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("motivo"); // the system's reason; empty when the file is read
    const QString negato = QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("the user's own file") << int(Proprio) << QString();
    QTest::newRow("root's copy, private to root") << int(Privato) << negato;
    QTest::newRow("root's copy, others may write but not read") << int(Scrivibile) << negato;
    QTest::newRow("a folder of that name") << int(Cartella) << "*";
    QTest::newRow("no file") << int(Mancante) << QString();
}

// A settings file that the program's user cannot read is never taken for a
// missing one: reading it keeps the settings as they were and says why they
// cannot be used, naming the file, with the system's reason, in the log
// too; saving over it writes nothing and leaves it as it was, even where
// the folder would let it be replaced. A file the user may read is read
// and saved; a missing one is no fault, and saving writes it.
void TstNVImpostazioni::fileNonLeggibile()
{
    QFETCH(int, tipo);
    QFETCH(QString, motivo);
    QTemporaryDir dir;
    const QString percorso = dir.filePath("config.cfg");
    const QByteArray contenuto = "[SERVER_ADDR]\nh\n[SERVER_PORT]\n3307\n[USER_LOG]\nu\n[USER_PWD]\np\n[DB_NAME]\nd\n";
    QVERIFY(prepara(percorso, Tipo(tipo), contenuto));
    const Stato prima = stato(percorso);
    NVImpostazioni lette;
    lette.dbName = "di prima";
    NVImpostazioni nuove;
    nuove.serverAddr = "nuovo";
    nuove.dbName = "nuovo";
    const bool leggibile = motivo.isEmpty();
    if (!leggibile) {
        const QString registrato = "^Norvel: file delle impostazioni " + QRegularExpression::escape(percorso) +
                                   " non leggibile: " + (tipo == Cartella ? ".+" : QRegularExpression::escape(motivo)) +
                                   "$";
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(registrato));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(registrato));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Norvel: file " + QRegularExpression::escape(percorso) +
                                                              " non aggiornato, resta com'era: non si può leggere$"));
    }
    bool letto = false;
    bool salvato = false;
    {
        ComeUtente utente;
        QVERIFY(utente.attivo);
        letto = lette.carica(percorso);
        salvato = nuove.salva(percorso);
    }
    QCOMPARE(letto, leggibile);
    QCOMPARE(salvato, leggibile);
    QCOMPARE(elenco(lette), tipo == Proprio ? QByteArrayList({"h", "3307", "u", "p", "d"})
                                            : QByteArrayList({"", "", "", "", "di prima"}));
    if (leggibile) {
        QCOMPARE(lette.illeggibile, QString());
        QCOMPARE(stato(percorso).contenuto, QByteArray("[SERVER_ADDR]\nnuovo\n[SERVER_PORT]\n\n[USER_LOG]\n\n"
                                                       "[USER_PWD]\n\n[DB_NAME]\nnuovo\n"));
    } else {
        const QString inizio =
            "Il file delle impostazioni config.cfg nella cartella " + dir.path() + " non si può leggere: ";
        const QString fine = ". Deve essere un file leggibile e scrivibile dall'utente che avvia il programma.";
        const QString detto = lette.difetto();
        QVERIFY2(detto.startsWith(inizio) && detto.endsWith(fine), qPrintable(detto));
        const QString ragione = detto.mid(inizio.size(), detto.size() - inizio.size() - fine.size());
        QVERIFY2(tipo == Cartella ? !ragione.isEmpty() : ragione == motivo, qPrintable(ragione));
        QCOMPARE(lette.difetto(false), detto);
        // not replaced, not touched
        QVERIFY(stato(percorso) == prima);
        QCOMPARE(QFileInfo(percorso).isDir(), tipo == Cartella);
    }
    // nothing left beside it: no lock, no half-written copy
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"config.cfg"});
}

QTEST_GUILESS_MAIN(TstNVImpostazioni)
#include "tst_nvimpostazioni.moc"
