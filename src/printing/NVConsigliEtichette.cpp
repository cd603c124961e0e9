/*
 * Turns the outcome of a label fit check into Italian advice. comeCorreggere picks the width or
 * the height branch, and each branch goes from the mildest remedy to the last one: lower the
 * count, reduce margins or gaps, then shorten the text or the bar code. The branches hold no state
 * and read just the layout and the arguments.
 */
#include "NVConsigliEtichette.h"

#include "NVGeometriaFoglio.h"

#include <QCoreApplication>

namespace {

// The context is fixed to "NVStampante", so translations of these texts are looked up under that
// name.
QString tr(const char* testo)
{
    return QCoreApplication::translate("NVStampante", testo);
}

// A negative result counts as zero as well, since such a margin has nothing left to give.
bool aZero(const QString& millimetri)
{
    return NVGeometriaFoglio::pixel(millimetri, 1.0) <= 0.0;
}

QString inLarghezza(const NVLayoutStampa& layout, int massime, bool testo)
{
    // Some labels fit, so the count is the thing to correct: with massime 3 the text says "entrano
    // al massimo 3 etichette per riga".
    if (massime > 0)
        return tr("Con questi margini %1:\ncorreggi \"Numero etichette per righa\" in \"Imposta stampe\".")
            .arg(NVConsigliEtichette::alMassimo(massime, true));
    if (!aZero(layout.margineDestro) || !aZero(layout.margineSinistro) || !aZero(layout.rientroOriz))
        return tr("Non entra nemmeno con una sola etichetta per riga:\nriduci i margini in \"Imposta stampe\".");
    if (testo)
        return tr("Non entra nemmeno con una sola etichetta per riga, e i margini sono già a zero:\n"
                  "solo un testo più corto può entrare, accorcialo nella scheda dell'articolo.");
    return tr("Non entra nemmeno con una sola etichetta per riga, e i margini sono già a zero:\n"
              "il foglio è troppo stretto per il codice a barre.");
}

QString inAltezza(const NVLayoutStampa& layout, int massime)
{
    if (massime > 0)
        return tr("Con questa altezza del codice %1:\n"
                  "correggi \"Numero etichette per colonna\" o \"Altezza codice a barre\" in \"Imposta stampe\".")
            .arg(NVConsigliEtichette::alMassimo(massime, false));
    if (!aZero(layout.margineAlto) || !aZero(layout.margineBasso) || !aZero(layout.rientroVert))
        return tr("Non entra nemmeno con una sola etichetta per colonna:\n"
                  "riduci i margini o l'altezza del codice in \"Imposta stampe\".");
    return tr("Non entra nemmeno con una sola etichetta per colonna, e i margini sono già a zero:\n"
              "riduci l'altezza del codice in \"Imposta stampe\".");
}

} // namespace

namespace NVConsigliEtichette {

QString alMassimo(int quante, bool perRiga)
{
    const QString dove = perRiga ? tr("riga") : tr("colonna");
    // Italian changes the verb as well as the noun for one label, hence two whole sentences.
    if (quante == 1)
        return tr("entra al massimo 1 etichetta per %1").arg(dove);
    return tr("entrano al massimo %1 etichette per %2").arg(quante).arg(dove);
}

QString comeCorreggere(const NVLayoutStampa& layout, bool larghezza, int massime, bool testo)
{
    return larghezza ? inLarghezza(layout, massime, testo) : inAltezza(layout, massime);
}

} // namespace NVConsigliEtichette
