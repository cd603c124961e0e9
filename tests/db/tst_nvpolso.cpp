#include "NVPolso.h"

#include <QTest>
#include <thread>

// The pulse of the window's thread, which the heartbeat asks before each
// round: still while the thread is blocked, beating again as soon as its
// event loop turns, and alive in a program that follows no loop.
class TstNVPolso : public QObject
{
    Q_OBJECT

private slots:
    void vivoSenzaFinestra();
    void segueIlCiclo();
};

using namespace std::chrono_literals;

void TstNVPolso::vivoSenzaFinestra()
{
    std::this_thread::sleep_for(1500ms);
    QVERIFY(NVPolso::fermo() == NVPolso::Orologio::duration::zero());
    QVERIFY(NVPolso::isVivo());
}

void TstNVPolso::segueIlCiclo()
{
    NVPolso::segui();
    QVERIFY(NVPolso::fermo() < 1s);
    // The thread blocked: no turn is marked, however long.
    std::this_thread::sleep_for(2500ms);
    QVERIFY(NVPolso::fermo() >= 2500ms);
    QVERIFY(NVPolso::isVivo());
    // Following again changes nothing.
    NVPolso::segui();
    QVERIFY(NVPolso::fermo() >= 2500ms);
    // The loop turns: marked within a second.
    QTRY_VERIFY_WITH_TIMEOUT(NVPolso::fermo() < 200ms, 5000);
}

QTEST_MAIN(TstNVPolso)
#include "tst_nvpolso.moc"
