#pragma once

#include "NVInDisparte.h"

#include <QString>
#include <functional>
#include <string>

// The calls on a folder that a backup and a printout both make, each in the
// thread of its work (NVInDisparte), with the system's calls alone: the
// folder made when it is missing, the copy of a file into it a piece at a
// time, and what the window's thread gives such a work.
class NVCartella
{
public:
    // The copy into a folder goes a piece of this size at a time.
    static constexpr qint64 pezzoCopia = 1024 * 1024;

    // Writes one piece of the copy into the open file `file` in the folder:
    // all `quanti` bytes, or false with errno saying why. It runs in the
    // copy's own thread and may take as long as the folder does: a write
    // that hangs holds that thread alone. The plain one is scrivi(); a test
    // or a benchmark gives one that holds a write back or keeps a pace, and
    // then calls scrivi().
    using Scrittore = std::function<bool(int file, const char* dati, qint64 quanti)>;
    static bool scrivi(int file, const char* dati, qint64 quanti);
    using Passo = NVInDisparte::Passo;
    using Varco = NVInDisparte::Varco;

    // How a copy into a file of a folder ended (riversa).
    enum class Riversato { fatto, fermato, lettura, scrittura };
    // In the work's thread, with the system's calls alone: copies the first
    // `totale` bytes of the open file `sorgente` into the open file `file` of
    // the work's folder 0, a piece of pezzoCopia at a time through
    // `scrittore`, counting them in the work's `fatti`, then puts `file` on
    // the device. Stopped, it ends before the next piece; a read, a write or
    // the flush that failed ends it too, errno saying why.
    static Riversato riversa(NVInDisparte& lavoro, int sorgente, qint64 totale, int file, const Scrittore& scrittore);

    // What the window gives the works that touch a folder, each run in a
    // thread of its own (NVInDisparte): whether the user stops it, where to
    // tell a folder that does not answer and how long to wait for it; and,
    // from a test or a benchmark, how to write and what to do before each
    // call on a folder.
    struct Sorveglianza : NVInDisparte::Attesa {
        Scrittore scrittore; // scrivi() when empty
        Varco varco;         // none when empty
    };

    // The path as the system's calls take it.
    static std::string percorsoDi(const QString& percorso);
    // Makes the folder `percorso` when it is missing and its parent is there,
    // tells `fatta` that it made it, and flushes its name; false, errno
    // saying why, when it is no folder afterwards.
    static bool creaCartella(const std::string& percorso, const std::function<void()>& fatta = {});
};
