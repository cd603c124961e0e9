#pragma once

#include "NVCartella.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

// A folder that stalls, as a network folder may, for the calls a work makes
// on it apart from the window (NVInDisparte): every call on it hangs from
// the first call of kind `da` on (any kind when none), or, as a stand-in for
// the folder's writes, every write of the copy after the first `liberi`
// (scrittore()). A call hangs
// until the test lets go (ferma = false) or until `rilascio` has passed
// since it began to hang: then every call is let go and `rilasciata` says
// so, so that a work that hears its stop only once the call returns is seen
// by the test's assertions, not by its time limit.
struct NVCartellaFerma {
    const std::string percorso;
    const std::optional<NVInDisparte::Passo> da;
    const std::chrono::milliseconds rilascio;
    std::atomic<bool> ferma{true};
    std::atomic<bool> rilasciata{false};
    std::atomic<bool> iniziata{false};
    // The calls it has held.
    std::atomic<int> trattenute{0};
    // The writes of the copy it has seen.
    std::atomic<int> scritture{0};

    NVCartellaFerma(const QString& cartella, std::optional<NVInDisparte::Passo> da, std::chrono::milliseconds rilascio);
    // Whether it holds a call now.
    bool tiene() const { return trattenute > 0 && !rilasciata; }
    void trattieni();

    static NVCartella::Varco varco(const std::shared_ptr<NVCartellaFerma>& cartella);
    static NVCartella::Scrittore scrittore(const std::shared_ptr<NVCartellaFerma>& cartella, int liberi = 0);
    // Waits until the work's threads have let go of `cartella`: they have
    // ended, and removed what they were to remove.
    static bool lasciata(const std::shared_ptr<NVCartellaFerma>& cartella);
};
