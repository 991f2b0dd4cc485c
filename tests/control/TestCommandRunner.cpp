/*
 * Runs argument lists through the command line parser and control::CommandRunner, then compares
 * the returned Outcome with the state the timers are left in. The tests go through run(), which
 * parses against the fake clock's wall time and hands the command to a runner that init() builds
 * over a fresh TimerList. Two callbacks given to that runner record which windows came forward and
 * which typed texts were remembered. Seconds left can be compared exactly, because the ticker and
 * the list work on the fake clock, which the tests move with advance().
 */
#include "control/CommandLine.h"
#include "control/TimerCommands.h"
#include "countdown/Ticker.h"
#include "countdown/TimerList.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCountdownServices.h"
#include "fakes/Settings.h"

#include <QMap>
#include <QTest>

#include <deque>
#include <memory>

// The commands that later starts hand over, carried out on the real list of timers and their
// countdowns, with fake sounds and no windows: what each prints and the status it ends with, as the
// command line promises them.
class TestCommandRunner : public QObject
{
    Q_OBJECT

    FakeClock clock;
    std::unique_ptr<TestSettings> files;
    std::unique_ptr<Ticker> ticker;
    std::unique_ptr<TimerList> timers;
    // A deque, because emplace_back() leaves the addresses of its earlier elements valid. The
    // countdowns are given plain pointers into it, and a vector could move its elements when it
    // grows.
    std::deque<FakeCountdownServices> services; // one a timer opened; addresses stay put
    // The key is Timer::number(), which starts at 1, while timer() and countdown() take a list
    // index that starts at 0: the window at index 0 is raised[1].
    QMap<int, int> raised;                      // how often each timer's window came forward, by number
    QStringList remembered;                     // the typed countdowns given to the recent timers
    std::unique_ptr<control::CommandRunner> runner;

    // The index is a position in the list and must be below timers->size(); at() checks that by
    // assertion in debug builds only.
    Timer& timer(int index) const { return *timers->timers().at(index); }
    Countdown& countdown(int index) const { return timer(index).countdown(); }
    control::Outcome run(const QStringList& arguments)
    {
        // The parser gets the words after the program's name, so a name is put in front as on a
        // real command line. The fake wall time makes "at 13:20" resolve to the same moment on
        // each run.
        const control::ParsedCommandLine parsed =
            control::parseCommandLine(QStringList{QStringLiteral("brevimo")} + arguments, clock.wall);
        // QVERIFY2 leaves its function with a plain return, which does not compile in one that
        // returns an Outcome, so it sits in a lambda. A parse problem is therefore recorded as a
        // failure, but run() itself goes on to the runner.
        [&] { QVERIFY2(parsed.problem.isEmpty(), qPrintable(parsed.problem.message())); }();
        return runner->run(parsed.command);
    }

private slots:
    void init()
    {
        clock.reset();
        files = std::make_unique<TestSettings>();
        // The two quick tasks that the rows look up, with 180 and 1200 seconds. They are written
        // before the TimerList and the runner are given these settings.
        QVERIFY(files->write({{QStringLiteral("Tea"), 180, QString(), QString(), false, true, false},
                              {QStringLiteral("Nap"), 1200, QString(), QString(), false, true, false}}));
        ticker = std::make_unique<Ticker>(clock);
        timers = std::make_unique<TimerList>(*ticker, clock, files->settings);
        services.clear();
        raised.clear();
        // Connected before the first open(), so that the first window's countdown gets its fake
        // services too. Windows that a test or --new opens later get theirs through the same
        // connection.
        connect(timers.get(), &TimerList::timerAdded, this,
                [this](Timer* added) { added->countdown().setServices(&services.emplace_back()); });
        timers->open();
        remembered.clear();
        // The runner refers to the list and the settings created above, so it is made last. Both
        // callbacks capture this and write into members that were cleared for this test.
        runner = std::make_unique<control::CommandRunner>(
            *timers, files->settings, [this](Timer& t, const QString&) { ++raised[t.number()]; },
            [this](const QString& typed) { remembered << typed; });
    }
    void cleanup()
    {
        // Users go before what they use: the runner before the list it acts on, and the list
        // before the ticker it was built with.
        runner.reset();
        timers.reset();
        ticker.reset();
    }

    // Each command's printout and status, against a first window that counts 5 minutes (its first
    // second is under way at once) and a second that is idle.
    void commands_printAndEndAsPromised_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The rows show three values: 0 when the command was carried out, 1 when there was nothing
        // to pause or resume, and 2 when the timer or task asked for does not exist.
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("output");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("firstState");
        QTest::addColumn<QString>("secondState");

        const QString counting = QStringLiteral("counting");
        const QString idle = QStringLiteral("idle");
        // Without --timer a command is for the first window. 300 seconds were started and the
        // first is already under way, hence 299; --status leaves the title out, and --list prints
        // it.
        QTest::addRow("status") << QStringList{QStringLiteral("--status")} << 0
                                << QStringList{QStringLiteral("counting 299")} << QString() << counting << idle;
        QTest::addRow("status of timer 2")
            << QStringList{QStringLiteral("--status"), QStringLiteral("--timer"), QStringLiteral("2")} << 0
            << QStringList{QStringLiteral("idle 0")} << QString() << counting << idle;
        QTest::addRow("list") << QStringList{QStringLiteral("--list")} << 0
                              << QStringList{QStringLiteral("1 counting 299 Pasta"), QStringLiteral("2 idle 0")}
                              << QString() << counting << idle;
        // Only numbers 1 and 2 are open, so 7 is refused with status 2 and the first window is not
        // paused in its place.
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
        // The first window is already counting when this arrives; the new countdown goes there and
        // does not spill over to the idle second window.
        QTest::addRow("start") << QStringList{QStringLiteral("90s")} << 0 << QStringList() << QString() << counting
                               << idle;
        // Typed in lower case while the settings say "Nap": the lookup ignores case.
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
        // init() has opened window 1 already, so this one is number 2 at index 1. It stays idle
        // unless a row's command reaches it.
        timers->open();
        QVERIFY(countdown(0).start(300, QStringLiteral("Pasta")));
        const control::Outcome outcome = run(arguments);
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.output, output);
        QCOMPARE(outcome.error, error);
        QCOMPARE(control::stateName(countdown(0).state()), firstState);
        QCOMPARE(control::stateName(countdown(1).state()), secondState);
        QCOMPARE(timers->size(), 2); // no command here opens a window
    }

    void start_bringsItsWindowForward_andTakesItsOptions()
    {
        // The duration comes after the options here. "7m" is 420 seconds, and with the first
        // second under way 419 are left.
        const control::Outcome outcome =
            run({QStringLiteral("--repeat"), QStringLiteral("--title"), QStringLiteral("Eggs"), QStringLiteral("7m")});
        QCOMPARE(outcome.status, 0);
        // This reference stays good across the second run(), which opens and closes no window.
        const Countdown& c = countdown(0);
        QCOMPARE(c.secondsLeft(), 419);
        QCOMPARE(c.title(), QStringLiteral("Eggs"));
        QVERIFY(c.options().repeat);
        QCOMPARE(raised.value(1), 1);
        QCOMPARE(run({}).status, 0); // a plain second start only brings the window forward
        QCOMPARE(raised.value(1), 2);
        // The clock has not moved between the two commands, so a changed value here would mean
        // that the empty command had restarted the countdown.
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
        // With nothing to start, the window still opens, but its countdown has 0 seconds left and
        // its name is empty.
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
        QCOMPARE(timers->size(), 2);
        // Index 1 and number 2 are the same window: init() opened number 1, and --new takes the
        // next number.
        QCOMPARE(timer(1).number(), 2);
        QCOMPARE(timer(1).name(), name);
        QCOMPARE(countdown(1).secondsLeft(), secondsLeft);
        // The countdown must go to the new window alone; the first one would otherwise lose what
        // it was counting.
        QCOMPARE(countdown(0).state(), CountdownState::Idle);
    }

    // A typed time of day reaches the countdown as the command line read it, on the first window and
    // in a new one: the next 13:20 is today's, "tomorrow 13:20" a day later.
    void timeOfDay_endsWhenItWasTyped_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QDateTime>("ends");
        QTest::addColumn<QString>("title");
        // The rows depend on the wall time that FakeClock::reset() sets: it has to fall on this
        // date and before 13:20, or the next 13:20 would not be today's.
        const QDateTime today(QDate(2026, 12, 16), QTime(13, 20));
        const QDateTime tomorrow = today.addDays(1);
        QTest::addRow("at") << QStringList{QStringLiteral("at 13:20")} << today << QString();
        // The title, the day and the time come as three separate words here, while the --until row
        // passes day and time as one argument. Both have to give the same end.
        QTest::addRow("tomorrow, titled")
            << QStringList{QStringLiteral("tea"), QStringLiteral("tomorrow"), QStringLiteral("13:20")} << tomorrow
            << QStringLiteral("tea");
        QTest::addRow("--until tomorrow")
            << QStringList{QStringLiteral("--until"), QStringLiteral("tomorrow 13:20")} << tomorrow << QString();
        QTest::addRow("--new tomorrow") << QStringList{QStringLiteral("--new"), QStringLiteral("tomorrow 13:20")}
                                        << tomorrow << QString();
    }
    void timeOfDay_endsWhenItWasTyped()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QDateTime, ends);
        QFETCH(QString, title);
        QCOMPARE(run(arguments).status, 0);
        // The last window is the one that was started: index 0 when the command used the first
        // window, and index 1 after --new.
        const Countdown& c = countdown(timers->size() - 1);
        QCOMPARE(c.endTime(), ends);
        QCOMPARE(c.title(), title);
    }

    // A typed countdown that starts joins the recent timers; a task does not.
    void typedStart_isRemembered_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("remembered");
        // What is remembered is the typed text joined with spaces, not the parsed seconds. Options
        // such as --new are left out of it, as the next row shows.
        QTest::addRow("typed") << QStringList{QStringLiteral("tea"), QStringLiteral("5m")}
                               << QStringList{QStringLiteral("tea 5m")};
        QTest::addRow("in a new window") << QStringList{QStringLiteral("--new"), QStringLiteral("90s")}
                                         << QStringList{QStringLiteral("90s")};
        QTest::addRow("task") << QStringList{QStringLiteral("--task"), QStringLiteral("tea")} << QStringList();
    }
    void typedStart_isRemembered()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, remembered);
        run(arguments);
        // QFETCH declares a local with the member's name, so this-> is needed to reach the list
        // that the runner's callback filled.
        QCOMPARE(this->remembered, remembered);
    }

    void newTimer_withUnknownTask_opensNothing()
    {
        const control::Outcome outcome = run({QStringLiteral("--new"), QStringLiteral("--task"), QStringLiteral("x")});
        QCOMPARE(outcome.status, 2);
        QCOMPARE(outcome.error, QStringLiteral("No quick task named \"x\""));
        // The task is looked up before a window is opened, so a refused request leaves the list as
        // it was.
        QCOMPARE(timers->size(), 1);
    }

    void status_saysWhenTheAlarmShows()
    {
        QVERIFY(countdown(0).start(2));
        // Three seconds pass for a countdown of two, so its end lies behind the clock. The
        // countdown itself is then idle with 0 left, and the alarm is an extra word after that.
        clock.advance(3000);
        QVERIFY(countdown(0).alarmShowing());
        QCOMPARE(run({QStringLiteral("--status")}).output, QStringList{QStringLiteral("idle 0 alarm")});
    }

    // --list's TITLE is what the window's caption shows: the countdown's title while it runs, and
    // after its alarm the name the window was opened with, or nothing for a numbered one.
    void list_namesEachTimerAsItsWindowDoes_afterItsAlarmToo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("counting");
        QTest::addColumn<QString>("afterAlarm");
        QTest::addRow("opened as Two") << QStringLiteral("Two") << QStringLiteral("2 counting 1 Eggs")
                                       << QStringLiteral("2 idle 0 Two");
        // An empty name leaves nothing after the 0, not even a trailing space, so the line is
        // compared whole.
        QTest::addRow("numbered") << QString() << QStringLiteral("2 counting 1 Eggs") << QStringLiteral("2 idle 0");
    }
    void list_namesEachTimerAsItsWindowDoes_afterItsAlarmToo()
    {
        QFETCH(QString, name);
        QFETCH(QString, counting);
        QFETCH(QString, afterAlarm);
        // The window is opened under the row's name, but the countdown gets its own title, "Eggs".
        // That makes it visible which of the two --list prints at each stage.
        timers->open(name);
        QVERIFY(countdown(1).start(2, QStringLiteral("Eggs")));
        // The extra parentheses keep the comma between the braces from splitting the macro's
        // arguments.
        QCOMPARE(run({QStringLiteral("--list")}).output, (QStringList{QStringLiteral("1 idle 0"), counting}));
        clock.advance(2000);
        QVERIFY(countdown(1).alarmShowing());
        const control::Outcome outcome = run({QStringLiteral("--list")});
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.output, (QStringList{QStringLiteral("1 idle 0"), afterAlarm}));
        // The same moment seen by both commands: --status adds "alarm" and no name, while --list
        // gives the name and no word about the alarm.
        QCOMPARE(run({QStringLiteral("--status"), QStringLiteral("--timer"), QStringLiteral("2")}).output,
                 QStringList{QStringLiteral("idle 0 alarm")});
    }
};

// Provides a QCoreApplication only, which is enough as no windows are made. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCommandRunner)
#include "TestCommandRunner.moc"
