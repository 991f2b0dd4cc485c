#include "control/ControlServer.h"

#include "control/Instance.h"
#include "control/LocalChannel.h"
#include "countdown/TimerList.h"
#include "settings/Settings.h"

namespace control {

struct ControlServer::Private
{
    Private(TimerList& timers, const Settings& settings, Raise raise)
        : timers(timers), settings(settings), raise(raise), runner(timers, settings, raise),
          channel([this](const QStringList& arguments) { return answer(arguments); })
    {
    }

    // A later start's command line, read again here: the same rules, the same texts.
    Outcome answer(const QStringList& arguments)
    {
        const ParsedCommandLine parsed = parseCommandLine(arguments);
        if (!parsed.problem.isEmpty())
            return Outcome{2, {}, parsed.problem.message()};
        return runner.run(parsed.command);
    }

    TimerList& timers;
    const Settings& settings;
    Raise raise;
    CommandRunner runner;
    LocalChannelServer channel;
};

ControlServer::ControlServer(TimerList& timers, const Settings& settings, Raise raise)
    : d(std::make_unique<Private>(timers, settings, std::move(raise)))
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
    return first ? applyTo(*first, d->raise, d->settings.tasks(), command) : Problem();
}

} // namespace control
