#pragma once

#include <QString>

// An amount typed into a search filter, read by the same reader as a form's
// amount field (NVNumero), blanks around it ignored:
//   - a whole number finds every amount with that whole part: "1234" finds
//     1234.00 and 1234.50, "-5" finds -5.00 to -5.99;
//   - a number with a decimal comma or point finds that amount exactly:
//     "12,50", "12.5" and "1.234,50" find 12.50, 12.50 and 1234.50;
//   - anything else is refused with the reason a form gives ("1.234" is
//     ambiguous, "abc" is no number), and the filter finds nothing.
// An empty or blank filter is no condition.
namespace NVFiltroImporto {

// Why `testo`, typed in the filter `campo`, is no amount to search for:
// "Prezzo: \"abc\" non è un numero; ...". Empty when it can be searched
// for, or when it is blank.
QString rifiuto(const QString& campo, const QString& testo);

// The condition on the DECIMAL column `colonna` for an accepted `testo`,
// its values escaped and quoted: "prezzo_pub='12.50'" or
// "prezzo_pub LIKE '1234.%'". Empty for a blank or refused text.
QString condizione(const QString& colonna, const QString& testo);

} // namespace NVFiltroImporto
