#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A backup's work on its folders, run in a thread of its own. A folder that
// stops answering (a network folder, a USB stick) holds that thread alone:
// the window's event loop turns meanwhile, so the sections the window holds
// stay held, and its busy window follows the work and can stop it at any
// step. Each work keeps its state, this object among it, where both threads
// hold it (a shared_ptr): a work the window has given up goes on alone with
// it until its call returns, then stops and removes what it made. The work
// uses the system's calls alone, so that it may outlive the window, and the
// program's end while a call hangs.
class NVInDisparte
{
public:
    using Orologio = std::chrono::steady_clock;

    // The calls a work makes on a folder, as a test sees them: a look at a
    // folder or a file, a listing, a file or a folder made, a file given its
    // final name.
    enum class Passo { guarda, elenca, crea, colloca };
    // Called in the work's thread just before each of those calls, with the
    // path the call touches. None in the program; a test gives one that
    // holds back the calls on a folder, as a folder that stalls would, or
    // that changes the folder just then.
    using Varco = std::function<void(Passo passo, const std::string& percorso)>;

    // How a wait for a work ended.
    enum class Fine {
        finita,     // the work is over: its outcome is in its state
        annullata,  // the user stopped it, or the program is ending
        muta,       // a call on a folder did not return within the bound
        incerta,    // given up while a file took its final name: whether it did is not known
        nonAvviata, // the system made no thread for it
    };

    // What the window's thread gives a wait.
    struct Attesa {
        // Asked every tenth of a second: true stops the work.
        std::function<bool()> annullato;
        // Told the folder that a write or a flush has been waiting for longer
        // than `limiteMs` (the work waits on), then an empty name once it has
        // answered.
        std::function<void(const QString& cartella)> silenzio;
        // How long any other call on a folder may take before the folder is
        // taken for one that does not answer: it takes no longer on a folder
        // that works.
        int limiteMs = limitePredefinito;
    };

    static constexpr int limitePredefinito = 30 * 1000;
    // How long a stop heard while a file takes its final name waits for it.
    static constexpr int attesaDefinitiva = 300;

    // The folders the work touches, which its calls name by position.
    NVInDisparte(std::vector<std::string> cartelle, Varco varco);
    NVInDisparte(const NVInDisparte&) = delete;
    NVInDisparte& operator=(const NVInDisparte&) = delete;

    // In the work's thread. Runs `chiamata`, a call on folder `cartella`
    // that touches `percorso`, and returns what it returns.
    template <typename Chiamata>
    auto chiama(int cartella, Passo passo, const std::string& percorso, Chiamata&& chiamata)
    {
        const Segno segno(*this, cartella, false);
        if (varco)
            varco(passo, percorso);
        return chiamata();
    }
    // The same for a call that may take long on a folder that answers: a
    // write, the flush of a file.
    template <typename Chiamata> auto chiamaLunga(int cartella, Chiamata&& chiamata)
    {
        const Segno segno(*this, cartella, true);
        return chiamata();
    }
    // Whether the window has given the work up: it stops at its next step.
    bool fermata() const { return fase == annullata; }
    // From now on the work is not stopped: a file takes its final name.
    // False when it was stopped first.
    bool definitiva();
    // The work is over; its outcome, written before, may be read.
    void finisci() { fase = finita; }
    // How far the work has gone, in its own units.
    std::atomic<qint64> fatti{0};

    // In the window's thread. Starts `lavoro` in a thread of its own, left
    // to end alone; false, logged as a failure of `opera` (what the work is
    // part of: "copia di sicurezza", "stampa"), when the system makes no
    // thread. With no `opera`, a thread not had is no failure and is not
    // logged: the caller does without it.
    static bool avvia(const char* opera, std::function<void()> lavoro);
    // Starts `passi` on the state `stato`, which holds its NVInDisparte as
    // its member `lavoro`, in a thread of its own (avvia), then waits for it
    // (attendi). Both threads hold the state: a work given up goes on alone
    // with it.
    template <typename Stato, typename Passi>
    static Fine esegui(const char* opera, const std::shared_ptr<Stato>& stato, Passi passi, const Attesa& attesa,
                       const std::function<void()>& ogniGiro)
    {
        if (!avvia(opera, [stato, passi] {
                passi(*stato);
                stato->lavoro.finisci();
            }))
            return Fine::nonAvviata;
        return stato->lavoro.attendi(attesa, ogniGiro);
    }
    // Runs the event loop until the work is over, calling `ogniGiro` every
    // tenth of a second. A stop of the user, a call that does not return
    // within the bound or the program's end give the work up and end the
    // wait at once, unless a file is taking its final name: that is waited
    // for attesaDefinitiva more, then given up as incerta.
    Fine attendi(const Attesa& attesa, const std::function<void()>& ogniGiro);
    // The folder of the call that did not return.
    QString cartellaFerma() const;
    // What the user is told of a folder that did not answer within the
    // bound: the same for every work.
    static QString nonRisponde(const QString& cartella);

private:
    enum Fase { inCorso, annullata, definitivo, finita };

    // Marks a call as under way for as long as it lives.
    class Segno
    {
    public:
        Segno(NVInDisparte& lavoro, int cartella, bool lunga);
        ~Segno();
        Segno(const Segno&) = delete;
        Segno& operator=(const Segno&) = delete;

    private:
        NVInDisparte& lavoro;
    };

    // Gives the work up, unless it is over or a file is taking its final
    // name.
    bool ferma();
    // What the wait comes to at this look; nothing while it goes on. A stop
    // the work could no longer take is `richiesta`.
    std::optional<Fine> esito(const Attesa& attesa, std::optional<Orologio::time_point>& richiesta);
    // A wait given up as `altrimenti`, unless the work ended meanwhile.
    Fine rifiutata(Fine altrimenti) const;
    // How long the call under way has been waiting; zero when none is.
    Orologio::duration inAttesa() const;
    bool lunga() const { return chiamataLunga; }

    const std::vector<std::string> cartelle;
    const Varco varco;
    std::atomic<int> fase{inCorso};
    std::atomic<int> cartellaInUso{-1};
    std::atomic<bool> chiamataLunga{false};
    // When the call under way began, as a count of the clock; zero when none
    // is.
    std::atomic<Orologio::rep> inizioChiamata{0};
};
