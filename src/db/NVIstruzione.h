#pragma once

#include <QByteArray>

// What a statement leaves on the connection that runs it, judged from its
// text: words inside quotes, backticks and comments do not count, while the
// text of an executable comment (/*! … */, /*M! … */) does, since the server
// runs it.
namespace NVIstruzione {

struct Effetti {
    // The statement changes the session beyond itself: a transaction, a
    // table lock or a named lock, a session variable, the default database,
    // a temporary table, a prepared statement or a user variable. Such a
    // statement never runs on a connection that is reused.
    bool cambiaSessione = false;
    // Part of that change is one that only resetting the connection takes
    // back: anything but a transaction, autocommit, table locks and named
    // locks, which are given back one by one.
    bool richiedeAzzeramento = false;
    // LOCK TABLES (or LOCK TABLE), UNLOCK TABLES (or UNLOCK TABLE).
    bool bloccaTabelle = false;
    bool sbloccaTabelle = false;
    // The statement may take a named lock (GET_LOCK).
    bool prendeLock = false;
    // INSERT or REPLACE: it writes new rows.
    bool inserisce = false;
    // One of the statements is COMMIT: what the transaction wrote is kept
    // once it has run.
    bool conferma = false;
    // The statement only reads, and leaves nothing behind: a SELECT that
    // writes into nothing (no INTO) and changes nothing of the session,
    // SHOW, DESCRIBE, EXPLAIN. Sent twice, it does no harm.
    bool soloLettura = false;
};

// Reads the statement once and tells all it leaves on the connection.
Effetti leggi(const QByteArray& istruzione);

} // namespace NVIstruzione
