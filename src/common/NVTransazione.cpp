#include "NVTransazione.h"

#include "NVsql.h"

#include <QCoreApplication>

NVTransazione::NVTransazione(NVsql* connessione, const QString& blocco) : conn(connessione)
{
    if (!conn->isConnesso()) {
        errore = QCoreApplication::translate("NVsql", "Errore di connessione al database!");
        chiusa = true;
        return;
    }
    if (esegui(QStringLiteral("SET autocommit=0")))
        esegui(blocco);
}

NVTransazione::~NVTransazione()
{
    if (!chiusa) {
        fallisci(QStringLiteral("-"));
        chiudi();
    }
}

bool NVTransazione::esegui(const QString& istruzione, bool id)
{
    if (!ok())
        return false;
    conn->rawEseguiConn(istruzione.toUtf8().toStdString(), id);
    if (!conn->isErrore(0))
        errore = conn->messaggioErrore();
    return ok();
}

bool NVTransazione::eseguiUna(const QString& istruzione, const QString& motivo)
{
    if (!eseguiSeUna(istruzione))
        fallisci(motivo);
    return ok();
}

bool NVTransazione::eseguiSeUna(const QString& istruzione)
{
    return esegui(istruzione) && conn->getRighe() == 1;
}

NVRisultato NVTransazione::query(const QString& istruzione)
{
    if (!ok())
        return NVRisultato();
    NVRisultato r = conn->rawQueryConn(istruzione.toUtf8().toStdString());
    if (!r)
        errore = conn->messaggioErrore();
    return r;
}

void NVTransazione::fallisci(const QString& motivo)
{
    if (ok())
        errore = motivo;
}

QString NVTransazione::getLastId() const
{
    return conn->getLastId();
}

// The end travels in one round trip with the table locks' release and
// autocommit: once the server has the COMMIT, nothing of the save stays
// locked on the connection, whatever becomes of its answer.
bool NVTransazione::chiudi(const QString& registrazione)
{
    if (chiusa)
        return false;
    chiusa = true;
    const bool fatta = ok();
    if (fatta) {
        const QString fine = QStringLiteral("COMMIT; UNLOCK TABLES; SET autocommit=1");
        conn->rawEseguiConn(registrazione.isEmpty() ? fine : registrazione + QStringLiteral("; ") + fine, false);
        if (conn->isScritturaIgnota())
            commitIgnoto();
        else if (!conn->isErrore(0))
            errore = conn->messaggioErrore();
    }
    if (!ok())
        conn->rawEseguiConn("ROLLBACK; UNLOCK TABLES; SET autocommit=1", false);
    return ok();
}

// The connection is gone with the COMMIT's answer: whatever follows it is
// sent nowhere. Its outcome is looked up by the caller's NVScrittura.
void NVTransazione::commitIgnoto()
{
    errore = NVEsito::messaggioOperazioneIgnota();
    commitPerso = true;
    marcatoreIgnoto = conn->marcatoreEsitoIgnoto();
}

NVScrittura::Invio NVTransazione::invio(const QString& chiave) const
{
    if (isIgnota())
        return NVScrittura::Invio::ignota(marcatoreIgnoto, chiave);
    return ok() && chiusa ? NVScrittura::Invio::eseguita(chiave) : NVScrittura::Invio::rifiutata();
}
