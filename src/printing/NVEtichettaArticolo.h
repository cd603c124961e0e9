#pragma once

#include <QString>
#include <array>
#include <optional>

// What one article label says: the piece's texts, its supplier's label and
// the labels of its four options (colour, sole, heel, season), as they are
// read once when a label job starts. A supplier or option label the piece
// does not have is no value; a label that is there but empty is an empty
// text. The texts below are the ones the label prints, for the layout with
// the large bar code or the small one and for the optional fields chosen
// (campi_vis: 1 article code, 2 colour, 4 sole, 8 heel, 16 season).
struct NVEtichettaArticolo {
    QString chiave;
    QString codice;
    QString descrizione;
    QString misura;
    QString prezzo;
    std::optional<QString> fornitore;
    std::array<std::optional<QString>, 4> opzioni;

    static constexpr unsigned bitArticolo = 1;
    static constexpr std::array<unsigned, 4> bitOpzioni{2, 4, 8, 16};

    // The supplier's label in brackets; empty when it has none.
    QString marca() const;
    // The three lines under the bars, blanks included, since the blanks
    // place what follows them.
    // First line, large code: marca, a blank, the description. Small code: "Ar. " +
    // article code + " " first, when the code is chosen.
    QString primaRiga(bool grande, unsigned campi) const;
    // Large code: "Art. " + article code when chosen, four blanks, the
    // size, four blanks, the price. Small code: the size, three blanks, the
    // price. The price (euro()) ends the line and prints in bold.
    QString secondaRiga(bool grande, unsigned campi) const;
    // The options chosen, in the order colour, sole, heel, season: each its
    // label and two blanks, or a single blank for a piece without it.
    QString terzaRiga(unsigned campi) const;
    // "Euro " + the price.
    QString euro() const;
};
