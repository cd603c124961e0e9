#pragma once

#include "NVLayoutStampa.h"

#include <QString>

// What the user reads when the article labels of a sheet do not fit: how
// many labels do, and the one setting whose change helps.
namespace NVConsigliEtichette {

// "entra al massimo 1 etichetta per riga", "entrano al massimo 3 etichette
// per colonna".
QString alMassimo(int quante, bool perRiga);

// How to make the labels fit, across a row (`inLarghezza`) or down a
// column: the most that fit (`massime`, 0 when not even one does), and
// whether a line of text (`testo`) rather than the bar code is what does
// not fit. With the margins and gaps already at zero only a shorter text,
// or a lower bar code, helps.
QString comeCorreggere(const NVLayoutStampa& layout, bool inLarghezza, int massime, bool testo);

} // namespace NVConsigliEtichette
