#include "control/ControlServer.h"

#include "control/Instance.h"
#include "control/LocalChannel.h"

namespace control {

namespace {

QList<TimerHandle> handles(const QList<ControlServer::Timer>& timers)
{
    QList<TimerHandle> list;
    for (const ControlServer::Timer& t : timers)
        list << t.handle;
    return list;
}

} // namespace

struct ControlServer::Private
{
    Private(const TQuickTaskList& tasks, Timers timers, Opener opener)
        : tasks(tasks), timers(std::move(timers)),
          runner(
              tasks, [this] { return handles(this->timers()); },
              [opener = std::move(opener)](const QString& name) { return opener(name).handle; }),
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

    const TQuickTaskList& tasks;
    Timers timers;
    CommandRunner runner;
    LocalChannelServer channel;
};

ControlServer::ControlServer(const TQuickTaskList& tasks, Timers timers, Opener opener)
    : d(std::make_unique<Private>(tasks, std::move(timers), std::move(opener)))
{
}

ControlServer::~ControlServer() = default;

void ControlServer::timersChanged() {}

void ControlServer::serve()
{
    if (!d->channel.listen(localInstanceName()))
        printError(d->channel.errorString());
}

Problem ControlServer::apply(const Command& command)
{
    return applyTo(d->timers().front().handle, d->tasks, command);
}

int ControlServer::findTask(const QString& caption) const
{
    return control::findTask(d->tasks, caption);
}

} // namespace control
