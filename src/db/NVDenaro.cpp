/*
 * Converts between decimal text and signed whole cents, using integers throughout so no amount is
 * rounded.
 */
#include "NVDenaro.h"

#include <QRegularExpression>

std::optional<qint64> NVDenaro::centesimi(const QString& testo)
{
    static const QRegularExpression forma(QStringLiteral("^([+-]?)(\\d{1,9})(?:\\.(\\d{0,2}))?$"));
    const auto m = forma.match(testo.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Padding on the right makes a single decimal count as tenths: "12.5" gives "50", so 1250
    // cents.
    const QString decimali = m.captured(3).leftJustified(2, QLatin1Char('0'));
    qint64 valore = m.captured(2).toLongLong() * 100 + decimali.toLongLong();
    if (m.captured(1) == QLatin1String("-"))
        valore = -valore;
    if (valore > massimo || valore < -massimo)
        return std::nullopt;
    return valore;
}

qint64 NVDenaro::centesimiOZero(const QString& testo)
{
    return centesimi(testo).value_or(0);
}

QString NVDenaro::testo(qint64 centesimi)
{
    // The sign is handled apart because -5 / 100 is 0 and would lose it: -5 gives "-0.05".
    const qint64 assoluto = centesimi < 0 ? -centesimi : centesimi;
    return QString::asprintf("%s%lld.%02lld", centesimi < 0 ? "-" : "", assoluto / 100, assoluto % 100);
}
