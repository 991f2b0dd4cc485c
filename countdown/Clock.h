#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

// A wake-up: once started, fires once, ms milliseconds later on the clock's steady time, unless it
// is stopped or started again first. Fires on the thread that made it, from its event loop.
class ClockTimer
{
public:
    virtual ~ClockTimer() = default;

    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The one seam for time: the two clocks of a countdown and the wake-ups that its tick waits on.
//
// A countdown of a length keeps its due moment on the steady clock, which goes on while the machine
// sleeps and which nobody sets; a countdown to a time of day keeps it on the wall clock, so that a
// change of that clock re-aims it. A wake-up counts the time the program runs (a timer does not go
// on while the machine sleeps): after a sleep the tick looks at the clocks again. Tests replace the
// whole seam and so drive every countdown's time.
class Clock
{
public:
    virtual ~Clock() = default;

    // Milliseconds since some fixed moment, counting sleep; never goes back.
    virtual qint64 steadyMs() const = 0;
    // The local date and time.
    virtual QDateTime wallNow() const = 0;
    // A wake-up that runs fired when it fires.
    virtual std::unique_ptr<ClockTimer> makeTimer(std::function<void()> fired) const = 0;
};
