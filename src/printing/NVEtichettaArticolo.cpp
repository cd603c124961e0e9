#include "NVEtichettaArticolo.h"

QString NVEtichettaArticolo::marca() const
{
    return fornitore && !fornitore->isEmpty() ? QLatin1Char('(') + *fornitore + QLatin1Char(')') : QString();
}

QString NVEtichettaArticolo::primaRiga(bool grande, unsigned campi) const
{
    const QString riga = marca() + QLatin1Char(' ') + descrizione;
    if (grande || !(campi & bitArticolo))
        return riga;
    return QStringLiteral("Ar. ") + codice + QLatin1Char(' ') + riga;
}

QString NVEtichettaArticolo::articolo(bool grande, unsigned campi) const
{
    return grande && (campi & bitArticolo) ? QStringLiteral("Art. ") + codice : QString();
}

QString NVEtichettaArticolo::euro() const
{
    return QStringLiteral("Euro ") + prezzo;
}

QStringList NVEtichettaArticolo::opzioniScelte(unsigned campi) const
{
    QStringList testi;
    for (std::size_t i = 0; i < opzioni.size(); ++i)
        if (campi & bitOpzioni[i])
            testi << (opzioni[i] ? *opzioni[i] + QStringLiteral("  ") : QStringLiteral(" "));
    return testi;
}
