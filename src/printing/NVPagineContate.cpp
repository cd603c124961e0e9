/*
 * Draws each page through the stored callback.
 */
#include "NVPagineContate.h"

#include <QPainter>
#include <algorithm>
#include <utility>

NVPagineContate::NVPagineContate(int pagine, Disegno disegno) : pagine(std::max(1, pagine)), disegno(std::move(disegno))
{
}

void NVPagineContate::disegna(QPainter& pittore)
{
    ++disegnate;
    // Undoes whatever pen, font or clip the callback sets.
    pittore.save();
    disegno(pittore, disegnate);
    pittore.restore();
}
