#include "NVBattito.h"

#include "NVPolso.h"

#include <mysql.h>
#include <poll.h>
#include <thread>
#include <vector>

namespace {

constexpr auto giro = std::chrono::seconds(1);

// Never destroyed: connections kept in static objects may be closed at the
// program's exit after any other static is gone, and the thread runs until
// the process ends.
struct Elenco {
    std::mutex guardia;
    std::vector<std::weak_ptr<NVBattito::Linea>> linee;
};

Elenco& elenco()
{
    static Elenco* e = new Elenco;
    return *e;
}

// The lines still alive, the dead ones dropped from the list.
std::vector<std::shared_ptr<NVBattito::Linea>> vive()
{
    Elenco& e = elenco();
    const std::lock_guard<std::mutex> guardia(e.guardia);
    std::vector<std::shared_ptr<NVBattito::Linea>> trovate;
    std::vector<std::weak_ptr<NVBattito::Linea>> restanti;
    for (const std::weak_ptr<NVBattito::Linea>& debole : e.linee) {
        if (std::shared_ptr<NVBattito::Linea> linea = debole.lock()) {
            trovate.push_back(linea);
            restanti.push_back(debole);
        }
    }
    e.linee.swap(restanti);
    return trovate;
}

} // namespace

void NVBattito::iscrivi(const std::shared_ptr<Linea>& linea)
{
    static std::once_flag avvio;
    std::call_once(avvio, [] { std::thread(&NVBattito::ciclo).detach(); });
    Elenco& e = elenco();
    const std::lock_guard<std::mutex> guardia(e.guardia);
    e.linee.push_back(linea);
}

void NVBattito::ciclo()
{
    for (;;) {
        std::this_thread::sleep_for(giro);
        // A window that hangs keeps nothing: its sessions fall silent, and
        // the server ends them, as those of a frozen workstation.
        if (!NVPolso::isVivo())
            continue;
        for (const std::shared_ptr<Linea>& linea : vive()) {
            std::unique_lock<std::recursive_mutex> uso(linea->uso, std::try_to_lock);
            if (uso.owns_lock())
                battito(*linea);
        }
    }
}

// The ping of an idle connection, its answer awaited within the short
// bound.
void NVBattito::battito(Linea& linea)
{
    if (!linea.mysql || linea.inSospeso || linea.stato != Stato::sana ||
        Orologio::now() - linea.ultimoUso < std::chrono::seconds(secondiBattito))
        return;
    linea.stato = ping(linea, millisecondiRisposta);
}

NVBattito::Stato NVBattito::ping(Linea& linea, int millisecondi)
{
    const char istruzione[] = "DO 0";
    if (mysql_send_query(linea.mysql, istruzione, sizeof istruzione - 1) != 0)
        return Stato::chiusa;
    pollfd socket{static_cast<int>(mysql_get_socket(linea.mysql)), POLLIN | POLLPRI | POLLRDHUP, 0};
    if (poll(&socket, 1, millisecondi) == 0)
        return Stato::muta;
    if (mysql_read_query_result(linea.mysql) != 0)
        return Stato::chiusa;
    linea.ultimoUso = Orologio::now();
    return Stato::sana;
}
