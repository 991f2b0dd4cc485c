#pragma once

#include <QDateTime>

// The two clocks of a countdown. A countdown of a length keeps its due moment on the steady clock,
// which goes on while the machine sleeps and which nobody sets; a countdown to a time of day keeps it
// on the wall clock, so that a change of that clock re-aims it. Tests replace both.
class ICountdownClock
{
public:
    virtual ~ICountdownClock() = default;

    // Milliseconds since some fixed moment, counting sleep; never goes back.
    virtual qint64 steadyMs() const = 0;
    // The local date and time.
    virtual QDateTime wallNow() const = 0;
};
