#pragma once

#include <QStringList>
#include <QTableView>

class NVModelloMagazzino;

// The warehouse table: a sortable, read-only view that selects whole rows
// (several at once) over the listing's own model. What the main window, the
// sale, the bulk edits and the print engine read of it goes through the
// accessors below; rows are counted in view order (the current sort).
class NVTabellaMagazzino : public QTableView
{
    Q_OBJECT

public:
    explicit NVTabellaMagazzino(QWidget* parent);

    NVModelloMagazzino* modello() const { return righe; }
    int rowCount() const;

    // How many rows have the cell of that column selected.
    int contaSelezionati(int colonna) const;
    // The last selected row (view order) of that column; 0 when none, so
    // count first.
    int getRigaSelezionata(int colonna) const;
    // Selected view rows, top to bottom.
    QList<int> righeSelezionate(int colonna = 0) const;
    // Keys (column 0) of the selected rows, top to bottom.
    QStringList chiaviSelezionate() const;
    // Text of a cell as shown; the key of a row, unpadded.
    QString testo(int riga, int colonna) const;
    QString chiave(int riga) const;

    // No current cell, nothing selected.
    void nessunaSelezione();

private:
    NVModelloMagazzino* righe;
};
