/*
 * Chooses the statement that saves a form's row, then turns the outcome into what the form shows.
 * The row's values also yield the fingerprint and the SQL condition by which an earlier save is
 * recognised, both built from the same `riga`.
 */
#include "NVRigaModulo.h"

#include "NVEsito.h"
#include "NVRisultato.h"
#include "NVSqlRecord.h"

namespace NVRigaModulo {

QString istruzione(const Riga& riga, const NVEsito& esito)
{
    if (esito.isNuova())
        return riga.inserimento;
    // The version condition extends the WHERE that ends the UPDATE, so it has to come last.
    return NVEsito::aggiornamento(riga.tabella, riga.colonnaChiave, esito.chiave(), riga.colonne, riga.valori,
                                  esito.gettone()) +
           esito.condizioneVersione();
}

QByteArray contenuto(const Riga& riga)
{
    return NVScrittura::impronta(riga.valori);
}

QString inviato(const Riga& riga)
{
    return NVEsito::condizioneContenuto(riga.colonne, riga.valori);
}

Vista vista(NVScrittura::Verdetto verdetto)
{
    // Verdicts that do not follow a resumed save leave the form untouched; of the others, only
    // cancellataDopo turns it into a new record.
    if (!NVScrittura::isDopoRipresa(verdetto))
        return Vista::comeEra;
    return verdetto == NVScrittura::Verdetto::cancellataDopo ? Vista::nuovo : Vista::salvato;
}

void mostraDopo(NVScrittura::Verdetto verdetto, const std::function<void()>& nuovo,
                const std::function<void()>& salvato)
{
    switch (vista(verdetto)) {
    case Vista::nuovo:
        nuovo();
        break;
    case Vista::salvato:
        salvato();
        break;
    case Vista::comeEra:
        break;
    }
}

Rifiuto rifiuto(const Lettura& leggi, const QString& tabella, const QString& colonnaChiave, const QString& chiave,
                const QString& inesistente)
{
    const NVRisultato letta = leggi(NVSqlRecord::leggi(tabella, colonnaChiave, chiave));
    if (!letta)
        return {};
    // The row still exists, so the UPDATE was stopped by its conditions and not by a missing key.
    if (letta.numRighe() == 1)
        return {NVEsito::messaggioDatiModificatiAltrove(), false};
    return {inesistente, true};
}

} // namespace NVRigaModulo
