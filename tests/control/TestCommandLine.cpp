/*
 * Runs argument lists through parseCommandLine() against a fixed clock and checks the command or
 * the problem that comes back. The first tests cover commands that are accepted: their action,
 * options, timers and times of day. Others check that the typed text kept for a countdown reads
 * back as the same countdown, and that the examples in the help text can be run as they stand. The
 * last table covers lists that must be refused. The parser is called as a plain function, so no
 * timer is started.
 */
#include "control/CommandLine.h"

#include <QTest>

using Action = control::Command::Action;
// Lets addColumn and QFETCH carry the action through QVariant. The declaration must stand at file
// scope, before the class that uses it.
Q_DECLARE_METATYPE(Action)

// The program's arguments read into one command, or refused with one message.
class TestCommandLine : public QObject
{
    Q_OBJECT

    static control::ParsedCommandLine parse(const QStringList& arguments)
    {
        // A fixed moment in UTC, so that waits such as 1800 seconds for 14:30 do not depend on the
        // day or the machine.
        const QDateTime now(QDate(2026, 3, 10), QTime(14, 0), Qt::UTC);
        // The program's name goes first, as in a real argument list; the rows leave it out.
        return control::parseCommandLine(QStringList{QStringLiteral("brevimo")} + arguments, now);
    }

private slots:
    // The seconds column is 0 where the command carries no length of its own, as for --pause or
    // --task.
    void arguments_giveCommand_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text"); // the title, or the task's name
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("shutdown");
        QTest::addRow("nothing shows the window") << QStringList{} << Action::Show << 0 << "" << false << false;
        QTest::addRow("minutes") << QStringList{"5"} << Action::Start << 300 << "" << false << false;
        // The arguments are read together as one text, "1h 30m 10s": 3600 + 1800 + 10 = 5410. Read
        // one by one they would be three starts.
        QTest::addRow("units over arguments")
            << QStringList{"1h", "30m", "10s"} << Action::Start << 5410 << "" << false << false;
        QTest::addRow("title") << QStringList{"--title", "Tea", "3m"} << Action::Start << 180 << "Tea" << false
                               << false;
        QTest::addRow("title with =") << QStringList{"--title=Green tea", "90s"} << Action::Start << 90 << "Green tea"
                                      << false << false;
        // After --until the same 14:30 is a time of day, 1800 seconds away; the row further down
        // without the option expects 870.
        QTest::addRow("until") << QStringList{"--until", "14:30"} << Action::Start << 1800 << "" << false << false;
        QTest::addRow("boxes") << QStringList{"5", "--repeat", "--shutdown"} << Action::Start << 300 << "" << true
                               << true;
        // The task is passed on by name and the seconds stay 0: the parser does not look up how
        // long the task runs.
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
        // One argument with a space and two separate arguments must give the same command, so the
        // user need not quote the text in the shell.
        QTest::addRow("title before, one argument")
            << QStringList{"tea 5m"} << Action::Start << 300 << "tea" << false << false;
        QTest::addRow("title over arguments")
            << QStringList{"tea", "5m"} << Action::Start << 300 << "tea" << false << false;
        QTest::addRow("title after") << QStringList{"5m", "tea"} << Action::Start << 300 << "tea" << false << false;
        // These quotes are part of the argument itself and are removed by the time reader, not by
        // a shell.
        QTest::addRow("quoted title") << QStringList{"\"soft eggs\" 6m"} << Action::Start << 360 << "soft eggs" << false
                                      << false;
        // The shell has removed its quotes here, so "soft eggs" arrives as one argument with a
        // space and no quotes.
        QTest::addRow("title of two words, quoted by the shell")
            << QStringList{"soft eggs", "6m"} << Action::Start << 360 << "soft eggs" << false << false;
        QTest::addRow("decimal hours") << QStringList{"1.5h"} << Action::Start << 5400 << "" << false << false;
        QTest::addRow("unit words") << QStringList{"2", "min", "30", "sec"} << Action::Start << 150 << "" << false
                                    << false;
        // 14 minutes and 30 seconds, 14 * 60 + 30 = 870; no word or option makes it a time of day.
        QTest::addRow("14:30 alone is a length")
            << QStringList{"14:30"} << Action::Start << 870 << "" << false << false;
        QTest::addRow("title in the time, with repeat")
            << QStringList{"tea 3m", "--repeat"} << Action::Start << 180 << "tea" << true << false;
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
        // The problem is checked before the command is looked at, so a refusal shows its own
        // message and not a wrong field.
        QVERIFY2(parsed.problem.isEmpty(), qPrintable(parsed.problem.message()));
        const control::Command& command = parsed.command;
        QCOMPARE(command.action, action);
        QCOMPARE(command.seconds, seconds);
        // One column serves two fields: the task's name for StartTask, the title for the other
        // actions.
        QCOMPARE(action == Action::StartTask ? command.task : command.title, text);
        QCOMPARE(command.repeat, repeat);
        QCOMPARE(command.shutdown, shutdown);
    }

    // The timer column is 0 when no timer is named, which is why 0 is refused as a number given by
    // the user.
    void timerCommands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("newTimer");
        QTest::addColumn<int>("timer");
        QTest::addColumn<QString>("title");
        // --new with no time still makes a timer, but only shows it; a time or a task turns the
        // action into a start.
        QTest::addRow("new, idle") << QStringList{"--new"} << Action::Show << true << 0 << "";
        QTest::addRow("new, named") << QStringList{"--new", "--title", "Tea"} << Action::Show << true << 0 << "Tea";
        QTest::addRow("new countdown") << QStringList{"--new", "3m", "--title", "Tea"} << Action::Start << true << 0
                                       << "Tea";
        // The title stays empty although a name was given: "Eggs" goes into the task field, which
        // this table does not compare.
        QTest::addRow("new task") << QStringList{"--new", "--task", "Eggs"} << Action::StartTask << true << 0 << "";
        QTest::addRow("new until") << QStringList{"--new", "--until", "14:30"} << Action::Start << true << 0 << "";
        QTest::addRow("list") << QStringList{"--list"} << Action::List << false << 0 << "";
        QTest::addRow("pause timer 2") << QStringList{"--timer", "2", "--pause"} << Action::Pause << false << 2 << "";
        // The option may stand before or after the command it belongs to, and its value may follow
        // a space or an equals sign.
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
        // In these rows a window is wanted exactly when --new is given: listing, pausing and
        // asking for the status must not open one. The table has no row for a start without --new,
        // so it says nothing about that case.
        QCOMPARE(parsed.command.wantsWindow(), newTimer);
    }

    // until keeps the clock time and seconds the wait from 14:00. Both are compared, since a right
    // wait with a lost time of day would look the same at first.
    void timesOfDay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QTime>("until");
        QTest::addColumn<bool>("tomorrow");
        QTest::addColumn<int>("seconds"); // from 14:00
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("newTimer");
        QTest::addRow("until") << QStringList{"--until", "14:30"} << QTime(14, 30) << false << 1800 << "" << false;
        QTest::addRow("at, one argument") << QStringList{"at 14:30"} << QTime(14, 30) << false << 1800 << "" << false;
        QTest::addRow("at, two arguments")
            << QStringList{"at", "14:30"} << QTime(14, 30) << false << 1800 << "" << false;
        QTest::addRow("until pm") << QStringList{"--until", "2:30 pm"} << QTime(14, 30) << false << 1800 << "" << false;
        QTest::addRow("tomorrow") << QStringList{"tomorrow", "9:00"} << QTime(9, 0) << true << 19 * 3600 << "" << false;
        // 15:00 is still ahead today, but the word moves it to the next date: 24 + 1 hours.
        QTest::addRow("until tomorrow, though today's is ahead")
            << QStringList{"--until", "tomorrow 15:00"} << QTime(15, 0) << true << 25 * 3600 << "" << false;
        QTest::addRow("title before") << QStringList{"meeting", "at", "15:00"} << QTime(15, 0) << false << 3600
                                      << "meeting" << false;
        // The value of --until may hold a title as well, just as a time given without the option
        // may.
        QTest::addRow("until with a title")
            << QStringList{"--until", "standup 15:00"} << QTime(15, 0) << false << 3600 << "standup" << false;
        // A title from the option is accepted here because the time has none of its own.
        QTest::addRow("until and --title")
            << QStringList{"--until", "15:00", "--title", "Call"} << QTime(15, 0) << false << 3600 << "Call" << false;
        QTest::addRow("new, tomorrow") << QStringList{"--new", "tomorrow 9:00"} << QTime(9, 0) << true << 19 * 3600
                                       << "" << true;
        // An invalid QTime in until marks a plain length; here 14:30 is 870 seconds and not a
        // clock time.
        QTest::addRow("a length has no time of day") << QStringList{"14:30"} << QTime() << false << 870 << "" << false;
    }
    void timesOfDay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QTime, until);
        QFETCH(bool, tomorrow);
        QFETCH(int, seconds);
        QFETCH(QString, title);
        QFETCH(bool, newTimer);
        const control::ParsedCommandLine parsed = parse(arguments);
        QVERIFY2(parsed.problem.isEmpty(), qPrintable(parsed.problem.message()));
        // A time of day has no action of its own: it is a start like any length, told apart by
        // until.
        QCOMPARE(parsed.command.action, Action::Start);
        QCOMPARE(parsed.command.until, until);
        QCOMPARE(parsed.command.tomorrow, tomorrow);
        QCOMPARE(parsed.command.seconds, seconds);
        QCOMPARE(parsed.command.title, title);
        QCOMPARE(parsed.command.newTimer, newTimer);
    }

    // Every example that --help gives starts what it says.
    // The countdown as the recent timers keep it: one text that reads back as the same countdown,
    // title included; none for what was not typed.
    void typed_isOneTextThatReadsBack_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("typed");
        QTest::addRow("as typed") << QStringList{"tea", "5m"} << "tea 5m";
        QTest::addRow("one argument") << QStringList{"1h 30m"} << "1h 30m";
        // The text keeps the order and the quotes the user typed and is not put into a standard
        // form.
        QTest::addRow("title after") << QStringList{"5m", "\"soft eggs\""} << "5m \"soft eggs\"";
        // A title from the option is written before the time, where the reader takes it as a title
        // again.
        QTest::addRow("--title before the time") << QStringList{"--title", "Green tea", "90s"} << "Green tea 90s";
        // Without the quotes the text would be "5 5m", two numbers with no word between them,
        // which the reader refuses.
        QTest::addRow("--title that reads as a time, quoted") << QStringList{"--title", "5", "5m"} << "\"5\" 5m";
        // The option is not part of the text, so "at" has to be added: a bare 14:30 would read
        // back as 870 seconds.
        QTest::addRow("--until needs at") << QStringList{"--until", "14:30"} << "at 14:30";
        // "tomorrow" already makes it a time of day, so no "at" is added; "2 pm" in the next row
        // needs none either.
        QTest::addRow("--until tomorrow") << QStringList{"--until", "tomorrow 9:00"} << "tomorrow 9:00";
        QTest::addRow("--until with --title") << QStringList{"--until", "2 pm", "--title", "Bus"} << "Bus 2 pm";
        // --new says where the countdown runs and not what was typed, so it is left out.
        QTest::addRow("--new") << QStringList{"--new", "at", "9"} << "at 9";
        QTest::addRow("task") << QStringList{"--task", "Eggs"} << "";
        QTest::addRow("nothing") << QStringList{} << "";
        QTest::addRow("--pause") << QStringList{"--pause"} << "";
    }
    void typed_isOneTextThatReadsBack()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, typed);
        const control::ParsedCommandLine parsed = parse(arguments);
        QVERIFY2(parsed.problem.isEmpty(), qPrintable(parsed.problem.message()));
        QCOMPARE(parsed.command.typed, typed);
        // Nothing was kept, so there is nothing to read back. Parsing an empty argument would test
        // something else.
        if (typed.isEmpty())
            return;
        // Typed again, the text starts the same countdown.
        const control::Command again = parse(QStringList{typed}).command;
        // Both parses use the same fixed clock, so even the wait for a time of day must come out
        // equal to the second.
        QCOMPARE(again.seconds, parsed.command.seconds);
        QCOMPARE(again.until, parsed.command.until);
        QCOMPARE(again.tomorrow, parsed.command.tomorrow);
        QCOMPARE(again.title, parsed.command.title);
    }

    void help_examplesAreRead()
    {
        // Reads the help text as it is shown, so an example that no longer parses fails here
        // without a second list to keep up to date.
        const QStringList lines = control::helpText().split(QLatin1Char('\n'));
        // The heading must match a whole line. A changed heading gives -1, which the next check
        // catches; otherwise the loop would start at the first line of the help.
        const qsizetype heading = lines.indexOf(QStringLiteral("Examples:"));
        QVERIFY(heading >= 0);
        int examples = 0;
        // The examples end at the first blank line or at the end of the text.
        for (qsizetype i = heading + 1; i < lines.size() && !lines.at(i).trimmed().isEmpty(); ++i) {
            // Two spaces separate the command from its explanation, so the part before the first
            // pair is the command. An example must not contain two spaces in a row itself.
            const QString command = lines.at(i).trimmed().section(QStringLiteral("  "), 0, 0);
            // A plain split at spaces and not a shell's: quotes in an example stay in the
            // arguments, and a quoted title is cut into several.
            QStringList arguments = command.split(QLatin1Char(' '));
            // Checks the program's name and also removes it, since parse() puts one in front
            // again.
            QCOMPARE(arguments.takeFirst(), QStringLiteral("brevimo"));
            const control::ParsedCommandLine parsed = parse(arguments);
            QVERIFY2(parsed.problem.isEmpty(), qPrintable(command + QStringLiteral(": ") + parsed.problem.message()));
            // An example of another command, such as --pause, would fail here: the section is for
            // starts only.
            QCOMPARE(parsed.command.action, Action::Start);
            ++examples;
        }
        // A loop over no lines would pass without testing anything, so a minimum number is asked
        // for.
        QVERIFY2(examples >= 5, "too few examples");
    }

    // The message is a fragment looked up in the refusal, which leaves room to change the rest of
    // the sentence.
    void badArguments_areRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addRow("bad duration") << QStringList{"5x"} << "\"5x\" is not a duration";
        // 100 hours are 360000 seconds, one above the longest length. The reader's own message
        // must reach the user through the parser.
        QTest::addRow("too long") << QStringList{"100h"} << "longer than 99:59:59";
        QTest::addRow("bad time") << QStringList{"--until", "25:00"} << "\"25:00\" is not a time of day";
        QTest::addRow("unknown option") << QStringList{"--frobnicate"} << "Unknown option \"frobnicate\"";
        QTest::addRow("missing value") << QStringList{"--task"} << "Cannot read the command line";
        // An empty value is not the same as a missing one: the option itself is read correctly,
        // and it is the name that is refused.
        QTest::addRow("empty task") << QStringList{"--task", ""} << "No quick task named";
        // A time and a task are two starts. The parser does not choose one of them but refuses
        // both, and it treats a start together with --pause or --until the same way.
        QTest::addRow("two starts") << QStringList{"5", "--task", "Eggs"} << "one command at a time";
        QTest::addRow("start and pause") << QStringList{"5", "--pause"} << "one command at a time";
        QTest::addRow("pause and status") << QStringList{"--pause", "--status"} << "one command at a time";
        QTest::addRow("duration and until") << QStringList{"5", "--until", "14:30"} << "one command at a time";
        // A repeated option is refused; the last value does not silently win.
        QTest::addRow("two titles") << QStringList{"5", "--title", "a", "--title", "b"} << "more than once";
        QTest::addRow("title alone") << QStringList{"--title", "Tea"} << "--title goes with";
        // --title is refused with --task, though --repeat is accepted with it.
        QTest::addRow("title with task") << QStringList{"--task", "Eggs", "--title", "Tea"} << "--title goes with";
        QTest::addRow("new with pause") << QStringList{"--new", "--pause"} << "--new goes with";
        // --timer goes with commands such as --pause, --clear and --status; a new start cannot
        // name a timer.
        QTest::addRow("timer with a start") << QStringList{"--timer", "2", "5"} << "--timer goes with";
        QTest::addRow("timer alone") << QStringList{"--timer", "2"} << "--timer goes with";
        // 0 is what the command holds when no timer was named, so accepting it would look like
        // leaving the option out.
        QTest::addRow("timer 0") << QStringList{"--timer", "0", "--pause"} << "\"0\" is not a timer's number";
        QTest::addRow("timer as a word") << QStringList{"--timer", "two", "--clear"} << "is not a timer's number";
        QTest::addRow("list and status") << QStringList{"--list", "--status"} << "one command at a time";
        // The two boxes change a start and are no command by themselves, so alone or beside
        // --clear they are refused.
        QTest::addRow("repeat alone") << QStringList{"--repeat"} << "go with a countdown to start";
        QTest::addRow("shutdown with clear") << QStringList{"--clear", "--shutdown"} << "go with a countdown to start";
        QTest::addRow("no time") << QStringList{"tea"} << "\"tea\" is not a duration or a time of day";
        // Without the option "5m" is a good length; after --until only a time of day will do.
        QTest::addRow("until a length") << QStringList{"--until", "5m"} << "\"5m\" is not a time of day";
        QTest::addRow("no such time of day") << QStringList{"at 25:00"} << "\"at 25:00\" is not a time of day";
        // Both places may give a title, but not at once. The message quotes the one found in the
        // time, so the user sees which words were taken as a title.
        QTest::addRow("a title in the time and --title")
            << QStringList{"--title", "Tea", "soft eggs 6m"} << "Give one title: \"soft eggs\" or --title";
    }
    void badArguments_areRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const control::ParsedCommandLine parsed = parse(arguments);
        // The problem must be set, whatever the command holds; this is the field to test before
        // using a parsed command.
        QVERIFY(!parsed.problem.isEmpty());
        QVERIFY2(parsed.problem.message().contains(message), qPrintable(parsed.problem.message()));
    }
};

// No window is opened by the parser, so a QCoreApplication is enough to run this.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
