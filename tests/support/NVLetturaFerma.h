#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <atomic>

// A named pipe that the server reads a file from (LOAD_FILE): the session
// waits in opening it, where no KILL reaches it, until the pipe is opened
// at this end too. A session ended there (KILL) stays on the server, with
// whatever it holds and "Killed" as its command, until then. Opened at the
// latest when it goes.
class NVLetturaFerma
{
public:
    NVLetturaFerma();
    ~NVLetturaFerma();
    NVLetturaFerma(const NVLetturaFerma&) = delete;
    NVLetturaFerma& operator=(const NVLetturaFerma&) = delete;

    bool isCreata() const { return creata; }
    // The server's read of the pipe, as an expression (a trigger's SET).
    QByteArray espressione() const;
    // The same read as a statement of its own.
    QByteArray lettura() const { return "SELECT " + espressione(); }
    // Lets the session that waits on it go on; true once one did.
    void apri();
    bool isAperta() const { return aperta; }
    // Whether the server's thread `tid` (the TID of its session in
    // information_schema.PROCESSLIST) waits in opening a pipe: the test
    // server runs on this computer. A session whose statement shows the read
    // may not be there yet, and a KILL reaches it until it is.
    static bool attendeApertura(const QByteArray& tid);

private:
    QTemporaryDir cartella;
    QByteArray percorso;
    bool creata = false;
    std::atomic<bool> aperta{false};
};
