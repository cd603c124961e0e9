#include "NVPolso.h"
#include "NVTestAiuti.h"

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

// Before any loop is followed (the slots run in order) the pulse is not
// measured from some moment long past: nothing stands still.
void TstNVPolso::vivoSenzaFinestra()
{
    QVERIFY(NVPolso::fermo() == NVPolso::Orologio::duration::zero());
    QVERIFY(NVPolso::isVivo());
}

void TstNVPolso::segueIlCiclo()
{
    const auto prima = NVPolso::Orologio::now();
    NVPolso::segui();
    // Following marks a turn at once.
    const auto fermo = NVPolso::fermo();
    QVERIFY(fermo <= NVPolso::Orologio::now() - prima);
    // The thread blocked: no turn is marked, however long.
    std::this_thread::sleep_for(2500ms);
    QVERIFY(NVPolso::fermo() >= 2500ms);
    QVERIFY(NVPolso::isVivo());
    // Following again changes nothing.
    NVPolso::segui();
    QVERIFY(NVPolso::fermo() >= 2500ms);
    // The loop turns: marked again.
    QTRY_VERIFY_WITH_TIMEOUT(NVPolso::fermo() < 200ms, NVTest::limiteEvento);
}

QTEST_MAIN(TstNVPolso)
#include "tst_nvpolso.moc"
