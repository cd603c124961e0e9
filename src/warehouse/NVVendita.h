#pragma once

#include "NVDenaro.h"

#include <QString>
#include <optional>

// The counter sale's rules that need no screen: which bar codes are
// accepted, the key they stand for, and the sale dialog's arithmetic.
namespace NVVendita {

constexpr double prezzoMassimo = 50000000.0;

// A bar code is 1 to 10 digits, leading zeros allowed (as printed on labels);
// blanks around it, as a scanner or a paste may leave, do not count.
bool codiceValido(const QString& codice);
// The refusal of a bar code typed into a search filter; empty when the
// filter is empty (or blank) or holds a label's code.
QString erroreCodice(const QString& codice);
// The key a valid bar code stands for, without its leading zeros or the
// blanks around it: "0000000123 " -> "123".
QString chiaveDaCodice(const QString& codice);
// The key as printed and shown: left-padded with "0" to 10 digits.
QString codiceStampato(const QString& chiave);

// The sale dialog's figures are whole hundredths: cents of a price,
// hundredths of a per cent of a discount (1000 is 10%).
//
// A typed amount or discount (comma or point, at most two decimals) in
// hundredths, 0 when it is none or beyond +/-50000000.
qint64 numero(const QString& testo);
// The same, empty when the text is none or beyond +/-`limite` hundredths, so
// that nothing is computed from what the user did not mean.
std::optional<qint64> letto(const QString& testo, qint64 limite = NVDenaro::massimo);
// The widest discount the dialog works a price out of: beyond it the sale
// refuses the discount anyway.
constexpr qint64 scontoLimite = 999999;
QString dueDecimali(qint64 centesimi);
// Sale price from list price and discount, L - L x S / 100, rounded to the
// cent once (NVDenaro::scontato).
qint64 prezzoScontato(qint64 listino, qint64 sconto);
// Discount from list price and sale price, 100 - P / L x 100, rounded to a
// hundredth; 0 with a list price of 0.
qint64 scontoDaPrezzo(qint64 listino, qint64 prezzo);

// Which field of the sale dialog the user typed last; the other follows
// from it.
enum class Digitato { Prezzo, Sconto };

// The refusal of the sale dialog's fields, saying why, empty when they are
// acceptable: a price from 0 to 50000000, a discount from -9999 (a price
// above the list price gives a negative discount) to 100, both with at most
// two decimals and thousands points before a comma. The field typed last is
// judged first, and a discount worked out from a typed price is never
// blamed: the price is, with the highest price the list price `listino`
// (as stored, "120.00") allows.
QString erroreVendita(const QString& prezzo, const QString& sconto, const QString& listino, Digitato digitato);

} // namespace NVVendita
