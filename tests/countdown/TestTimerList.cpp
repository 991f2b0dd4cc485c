/*
 * Tests the list of open timers against a fake clock, so no case waits for real time. Each case
 * starts with a new settings store, ticker and list, built in that order because the list is made
 * from the other two. The cases open, remove and start timers, then ask the list for its numbers,
 * its first timer and its soonest one. A removed timer passes to the caller, who can still read
 * it.
 */
#include "countdown/Ticker.h"
#include "countdown/TimerList.h"
#include "fakes/FakeClock.h"
#include "fakes/Settings.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The list of open timers: their numbers, which one is first, and which one the tray shows.
class TestTimerList : public QObject
{
    Q_OBJECT

    FakeClock clock;
    std::unique_ptr<TestSettings> files;
    std::unique_ptr<Ticker> ticker;
    std::unique_ptr<TimerList> timers;

    // The numbers come in the list's own order, which is the order of opening and not sorted.
    QList<int> numbers() const
    {
        QList<int> all;
        for (const Timer* t : timers->timers())
            all << t->number();
        return all;
    }

private slots:
    void init()
    {
        clock.reset();
        files = std::make_unique<TestSettings>();
        QVERIFY(files->write({}));
        ticker = std::make_unique<Ticker>(clock);
        timers = std::make_unique<TimerList>(*ticker, clock, files->settings);
    }
    void cleanup()
    {
        // The list goes before the ticker it was built on.
        timers.reset();
        ticker.reset();
    }

    void numbers_lowestFree_orTheOneAskedFor_firstIsTheFirstOpen()
    {
        QSignalSpy added(timers.get(), &TimerList::timerAdded);
        QSignalSpy removed(timers.get(), &TimerList::timerRemoved);
        Timer& one = timers->open();
        Timer& two = timers->open(QStringLiteral("Oven"));
        QCOMPARE(numbers(), (QList<int>{1, 2}));
        QCOMPARE(two.name(), QStringLiteral("Oven"));
        QCOMPARE(timers->open(QString(), 7).number(), 7); // a restart's own number
        QCOMPARE(timers->open(QString(), 2).number(), 3); // taken: the lowest free one
        QCOMPARE(added.size(), 4);
        QCOMPARE(timers->first(), &one);

        std::unique_ptr<Timer> gone = timers->remove(one);
        QCOMPARE(gone.get(), &one);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed[0][0].value<Timer*>(), &one);
        QCOMPARE(timers->first(), &two); // the first one open
        QCOMPARE(timers->find(1), nullptr);
        QCOMPARE(timers->open().number(), 1);
        // The freed 1 is given out again, but its timer stands last, since a new timer joins the
        // end whatever its number.
        QCOMPARE(numbers(), (QList<int>{2, 7, 3, 1}));
        QCOMPARE(timers->remove(*gone), nullptr); // not open: nothing happens
    }

    void aRemovedTimersCountdown_ticksNoMore()
    {
        Timer& one = timers->open();
        QVERIFY(one.countdown().start(5));
        std::unique_ptr<Timer> gone = timers->remove(one);
        QCOMPARE(clock.nextWakeUp(), -1);
        clock.advance(10000);
        // A start of 5 reads 4 at once, so 4 after ten seconds means that the count stood still.
        QCOMPARE(gone->countdown().secondsLeft(), 4); // no tick came
    }

    void soonest_theCountdownDueFirst_elseTheFirstHeld()
    {
        Timer& a = timers->open();
        Timer& b = timers->open();
        Timer& c = timers->open();
        QCOMPARE(timers->soonest(), nullptr);
        QVERIFY(c.countdown().start(300));
        QCOMPARE(timers->soonest(), &c);
        QVERIFY(b.countdown().start(60));
        QCOMPARE(timers->soonest(), &b);
        QCOMPARE(b.countdown().pause(), Refusal::None);
        QCOMPARE(timers->soonest(), &c);
        c.countdown().clear();
        QCOMPARE(timers->soonest(), &b); // held
        QVERIFY(a.countdown().start(600));
        // A counting timer goes before a held one, even with 600 seconds against less than 60.
        QCOMPARE(timers->soonest(), &a);
    }
};

QTEST_GUILESS_MAIN(TestTimerList)
#include "TestTimerList.moc"
