#pragma once

#include <QString>
#include <QVector>

// The value axis of a bar chart: from the smallest to the largest value,
// zero always included, widened to whole steps of 1, 2 or 5 times a power of
// ten, so that the zero line and both extremes fall inside the picture.
class NVScala
{
public:
    // `tacche`: about how many steps the axis should have.
    NVScala(double minimo, double massimo, int tacche = 5);

    double passo() const { return step; }
    double basso() const { return da; }
    double alto() const { return a; }
    // The values of the grid lines, from the lowest to the highest.
    QVector<double> tacche() const;
    // The pixel row of a value on an axis that runs from `cima` (the highest
    // value) down to `fondo` (the lowest).
    double y(double valore, double cima, double fondo) const;

    // The smallest step of 1, 2 or 5 times a power of ten not below `grezzo`;
    // 1 for a step that is not a positive finite number.
    static double passoTondo(double grezzo);
    // A value as the chart writes it: two decimals and a point.
    static QString testo(double valore);

private:
    double step = 1;
    double da = 0;
    double a = 1;
};
