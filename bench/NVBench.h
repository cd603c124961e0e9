#pragma once

#include "NVImpostazioni.h"
#include "NVModale.h"

#include <QByteArray>
#include <functional>
#include <mysql.h>

class NVConnessione;
class NVScarico;
class QElapsedTimer;
class QProcess;

// What the benchmarks share: raw client connections with the program's
// settings, statements sent without the program's code, the dialog answers
// and the timing.
namespace NVBench {

// A client library connection to the database of config.cfg, in utf8mb4,
// taking statements sent together as the program's do; the run ends when
// the server refuses it.
MYSQL* apri(const NVImpostazioni& imp);
// Sends one statement (or several joined by ";") through the client library
// and reads their rows, if any; false after printing the server's error.
bool esegui(MYSQL* m, const QByteArray& istruzione);
// The same through the program's own connection.
bool esegui(NVConnessione& conn, const QByteArray& istruzione);
// Deletes the rows of `tabella` that `condizione` picks, 10,000 at a time,
// each batch a statement of its own, until none is left: a clean-up of
// hundreds of thousands of rows never becomes one long statement, which a
// busy machine may keep past a connection's bound. On a client library
// connection (apri), which has no bound of its own; false after printing
// the server's error.
bool cancellaABlocchi(MYSQL* m, const QByteArray& tabella, const QByteArray& condizione);

double ms(const QElapsedTimer& t);

// The program and the client library doing the same work, timed in turn
// (program, client, client, program, ...): a load on the machine that comes
// and goes weighs on both sides of a pair alike. The ratio is the median of
// the pairs' own ratios. Pairs are added, from `minimo` up to `massimo`,
// until the ratio's 95 % interval is within `precisione` either side.
struct Confronto {
    double programma = 0; // median time of the program, ms
    double grezzo = 0;    // median time of the client library, ms
    double rapporto = 0;  // median of program / client library over the pairs
    double margine = 0;   // half the width of the ratio's 95 % interval
    int coppie = 0;
};
// Each function does its work once and returns the milliseconds it took.
Confronto confronta(const std::function<double()>& programma, const std::function<double()>& grezzo, int minimo = 7,
                    int massimo = 31, double precisione = 0.03);
// "<nome>: program X ms, client library Y ms, ratio R ± M (median of N pairs)".
void stampa(const char* nome, const Confronto& c);

// Starts bench_proxy (beside the running benchmark) in front of the server
// of `imp`, delaying each direction by `ritardo` ms and, with
// `byteAlSecondo` above 0, carrying at most that many bytes a second each
// way; it listens on `indirizzo`, a loopback address. The settings returned
// reach the server through it. The run ends when it does not start.
NVImpostazioni avviaProxy(QProcess& proxy, const NVImpostazioni& imp, const QString& ritardo, double byteAlSecondo = 0,
                          const QByteArray& indirizzo = "127.0.0.1");
// A folder `nome` in the working one whose config.cfg holds `link`.
QString cartellaPer(const NVImpostazioni& link, const QString& nome);

// The warehouse listing the network benchmarks time: the pieces in stock
// loaded in the 336 days up to 1 December 2026, with purchase prices (about
// 100,000 of the million of "bench_avvio prepara").
QString istruzioneLista();
// The warehouse view set on that listing, and its first paint done.
void preparaLista(NVScarico& scarico);
// One listing into the real view, painted; its milliseconds.
double listaVista(NVScarico& scarico);
// Connect, select, store every row, read every field, close: what the view
// does, done by the client library alone (with its compressed protocol when
// `compressa`); its milliseconds.
double listaGrezza(const NVImpostazioni& imp, const QByteArray& istruzione, bool compressa = false);

// True when the run was started with the argument "prepara".
bool preparazione(int argc, char** argv);

// Answers every dialog with `risposta` and counts the error boxes in `errori`.
void rispondi(int& errori, const NVModale::Gestore& risposta);
// For runs that expect no dialog at all: each one is counted in `errori`
// and accepted.
void nessunDialogo(int& errori);

} // namespace NVBench
