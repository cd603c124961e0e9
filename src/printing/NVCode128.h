#pragma once

#include <QList>
#include <QString>

// Code 128 symbols in code set C for the pieces' keys: ten digits, five
// digit pairs, the modulo-103 check character, STOP and its termination bar,
// with a quiet zone of eleven space modules on each side. Patterns are
// written module by module, "1" a bar and "0" a space.
namespace NVCode128 {

constexpr int cifre = 10;
constexpr int startC = 105;
constexpr int stop = 106;
constexpr int zonaQuieta = 107;
// Modules of a whole symbol, quiet zones included.
constexpr int moduliSimbolo = 112;

// The pattern of a symbol value 0-106; 107 is the quiet zone.
QString pattern(int valore);
// True for a key the symbol can carry: one to ten digits.
bool chiaveValida(const QString& chiave);
// The key left-padded with "0" to ten digits.
QString dieciCifre(const QString& chiave);
// The check value of ten digits: 105 plus each pair's value times its
// position (1-5), modulo 103. A pair that is not a number counts as 0.
int checkCode128(const QString& dieciCifre);
// The ten digits, a hyphen and the check value: "0000000123-18".
QString didascalia(const QString& chiave);
// The symbol values from START C to STOP.
QList<int> valori(const QString& chiave);
// Every module of the symbol, quiet zones included (112 characters).
QString moduli(const QString& chiave);

} // namespace NVCode128
