#pragma once

#include <QString>
#include <QStringList>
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
    // Under the bars. Large code: marca, a blank, the description. Small
    // code: "Ar. " + article code + " " first, when the code is chosen.
    QString primaRiga(bool grande, unsigned campi) const;
    // Large code only: "Art. " + article code when chosen; it starts the
    // second line, before the size.
    QString articolo(bool grande, unsigned campi) const;
    // "Euro " + the price, printed in bold after the size.
    QString euro() const;
    // One text per option chosen, in the order colour, sole, heel, season:
    // its label and two blanks, or a single blank for a piece without it.
    QStringList opzioniScelte(unsigned campi) const;
};
