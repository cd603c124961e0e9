#pragma once

#include "NVLayoutStampa.h"

#include <QSize>
#include <functional>

// Which bar code the article labels of a sheet carry, and whether the
// label's lines fit under it. A scanner reads a Code 128 symbol whose
// narrowest bar is at least a quarter of a millimetre wide and that stands
// whole in its label, quiet zones included: a symbol cut by its cell does
// not read. The layout asks for the large code (each module two of the
// small one's) or the small one; the large one gives way to the small one
// where only that fits, and a sheet on which neither fits is not printed.
// Nor is one whose labels would cut a line of text: every line a label
// carries (description, size and price, options) prints whole or the job
// does not start.
//
// Sizes are in device pixels at the printer's resolution, as the cells are.
class NVBarcodeEtichetta
{
public:
    // The narrowest bar a scanner reads, in millimetres.
    static constexpr double moduloMinimoMm = 0.25;

    // `didascalia` is the height of the caption line under the bars;
    // `testi` the room the text lines need under the caption: the widest
    // line of the job's labels, and the height of their lines.
    NVBarcodeEtichetta(const NVLayoutStampa& layout, double dpi, const QSize& carta, int didascalia,
                       const QSize& testi = QSize(0, 0));

    // The fewest whole pixels at least moduloMinimoMm wide: the small
    // code's module at that resolution.
    static int moduloPiccolo(double dpi);

    // The module the labels get; 0 when no code (with its caption) fits
    // the cells.
    int modulo() const;
    // False when even the small code is wider than a cell.
    bool entraInLarghezza() const;
    // False when the widest text line is wider than a cell.
    bool testiInLarghezza() const;
    // False when bars, caption and text lines are higher than a cell.
    bool entraInAltezza() const;
    // Most labels in a row, and in a column, with which the small code, the
    // text lines and their height fit; 0 when not even one does.
    int colonneMassime() const;
    int righeMassime() const;

private:
    bool entra(const NVLayoutStampa& layout, int modulo) const;
    bool testiEntrano(const NVLayoutStampa& layout) const;
    bool entraInAltezza(const NVLayoutStampa& layout, bool conTesti) const;
    // The most cells along one side of the sheet, counted in `conteggio`,
    // with which `entraCon` still holds; 0 when not even one.
    int massime(QString NVLayoutStampa::*conteggio, const std::function<bool(const NVLayoutStampa&)>& entraCon) const;

    NVLayoutStampa layout;
    double dpi;
    QSize carta;
    int didascalia;
    QSize testi;
};
