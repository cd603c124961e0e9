#include "NVSalvaCarico.h"

#include "NVEsito.h"
#include "NVMisure.h"
#include "NVsql.h"

NVSalvaCarico::NVSalvaCarico(NVsql* sql, const NVEsito* esito) : sql(sql), esito(esito) {}

bool NVSalvaCarico::salva(const QString& fornitoreID, const QString& tipoID, QList<NVRigaCarico>& righe)
{
    inseriti = 0;
    errore.clear();
    ignota = false;
    marcatore.clear();
    marcata.clear();
    if (!sql->connetti()) {
        errore = tr("Connessione al database non riuscita.");
        return false;
    }
    if (!esegui(QStringLiteral("SET autocommit=0")) || !esegui(NVCaricoSql::bloccaTabelle()))
        return fallito(tr("Impossibile bloccare le tabelle del magazzino."));
    if (!leggiOpzioni(righe))
        return fallito(tr("Lettura delle opzioni non riuscita."));
    const int totale = NVCaricoSql::pezzi(righe);
    int scritti = 0;
    for (const QString& istruzione : NVCaricoSql::inserimenti(righe, fornitoreID, tipoID, perIstruzione)) {
        if (!esegui(istruzione))
            return fallito(tr("Inserimento degli articoli non riuscito."));
        scritti += sql->getRighe();
        if (avanzamento)
            avanzamento(scritti, totale);
    }
    // A load of no piece has nothing to mark.
    const QString pezzo = esito && scritti > 0 ? ultimoInserito() : QString();
    if (scritti != totale || (esito && scritti > 0 && pezzo.isEmpty()) || !conferma(pezzo))
        return fallito(tr("Conferma del carico non riuscita."));
    sql->disconnetti();
    inseriti = scritti;
    return true;
}

// The first piece of the last INSERT carries the load's token, and the load
// is recorded by that piece's key with the COMMIT. A COMMIT whose answer
// never came leaves the load's fate to be looked up.
bool NVSalvaCarico::conferma(const QString& pezzo)
{
    const QString fine = QStringLiteral("COMMIT; UNLOCK TABLES");
    if (pezzo.isEmpty())
        return esegui(fine);
    if (!esegui(esito->marca(pezzo)))
        return false;
    if (esegui(esito->registrazione(pezzo) + QStringLiteral("; ") + fine))
        return true;
    if (sql->isScritturaIgnota()) {
        ignota = true;
        marcatore = sql->marcatoreEsitoIgnoto();
        marcata = pezzo;
    }
    return false;
}

// Empty when it cannot be read (or no piece was written).
QString NVSalvaCarico::ultimoInserito()
{
    NVRisultato r = sql->rawQueryConn(QStringLiteral("SELECT LAST_INSERT_ID()"));
    const QString chiave = r && r.prossima() ? r.campo(0) : QString();
    return chiave == QLatin1String("0") ? QString() : chiave;
}

bool NVSalvaCarico::esegui(const QString& istruzione)
{
    sql->rawEseguiConn(istruzione, false);
    return sql->isErrore(0);
}

// Reads each distinct option key once; a key that is gone stores "0" and "".
bool NVSalvaCarico::leggiOpzioni(QList<NVRigaCarico>& righe)
{
    QHash<QString, QString> lette[NVMisure::numOpzioni];
    QHash<QString, bool> esiste[NVMisure::numOpzioni];
    for (NVRigaCarico& riga : righe) {
        for (int k = 0; k < NVMisure::numOpzioni; ++k) {
            const QString chiave = riga.opzioniID.at(k);
            if (chiave == QLatin1String("0") || chiave.isEmpty()) {
                riga.opzioniID[k] = QStringLiteral("0");
                riga.opzioni[k].clear();
                continue;
            }
            if (!esiste[k].contains(chiave)) {
                NVRisultato risultato = sql->rawQueryConn(NVCaricoSql::leggiOpzione(k, chiave));
                if (!risultato)
                    return false;
                const bool trovata = risultato.prossima();
                esiste[k].insert(chiave, trovata);
                lette[k].insert(chiave, trovata ? risultato.campo(0) : QString());
            }
            riga.opzioni[k] = lette[k].value(chiave);
            if (!esiste[k].value(chiave))
                riga.opzioniID[k] = QStringLiteral("0");
        }
    }
    return true;
}

// A table that another workstation holds past the connection's bound, or a
// server gone, is told as such; any other failure by the step that failed
// (the server's reason is in the program's log).
bool NVSalvaCarico::fallito(const QString& testo)
{
    if (ignota) {
        sql->disconnetti();
        return false;
    }
    if (errore.isEmpty())
        errore = sql->isOccupato() || sql->isErrore(1) ? sql->messaggioErrore() : testo;
    sql->rawEseguiConn("ROLLBACK; UNLOCK TABLES", false);
    sql->disconnetti();
    inseriti = 0;
    return false;
}
