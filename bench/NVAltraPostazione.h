#pragma once

#include "NVBanco.h"

#include <QProcess>
#include <QString>
#include <vector>

// Another workstation at work beside the benchmark: a process of the same
// benchmark program run with the argument "postazione" in a folder whose
// config.cfg names its server. Its counter (NVBanco, slots 50 ms into each
// 100 ms, the odd pieces) works from its start until it is ended; then its
// actions come back on its output, one a line.
class NVAltraPostazione
{
public:
    NVAltraPostazione() = default;
    NVAltraPostazione(const NVAltraPostazione&) = delete;
    NVAltraPostazione& operator=(const NVAltraPostazione&) = delete;
    ~NVAltraPostazione();

    // Starts it in `cartella` and waits until its counter is at work; false
    // (said on standard error) when it did not get there.
    bool avvia(const QString& cartella);
    // Ends it and returns what its counter did.
    std::vector<NVBanco::Azione> ferma();

    // True when the program was started as the other workstation.
    static bool richiesta(int argc, char** argv);
    // The other workstation's whole run; the program's exit code.
    static int esegui();

private:
    QProcess processo;
};
