#include "NVFiltroImporto.h"

#include "NVDenaro.h"
#include "NVEscape.h"
#include "NVNumero.h"

namespace {

constexpr double limite = NVDenaro::massimo / 100.0;

// A separator typed means the decimals are meant: the reader takes a point
// alone as decimal (it refuses "1.234" as ambiguous), a comma always.
bool conDecimali(const QString& testo)
{
    return testo.contains(QLatin1Char(',')) || testo.contains(QLatin1Char('.'));
}

} // namespace

namespace NVFiltroImporto {

QString rifiuto(const QString& campo, const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return QString();
    return NVNumero::rifiuto(campo, testo.trimmed(), 2, -limite, limite);
}

QString condizione(const QString& colonna, const QString& testo)
{
    const QString t = testo.trimmed();
    const std::optional<qint64> centesimi = NVNumero::centesimi(t, -NVDenaro::massimo, NVDenaro::massimo);
    if (t.isEmpty() || !centesimi)
        return QString();
    if (conDecimali(t))
        return colonna + QLatin1Char('=') + sqlValore(NVDenaro::testo(*centesimi));
    // The server writes the column with a point and two decimals, a minus
    // before negative amounts: the whole part and the point begin it.
    const QString intero = (t.startsWith(QLatin1Char('-')) ? QStringLiteral("-") : QString()) +
                           QString::number(qAbs(*centesimi) / 100) + QLatin1Char('.');
    return colonna + QStringLiteral(" LIKE '") + escapeLike(intero) + QStringLiteral("%'");
}

} // namespace NVFiltroImporto
