#pragma once

#include "countdown/Clock.h"

#include <QList>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

// Both clocks of a countdown and its wake-ups, moved by the test: time passes (both move, and every
// wake-up due on the way fires, in order, at its moment), the machine sleeps (both move, no wake-up
// fires, and every wake-up waits as long again, as a timer does that stops while the machine
// sleeps), or the wall clock is set (only it moves).
class FakeClock : public Clock
{
public:
    qint64 steady = 1000000;
    QDateTime wall = QDateTime(QDate(2026, 12, 16), QTime(13, 14, 15));

    FakeClock() = default;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;
    ~FakeClock() override
    {
        for (Timer* t : std::as_const(m_timers))
            t->m_clock = nullptr;
    }

    // Back to the first moment, with no wake-up due; for a test's init.
    void reset()
    {
        steady = 1000000;
        wall = QDateTime(QDate(2026, 12, 16), QTime(13, 14, 15));
        for (Timer* t : std::as_const(m_timers))
            t->m_due = -1;
    }

    qint64 steadyMs() const override { return steady; }
    QDateTime wallNow() const override { return wall; }
    std::unique_ptr<ClockTimer> makeTimer(std::function<void()> fired) const override
    {
        return std::make_unique<Timer>(const_cast<FakeClock*>(this), std::move(fired));
    }

    // Time passes: ms later, with every wake-up on the way.
    void advance(qint64 ms)
    {
        const qint64 end = steady + ms;
        while (true) {
            Timer* next = nullptr;
            for (Timer* t : std::as_const(m_timers))
                if (t->m_due >= 0 && t->m_due <= end && (!next || t->m_due < next->m_due))
                    next = t;
            if (!next)
                break;
            move(next->m_due - steady);
            next->m_due = -1;
            next->m_fired();
        }
        move(end - steady);
    }
    // On to the next wake-up, which fires; false when none is due.
    bool advanceToNextWakeUp()
    {
        const qint64 next = nextWakeUp();
        if (next < 0)
            return false;
        advance(next - steady);
        return true;
    }
    // When the next wake-up fires, on the steady clock; -1 when none is due.
    qint64 nextWakeUp() const
    {
        qint64 next = std::numeric_limits<qint64>::max();
        for (const Timer* t : m_timers)
            if (t->m_due >= 0)
                next = std::min(next, t->m_due);
        return next == std::numeric_limits<qint64>::max() ? -1 : next;
    }
    // The machine sleeps for ms: no wake-up comes, and each waits its whole time after.
    void sleep(qint64 ms)
    {
        for (Timer* t : std::as_const(m_timers))
            if (t->m_due >= 0)
                t->m_due += ms;
        move(ms);
    }
    void setWall(const QDateTime& to) { wall = to; }

private:
    class Timer : public ClockTimer
    {
    public:
        Timer(FakeClock* clock, std::function<void()> fired) : m_clock(clock), m_fired(std::move(fired))
        {
            m_clock->m_timers << this;
        }
        ~Timer() override
        {
            if (m_clock)
                m_clock->m_timers.removeOne(this);
        }
        void start(int ms) override { m_due = m_clock->steady + std::max(0, ms); }
        void stop() override { m_due = -1; }
        bool isActive() const override { return m_due >= 0; }

        FakeClock* m_clock;
        std::function<void()> m_fired;
        qint64 m_due = -1;
    };

    void move(qint64 ms)
    {
        steady += ms;
        wall = wall.addMSecs(ms);
    }

    QList<Timer*> m_timers;
};
