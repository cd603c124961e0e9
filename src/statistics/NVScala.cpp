/*
 * Fixes a chart's axis in the constructor: passoTondo picks a round step and both ends are moved
 * out to multiples of it. tacche and y then only read those three numbers, and an empty range is
 * widened first because y divides by its length.
 */
#include "NVScala.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounding noise of divisions such as 0.3 / 0.1 must not add a whole step.
constexpr double tolleranza = 1e-9;

double finito(double valore)
{
    return std::isfinite(valore) ? valore : 0.0;
}

} // namespace

NVScala::NVScala(double minimo, double massimo, int tacche)
{
    double basso = std::min(0.0, finito(minimo));
    double alto = std::max(0.0, finito(massimo));
    if (alto - basso <= 0)
        alto = 1;
    // From -3 to 12 in 5 steps, the raw step 3 becomes 5 and the axis runs from -5 to 15.
    step = passoTondo((alto - basso) / std::max(1, tacche));
    da = std::floor(basso / step + tolleranza) * step;
    a = std::ceil(alto / step - tolleranza) * step;
    if (a - da <= 0)
        a = da + step;
}

double NVScala::passoTondo(double grezzo)
{
    if (!std::isfinite(grezzo) || grezzo <= 0)
        return 1;
    const double potenza = std::pow(10.0, std::floor(std::log10(grezzo)));
    const double frazione = grezzo / potenza;
    for (double base : {1.0, 2.0, 5.0}) {
        if (frazione <= base * (1 + tolleranza))
            return base * potenza;
    }
    return 10 * potenza;
}

QVector<double> NVScala::tacche() const
{
    QVector<double> valori;
    // Counting whole steps keeps rounding errors from adding up and losing the last line.
    const long long primo = std::llround(da / step);
    const long long ultimo = std::llround(a / step);
    for (long long k = primo; k <= ultimo; ++k)
        valori << double(k) * step;
    return valori;
}

double NVScala::y(double valore, double cima, double fondo) const
{
    return cima + (a - finito(valore)) / (a - da) * (fondo - cima);
}

QString NVScala::testo(double valore)
{
    // No "-0.00" for a tiny negative rounding rest.
    const double arrotondato = std::round(valore * 100) / 100;
    return QString::number(arrotondato == 0 ? 0.0 : arrotondato, 'f', 2);
}
