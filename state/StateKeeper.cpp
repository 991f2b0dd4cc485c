#include "state/StateKeeper.h"

#include "countdown/TimerList.h"

#include <cstdio>
#include <utility>

namespace {

// How long the windows must stand still before their places are written.
constexpr int kPlaceSettleMs = 500;

} // namespace

StateKeeper::StateKeeper(AppPaths paths, TimerList& timers, Placement placement, QObject* parent)
    : QObject(parent), m_paths(std::move(paths)), m_timers(timers), m_placement(std::move(placement))
{
    m_placeSaver.setSingleShot(true);
    m_placeSaver.setInterval(kPlaceSettleMs);
    connect(&m_placeSaver, &QTimer::timeout, this, &StateKeeper::save);
    connect(&m_recent, &RecentTimers::changed, this, &StateKeeper::save);
}

void StateKeeper::say(const QString& line) const
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(m_paths.programName()), qPrintable(line));
}

state::SavedTimers StateKeeper::load()
{
    const state::ReadState read = state::loadState(m_paths);
    inspect(read);
    return read.status == state::ReadState::Status::Read ? read.timers : state::SavedTimers();
}

void StateKeeper::inspect(const state::ReadState& read)
{
    if (m_inspected)
        return;
    m_inspected = true;
    using Status = state::ReadState::Status;
    switch (read.status) {
    case Status::Missing:
        return;
    case Status::Read:
        // Any added before are newer.
        m_recent.set(m_recent.texts() + read.recent);
        return;
    case Status::Newer:
        m_writable = false;
        say(read.problem + QStringLiteral("; this run keeps its countdowns in memory only"));
        return;
    case Status::Unreadable: {
        QString error;
        if (state::keepBadState(m_paths, &error)) {
            say(read.problem + QStringLiteral("; kept as ") + state::badStateFileName(m_paths));
        } else {
            // Written over, it would be lost: it stays, and so does this run's state, in memory.
            m_writable = false;
            say(read.problem + QStringLiteral("; ") + error +
                QStringLiteral("; this run keeps its countdowns in "
                               "memory only"));
        }
        return;
    }
    }
}

void StateKeeper::keep()
{
    if (m_keeping)
        return;
    if (!m_inspected)
        inspect(state::loadState(m_paths));
    m_keeping = true;
    for (Timer* timer : m_timers.timers())
        follow(timer);
    connect(&m_timers, &TimerList::timerAdded, this, [this](Timer* timer) {
        follow(timer);
        save();
    });
    // Written once the closed timer is gone from the list.
    connect(&m_timers, &TimerList::timerRemoved, this, &StateKeeper::save);
    save();
}

void StateKeeper::follow(Timer* timer)
{
    connect(&timer->countdown(), &Countdown::recordChanged, this, &StateKeeper::save);
}

void StateKeeper::placesChanged()
{
    if (!m_keeping)
        return;
    for (const Timer* timer : m_timers.timers())
        if (timer->number() != 1) {
            m_placeSaver.start();
            return;
        }
}

state::SavedTimers StateKeeper::saved() const
{
    state::SavedTimers all;
    for (const Timer* t : m_timers.timers()) {
        state::SavedTimer saved;
        saved.number = t->number();
        saved.name = t->name();
        if (const std::optional<CountdownRecord> record = t->countdown().record())
            saved.countdown = *record;
        else if (t->number() == 1)
            continue; // an idle timer 1 is what a start without a state shows: it needs no record
        else
            saved.countdown.state = CountdownRecord::State::Idle;
        // Timer 1's window goes where the desktop puts it, as any program's first window does.
        if (t->number() != 1 && m_placement) {
            if (const std::optional<QPoint> place = m_placement(*t)) {
                saved.placed = true;
                saved.x = place->x();
                saved.y = place->y();
            }
        }
        all << saved;
    }
    return all;
}

void StateKeeper::save()
{
    if (!writing())
        return;
    QString error;
    if (!state::saveState(m_paths, saved(), m_recent.texts(), &error))
        say(error);
}
