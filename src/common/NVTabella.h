#pragma once

#include <QList>
#include <QMap>
#include <QStringList>

class QTableView;
class QTableWidget;

// The result tables of the search screens: read-only, one whole row selected
// at a time, sortable by a click on a header, the record key in a hidden
// column 0.
namespace NVTabella {

// Headers and widths, widened where a header needs more (see `adatta`).
void configura(QTableWidget* tabella, const QStringList& titoli, const QList<int>& larghezze);
// Widens every column, hidden ones included, to what its header needs to
// show its whole text as Qt draws it (bold under a selected row, with the
// sort mark a click puts beside it) and to the widest of the texts given for
// it in `valori`. Never narrows a column.
void adatta(QTableView* tabella, const QMap<int, QStringList>& valori = {});
// The widest texts of what the lists show, for `adatta`: an amount of money
// (prices and totals to 50,000,000.00, profits to minus that), and a date in
// a format, once for every month's name.
QStringList importi();
QStringList date(const QString& formato);
// Replaces the rows. They keep the order given until the user sorts by a
// column; from then on every refill shows that column's order. Sorting is
// off while the cells go in, so no row moves before it is complete.
void riempi(QTableWidget* tabella, const QList<QStringList>& righe);
// Text of a column of the current row; empty when no row is current.
QString testoCorrente(const QTableWidget* tabella, int colonna);

} // namespace NVTabella
