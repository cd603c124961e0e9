#pragma once

#include <QString>
#include <optional>

// Money as a whole number of cents. Prices travel as decimal text with a
// point and two decimals ("12.50"), the form the DECIMAL columns give back.
//
// The one rounding of money: a percentage of an amount (the VAT of a price)
// is rounded to the cent once, half away from zero: 10.05 at 10% is 1.005,
// so 1.01; -1.005 becomes -1.01. Every figure built on it (a price with VAT,
// a profit) is then exact, and every total is a plain sum of such cents. The
// server applies the same rule to its DECIMAL columns (sqlPercentuale), so
// its sums agree with the program's to the cent.
class NVDenaro
{
public:
    static constexpr qint64 massimo = 5000000000; // 50000000.00 in cents

    // Reads "12", "12.5", "12,5", "-0.75", " 3.10 ", "1.234,50": at most two
    // decimals, a comma or a point as separator, thousands points before a
    // comma (NVNumero). Anything else, or a value beyond +/-50000000, is empty.
    static std::optional<qint64> centesimi(const QString& testo);
    // Reads like centesimi(); empty or unreadable text counts as 0.
    static qint64 centesimiOZero(const QString& testo);
    // Two decimals and a point: 1250 -> "12.50", -5 -> "-0.05".
    static QString testo(qint64 centesimi);
    // As the user reads it in a question, whatever the system locale: a
    // point between thousands and a comma before two decimals,
    // 123450 -> "1.234,50".
    static QString italiano(qint64 centesimi);

    // `percento` per cent of an amount, rounded to the cent by the rule above.
    static qint64 percentuale(qint64 centesimi, int percento);
    // An amount less a discount given in hundredths of a per cent (1000 is
    // 10%), the result rounded to the cent once by the rule above: 49.75 at
    // 10% is 44.775, so 44.78.
    static qint64 scontato(qint64 centesimi, qint64 scontoCentesimi);
    // The discount, in hundredths of a per cent, that takes `listino` to
    // `prezzo`, rounded by the rule above; 0 when there is no list price.
    static qint64 sconto(qint64 listino, qint64 prezzo);
    // An amount with `percento` per cent added and the decimals beyond the
    // cent cut off toward zero, as the server's TRUNCATE(x,2) does: 0.99 at
    // 20% is 1.188, so 1.18. For a list's figure that is meant to be cut,
    // never for a sum.
    static qint64 conPercentualeTroncata(qint64 centesimi, int percento);
    // A DECIMAL as the server writes it, sums included, of any size: "1234.50",
    // "-0.05"; a NULL (empty text) or unreadable text is 0. Decimals beyond the
    // second are rounded by the rule above.
    static qint64 dalServer(const char* testo, qsizetype lunghezza);
    static qint64 dalServer(const QString& testo);
    // percentuale() as an SQL expression over a DECIMAL amount and a whole
    // percentage: "ROUND(prezzo*iva/100,2)". The server multiplies and divides
    // DECIMAL values exactly and ROUND rounds them half away from zero.
    static QString sqlPercentuale(const QString& importo, const QString& percento);
    // conPercentualeTroncata() as an SQL expression:
    // "TRUNCATE(prezzo+prezzo*iva/100,2)".
    static QString sqlConPercentualeTroncata(const QString& importo, const QString& percento);
};
