#include "common/AppPaths.h"
#include "control/CommandLine.h"
#include "control/TimerCommands.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCountdownServices.h"
#include "fakes/FakeCountdownView.h"

#include <QTest>

#include <deque>
#include <memory>

// The commands that later starts hand over, carried out on real countdowns with fake windows: what
// each prints and the status it ends with, as the command line promises them.
class TestCommandRunner : public QObject
{
    Q_OBJECT

    // A timer window as the commands see it: a countdown over a fake view, and how often it came forward.
    struct Window
    {
        FakeCountdownView view;
        FakeCountdownServices services;
        TChannels channels;
        std::unique_ptr<CountdownController> controller;
        int number = 0;
        QString name;
        int raised = 0;
    };

    TQuickTaskList tasks;
    FakeClock clock;
    std::deque<Window> windows; // addresses stay put as windows open
    std::unique_ptr<control::CommandRunner> runner;

    Window& open(const QString& name = QString())
    {
        Window& w = windows.emplace_back();
        w.controller = std::make_unique<CountdownController>(w.view, w.services, clock, tasks, w.channels);
        w.view.controller = w.controller.get();
        w.controller->reset();
        w.number = windows.size() == 1 ? 1 : windows[windows.size() - 2].number + 1;
        w.name = name;
        return w;
    }
    control::TimerHandle handle(Window& w)
    {
        return control::TimerHandle{w.number, w.controller.get(), [&w] { ++w.raised; }};
    }
    control::Outcome run(const QStringList& arguments)
    {
        const control::ParsedCommandLine parsed =
            control::parseCommandLine(QStringList{QStringLiteral("brevimo")} + arguments, clock.wall);
        [&] { QVERIFY2(parsed.problem.isEmpty(), qPrintable(parsed.problem.message())); }();
        return runner->run(parsed.command);
    }

private slots:
    void init()
    {
        AppPath = QStringLiteral("/opt/brevimo/");
        tasks = {{QStringLiteral("Tea"), 180, QString(), QString(), false, true, false},
                 {QStringLiteral("Nap"), 1200, QString(), QString(), false, true, false}};
        clock = FakeClock();
        windows.clear();
        open();
        runner = std::make_unique<control::CommandRunner>(
            tasks,
            [this] {
                QList<control::TimerHandle> open;
                for (Window& w : windows)
                    open << handle(w);
                return open;
            },
            [this](const QString& name) { return handle(open(name)); });
    }

    // Each command's printout and status, against a first window that counts 5 minutes (its first
    // second is under way at once) and a second that is idle.
    void commands_printAndEndAsPromised_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("output");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("firstState");
        QTest::addColumn<QString>("secondState");

        const QString counting = QStringLiteral("counting");
        const QString idle = QStringLiteral("idle");
        QTest::addRow("status") << QStringList{QStringLiteral("--status")} << 0
                                << QStringList{QStringLiteral("counting 299")} << QString() << counting << idle;
        QTest::addRow("status of timer 2")
            << QStringList{QStringLiteral("--status"), QStringLiteral("--timer"), QStringLiteral("2")} << 0
            << QStringList{QStringLiteral("idle 0")} << QString() << counting << idle;
        QTest::addRow("list") << QStringList{QStringLiteral("--list")} << 0
                              << QStringList{QStringLiteral("1 counting 299 Pasta"), QStringLiteral("2 idle 0")}
                              << QString() << counting << idle;
        QTest::addRow("timer not open") << QStringList{QStringLiteral("--pause"), QStringLiteral("--timer"),
                                                       QStringLiteral("7")}
                                        << 2 << QStringList() << QStringLiteral("No timer 7 is open") << counting
                                        << idle;
        QTest::addRow("pause") << QStringList{QStringLiteral("--pause")} << 0 << QStringList() << QString()
                               << QStringLiteral("paused") << idle;
        QTest::addRow("pause with nothing counting")
            << QStringList{QStringLiteral("--pause"), QStringLiteral("--timer"), QStringLiteral("2")} << 1
            << QStringList() << QStringLiteral("Nothing is counting.") << counting << idle;
        QTest::addRow("resume with nothing held") << QStringList{QStringLiteral("--resume")} << 1 << QStringList()
                                                  << QStringLiteral("Nothing is paused.") << counting << idle;
        QTest::addRow("toggle timer 2 with nothing counting")
            << QStringList{QStringLiteral("--toggle"), QStringLiteral("--timer"), QStringLiteral("2")} << 1
            << QStringList() << QStringLiteral("Nothing is counting.") << counting << idle;
        QTest::addRow("clear") << QStringList{QStringLiteral("--clear")} << 0 << QStringList() << QString() << idle
                               << idle;
        QTest::addRow("start") << QStringList{QStringLiteral("90s")} << 0 << QStringList() << QString() << counting
                               << idle;
        QTest::addRow("task") << QStringList{QStringLiteral("--task"), QStringLiteral("nap")} << 0 << QStringList()
                              << QString() << counting << idle;
        QTest::addRow("unknown task") << QStringList{QStringLiteral("--task"), QStringLiteral("Soup")} << 2
                                      << QStringList() << QStringLiteral("No quick task named \"Soup\"") << counting
                                      << idle;
    }
    void commands_printAndEndAsPromised()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, output);
        QFETCH(QString, error);
        QFETCH(QString, firstState);
        QFETCH(QString, secondState);
        open();
        QVERIFY(windows[0].controller->start(300, QStringLiteral("Pasta")));
        const control::Outcome outcome = run(arguments);
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.output, output);
        QCOMPARE(outcome.error, error);
        QCOMPARE(control::stateName(windows[0].controller->state()), firstState);
        QCOMPARE(control::stateName(windows[1].controller->state()), secondState);
        QCOMPARE(windows.size(), size_t(2)); // no command here opens a window
    }

    void start_bringsItsWindowForward_andTakesItsOptions()
    {
        const control::Outcome outcome =
            run({QStringLiteral("--repeat"), QStringLiteral("--title"), QStringLiteral("Eggs"), QStringLiteral("7m")});
        QCOMPARE(outcome.status, 0);
        const CountdownController& c = *windows[0].controller;
        QCOMPARE(c.secondsLeft(), 419);
        QCOMPARE(c.title(), QStringLiteral("Eggs"));
        QVERIFY(c.options().repeat);
        QCOMPARE(windows[0].raised, 1);
        QCOMPARE(run({}).status, 0); // a plain second start only brings the window forward
        QCOMPARE(windows[0].raised, 2);
        QCOMPARE(c.secondsLeft(), 419);
    }

    // --new opens a window named by its title or task, and starts what it was given there.
    void newTimer_opensNamedWindowWithItsCountdown_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("secondsLeft");
        QTest::addRow("duration") << QStringList{QStringLiteral("--new"), QStringLiteral("5m")} << QString() << 299;
        QTest::addRow("titled") << QStringList{QStringLiteral("--new"), QStringLiteral("--title"),
                                               QStringLiteral("Oven"), QStringLiteral("1h")}
                                << QStringLiteral("Oven") << 3599;
        QTest::addRow("task") << QStringList{QStringLiteral("--new"), QStringLiteral("--task"), QStringLiteral("tea")}
                              << QStringLiteral("Tea") << 179;
        QTest::addRow("idle") << QStringList{QStringLiteral("--new")} << QString() << 0;
    }
    void newTimer_opensNamedWindowWithItsCountdown()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, name);
        QFETCH(int, secondsLeft);
        const control::Outcome outcome = run(arguments);
        QCOMPARE(outcome.status, 0);
        QVERIFY(outcome.output.isEmpty());
        QCOMPARE(windows.size(), size_t(2));
        QCOMPARE(windows[1].name, name);
        QCOMPARE(windows[1].controller->secondsLeft(), secondsLeft);
        QCOMPARE(windows[0].controller->state(), CountdownState::Idle);
    }

    void newTimer_withUnknownTask_opensNothing()
    {
        const control::Outcome outcome = run({QStringLiteral("--new"), QStringLiteral("--task"), QStringLiteral("x")});
        QCOMPARE(outcome.status, 2);
        QCOMPARE(outcome.error, QStringLiteral("No quick task named \"x\""));
        QCOMPARE(windows.size(), size_t(1));
    }

    void status_saysWhenTheAlarmShows()
    {
        QVERIFY(windows[0].controller->start(2));
        for (int i = 0; i < 3; ++i) {
            clock.advance(1000);
            windows[0].controller->timerTimer(Sender::Timer);
        }
        QVERIFY(windows[0].controller->alarmShowing());
        QCOMPARE(run({QStringLiteral("--status")}).output, QStringList{QStringLiteral("idle 0 alarm")});
    }
};

QTEST_GUILESS_MAIN(TestCommandRunner)
#include "TestCommandRunner.moc"
