#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The printed lists as HTML tables: the stock list, the supplier list and
// the services list. Each takes the texts of its grid's rows as the grid
// shows them (one list of cell texts per row, by grid column), in the grid's
// order; every text is HTML-escaped.
class NVDocumentoListe
{
public:
    // The warehouse grid's rows. With purchase prices, `totali` holds the
    // totals bar's purchase prices, VAT and prices with VAT, printed as they
    // stand.
    static QString magazzino(const QList<QStringList>& righe, bool acquisto, const QStringList& totali);
    static QString fornitori(const QList<QStringList>& righe);
    // `data` "dd-MM-yyyy" and `ora` "hh:mm:ss" go into the title row.
    static QString servizi(const QList<QStringList>& righe, const QString& data, const QString& ora);

private:
    static QString intestazioni(const QStringList& titoli);
    static QString apriRiga(int riga);
    static QString cella(const QString& html);
    static QString cellaDestra(const QString& html);
    static QString rigaTotale(const QString& etichetta, const QString& valore);
    static QString rigaFornitore(const QStringList& r);
};
