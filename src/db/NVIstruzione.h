#pragma once

#include <QByteArray>

// What a statement leaves on the connection that runs it, judged from its
// text: words inside quotes, backticks and comments do not count.
namespace NVIstruzione {

// True when the statement changes the session beyond itself: a
// transaction, a table lock or a named lock, a session variable, the
// default database, a temporary table, a prepared statement or a user
// variable. Such a statement never runs on a connection that is reused.
bool cambiaSessione(const QByteArray& istruzione);
// LOCK TABLES (or LOCK TABLE).
bool bloccaTabelle(const QByteArray& istruzione);
// UNLOCK TABLES (or UNLOCK TABLE).
bool sbloccaTabelle(const QByteArray& istruzione);
// The statement may take a named lock (GET_LOCK).
bool prendeLock(const QByteArray& istruzione);

} // namespace NVIstruzione
