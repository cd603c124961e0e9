#pragma once

#include "NVRisultato.h"
#include "NVScrittura.h"

#include <QString>

class NVsql;

// An all-or-nothing write on an open connection: autocommit off, the table
// lock, the statements, then COMMIT or ROLLBACK and UNLOCK TABLES. It runs
// silently: the first failure (a table that another workstation holds past
// the connection's bound included) stops every later statement and is kept
// as the text to show once the tables are free again, so no message waits
// while the lock is held. A COMMIT whose answer never came leaves the
// outcome unknown: invio() tells it, with the marker of the session that
// sent it, to the NVScrittura whose callback ran the transaction, which
// looks it up by the record of the write that went with the COMMIT (the
// lock then takes the table of their records too, NVEsito::bloccoRegistro).
class NVTransazione
{
public:
    // `blocco` is the LOCK TABLES statement; a connection that is not open,
    // or a refused lock, is a failure already.
    NVTransazione(NVsql* connessione, const QString& blocco);
    ~NVTransazione();
    NVTransazione(const NVTransazione&) = delete;
    NVTransazione& operator=(const NVTransazione&) = delete;

    bool ok() const { return errore.isEmpty(); }
    // True when the COMMIT was sent and its answer never came.
    bool isIgnota() const { return commitPerso; }
    // A statement that returns no rows; `id` reads the new key.
    bool esegui(const QString& istruzione, bool id = false);
    // The same, and it must change exactly one row, else `motivo` is the failure.
    bool eseguiUna(const QString& istruzione, const QString& motivo);
    // The same, true when it changed exactly one row; another count is no
    // failure, for the caller to weigh.
    bool eseguiSeUna(const QString& istruzione);
    // A select; an empty result after a failure.
    NVRisultato query(const QString& istruzione);
    // Marks a failure found by the caller: everything is rolled back.
    void fallisci(const QString& motivo);
    QString getLastId() const;

    // COMMIT when nothing failed, else ROLLBACK; then UNLOCK TABLES and
    // autocommit on again. `registrazione`, the record of the write
    // (NVEsito::registrazione), goes with the COMMIT in its round trip. True
    // when committed.
    bool chiudi(const QString& registrazione = QString());
    // Why the write did not happen, ready for the message box.
    QString getErrore() const { return errore; }
    // What the closed transaction came to, for NVScrittura: committed (the
    // row `chiave` written), refused, or a COMMIT whose answer was lost.
    NVScrittura::Invio invio(const QString& chiave = QString()) const;

private:
    void commitIgnoto();

    NVsql* conn;
    QString errore;
    // The COMMIT's answer was lost; the session that sent it.
    bool commitPerso = false;
    QByteArray marcatoreIgnoto;
    bool chiusa = false;
};
