/*
 * Reads a stored sheet layout by column position and judges its counts. The counts stay text and
 * are parsed at each call of righe() and colonne(), on which valido() rests.
 */
#include "NVLayoutStampa.h"

namespace {

// The 0 for an unreadable text falls below the minimum in valido(), so such a layout is refused.
int intero(const QString& testo)
{
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A negative number doesn't convert either and gives 0.
unsigned senzaSegno(const QString& testo)
{
    bool ok = false;
    const unsigned n = testo.trimmed().toUInt(&ok);
    return ok ? n : 0;
}

} // namespace

QString NVLayoutStampa::tabella(Tipo tipo)
{
    return tipo == Etichette ? QStringLiteral("pref_stampante_et") : QStringLiteral("pref_stampante_in");
}

NVLayoutStampa NVLayoutStampa::daRiga(Tipo tipo, const QStringList& campi)
{
    NVLayoutStampa l;
    l.margineDestro = campi.value(1);
    l.margineAlto = campi.value(2);
    l.rientroOriz = campi.value(3);
    l.margineSinistro = campi.value(4);
    l.margineBasso = campi.value(5);
    l.rientroVert = campi.value(6);
    l.numRighe = campi.value(7);
    l.numColonne = campi.value(8);
    // Both tables share columns 1 to 8; after those the kind decides, and the fields of the other
    // kind keep their defaults.
    if (tipo == Etichette) {
        l.barcodePiccolo = campi.value(10);
        l.altezzaBarcode = senzaSegno(campi.value(11));
        l.campiVisibili = senzaSegno(campi.value(12));
    } else {
        l.titoloClienti = campi.value(9);
        l.titoloFornitori = campi.value(10);
    }
    return l;
}

int NVLayoutStampa::righe() const
{
    return intero(numRighe);
}

int NVLayoutStampa::colonne() const
{
    return intero(numColonne);
}

bool NVLayoutStampa::valido() const
{
    return righe() >= 1 && righe() <= massimoCelle && colonne() >= 1 && colonne() <= massimoCelle;
}
