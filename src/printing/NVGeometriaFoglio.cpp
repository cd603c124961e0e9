/*
 * Works out the grid of label cells in device pixels. The constructor derives cell size, steps and
 * start cell once, and the other methods only read them. An invalid layout leaves both counts at
 * 0, so the checks of valida() also prevent a division by zero.
 */
#include "NVGeometriaFoglio.h"

#include <QtGlobal>
#include <cmath>

NVGeometriaFoglio::NVGeometriaFoglio(const NVLayoutStampa& layout, double dpi, const QSize& carta, int rigaInizio,
                                     int colonnaInizio)
{
    if (!layout.valido())
        return;
    righe = layout.righe();
    colonne = layout.colonne();
    const double sinistra = pixel(layout.margineDestro, dpi);
    const double destra = pixel(layout.margineSinistro, dpi);
    const double alto = pixel(layout.margineAlto, dpi);
    const double basso = pixel(layout.margineBasso, dpi);
    const double rientroX = pixel(layout.rientroOriz, dpi);
    const double rientroY = pixel(layout.rientroVert, dpi);
    // Each column has an indent before it, so the indents count once per column. With paper 1000
    // wide, margins of 20, indent 10 and 3 columns, a cell is (1000 - 40 - 30) / 3 = 310 wide, and
    // the last ends at 30 + 2 * 320 + 310 = 980.
    larghezza = (carta.width() - sinistra - destra - colonne * rientroX) / colonne;
    altezza = (carta.height() - alto - basso - righe * rientroY) / righe;
    x0 = sinistra + rientroX;
    y0 = alto + rientroY;
    passoX = larghezza + rientroX;
    passoY = altezza + rientroY;
    // A start cell outside the sheet moves to the nearest row and column.
    const int r = qBound(1, rigaInizio, righe);
    const int c = qBound(1, colonnaInizio, colonne);
    inizio = (r - 1) * colonne + (c - 1);
}

double NVGeometriaFoglio::pixel(const QString& millimetri, double dpi)
{
    bool ok = false;
    const double mm = millimetri.trimmed().toDouble(&ok);
    return ok ? mm / 25.4 * dpi : 0.0;
}

int NVGeometriaFoglio::primaPagina() const
{
    return celle() - inizio;
}

int NVGeometriaFoglio::pagine(int etichette) const
{
    if (!valida() || etichette <= primaPagina())
        return 1;
    // Rounds up: with 24 cells and 19 free on the first page, 43 labels take 2 pages and 44 take
    // 3.
    return 1 + (etichette - primaPagina() + celle() - 1) / celle();
}

int NVGeometriaFoglio::indiceInPagina(int k) const
{
    return k < primaPagina() ? inizio + k : (k - primaPagina()) % celle();
}

int NVGeometriaFoglio::pagina(int k) const
{
    if (!valida() || k < primaPagina())
        return 1;
    return 2 + (k - primaPagina()) / celle();
}

QRect NVGeometriaFoglio::cella(int k) const
{
    if (!valida())
        return {};
    return cellaInPagina(indiceInPagina(k));
}

QRect NVGeometriaFoglio::cellaInPagina(int i) const
{
    // Both edges are rounded down from the exact position, so rounding errors don't add up across
    // the sheet.
    const int x = static_cast<int>(std::floor(x0 + (i % colonne) * passoX));
    const int y = static_cast<int>(std::floor(y0 + (i / colonne) * passoY));
    const int fineX = static_cast<int>(std::floor(x0 + (i % colonne) * passoX + larghezza));
    const int fineY = static_cast<int>(std::floor(y0 + (i / colonne) * passoY + altezza));
    // A QRect made from two points includes the second, hence the minus one.
    return QRect(QPoint(x, y), QPoint(fineX - 1, fineY - 1));
}

QSize NVGeometriaFoglio::cellaMinima() const
{
    if (!valida())
        return {};
    // Width depends only on the column and height only on the row, so one row and one column are
    // enough to measure.
    QSize minima = cellaInPagina(0).size();
    for (int c = 1; c < colonne; ++c)
        minima.setWidth(qMin(minima.width(), cellaInPagina(c).width()));
    for (int r = 1; r < righe; ++r)
        minima.setHeight(qMin(minima.height(), cellaInPagina(r * colonne).height()));
    return minima;
}
