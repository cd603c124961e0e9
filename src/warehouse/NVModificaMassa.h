#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Statements and values of the bulk edit of selected pieces. The keys go in
// chunks, one statement per chunk, each carrying the condition of every edit
// of a stored piece (in stock and on no saved document), so a piece sold or
// placed on a document meanwhile is left out.
namespace NVModificaMassa {

constexpr int dimensioneBlocco = 500;

// The keys split into chunks of at most `dimensione`.
QList<QStringList> blocchi(const QStringList& chiavi, int dimensione = dimensioneBlocco);
// "UPDATE articoli SET c1='v1', ... WHERE articoloID IN ('k1',...) AND
// stato='0' AND fatturaID='0' AND bollaID='0'" (values escaped).
QString aggiornamento(const QStringList& colonne, const QStringList& valori, const QStringList& chiavi);
// How many of those keys the same condition admits.
QString conteggio(const QStringList& chiavi);

// Typed values (comma or point, thousands points before a comma) as
// written: a price from 0 to 50000000, a discount from -9999 to 9999, both
// with two decimals; a VAT rate, a whole number from 0 to 100. Empty when
// the text is none of that.
std::optional<QString> prezzo(const QString& testo);
std::optional<QString> sconto(const QString& testo);
std::optional<QString> iva(const QString& testo);

// Why those readings refuse a text, naming the field `campo`; empty when
// the text is accepted.
QString errorePrezzo(const QString& campo, const QString& testo);
QString erroreSconto(const QString& campo, const QString& testo);
QString erroreIva(const QString& campo, const QString& testo);

} // namespace NVModificaMassa
