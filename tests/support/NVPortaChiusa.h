#pragma once

#include <QByteArray>

// A loopback port where nothing listens: a socket bound on every address
// without listening, so a connection there is refused at once and no other
// program can take the port meanwhile. While it lives it is also the port
// of the default settings, so a test of the first start never reaches a
// server on the machine's usual port.
class NVPortaChiusa
{
public:
    NVPortaChiusa();
    ~NVPortaChiusa();
    NVPortaChiusa(const NVPortaChiusa&) = delete;
    NVPortaChiusa& operator=(const NVPortaChiusa&) = delete;

    QByteArray numero() const { return porta; }

private:
    int presa = -1;
    QByteArray porta;
};
