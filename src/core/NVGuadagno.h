#pragma once

#include <QString>

// The profit of a sold piece: the price it went for (`prezzo_pub` holds the
// sale price once the piece is sold) less what it cost, its purchase price
// with the purchase VAT (`prezzo` plus `iva` percent of it). The warehouse
// view computes it row by row, the statistics sum it on the server; both
// take the one definition written here.
class NVGuadagno
{
public:
    // The purchase price with VAT of one piece.
    static double acquistoIvato(double prezzo, double iva);
    // The profit of one piece.
    static double diPezzo(double prezzoPub, double prezzo, double iva);
    // The profit of an `articoli` row as an SQL expression over its columns,
    // for statements that read `articoli` alone.
    static QString sql();
};
