/*
 * Reserves a port by binding without ever calling listen(), and makes it the default port until
 * destruction.
 */
#include "NVPortaChiusa.h"

#include "NVImpostazioni.h"

#include <QtGlobal>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

NVPortaChiusa::NVPortaChiusa()
{
    presa = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t lunghezza = sizeof(indirizzo);
    // The port was left at 0, so bind() picks a free one and getsockname() tells which.
    if (presa < 0 || ::bind(presa, reinterpret_cast<sockaddr*>(&indirizzo), sizeof(indirizzo)) != 0 ||
        ::getsockname(presa, reinterpret_cast<sockaddr*>(&indirizzo), &lunghezza) != 0)
        qFatal("cannot reserve a closed port");
    porta = QByteArray::number(ntohs(indirizzo.sin_port));
    NVImpostazioni::impostaPortaPredefinita(porta);
}

NVPortaChiusa::~NVPortaChiusa()
{
    // The default is cleared first, while the port is still held.
    NVImpostazioni::impostaPortaPredefinita({});
    ::close(presa);
}
