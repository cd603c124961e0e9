#pragma once

#include <QString>

// The money figures of one piece, in cents, each worked out once here: the
// VAT of its purchase price (`prezzo` and its rate `iva`, rounded by
// NVDenaro's rule), the purchase price with that VAT, and, once the piece is
// sold, its profit: the price it went for (`prezzo_pub` holds the sale price
// then) less the purchase price with VAT. The warehouse view works them out
// row by row, the statistics have the server sum them; both take the
// definitions written here, in C++ and as SQL over an `articoli` row.
class NVGuadagno
{
public:
    static qint64 ivaAcquisto(qint64 prezzo, int iva);
    static qint64 acquistoIvato(qint64 prezzo, int iva);
    static qint64 diPezzo(qint64 prezzoPub, qint64 prezzo, int iva);

    // The VAT of the purchase price and of the public (sale) price, and the
    // profit, as SQL expressions over the columns of `articoli`, for
    // statements that read `articoli` alone.
    static QString sqlIvaAcquisto();
    static QString sqlIvaVendita();
    static QString sql();
};
