#pragma once

#include "countdown/CountdownClock.h"

// The machine's clocks: a steady clock that counts sleep (CLOCK_BOOTTIME on Linux, the tick count on
// Windows) and the local wall clock.
class SystemClock : public ICountdownClock
{
public:
    qint64 steadyMs() const override;
    QDateTime wallNow() const override;
};
