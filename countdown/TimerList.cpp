/*
 * Opens, hands out and looks up the timers, kept in the order they were opened. open() adds a
 * timer before announcing it, and remove() drops it before announcing that, so listeners find the
 * list already changed. The list owns its timers until remove() passes one to the caller.
 */
#include "countdown/TimerList.h"

Timer::Timer(int number, const QString& name, Ticker& ticker, const Clock& clock, const Settings& settings)
    : m_number(number), m_name(name), m_countdown(ticker, clock, settings)
{
}

TimerList::TimerList(Ticker& ticker, const Clock& clock, const Settings& settings, QObject* parent)
    : QObject(parent), m_ticker(ticker), m_clock(clock), m_settings(settings)
{
}

TimerList::~TimerList()
{
    qDeleteAll(m_timers);
}

Timer& TimerList::open(const QString& name, int number)
{
    // A number below 1 or already open gives way to the lowest free one: with 1 and 3 open, asking
    // for 3 gives 2.
    if (number < 1 || find(number)) {
        number = 1;
        while (find(number))
            ++number;
    }
    auto* timer = new Timer(number, name, m_ticker, m_clock, m_settings);
    m_timers.append(timer);
    emit timerAdded(timer);
    return *timer;
}

std::unique_ptr<Timer> TimerList::remove(Timer& timer)
{
    // A timer not in this list is left untouched and nothing is emitted.
    if (!m_timers.removeOne(&timer))
        return nullptr;
    timer.countdown().stopTicking();
    emit timerRemoved(&timer);
    return std::unique_ptr<Timer>(&timer);
}

Timer* TimerList::find(int number) const
{
    for (Timer* t : m_timers)
        if (t->number() == number)
            return t;
    return nullptr;
}

Timer* TimerList::first() const
{
    return m_timers.isEmpty() ? nullptr : m_timers.constFirst();
}

Timer* TimerList::soonest() const
{
    Timer* soonest = nullptr;
    Timer* held = nullptr;
    for (Timer* t : m_timers) {
        const CountdownState state = t->countdown().state();
        // Strictly less: of two equally near, the one opened first wins.
        if (state == CountdownState::Counting && (!soonest || t->countdown().msLeft() < soonest->countdown().msLeft()))
            soonest = t;
        else if (state == CountdownState::Paused && !held)
            held = t;
    }
    return soonest ? soonest : held;
}
