#pragma once

#include "NVPagine.h"

#include <functional>

// A job whose pages are known from the start, each drawn by one call of
// `disegno` with its number (from 1): the sheets of labels and headers, a
// chart, a document laid out whole. Progress counts pages.
class NVPagineContate : public NVPagine
{
public:
    using Disegno = std::function<void(QPainter&, int)>;

    // At least one page.
    NVPagineContate(int pagine, Disegno disegno);

    int fatte() const override { return disegnate; }
    int totale() const override { return pagine; }
    Unita unita() const override { return Unita::pagine; }
    bool finite() const override { return disegnate >= pagine; }
    void disegna(QPainter& pittore) override;

private:
    int pagine;
    Disegno disegno;
    int disegnate = 0;
};
