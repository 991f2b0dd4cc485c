#include "app/TaskbarProgress.h"
#include "countdown/Countdown.h"
#include "countdown/Ticker.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCountdownServices.h"
#include "fakes/Settings.h"

#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(TaskbarProgressState)

// What a timer window's task-bar button is told of its countdown, which runs by the fake clock with
// fake sounds: each change once, the part passed at whole percentages.
class TestTaskbarProgress : public QObject
{
    Q_OBJECT

    struct Shown
    {
        TaskbarProgressState state;
        int percent;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    FakeClock clock;
    std::unique_ptr<TestSettings> files;
    std::unique_ptr<Ticker> ticker;
    FakeCountdownServices services;
    std::unique_ptr<Countdown> countdown;
    std::unique_ptr<TaskbarProgress> progress;
    QList<Shown> shown;

    void tick(int seconds = 1)
    {
        for (int i = 0; i < seconds; ++i)
            clock.advance(1000);
    }
    QList<Shown> take() { return std::exchange(shown, {}); }

private slots:
    void init()
    {
        clock.reset();
        files = std::make_unique<TestSettings>();
        QVERIFY(files->write({}));
        ticker = std::make_unique<Ticker>(clock);
        services = FakeCountdownServices();
        countdown = std::make_unique<Countdown>(*ticker, clock, files->settings);
        countdown->setServices(&services);
        shown.clear();
        progress = std::make_unique<TaskbarProgress>(*countdown, [this](TaskbarProgressState state, int percent) {
            shown << Shown{state, percent};
        });
    }
    void cleanup()
    {
        progress.reset();
        countdown.reset();
        ticker.reset();
    }

    // A window that never counts never reaches the task bar.
    void idle_showsNothing_andTellsNothing()
    {
        tick(5);
        QCOMPARE(take(), QList<Shown>());
        QCOMPARE(progress->state(), TaskbarProgressState::None);
    }

    // Counting fills the bar by whole percentages; held it turns paused at the same part; its alarm
    // turns it red and full; answered, the bar goes.
    void countdown_fillsTheBar_pausedWhileHeld_redAtItsAlarm()
    {
        QVERIFY(countdown->start(200));
        QCOMPARE(take(), (QList<Shown>{{TaskbarProgressState::Normal, 0}}));
        tick(10);
        QList<Shown> expected;
        for (int percent = 1; percent <= 5; ++percent)
            expected << Shown{TaskbarProgressState::Normal, percent};
        QCOMPARE(take(), expected);

        QCOMPARE(countdown->pause(), Refusal::None);
        tick(20);
        QCOMPARE(countdown->resume(), Refusal::None);
        QCOMPARE(take(), (QList<Shown>{{TaskbarProgressState::Paused, 5}, {TaskbarProgressState::Normal, 5}}));

        tick(190);
        QVERIFY(countdown->alarmShowing());
        QCOMPARE(shown.size(), 95); // 6 to 99, then the alarm
        QCOMPARE(shown.constLast(), (Shown{TaskbarProgressState::Error, 100}));
        take();
        countdown->acknowledgeAlarm();
        QCOMPARE(take(), (QList<Shown>{{TaskbarProgressState::None, 0}}));
    }

    // With Repeat Alarm the next round counts under the alarm: the bar stays red until it is answered.
    void repeat_staysRedUntilTheAlarmIsAnswered()
    {
        countdown->setRepeat(true);
        QVERIFY(countdown->start(10));
        tick(10);
        QCOMPARE(countdown->state(), CountdownState::Counting);
        QCOMPARE(take().constLast(), (Shown{TaskbarProgressState::Error, 100}));
        tick(3);
        QCOMPARE(take(), QList<Shown>());
        countdown->acknowledgeAlarm();
        QCOMPARE(take(), (QList<Shown>{{TaskbarProgressState::Normal, 30}}));
        countdown->clear();
        QCOMPARE(take(), (QList<Shown>{{TaskbarProgressState::None, 0}}));
    }
};

QTEST_GUILESS_MAIN(TestTaskbarProgress)
#include "TestTaskbarProgress.moc"
