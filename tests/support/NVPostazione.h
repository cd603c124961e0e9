#pragma once

#include "FintoModale.h"
#include "NVFinestra.h"

class NVAzienda;
class NVBolla;
class NVDialogIndirReso;
class NVFattura;

// A workstation at work on the database of NVTestDb::negozio(): the main
// window shown, its document forms, and those forms filled the way the
// tests of several screens need them.
struct NVPostazione {
    FintoModale& modale;
    NVFinestra finestra;
    NVFattura* fattura;
    NVBolla* bolla;
    NVAzienda* azienda;
    NVDialogIndirReso* indirizzo;

    explicit NVPostazione(FintoModale& m);

    // A new invoice with one custom row, "Riparazione" at 12 with VAT 22.
    void preparaFattura();
    // A new D.D.T. to supplier Verdi returning piece 3.
    void preparaBolla();
    // Supplier 1 on its form, and a new return address typed in the dialog
    // that its "Aggiungi indirizzo" opens; the dialog is left as open, for
    // its "Aggiungi" (indirizzo->pulsante), pressed once per save.
    void preparaIndirizzo(const QString& nome, const QString& via);
    // The company typed on the form that a start without it shows.
    void preparaAzienda(const QString& nome);
};
