#pragma once

#include "NVImpostazioni.h"
#include "NVModale.h"

#include <QByteArray>
#include <mysql.h>

class NVConnessione;
class QElapsedTimer;

// What the benchmarks share: raw client connections with the program's
// settings, statements sent without the program's code, the dialog answers
// and the timing.
namespace NVBench {

// A client library connection to the database of config.cfg, in utf8mb4;
// the run ends when the server refuses it.
MYSQL* apri(const NVImpostazioni& imp);
// Sends one statement through the client library and reads its rows, if
// any; false after printing the server's error.
bool esegui(MYSQL* m, const QByteArray& istruzione);
// The same through the program's own connection.
bool esegui(NVConnessione& conn, const QByteArray& istruzione);

double ms(const QElapsedTimer& t);

// True when the run was started with the argument "prepara".
bool preparazione(int argc, char** argv);

// Answers every dialog with `risposta` and counts the error boxes in `errori`.
void rispondi(int& errori, const NVModale::Gestore& risposta);
// For runs that expect no dialog at all: each one is counted in `errori`
// and accepted.
void nessunDialogo(int& errori);

} // namespace NVBench
