#pragma once

#include "control/Duration.h"

#include <QDateTime>
#include <QStringList>

namespace control {

// What one run of the program was asked to do.
struct Command
{
    enum class Action {
        Show,      // no command: show the window (a second start only raises the first's)
        Start,     // a countdown of seconds (or to until), with title as its caption
        StartTask, // the quick task whose caption is task
        Pause,
        Resume,
        Toggle,
        Clear,
        Snooze, // the showing alarm sounds again after seconds (0: the snooze length)
        Status, // print "STATE SECONDS_LEFT"
        List,   // print "N STATE SECONDS_LEFT TITLE" per timer
        Help,
        Version,
    };

    Action action = Action::Show;
    int seconds = 0;
    QTime until; // a countdown to this time of day (--until, at 14:30), which follows changes of the clock
    // With until: the moment is on the day after the start's date ("tomorrow 9:00"), even when the
    // clock shows until later that day; without it, the next time the clock shows until.
    bool tomorrow = false;
    QString title;
    // The countdown as a person would type it again, title included ("tea 5m", "tomorrow 9:00"), for
    // the recent timers; empty for one that was not typed (a task) or cannot be written as one text.
    QString typed;
    QString task;
    bool repeat = false;   // tick Repeat Alarm for the countdown started
    bool shutdown = false; // tick Shutdown for the countdown started
    int warnSeconds = -1;  // --warn: the warning of the countdown started; -1: its own
    bool newTimer = false; // --new: in a timer window of its own (Show: an idle one)
    int timer = 0;         // --timer N: the timer a control command acts on; 0: the first window (for
                           // --snooze, the one whose alarm shows)

    // Starts something, or shows the window: the commands that need a window when no Brevimo runs.
    bool wantsWindow() const
    {
        return action == Action::Show || action == Action::Start || action == Action::StartTask;
    }
};

struct ParsedCommandLine
{
    Command command;
    Problem problem; // bad input: nothing is to be done
};

// Reads the program's arguments (the first is the program itself). Pure: no application object is
// needed, and problems are translated only when shown. now is the clock that a time of day counts
// from. The countdown's arguments, joined with spaces, and --until's value are typed times
// (common/TimeText.h): `brevimo tea 5m`, `brevimo "tea 5m"`, `--until "tomorrow 9:00"`; the
// translated unit words are those of the current text domain's catalogue (main() binds it first).
ParsedCommandLine parseCommandLine(const QStringList& arguments, const QDateTime& now = QDateTime::currentDateTime());

// The text of --help, translated; needs the application object.
QString helpText();

// The arguments of main() as strings in the locale's encoding.
QStringList argumentList(int argc, char** argv);

} // namespace control
