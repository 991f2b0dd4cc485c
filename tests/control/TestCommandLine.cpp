/*
 * Feeds argument lists to control::parseCommandLine() and checks the result, which holds a command
 * and a problem. Two tables list accepted lines, the second one for the options about several
 * timers, and there the problem must be empty before the command's fields are compared. The third
 * table lists refused lines and looks for a fragment of the message. All go through parse(), which
 * adds the program's name and a fixed present time, so the results depend neither on the real
 * clock nor on the arguments of the test program itself.
 */
#include "control/CommandLine.h"

#include <QTest>

using Action = control::Command::Action;
// Lets test columns hold the enum, as Qt Test stores their values by meta type. The macro has to
// stand outside any class or namespace.
Q_DECLARE_METATYPE(Action)

// The program's arguments read into one command, or refused with one message.
class TestCommandLine : public QObject
{
    Q_OBJECT

    static control::ParsedCommandLine parse(const QStringList& arguments)
    {
        // The fixed 14:00 makes --until countable: 14:30 is 1800 seconds away on every run.
        const QDateTime now(QDate(2026, 3, 10), QTime(14, 0), Qt::UTC);
        // The list must begin with the program's name, as argv does; without it the first real
        // argument would stand in that place.
        return control::parseCommandLine(QStringList{QStringLiteral("brevimo")} + arguments, now);
    }

private slots:
    void arguments_giveCommand_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text"); // the title, or the task's name
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("shutdown");
        QTest::addRow("nothing shows the window") << QStringList{} << Action::Show << 0 << "" << false << false;
        // A number without a unit means minutes: 5 * 60 is 300 seconds.
        QTest::addRow("minutes") << QStringList{"5"} << Action::Start << 300 << "" << false << false;
        // Durations spread over several arguments add up: 3600 + 1800 + 10 is 5410.
        QTest::addRow("units over arguments")
            << QStringList{"1h", "30m", "10s"} << Action::Start << 5410 << "" << false << false;
        QTest::addRow("title") << QStringList{"--title", "Tea", "3m"} << Action::Start << 180 << "Tea" << false
                               << false;
        QTest::addRow("title with =") << QStringList{"--title=Green tea", "90s"} << Action::Start << 90 << "Green tea"
                                      << false << false;
        QTest::addRow("until") << QStringList{"--until", "14:30"} << Action::Start << 1800 << "" << false << false;
        QTest::addRow("boxes") << QStringList{"5", "--repeat", "--shutdown"} << Action::Start << 300 << "" << true
                               << true;
        // A task is passed on by name with 0 seconds; its length is not known to the parser.
        QTest::addRow("task") << QStringList{"--task", "Eggs"} << Action::StartTask << 0 << "Eggs" << false << false;
        QTest::addRow("task with repeat")
            << QStringList{"--task", "Eggs", "--repeat"} << Action::StartTask << 0 << "Eggs" << true << false;
        QTest::addRow("pause") << QStringList{"--pause"} << Action::Pause << 0 << "" << false << false;
        QTest::addRow("resume") << QStringList{"--resume"} << Action::Resume << 0 << "" << false << false;
        QTest::addRow("toggle") << QStringList{"--toggle"} << Action::Toggle << 0 << "" << false << false;
        QTest::addRow("clear") << QStringList{"--clear"} << Action::Clear << 0 << "" << false << false;
        QTest::addRow("status") << QStringList{"--status"} << Action::Status << 0 << "" << false << false;
        QTest::addRow("help") << QStringList{"--help"} << Action::Help << 0 << "" << false << false;
        QTest::addRow("short help") << QStringList{"-h"} << Action::Help << 0 << "" << false << false;
        QTest::addRow("version") << QStringList{"--version"} << Action::Version << 0 << "" << false << false;
    }
    void arguments_giveCommand()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QFETCH(bool, repeat);
        QFETCH(bool, shutdown);
        const control::ParsedCommandLine parsed = parse(arguments);
        // Checked first, so that a refused line fails with its own message instead of a puzzling
        // difference in some field.
        QVERIFY2(parsed.problem.isEmpty(), qPrintable(parsed.problem.message()));
        const control::Command& command = parsed.command;
        QCOMPARE(command.action, action);
        QCOMPARE(command.seconds, seconds);
        // One column serves two fields: the name for StartTask, the title for everything else. For
        // "Eggs" the task is compared, for "Tea" the title.
        QCOMPARE(action == Action::StartTask ? command.task : command.title, text);
        QCOMPARE(command.repeat, repeat);
        QCOMPARE(command.shutdown, shutdown);
    }

    void timerCommands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("newTimer");
        QTest::addColumn<int>("timer");
        QTest::addColumn<QString>("title");
        // With nothing to start, --new still gives a valid command: Show, with the wish for a new
        // timer beside it.
        QTest::addRow("new, idle") << QStringList{"--new"} << Action::Show << true << 0 << "";
        // The title is accepted without a countdown because --new is there; the same title alone
        // is refused in the table further down.
        QTest::addRow("new, named") << QStringList{"--new", "--title", "Tea"} << Action::Show << true << 0 << "Tea";
        QTest::addRow("new countdown") << QStringList{"--new", "3m", "--title", "Tea"} << Action::Start << true << 0
                                       << "Tea";
        // The title stays empty, as the task's name is kept in a field of its own.
        QTest::addRow("new task") << QStringList{"--new", "--task", "Eggs"} << Action::StartTask << true << 0 << "";
        QTest::addRow("new until") << QStringList{"--new", "--until", "14:30"} << Action::Start << true << 0 << "";
        // Without --timer the number is 0. That value cannot come from the user, since "--timer 0"
        // is refused, so it can stand for no timer named.
        QTest::addRow("list") << QStringList{"--list"} << Action::List << false << 0 << "";
        QTest::addRow("pause timer 2") << QStringList{"--timer", "2", "--pause"} << Action::Pause << false << 2 << "";
        QTest::addRow("status of timer 3")
            << QStringList{"--status", "--timer=3"} << Action::Status << false << 3 << "";
    }
    void timerCommands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(bool, newTimer);
        QFETCH(int, timer);
        QFETCH(QString, title);
        const control::ParsedCommandLine parsed = parse(arguments);
        QVERIFY2(parsed.problem.isEmpty(), qPrintable(parsed.problem.message()));
        QCOMPARE(parsed.command.action, action);
        QCOMPARE(parsed.command.newTimer, newTimer);
        QCOMPARE(parsed.command.timer, timer);
        QCOMPARE(parsed.command.title, title);
        // Holds for the rows of this table, where each command without --new is List, Pause or
        // Status; the first table, with its plain Show, does not check it.
        QCOMPARE(parsed.command.wantsWindow(), newTimer);
    }

    void badArguments_areRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addRow("bad duration") << QStringList{"5x"} << "\"5x\" is not a duration";
        // The longest length is 99:59:59, or 359999 seconds, and 100 hours are one second more.
        QTest::addRow("too long") << QStringList{"100h"} << "longer than 99:59:59";
        QTest::addRow("bad time") << QStringList{"--until", "25:00"} << "\"25:00\" is not a time of day";
        // The message names the option without its dashes.
        QTest::addRow("unknown option") << QStringList{"--frobnicate"} << "Unknown option \"frobnicate\"";
        // An option that lacks its value is another case than one with an empty value, as in the
        // next row, and gets a more general message.
        QTest::addRow("missing value") << QStringList{"--task"} << "Cannot read the command line";
        QTest::addRow("empty task") << QStringList{"--task", ""} << "No quick task named";
        QTest::addRow("two starts") << QStringList{"5", "--task", "Eggs"} << "one command at a time";
        QTest::addRow("start and pause") << QStringList{"5", "--pause"} << "one command at a time";
        QTest::addRow("pause and status") << QStringList{"--pause", "--status"} << "one command at a time";
        // --until is itself a start, so together with a duration it counts as a second command.
        QTest::addRow("duration and until") << QStringList{"5", "--until", "14:30"} << "one command at a time";
        QTest::addRow("two titles") << QStringList{"5", "--title", "a", "--title", "b"} << "more than once";
        QTest::addRow("title alone") << QStringList{"--title", "Tea"} << "--title goes with";
        QTest::addRow("title with task") << QStringList{"--task", "Eggs", "--title", "Tea"} << "--title goes with";
        QTest::addRow("new with pause") << QStringList{"--new", "--pause"} << "--new goes with";
        // The 2 is taken as the value of --timer, so only the 5 is left as a duration. That makes
        // the line a start, which --timer does not go with.
        QTest::addRow("timer with a start") << QStringList{"--timer", "2", "5"} << "--timer goes with";
        QTest::addRow("timer alone") << QStringList{"--timer", "2"} << "--timer goes with";
        // Timers are counted from 1, so 0 is refused although it is a number.
        QTest::addRow("timer 0") << QStringList{"--timer", "0", "--pause"} << "\"0\" is not a timer's number";
        QTest::addRow("timer as a word") << QStringList{"--timer", "two", "--clear"} << "is not a timer's number";
        QTest::addRow("list and status") << QStringList{"--list", "--status"} << "one command at a time";
        // Unlike --title, --repeat does not become valid through a window alone; it needs a
        // countdown or a task to start.
        QTest::addRow("repeat alone") << QStringList{"--repeat"} << "go with a countdown to start";
        QTest::addRow("shutdown with clear") << QStringList{"--clear", "--shutdown"} << "go with a countdown to start";
    }
    void badArguments_areRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const control::ParsedCommandLine parsed = parse(arguments);
        QVERIFY(!parsed.problem.isEmpty());
        // Compares a fragment, so the wording around it may change. On failure the full message is
        // printed.
        QVERIFY2(parsed.problem.message().contains(message), qPrintable(parsed.problem.message()));
    }
};

// Parsing needs no window, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
