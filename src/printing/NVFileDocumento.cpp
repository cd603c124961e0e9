#include "NVFileDocumento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

QString NVFileDocumento::cartella()
{
    return QDir::current().absoluteFilePath(QStringLiteral("documenti"));
}

QString NVFileDocumento::fattura(const QString& numero, const QString& anno)
{
    return QStringLiteral("Fattura %1-%2").arg(numero, anno);
}

QString NVFileDocumento::bolla(const QString& numero, const QString& anno)
{
    return QStringLiteral("DDT %1-%2").arg(numero, anno);
}

QString NVFileDocumento::conMomento(const QString& cosa, const QDateTime& quando)
{
    return cosa + QLatin1Char(' ') + quando.toString(QStringLiteral("yyyy-MM-dd hh.mm"));
}

// Only letters, digits, blanks and a few signs: a value read from the
// database never moves the file out of its folder.
QString NVFileDocumento::pulito(const QString& parte)
{
    QString nome;
    for (const QChar c : parte)
        nome += c.isLetterOrNumber() || QStringLiteral(" -_.,()").contains(c) ? c : QLatin1Char('_');
    if (nome.startsWith(QLatin1Char('.')))
        nome[0] = QLatin1Char('_');
    return nome.isEmpty() ? QStringLiteral("_") : nome;
}

QString NVFileDocumento::libero(const QString& cartella, const QString& nome)
{
    const QDir dir(cartella);
    const QString base = pulito(nome);
    QString percorso = dir.absoluteFilePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(percorso) || QFileInfo(percorso).isSymLink(); ++n)
        percorso = dir.absoluteFilePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return percorso;
}

QString NVFileDocumento::creaParziale(const QString& finale)
{
    for (int prova = 0; prova < 100; ++prova) {
        const QString nome = QStringLiteral("%1.%2.part")
                                 .arg(finale)
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        QFile file(nome);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return nome;
        if (file.error() != QFileDevice::OpenError || !QFileInfo::exists(nome))
            return QString();
    }
    return QString();
}

// A PDF ends with its end-of-file mark: a file cut short by a full disk
// does not. The file is flushed to the device before it takes its name.
bool NVFileDocumento::intero(const QString& scritto)
{
    QFile file(scritto);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 32 || !file.seek(file.size() - 32))
        return false;
    return file.read(32).contains("%%EOF") && ::fsync(file.handle()) == 0;
}

// The rename fails, rather than replace it, when `finale` is there:
// `preso` tells that case from a failure.
bool NVFileDocumento::nomeEsclusivo(const QString& scritto, const QString& finale, bool& preso)
{
    const QByteArray da = QFile::encodeName(scritto);
    const QByteArray a = QFile::encodeName(finale);
    int esito = ::renameat2(AT_FDCWD, da.constData(), AT_FDCWD, a.constData(), RENAME_NOREPLACE);
    // Folders that know no such rename (a network share) take a hard link.
    if (esito != 0 && (errno == EINVAL || errno == ENOSYS)) {
        esito = ::link(da.constData(), a.constData());
        if (esito == 0)
            ::unlink(da.constData());
    }
    preso = esito != 0 && errno == EEXIST;
    return esito == 0;
}

QString NVFileDocumento::daiNomeLibero(const QString& scritto, const QString& cartella, const QString& nome)
{
    if (!intero(scritto))
        return QString();
    // A name taken between the look and the rename sends it to the next one.
    bool preso = true;
    for (int prova = 0; preso && prova < 100; ++prova) {
        const QString finale = libero(cartella, nome);
        if (nomeEsclusivo(scritto, finale, preso))
            return finale;
    }
    return QString();
}

bool NVFileDocumento::daiNome(const QString& scritto, const QString& finale)
{
    return intero(scritto) &&
           std::rename(QFile::encodeName(scritto).constData(), QFile::encodeName(finale).constData()) == 0;
}
