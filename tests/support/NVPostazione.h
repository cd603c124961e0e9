#pragma once

#include "FintoModale.h"
#include "NVFinestra.h"

class NVBolla;
class NVFattura;

// A workstation at work on the database of NVTestDb::negozio(): the main
// window shown, its document forms, and those forms filled the way the
// tests of several screens need them.
struct NVPostazione {
    FintoModale& modale;
    NVFinestra finestra;
    NVFattura* fattura;
    NVBolla* bolla;

    explicit NVPostazione(FintoModale& m);

    // A new invoice with one custom row, "Riparazione" at 12 with VAT 22.
    void preparaFattura();
    // A new D.D.T. to supplier Verdi returning piece 3.
    void preparaBolla();
};
