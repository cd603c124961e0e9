#include "NVFileDocumento.h"

#include <QDir>
#include <QFileInfo>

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
