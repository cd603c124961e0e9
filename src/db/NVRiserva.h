#pragma once

#include "NVImpostazioni.h"

#include <QByteArray>
#include <memory>

class NVConnessione;

// The idle connection kept for the next one-shot statement: one for the
// settings last used, opened at the first need. A connection comes back
// here only after a statement that ended without error and left nothing on
// it (no transaction, lock or session variable), so the next statement
// finds it as a new one. One that the server has closed meanwhile (time
// out, restart, KILL), or that has been idle for a while and does not answer
// a ping, is replaced before anything is sent on it
// (NVConnessione::isRiutilizzabile).
//
// Beside it a few connections wait ready for the objects that open one of
// their own (NVsql::connetti), so that the first sale after the program
// started, or after an object's connection was closed, opens none while
// the user waits. Once the server has answered, the ready ones are opened
// again when the program next waits for the user (a zero timer), never in
// the middle of an action; the heartbeat keeps them alive.
class NVRiserva
{
public:
    // A connection to the settings' database: the kept one while it is still
    // alive (`riusata` then true), else a new one. It is not open when
    // connecting failed; its erroreServer() says why.
    static std::unique_ptr<NVConnessione> prendi(const NVImpostazioni& imp, bool& riusata);
    // Keeps an open connection for the next statement with these settings,
    // in place of the one kept so far.
    static void restituisci(const NVImpostazioni& imp, std::unique_ptr<NVConnessione> conn);
    // A ready connection to the settings' database that still answers,
    // or null when none is left.
    static std::unique_ptr<NVConnessione> prendiPronta(const NVImpostazioni& imp);
    // Closes the kept connection and the ready ones.
    static void svuota();

    // Under test a statement that would change the session of a one-shot
    // connection is refused, so that no caller can slip one in; the program
    // runs it on a connection of its own that closes after it.
    static void setRifiutaSessione(bool rifiuta);
    static bool rifiutaSessione();
};
