#pragma once

#include <QProcess>
#include <QStringList>
#include <sys/types.h>

class NVConnessione;

// A workstation of its own process (tests/window/postazione_ferma) that a
// test stops in the middle of its work: it reads the lines the workstation
// writes (the boxes it shows, "PRONTA" when it waits, "FINE"), lets it go
// on, and gives its process for a signal.
class NVPostazioneFerma
{
public:
    // Starts `programma modo` in the database's working directory.
    NVPostazioneFerma(const QString& programma, const QString& cartella, const QString& modo);
    ~NVPostazioneFerma();
    NVPostazioneFerma(const NVPostazioneFerma&) = delete;
    NVPostazioneFerma& operator=(const NVPostazioneFerma&) = delete;

    [[nodiscard]] bool avviata();
    pid_t pid() const;
    // Reads lines until one equal to `attesa`, for `ms` at most; false when
    // none came.
    [[nodiscard]] bool attendi(const QString& attesa, int ms = 120000);
    // The line on its standard input that ends its wait.
    void prosegui();
    // Once it has said "FINE", its process ended.
    [[nodiscard]] bool finita();
    // Every line read so far.
    const QStringList& letto() const { return righe; }
    // The same as one text, for a failed check's message.
    QString resoconto() const { return righe.join(QLatin1Char('\n')); }

    // What another workstation does meanwhile on the shop of
    // NVTestDb::negozio(): sells piece 3 and saves invoice 7 under an invoice
    // save's table locks. False when the server refused it.
    [[nodiscard]] static bool lavoraAltrove(NVConnessione& altra);

private:
    QProcess processo;
    QStringList righe;
};
