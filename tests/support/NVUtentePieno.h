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
// server" for it alone, or lock the account as a restore does, while the
// other tests go on. Dropped at the end.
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
    // Locks the account as the restore of a backup does (ALTER USER …
    // ACCOUNT LOCK): the server turns every new connection of it away with
    // error 4151, and keeps those open. From any thread, through a raw
    // client connection of the server's administrator: false when the
    // server refused the statement, whose text then fails the test at
    // bloccato() on the test's thread.
    [[nodiscard]] bool blocca();
    [[nodiscard]] bool bloccato() const;
    // Closes every connection of the account, the program's too, and waits
    // until the server has counted them out: a workstation that holds none,
    // as a restore finds every one before it goes on.
    void chiudiConnessioni();
    // Unlocks the account: its connections are let in again.
    void sblocca();
    // Turns the account's next connection away with its settings right:
    // locked (`bloccando`), every connection closed, as a restore leaves
    // it; or at its limit of one, which occupa() takes. Fails the test and
    // returns false when it cannot: QVERIFY(utente.respingi(db, bloccando)).
    [[nodiscard]] bool respingi(const NVTestDb& db, bool bloccando);

private:
    QByteArray nome;
    std::unique_ptr<NVConnessione> occupante;
    // The server's ids of the connections held, that one's and riempi()'s.
    QList<QByteArray> idOccupanti;
    std::vector<st_mysql*> riempitive;
    // Why riempi() stopped: the server's text of the refusal.
    std::string fineRiempimento = "riempi() has not run";
    // Why blocca() failed, empty when it did not.
    std::string bloccoFallito = "blocca() has not run";
    // The server's administrator, read on the test's thread for blocca().
    const NVImpostazioni amministratore;
    mutable std::mutex mutex;
};
