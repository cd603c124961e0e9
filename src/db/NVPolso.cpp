#include "NVPolso.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>

namespace {

// The moment of the last turn as a count of the clock; zero while no loop
// is followed. Written by the window's thread, read by the heartbeat's.
std::atomic<NVPolso::Orologio::rep> ultimoGiro{0};

void batti()
{
    ultimoGiro.store(NVPolso::Orologio::now().time_since_epoch().count());
}

} // namespace

void NVPolso::segui()
{
    if (ultimoGiro.load() != 0)
        return;
    batti();
    auto* giro = new QTimer(QCoreApplication::instance());
    giro->setInterval(1000);
    QObject::connect(giro, &QTimer::timeout, giro, &batti);
    giro->start();
}

NVPolso::Orologio::duration NVPolso::fermo()
{
    const Orologio::rep giro = ultimoGiro.load();
    if (giro == 0)
        return Orologio::duration::zero();
    return Orologio::now() - Orologio::time_point(Orologio::duration(giro));
}

bool NVPolso::isVivo()
{
    return fermo() < std::chrono::seconds(secondiFermo);
}
