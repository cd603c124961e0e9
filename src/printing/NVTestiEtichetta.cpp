/*
 * Lays out one article label in the constructor, measuring its texts in the font and on the device
 * given. The constructor fixes the caption's baseline and steps down one line spacing per text;
 * aggiungi records each line's text, pieces and width. larghezzaMassima and righe only read those
 * results, so another font or device needs a new object.
 */
#include "NVTestiEtichetta.h"

#include "NVCode128.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

// Whole pixels that hold a width measured in fractions.
int pixelInteri(qreal larghezza)
{
    // Rounds up, but forgives a measuring error under a millionth: 12.0000001 stays 12, 12.01
    // becomes 13.
    return static_cast<int>(std::ceil(larghezza - 1e-6));
}

} // namespace

NVTestiEtichetta::NVTestiEtichetta(const NVEtichettaArticolo& articolo, bool grande, unsigned campi, int altezzaBarcode,
                                   const QFont& font, QPaintDevice* dispositivo)
{
    const QFontMetricsF fm(font, dispositivo);
    interlinea = pixelInteri(fm.lineSpacing());
    const int ascesa = pixelInteri(fm.ascent());
    didascalia = altezzaBarcode + ascesa;
    didascaliaLarga = pixelInteri(fm.horizontalAdvance(NVCode128::didascalia(articolo.chiave)));
    const int prima = didascalia + interlinea;
    aggiungi(Descrizione, articolo.primaRiga(grande, campi), QString(), prima, font, dispositivo);
    const QString seconda = articolo.secondaRiga(grande, campi);
    const QString euro = articolo.euro();
    // The price is cut off the end of the line so that it can be added in bold; this needs
    // secondaRiga to end with exactly the text of euro().
    aggiungi(Prezzo, seconda.chopped(euro.size()), euro, prima + interlinea, font, dispositivo);
    aggiungi(Opzioni, articolo.terzaRiga(campi), QString(), prima + 2 * interlinea, font, dispositivo);
}

QFont NVTestiEtichetta::grassetto(const QFont& font)
{
    QFont g = font;
    g.setBold(true);
    return g;
}

// A line in the normal font, and a part in bold after it when given.
void NVTestiEtichetta::aggiungi(Riga riga, const QString& normale, const QString& inGrassetto, int baseline,
                                const QFont& font, QPaintDevice* dispositivo)
{
    testi[riga] = normale + inGrassetto;
    if (testi[riga].trimmed().isEmpty())
        return;
    const QFontMetricsF fm(font, dispositivo);
    const QFontMetricsF fmGrassetto(grassetto(font), dispositivo);
    int x = 0;
    if (!normale.isEmpty()) {
        elenco << Pezzo{normale, QPoint(0, baseline), false};
        x = pixelInteri(fm.horizontalAdvance(normale));
    }
    larghezze[riga] = x;
    if (!inGrassetto.isEmpty()) {
        elenco << Pezzo{inGrassetto, QPoint(x, baseline), true};
        larghezze[riga] = x + pixelInteri(fmGrassetto.horizontalAdvance(inGrassetto));
    }
}

int NVTestiEtichetta::larghezzaMassima() const
{
    return qMax(qMax(didascaliaLarga, larghezze[Descrizione]), qMax(larghezze[Prezzo], larghezze[Opzioni]));
}

int NVTestiEtichetta::righe() const
{
    // A blank line before a filled one still counts: with the option line alone filled the result
    // is 3.
    for (int riga = Opzioni; riga >= Descrizione; --riga)
        if (!testi[riga].trimmed().isEmpty())
            return riga + 1;
    return 0;
}
