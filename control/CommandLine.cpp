/*
 * Turns the words after the program's name into one checked Command, or into a Problem that says
 * why not, and builds the text of --help. Both jobs draw on one option table, so what is accepted
 * and what is listed stay in step. Parsing runs in stages: Qt's parser splits options from loose
 * words, each request for an action is collected, exactly one may remain, and the options that
 * qualify it are then checked against it. The later checks read the action and title that earlier
 * steps settle, so the order matters. Times are read against the now that the caller passes in,
 * not a clock read here.
 */
#include "control/CommandLine.h"

#include "common/Gettext.h"
#include "common/TimeText.h"

#include <QCommandLineParser>

#include <algorithm>

using gnugettext::N_;

namespace control {

namespace {

struct OptionInfo
{
    // The long name stands last: the check for repeated options looks values up by it and prints
    // it behind "--".
    QStringList names;
    QString valueName; // empty for a switch
    QString description;
};

// One table for parsing and for --help; descriptions are translated only for --help.
QList<OptionInfo> optionTable()
{
    // parseCommandLine asks for these options by the same strings, so a name has to change in both
    // places. Qt answers "not set" for a name that was never added.
    return {
        {{QStringLiteral("until")},
         N_("TIME"),
         N_("Count down to the next TIME of day (14:30, 2:30 pm, tomorrow 9:00).")},
        {{QStringLiteral("task")}, N_("NAME"), N_("Start the quick task of that name.")},
        {{QStringLiteral("title")}, N_("TEXT"), N_("Caption of the countdown, shown by its alarm and in the tray.")},
        {{QStringLiteral("repeat")}, {}, N_("Tick Repeat Alarm for the countdown started.")},
        {{QStringLiteral("shutdown")}, {}, N_("Tick Shutdown for the countdown started.")},
        {{QStringLiteral("warn")},
         N_("DURATION"),
         N_("Warn this long before the end of the countdown started (0: no warning).")},
        {{QStringLiteral("pause")}, {}, N_("Pause the running countdown.")},
        {{QStringLiteral("resume")}, {}, N_("Resume the paused countdown.")},
        {{QStringLiteral("toggle")}, {}, N_("Pause the running countdown, or resume the paused one.")},
        {{QStringLiteral("clear")}, {}, N_("Clear the countdown.")},
        {{QStringLiteral("snooze")},
         {},
         N_("Snooze the alarm that shows: it sounds again after DURATION, or after the snooze length.")},
        {{QStringLiteral("status")}, {}, N_("Print the state and the seconds left (counting 1499) and exit.")},
        {{QStringLiteral("new")}, {}, N_("Open another timer window, which starts the countdown given, if any.")},
        {{QStringLiteral("timer")},
         N_("N"),
         N_("The timer that --pause, --resume, --toggle, --clear, --snooze or --status acts on (default: the first "
            "window; for --snooze, the one whose alarm shows).")},
        {{QStringLiteral("list")}, {}, N_("Print one line per timer: N STATE SECONDS_LEFT TITLE.")},
        {{QStringLiteral("h"), QStringLiteral("help")}, {}, N_("Show this help and exit.")},
        {{QStringLiteral("v"), QStringLiteral("version")}, {}, N_("Show the version and exit.")},
    };
}

// Parsing needs only the names and whether a value name is empty, since that decides if the option
// takes a value; the words themselves matter for --help alone.
void defineOptions(QCommandLineParser& parser, bool translated)
{
    const auto text = [translated](const QString& s) { return translated ? gnugettext::gettext(s) : s; };
    // One dash works like two: -until 14:30 is --until 14:30. In return, single letters cannot be
    // bundled: -hv is looked up as one option named hv.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionInfo& info : optionTable())
        parser.addOption(QCommandLineOption(info.names, text(info.description), text(info.valueName)));
    // This entry only shapes the help text; Qt gathers loose words as positional arguments with or
    // without it.
    parser.addPositionalArgument(QStringLiteral("duration"),
                                 text(N_("Start a countdown of a length or to a time of day, with a title before "
                                         "or after it if you like (examples below); up to 99:59:59.")),
                                 text(N_("[DURATION]")));
}

// The command is shown as it stands, while the description is translated in helpText.
struct Example
{
    const char* command;
    QString description;
};

// The typed times of --help, in the English words that every language understands.
QList<Example> examples()
{
    return {
        {"brevimo 5", N_("5 minutes: a bare number is minutes")},
        {"brevimo 1h 30m 10s", N_("1 hour, 30 minutes and 10 seconds")},
        {"brevimo 1.5h", N_("an hour and a half")},
        {"brevimo 5:30", N_("5 minutes and 30 seconds; 1:30:00 is an hour and a half")},
        {"brevimo tea 3m", N_("3 minutes, titled \"tea\"")},
        {"brevimo at 14:30", N_("until the next 14:30")},
        {"brevimo 2:30 pm", N_("until the next 2:30 in the afternoon")},
        {"brevimo tomorrow 9:00", N_("until 9:00 tomorrow")},
    };
}

// The command's countdown as one typed text that reads back as the same countdown: the countdown's
// arguments, or --until's time (with "at" where it would read as a length), behind the title of
// --title (title, empty when the title is in the text); empty where no such text reads back the same.
QString typedText(const TimeTextReader& reader, const Command& command, const QString& time, const QString& title,
                  const QDateTime& now)
{
    // Reads a candidate back by the general grammar and compares what matters for its kind: title,
    // time and day for a time of day, title and seconds for a length. A valid until is what marks
    // the command as a time of day.
    const auto same = [&](const QString& text) {
        const std::optional<TypedTime> typed = reader.read(text, now, TimeReading::Any, nullptr);
        if (!typed || typed->title != command.title)
            return false;
        return command.until.isValid() ? typed->kind == TypedTime::Kind::TimeOfDay && typed->time == command.until &&
                                             typed->tomorrow == command.tomorrow
                                       : typed->kind == TypedTime::Kind::Length && typed->seconds == command.seconds;
    };
    // Simplest form first. For --until 14:30 --title tea, "tea 14:30" and its quoted form read as
    // a length of 870 seconds and fail; "tea at 14:30" reads as the time of day and is taken.
    QStringList candidates;
    for (const QString& when : {time, QStringLiteral("at ") + time}) {
        if (title.isEmpty()) {
            candidates << when;
            continue;
        }
        candidates << title + QLatin1Char(' ') + when;
        // Quotes keep a title such as "5 5" from being taken for numbers. A title with a double
        // quote inside cannot be wrapped this way, so it gets the plain form only.
        if (!title.contains(QLatin1Char('"')))
            candidates << QLatin1Char('"') + title + QStringLiteral("\" ") + when;
    }
    for (const QString& text : candidates)
        if (same(text))
            return text;
    return QString();
}

// Starts from a fresh result, so nothing of a half-filled command leaves with the problem. The
// text keeps its %s and the argument travels beside it, which lets the message be translated
// before the two are joined.
ParsedCommandLine failure(const QString& text, const QString& argument = QString())
{
    ParsedCommandLine result;
    result.problem = Problem{text, argument};
    return result;
}

} // namespace

// The program's name stays in front as argv[0]: QCommandLineParser::parse skips the first entry,
// and without it the first real argument would be lost.
QStringList argumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

ParsedCommandLine parseCommandLine(const QStringList& given, const QDateTime& now)
{
    // --snooze=10m as well as --snooze 10m: the length is the duration of the command line.
    QStringList arguments;
    // --snooze is declared as a switch, and Qt reports an error for a switch with a value
    // attached. Split in two, 10m arrives among the positional arguments like any other duration.
    for (const QString& argument : given) {
        const QLatin1String joined("--snooze=");
        if (argument.startsWith(joined))
            arguments << QStringLiteral("--snooze") << argument.mid(joined.size());
        else
            arguments << argument;
    }
    QCommandLineParser parser;
    defineOptions(parser, false);
    // Unlike process(), parse() neither prints nor exits; it returns false and leaves the report
    // to the caller. Other errors, such as an option that lacks its value, go out in Qt's own
    // words.
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty())
            return failure(N_("Unknown option \"%s\"; brevimo --help lists the options"),
                           parser.unknownOptionNames().constFirst());
        return failure(N_("Cannot read the command line: %s"), parser.errorText());
    }

    ParsedCommandLine result;
    Command& command = result.command;
    using Action = Command::Action;
    // Help wins over version, and both win over the checks below: --help --pause --clear shows the
    // help. An unknown option has already failed by then.
    if (parser.isSet(QStringLiteral("help"))) {
        command.action = Action::Help;
        return result;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        command.action = Action::Version;
        return result;
    }

    // An option with a value may be given once; a second value would silently win otherwise.
    for (const OptionInfo& info : optionTable())
        if (parser.values(info.names.constLast()).size() > 1)
            return failure(N_("The option --%s is given more than once"), info.names.constLast());

    // One entry for each request, repeats included, so that a duration together with --until
    // counts as two although both mean Start.
    QList<Action> actions;
    const bool snooze = parser.isSet(QStringLiteral("snooze"));
    QString typedTitle; // a title that came with the typed time
    QString typedTime;  // the typed time's own text, title and all
    // The seconds are set for both kinds, but until only for a time of day; typedText relies on
    // that to tell them apart.
    const auto takeTime = [&command, &typedTitle](const TypedTime& typed) {
        command.seconds = typed.seconds;
        if (typed.kind == TypedTime::Kind::TimeOfDay) {
            command.until = typed.time;
            command.tomorrow = typed.tomorrow;
        }
        typedTitle = typed.title;
    };
    // Times are read in the words of the catalogue that is bound (the English ones alone without one),
    // by one reader made when the first time comes.
    std::optional<TimeTextReader> reader;
    // Later calls get the same reader, so typedText checks its candidates with the very words and
    // locale that read the time.
    const auto timeReader = [&reader]() -> const TimeTextReader& {
        if (!reader)
            reader.emplace(QLocale::system(), TimeWords::translated());
        return *reader;
    };
    const QStringList durationParts = parser.positionalArguments();
    if (!durationParts.isEmpty()) {
        Problem problem;
        // With --snooze the loose words are its length and add no Start; otherwise --snooze 10m
        // would count as two commands.
        if (snooze) {
            // How long the alarm sleeps: a length, nothing else.
            const std::optional<int> seconds = parseDuration(durationParts, &problem);
            if (!seconds)
                return failure(problem.text, problem.argument);
            command.seconds = *seconds;
        } else {
            // The shell has split the text at its spaces, so it is put together again: tea, 1h,
            // 30m becomes "tea 1h 30m", which gives 5400 seconds and the title tea.
            const QString text = durationParts.join(QLatin1Char(' '));
            const std::optional<TypedTime> typed = timeReader().read(text, now, TimeReading::Any, &problem);
            if (!typed)
                return failure(problem.text, problem.argument);
            takeTime(*typed);
            typedTime = text.trimmed();
            actions << Action::Start;
        }
    }
    if (snooze)
        actions << Action::Snooze;
    if (parser.isSet(QStringLiteral("warn"))) {
        const QString value = parser.value(QStringLiteral("warn"));
        Problem problem;
        // A plain 0 means no warning and is taken here, before parseDuration sees it.
        const std::optional<int> seconds =
            value.trimmed() == QLatin1String("0") ? std::optional<int>(0) : parseDuration({value}, &problem);
        if (!seconds)
            return failure(problem.text, problem.argument);
        command.warnSeconds = *seconds;
    }
    if (parser.isSet(QStringLiteral("until"))) {
        Problem problem;
        // Read as a time of day, 14:30 needs no "at"; the same text as a loose word is 14 minutes
        // 30 seconds.
        const std::optional<TypedTime> typed =
            timeReader().read(parser.value(QStringLiteral("until")), now, TimeReading::TimeOfDay, &problem);
        if (!typed)
            return failure(problem.text, problem.argument);
        takeTime(*typed);
        typedTime = parser.value(QStringLiteral("until")).trimmed();
        actions << Action::Start;
    }
    if (parser.isSet(QStringLiteral("task"))) {
        command.task = parser.value(QStringLiteral("task"));
        // Spaces count only for this test; the name is passed on as typed.
        if (command.task.trimmed().isEmpty())
            return failure(N_("No quick task named \"%s\""), command.task);
        actions << Action::StartTask;
    }
    const std::pair<const char*, Action> controls[] = {{"pause", Action::Pause},   {"resume", Action::Resume},
                                                       {"toggle", Action::Toggle}, {"clear", Action::Clear},
                                                       {"status", Action::Status}, {"list", Action::List}};
    for (const auto& [name, action] : controls)
        if (parser.isSet(QLatin1String(name)))
            actions << action;
    if (actions.size() > 1)
        return failure(N_("Give one command at a time: a duration, --until, --task, --pause, --resume, --toggle, "
                          "--clear, --snooze, --status or --list"));
    // With no request at all, as for a bare --new, the action stays the one Command starts with.
    if (!actions.isEmpty())
        command.action = actions.constFirst();

    // The title has to be final before typedText runs, because every candidate is compared with
    // it. Two sources are refused even when they agree: tea 3m --title tea fails.
    command.title = parser.value(QStringLiteral("title"));
    if (!typedTitle.isEmpty()) {
        if (parser.isSet(QStringLiteral("title")))
            return failure(N_("Give one title: \"%s\" or --title"), typedTitle);
        command.title = typedTitle;
    }
    // A title that came with the time is already inside typedTime, so an empty one is passed to
    // keep it from appearing twice.
    if (command.action == Action::Start)
        command.typed =
            typedText(timeReader(), command, typedTime, typedTitle.isEmpty() ? command.title : QString(), now);
    command.repeat = parser.isSet(QStringLiteral("repeat"));
    command.shutdown = parser.isSet(QStringLiteral("shutdown"));
    command.newTimer = parser.isSet(QStringLiteral("new"));
    if (command.newTimer && !command.wantsWindow())
        return failure(N_("--new goes with a duration, --until, --task or nothing"));
    if (parser.isSet(QStringLiteral("timer"))) {
        bool ok = false;
        const QString value = parser.value(QStringLiteral("timer"));
        command.timer = value.toInt(&ok);
        // Timers count from 1; 0, negative numbers, words and numbers too large for an int are all
        // refused.
        if (!ok || command.timer < 1)
            return failure(N_("\"%s\" is not a timer's number"), value);
        const bool control = command.action == Action::Pause || command.action == Action::Resume ||
                             command.action == Action::Toggle || command.action == Action::Clear ||
                             command.action == Action::Snooze || command.action == Action::Status;
        if (!control)
            return failure(N_("--timer goes with --pause, --resume, --toggle, --clear, --snooze or --status"));
    }
    // With --new a title may stand without a countdown, so --new --title tea passes.
    if (parser.isSet(QStringLiteral("title")) && command.action != Action::Start && !command.newTimer)
        return failure(N_("--title goes with a duration, --until or --new"));
    // The test for 0 or more makes --warn 0 count as given, so it too needs a countdown to start.
    if ((command.repeat || command.shutdown || command.warnSeconds >= 0) && command.action != Action::Start &&
        command.action != Action::StartTask)
        return failure(N_("--repeat, --shutdown and --warn go with a countdown to start"));
    return result;
}

QString helpText()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(gnugettext::gettext(N_("Countdown timer with an audible alarm. A second start "
                                                            "hands its command to the running Brevimo.")));
    defineOptions(parser, true);
    QString help = parser.helpText();
    const QList<Example> list = examples();
    // The longest command, "brevimo tomorrow 9:00", has 21 characters, so each is padded to 23 and
    // the descriptions line up. Counting bytes is enough while the commands stay ASCII.
    qsizetype width = 0;
    for (const Example& example : list)
        width = std::max(width, qsizetype(qstrlen(example.command)));
    help += QLatin1Char('\n') + gnugettext::gettext(N_("Examples:")) + QLatin1Char('\n');
    for (const Example& example : list)
        help += QStringLiteral("  ") + QString::fromLatin1(example.command).leftJustified(width + 2) +
                gnugettext::gettext(example.description) + QLatin1Char('\n');
    return help;
}

} // namespace control
