#pragma once

#include "NVLayoutStampa.h"

#include <QRect>
#include <QSize>

// Where the labels of a sheet job fall: the cells of a layout on the paper,
// the first page starting at a chosen cell, every later page at its first
// cell, labels running left to right and then top to bottom.
//
// Distances are whole millimetres turned into device pixels at the given
// resolution. The left margin (m_destro) and the indents come before the
// cells and the right margin (m_sinistro) after them, so the last column
// ends at the right margin whatever the indent.
class NVGeometriaFoglio
{
public:
    NVGeometriaFoglio(const NVLayoutStampa& layout, double dpi, const QSize& carta, int rigaInizio, int colonnaInizio);

    // False for a layout without rows or columns (or more than 100): such a
    // sheet has no cells and nothing is placed on it.
    bool valida() const { return righe > 0 && colonne > 0; }
    // Cells on a page.
    int celle() const { return righe * colonne; }
    // Labels that fit on the first page, from the start cell on.
    int primaPagina() const;
    // Pages that a job of that many labels fills; the last page holds at
    // least one label. A job without labels has one (empty) page.
    int pagine(int etichette) const;
    // Page (from 1) and cell, in the page's own coordinates, of label k
    // (from 0).
    int pagina(int k) const;
    QRect cella(int k) const;
    // Width of the narrowest column and height of the lowest row: cells
    // differ by a pixel where the division leaves a fraction.
    QSize cellaMinima() const;

    // Millimetres as device pixels; a text that is not a number counts as 0.
    static double pixel(const QString& millimetri, double dpi);

private:
    int indiceInPagina(int k) const;
    QRect cellaInPagina(int i) const;

    int righe = 0;
    int colonne = 0;
    int inizio = 0; // index of the start cell on the first page
    double x0 = 0;
    double y0 = 0;
    double passoX = 0;
    double passoY = 0;
    double larghezza = 0;
    double altezza = 0;
};
