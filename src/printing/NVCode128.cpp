/*
 * Turns a key into the modules to draw and into the caption printed with them. Both paths pad the
 * key to ten digits first and take the check value from the padded text, so bars and caption
 * agree. Only chiaveValida() judges a key, and the other functions do not call it: callers must,
 * because a key of more than ten digits would lose its tail in the bars but keep it in the
 * caption.
 */
#include "NVCode128.h"

#include <array>

namespace {

// The symbol character table of Code 128, values 0-106, then the quiet zone.
const std::array<const char*, 108> tabella = {
    "11011001100", "11001101100",   "11001100110", "10010011000", "10010001100", "10001001100", "10011001000",
    "10011000100", "10001100100",   "11001001000", "11001000100", "11000100100", "10110011100", "10011011100",
    "10011001110", "10111001100",   "10011101100", "10011100110", "11001110010", "11001011100", "11001001110",
    "11011100100", "11001110100",   "11101101110", "11101001100", "11100101100", "11100100110", "11101100100",
    "11100110100", "11100110010",   "11011011000", "11011000110", "11000110110", "10100011000", "10001011000",
    "10001000110", "10110001000",   "10001101000", "10001100010", "11010001000", "11000101000", "11000100010",
    "10110111000", "10110001110",   "10001101110", "10111011000", "10111000110", "10001110110", "11101110110",
    "11010001110", "11000101110",   "11011101000", "11011100010", "11011101110", "11101011000", "11101000110",
    "11100010110", "11101101000",   "11101100010", "11100011010", "11101111010", "11001000010", "11110001010",
    "10100110000", "10100001100",   "10010110000", "10010000110", "10000101100", "10000100110", "10110010000",
    "10110000100", "10011010000",   "10011000010", "10000110100", "10000110010", "11000010010", "11001010000",
    "11110111010", "11000010100",   "10001111010", "10100111100", "10010111100", "10010011110", "10111100100",
    "10011110100", "10011110010",   "11110100100", "11110010100", "11110010010", "11011011110", "11011110110",
    "11110110110", "10101111000",   "10100011110", "10001011110", "10111101000", "10111100010", "11110101000",
    "11110100010", "10111011110",   "10111101110", "11101011110", "11110101110", "11010000100", "11010010000",
    "11010011100", "1100011101011", "00000000000",
};

// `coppia` counts from 0: in "0000000123" pair 4 is "23".
int valoreCoppia(const QString& cifre, int coppia)
{
    bool ok = false;
    const int valore = cifre.mid(coppia * 2, 2).toInt(&ok);
    return ok ? valore : 0;
}

} // namespace

namespace NVCode128 {

// A value outside the table gives an empty string, which adds no modules.
QString pattern(int valore)
{
    if (valore < 0 || valore >= static_cast<int>(tabella.size()))
        return {};
    return QLatin1String(tabella[static_cast<size_t>(valore)]);
}

bool chiaveValida(const QString& chiave)
{
    if (chiave.isEmpty() || chiave.size() > cifre)
        return false;
    // Compared with the ASCII digits alone, since QChar::isDigit() would also accept those of
    // other scripts.
    for (const QChar c : chiave)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Padding never cuts: a key longer than ten digits comes back unchanged.
QString dieciCifre(const QString& chiave)
{
    return chiave.rightJustified(cifre, QLatin1Char('0'));
}

// For "0000000123" the sum is 105 + 4 * 1 + 5 * 23 = 224, and 224 - 2 * 103 leaves 18.
int checkCode128(const QString& dieciCifre)
{
    int somma = startC;
    for (int coppia = 0; coppia < cifre / 2; ++coppia)
        somma += (coppia + 1) * valoreCoppia(dieciCifre, coppia);
    return somma % 103;
}

QString didascalia(const QString& chiave)
{
    const QString testo = dieciCifre(chiave);
    return testo + QLatin1Char('-') + QString::number(checkCode128(testo));
}

// The key "123" gives 105, 0, 0, 0, 1, 23, 18, 106.
QList<int> valori(const QString& chiave)
{
    const QString testo = dieciCifre(chiave);
    QList<int> v{startC};
    for (int coppia = 0; coppia < cifre / 2; ++coppia)
        v << valoreCoppia(testo, coppia);
    v << checkCode128(testo) << stop;
    return v;
}

// Two quiet zones, seven characters of 11 modules and a STOP of 13 make 22 + 77 + 13 = 112. That
// must stay equal to moduliSimbolo, by which NVBarcodeEtichetta judges whether the symbol fits its
// cell.
QString moduli(const QString& chiave)
{
    QString m = pattern(zonaQuieta);
    for (const int v : valori(chiave))
        m += pattern(v);
    return m + pattern(zonaQuieta);
}

} // namespace NVCode128
