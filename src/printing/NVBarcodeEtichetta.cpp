#include "NVBarcodeEtichetta.h"

#include "NVCode128.h"
#include "NVGeometriaFoglio.h"

#include <cmath>

NVBarcodeEtichetta::NVBarcodeEtichetta(const NVLayoutStampa& layout, double dpi, const QSize& carta, int didascalia)
    : layout(layout), dpi(dpi), carta(carta), didascalia(didascalia)
{
}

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

bool NVBarcodeEtichetta::entraInAltezza(const NVLayoutStampa& l) const
{
    const QSize cella = NVGeometriaFoglio(l, dpi, carta, 1, 1).cellaMinima();
    return l.valido() && static_cast<qint64>(l.altezzaBarcode) + didascalia <= cella.height();
}

int NVBarcodeEtichetta::modulo() const
{
    const int piccolo = moduloPiccolo(dpi);
    if (!entraInAltezza(layout))
        return 0;
    if (layout.barcodeGrande() && entra(layout, 2 * piccolo))
        return 2 * piccolo;
    return entra(layout, piccolo) ? piccolo : 0;
}

bool NVBarcodeEtichetta::entraInLarghezza() const
{
    return entra(layout, moduloPiccolo(dpi));
}

int NVBarcodeEtichetta::colonneMassime() const
{
    return massime(&NVLayoutStampa::numColonne,
                   [this](const NVLayoutStampa& l) { return entra(l, moduloPiccolo(dpi)); });
}

int NVBarcodeEtichetta::righeMassime() const
{
    return massime(&NVLayoutStampa::numRighe, [this](const NVLayoutStampa& l) { return entraInAltezza(l); });
}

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
