#include "control/ControlServer.h"

#include "control/ApplicationAdaptor.h"
#include "control/ControlService.h"
#include "control/SessionBus.h"

namespace control {

struct ControlServer::Private
{
    Private(const TQuickTaskList& tasks, Timers timers, Opener opener)
        : timers(std::move(timers)), root(*first().handle.controller, tasks, first().handle.raise),
          objects(tasks, [opener = std::move(opener)](const QString& name) { return opener(name).handle; })
    {
        // The desktop's application interface is the first window's, on the root object.
        new ApplicationAdaptor(&root, [this](const QString& token) {
            if (const Timer f = first(); f.activate)
                f.activate(token);
        });
        root.setTimerObjects(&objects);
        sync();
    }

    Timer first() const { return timers().front(); }

    // Every window's own object, and the root on the first window that is open.
    void sync()
    {
        QList<TimerHandle> open;
        for (const Timer& t : timers())
            open << t.handle;
        objects.setTimers(open);
        const Timer f = first();
        root.retarget(*f.handle.controller, f.handle.raise);
    }

    Timers timers;
    ControlService root;
    TimerObjects objects;
};

ControlServer::ControlServer(const TQuickTaskList& tasks, Timers timers, Opener opener)
    : d(std::make_unique<Private>(tasks, std::move(timers), std::move(opener)))
{
}

ControlServer::~ControlServer() = default;

void ControlServer::timersChanged()
{
    d->sync();
}

void ControlServer::serve()
{
    d->objects.exportOn(controlBus());
    d->root.exportOn(controlBus());
}

Problem ControlServer::apply(const Command& command)
{
    return d->root.apply(command);
}

int ControlServer::findTask(const QString& caption) const
{
    return d->root.findTask(caption);
}

} // namespace control
