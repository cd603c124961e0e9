/*
 * Builds the quoted pieces of SQL statements; the value helpers share one escaping loop and differ
 * only in what a backslash becomes.
 */
#include "NVEscape.h"

namespace {

QString escape(const QString& testo, const QString& barra)
{
    QString fuori;
    fuori.reserve(testo.size() + 8);
    // One pass over the source text, so the backslashes added here are not escaped again.
    for (const QChar c : testo) {
        if (c == QLatin1Char('\\'))
            fuori += barra;
        else if (c == QLatin1Char('\''))
            fuori += QLatin1String("\\'");
        else if (c == QChar(0))
            fuori += QLatin1String("\\0");
        else
            fuori += c;
    }
    return fuori;
}

} // namespace

QString escapeStringa(const QString& testo)
{
    return escape(testo, QStringLiteral("\\\\"));
}

QString escapeLike(const QString& testo)
{
    // Four because two readings each halve them: the quoted string's, then the LIKE pattern's.
    return escape(testo, QStringLiteral("\\\\\\\\"));
}

QString sqlValore(const QString& testo)
{
    return QLatin1Char('\'') + escapeStringa(testo) + QLatin1Char('\'');
}

QString sqlValore(qint64 numero)
{
    return sqlValore(QString::number(numero));
}

QString sqlIdentificatore(const QString& nome)
{
    // Backticks take no backslash escape: a`b becomes `a``b`.
    QString doppio = nome;
    doppio.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + doppio + QLatin1Char('`');
}
