#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// The profit of the sold pieces by year, month or day. The server sums the
// profit of each sale day; the days are gathered here into periods, from the
// first period with a sale to the last one, periods without sales included.
// Periods are numbered so that consecutive ones differ by one, so counting
// and walking them is plain arithmetic and always ends.
class NVPeriodi
{
public:
    enum Raggruppamento { Anni = 0, Mesi = 1, Giorni = 2 };

    struct Giorno {
        QDate data;
        qint64 guadagno = 0; // cents
    };

    // One bar per entry, its value in euros: the exact sum of its days' cents.
    // `media` is the mean of the values, 0 when there is none.
    struct Serie {
        QStringList etichette;
        QVector<double> valori;
        double media = 0;
    };

    // A sale date as the server writes it ("yyyy-MM-dd"); the null date for an
    // empty, zero or impossible date.
    static QDate leggiGiorno(const QString& testo);

    static qint64 numero(const QDate& giorno, Raggruppamento r);
    // The first day of the period with the given number.
    static QDate inizio(qint64 numero, Raggruppamento r);
    // Text under the bar: "2009", "lug-09" or "21-07-09".
    static QString etichetta(const QDate& inizio, Raggruppamento r);
    // Periods from the one of `primo` to the one of `ultimo`, both included;
    // 0 when either date is null or `ultimo` comes first.
    static qint64 contaPeriodi(const QDate& primo, const QDate& ultimo, Raggruppamento r);

    // The series of the given days; days with a null date are left out. When
    // there would be more than `massimoBarre` periods, consecutive periods
    // share a bar (labelled by the first of them) so that the chart stays
    // within that many bars.
    static Serie serie(const QList<Giorno>& giorni, Raggruppamento r, int massimoBarre);
};
