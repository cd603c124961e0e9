/*
 * Builds the SQL text for payment deadlines and holds the small rules their screens share; nothing
 * here runs a query. A Scadenza becomes a value list whose order pairs with colonne(), and the
 * insert puts further fixed values and the stamp behind that list. The search joins the suppliers
 * and hands the filters to NVRicerca one after the other.
 */
#include "NVScadenze.h"

#include "NVDenaro.h"
#include "NVEscape.h"
#include "NVEsito.h"
#include "NVNumero.h"
#include "NVRicerca.h"
#include "NVSqlRecord.h"

#include <QStringList>

namespace {

// cancellazione() and ricerca() spell the table and key names out in their SQL, so a rename has to
// reach them too.
const QString tabella = QStringLiteral("scadenze");
const QString colonnaChiave = QStringLiteral("scadenzaID");

} // namespace

namespace NVScadenze {

QStringList valori(const Scadenza& s)
{
    // Same order as colonne(), position by position; change both together or a save writes values
    // into the wrong columns.
    return {s.fornitoreID, s.descrizione, s.note, s.stato, s.somma, s.dataScadenza.toString(Qt::ISODate)};
}

QStringList colonne()
{
    return {QStringLiteral("fornitoreID"), QStringLiteral("descrizione"), QStringLiteral("note"),
            QStringLiteral("stato"),       QStringLiteral("somma"),       QStringLiteral("data_scadenza")};
}

QString inserimento(const Scadenza& scadenza)
{
    // No column names are passed, so the values have to follow the table's own column order.
    return NVSqlRecord::inserisci(tabella, QStringLiteral("0"),
                                  valori(scadenza) + QStringList{QStringLiteral("00:00:00"), QStringLiteral("0")} +
                                      NVSqlRecord::timbro());
}

QString lettura(const QString& chiave)
{
    return NVSqlRecord::leggi(tabella, colonnaChiave, chiave);
}

QString cambioStato(const QString& chiave, const QString& stato)
{
    return NVEsito::cambio(tabella, colonnaChiave, chiave, {QStringLiteral("stato")}, {stato});
}

QString cancellazione(const QString& chiave)
{
    return QStringLiteral("DELETE FROM scadenze WHERE scadenzaID=") + sqlValore(chiave);
}

QString fornitori()
{
    return QStringLiteral("SELECT fornitoreID,nome FROM fornitori ORDER BY nome");
}

QString ricerca(const Filtri& filtri)
{
    // The LEFT JOIN keeps a deadline whose supplier row is missing, and the table prefixes are
    // needed because both tables have a fornitoreID.
    NVRicerca ricerca(QStringLiteral("scadenze LEFT JOIN fornitori ON fornitori.fornitoreID=scadenze.fornitoreID"),
                      QStringLiteral("scadenze.scadenzaID,scadenze.fornitoreID,scadenze.descrizione,scadenze.note,"
                                     "scadenze.somma,scadenze.stato,scadenze.data_scadenza,"
                                     "fornitori.fornitoreID,fornitori.nome"));
    if (filtri.fornitoreID != QLatin1String("0"))
        ricerca.uguale(QStringLiteral("scadenze.fornitoreID"), filtri.fornitoreID);
    if (filtri.stato != QLatin1String("-1"))
        ricerca.uguale(QStringLiteral("scadenze.stato"), filtri.stato);
    ricerca.contiene(QStringLiteral("scadenze.descrizione"), filtri.descrizione)
        .contiene(QStringLiteral("scadenze.note"), filtri.note)
        .importo(QStringLiteral("scadenze.somma"), filtri.somma);
    // The date is matched by its beginning: a mese in December 2026 gives "2026-12", whatever its
    // day.
    if (!filtri.tuttiIMesi)
        ricerca.iniziaCon(QStringLiteral("scadenze.data_scadenza"), filtri.mese.toString(QStringLiteral("yyyy-MM")));
    return ricerca.istruzione(QStringLiteral("scadenze.scadenzaID DESC"));
}

QString nomeFornitore(const QString& fornitoreID, bool trovato, const QString& nome)
{
    if (fornitoreID == QLatin1String("0"))
        return QStringLiteral("---");
    return trovato ? nome : QStringLiteral("???");
}

Urgenza urgenza(const QDate& scadenza, const QDate& oggi)
{
    // With oggi 2026-12-01, a date of 12-01 is Scaduta, 12-16 still Vicina and 12-17 Lontana.
    if (scadenza <= oggi)
        return Urgenza::Scaduta;
    if (scadenza <= oggi.addDays(15))
        return Urgenza::Vicina;
    return Urgenza::Lontana;
}

std::optional<QString> somma(const QString& testo)
{
    const auto centesimi = NVNumero::centesimi(testo, -NVDenaro::massimo, NVDenaro::massimo);
    if (!centesimi)
        return std::nullopt;
    return NVDenaro::testo(*centesimi);
}

} // namespace NVScadenze
