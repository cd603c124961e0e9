#pragma once

#include "NVConnessione.h"
#include "NVImpostazioni.h"

#include <QByteArray>
#include <QList>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class NVTestDb;
struct st_mysql;

// An account of the test server allowed one connection at a time
// (MAX_USER_CONNECTIONS 1), with every right, so a test can fill "the
// server" for it alone while the other tests go on. Dropped at the end.
class NVUtentePieno
{
public:
    NVUtentePieno();
    ~NVUtentePieno();
    NVUtentePieno(const NVUtentePieno&) = delete;
    NVUtentePieno& operator=(const NVUtentePieno&) = delete;

    // The settings of this account on the test database.
    NVImpostazioni impostazioni(const NVTestDb& db) const;
    // Takes the one connection the account has (another workstation's);
    // fails the test and returns false when refused: QVERIFY(utente.occupa(db)).
    [[nodiscard]] bool occupa(const NVTestDb& db);
    // Takes every connection the account has left, from any thread: the
    // proxy's, say, as the program's statement goes by while the program
    // waits for its answer. Raw client connections that touch nothing of
    // the program, with the settings `imp` (impostazioni(), read on the
    // test's thread).
    void riempi(const NVImpostazioni& imp);
    // On the test's thread, once riempi() has returned: fails the test, with
    // what stopped riempi(), and returns false unless a connection was
    // refused for the account's limit: QVERIFY(utente.riempito()).
    [[nodiscard]] bool riempito() const;
    // Closes that connection and those riempi() took, and waits until the
    // server has counted them out.
    void libera();
    // Sets the account's limit; 0 lifts it. Every connection of the account
    // is closed first, so the new limit holds for the next one.
    void limita(int connessioni);

private:
    QByteArray nome;
    std::unique_ptr<NVConnessione> occupante;
    // The server's ids of the connections held, that one's and riempi()'s.
    QList<QByteArray> idOccupanti;
    std::vector<st_mysql*> riempitive;
    // Why riempi() stopped: the server's text of the refusal.
    std::string fineRiempimento = "riempi() has not run";
    mutable std::mutex mutex;
};
