#include "NVTestDb.h"

#include "NVRiserva.h"
#include "NVScriptSql.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

QAtomicInt contatore;

QByteArray leggiFile(const QString& percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("test server not running: cannot read %s", qPrintable(percorso));
    return file.readAll().trimmed();
}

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

NVImpostazioni NVTestDb::server()
{
    const QString stato = qEnvironmentVariable("NORVEL_TEST_SERVER", QStringLiteral(NORVEL_TEST_SERVER_DIR));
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
    nomeDb = QStringLiteral("t%1_%2_%3")
                 .arg(QCoreApplication::applicationPid())
                 .arg(contatore.fetchAndAddRelaxed(1))
                 .arg(test.left(30))
                 .toLatin1();
    QFile config(dir.filePath(QStringLiteral("config.cfg")));
    if (!config.open(QIODevice::WriteOnly))
        qFatal("cannot write config.cfg");
    impostazioni().scrivi(config);
    config.close();
    // Private, as the program and the run command keep it.
    config.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QDir::setCurrent(dir.path());
    esegui("DROP DATABASE IF EXISTS `" + nomeDb + "`");
    if (creaDatabase)
        esegui("CREATE DATABASE `" + nomeDb + "` CHARACTER SET utf8mb4");
}

NVTestDb::~NVTestDb()
{
    NVRiserva::svuota();
    QDir::setCurrent(precedente);
    NVConnessione conn;
    if (conn.apri(server(), false))
        conn.invia("DROP DATABASE IF EXISTS `" + nomeDb + "`");
}

NVImpostazioni NVTestDb::impostazioni() const
{
    NVImpostazioni imp = server();
    imp.dbName = nomeDb;
    return imp;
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
    NV_VERIFICA_O_FALSO(conn.apri(impostazioni()), conn.erroreServer());
    // The script is Latin-1 text, the connection speaks UTF-8.
    for (const QByteArray& istruzione : NVScriptSql::istruzioni(script))
        NV_VERIFICA_O_FALSO(conn.invia(QString::fromLatin1(istruzione).toUtf8()), conn.erroreServer());
    return true;
}

bool NVTestDb::pronto()
{
    return creaTabelle() && esegui("INSERT INTO aziende (aziendaID, nome) VALUES (1, 'Calzature Rossi')");
}

std::unique_ptr<NVConnessione> NVTestDb::altraPostazione() const
{
    auto conn = std::make_unique<NVConnessione>();
    if (!conn->apri(impostazioni()))
        qFatal("second workstation cannot connect: %s", qPrintable(conn->erroreServer()));
    return conn;
}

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
    const QByteArray istruzione = "SELECT GET_LOCK('" + nomeDb + suffisso.toUtf8() + "',0)";
    NV_VERIFICA_O_FALSO(conn.invia(istruzione), conn.erroreServer());
    NV_VERIFICA_O_FALSO(conn.risultato().primoCampo() == QLatin1String("1"), QString::fromUtf8(istruzione));
    return true;
}

bool NVTestDb::esegui(const QByteArray& istruzione) const
{
    NVConnessione conn;
    const bool conDb = !istruzione.startsWith("DROP DATABASE") && !istruzione.startsWith("CREATE DATABASE");
    if (!conn.apri(impostazioni(), conDb))
        qFatal("test server unreachable: %s", qPrintable(conn.erroreServer()));
    if (!conn.invia(istruzione)) {
        QTest::qFail(qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(istruzione), conn.erroreServer())),
                     __FILE__, __LINE__);
        return false;
    }
    conn.scartaRisultato();
    return true;
}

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

QList<QStringList> NVTestDb::campi(const QByteArray& istruzione) const
{
    NVConnessione conn;
    QList<QStringList> elenco;
    if (!conn.apri(impostazioni()) || !conn.invia(istruzione)) {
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
    for (const QStringList& riga : campi(istruzione))
        elenco << riga.join(QLatin1Char('|'));
    return elenco;
}

QString NVTestDb::valore(const QByteArray& istruzione) const
{
    const QList<QStringList> tutte = campi(istruzione);
    return tutte.isEmpty() ? QStringLiteral("<nessuna riga>") : tutte.first().value(0);
}
