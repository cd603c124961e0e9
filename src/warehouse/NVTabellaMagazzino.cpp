/*
 * Builds the warehouse view on its own model and answers questions about its rows and selection.
 * Cell texts and keys are read straight from the model by view row, while every selection accessor
 * goes through righeSelezionate(), so counting, last row and keys agree on order and duplicates.
 */
#include "NVTabellaMagazzino.h"

#include "NVModelloMagazzino.h"
#include "NVTabella.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>

NVTabellaMagazzino::NVTabellaMagazzino(QWidget* parent) : QTableView(parent)
{
    righe = new NVModelloMagazzino(this);
    setModel(righe);
    setAlternatingRowColors(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(18);
    // Widths come after setModel(): the header has no sections to resize until a model gives it
    // columns.
    const QList<int> larghezze = NVModelloMagazzino::larghezze();
    for (int c = 0; c < larghezze.size(); ++c)
        setColumnWidth(c, larghezze.at(c));
    setSortingEnabled(true);
    // Rows stay in the order of the select until the user clicks a header.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    NVTabella::adatta(this, NVModelloMagazzino::valoriPiuLarghi());
}

int NVTabellaMagazzino::rowCount() const
{
    return righe->rowCount();
}

QList<int> NVTabellaMagazzino::righeSelezionate(int colonna) const
{
    QList<int> trovate;
    if (colonna < 0 || colonna >= NVModelloMagazzino::numColonne)
        return trovate;
    // The selection is a list of ranges in the order the user made them, possibly overlapping:
    // rows 7-8 picked before row 2 come out as 7, 8, 2. Sorting first is what lets std::unique,
    // which drops only adjacent repeats, remove every duplicate and leave 2, 7, 8.
    for (const QItemSelectionRange& tratto : selectionModel()->selection()) {
        if (colonna < tratto.left() || colonna > tratto.right())
            continue;
        for (int r = tratto.top(); r <= tratto.bottom(); ++r)
            trovate.append(r);
    }
    std::sort(trovate.begin(), trovate.end());
    trovate.erase(std::unique(trovate.begin(), trovate.end()), trovate.end());
    return trovate;
}

int NVTabellaMagazzino::contaSelezionati(int colonna) const
{
    return static_cast<int>(righeSelezionate(colonna).size());
}

int NVTabellaMagazzino::getRigaSelezionata(int colonna) const
{
    const QList<int> trovate = righeSelezionate(colonna);
    return trovate.isEmpty() ? 0 : trovate.last();
}

QStringList NVTabellaMagazzino::chiaviSelezionate() const
{
    QStringList chiavi;
    for (int r : righeSelezionate(0))
        chiavi.append(righe->chiave(r));
    return chiavi;
}

QString NVTabellaMagazzino::testo(int riga, int colonna) const
{
    return righe->testo(riga, colonna);
}

QString NVTabellaMagazzino::chiave(int riga) const
{
    return righe->chiave(riga);
}

void NVTabellaMagazzino::nessunaSelezione()
{
    // Clearing the selection alone would leave the current cell in place.
    selectionModel()->clearCurrentIndex();
    clearSelection();
}
