#include "NVRiserva.h"

#include "NVConnessione.h"

namespace {

struct Tenuta {
    NVImpostazioni imp;
    std::unique_ptr<NVConnessione> conn;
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

} // namespace

std::unique_ptr<NVConnessione> NVRiserva::prendi(const NVImpostazioni& imp, bool& riusata)
{
    Tenuta& t = tenuta();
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
    t.imp = imp;
    t.conn = std::move(conn);
}

void NVRiserva::svuota()
{
    tenuta().conn.reset();
}

void NVRiserva::setRifiutaSessione(bool valore)
{
    rifiuta = valore;
}

bool NVRiserva::rifiutaSessione()
{
    return rifiuta;
}
