// Bulk edits of the selected pieces. Not built yet: the menu item says so.
#include "NVScarico.h"

#include "NVModale.h"

#include <QMessageBox>

void NVScarico::creaModifiche() {}

void NVScarico::editAllMagazzino()
{
    NVModale::mostra(msgInfo, tr("Funzione non ancora disponibile."));
}

void NVScarico::editAllAggArt() {}
void NVScarico::editAllAggDescr() {}
void NVScarico::editAllAggPrezzoPub() {}
void NVScarico::editAllAggPrezzo() {}
void NVScarico::editAllAggIva() {}
void NVScarico::editAllAggSconto() {}
void NVScarico::editAllAggFornitore() {}
void NVScarico::editAllAggTutti() {}
