// Returns and deletion of pieces from the warehouse view. Not built yet: the
// buttons say so.
#include "NVScarico.h"

#include "NVModale.h"

#include <QMessageBox>

void NVScarico::resoMerce()
{
    NVModale::mostra(msgInfo, tr("Funzione non ancora disponibile."));
}

void NVScarico::delMagazzino()
{
    NVModale::mostra(msgInfo, tr("Funzione non ancora disponibile."));
}
