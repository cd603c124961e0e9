/*
 * Builds each figure on the one before it, so only the VAT is rounded and the rest is exact; the
 * SQL builders follow the same chain.
 */
#include "NVGuadagno.h"

#include "NVDenaro.h"

qint64 NVGuadagno::ivaAcquisto(qint64 prezzo, int iva)
{
    return NVDenaro::percentuale(prezzo, iva);
}

qint64 NVGuadagno::acquistoIvato(qint64 prezzo, int iva)
{
    return prezzo + ivaAcquisto(prezzo, iva);
}

qint64 NVGuadagno::diPezzo(qint64 prezzoPub, qint64 prezzo, int iva)
{
    // At 22%, a purchase at 1000 costs 1220, so a sale at 2000 leaves 780.
    return prezzoPub - acquistoIvato(prezzo, iva);
}

QString NVGuadagno::sqlIvaAcquisto()
{
    return NVDenaro::sqlPercentuale(QStringLiteral("prezzo"), QStringLiteral("iva"));
}

QString NVGuadagno::sqlIvaVendita()
{
    return NVDenaro::sqlPercentuale(QStringLiteral("prezzo_pub"), QStringLiteral("iva"));
}

QString NVGuadagno::sql()
{
    return QStringLiteral("prezzo_pub-(prezzo+%1)").arg(sqlIvaAcquisto());
}
