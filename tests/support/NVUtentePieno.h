#pragma once

#include "NVConnessione.h"
#include "NVImpostazioni.h"

#include <QByteArray>
#include <memory>

class NVTestDb;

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
    // Closes that connection and waits until the server has counted it out.
    void libera();
    // Sets the account's limit; 0 lifts it. Every connection of the account
    // is closed first, so the new limit holds for the next one.
    void limita(int connessioni);

private:
    QByteArray nome;
    std::unique_ptr<NVConnessione> occupante;
    QByteArray idOccupante;
};
