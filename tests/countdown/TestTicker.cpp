#include "countdown/Ticker.h"
#include "fakes/FakeClock.h"

#include <QTest>

#include <map>

// The program's one tick on a clock the test moves: who leads, who rides, and which aims of a rider
// are kept.
class TestTicker : public QObject
{
    Q_OBJECT

    struct Client
    {
        int id = 0;
        int ticks = 0;
        bool counting = false;
        int dueInMs = -1; // the countdown is due this far ahead of the clock; -1: none
    };

    FakeClock clock;
    std::unique_ptr<Ticker> hub;
    std::map<int, Client> clients; // by number, 1 first

    Client& make(int number)
    {
        Client& c = clients[number];
        c.id = hub->add([&c] { ++c.ticks; }, [&c](int ms) { return c.dueInMs >= 0 && c.dueInMs <= ms + 3; },
                        [&c] { return c.counting; });
        hub->setEnabled(c.id, true);
        return c;
    }
    // The clock moves on to the next tick, which fires.
    void nextTick() { QVERIFY(clock.advanceToNextWakeUp()); }
    // When the next tick is due, from now; -1 for none.
    int interval() const { return hub->nextInMs(); }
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
        clock.reset();
        clients.clear();
        hub = std::make_unique<Ticker>(clock);
    }
    void cleanup() { hub.reset(); }

    void oneWindow_tickedEachPeriod_orWhereItAims()
    {
        Client& a = make(1);
        QCOMPARE(interval(), Ticker::kPeriodMs);
        nextTick();
        QCOMPARE(a.ticks, 1);
        hub->aim(a.id, 300);
        QCOMPARE(interval(), 300);
        nextTick();
        QCOMPARE(a.ticks, 2);
        QCOMPARE(interval(), Ticker::kPeriodMs);
        hub->setEnabled(a.id, false);
        QCOMPARE(interval(), -1);
        QCOMPARE(clock.nextWakeUp(), -1);
        QVERIFY(!hub->isEnabled(a.id));
    }

    void severalWindows_rideTheLeadersTick_oneWakeUpForAll()
    {
        Client& a = make(1);
        Client& b = make(2);
        Client& c = make(3);
        hub->aim(b.id, 400); // a rider's second: it waits for the leader's tick
        QCOMPARE(interval(), Ticker::kPeriodMs);
        for (int i = 0; i < 5; ++i)
            nextTick();
        QCOMPARE(ticks(), (QList<int>{5, 5, 5}));
        QCOMPARE(clock.steady, 1005000); // five wake-ups in five seconds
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
        QCOMPARE(interval(), 250);
        nextTick();
        QCOMPARE(ticks(), (QList<int>{0, 1})); // the rider alone, on its moment
        QCOMPARE(interval(), 750);             // then the leader's period goes on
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
        QCOMPARE(interval(), 600);
        hub->aim(a.id, 100); // the idle window's aims no longer count
        QCOMPARE(interval(), 600);
        nextTick();
        QCOMPARE(ticks(), (QList<int>{2, 2}));
        // It stops counting: the first window leads again, from the same tick.
        b.counting = false;
        nextTick();
        QCOMPARE(ticks(), (QList<int>{3, 3}));
        QCOMPARE(interval(), Ticker::kPeriodMs);
    }

    void aRemovedWindow_isNoLongerTicked()
    {
        make(1);
        Client& b = make(2);
        hub->remove(b.id);
        nextTick();
        QCOMPARE(ticks(), (QList<int>{1, 0}));
        hub->stop();
        QCOMPARE(interval(), -1);
        QCOMPARE(clock.nextWakeUp(), -1);
    }

    void aroundTicks_runBeforeTheFirstDueClient_andAfterTheLast()
    {
        QStringList order;
        hub->setAroundTicks([&] { order << QStringLiteral("before"); }, [&] { order << QStringLiteral("after"); });
        bool closeSecond = false;
        int second = 0;
        const int first = hub->add(
            [&] {
                order << QStringLiteral("1");
                if (closeSecond)
                    hub->remove(second);
            },
            [](int) { return false; });
        second = hub->add([&] { order << QStringLiteral("2"); }, [](int) { return false; });
        hub->setEnabled(first, true);
        hub->setEnabled(second, true);

        nextTick();
        QCOMPARE(order, QStringList({"before", "1", "2", "after"}));
        // A tick that closes another window still ends with the after.
        order.clear();
        closeSecond = true;
        nextTick();
        QCOMPARE(order, QStringList({"before", "1", "after"}));
    }
};

QTEST_GUILESS_MAIN(TestTicker)
#include "TestTicker.moc"
