#pragma once

#include <QString>
#include <QTemporaryDir>

// A MariaDB server of one test program's own, started like the shared test
// server but in a folder of its own, for tests that stop the server process
// itself: the shared server must keep answering the other tests. While it
// lives, every NVTestDb of the program makes its database there.
class NVServerPrivato
{
public:
    NVServerPrivato();
    ~NVServerPrivato();
    NVServerPrivato(const NVServerPrivato&) = delete;
    NVServerPrivato& operator=(const NVServerPrivato&) = delete;

    bool isAvviato() const { return avviato; }
    // The server process stops answering (SIGSTOP; true once it is seen
    // stopped) and goes on (SIGCONT): its connections stay open, its
    // answers stop.
    bool ferma();
    bool riprendi();
    // The server process is shut down and started again on the same data
    // and port (true once it answers): every session is gone, and its
    // session numbers start again.
    bool riavvia();

private:
    bool esegui(const QString& comando);
    qint64 pid() const;

    QTemporaryDir stato;
    bool avviato = false;
};
