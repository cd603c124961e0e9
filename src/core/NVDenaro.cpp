/*
 * Converts money between text and whole cents and does the percentage arithmetic on integers, so
 * that fractions are lost only at the final division. User text goes through NVNumero with its
 * limits, while server text is parsed here digit by digit, since a sum may exceed those limits.
 * Percentages and discounts share one rounding helper, the truncating variant bypasses it, and the
 * SQL builders express the same two rules for the server.
 */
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
    // The sign is written apart: -5 / 100 is 0, which would lose it.
    const qint64 assoluto = centesimi < 0 ? -centesimi : centesimi;
    return QString::asprintf("%s%lld.%02lld", centesimi < 0 ? "-" : "", assoluto / 100, assoluto % 100);
}

namespace {

// numeratore / denominatore (denominatore > 0), half away from zero.
qint64 arrotondato(qint64 numeratore, qint64 denominatore)
{
    // Half the divisor is added to the magnitude because integer division cuts toward zero: 1005
    // at 10% is (10050 + 50) / 100 = 101, and -1005 gives -101.
    const qint64 meta = denominatore / 2;
    return numeratore < 0 ? -((-numeratore + meta) / denominatore) : (numeratore + meta) / denominatore;
}

} // namespace

qint64 NVDenaro::percentuale(qint64 centesimi, int percento)
{
    return arrotondato(centesimi * percento, 100);
}

qint64 NVDenaro::scontato(qint64 centesimi, qint64 scontoCentesimi)
{
    return arrotondato(centesimi * (10000 - scontoCentesimi), 10000);
}

qint64 NVDenaro::sconto(qint64 listino, qint64 prezzo)
{
    if (listino == 0)
        return 0;
    // From 5000 to 4500 this is 500 * 10000 / 5000 = 1000, that is 10%.
    const qint64 numeratore = (listino - prezzo) * 10000;
    // A negative list price flips both signs: the quotient is unchanged and arrotondato() gets the
    // positive divisor it needs.
    return listino > 0 ? arrotondato(numeratore, listino) : arrotondato(-numeratore, -listino);
}

qint64 NVDenaro::conPercentualeTroncata(qint64 centesimi, int percento)
{
    // Integer division cuts toward zero, as TRUNCATE does.
    return centesimi * (100 + percento) / 100;
}

qint64 NVDenaro::dalServer(const char* testo, qsizetype lunghezza)
{
    qsizetype i = 0;
    while (i < lunghezza && testo[i] == ' ')
        ++i;
    const bool negativo = i < lunghezza && testo[i] == '-';
    if (i < lunghezza && (testo[i] == '-' || testo[i] == '+'))
        ++i;
    qint64 valore = 0;
    for (; i < lunghezza && testo[i] >= '0' && testo[i] <= '9'; ++i)
        valore = valore * 10 + (testo[i] - '0');
    int decimali = 0;
    if (i < lunghezza && testo[i] == '.') {
        // The third decimal alone decides the rounding: "1.005" reaches 100, then 101. The sign
        // waits until the end, so "-1.005" gives -101.
        for (++i; i < lunghezza && testo[i] >= '0' && testo[i] <= '9'; ++i, ++decimali) {
            if (decimali < 2)
                valore = valore * 10 + (testo[i] - '0');
            else if (decimali == 2 && testo[i] >= '5')
                ++valore;
        }
    }
    // Missing decimals are made up by scaling: "12.5" has reached 125 and becomes 1250.
    for (; decimali < 2; ++decimali)
        valore *= 10;
    return negativo ? -valore : valore;
}

qint64 NVDenaro::dalServer(const QString& testo)
{
    const QByteArray latino = testo.toLatin1();
    return dalServer(latino.constData(), latino.size());
}

QString NVDenaro::sqlPercentuale(const QString& importo, const QString& percento)
{
    return QStringLiteral("ROUND(%1*%2/100,2)").arg(importo, percento);
}

QString NVDenaro::sqlConPercentualeTroncata(const QString& importo, const QString& percento)
{
    return QStringLiteral("TRUNCATE(%1+%1*%2/100,2)").arg(importo, percento);
}
