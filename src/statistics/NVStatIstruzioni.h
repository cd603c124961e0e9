#pragma once

#include <QString>

// The statements of the statistics screen. Every figure is grouped on the
// server over the indexes that lead with the piece's state, so a visit reads
// a few hundred rows at most, however many pieces the shop has kept.
//
// Prices are without VAT, as invoices and the warehouse read them: the VAT
// of a piece is its rate applied to its price and rounded to the cent, piece
// by piece, before any sum (NVDenaro). The profit of a sold piece is the
// warehouse view's: its sale price less its purchase price with VAT
// (NVGuadagno). So every sum is the sum of the figures the rows show.
class NVStatIstruzioni
{
public:
    enum Ripartizione { Clienti = 0, Fornitori = 1, Tipologie = 2 };

    // One row: customers, suppliers, invoices, D.D.T.s, deadlines, sum still
    // to pay, article types.
    static const char* conteggi();
    // One row: the invoices' sum and sum with VAT, pieces and extra rows,
    // over every year, or over the given year of invoicing.
    static QString fatturato();
    static QString fatturatoAnno(int anno);
    // One row per state: state, pieces, purchase sum and its VAT, sale sum and
    // its VAT, profit.
    static QString magazzino();
    // One row per sale day: day, profit.
    static QString guadagnoGiorni();
    // Every customer, supplier or article type in name order: key, name,
    // profit of its sold pieces (NULL when it has none).
    static QString ripartizione(Ripartizione r);
};
