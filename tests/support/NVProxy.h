#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// A TCP link between the program and its server, in the test's own process:
// it forwards both ways, optionally delays each direction, and can go silent
// the way a pulled cable or a VPN that stops forwarding does: nothing is
// delivered, nothing is closed, no error is seen at either end.
//
// When the link comes back, what a real link would do follows: a client
// that reset its connection meanwhile (the program gave up on it) had its
// unsent statements thrown away, and its reset never reached the server:
// the server keeps that session open with whatever it held, until the
// session's own bound on silence ends it. A client that closed gracefully has
// its pending data and its close delivered then.
class NVProxy
{
public:
    NVProxy(const std::string& host, int porta, std::chrono::milliseconds ritardo = std::chrono::milliseconds(0));
    ~NVProxy();
    NVProxy(const NVProxy&) = delete;
    NVProxy& operator=(const NVProxy&) = delete;

    // The loopback port the program connects to.
    int porta() const { return portaAscolto; }
    // The link goes silent / comes back.
    void silenzia();
    void riprendi();
    // The link comes back after a long absence: the server has meanwhile
    // ended the sessions it saw silent (its bound on silence, KILL) and forgotten them,
    // and their close never reached the client. The client learns it only
    // when it next sends on such a connection: the server's end answers with
    // a reset.
    void riprendiDopoAssenza();
    // Connections whose client end is open.
    int connessioni() const;
    // Connections the program has opened through the link so far, whatever
    // became of them. One is counted before the program hears the server's
    // greeting on it.
    int aperture() const;
    // How many closes of the server's end have been passed on to the client
    // (a session the server ended while it was idle).
    int chiusureDalServer() const;
    // The next statement whose text holds `frammento` reaches the server,
    // and its answer never reaches the program: its connection delivers
    // nothing more to the program, which gives up on it (the proxy then
    // closes it at both ends), while new connections work. `silenzio`: the
    // whole link goes silent at that moment instead, as silenzia() does.
    // `dopo`, when given, runs on the proxy's thread once the statement has
    // been delivered (e.g. to stop the server).
    void perdiRisposta(const std::string& frammento, bool silenzio = false, std::function<void()> dopo = {});
    // True once that statement has passed.
    bool rispostaPersa() const;
    // The next statement whose text holds `frammento` reaches the server,
    // then the link breaks at the program's end, as when a router on the way
    // restarts: the program's connection is reset at once, while the
    // server's end stays open, unheard, and its session goes on with the
    // statement. `dopo`, when given, runs on the proxy's thread once the
    // statement has been delivered, before the link breaks (e.g. to wait
    // until the server runs it).
    void tagliaDopo(const std::string& frammento, std::function<void()> dopo = {});
    // The next statement whose text holds `frammento` runs on the server,
    // and once the server has answered, the program is told instead that
    // its session was killed (the server's own error 1927, "Connection was
    // killed") and the connection closes: what a workstation sees when a
    // KILL from elsewhere ends its session just as the statement is done.
    void uccidiRisposta(const std::string& frammento);
    // From now on `osservatore` is shown what the program sends, as it
    // arrives and before it is forwarded, on the proxy's thread.
    void osserva(std::function<void(const std::string& inviato)> osservatore);

private:
    struct Stato;
    void ciclo();

    int portaAscolto = 0;
    std::unique_ptr<Stato> stato;
    std::thread filo;
};
