#pragma once

#include <QDate>
#include <QString>

// The warehouse listing's select, built from the search box.
namespace NVListaMagazzino {

struct Filtri {
    QString codice;      // bar code: digits only, see NVVendita::codiceValido
    QString articolo;    // anywhere in `codice`
    QString descrizione; // anywhere in `descrizione`
    QString misura;      // exact
    QString prezzo;      // the public price as typed, read by NVFiltroImporto
    QString fornitoreID; // "0" for every supplier
    QString stato;       // "0", "1" or "2"
    bool conData = true; // false: no date condition
    QDate dal;
    QDate al;
    bool conAcquisto = false; // fetch the purchase price and VAT
};

// SELECT articoloID,codice,descrizione,fornitori.nome,misura,prezzo_pub,
// sconto,colore,fondo,tacco,stagione[,prezzo,iva],fatturaID joined to the
// supplier, filtered, oldest load first. The date range applies to the load
// date in stock and to the sale or return date otherwise. The bar code
// reaches the server as a number on the primary key; every text is escaped.
QString istruzione(const Filtri& f);

} // namespace NVListaMagazzino
