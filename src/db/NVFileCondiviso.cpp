#include "NVFileCondiviso.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QThread>

namespace {

constexpr int millisecondiRiprova = 5;

} // namespace

NVFileCondiviso::NVFileCondiviso(const QString& percorso) : percorso(percorso), lock(percorso + QStringLiteral(".lock"))
{
}

// Tried again at short, even intervals: QLockFile's own wait doubles its
// pauses, so an instance that waits could keep missing a lock that others
// take and give back in a moment.
bool NVFileCondiviso::blocca()
{
    if (lock.isLocked())
        return true;
    const QDeadlineTimer scadenza(millisecondiAttesa);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError)
            return fallito(QStringLiteral("blocco impossibile"));
        if (scadenza.hasExpired())
            return fallito(QStringLiteral("in uso da un'altra istanza"));
        QThread::msleep(millisecondiRiprova);
    }
    return true;
}

bool NVFileCondiviso::esiste() const
{
    return QFile::exists(percorso);
}

QByteArray NVFileCondiviso::leggi() const
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Unbuffered, so that every write reaches the system at once and its
// result is the system's; the new file takes the place of the old one only
// once all of it has been written and flushed without an error.
bool NVFileCondiviso::scrivi(const QByteArray& contenuto, QFileDevice::Permissions permessi)
{
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fallito(file.errorString());
    if (permessi && !file.setPermissions(permessi))
        return fallito(file.errorString());
    if (file.write(contenuto) != contenuto.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString motivo = file.errorString();
        file.cancelWriting();
        return fallito(motivo);
    }
    if (!file.commit())
        return fallito(file.errorString());
    return true;
}

bool NVFileCondiviso::rimuovi()
{
    QFile file(percorso);
    return !file.exists() || file.remove() || fallito(file.errorString());
}

bool NVFileCondiviso::fallito(const QString& motivo)
{
    ultimoErrore = motivo;
    qWarning().noquote() << QStringLiteral("Norvel: file %1 non aggiornato, resta com'era: %2").arg(percorso, motivo);
    return false;
}
