/*
 * Reads the steady and the wall clock from the machine, and hands out single-shot timers that call
 * the given function at most once per start.
 */
#include "system/SystemClock.h"

#include "system/SteadyClock.h"

#include <QTimer>

namespace {

class PreciseTimer : public ClockTimer
{
public:
    explicit PreciseTimer(std::function<void()> fired)
    {
        // To the millisecond: a countdown aims each tick at the turn of its second.
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        // The timer is its own context object, so the connection ends with it and the function is
        // not called after the PreciseTimer is gone.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(fired));
    }
    void start(int ms) override { m_timer.start(ms); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

qint64 SystemClock::steadyMs() const
{
    return steadyClockMs();
}

QDateTime SystemClock::wallNow() const
{
    return QDateTime::currentDateTime();
}

std::unique_ptr<ClockTimer> SystemClock::makeTimer(std::function<void()> fired) const
{
    return std::make_unique<PreciseTimer>(std::move(fired));
}
