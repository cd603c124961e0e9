#include "NVServerPrivato.h"

#include "NVConnessione.h"
#include "NVTestDb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtGlobal>
#include <csignal>

namespace {

// Asks `fatto` every `pausa` until it is true, for at most `limite`: the
// server's own steps (stopping, ending, starting) take as long as a loaded
// machine makes them.
template <class F> bool finche(F fatto, int pausa, int limite = 120000)
{
    QDeadlineTimer scadenza(limite);
    while (!fatto()) {
        if (scadenza.hasExpired())
            return false;
        QThread::msleep(pausa);
    }
    return true;
}

} // namespace

NVServerPrivato::NVServerPrivato()
{
    avviato = stato.isValid() && esegui(QStringLiteral("start"));
    if (avviato)
        qputenv("NORVEL_TEST_SERVER", stato.path().toLocal8Bit());
}

NVServerPrivato::~NVServerPrivato()
{
    riprendi();
    qunsetenv("NORVEL_TEST_SERVER");
    esegui(QStringLiteral("stop"));
}

bool NVServerPrivato::esegui(const QString& comando)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    // A start copies the data of the server the tests use now, as made,
    // instead of making them again.
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(NORVEL_TESTSERVER_SCRIPT), comando, stato.path(), NVTestDb::cartellaServer()});
    return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

// The server process that listens on this server's port with this server's
// data, found among the running processes rather than in the pid file: a
// start that was retried on another port may leave that file to a process
// that never served.
qint64 NVServerPrivato::pid() const
{
    QFile casa(stato.filePath(QStringLiteral("home")));
    QFile porta(stato.filePath(QStringLiteral("port")));
    if (!casa.open(QIODevice::ReadOnly) || !porta.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray dati = "--datadir=" + casa.readAll().trimmed() + "/data";
    const QByteArray ascolto = "--port=" + porta.readAll().trimmed();
    const QStringList processi = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& processo : processi) {
        QFile comando(QStringLiteral("/proc/%1/cmdline").arg(processo));
        if (!comando.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> argomenti = comando.readAll().split('\0');
        if (argomenti.contains(dati) && argomenti.contains(ascolto))
            return processo.toLongLong();
    }
    return 0;
}

// Stopped once the process is seen stopped.
bool NVServerPrivato::ferma()
{
    const qint64 processo = pid();
    if (processo <= 0 || ::kill(static_cast<pid_t>(processo), SIGSTOP) != 0)
        return false;
    QFile condizione(QStringLiteral("/proc/%1/stat").arg(processo));
    return finche(
        [&] {
            condizione.open(QIODevice::ReadOnly);
            const QByteArray riga = condizione.readAll();
            condizione.close();
            // "pid (name) S ...": the state follows the name.
            return riga.mid(riga.lastIndexOf(')') + 2, 1) == "T";
        },
        10);
}

bool NVServerPrivato::riprendi()
{
    const qint64 processo = pid();
    return processo > 0 && ::kill(static_cast<pid_t>(processo), SIGCONT) == 0;
}

namespace {

// Gone, or left a zombie that nobody reaps yet.
bool finito(qint64 processo)
{
    QFile condizione(QStringLiteral("/proc/%1/stat").arg(processo));
    if (!condizione.open(QIODevice::ReadOnly))
        return true;
    const QByteArray riga = condizione.readAll();
    return riga.mid(riga.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

bool NVServerPrivato::riavvia()
{
    const qint64 processo = pid();
    QFile comando(QStringLiteral("/proc/%1/cmdline").arg(processo));
    if (processo <= 0 || !comando.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> argomenti = comando.readAll().split('\0');
    while (!argomenti.isEmpty() && argomenti.last().isEmpty())
        argomenti.removeLast();
    if (argomenti.isEmpty() || ::kill(static_cast<pid_t>(processo), SIGTERM) != 0)
        return false;
    ::kill(static_cast<pid_t>(processo), SIGCONT);
    if (!finche([processo] { return finito(processo); }, 10))
        return false;
    QStringList parametri;
    for (const QByteArray& a : argomenti.mid(1))
        parametri << QString::fromLocal8Bit(a);
    QProcess avvio;
    avvio.setProgram(QString::fromLocal8Bit(argomenti.first()));
    avvio.setArguments(parametri);
    avvio.setStandardOutputFile(QProcess::nullDevice());
    avvio.setStandardErrorFile(QProcess::nullDevice());
    if (!avvio.startDetached())
        return false;
    return finche(
        [] {
            NVConnessione prova;
            return prova.apri(NVTestDb::server(), false);
        },
        50);
}
