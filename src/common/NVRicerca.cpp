/*
 * Collects SQL conditions in a list and joins them into one select. The adding methods return the
 * object itself, so calls can be chained, and each leaves the list alone when its text yields no
 * condition. Only the search texts are escaped; table, column, field and order names enter the
 * statement as given.
 */
#include "NVRicerca.h"

#include "NVEscape.h"
#include "NVFiltroImporto.h"

namespace {

// `testoSicuro` must have been through escapeLike already: it goes between the quotes unchanged.
QString simile(const QString& colonna, const QString& testoSicuro)
{
    return colonna + QStringLiteral(" LIKE '%") + testoSicuro + QStringLiteral("%'");
}

} // namespace

NVRicerca::NVRicerca(const QString& tabella, const QString& campi) : tabella(tabella), campi(campi) {}

NVRicerca& NVRicerca::contiene(const QString& colonna, const QString& testo)
{
    if (!testo.isEmpty())
        condizioni << simile(colonna, escapeLike(testo));
    return *this;
}

NVRicerca& NVRicerca::contieneUno(const QString& prima, const QString& seconda, const QString& testo)
{
    if (!testo.isEmpty()) {
        const QString sicuro = escapeLike(testo);
        // The parentheses keep the pair together once istruzione joins it with AND, which binds
        // tighter than OR.
        condizioni << QLatin1Char('(') + simile(prima, sicuro) + QStringLiteral(" OR ") + simile(seconda, sicuro) +
                          QLatin1Char(')');
    }
    return *this;
}

NVRicerca& NVRicerca::iniziaCon(const QString& colonna, const QString& testo)
{
    if (!testo.isEmpty())
        condizioni << colonna + QStringLiteral(" LIKE '") + escapeLike(testo) + QStringLiteral("%'");
    return *this;
}

NVRicerca& NVRicerca::uguale(const QString& colonna, const QString& testo)
{
    // No quotes are added here, unlike in the LIKE conditions: sqlValore supplies them.
    if (!testo.isEmpty())
        condizioni << colonna + QLatin1Char('=') + sqlValore(testo);
    return *this;
}

NVRicerca& NVRicerca::importo(const QString& colonna, const QString& testo)
{
    const QString condizione = NVFiltroImporto::condizione(colonna, testo);
    if (!condizione.isEmpty())
        condizioni << condizione;
    return *this;
}

QString NVRicerca::istruzione(const QString& ordine) const
{
    QString sql = QStringLiteral("SELECT ") + campi + QStringLiteral(" FROM ") + tabella;
    // Without conditions there is no WHERE, so the select reads the whole table.
    if (!condizioni.isEmpty())
        sql += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
    if (!ordine.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordine;
    return sql;
}

QString NVRicerca::anagrafica(const QString& tabella, const QStringList& testi)
{
    static const QStringList colonne{QStringLiteral("nome"),      QStringLiteral("indirizzo"), QStringLiteral("citta"),
                                     QStringLiteral("provincia"), QStringLiteral("tel"),       QStringLiteral("cell")};
    NVRicerca ricerca(tabella);
    // value(i) gives an empty text past the end of a short list, which contiene skips. With only
    // "Ros" in `testi`, the condition is nome LIKE '%Ros%' alone.
    for (int i = 0; i < colonne.size(); ++i)
        ricerca.contiene(colonne.at(i), testi.value(i));
    // Index 6 follows the six columns above; adding a column there moves it.
    ricerca.contieneUno(QStringLiteral("piva"), QStringLiteral("cf"), testi.value(6));
    return ricerca.istruzione(QStringLiteral("nome"));
}
