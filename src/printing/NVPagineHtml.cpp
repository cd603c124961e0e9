/*
 * Lays the HTML out once as a single tall strip of pages, then draws each page by sliding the
 * strip up and clipping it to one page's height.
 */
#include "NVPagineHtml.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextFrame>
#include <algorithm>

namespace {

// The resolution a text document's own measures are in: its layout scales
// them to the device's.
double dpiDocumento()
{
    const QScreen* schermo = QGuiApplication::primaryScreen();
    return schermo ? qRound(schermo->logicalDotsPerInchY()) : 100;
}

} // namespace

NVPagineHtml::NVPagineHtml(const QString& html, QPaintDevice* dispositivo)
    : pagina(0, 0, dispositivo->width(), dispositivo->height()), corpoPagina(corpo(dispositivo))
{
    documento.documentLayout()->setPaintDevice(dispositivo);
    documento.setHtml(html);
    // The layout scales margins up to the device, so they are scaled down first: with a 96 dpi
    // screen and a 1200 dpi printer, 945 pixels are set as 75.6.
    const double scala = dpiDocumento() / dispositivo->logicalDpiY();
    QTextFrameFormat formato = documento.rootFrame()->frameFormat();
    formato.setLeftMargin(corpoPagina.left() * scala);
    formato.setRightMargin(corpoPagina.left() * scala);
    formato.setTopMargin(corpoPagina.top() * scala);
    formato.setBottomMargin(corpoPagina.top() * scala);
    documento.rootFrame()->setFrameFormat(formato);
    documento.setPageSize(pagina.size());
}

int NVPagineHtml::totale() const
{
    return std::max(1, documento.pageCount());
}

void NVPagineHtml::disegna(QPainter& pittore)
{
    ++disegnate;
    // For page 3 of height 1000 the slice starts at 2000.
    const QRectF vista = pagina.translated(0, (disegnate - 1) * pagina.height());
    pittore.save();
    pittore.translate(0, -vista.top());
    pittore.setClipRect(vista);
    QAbstractTextDocumentLayout::PaintContext contesto;
    contesto.clip = vista;
    // Otherwise the text could take a light colour from the application's palette.
    contesto.palette.setColor(QPalette::Text, Qt::black);
    documento.documentLayout()->draw(&pittore, contesto);
    pittore.restore();
    // After restore(), since the number is placed in page coordinates, not the strip's.
    pittore.setFont(documento.defaultFont());
    numera(pittore, corpoPagina, disegnate);
}
