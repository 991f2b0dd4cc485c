/*
 * Turns the state of the open timers into launcher properties and sends the differences. Signals
 * of the list and of each countdown lead to update(), which takes fresh values() and compares them
 * with what was sent last. Until start() has found a session bus, update() returns without
 * sending.
 */
#include "desktop/LauncherEntry.h"

#include "countdown/Progress.h"
#include "countdown/TimerList.h"
#include "desktop/LauncherSignal.h"

#include <QVariantMap>

const QString LauncherEntry::kAppUri = QStringLiteral("application://org.brevimo.Brevimo.desktop");

LauncherEntry::LauncherEntry(const TimerList& timers, QObject* parent) : QObject(parent), m_timers(timers)
{
    for (const Timer* timer : m_timers.timers())
        follow(timer);
    connect(&m_timers, &TimerList::timerAdded, this, [this](const Timer* timer) {
        follow(timer);
        update();
    });
    // The timer has left the list by the time this is emitted, so values() no longer counts it.
    connect(&m_timers, &TimerList::timerRemoved, this, &LauncherEntry::update);
}

void LauncherEntry::follow(const Timer* timer)
{
    // The seconds come with the program's tick: a new percentage never needs a tick of its own.
    const Countdown* c = &timer->countdown();
    for (auto changed : {&Countdown::stateChanged, &Countdown::secondsLeftChanged, &Countdown::lengthChanged,
                         &Countdown::alarmShowingChanged})
        connect(c, changed, this, &LauncherEntry::update);
}

void LauncherEntry::start()
{
    if (m_started || !launcher::available())
        return;
    m_started = true;
    // These match the defaults of m_sent, so the update() that follows sends just what differs
    // from them.
    launcher::send(kAppUri, {{QStringLiteral("progress-visible"), false},
                             {QStringLiteral("urgent"), false},
                             {QStringLiteral("count-visible"), false}});
    update();
}

LauncherEntry::Values LauncherEntry::values() const
{
    Values v;
    for (const Timer* t : m_timers.timers()) {
        v.urgent = v.urgent || t->countdown().alarmShowing();
        v.count += t->countdown().state() == CountdownState::Counting;
    }
    // A single counting timer shows no number: one gives 0 and hidden, two give 2 and visible.
    v.countVisible = v.count > 1;
    if (!v.countVisible)
        v.count = 0;
    if (const Timer* shown = m_timers.soonest()) {
        v.progressVisible = true;
        v.percent = elapsedPercent(shown->countdown());
    }
    return v;
}

void LauncherEntry::update()
{
    if (!m_started)
        return;
    const Values now = values();
    QVariantMap changed;
    // Compared with m_sentPercent, not m_sent.percent, which falls to 0 while hidden: progress
    // hidden at 42 and shown again at 42 sends only its visibility. The signal carries a fraction,
    // 42 as 0.42.
    if (now.progressVisible && now.percent != m_sentPercent) {
        m_sentPercent = now.percent;
        changed.insert(QStringLiteral("progress"), now.percent / 100.0);
    }
    if (now.progressVisible != m_sent.progressVisible)
        changed.insert(QStringLiteral("progress-visible"), now.progressVisible);
    if (now.urgent != m_sent.urgent)
        changed.insert(QStringLiteral("urgent"), now.urgent);
    // Kept apart for the same reason: going from 2 to 1 and back to 2 sends no count again.
    if (now.countVisible && now.count != m_sentCount) {
        m_sentCount = now.count;
        changed.insert(QStringLiteral("count"), qint64(now.count));
    }
    if (now.countVisible != m_sent.countVisible)
        changed.insert(QStringLiteral("count-visible"), now.countVisible);
    m_sent = now;
    if (!changed.isEmpty())
        launcher::send(kAppUri, changed);
}
