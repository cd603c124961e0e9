#pragma once

#include <QRectF>

class QPaintDevice;
class QPainter;

// A print job drawn one page at a time, so that whoever runs it
// (NVAttesaStampa) can show how far it has gone, let the window's events
// through between two pages and stop it there. Each job has one page at
// least.
class NVPagine
{
public:
    // What the job counts its progress in.
    enum class Unita { pagine, righe };

    virtual ~NVPagine() = default;
    NVPagine(const NVPagine&) = delete;
    NVPagine& operator=(const NVPagine&) = delete;

    // How far the job has gone, of the whole.
    virtual int fatte() const = 0;
    virtual int totale() const = 0;
    virtual Unita unita() const = 0;
    // True once its last page is drawn.
    virtual bool finite() const = 0;
    // Draws the next page on the painter, whose page is already begun.
    virtual void disegna(QPainter& pittore) = 0;

    // The body of a printed document's page: all but 2 cm round the edge of
    // the device (the paper, its origin at the paper's corner).
    static QRectF corpo(const QPaintDevice* dispositivo);
    // The page's number, at the foot of the page under the body's right edge.
    static void numera(QPainter& pittore, const QRectF& corpo, int pagina);
    // The same place, at the left, for a line of text.
    static void piede(QPainter& pittore, const QRectF& corpo, const QString& testo);

protected:
    NVPagine() = default;
};
