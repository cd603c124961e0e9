/*
 * Settles how wide the modules of a label's bar code may be, and how many labels a sheet can hold,
 * by comparing what symbol, caption and text need with the smallest cell of the sheet's geometry.
 * Private tests of width and height take the layout as a parameter, so the same rules judge the
 * stored layout and the trial copies used to find the largest counts. Sizes are not cached: the
 * cells are worked out again for each test.
 */
#include "NVBarcodeEtichetta.h"

#include "NVCode128.h"
#include "NVGeometriaFoglio.h"

#include <cmath>

NVBarcodeEtichetta::NVBarcodeEtichetta(const NVLayoutStampa& layout, double dpi, const QSize& carta, int didascalia,
                                       const QSize& testi)
    : layout(layout), dpi(dpi), carta(carta), didascalia(didascalia), testi(testi)
{
}

// At 300 dpi, 0.25 mm is 2.95 pixels, so the module is 3; a very low resolution still gets one
// pixel.
int NVBarcodeEtichetta::moduloPiccolo(double dpi)
{
    // A hair under the exact width still counts as the pixel it is meant to be.
    return qMax(1, static_cast<int>(std::ceil(moduloMinimoMm / 25.4 * dpi - 1e-6)));
}

bool NVBarcodeEtichetta::entra(const NVLayoutStampa& l, int modulo) const
{
    const QSize cella = NVGeometriaFoglio(l, dpi, carta, 1, 1).cellaMinima();
    return l.valido() && NVCode128::moduliSimbolo * modulo <= cella.width();
}

bool NVBarcodeEtichetta::testiEntrano(const NVLayoutStampa& l) const
{
    return l.valido() && testi.width() <= NVGeometriaFoglio(l, dpi, carta, 1, 1).cellaMinima().width();
}

// The bars and their caption alone, or with the text lines under them.
bool NVBarcodeEtichetta::entraInAltezza(const NVLayoutStampa& l, bool conTesti) const
{
    const QSize cella = NVGeometriaFoglio(l, dpi, carta, 1, 1).cellaMinima();
    // Summed in 64 bits, so that a huge bar height cannot overflow and seem to fit.
    const qint64 serve = static_cast<qint64>(l.altezzaBarcode) + didascalia + (conTesti ? testi.height() : 0);
    return l.valido() && serve <= cella.height();
}

// Height is tested without the text lines, which the public entraInAltezza() adds. At 300 dpi the
// large code needs 112 * 6 = 672 pixels and the small one 336, so a cell 500 wide gets 3.
int NVBarcodeEtichetta::modulo() const
{
    const int piccolo = moduloPiccolo(dpi);
    if (!entraInAltezza(layout, false))
        return 0;
    if (layout.barcodeGrande() && entra(layout, 2 * piccolo))
        return 2 * piccolo;
    return entra(layout, piccolo) ? piccolo : 0;
}

bool NVBarcodeEtichetta::entraInLarghezza() const
{
    return entra(layout, moduloPiccolo(dpi));
}

bool NVBarcodeEtichetta::testiInLarghezza() const
{
    return testiEntrano(layout);
}

bool NVBarcodeEtichetta::entraInAltezza() const
{
    return entraInAltezza(layout, true);
}

int NVBarcodeEtichetta::colonneMassime() const
{
    return massime(&NVLayoutStampa::numColonne,
                   [this](const NVLayoutStampa& l) { return entra(l, moduloPiccolo(dpi)) && testiEntrano(l); });
}

int NVBarcodeEtichetta::righeMassime() const
{
    return massime(&NVLayoutStampa::numRighe, [this](const NVLayoutStampa& l) { return entraInAltezza(l, true); });
}

// Stops at the first count that fails, so it relies on cells not growing as their number rises.
int NVBarcodeEtichetta::massime(QString NVLayoutStampa::*conteggio,
                                const std::function<bool(const NVLayoutStampa&)>& entraCon) const
{
    NVLayoutStampa l = layout;
    int massime = 0;
    for (int n = 1; n <= NVLayoutStampa::massimoCelle; ++n) {
        l.*conteggio = QString::number(n);
        if (!entraCon(l))
            break;
        massime = n;
    }
    return massime;
}
