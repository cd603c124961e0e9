/*
 * Sets up, sizes, fills and reads the result tables. configura comes first, as it creates the
 * columns and ends by calling adatta, which asks the widget's own style how much room each header
 * and sample text needs. riempi then replaces the rows, and testoCorrente reads a cell of the
 * current one.
 */
#include "NVTabella.h"

#include <QAbstractItemView>
#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <algorithm>

namespace NVTabella {

namespace {

int larghezzaIntestazione(const QHeaderView* h, int colonna)
{
    QStyleOptionHeader opzione;
    opzione.initFrom(h);
    opzione.section = colonna;
    opzione.orientation = Qt::Horizontal;
    opzione.text = h->model()->headerData(colonna, Qt::Horizontal).toString();
    QFont grassetto = h->font();
    // Measured in bold even if the header is not bold now, so that the text still fits when it
    // becomes so.
    grassetto.setBold(true);
    opzione.fontMetrics = QFontMetrics(grassetto);
    // Room for the sort mark is counted only while the header shows marks, which enabling sorting
    // turns on.
    if (h->isSortIndicatorShown())
        opzione.sortIndicator = QStyleOptionHeader::SortDown;
    return h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opzione, QSize(), h).width();
}

int larghezzaTesto(const QTableView* t, const QString& testo)
{
    QStyleOptionViewItem opzione;
    opzione.initFrom(t->viewport());
    opzione.font = t->font();
    opzione.fontMetrics = t->fontMetrics();
    // The style counts the text in the size only when this feature is set.
    opzione.features = QStyleOptionViewItem::HasDisplay;
    opzione.text = testo;
    return t->style()->sizeFromContents(QStyle::CT_ItemViewItem, &opzione, QSize(), t).width();
}

} // namespace

void configura(QTableWidget* tabella, const QStringList& titoli, const QList<int>& larghezze)
{
    // Labels and widths apply to existing columns, so the count is set first.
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
    // Enabling sorting sorts at once by the marked column, which is why the mark is cleared
    // beforehand.
    tabella->setSortingEnabled(true);
    // Runs last because it starts from the widths set above and needs the titles and the sort mark
    // in place.
    adatta(tabella);
}

void adatta(QTableView* tabella, const QMap<int, QStringList>& valori)
{
    const QHeaderView* h = tabella->horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        // A hidden column keeps its width for when it shows again.
        const bool nascosta = tabella->isColumnHidden(c);
        // Qt reports width 0 for a hidden column, so it is shown while being measured and then put
        // back as it was.
        tabella->setColumnHidden(c, false);
        int larghezza = std::max(tabella->columnWidth(c), larghezzaIntestazione(h, c));
        for (const QString& testo : valori.value(c))
            larghezza = std::max(larghezza, larghezzaTesto(tabella, testo));
        tabella->setColumnWidth(c, larghezza);
        tabella->setColumnHidden(c, nascosta);
    }
}

QStringList importi()
{
    return {QStringLiteral("-50000000.00")};
}

QStringList date(const QString& formato)
{
    QStringList testi;
    // Day 28 exists in every month and has two digits, so the samples differ only by month.
    for (int mese = 1; mese <= 12; ++mese)
        testi << QLocale().toString(QDate(2000, mese, 28), formato);
    return testi;
}

void riempi(QTableWidget* tabella, const QList<QStringList>& righe)
{
    tabella->setSortingEnabled(false);
    // Dropping all rows first deletes the old items; otherwise a new row with fewer cells would
    // keep old text in the rest.
    tabella->setRowCount(0);
    tabella->setRowCount(static_cast<int>(righe.size()));
    for (int r = 0; r < righe.size(); ++r) {
        const QStringList& celle = righe.at(r);
        for (int c = 0; c < celle.size(); ++c)
            tabella->setItem(r, c, new QTableWidgetItem(celle.at(c)));
        tabella->setRowHeight(r, 18);
    }
    // Sorting ends up on whatever it was before the call, unlike with NVOrdinamentoSospeso.
    tabella->setSortingEnabled(true);
}

QString testoCorrente(const QTableWidget* tabella, int colonna)
{
    const int riga = tabella->currentRow();
    // currentRow() is -1 without a current cell, and item() is null for a cell never filled; both
    // give an empty text. With column 0 the result is the record's key.
    const QTableWidgetItem* item = riga < 0 ? nullptr : tabella->item(riga, colonna);
    return item ? item->text() : QString();
}

} // namespace NVTabella
