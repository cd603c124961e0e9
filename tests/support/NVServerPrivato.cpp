#include "NVServerPrivato.h"

#include <QFile>
#include <QProcess>
#include <QtGlobal>
#include <csignal>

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
    script.start(QStringLiteral("bash"), {QStringLiteral(NORVEL_TESTSERVER_SCRIPT), comando, stato.path()});
    return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

qint64 NVServerPrivato::pid() const
{
    QFile casa(stato.filePath(QStringLiteral("home")));
    if (!casa.open(QIODevice::ReadOnly))
        return 0;
    QFile file(QString::fromLocal8Bit(casa.readAll().trimmed()) + QStringLiteral("/pid"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

bool NVServerPrivato::ferma()
{
    const qint64 processo = pid();
    return processo > 0 && ::kill(static_cast<pid_t>(processo), SIGSTOP) == 0;
}

bool NVServerPrivato::riprendi()
{
    const qint64 processo = pid();
    return processo > 0 && ::kill(static_cast<pid_t>(processo), SIGCONT) == 0;
}
