#pragma once

#include <QString>
#include <optional>

// Numbers as the user types them, the one reader of every amount and number
// field: comma or point as the decimal separator ("12,50" and "12.50" are
// both twelve and a half), an optional sign, blanks around allowed, no
// exponent. Points between groups of three digits are thousands separators
// when a comma marks the decimals ("1.234,50", "1.234.567,89"); without a
// comma such a point could be either ("1.234"), so the text is refused as
// ambiguous rather than guessed.
namespace NVNumero {

// Why a typed number is refused.
enum class Errore {
    Nessuno,
    Vuoto,
    NonNumero,       // "abc", "12,5,0", "1,234.50"
    Migliaia,        // thousands points out of place: "1.23,4"
    PuntoAmbiguo,    // "1.234": thousands or decimals?
    TroppiDecimali,  // more decimals than the field takes
    FuoriIntervallo, // outside [minimo, massimo]
};

// What is wrong with `testo` as a number with at most `decimali` decimals
// within [minimo, massimo]; Errore::Nessuno when it is acceptable.
Errore errore(const QString& testo, int decimali, double minimo, double massimo);

// The number in `testo`, read as errore() judges it; empty when refused.
std::optional<double> leggi(const QString& testo, int decimali, double minimo, double massimo);

// The same reading in hundredths, exact: "12,5" -> 1250, "1.234,50" ->
// 123450. At most two decimals.
std::optional<qint64> centesimi(const QString& testo, qint64 minimo, qint64 massimo);

// Why `testo` is refused, as the user reads it: "\"12,345\" ha troppi
// decimali, al massimo 2". Empty when the text is acceptable.
QString motivo(const QString& testo, int decimali, double minimo, double massimo);

// The refusal of `testo` typed in field `campo`, saying why:
// "Prezzo: \"12,345\" ha troppi decimali, al massimo 2." Empty when
// the text is acceptable.
QString rifiuto(const QString& campo, const QString& testo, int decimali, double minimo, double massimo);

// Whole digits with a point before each group of three, as an Italian
// writes them: "1234567" -> "1.234.567".
QString conMigliaia(QString cifre);

// The request shown when a typed whole number is refused: names the field
// and the accepted range.
QString messaggioIntero(const QString& campo, double minimo, double massimo);

} // namespace NVNumero
