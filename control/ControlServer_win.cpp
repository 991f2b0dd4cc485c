/*
 * Lets later starts hand their arguments to the running program through a local channel. The
 * channel passes each argument list to answer(), which parses it, gives the command to the runner
 * and returns the Outcome. Listening begins in serve(), while apply() carries out this start's own
 * command directly.
 */
#include "control/ControlServer.h"

#include "control/Instance.h"
#include "control/LocalChannel.h"
#include "countdown/TimerList.h"
#include "settings/Settings.h"

namespace control {

struct ControlServer::Private
{
    Private(TimerList& timers, const Settings& settings, Raise raise, Remember remember)
        : timers(timers), settings(settings), raise(raise), remember(remember),
          runner(timers, settings, raise, remember),
          channel([this](const QStringList& arguments) { return answer(arguments); })
    {
    }

    // A later start's command line, read again here: the same rules, the same texts.
    Outcome answer(const QStringList& arguments)
    {
        // now is left to its default, so a time of day counts from this process's clock when the
        // request is handled.
        const ParsedCommandLine parsed = parseCommandLine(arguments);
        if (!parsed.problem.isEmpty())
            return Outcome{2, {}, parsed.problem.message()};
        return runner.run(parsed.command);
    }

    TimerList& timers;
    const Settings& settings;
    Raise raise;
    Remember remember;
    // Declared before channel, whose callback uses it: it is built first and destroyed after the
    // channel.
    CommandRunner runner;
    LocalChannelServer channel;
};

ControlServer::ControlServer(TimerList& timers, const Settings& settings, Raise raise, Remember remember)
    : d(std::make_unique<Private>(timers, settings, std::move(raise), std::move(remember)))
{
}

ControlServer::~ControlServer() = default;

void ControlServer::serve()
{
    if (!d->channel.listen(localInstanceName()))
        printError(d->channel.errorString());
}

Problem ControlServer::apply(const Command& command)
{
    Timer* first = d->timers.first();
    if (!first)
        return {};
    return applyTo(*first, d->raise, d->settings.tasks(), command, d->remember);
}

} // namespace control
