/*
 * Puts together the text lines that go under a label's bars. The article code stands on the first
 * line in the small layout and on the second in the large one, and only when its bit is set in
 * campi.
 */
#include "NVEtichettaArticolo.h"

QString NVEtichettaArticolo::marca() const
{
    // A missing label and an empty one both give an empty text, so no empty brackets print.
    return fornitore && !fornitore->isEmpty() ? QLatin1Char('(') + *fornitore + QLatin1Char(')') : QString();
}

QString NVEtichettaArticolo::primaRiga(bool grande, unsigned campi) const
{
    const QString riga = marca() + QLatin1Char(' ') + descrizione;
    if (grande || !(campi & bitArticolo))
        return riga;
    return QStringLiteral("Ar. ") + codice + QLatin1Char(' ') + riga;
}

QString NVEtichettaArticolo::secondaRiga(bool grande, unsigned campi) const
{
    if (!grande)
        return misura + QStringLiteral("   ") + euro();
    const QString articolo = campi & bitArticolo ? QStringLiteral("Art. ") + codice : QString();
    return articolo + QStringLiteral("    ") + misura + QStringLiteral("    ") + euro();
}

QString NVEtichettaArticolo::terzaRiga(unsigned campi) const
{
    QString riga;
    // Bit and option share an index: campi 10 (2 + 8) prints opzioni[0] and opzioni[2].
    for (std::size_t i = 0; i < opzioni.size(); ++i)
        if (campi & bitOpzioni[i])
            riga += opzioni[i] ? *opzioni[i] + QStringLiteral("  ") : QStringLiteral(" ");
    return riga;
}

QString NVEtichettaArticolo::euro() const
{
    return QStringLiteral("Euro ") + prezzo;
}
