#pragma once

#include <QRegularExpression>
#include <QString>

// Field rules shared by the address forms. Every length is counted on the
// escaped text, as it reaches the statement, so an apostrophe or a backslash
// counts twice.
namespace NVControlli {

// Lower-case address, at least two characters before the at sign, domain
// labels of two or more characters and a final part of two to 63 letters.
QRegularExpression regEmail();
// An empty e-mail passes; any other must match the pattern as a whole.
bool emailValida(const QRegularExpression& regola, const QString& email);

int lunghezzaSql(const QString& testo);

// The message for a customer's or a supplier's pair of tax codes, empty when
// exactly one is given with its length. `chi` ends the first two messages:
// "cliente" or "fornitore".
QString erroreCodici(const QString& piva, const QString& cf, const QString& chi);
// The own company has a partita IVA only.
QString errorePivaAzienda(const QString& piva);

// A price as the price edits take it: empty, or a number with a comma or a
// point as decimal separator, at most two decimals, from -50000000 to 50000000.
bool prezzoValido(const QString& testo);
// Why such a price is refused, naming the field; empty when it is valid.
QString errorePrezzo(const QString& campo, const QString& testo);
// A VAT rate: empty, or a whole number from 0 to 100.
bool ivaValida(const QString& testo);

// The stored forms of a checked price ("12,5" -> "12.50") and VAT rate; an
// empty field is 0.
QString prezzoSql(const QString& testo);
QString ivaSql(const QString& testo);

} // namespace NVControlli
