/*
 * Answers Qt's validation calls from NVNumero's reading, with the bounds and decimals fixed at
 * construction.
 */
#include "NVValidatoreNumero.h"

#include "NVNumero.h"

NVValidatoreNumero::NVValidatoreNumero(double minimo, double massimo, int decimali, QObject* parent)
    : QValidator(parent), minimo(minimo), massimo(massimo), decimali(decimali)
{
}

QValidator::State NVValidatoreNumero::validate(QString& testo, int&) const
{
    if (!NVNumero::parziale(testo, decimali, minimo))
        return Invalid;
    // Intermediate lets Qt keep text that is still incomplete or out of range.
    return NVNumero::leggi(testo, decimali, minimo, massimo) ? Acceptable : Intermediate;
}
