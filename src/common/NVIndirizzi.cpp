/*
 * Joins address fields into one-line texts by plain concatenation. The two longer forms end with
 * the town line of rigaCitta, so a change to its layout reaches them too.
 */
#include "NVIndirizzi.h"

namespace NVIndirizzi {

QString rigaCitta(const QString& cap, const QString& citta, const QString& provincia)
{
    QString riga = cap + QLatin1Char(' ') + citta;
    if (!provincia.isEmpty())
        riga += QStringLiteral(" (") + provincia + QLatin1Char(')');
    return riga;
}

QString rigaIndirizzo(const QString& indirizzo, const QString& cap, const QString& citta, const QString& provincia)
{
    return indirizzo + QStringLiteral("   ") + rigaCitta(cap, citta, provincia);
}

QString rigaReso(const QString& nome, const QString& indirizzo, const QString& cap, const QString& citta,
                 const QString& provincia)
{
    // The blank goes with the name, so an empty nome leaves none at the front.
    const QString prima = nome.isEmpty() ? QString() : nome + QLatin1Char(' ');
    return prima + indirizzo + QLatin1Char(' ') + rigaCitta(cap, citta, provincia);
}

QString codiceFiscale(const QString& piva, const QString& cf)
{
    return piva.isEmpty() ? cf : piva;
}

} // namespace NVIndirizzi
