#include "NVStatIstruzioni.h"

#include "NVEscape.h"

const char* NVStatIstruzioni::conteggi()
{
    return "SELECT (SELECT COUNT(*) FROM clienti),(SELECT COUNT(*) FROM fornitori),(SELECT COUNT(*) FROM fatture),"
           "(SELECT COUNT(*) FROM bolle),(SELECT COUNT(*) FROM scadenze),"
           "(SELECT SUM(somma) FROM scadenze WHERE stato=0),(SELECT COUNT(*) FROM tipi_articolo)";
}

const char* NVStatIstruzioni::fatturato()
{
    return "SELECT SUM(prezzo_pub),SUM(prezzo_pub+prezzo_pub*iva/100) FROM articoli WHERE fatturaID!=0";
}

QString NVStatIstruzioni::fatturatoAnno(int anno)
{
    return QStringLiteral("SELECT SUM(prezzo_pub),SUM(prezzo_pub+prezzo_pub*iva/100) FROM articoli "
                          "WHERE fatturaID!=0 AND data_fat>=%1 AND data_fat<%2")
        .arg(sqlValore(QStringLiteral("%1-01-01").arg(anno, 4, 10, QLatin1Char('0'))),
             sqlValore(QStringLiteral("%1-01-01").arg(anno + 1, 4, 10, QLatin1Char('0'))));
}

const char* NVStatIstruzioni::magazzino()
{
    return "SELECT stato,iva,COUNT(*),SUM(prezzo),SUM(prezzo_pub) FROM articoli GROUP BY stato,iva";
}

const char* NVStatIstruzioni::guadagnoGiorni()
{
    return "SELECT data_sr,SUM(prezzo_pub-prezzo) FROM articoli WHERE stato=1 GROUP BY data_sr";
}

const char* NVStatIstruzioni::ripartizione(Ripartizione r)
{
    switch (r) {
    case Clienti:
        return "SELECT c.clienteID,c.nome,t.guadagno FROM clienti c LEFT JOIN "
               "(SELECT clienteID,SUM(prezzo_pub-prezzo) AS guadagno FROM articoli WHERE stato=1 GROUP BY clienteID) t "
               "ON t.clienteID=c.clienteID ORDER BY c.nome,c.clienteID";
    case Fornitori:
        return "SELECT f.fornitoreID,f.nome,t.guadagno FROM fornitori f LEFT JOIN "
               "(SELECT fornitoreID,SUM(prezzo_pub-prezzo) AS guadagno FROM articoli WHERE stato=1 "
               "GROUP BY fornitoreID) t ON t.fornitoreID=f.fornitoreID ORDER BY f.nome,f.fornitoreID";
    case Tipologie:
        break;
    }
    return "SELECT a.tipo_articoloID,a.descrizione,t.guadagno FROM tipi_articolo a LEFT JOIN "
           "(SELECT tipo_articoloID,SUM(prezzo_pub-prezzo) AS guadagno FROM articoli WHERE stato=1 "
           "GROUP BY tipo_articoloID) t ON t.tipo_articoloID=a.tipo_articoloID ORDER BY "
           "a.descrizione,a.tipo_articoloID";
}
