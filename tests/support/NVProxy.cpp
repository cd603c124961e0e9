/*
 * Relays TCP connections between a loopback port and a server, and imitates link faults on
 * request. One thread runs ciclo(), which accepts clients, pairs each with its own connection to
 * the server, and moves bytes through two queues per pair, every piece stamped with the time it
 * falls due. The methods that change the link's behaviour leave requests in Stato under its mutex;
 * ciclo() picks them up at the top of a pass, or when a client's bytes hold the awaited text.
 * Flags on the pair then decide whether answers are forwarded, dropped or replaced.
 */
#include "NVProxy.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <list>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Orologio = std::chrono::steady_clock;

// Bytes read from one end, due at the other at `quando`; `fine` marks the
// end of the stream.
struct Pezzo {
    Orologio::time_point quando;
    std::vector<char> dati;
    bool fine = false;
};

// One direction of a connection, read from `da` and written to `a`. The delay is the same for
// every piece, so the queue stays in order of due time and its front is the next to go.
struct Verso {
    int da = -1;
    int a = -1;
    std::deque<Pezzo> coda;
    bool finito = false; // the end was read from `da`
    bool alCliente = false;
    bool chiusuraPassata = false; // its end has been passed on
};

struct Coppia {
    Verso versoServer;     // client -> server
    Verso versoCliente;    // server -> client
    bool orfana = false;   // the client is gone; the server end stays open, unheard
    bool muta = false;     // the server's answers are dropped
    bool perduta = false;  // the server forgot it; the client end is reset when it sends
    bool uccisa = false;   // the server's answer is replaced by "killed"
    bool tagliata = false; // the client end is reset once the statement is delivered
};

// ciclo() tries its sockets whether or not poll() reported them, so a single blocking one would
// stall the whole link. The flags are read first to keep those already set.
void nonBloccante(int s)
{
    fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK);
}

// With linger on and a time of zero, close() drops unsent data and sends a reset instead of an
// orderly end of stream.
void chiudiBrusco(int s)
{
    const linger subito{1, 0};
    setsockopt(s, SOL_SOCKET, SO_LINGER, &subito, sizeof subito);
    close(s);
}

// Tries the first IPv4 address only and returns -1 on failure. The socket turns non-blocking after
// connect(), so that success or failure is known on return.
int collega(const std::string& host, int porta)
{
    addrinfo suggerimento{};
    suggerimento.ai_family = AF_INET;
    suggerimento.ai_socktype = SOCK_STREAM;
    addrinfo* indirizzi = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(porta).c_str(), &suggerimento, &indirizzi) != 0)
        return -1;
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(s, indirizzi->ai_addr, indirizzi->ai_addrlen) != 0) {
        close(s);
        freeaddrinfo(indirizzi);
        return -1;
    }
    freeaddrinfo(indirizzi);
    nonBloccante(s);
    return s;
}

// A client end that reset its connection (or never finished it) while the
// link was silent.
bool resettato(int s)
{
    int errore = 0;
    socklen_t lunghezza = sizeof errore;
    // Reading SO_ERROR also clears it, so the poll below looks for the hang-up that remains. A
    // client that closed in an orderly way shows an end of stream, not these flags, and is not
    // counted as reset.
    getsockopt(s, SOL_SOCKET, SO_ERROR, &errore, &lunghezza);
    pollfd p{s, POLLIN, 0};
    poll(&p, 1, 0);
    return errore != 0 || (p.revents & (POLLERR | POLLHUP)) != 0;
}

// The server's error packet for a session it killed, as the answer to a
// statement (sequence number 1).
std::vector<char> pacchettoUccisa()
{
    // 1927 is 0x0787, sent low byte first as 0x87, 0x07. The body is 1 marker byte, 2 of code, 6
    // of SQL state and 21 of text, 30 in all, so the header is 30, 0, 0 (the length, low byte
    // first) and then the sequence number.
    constexpr int codice = 1927;
    const std::string corpo =
        std::string("\xff") + char(codice & 0xff) + char(codice >> 8) + "#70100" + "Connection was killed";
    std::vector<char> pacchetto{char(corpo.size()), 0, 0, 1};
    pacchetto.insert(pacchetto.end(), corpo.begin(), corpo.end());
    return pacchetto;
}

// Tells the client its session was killed, then closes both ends.
void rispondiUccisa(Coppia& c)
{
    const std::vector<char> pacchetto = pacchettoUccisa();
    // MSG_NOSIGNAL keeps a client that has already gone from raising SIGPIPE in the test's
    // process. The caller must erase the pair afterwards, since both its sockets are closed here.
    if (::send(c.versoCliente.a, pacchetto.data(), pacchetto.size(), MSG_NOSIGNAL) != ssize_t(pacchetto.size()))
        chiudiBrusco(c.versoCliente.a);
    else
        close(c.versoCliente.a);
    close(c.versoCliente.da);
}

} // namespace

// The mutex guards the requests, the flags and the callbacks. `coppie` is used without it, because
// while the proxy's thread runs no other thread touches the list; the destructor reads it after
// the join.
struct NVProxy::Stato {
    std::string host;
    int portaServer = 0;
    std::chrono::milliseconds ritardo{0};
    int ascolto = -1;
    std::list<Coppia> coppie;
    mutable std::mutex mutex;
    std::condition_variable cambiato;
    // `silenzio` is the state in force, while `silenziare` and `riprendere` are requests. ciclo()
    // clears a request once it has been carried out, and that is what the waiting callers look
    // for.
    bool silenzio = false;
    bool silenziare = false;
    bool riprendere = false;
    bool assenza = false;
    bool fermare = false;
    int aperte = 0;
    std::atomic<int> aperture{0};
    std::atomic<int> chiusure{0};
    // The statement whose answer is to be lost, and what follows it.
    std::string frammento;
    bool silenzioDopo = false;
    std::function<void()> dopo;
    bool persa = false;
    bool uccidere = false;
    bool tagliare = false;
    std::function<void(const std::string&)> osservatore;

    void accetta();
    int attesa() const;
    bool leggi(Verso& v);
    bool scrivi(Verso& v);
    void dopoSilenzio();
    void cercaFrammento(Coppia& c, size_t giaInCoda);
    void mostraInviati(const Coppia& c, size_t giaInCoda);
    void dopoConsegna();
    void dopoAssenza();
    static void taglia(Coppia& c);
};

NVProxy::NVProxy(const std::string& host, int porta, std::chrono::milliseconds ritardo) : stato(new Stato)
{
    stato->host = host;
    stato->portaServer = porta;
    stato->ritardo = ritardo;
    stato->ascolto = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    // The port is left at zero, so the system picks a free one, and getsockname() below tells
    // which.
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(stato->ascolto, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo) != 0 ||
        listen(stato->ascolto, 64) != 0)
        throw std::runtime_error("proxy: no port");
    socklen_t lunghezza = sizeof indirizzo;
    getsockname(stato->ascolto, reinterpret_cast<sockaddr*>(&indirizzo), &lunghezza);
    portaAscolto = ntohs(indirizzo.sin_port);
    nonBloccante(stato->ascolto);
    // Started last, because ciclo() uses the listening socket and the settings at once.
    filo = std::thread([this] { ciclo(); });
}

NVProxy::~NVProxy()
{
    {
        std::lock_guard<std::mutex> g(stato->mutex);
        stato->fermare = true;
    }
    // The sockets may be closed only after the join, as ciclo() works on them until it sees
    // `fermare`.
    filo.join();
    for (Coppia& c : stato->coppie) {
        if (c.versoServer.da >= 0)
            chiudiBrusco(c.versoServer.da);
        // A forgotten pair had its server socket closed in dopoAssenza(), under its other name,
        // versoCliente.da.
        if (c.versoServer.a >= 0 && !c.perduta)
            close(c.versoServer.a);
    }
    close(stato->ascolto);
}

// Returns once nothing more is read or written.
void NVProxy::silenzia()
{
    std::unique_lock<std::mutex> g(stato->mutex);
    stato->silenziare = true;
    // The wait releases the mutex so that ciclo() can take it. The request is cleared between two
    // passes, hence after the reads and writes of the previous one. Calling this from a callback
    // on the proxy's thread would wait for itself.
    stato->cambiato.wait(g, [this] { return !stato->silenziare; });
}

// Returns once the link is back, its dead connections sorted out.
void NVProxy::riprendi()
{
    std::unique_lock<std::mutex> g(stato->mutex);
    stato->riprendere = true;
    stato->cambiato.wait(g, [this] { return !stato->riprendere; });
}

void NVProxy::perdiRisposta(const std::string& frammento, bool silenzio, std::function<void()> dopo)
{
    std::lock_guard<std::mutex> g(stato->mutex);
    stato->frammento = frammento;
    stato->silenzioDopo = silenzio;
    stato->dopo = std::move(dopo);
    stato->persa = false;
    stato->uccidere = false;
    stato->tagliare = false;
}

void NVProxy::uccidiRisposta(const std::string& frammento)
{
    perdiRisposta(frammento);
    // Locked only now because perdiRisposta() takes the same mutex, which is not recursive, and it
    // resets `uccidere`, so the flag must be set after it.
    std::lock_guard<std::mutex> g(stato->mutex);
    stato->uccidere = true;
}

void NVProxy::tagliaDopo(const std::string& frammento, std::function<void()> dopo)
{
    perdiRisposta(frammento, false, std::move(dopo));
    std::lock_guard<std::mutex> g(stato->mutex);
    stato->tagliare = true;
}

void NVProxy::osserva(std::function<void(const std::string&)> osservatore)
{
    std::lock_guard<std::mutex> g(stato->mutex);
    stato->osservatore = std::move(osservatore);
}

bool NVProxy::rispostaPersa() const
{
    std::lock_guard<std::mutex> g(stato->mutex);
    return stato->persa;
}

// Among the pieces read from the client since `giaInCoda`, the statement
// awaited: its connection turns mute once it has been forwarded.
void NVProxy::Stato::cercaFrammento(Coppia& c, size_t giaInCoda)
{
    std::lock_guard<std::mutex> g(mutex);
    // An empty text means that nothing is awaited; the search would otherwise match the first
    // bytes to come.
    if (frammento.empty())
        return;
    for (size_t i = giaInCoda; i < c.versoServer.coda.size(); ++i) {
        const std::vector<char>& dati = c.versoServer.coda[i].dati;
        // Each piece is searched alone, so the text must lie within the bytes of one read.
        if (std::search(dati.begin(), dati.end(), frammento.begin(), frammento.end()) != dati.end()) {
            c.muta = true;
            c.uccisa = uccidere;
            c.tagliata = tagliare;
            // The request moves onto the connection and is cleared here, so it serves one
            // statement on one connection.
            uccidere = false;
            tagliare = false;
            frammento.clear();
            return;
        }
    }
}

// The pieces read from the client since `giaInCoda`, to the observer.
void NVProxy::Stato::mostraInviati(const Coppia& c, size_t giaInCoda)
{
    std::function<void(const std::string&)> vede;
    {
        std::lock_guard<std::mutex> g(mutex);
        // Copied so that the observer runs without the mutex and may itself call methods that lock
        // it, such as rispostaPersa().
        vede = osservatore;
    }
    if (!vede)
        return;
    for (size_t i = giaInCoda; i < c.versoServer.coda.size(); ++i) {
        const std::vector<char>& dati = c.versoServer.coda[i].dati;
        // The end of the client's stream is a piece without data, and is shown as an empty string.
        vede(std::string(dati.begin(), dati.end()));
    }
}

// The client end meets a reset; the server's stays open, unheard.
void NVProxy::Stato::taglia(Coppia& c)
{
    chiudiBrusco(c.versoServer.da);
    // -1 tells ciclo() and the destructor that this end is already closed.
    c.versoServer.da = -1;
    c.versoServer.coda.clear();
    c.versoCliente.coda.clear();
    c.orfana = true;
}

// The statement has been handed to the server.
void NVProxy::Stato::dopoConsegna()
{
    std::function<void()> azione;
    {
        std::lock_guard<std::mutex> g(mutex);
        persa = true;
        silenzio = silenzio || silenzioDopo;
        // Taken out under the mutex and run outside it, so the action runs once and may call
        // methods that lock. `persa` is already true by then.
        azione = std::move(dopo);
        dopo = nullptr;
    }
    if (azione)
        azione();
}

void NVProxy::riprendiDopoAssenza()
{
    std::unique_lock<std::mutex> g(stato->mutex);
    stato->riprendere = true;
    stato->assenza = true;
    stato->cambiato.wait(g, [this] { return !stato->riprendere; });
}

int NVProxy::chiusureDalServer() const
{
    return stato->chiusure;
}

int NVProxy::connessioni() const
{
    std::lock_guard<std::mutex> g(stato->mutex);
    return stato->aperte;
}

int NVProxy::aperture() const
{
    return stato->aperture;
}

void NVProxy::Stato::accetta()
{
    for (;;) {
        const int cliente = ::accept(ascolto, nullptr, nullptr);
        if (cliente < 0)
            return;
        // Counted before anything can fail, so clients turned away below are included.
        ++aperture;
        // A client may have connected and given up while the link was silent, waiting in the
        // listening queue; the server is not contacted for it.
        if (resettato(cliente)) {
            close(cliente);
            continue;
        }
        const int server = collega(host, portaServer);
        if (server < 0) {
            // The client's connect() has already succeeded against the proxy, so an unreachable
            // server shows up as a reset.
            chiudiBrusco(cliente);
            continue;
        }
        nonBloccante(cliente);
        Coppia c;
        c.versoServer.da = cliente;
        c.versoServer.a = server;
        c.versoCliente.da = server;
        c.versoCliente.a = cliente;
        c.versoCliente.alCliente = true;
        coppie.push_back(std::move(c));
    }
}

// Milliseconds until the first piece falls due, at most a few, so that a
// change of state is seen soon.
int NVProxy::Stato::attesa() const
{
    constexpr int massima = 10;
    // The limit acts as a first due time: a piece due in 50 ms still gives at most 10, one due in
    // 3 gives at most 3, and one overdue gives 0.
    Orologio::time_point prima = Orologio::now() + std::chrono::milliseconds(massima);
    for (const Coppia& c : coppie)
        for (const Verso* v : {&c.versoServer, &c.versoCliente})
            if (!v->coda.empty())
                prima = std::min(prima, v->coda.front().quando);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(prima - Orologio::now()).count();
    return static_cast<int>(std::max<long long>(0, ms));
}

// Reads what has arrived; false when the source reset.
bool NVProxy::Stato::leggi(Verso& v)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(v.da, buffer, sizeof buffer, 0);
        if (n > 0) {
            v.coda.push_back({Orologio::now() + ritardo, std::vector<char>(buffer, buffer + n), false});
            continue;
        }
        if (n == 0) {
            v.finito = true;
            v.coda.push_back({Orologio::now() + ritardo, {}, true});
            return true;
        }
        // Having nothing more to read for now is the normal way out; other errors count as a
        // reset.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

// Writes what is due; false when the destination reset.
bool NVProxy::Stato::scrivi(Verso& v)
{
    const Orologio::time_point adesso = Orologio::now();
    while (!v.coda.empty() && v.coda.front().quando <= adesso) {
        Pezzo& p = v.coda.front();
        if (p.fine) {
            // Closes the writing side only, so the opposite direction can still deliver what
            // remains.
            shutdown(v.a, SHUT_WR);
            // After the end, recv() returns 0 again on later passes and queues further end pieces;
            // the flag keeps the count at one per connection.
            if (v.alCliente && !v.chiusuraPassata)
                ++chiusure;
            v.chiusuraPassata = true;
            v.coda.pop_front();
            continue;
        }
        const ssize_t n = ::send(v.a, p.dati.data(), p.dati.size(), MSG_NOSIGNAL);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK;
        // A partial write leaves the rest at the front of the queue, so the order of the bytes
        // holds and the next pass goes on from there.
        p.dati.erase(p.dati.begin(), p.dati.begin() + n);
        if (!p.dati.empty())
            return true;
        v.coda.pop_front();
    }
    return true;
}

// The link is back: a client that reset meanwhile never reached the server.
void NVProxy::Stato::dopoSilenzio()
{
    // ciclo() calls this with the mutex held, so it must not lock. The server's socket is left
    // open on purpose, and its answers are dropped from now on.
    for (Coppia& c : coppie) {
        if (c.orfana || !resettato(c.versoServer.da))
            continue;
        close(c.versoServer.da);
        c.versoServer.da = -1;
        c.versoServer.coda.clear();
        c.versoCliente.coda.clear();
        c.orfana = true;
    }
}

// Connections whose server end closed during the absence are forgotten
// there: nothing of that close reaches the client.
void NVProxy::Stato::dopoAssenza()
{
    for (Coppia& c : coppie) {
        // POLLRDHUP reports that the server closed its side, without reading any data. A pair
        // forgotten earlier has -1 here, which poll() ignores.
        pollfd p{c.versoCliente.da, POLLRDHUP, 0};
        if (c.orfana || poll(&p, 1, 0) <= 0)
            continue;
        chiudiBrusco(c.versoCliente.da);
        c.versoCliente.da = -1;
        c.versoCliente.finito = true;
        c.versoCliente.coda.clear();
        c.versoServer.coda.clear();
        c.perduta = true;
    }
}

void NVProxy::ciclo()
{
    Stato& s = *stato;
    for (;;) {
        bool silenzio = false;
        {
            std::lock_guard<std::mutex> g(s.mutex);
            if (s.fermare)
                return;
            if (s.silenziare) {
                s.silenzio = true;
                s.silenziare = false;
                s.cambiato.notify_all();
            }
            if (s.riprendere) {
                // Runs before dopoAssenza(), which skips the pairs orphaned here.
                s.dopoSilenzio();
                if (s.assenza)
                    s.dopoAssenza();
                s.assenza = false;
                s.silenzio = false;
                s.riprendere = false;
                s.cambiato.notify_all();
            }
            silenzio = s.silenzio;
            // Counted afresh on each pass, so connessioni() can lag by one. Forgotten pairs count,
            // as their client end is still open.
            s.aperte = 0;
            for (const Coppia& c : s.coppie)
                s.aperte += c.orfana ? 0 : 1;
        }
        // Nothing is accepted or read during silence: new clients and data wait in the system's
        // buffers.
        if (silenzio) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        std::vector<pollfd> attese{{s.ascolto, POLLIN, 0}};
        for (Coppia& c : s.coppie) {
            // A stream that has ended stays readable, so polling it would make poll() return at
            // once on every pass.
            if (!c.orfana && !c.versoServer.finito)
                attese.push_back({c.versoServer.da, POLLIN, 0});
            if (!c.versoCliente.finito && !c.perduta)
                attese.push_back({c.versoCliente.da, POLLIN, 0});
        }
        poll(attese.data(), attese.size(), s.attesa());
        s.accetta();
        for (auto it = s.coppie.begin(); it != s.coppie.end();) {
            Coppia& c = *it;
            if (c.perduta) {
                // Whatever the client sends meets a reset.
                if (!s.leggi(c.versoServer) || !c.versoServer.coda.empty()) {
                    chiudiBrusco(c.versoServer.da);
                    it = s.coppie.erase(it);
                } else {
                    ++it;
                }
                continue;
            }
            bool viva = true;
            // Noted before the search, so that the delivery step below runs only on the pass that
            // finds the statement.
            const bool giaMuta = c.muta;
            if (!c.orfana) {
                const size_t inCoda = c.versoServer.coda.size();
                viva = s.leggi(c.versoServer);
                // The observer comes before scrivi(), which removes from the queue what it sends.
                s.mostraInviati(c, inCoda);
                if (!giaMuta)
                    s.cercaFrammento(c, inCoda);
                viva = viva && s.scrivi(c.versoServer);
            }
            if (c.muta && !giaMuta)
                s.dopoConsegna();
            // An empty queue means that the whole statement has been handed to the system, so the
            // cut cannot lose part of it.
            if (c.tagliata && !c.orfana && c.versoServer.coda.empty())
                Stato::taglia(c);
            // Read even when the answer is to be dropped, so that the server does not block on a
            // full connection and its close is noticed.
            const bool dalServer = s.leggi(c.versoCliente);
            if (c.uccisa && !c.versoCliente.coda.empty()) {
                rispondiUccisa(c);
                it = s.coppie.erase(it);
                continue;
            }
            if (c.orfana || c.muta)
                c.versoCliente.coda.clear();
            else
                viva = viva && dalServer && s.scrivi(c.versoCliente);
            // Both streams must have ended and been passed on; a connection closed on one side
            // only lives on.
            const bool finita = c.versoServer.finito && c.versoCliente.finito && c.versoServer.coda.empty() &&
                                c.versoCliente.coda.empty();
            if (!viva || finita || (c.orfana && c.versoCliente.finito)) {
                if (c.versoServer.da >= 0)
                    chiudiBrusco(c.versoServer.da);
                chiudiBrusco(c.versoCliente.da);
                it = s.coppie.erase(it);
            } else {
                ++it;
            }
        }
    }
}
