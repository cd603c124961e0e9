/*
 * Turns grid rows into NVTabellaStampa tables: first the columns with title, weight, sample text
 * and alignment, then one list of texts for each row. A cell belongs to its column by position
 * alone, so the cells must be added in the order of t.colonne. The stock list fetches its cells
 * through a callback, the other two lists take whole rows. The column numbers are those of the
 * grids, so a change in a grid's column order has to be followed here.
 */
#include "NVDocumentoListe.h"

namespace {

// The values fill NVTabellaStampa::Colonna by position, so their order must follow the order of
// its fields.
NVTabellaStampa::Colonna colonna(const QString& titolo, double peso, const QString& campione = QString(),
                                 bool destra = false)
{
    return NVTabellaStampa::Colonna{titolo, peso, campione, destra};
}

// One part of a cell, only when its column is not empty; a part's line break
// is in its caption, so a missing first part leaves an empty line.
QString parte(const QStringList& riga, const QString& didascalia, int colonna)
{
    // A row too short to have the column counts as empty there, and the caption is dropped with
    // the value.
    return riga.value(colonna).isEmpty() ? QString() : didascalia + riga.value(colonna);
}

// Ten digits and a price of four: what the stock list's short columns hold.
const QString codice = QStringLiteral("0000000000");
// Also the sample for the two price columns of the services list.
const QString prezzo = QStringLiteral("0000.00");

} // namespace

NVTabellaStampa NVDocumentoListe::magazzino(int righe, const Cella& cella, bool acquisto, const QStringList& totali)
{
    NVTabellaStampa t;
    t.colonne = {colonna(QStringLiteral("Codice a barre:"), 0, codice), colonna(QStringLiteral("Articolo:"), 2),
                 colonna(QStringLiteral("Descrizione:"), 5), colonna(QStringLiteral("Fornitore:"), 3),
                 colonna(QStringLiteral("Misura:"), 0.5)};
    // Purchase prices add two columns and the selling price one, so a row has seven cells or six;
    // the same test below must choose the cells to match.
    if (acquisto)
        t.colonne << colonna(QStringLiteral("Prezzo acq.:"), 1, prezzo, true)
                  << colonna(QStringLiteral("I.V.A.:"), 0.5, QStringLiteral("00%"), true);
    else
        t.colonne << colonna(QStringLiteral("Prezzo:"), 1, prezzo, true);
    t.righe.reserve(righe);
    for (int r = 0; r < righe; ++r) {
        // Pads the code with zeros to ten digits: "1234" prints as "0000001234". A longer code
        // stays whole.
        QStringList celle{cella(r, 0).rightJustified(10, QLatin1Char('0'))};
        for (int c = 1; c <= 4; ++c)
            celle << cella(r, c);
        // Grid columns 11 and 12 hold the purchase price and its VAT rate, column 5 the selling
        // price. The percent sign is added here.
        if (acquisto)
            celle << cella(r, 11) << cella(r, 12) + QLatin1Char('%');
        else
            celle << cella(r, 5);
        t.righe << celle;
    }
    // The order in totali is price, VAT, price with VAT; a missing entry prints empty. Without
    // purchase prices totali is not read at all.
    if (acquisto)
        t.totali = {{QStringLiteral("Totale (Euro):"), totali.value(0)},
                    {QStringLiteral("Totale I.V.A. (Euro):"), totali.value(1)},
                    {QStringLiteral("Totale ivato (Euro):"), totali.value(2)}};
    // Counted from 0, this is the first price column in both forms of the list, since five fixed
    // columns come before it.
    t.colonnaTotali = 5;
    return t;
}

QStringList NVDocumentoListe::rigaFornitore(const QStringList& r)
{
    QString indirizzo = r.value(2);
    // Column 3 follows the address in square brackets, which are left out together with an empty
    // value.
    if (!r.value(3).isEmpty())
        indirizzo += QStringLiteral(" [") + r.value(3) + QLatin1Char(']');
    const QString telefoni = parte(r, QStringLiteral("Tel. "), 4) + parte(r, QStringLiteral("\nFax "), 5) +
                             parte(r, QStringLiteral("\nCell "), 6);
    // Column 10 has no caption and opens the cell even when empty, so the details after it start
    // on a new line.
    const QString banca = r.value(10) + parte(r, QStringLiteral("\nABI: "), 11) +
                          parte(r, QStringLiteral("\nCAB: "), 12) + parte(r, QStringLiteral("\nCIN: "), 13) +
                          parte(r, QStringLiteral("\nC C:  "), 14);
    const QString web = parte(r, QStringLiteral("Email: "), 8) + parte(r, QStringLiteral("\nSito web: "), 9);
    // These six texts must keep the order of the titles in fornitori(); column 7 fills the tax
    // number's place.
    return {r.value(1), indirizzo, telefoni, r.value(7), banca, web};
}

NVTabellaStampa NVDocumentoListe::fornitori(const QList<QStringList>& righe)
{
    NVTabellaStampa t;
    t.colonne = {colonna(QStringLiteral("Nome:"), 3),          colonna(QStringLiteral("Indirizzo:"), 4),
                 colonna(QStringLiteral("Tel./Fax/Cell:"), 2), colonna(QStringLiteral("PIva/C.F.:"), 2),
                 colonna(QStringLiteral("Dati bancari:"), 2),  colonna(QStringLiteral("Dati web:"), 3)};
    for (const QStringList& r : righe)
        t.righe << rigaFornitore(r);
    return t;
}

NVTabellaStampa NVDocumentoListe::servizi(const QList<QStringList>& righe, const QString& data, const QString& ora)
{
    NVTabellaStampa t;
    t.titolo = QStringLiteral("Lista servizi alla data: ") + data + QStringLiteral(" ore ") + ora + QLatin1Char(' ');
    t.colonne = {colonna(QStringLiteral("Codice: "), 1),
                 colonna(QStringLiteral("Descrizione: "), 4),
                 colonna(QStringLiteral("Prezzo: "), 1, prezzo),
                 colonna(QStringLiteral("IVA: "), 0),
                 colonna(QStringLiteral("Prezzo ivato: "), 1, prezzo),
                 colonna(QStringLiteral("Note: "), 4)};
    // The price with VAT is column 5 as the grid shows it, not worked out from the price and the
    // rate.
    for (const QStringList& r : righe)
        t.righe << QStringList{r.value(1), r.value(2), r.value(3), r.value(4) + QLatin1Char('%'),
                               r.value(5), r.value(6)};
    return t;
}
