/*
 * Keeps open connections in one holder for the whole process and hands their ownership to callers.
 * prendi empties the single slot and restituisci fills it again, recording the settings and
 * scheduling a zero timer that tops up the ready list prendiPronta draws from. The slot and the
 * list share one settings value, so a change of settings drops the ready list.
 */
#include "NVRiserva.h"

#include "NVConnessione.h"

#include <QCoreApplication>
#include <QTimer>
#include <vector>

namespace {

// How many connections wait ready: those of a quick sale (the till's and
// the piece's own).
constexpr size_t pronte = 2;

struct Tenuta {
    NVImpostazioni imp;
    std::unique_ptr<NVConnessione> conn;
    std::vector<std::unique_ptr<NVConnessione>> pronte;
    bool rifornimento = false;
};

Tenuta& tenuta()
{
    static Tenuta t;
    return t;
}

bool rifiuta = false;

bool stesse(const NVImpostazioni& a, const NVImpostazioni& b)
{
    return a.serverAddr == b.serverAddr && a.serverPort == b.serverPort && a.userLog == b.userLog &&
           a.userPwd == b.userPwd && a.dbName == b.dbName;
}

// Opens the missing ready connections, stopping at the first that fails.
void rifornisci()
{
    Tenuta& t = tenuta();
    // Cleared before connecting, so that after a failure a later request can schedule the timer
    // again.
    t.rifornimento = false;
    while (t.pronte.size() < pronte && !NVConnessione::isServerMuto()) {
        auto conn = std::make_unique<NVConnessione>();
        if (!conn->apriNellAzione(t.imp))
            return;
        t.pronte.push_back(std::move(conn));
    }
}

// Once the program waits for the user again, with the settings that
// answered last.
void programmaRifornimento(const NVImpostazioni& imp)
{
    Tenuta& t = tenuta();
    // Connections opened with the old settings must go before t.imp changes, since prendiPronta
    // compares only t.imp.
    if (!stesse(t.imp, imp))
        t.pronte.clear();
    t.imp = imp;
    if (t.rifornimento || t.pronte.size() >= pronte || !QCoreApplication::instance())
        return;
    t.rifornimento = true;
    QTimer::singleShot(0, QCoreApplication::instance(), rifornisci);
}

} // namespace

std::unique_ptr<NVConnessione> NVRiserva::prendi(const NVImpostazioni& imp, bool& riusata)
{
    Tenuta& t = tenuta();
    // The slot is left empty whatever follows, so a connection not given back through restituisci
    // is not reused.
    std::unique_ptr<NVConnessione> conn = std::move(t.conn);
    riusata = conn && stesse(t.imp, imp) && conn->isRiutilizzabile();
    if (riusata)
        return conn;
    if (!conn)
        conn = std::make_unique<NVConnessione>();
    conn->apriNellAzione(imp);
    return conn;
}

void NVRiserva::restituisci(const NVImpostazioni& imp, std::unique_ptr<NVConnessione> conn)
{
    if (!conn || !conn->isAperta())
        return;
    Tenuta& t = tenuta();
    // Also records imp, which prendi compares with its own before reusing the kept connection.
    programmaRifornimento(imp);
    t.conn = std::move(conn);
}

std::unique_ptr<NVConnessione> NVRiserva::prendiPronta(const NVImpostazioni& imp)
{
    Tenuta& t = tenuta();
    if (!stesse(t.imp, imp))
        return nullptr;
    while (!t.pronte.empty()) {
        std::unique_ptr<NVConnessione> conn = std::move(t.pronte.back());
        t.pronte.pop_back();
        // One that fails here is destroyed as conn goes out of scope, and the next is tried.
        if (conn->isRiutilizzabile()) {
            programmaRifornimento(imp);
            return conn;
        }
    }
    return nullptr;
}

void NVRiserva::svuota()
{
    tenuta().conn.reset();
    tenuta().pronte.clear();
}

void NVRiserva::setRifiutaSessione(bool valore)
{
    rifiuta = valore;
}

bool NVRiserva::rifiutaSessione()
{
    return rifiuta;
}
