#include "system/SteadyClock.h"

#include <time.h>

qint64 steadyClockMs()
{
    // CLOCK_MONOTONIC, which Qt's timers use, stops while the machine is suspended.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
