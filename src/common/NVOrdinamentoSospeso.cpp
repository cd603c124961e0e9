/*
 * Remembers whether the table was sorting and restores exactly that, so an unsorted table stays
 * unsorted.
 */
#include "NVOrdinamentoSospeso.h"

#include <QTableWidget>

NVOrdinamentoSospeso::NVOrdinamentoSospeso(QTableWidget* tabella)
    : tabella(tabella), ordinata(tabella->isSortingEnabled())
{
    tabella->setSortingEnabled(false);
}

NVOrdinamentoSospeso::~NVOrdinamentoSospeso()
{
    tabella->setSortingEnabled(ordinata);
}
