/*
 * Places the page body by the device's resolution and writes the foot's two texts on one shared
 * baseline, so they stand level when drawn in the same font.
 */
#include "NVPagine.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace {

// Where the foot's text stands: 5 points below the body, as a printed
// document of Qt's own puts its page numbers.
double baselinePiede(const QPainter& pittore, const QRectF& corpo)
{
    const QFontMetricsF fm(pittore.font(), pittore.device());
    // drawText() takes a baseline, so the ascent is added to leave the gap above the text; at 96
    // dpi the 5 points are 6.7 pixels.
    return corpo.bottom() + fm.ascent() + 5 * pittore.device()->logicalDpiY() / 72.0;
}

} // namespace

QRectF NVPagine::corpo(const QPaintDevice* dispositivo)
{
    const double margineX = 2 / 2.54 * dispositivo->logicalDpiX();
    const double margineY = 2 / 2.54 * dispositivo->logicalDpiY();
    return QRectF(margineX, margineY, dispositivo->width() - 2 * margineX, dispositivo->height() - 2 * margineY);
}

void NVPagine::numera(QPainter& pittore, const QRectF& corpo, int pagina)
{
    const QString numero = QString::number(pagina);
    // Measured on the painter's own device, so the last digit ends at the body's edge.
    const double larghezza = QFontMetricsF(pittore.font(), pittore.device()).horizontalAdvance(numero);
    pittore.drawText(QPointF(corpo.right() - larghezza, baselinePiede(pittore, corpo)), numero);
}

void NVPagine::piede(QPainter& pittore, const QRectF& corpo, const QString& testo)
{
    pittore.drawText(QPointF(corpo.left(), baselinePiede(pittore, corpo)), testo);
}
