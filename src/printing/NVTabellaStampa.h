#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A list as it is printed (NVPagineTabella draws it): a title band, the
// columns with their headings, the rows of cell texts and the closing
// totals. Texts are plain: they print as they are written, a line break
// ('\n') starting a new line within the cell.
struct NVTabellaStampa {
    struct Colonna {
        QString titolo;
        // Every column is at least as wide as its heading and as `campione`,
        // the widest value it is meant to hold on one line; the width left
        // over goes to the columns by their weight.
        double peso = 0;
        QString campione;
        bool destra = false;
    };
    // A closing row: the value in the column `colonnaTotali`, its label
    // before it, right-aligned.
    struct Totale {
        QString etichetta;
        QString valore;
    };

    // Above the headings of the first page; none when empty.
    QString titolo;
    QList<Colonna> colonne;
    // The cells of each row, by column.
    QList<QStringList> righe;
    QList<Totale> totali;
    int colonnaTotali = 0;
};
