#pragma once

#include "NVPagine.h"

#include <QTextDocument>

// A document written as HTML (an invoice, a D.D.T., the statistics'
// summary) in pages as Qt prints a text document: laid out whole at the
// start on the device, 2 cm margins round it, and drawn a page at a time
// with its number at the foot. Progress counts pages.
class NVPagineHtml : public NVPagine
{
public:
    NVPagineHtml(const QString& html, QPaintDevice* dispositivo);

    int fatte() const override { return disegnate; }
    int totale() const override;
    Unita unita() const override { return Unita::pagine; }
    bool finite() const override { return disegnate >= totale(); }
    void disegna(QPainter& pittore) override;

private:
    QTextDocument documento;
    QRectF pagina;
    QRectF corpoPagina;
    int disegnate = 0;
};
