#include "app/TickHub.h"

#include <QTest>

#include <map>

// The program's one tick on a clock the test moves: who leads, who rides, and which aims of a rider
// are kept.
class TestTickHub : public QObject
{
    Q_OBJECT

    struct Client
    {
        int id = 0;
        int ticks = 0;
        bool counting = false;
        int dueInMs = -1; // the countdown is due this far ahead of the clock; -1: none
    };

    qint64 clock = 0;
    std::unique_ptr<TickHub> hub;
    std::map<int, Client> clients; // by number, 1 first

    Client& make(int number)
    {
        Client& c = clients[number];
        c.id = hub->add([&c] { ++c.ticks; }, [&c](int ms) { return c.dueInMs >= 0 && c.dueInMs <= ms + 3; },
                        [&c] { return c.counting; });
        hub->setEnabled(c.id, true);
        return c;
    }
    // The clock moves on to the hub's next tick, which fires.
    void nextTick()
    {
        QVERIFY(hub->timer().isActive());
        clock += hub->timer().interval();
        hub->fired();
    }
    QList<int> ticks() const
    {
        QList<int> counts;
        for (const auto& [number, c] : clients)
            counts << c.ticks;
        return counts;
    }

private slots:
    void init()
    {
        clock = 5000;
        clients.clear();
        hub = std::make_unique<TickHub>([this] { return clock; });
    }
    void cleanup() { hub.reset(); }

    void oneWindow_tickedEachPeriod_orWhereItAims()
    {
        Client& a = make(1);
        QCOMPARE(hub->timer().interval(), TickHub::kPeriodMs);
        nextTick();
        QCOMPARE(a.ticks, 1);
        hub->aim(a.id, 300);
        QCOMPARE(hub->timer().interval(), 300);
        nextTick();
        QCOMPARE(a.ticks, 2);
        QCOMPARE(hub->timer().interval(), TickHub::kPeriodMs);
        hub->setEnabled(a.id, false);
        QVERIFY(!hub->timer().isActive());
        QVERIFY(!hub->isEnabled(a.id));
    }

    void severalWindows_rideTheLeadersTick_oneWakeUpForAll()
    {
        Client& a = make(1);
        Client& b = make(2);
        Client& c = make(3);
        hub->aim(b.id, 400); // a rider's second: it waits for the leader's tick
        QCOMPARE(hub->timer().interval(), TickHub::kPeriodMs);
        for (int i = 0; i < 5; ++i)
            nextTick();
        QCOMPARE(ticks(), (QList<int>{5, 5, 5}));
        QCOMPARE(clock, 10000); // five wake-ups in five seconds
        Q_UNUSED(a);
        Q_UNUSED(c);
    }

    void aRidersDueMoment_getsAWakeUpOfItsOwn()
    {
        Client& a = make(1);
        Client& b = make(2);
        b.counting = a.counting = true;
        b.dueInMs = 250;
        hub->aim(b.id, 250);
        QCOMPARE(hub->timer().interval(), 250);
        nextTick();
        QCOMPARE(ticks(), (QList<int>{0, 1}));  // the rider alone, on its moment
        QCOMPARE(hub->timer().interval(), 750); // then the leader's period goes on
        nextTick();
        QCOMPARE(ticks(), (QList<int>{1, 2}));
    }

    void theFirstCountingWindowLeads_anIdleOneRides()
    {
        Client& a = make(1); // idle: shows the clock
        Client& b = make(2);
        nextTick();
        b.counting = true;
        hub->aim(b.id, 600); // its seconds turn 600 ms from now: the tick follows them
        QCOMPARE(hub->timer().interval(), 600);
        hub->aim(a.id, 100); // the idle window's aims no longer count
        QCOMPARE(hub->timer().interval(), 600);
        nextTick();
        QCOMPARE(ticks(), (QList<int>{2, 2}));
        // It stops counting: the first window leads again, from the same tick.
        b.counting = false;
        nextTick();
        QCOMPARE(ticks(), (QList<int>{3, 3}));
        QCOMPARE(hub->timer().interval(), TickHub::kPeriodMs);
    }

    void aRemovedWindow_isNoLongerTicked()
    {
        make(1);
        Client& b = make(2);
        hub->remove(b.id);
        nextTick();
        QCOMPARE(ticks(), (QList<int>{1, 0}));
        hub->stop();
        QVERIFY(!hub->timer().isActive());
    }
};

QTEST_GUILESS_MAIN(TestTickHub)
#include "TestTickHub.moc"
