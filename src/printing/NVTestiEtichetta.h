#pragma once

#include "NVEtichettaArticolo.h"

#include <QFont>
#include <QList>
#include <QPoint>
#include <QString>

class QPaintDevice;

// Where the texts of one article label go, measured with the font the label
// is drawn in on the device it is drawn on: the bar code's caption under
// the bars, then the description, the size and price line (the price in
// bold) and the option line, one under the other. The drawing places
// exactly these pieces, and the check before a job counts their room, so
// what is checked is what prints.
//
// Positions are from the top-left corner of the label's cell, in the
// device's pixels; a piece's point is the left end of its baseline.
class NVTestiEtichetta
{
public:
    enum Riga { Descrizione, Prezzo, Opzioni };

    struct Pezzo {
        QString testo;
        QPoint punto;
        bool grassetto = false;
    };

    // `altezzaBarcode` is the bars' height; the caption starts below it.
    NVTestiEtichetta(const NVEtichettaArticolo& articolo, bool grande, unsigned campi, int altezzaBarcode,
                     const QFont& font, QPaintDevice* dispositivo);

    // The pieces to draw under the caption, in order.
    const QList<Pezzo>& pezzi() const { return elenco; }
    // Baseline of the bar code's caption, and its width.
    int baselineDidascalia() const { return didascalia; }
    int larghezzaDidascalia() const { return didascaliaLarga; }
    // The height of one line: the caption's, and each text line's.
    int altezzaRiga() const { return interlinea; }
    // Width a line needs from the cell's left edge; 0 for a line that says
    // nothing (blanks only).
    int larghezza(Riga riga) const { return larghezze[riga]; }
    // The widest line, the caption included.
    int larghezzaMassima() const;
    // Lines that say something, counted from the first to the last of
    // them: the room they need under the caption is this many lines.
    int righe() const;
    // The line, as printed, that `riga` stands for.
    QString testo(Riga riga) const { return testi[riga]; }

    // The bold font of the price.
    static QFont grassetto(const QFont& font);

private:
    void aggiungi(Riga riga, const QString& normale, const QString& inGrassetto, int baseline, const QFont& font,
                  QPaintDevice* dispositivo);

    QList<Pezzo> elenco;
    int didascalia = 0;
    int didascaliaLarga = 0;
    int interlinea = 0;
    int larghezze[3] = {0, 0, 0};
    QString testi[3];
};
