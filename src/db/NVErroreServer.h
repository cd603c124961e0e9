#pragma once

#include <QString>

// The error numbers of the server and of its client library, by what they
// mean to the program: the connection's own and the dump tool's failures
// are read the same way.
namespace NVErroreServer {

// The statement or the connection never reached a working server: the
// client library's own failures (2000 to 2999), a server shutting down, a
// connection the server ended.
bool connessionePersa(unsigned int codice);
// The statement was ended on the server, which answered: killed with its
// session or alone, or its session ended by a server shutting down. Unlike
// a link gone silent, the server is there.
bool interrotta(unsigned int codice);
// A lock wait past the session's bound, or a deadlock's victim: another
// workstation holds what was needed.
bool archivioOccupato(unsigned int codice);
// One connection too many: the server's limit, the global one per account,
// the account's own.
bool serverPieno(unsigned int codice);
// The account is locked on the server (ALTER USER … ACCOUNT LOCK), as the
// restore of a backup leaves it while it loads and swaps the tables: the
// settings are right, and only waiting helps.
bool utenteBloccato(unsigned int codice);
// What the user reads of that, wherever it is found.
QString messaggioUtenteBloccato();

// Why connecting failed, in the user's words: the server's error number
// `codice` read as refused, no answer (`senzaRisposta`: the whole bound was
// waited), unknown host, user or password refused, database missing. The
// server's own text is for the log alone.
QString motivoCollegamento(unsigned int codice, bool senzaRisposta, const QString& server, const QString& porta,
                           const QString& utente, const QString& database);

} // namespace NVErroreServer
