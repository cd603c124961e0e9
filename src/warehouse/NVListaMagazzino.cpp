/*
 * Turns the search criteria into the text of one SELECT on the pieces and their suppliers. The
 * state is the one condition that is always present; each other criterion appends its own AND
 * clause when it is set. Nothing is run here: the caller sends the string.
 */
#include "NVListaMagazzino.h"

#include "NVEscape.h"
#include "NVFiltroImporto.h"
#include "NVVendita.h"

namespace NVListaMagazzino {

namespace {

// `colonna` goes in unescaped and must be a constant. Both arguments are replaced in a single
// pass, so a "%1" typed by the user stays text. For `codice` and "AB" the result is: AND codice
// LIKE '%AB%'.
QString like(const QString& colonna, const QString& testo)
{
    return QStringLiteral(" AND %1 LIKE '%%2%'").arg(colonna, escapeLike(testo));
}

} // namespace

QString istruzione(const Filtri& f)
{
    QString s = QStringLiteral("SELECT articoloID,codice,descrizione,fornitori.nome,misura,prezzo_pub,sconto,"
                               "colore,fondo,tacco,stagione,");
    // These two columns shift the last one: fatturaID is field 11 without them and field 13 with
    // them, counting from 0.
    if (f.conAcquisto)
        s += QStringLiteral("prezzo,iva,");
    // STRAIGHT_JOIN makes MySQL read `articoli` first. It is an inner join, so a piece whose
    // supplier is missing is not listed.
    s += QStringLiteral("fatturaID FROM articoli STRAIGHT_JOIN fornitori"
                        " ON articoli.fornitoreID=fornitori.fornitoreID WHERE stato=") +
         sqlValore(f.stato);
    if (!f.codice.isEmpty())
        s += QStringLiteral(" AND articoloID=") + sqlValore(NVVendita::chiaveDaCodice(f.codice));
    if (!f.articolo.isEmpty())
        s += like(QStringLiteral("codice"), f.articolo);
    if (!f.descrizione.isEmpty())
        s += like(QStringLiteral("descrizione"), f.descrizione);
    if (!f.misura.isEmpty())
        s += QStringLiteral(" AND misura=") + sqlValore(f.misura);
    const QString prezzo = NVFiltroImporto::condizione(QStringLiteral("prezzo_pub"), f.prezzo);
    if (!prezzo.isEmpty())
        s += QStringLiteral(" AND ") + prezzo;
    if (f.fornitoreID != QLatin1String("0"))
        s += QStringLiteral(" AND articoli.fornitoreID=") + sqlValore(f.fornitoreID);
    if (f.conData) {
        const QString colonna =
            f.stato == QLatin1String("0") ? QStringLiteral("articoli.data") : QStringLiteral("articoli.data_sr");
        // Both ends of the range are included.
        s += QStringLiteral(" AND %1 >= %2 AND %1 <= %3")
                 .arg(colonna, sqlValore(f.dal.toString(QStringLiteral("yyyy-MM-dd"))),
                      sqlValore(f.al.toString(QStringLiteral("yyyy-MM-dd"))));
    }
    return s + QStringLiteral(" ORDER BY articoli.ts");
}

} // namespace NVListaMagazzino
