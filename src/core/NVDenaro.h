#pragma once

#include <QString>
#include <optional>

// Money as a whole number of cents. Prices travel as decimal text with a
// point and two decimals ("12.50"), the form the DECIMAL columns give back.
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
};
