/*
 * Names the PDF files of print jobs, finds them a free path and checks how a written file ends. A
 * document's name is cleaned by pulito() before primoLibero() adds folder and extension.
 */
#include "NVFileDocumento.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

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
    // The time is written with a dot because pulito() would turn a colon into "_".
    return cosa + QLatin1Char(' ') + quando.toString(QStringLiteral("yyyy-MM-dd hh.mm"));
}

// Only letters, digits, blanks and a few signs.
QString NVFileDocumento::pulito(const QString& parte)
{
    QString nome;
    for (const QChar c : parte)
        nome += c.isLetterOrNumber() || QStringLiteral(" -_.,()").contains(c) ? c : QLatin1Char('_');
    // Keeps a name from being hidden or from being "." or "..".
    if (nome.startsWith(QLatin1Char('.')))
        nome[0] = QLatin1Char('_');
    return nome.isEmpty() ? QStringLiteral("_") : nome;
}

std::string NVFileDocumento::primoLibero(const std::string& cartella, const std::string& base)
{
    std::string percorso = cartella + '/' + base + ".pdf";
    struct stat dati = {};
    // lstat() doesn't follow links, so even a link without a target counts as taken. With "x.pdf"
    // and "x (2).pdf" there, the result is "x (3).pdf".
    for (int n = 2; ::lstat(percorso.c_str(), &dati) == 0; ++n)
        percorso = cartella + '/' + base + " (" + std::to_string(n) + ").pdf";
    return percorso;
}

bool NVFileDocumento::intero(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 32 || !f.seek(f.size() - 32))
        return false;
    return f.read(32).contains("%%EOF");
}
