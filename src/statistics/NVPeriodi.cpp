/*
 * Groups dated gains into bars by day, month or year. numero maps a date to a period number that
 * grows by one per period, and inizio maps it back to the period's first day, so serie can group
 * in whole-number arithmetic. serie finds the range of dates, picks how many periods share a bar,
 * then sums the gains.
 */
#include "NVPeriodi.h"

#include <QLocale>
#include <algorithm>

QDate NVPeriodi::leggiGiorno(const QString& testo)
{
    return QDate::fromString(testo.trimmed(), QStringLiteral("yyyy-MM-dd"));
}

qint64 NVPeriodi::numero(const QDate& giorno, Raggruppamento r)
{
    switch (r) {
    case Anni:
        return giorno.year();
    case Mesi:
        // March 2024 is 2024 * 12 + 2 = 24290; inizio gets back 24290 / 12 = 2024 and 24290 % 12 +
        // 1 = 3.
        return qint64(giorno.year()) * 12 + giorno.month() - 1;
    case Giorni:
        break;
    }
    return giorno.toJulianDay();
}

QDate NVPeriodi::inizio(qint64 numero, Raggruppamento r)
{
    switch (r) {
    case Anni:
        return QDate(int(numero), 1, 1);
    case Mesi:
        return QDate(int(numero / 12), int(numero % 12) + 1, 1);
    case Giorni:
        break;
    }
    return QDate::fromJulianDay(numero);
}

QString NVPeriodi::etichetta(const QDate& inizio, Raggruppamento r)
{
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    switch (r) {
    case Anni:
        return inizio.toString(QStringLiteral("yyyy"));
    case Mesi:
        return italiano.toString(inizio, QStringLiteral("MMM-yy"));
    case Giorni:
        break;
    }
    return inizio.toString(QStringLiteral("dd-MM-yy"));
}

qint64 NVPeriodi::contaPeriodi(const QDate& primo, const QDate& ultimo, Raggruppamento r)
{
    if (!primo.isValid() || !ultimo.isValid())
        return 0;
    // Dates in reverse order give 0, not a negative count.
    return std::max<qint64>(0, numero(ultimo, r) - numero(primo, r) + 1);
}

NVPeriodi::Serie NVPeriodi::serie(const QList<Giorno>& giorni, Raggruppamento r, int massimoBarre)
{
    Serie s;
    QDate primo;
    QDate ultimo;
    for (const Giorno& g : giorni) {
        if (!g.data.isValid())
            continue;
        if (!primo.isValid() || g.data < primo)
            primo = g.data;
        if (!ultimo.isValid() || g.data > ultimo)
            ultimo = g.data;
    }
    const qint64 periodi = contaPeriodi(primo, ultimo, r);
    if (periodi == 0)
        return s;
    // Both divisions round up: 400 days for at most 150 bars give 3 days a bar and 134 bars.
    const qint64 perBarra = (periodi + std::max(1, massimoBarre) - 1) / std::max(1, massimoBarre);
    const qint64 barre = (periodi + perBarra - 1) / perBarra;
    const qint64 base = numero(primo, r);
    QVector<qint64> centesimi(barre, 0);
    for (qint64 b = 0; b < barre; ++b)
        s.etichette << etichetta(inizio(base + b * perBarra, r), r);
    qint64 somma = 0;
    for (const Giorno& g : giorni) {
        if (!g.data.isValid())
            continue;
        // The index stays in range because primo and ultimo enclose the valid dates: with 3 days a
        // bar, day 7 after the first falls in bar 2.
        centesimi[(numero(g.data, r) - base) / perBarra] += g.guadagno;
        somma += g.guadagno;
    }
    for (qint64 c : centesimi)
        s.valori << c / 100.0;
    // The mean is per bar, and bars with no gains count too.
    s.media = somma / 100.0 / double(barre);
    return s;
}
