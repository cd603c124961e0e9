#pragma once

#include <QList>
#include <QStringList>

class QTableWidget;

// The result tables of the search screens: read-only, one whole row selected
// at a time, sortable by a click on a header, the record key in a hidden
// column 0.
namespace NVTabella {

void configura(QTableWidget* tabella, const QStringList& titoli, const QList<int>& larghezze);
// Replaces the rows. They keep the order given until the user sorts by a
// column; from then on every refill shows that column's order. Sorting is
// off while the cells go in, so no row moves before it is complete.
void riempi(QTableWidget* tabella, const QList<QStringList>& righe);
// Text of a column of the current row; empty when no row is current.
QString testoCorrente(const QTableWidget* tabella, int colonna);

} // namespace NVTabella
