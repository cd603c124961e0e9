#include "NVStatIstruzioni.h"

#include "NVEscape.h"
#include "NVGuadagno.h"

const char* NVStatIstruzioni::conteggi()
{
    return "SELECT (SELECT COUNT(*) FROM clienti),(SELECT COUNT(*) FROM fornitori),(SELECT COUNT(*) FROM fatture),"
           "(SELECT COUNT(*) FROM bolle),(SELECT COUNT(*) FROM scadenze),"
           "(SELECT SUM(somma) FROM scadenze WHERE stato=0),(SELECT COUNT(*) FROM tipi_articolo)";
}

namespace {

// The invoiced pieces' sum and sum with VAT.
QString sommeFatturato()
{
    return QStringLiteral("SELECT SUM(prezzo_pub),SUM(prezzo_pub+%1) FROM articoli WHERE fatturaID!=0")
        .arg(NVGuadagno::sqlIvaVendita());
}

} // namespace

QString NVStatIstruzioni::fatturato()
{
    return sommeFatturato();
}

QString NVStatIstruzioni::fatturatoAnno(int anno)
{
    return sommeFatturato() + QStringLiteral(" AND data_fat>=%1 AND data_fat<%2")
                                  .arg(sqlValore(QStringLiteral("%1-01-01").arg(anno, 4, 10, QLatin1Char('0'))),
                                       sqlValore(QStringLiteral("%1-01-01").arg(anno + 1, 4, 10, QLatin1Char('0'))));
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
