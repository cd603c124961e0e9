#include "NVStatIstruzioni.h"

#include "NVDenaro.h"
#include "NVEscape.h"
#include "NVGuadagno.h"

const char* NVStatIstruzioni::conteggi()
{
    return "SELECT (SELECT COUNT(*) FROM clienti),(SELECT COUNT(*) FROM fornitori),(SELECT COUNT(*) FROM fatture),"
           "(SELECT COUNT(*) FROM bolle),(SELECT COUNT(*) FROM scadenze),"
           "(SELECT SUM(somma) FROM scadenze WHERE stato=0),(SELECT COUNT(*) FROM tipi_articolo)";
}

namespace {

// The invoices' taxable sum and sum with VAT: their pieces and their extra
// rows (typed or copied from a service), each row's VAT rounded once as the
// invoice rounds it. `pezzi` and `extra` narrow each kind of row by its
// invoicing day.
QString sommeFatturato(const QString& pezzi, const QString& extra)
{
    return QStringLiteral("SELECT SUM(imponibile),SUM(imponibile+imposta) FROM ("
                          "SELECT prezzo_pub AS imponibile,%1 AS imposta FROM articoli WHERE fatturaID!=0%2 "
                          "UNION ALL SELECT prezzo,%3 FROM fatture_elementi_extra WHERE fatturaID!=0 AND "
                          "da_cancellare=0%4) righe")
        .arg(NVGuadagno::sqlIvaVendita(), pezzi,
             NVDenaro::sqlPercentuale(QStringLiteral("prezzo"), QStringLiteral("iva")), extra);
}

// A day column within the year `anno`.
QString nellAnno(const QString& colonna, int anno)
{
    return QStringLiteral(" AND %1>=%2 AND %1<%3")
        .arg(colonna, sqlValore(QStringLiteral("%1-01-01").arg(anno, 4, 10, QLatin1Char('0'))),
             sqlValore(QStringLiteral("%1-01-01").arg(anno + 1, 4, 10, QLatin1Char('0'))));
}

} // namespace

QString NVStatIstruzioni::fatturato()
{
    return sommeFatturato(QString(), QString());
}

// A piece counts in the year it was put on its invoice (data_fat), an extra
// row in the year it was saved with it (data).
QString NVStatIstruzioni::fatturatoAnno(int anno)
{
    return sommeFatturato(nellAnno(QStringLiteral("data_fat"), anno), nellAnno(QStringLiteral("data"), anno));
}

QString NVStatIstruzioni::magazzino()
{
    return QStringLiteral("SELECT stato,COUNT(*),SUM(prezzo),SUM(%1),SUM(prezzo_pub),SUM(%2),SUM(%3) FROM articoli "
                          "GROUP BY stato")
        .arg(NVGuadagno::sqlIvaAcquisto(), NVGuadagno::sqlIvaVendita(), NVGuadagno::sql());
}

QString NVStatIstruzioni::guadagnoGiorni()
{
    return QStringLiteral("SELECT data_sr,SUM(%1) FROM articoli WHERE stato=1 GROUP BY data_sr").arg(NVGuadagno::sql());
}

QString NVStatIstruzioni::ripartizione(Ripartizione r)
{
    const char* voci = "SELECT c.clienteID,c.nome,t.guadagno FROM clienti c LEFT JOIN "
                       "(SELECT clienteID,SUM(%1) AS guadagno FROM articoli WHERE stato=1 GROUP BY clienteID) t "
                       "ON t.clienteID=c.clienteID ORDER BY c.nome,c.clienteID";
    if (r == Fornitori)
        voci = "SELECT f.fornitoreID,f.nome,t.guadagno FROM fornitori f LEFT JOIN "
               "(SELECT fornitoreID,SUM(%1) AS guadagno FROM articoli WHERE stato=1 GROUP BY fornitoreID) t "
               "ON t.fornitoreID=f.fornitoreID ORDER BY f.nome,f.fornitoreID";
    else if (r == Tipologie)
        voci = "SELECT a.tipo_articoloID,a.descrizione,t.guadagno FROM tipi_articolo a LEFT JOIN "
               "(SELECT tipo_articoloID,SUM(%1) AS guadagno FROM articoli WHERE stato=1 GROUP BY tipo_articoloID) t "
               "ON t.tipo_articoloID=a.tipo_articoloID ORDER BY a.descrizione,a.tipo_articoloID";
    return QString::fromLatin1(voci).arg(NVGuadagno::sql());
}
