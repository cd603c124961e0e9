#include "NVTabella.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableWidget>

namespace NVTabella {

void configura(QTableWidget* tabella, const QStringList& titoli, const QList<int>& larghezze)
{
    tabella->setColumnCount(static_cast<int>(titoli.size()));
    tabella->setHorizontalHeaderLabels(titoli);
    for (int i = 0; i < larghezze.size(); ++i)
        tabella->setColumnWidth(i, larghezze.at(i));
    tabella->setColumnHidden(0, true);
    tabella->setAlternatingRowColors(true);
    tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No column is sorted until the user clicks one: rows keep the query's order.
    tabella->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tabella->setSortingEnabled(true);
}

void riempi(QTableWidget* tabella, const QList<QStringList>& righe)
{
    tabella->setSortingEnabled(false);
    tabella->setRowCount(0);
    tabella->setRowCount(static_cast<int>(righe.size()));
    for (int r = 0; r < righe.size(); ++r) {
        const QStringList& celle = righe.at(r);
        for (int c = 0; c < celle.size(); ++c)
            tabella->setItem(r, c, new QTableWidgetItem(celle.at(c)));
        tabella->setRowHeight(r, 18);
    }
    tabella->setSortingEnabled(true);
}

QString testoCorrente(const QTableWidget* tabella, int colonna)
{
    const int riga = tabella->currentRow();
    const QTableWidgetItem* item = riga < 0 ? nullptr : tabella->item(riga, colonna);
    return item ? item->text() : QString();
}

} // namespace NVTabella
