#pragma once

#include "countdown/Clock.h"

// The machine's clocks: a steady clock that counts sleep (CLOCK_BOOTTIME on Linux, the tick count on
// Windows), the local wall clock, and Qt's precise timers for the wake-ups.
class SystemClock : public Clock
{
public:
    qint64 steadyMs() const override;
    QDateTime wallNow() const override;
    std::unique_ptr<ClockTimer> makeTimer(std::function<void()> fired) const override;
};
