#pragma once

#include "NVEsito.h"
#include "NVRisultato.h"

#include <QString>

class NVsql;

// An all-or-nothing write on an open connection: autocommit off, the table
// lock, the statements, then COMMIT or ROLLBACK and UNLOCK TABLES. It runs
// silently: the first failure (a table that another workstation holds past
// the connection's bound included) stops every later statement and is kept
// as the text to show once the tables are free again, so no message waits
// while the lock is held. A COMMIT whose answer never came is looked up at
// once through the action's token (written by the statements with
// NVEsito::assegnazione() or marca()): done, the write stands; otherwise its
// outcome is told as found, and an unknown one stays pending in `esito`.
class NVTransazione
{
public:
    // `blocco` is the LOCK TABLES statement; a connection that is not open,
    // or a refused lock, is a failure already.
    NVTransazione(NVsql* connessione, const QString& blocco, NVEsito* esito = nullptr);
    ~NVTransazione();
    NVTransazione(const NVTransazione&) = delete;
    NVTransazione& operator=(const NVTransazione&) = delete;

    bool ok() const { return errore.isEmpty(); }
    // A statement that returns no rows; `id` reads the new key.
    bool esegui(const QString& istruzione, bool id = false);
    // The same, and it must change exactly one row, else `motivo` is the failure.
    bool eseguiUna(const QString& istruzione, const QString& motivo);
    // A select; an empty result after a failure.
    NVRisultato query(const QString& istruzione);
    // Marks a failure found by the caller: everything is rolled back.
    void fallisci(const QString& motivo);
    QString getLastId() const;

    // COMMIT when nothing failed, else ROLLBACK; then UNLOCK TABLES and
    // autocommit on again. True when committed.
    bool chiudi();
    // Why the write did not happen, ready for the message box.
    QString getErrore() const { return errore; }

private:
    void commitIgnoto();

    NVsql* conn;
    NVEsito* esito;
    QString errore;
    bool chiusa = false;
};
