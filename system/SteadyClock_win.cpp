#include "system/SteadyClock.h"

#include <windows.h>

qint64 steadyClockMs()
{
    // The tick count goes on through sleep and hibernation (the unbiased interrupt time does not);
    // it moves in steps of the system timer, about 16 ms.
    return qint64(GetTickCount64());
}
