/*
 * Puts the running program on D-Bus: a set of bus objects follows the timer list, and the
 * desktop's application interface is attached to the root one. The objects exist from construction
 * on, but they are registered on the bus only in serve(). This start's own command does not go
 * over the bus; apply() carries it out on the first timer directly.
 */
#include "control/ControlServer.h"

#include "control/ApplicationAdaptor.h"
#include "control/ControlService.h"
#include "control/SessionBus.h"
#include "countdown/TimerList.h"
#include "settings/Settings.h"

namespace control {

struct ControlServer::Private
{
    Private(TimerList& timers, const Settings& settings, Raise raise, Remember remember)
        : timers(timers), settings(settings), raise(raise), remember(remember),
          objects(timers, settings, raise, remember)
    {
        // The desktop's application interface is the first timer's, on the root object.
        new ApplicationAdaptor(&objects.root(), [this](const QString& token) {
            // Looked up at each request, because the timer that was first at construction may have
            // been closed since.
            if (Timer* first = this->timers.first(); first && this->raise)
                this->raise(*first, token);
        });
    }

    TimerList& timers;
    const Settings& settings;
    Raise raise;
    Remember remember;
    TimerObjects objects;
};

ControlServer::ControlServer(TimerList& timers, const Settings& settings, Raise raise, Remember remember)
    : d(std::make_unique<Private>(timers, settings, std::move(raise), std::move(remember)))
{
}

ControlServer::~ControlServer() = default;

void ControlServer::serve()
{
    d->objects.exportOn(controlBus());
}

Problem ControlServer::apply(const Command& command)
{
    Timer* first = d->timers.first();
    if (!first)
        return {};
    return applyTo(*first, d->raise, d->settings.tasks(), command, d->remember);
}

} // namespace control
