#pragma once

#include <QString>
#include <optional>

// Numbers as the user types them: comma or point as the decimal separator
// ("12,50" and "12.50" are both twelve and a half), an optional sign, no
// thousands separator, no exponent. A text with two separators ("1.250,00",
// "12,5,0"), letters, "nan" or "inf" is not a number.
namespace NVNumero {

// The number in `testo` (blanks around it allowed) with at most `decimali`
// decimals and within [minimo, massimo]; empty when it is none of that.
std::optional<double> leggi(const QString& testo, int decimali, double minimo, double massimo);

// The same reading in hundredths, exact: "12,5" -> 1250. At most two decimals.
std::optional<qint64> centesimi(const QString& testo, qint64 minimo, qint64 massimo);

// The message shown when a typed number is refused: names the field, the
// accepted range and both separators.
QString messaggio(const QString& campo, double minimo, double massimo);
// The same for a field that takes whole numbers only (read with no
// decimals): it names no decimal separator.
QString messaggioIntero(const QString& campo, double minimo, double massimo);

} // namespace NVNumero
