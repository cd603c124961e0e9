#pragma once

#include <QString>

// The statements of the statistics screen. Every figure is grouped on the
// server over the indexes that lead with the piece's state, so a visit reads
// a few hundred rows at most, however many pieces the shop has kept.
//
// Prices are without VAT throughout, as invoices and the warehouse read
// them: the VAT of a piece is its rate applied to its price, and the profit
// of a sold piece is its sale price less its purchase price.
class NVStatIstruzioni
{
public:
    enum Ripartizione { Clienti = 0, Fornitori = 1, Tipologie = 2 };

    // One row: customers, suppliers, invoices, D.D.T.s, deadlines, sum still
    // to pay, article types.
    static const char* conteggi();
    // One row: invoiced pieces' sum and sum with VAT, over every year, or over
    // the given year of invoicing.
    static const char* fatturato();
    static QString fatturatoAnno(int anno);
    // One row per state and VAT rate: state, rate, pieces, purchase sum, sale
    // sum. The VAT of a group is its rate applied to its sums.
    static const char* magazzino();
    // One row per sale day: day, profit.
    static const char* guadagnoGiorni();
    // Every customer, supplier or article type in name order: key, name,
    // profit of its sold pieces (NULL when it has none).
    static const char* ripartizione(Ripartizione r);
};
