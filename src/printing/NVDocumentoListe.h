#pragma once

#include "NVTabellaStampa.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The printed lists: the stock list, the supplier list and the services
// list, as tables to print (NVTabellaStampa). Each takes the texts of its
// grid's rows as the grid shows them (by grid column), in the grid's order.
class NVDocumentoListe
{
public:
    // The text of a cell of the warehouse grid: row, column.
    using Cella = std::function<QString(int, int)>;

    // The warehouse grid's `righe` rows, read cell by cell (only the columns
    // printed): a year's stock is a long list. With purchase prices,
    // `totali` holds the totals bar's purchase prices, VAT and prices with
    // VAT, printed as they stand.
    static NVTabellaStampa magazzino(int righe, const Cella& cella, bool acquisto, const QStringList& totali);
    static NVTabellaStampa fornitori(const QList<QStringList>& righe);
    // `data` "dd-MM-yyyy" and `ora` "hh:mm:ss" go into the title.
    static NVTabellaStampa servizi(const QList<QStringList>& righe, const QString& data, const QString& ora);

private:
    static QStringList rigaFornitore(const QStringList& r);
};
