#pragma once

#include "NVScala.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <optional>

class QPainter;

// A bar chart: one bar per value on a pitch wide enough for the labels (up
// to a limit beyond which they are shortened) and for the values, a value
// axis with round steps that holds the zero line and both extremes, an
// optional average line, the value over or under each bar and its label at
// the foot. No text is written over another: a figure of the axis that the
// average or a title would cover is left out. Only the part the scroll area
// exposes is painted, so a chart thousands of bars wide costs no more than
// one screenful.
class NVGrafico : public QWidget
{
    Q_OBJECT

public:
    // A text the chart writes, where and in which colour.
    struct Scritta {
        QString testo;
        QRect riquadro;
        QColor colore;
    };

    NVGrafico(int passo, int larghezzaBarra, QWidget* parent);

    // Replaces the series; `titoloAsse` is written under the labels.
    void imposta(const QStringList& etichette, const QVector<double>& valori, const QString& titoloAsse,
                 std::optional<double> media);
    // In place of a chart, a line of text.
    void mostraMessaggio(const QString& testo);
    // Takes the height given and the width of the bars, at least `larghezza`.
    void adatta(int larghezza, int altezza);

    int numeroBarre() const { return static_cast<int>(valori.size()); }
    QString etichetta(int i) const { return etichette.value(i); }
    double valore(int i) const { return valori.value(i); }
    std::optional<double> valoreMedio() const { return media; }
    QString messaggio() const { return avviso; }
    // Left edge of bar `i`, and the pixel row of a value on the value axis.
    int sinistraBarra(int i) const;
    int yValore(double valore) const;
    const NVScala& asse() const { return scala; }
    // Every text of the chart as it is painted: the axis's, then each bar's.
    QList<Scritta> scritte() const;
    // Paints the part `area` of the chart, in its own pixels, on any painter:
    // the screen's or a printer's.
    void disegna(QPainter& p, const QRect& area) const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void ricalcola();
    int cima() const;
    int fondo() const;
    int yMedia() const;
    // The titles, the average and the figures of the grid lines that stay
    // clear of them and of each other.
    QList<Scritta> scritteAsse() const;
    // The value and the label of bar `i`.
    QList<Scritta> scritteBarra(int i) const;
    Scritta scritta(const QString& testo, int x, int linea, const QColor& colore) const;
    void disegnaAssi(QPainter& p, const QRect& area) const;
    void disegnaBarra(QPainter& p, int i) const;
    void disegnaMedia(QPainter& p, const QRect& area) const;
    static void scrivi(QPainter& p, const QList<Scritta>& scritte);

    int passoMinimo;
    int passo;
    int larghezzaBarra;
    QStringList etichette;
    QVector<double> valori;
    QString titolo;
    std::optional<double> media;
    QString avviso;
    NVScala scala{0, 0};
    int margine = 50;
};
