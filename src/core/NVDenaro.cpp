#include "NVDenaro.h"

#include "NVNumero.h"

std::optional<qint64> NVDenaro::centesimi(const QString& testo)
{
    return NVNumero::centesimi(testo, -massimo, massimo);
}

qint64 NVDenaro::centesimiOZero(const QString& testo)
{
    return centesimi(testo).value_or(0);
}

QString NVDenaro::italiano(qint64 centesimi)
{
    const qint64 assoluto = centesimi < 0 ? -centesimi : centesimi;
    const QString intero = NVNumero::conMigliaia(QString::number(assoluto / 100));
    return (centesimi < 0 ? QStringLiteral("-") : QString()) + intero + QLatin1Char(',') +
           QStringLiteral("%1").arg(assoluto % 100, 2, 10, QLatin1Char('0'));
}

QString NVDenaro::testo(qint64 centesimi)
{
    const qint64 assoluto = centesimi < 0 ? -centesimi : centesimi;
    return QString::asprintf("%s%lld.%02lld", centesimi < 0 ? "-" : "", assoluto / 100, assoluto % 100);
}
