// A TCP proxy that delays every byte by a fixed time in each direction, so
// that a benchmark sees the server as a shop's till sees a central server
// over a VPN. Usage:
//   bench_proxy SERVER_HOST SERVER_PORT [DELAY_MS_EACH_WAY=15] [LISTEN_PORT=0]
//               [BYTES_PER_SECOND=0] [LISTEN_ADDRESS=127.0.0.1]
// It listens on a loopback address, prints "port N" on a line of its own once
// ready and forwards until it is killed. With BYTES_PER_SECOND above 0 each
// direction of the link carries at most that many bytes a second, shared by
// all its connections as a workstation's line is; a sender that outruns it
// is held back as on a real line (the proxy keeps little in hand, so the
// server's writes wait for the bytes ahead of them to go through).
//
// SIGUSR1 plays a workstation whose link was away while the server ended its
// sessions (its bound on a silent session): every connection open at that moment is closed
// towards the server, and the client hears nothing of it until it sends
// again; what it sends then is answered by a reset, as a server answers
// data on a connection it no longer knows.
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Orologio = std::chrono::steady_clock;

// Bytes read from one side, to be written to the other once due; an empty
// chunk marks the end of the stream.
struct Pezzo {
    Orologio::time_point quando;
    std::vector<char> dati;
};

// Set by SIGUSR1; the cutter thread ends the connections open then.
std::atomic<bool> tagliaRichiesto{false};

// The bytes a rate-bound link keeps in hand in each direction of a
// connection, and in the sockets' buffers: a sender that outruns the link
// waits, as its writes would wait on a real line.
constexpr size_t inMano = 64 * 1024;
// A rate-bound link sends this much at a time, each piece in its turn.
constexpr size_t pezzoLinea = 8 * 1024;

// One direction of the workstation's line: the bytes of all its connections
// take turns on it, at most `byteAlSecondo` a second (0: no bound).
class Linea
{
public:
    void imposta(double valore) { byteAlSecondo = valore; }
    bool limitata() const { return byteAlSecondo > 0; }

    // Returns once `n` bytes have had their time on the line.
    void attendiTurno(size_t n)
    {
        if (!limitata())
            return;
        Orologio::time_point fine;
        {
            std::lock_guard<std::mutex> g(mutex);
            const std::chrono::duration<double> durata(static_cast<double>(n) / byteAlSecondo);
            libera = std::max(libera, Orologio::now()) + std::chrono::duration_cast<Orologio::duration>(durata);
            fine = libera;
        }
        std::this_thread::sleep_until(fine);
    }

private:
    double byteAlSecondo = 0;
    std::mutex mutex;
    Orologio::time_point libera;
};

Linea versoServer;
Linea versoCliente;

class Direzione
{
public:
    Direzione(int da, int a, std::chrono::microseconds ritardo, const std::atomic<bool>& tagliata, Linea& linea)
        : da(da), a(a), ritardo(ritardo), tagliata(tagliata), linea(linea)
    {
    }

    void leggi()
    {
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t n = ::recv(da, buffer.data(), buffer.size(), 0);
            Pezzo p{Orologio::now() + ritardo, {}};
            if (n > 0 && !tagliata)
                p.dati.assign(buffer.data(), buffer.data() + n);
            {
                std::unique_lock<std::mutex> g(mutex);
                inCoda += p.dati.size();
                coda.push_back(std::move(p));
                pronto.notify_one();
                if (linea.limitata())
                    spazio.wait(g, [this] { return inCoda < inMano || fermo; });
            }
            if (n <= 0 || tagliata)
                return;
        }
    }

    void scrivi()
    {
        for (;;) {
            Pezzo p;
            {
                std::unique_lock<std::mutex> g(mutex);
                pronto.wait(g, [this] { return !coda.empty(); });
                p = std::move(coda.front());
                coda.pop_front();
            }
            std::this_thread::sleep_until(p.quando);
            if (tagliata) {
                libera(0, true);
                return; // nothing more is delivered, not even the end
            }
            const bool consegnato = !p.dati.empty() && tutto(p.dati);
            libera(p.dati.size(), !consegnato);
            if (!consegnato) {
                ::shutdown(a, SHUT_WR);
                ::shutdown(da, SHUT_RD);
                return;
            }
        }
    }

private:
    // The reader may go on once `n` bytes have left; once the writer stops,
    // it no longer waits at all.
    void libera(size_t n, bool fine)
    {
        {
            std::lock_guard<std::mutex> g(mutex);
            inCoda -= n;
            fermo = fermo || fine;
        }
        spazio.notify_one();
    }

    bool tutto(const std::vector<char>& dati)
    {
        size_t scritti = 0;
        while (scritti < dati.size()) {
            const size_t turno = linea.limitata() ? std::min(pezzoLinea, dati.size() - scritti) : dati.size() - scritti;
            linea.attendiTurno(turno);
            const ssize_t n = ::send(a, dati.data() + scritti, turno, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            scritti += static_cast<size_t>(n);
        }
        return true;
    }

    int da;
    int a;
    std::chrono::microseconds ritardo;
    std::mutex mutex;
    std::condition_variable pronto;
    std::condition_variable spazio;
    std::deque<Pezzo> coda;
    size_t inCoda = 0;
    bool fermo = false;
    const std::atomic<bool>& tagliata;
    Linea& linea;
};

// One forwarded connection, as the cutter sees it.
struct Collegamento {
    int server = -1;
    std::atomic<bool> tagliata{false};
};

std::mutex mutexAperti;
std::vector<std::weak_ptr<Collegamento>> aperti;

// Ends, towards the server, every connection open when SIGUSR1 came.
void taglia()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!tagliaRichiesto.exchange(false))
            continue;
        std::lock_guard<std::mutex> g(mutexAperti);
        for (const std::weak_ptr<Collegamento>& debole : aperti)
            if (std::shared_ptr<Collegamento> c = debole.lock()) {
                c->tagliata = true;
                ::shutdown(c->server, SHUT_RDWR);
            }
        aperti.clear();
    }
}

void senzaNagle(int s)
{
    const int uno = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
}

// On a rate-bound link the sockets, too, keep little in hand.
void buffersPiccoli(int s)
{
    const int dimensione = static_cast<int>(inMano);
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &dimensione, sizeof dimensione);
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, &dimensione, sizeof dimensione);
}

int connettiServer(const char* host, const char* porta)
{
    addrinfo richiesta{};
    richiesta.ai_family = AF_UNSPEC;
    richiesta.ai_socktype = SOCK_STREAM;
    addrinfo* trovati = nullptr;
    if (getaddrinfo(host, porta, &richiesta, &trovati) != 0)
        return -1;
    int s = -1;
    for (addrinfo* i = trovati; i && s < 0; i = i->ai_next) {
        s = ::socket(i->ai_family, i->ai_socktype, i->ai_protocol);
        if (s >= 0 && versoServer.limitata())
            buffersPiccoli(s);
        if (s >= 0 && ::connect(s, i->ai_addr, i->ai_addrlen) != 0) {
            ::close(s);
            s = -1;
        }
    }
    freeaddrinfo(trovati);
    return s;
}

void inoltra(int cliente, const char* host, const char* porta, std::chrono::microseconds ritardo)
{
    const int server = connettiServer(host, porta);
    if (server < 0) {
        ::close(cliente);
        return;
    }
    senzaNagle(cliente);
    senzaNagle(server);
    if (versoCliente.limitata())
        buffersPiccoli(cliente);
    auto collegamento = std::make_shared<Collegamento>();
    collegamento->server = server;
    {
        std::lock_guard<std::mutex> g(mutexAperti);
        aperti.push_back(collegamento);
    }
    auto andata = std::make_shared<Direzione>(cliente, server, ritardo, collegamento->tagliata, versoServer);
    auto ritorno = std::make_shared<Direzione>(server, cliente, ritardo, collegamento->tagliata, versoCliente);
    std::thread t1([andata] { andata->leggi(); });
    std::thread t2([andata] { andata->scrivi(); });
    std::thread t3([ritorno] { ritorno->leggi(); });
    std::thread t4([ritorno] { ritorno->scrivi(); });
    t1.join();
    t2.join();
    t3.join();
    t4.join();
    if (collegamento->tagliata) {
        // The client's next bytes met a connection the server no longer has.
        const linger subito{1, 0};
        setsockopt(cliente, SOL_SOCKET, SO_LINGER, &subito, sizeof subito);
    }
    ::close(cliente);
    ::close(server);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s SERVER_HOST SERVER_PORT [DELAY_MS_EACH_WAY] [LISTEN_PORT] [BYTES_PER_SECOND] "
                     "[LISTEN_ADDRESS]\n",
                     argv[0]);
        return 2;
    }
    const double ms = argc > 3 ? std::atof(argv[3]) : 15.0;
    const auto ritardo = std::chrono::microseconds(static_cast<long long>(ms * 1000.0));
    const double byteAlSecondo = argc > 5 ? std::atof(argv[5]) : 0.0;
    versoServer.imposta(byteAlSecondo);
    versoCliente.imposta(byteAlSecondo);
    const int ascolto = ::socket(AF_INET, SOCK_STREAM, 0);
    const int uno = 1;
    setsockopt(ascolto, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    if (::inet_pton(AF_INET, argc > 6 ? argv[6] : "127.0.0.1", &indirizzo.sin_addr) != 1 ||
        (ntohl(indirizzo.sin_addr.s_addr) >> 24) != 127) {
        std::fprintf(stderr, "bench_proxy: listens on a loopback address only\n");
        return 2;
    }
    indirizzo.sin_port = htons(static_cast<uint16_t>(argc > 4 ? std::atoi(argv[4]) : 0));
    if (::bind(ascolto, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo) != 0 || ::listen(ascolto, 64) != 0) {
        std::perror("bench_proxy");
        return 1;
    }
    socklen_t lunghezza = sizeof indirizzo;
    getsockname(ascolto, reinterpret_cast<sockaddr*>(&indirizzo), &lunghezza);
    std::printf("port %d\n", ntohs(indirizzo.sin_port));
    std::fflush(stdout);
    const std::string host = argv[1];
    const std::string porta = argv[2];
    std::signal(SIGUSR1, [](int) { tagliaRichiesto = true; });
    std::thread(taglia).detach();
    for (;;) {
        const int cliente = ::accept(ascolto, nullptr, nullptr);
        if (cliente >= 0)
            std::thread([=] { inoltra(cliente, host.c_str(), porta.c_str(), ritardo); }).detach();
    }
}
