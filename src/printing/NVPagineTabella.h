#pragma once

#include "NVPagine.h"
#include "NVTabellaStampa.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <optional>

// A printed list (NVTabellaStampa) laid out and drawn a page at a time,
// straight with the painter: the title band opens the first page, the
// headings every page; then the rows, white and grey in turn, each whole on
// its page unless it is taller than a page (a cell's text wraps within its
// column, at a word where it can);
// the totals close the list; the page's number stands at its foot. Only the
// rows of the page being drawn are measured, so a list of any length starts
// at once. Progress counts rows.
class NVPagineTabella : public NVPagine
{
public:
    // The table must outlive the pages; they are measured on `dispositivo`,
    // the device they are drawn on, in the application's font.
    NVPagineTabella(const NVTabellaStampa& tabella, const QPaintDevice* dispositivo);

    int fatte() const override;
    int totale() const override { return static_cast<int>(tabella.righe.size()); }
    Unita unita() const override { return Unita::righe; }
    bool finite() const override;
    void disegna(QPainter& pittore) override;

    // Where each column starts and ends on the page.
    QList<double> bordi() const { return bordiColonne; }
    // The lines a text takes in a column that wide, with their widths.
    struct Linea {
        QString testo;
        double larghezza;
    };
    QList<Linea> linee(const QString& testo, double larghezza) const;

private:
    // A cell laid out, from `da` to `a` across the page; a row of them, as
    // high as its tallest cell.
    struct Cella {
        double da;
        double a;
        bool destra;
        QList<Linea> linee;
    };
    struct Riga {
        QList<Cella> celle;
        double altezza = 0;
    };
    enum class Stile { titolo, intestazione, bianca, grigia, totale };

    void calcolaColonne();
    Cella cella(const QString& testo, double da, double a, bool destra = false) const;
    Riga riga(const QList<Cella>& celle) const;
    Riga titolo() const;
    Riga intestazioni() const;
    // Row `indice` of the list, its rows first and then its totals.
    Riga misura(int indice) const;
    Riga taglia(Riga& resto) const;
    Stile stile(int indice) const;
    int elementi() const;
    void aggiungi(const QString& testo, double larghezza, QList<Linea>& linee) const;
    double misuraTesto(const QString& testo) const;
    void spezza(const QString& testo, double larghezza, QList<Linea>& linee) const;
    void disegnaRiga(QPainter& pittore, const Riga& riga, Stile stile);

    const NVTabellaStampa& tabella;
    const QPaintDevice* dispositivo;
    QFont carattere;
    QFontMetricsF metriche;
    QRectF corpoPagina;
    double margineX;
    double margineY;
    QList<double> bordiColonne;
    Riga rigaTitolo;
    Riga rigaIntestazioni;
    int pagina = 0;
    // The next row to draw, of elementi().
    int prossimo = 0;
    double y = 0;
    // A row measured for a page that had no room for it.
    std::optional<Riga> rimandata;
    mutable QHash<QString, double> misurati;
};
