/*
 * Gives each test a database of its own on the test server and a working folder whose config.cfg
 * names both. The constructor writes the file, moves into the folder and makes the database;
 * creaTabelle, pronto and negozio fill it, each building on the one before; the destructor goes
 * back to the former folder and drops it. The helpers esegui, campi and valore use a connection
 * object of their own for each call, so a named lock has to be taken on a connection that the test
 * keeps, such as the one from altraPostazione.
 */
#include "NVTestDb.h"

#include "NVBackup.h"
#include "NVRiserva.h"
#include "NVScriptSql.h"
#include "NVTestAiuti.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

namespace {

// Tells apart the databases made by one process; the process id in the name tells apart programs
// that run at once.
QAtomicInt contatore;

// The test's own statements (a year of stock put in at once, the other
// workstation's reads) wait for their answer as long as a test waits for an
// event: the program's 10 s bound would fail a setup on a busy machine.
constexpr unsigned int secondiRispostaTest = NVTest::limiteEvento / 1000;

// An unreadable file ends the whole program, since no test can do anything without the server.
// Trimming drops the line end, which would otherwise become part of the port.
QByteArray leggiFile(const QString& percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("test server not running: cannot read %s", qPrintable(percorso));
    return file.readAll().trimmed();
}

// Folders are made even when empty. QFile::copy does not overwrite, so a file that already exists
// at the destination stays as it is.
void copiaAlbero(const QString& da, const QString& a)
{
    QDir().mkpath(a);
    QDirIterator it(da, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString sorgente = it.next();
        const QString destinazione = a + QLatin1Char('/') + QDir(da).relativeFilePath(sorgente);
        if (it.fileInfo().isDir())
            QDir().mkpath(destinazione);
        else
            QFile::copy(sorgente, destinazione);
    }
}

// The helper reports through QtTest and opens the program's own connections,
// whose state belongs to the test's thread: from any other it stops the run.
void sulFiloDelTest()
{
    // Without an application object there is no thread to compare with, and the call goes through.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        qFatal("NVTestDb used from a thread that is not the test's: a thread that plays a workstation uses "
               "NVSentinella");
}

} // namespace

// Like QVERIFY2, for a function that reports to its caller with a bool.
#define NV_VERIFICA_O_FALSO(condizione, dettaglio)                                                                     \
    do {                                                                                                               \
        if (!(condizione)) {                                                                                           \
            QTest::qFail(qPrintable(QStringLiteral(#condizione ": ") + (dettaglio)), __FILE__, __LINE__);              \
            return false;                                                                                              \
        }                                                                                                              \
    } while (false)

QString NVTestDb::cartellaShare()
{
    return QStringLiteral(NORVEL_SHARE_DIR);
}

QString NVTestDb::cartellaServer()
{
    // Read again at each call, because NVServerPrivato sets and unsets the variable while the
    // program runs.
    return qEnvironmentVariable("NORVEL_TEST_SERVER", QStringLiteral(NORVEL_TEST_SERVER_DIR));
}

NVImpostazioni NVTestDb::server()
{
    const QString stato = cartellaServer();
    NVImpostazioni imp;
    imp.serverAddr = "127.0.0.1";
    imp.serverPort = leggiFile(stato + QStringLiteral("/port"));
    imp.userLog = "norvel";
    imp.userPwd = "prova-norvel";
    return imp;
}

NVTestDb::NVTestDb(bool creaDatabase) : precedente(QDir::currentPath())
{
    // A statement that would leave state on a shared one-shot connection is
    // refused, and fails the test even when its caller stays silent.
    NVRiserva::setRifiutaSessione(true);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("changes the session")));
    const QString test = QString::fromLatin1(QTest::currentTestFunction() ? QTest::currentTestFunction() : "init");
    // The first object of process 4321 in a test called salva is named t4321_0_salva. The
    // function's name is cut at 30 characters to keep the whole within the server's limit of 64
    // for a database name; outside a test function "init" takes its place.
    nomeDb = QStringLiteral("t%1_%2_%3")
                 .arg(QCoreApplication::applicationPid())
                 .arg(contatore.fetchAndAddRelaxed(1))
                 .arg(test.left(30))
                 .toLatin1();
    QFile config(dir.filePath(QStringLiteral("config.cfg")));
    if (!config.open(QIODevice::WriteOnly))
        qFatal("cannot write config.cfg");
    // impostazioni puts nomeDb into the settings, so the name must be complete by now.
    impostazioni().scrivi(config);
    config.close();
    // Private, as the program and the run command keep it.
    config.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // From here on relative paths lead into the test's folder; the former one was saved in
    // precedente before this change.
    QDir::setCurrent(dir.path());
    // Process ids come round again, so a run that ended without its destructor may have left a
    // database of this name.
    esegui("DROP DATABASE IF EXISTS `" + nomeDb + "`");
    if (creaDatabase)
        esegui("CREATE DATABASE `" + nomeDb + "` CHARACTER SET utf8mb4");
}

NVTestDb::~NVTestDb()
{
    NVRiserva::svuota();
    QDir::setCurrent(precedente);
    NVConnessione conn;
    // Not done through esegui, which ends the program when the server cannot be reached: here that
    // only leaves the database behind.
    if (conn.apri(server(), false))
        conn.invia("DROP DATABASE IF EXISTS `" + nomeDb + "`");
}

NVImpostazioni NVTestDb::impostazioni() const
{
    NVImpostazioni imp = server();
    imp.dbName = nomeDb;
    return imp;
}

// An empty result means success; otherwise the text names the first thing that went wrong, so a
// test that compares it with an empty string shows the reason.
QString NVTestDb::copiaDiProva(const NVImpostazioni& imp) const
{
    const QString file = cartella() + QStringLiteral("/copia.sql");
    const NVBackup::Esito esito = NVBackup::dump(NVBackup::trovaStrumento(QString()), imp, file);
    if (!esito.riuscito())
        return esito.errore;
    QFile copia(file);
    if (!copia.open(QIODevice::ReadOnly))
        return QStringLiteral("no copy in ") + file;
    const QByteArray testo = copia.readAll();
    // One table's definition and another's rows are looked for, so a copy that holds the structure
    // without the data is refused too.
    for (const char* atteso : {"CREATE TABLE `articoli`", "INSERT INTO `cap`"})
        if (!testo.contains(atteso))
            return QStringLiteral("no %1 in the copy").arg(QLatin1String(atteso));
    return QString();
}

void NVTestDb::installaFile() const
{
    copiaAlbero(cartellaShare(), dir.path());
}

bool NVTestDb::creaTabelle()
{
    QFile script(cartellaShare() + QStringLiteral("/query/resetDB.sql"));
    NV_VERIFICA_O_FALSO(script.open(QIODevice::ReadOnly), script.fileName());
    NVConnessione conn;
    NV_VERIFICA_O_FALSO(conn.apri(impostazioni(), true, secondiRispostaTest), conn.erroreServer());
    // The script is Latin-1 text, the connection speaks UTF-8.
    for (const QByteArray& istruzione : NVScriptSql::istruzioni(script))
        NV_VERIFICA_O_FALSO(conn.invia(QString::fromLatin1(istruzione).toUtf8()), conn.erroreServer());
    return true;
}

bool NVTestDb::pronto()
{
    return creaTabelle() && esegui("INSERT INTO aziende (aziendaID, nome) VALUES (1, 'Calzature Rossi')");
}

// Adds a small shop to pronto's company. Articles 1 and 3 have stato 0, no client and a zero
// data_sr; articles 2 and 4 have stato 1, client 1 and a real date, so a test finds two of each
// kind. There is one row in fatture, number 5 of 2026, and one in bolle, number 4 of 2026.
// Clients, suppliers and types are inserted before the rows that refer to them by number.
bool NVTestDb::negozio()
{
    if (!pronto())
        return false;
    for (const char* s :
         {"INSERT INTO clienti (clienteID, nome) VALUES (1, 'Rossi')",
          "INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Verdi')",
          "INSERT INTO tipi_articolo (tipo_articoloID, descrizione, _QTA, iva) VALUES (1, 'Borse', 1, 22)",
          "INSERT INTO articoli (articoloID, fornitoreID, tipo_articoloID, codice, descrizione, misura, prezzo, "
          "prezzo_pub, prezzo_lis, iva, stato, clienteID, data, data_sr, ts) VALUES "
          "(1, 1, 1, 'A1', 'Borsa', 'Q.tà', 10.00, 30.00, 30.00, 22, 0, 0, '2026-12-14', '0000-00-00', 1),"
          "(2, 1, 1, 'A2', 'Zaino', 'Q.tà', 10.00, 40.00, 40.00, 22, 1, 1, '2026-12-14', '2026-12-10', 2),"
          "(3, 1, 1, 'A3', 'Cintura', 'Q.tà', 5.00, 20.00, 20.00, 22, 0, 0, '2026-12-14', '0000-00-00', 3),"
          "(4, 1, 1, 'A4', 'Portafoglio', 'Q.tà', 5.00, 25.00, 25.00, 22, 1, 1, '2026-12-14', '2026-12-10', 4)",
          "INSERT INTO fatture (fatturaID, clienteID, tipologia, data_fattura, numero, anno) VALUES "
          "(1, 1, 'Borse', '2026-01-10', 5, 2026)",
          "INSERT INTO bolle (bollaID, fornitoreID, causale, data_bolla, numero, anno) VALUES "
          "(1, 1, 'Reso', '2026-01-10', 4, 2026)"})
        if (!esegui(s))
            return false;
    return true;
}

bool NVTestDb::negozioAttraverso(int porta)
{
    installaFile();
    if (!negozio())
        return false;
    attraverso(porta);
    return true;
}

// Changes only the port in config.cfg. The helper's own statements take theirs from impostazioni
// and still go straight to the server, so a test can look at the database whatever happens on the
// other port.
void NVTestDb::attraverso(int porta) const
{
    NVImpostazioni imp = impostazioni();
    imp.serverPort = QByteArray::number(porta);
    QFile config(dir.filePath(QStringLiteral("config.cfg")));
    if (!config.open(QIODevice::WriteOnly))
        qFatal("cannot write config.cfg");
    imp.scrivi(config);
}

std::unique_ptr<NVConnessione> NVTestDb::altraPostazione() const
{
    sulFiloDelTest();
    auto conn = std::make_unique<NVConnessione>();
    if (!conn->apri(impostazioni()))
        qFatal("second workstation cannot connect: %s", qPrintable(conn->erroreServer()));
    return conn;
}

// The statement runs first, on a separate connection, and if refused it fails the test without
// keeping the other connection from being opened. Null means that the lock was not obtained. The
// lock belongs to the returned connection and ends with its session, so the caller must keep the
// pointer for as long as the lock has to hold.
std::unique_ptr<NVConnessione> NVTestDb::altraPostazione(const QByteArray& istruzione, const QString& suffisso) const
{
    if (!istruzione.isEmpty())
        esegui(istruzione);
    auto conn = altraPostazione();
    if (!suffisso.isEmpty() && !prendiLock(*conn, suffisso))
        return nullptr;
    return conn;
}

bool NVTestDb::prendiLock(NVConnessione& conn, const QString& suffisso) const
{
    // Lock names are shared by the whole server, so the database's name in front keeps tests that
    // run at once apart. With a wait of 0 the server answers immediately: 1 when the lock is
    // taken, 0 when another session holds it.
    const QByteArray istruzione = "SELECT GET_LOCK('" + nomeDb + suffisso.toUtf8() + "',0)";
    NV_VERIFICA_O_FALSO(conn.invia(istruzione), conn.erroreServer());
    NV_VERIFICA_O_FALSO(conn.risultato().primoCampo() == QLatin1String("1"), QString::fromUtf8(istruzione));
    return true;
}

// Asks as prendiLock does, but a lock held elsewhere is an answer and not a failure. A true result
// leaves the lock with conn.
bool NVTestDb::provaLock(NVConnessione& conn, const QString& suffisso) const
{
    return conn.invia("SELECT GET_LOCK('" + nomeDb + suffisso.toUtf8() + "',0)") &&
           conn.risultato().primoCampo() == QLatin1String("1");
}

bool NVTestDb::attendiLibero(const QString& suffisso) const
{
    const QByteArray libero = "SELECT IS_FREE_LOCK('" + nomeDb + suffisso.toUtf8() + "')";
    // qWaitFor handles events between one look and the next, so work that the program does in its
    // event loop can go on and give the lock back.
    NV_VERIFICA_O_FALSO(QTest::qWaitFor([&] { return valore(libero) == QString("1"); }, NVTest::limiteEvento),
                        QString::fromUtf8(libero));
    return true;
}

bool NVTestDb::esegui(const QByteArray& istruzione) const
{
    sulFiloDelTest();
    NVConnessione conn;
    // These two run when the database may not exist, so the connection must not select it. The
    // comparison is exact: the same statement in small letters would be sent with the database
    // selected.
    const bool conDb = !istruzione.startsWith("DROP DATABASE") && !istruzione.startsWith("CREATE DATABASE");
    if (!conn.apri(impostazioni(), conDb, secondiRispostaTest))
        qFatal("test server unreachable: %s", qPrintable(conn.erroreServer()));
    if (!conn.invia(istruzione)) {
        QTest::qFail(qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(istruzione), conn.erroreServer())),
                     __FILE__, __LINE__);
        return false;
    }
    conn.scartaRisultato();
    return true;
}

// Makes the server refuse writes to the table while reads go on. For clienti the triggers are
// rifiuta_clienti_insert, rifiuta_clienti_update and rifiuta_clienti_delete. They fire for each
// row, so an UPDATE or DELETE that matches no row still succeeds.
bool NVTestDb::rifiutaScritture(const QByteArray& tabella) const
{
    for (const QByteArray evento : {"INSERT", "UPDATE", "DELETE"}) {
        const QByteArray trigger = "`rifiuta_" + tabella + '_' + evento.toLower() + '`';
        if (!esegui("CREATE TRIGGER " + trigger + " BEFORE " + evento + " ON `" + tabella +
                    "` FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='scrittura rifiutata'"))
            return false;
    }
    return true;
}

bool NVTestDb::accettaScritture(const QByteArray& tabella) const
{
    // The names must stay those that rifiutaScritture builds, in small letters. All three triggers
    // have to exist: without IF EXISTS a missing one is an error, which fails the test.
    for (const char* evento : {"insert", "update", "delete"})
        if (!esegui("DROP TRIGGER `rifiuta_" + tabella + '_' + evento + '`'))
            return false;
    return true;
}

// Opens a connection through porta, then waits for each lock named by trovateAllApertura until no
// session holds it. The waiting itself goes through valore, straight to the server and not through
// that port.
bool NVTestDb::finisciLasciate(int porta) const
{
    NVImpostazioni imp = impostazioni();
    imp.serverPort = QByteArray::number(porta);
    NVConnessione conn;
    NV_VERIFICA_O_FALSO(conn.apri(imp), conn.erroreServer());
    for (const QByteArray& marcatore : conn.trovateAllApertura()) {
        // IS_USED_LOCK gives the holder's connection number, or NULL when the lock is free, so a
        // free lock reads 1 here.
        const QByteArray libero = "SELECT IS_USED_LOCK('" + marcatore + "') IS NULL";
        NV_VERIFICA_O_FALSO(QTest::qWaitFor([&] { return valore(libero) == QString("1"); }, NVTest::limiteEvento),
                            QString::fromLatin1(marcatore));
    }
    return true;
}

// NULL becomes "<NULL>", so that it differs from an empty text. An empty list means no rows, or a
// failure that has already been reported to QtTest.
QList<QStringList> NVTestDb::campi(const QByteArray& istruzione) const
{
    sulFiloDelTest();
    NVConnessione conn;
    QList<QStringList> elenco;
    if (!conn.apri(impostazioni(), true, secondiRispostaTest) || !conn.invia(istruzione)) {
        QTest::qFail(qPrintable(conn.erroreServer()), __FILE__, __LINE__);
        return elenco;
    }
    NVRisultato risultato = conn.risultato();
    while (risultato.prossima()) {
        QStringList riga;
        for (int i = 0; i < risultato.numColonne(); ++i)
            riga << (risultato.isNull(i) ? QStringLiteral("<NULL>") : risultato.campo(i));
        elenco << riga;
    }
    return elenco;
}

QStringList NVTestDb::righe(const QByteArray& istruzione) const
{
    QStringList elenco;
    // A row of 1, NULL and Rossi reads "1|<NULL>|Rossi". A bar inside a text is not escaped; campi
    // keeps the fields apart where that matters.
    for (const QStringList& riga : campi(istruzione))
        elenco << riga.join(QLatin1Char('|'));
    return elenco;
}

// Reads the first column of the first row and ignores the rest. No row, NULL and a text stay three
// different results, each carrying the statement. A failed statement also counts as no row, after
// it has failed the test.
NVCampoLetto NVTestDb::valore(const QByteArray& istruzione) const
{
    sulFiloDelTest();
    NVConnessione conn;
    if (!conn.apri(impostazioni(), true, secondiRispostaTest) || !conn.invia(istruzione)) {
        QTest::qFail(qPrintable(conn.erroreServer()), __FILE__, __LINE__);
        return NVCampoLetto::nessunaRiga(istruzione);
    }
    NVRisultato risultato = conn.risultato();
    if (!risultato.prossima())
        return NVCampoLetto::nessunaRiga(istruzione);
    return risultato.isNull(0) ? NVCampoLetto::nullo(istruzione) : NVCampoLetto::testo(risultato.campo(0), istruzione);
}
