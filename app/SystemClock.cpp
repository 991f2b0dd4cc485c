/*
 * Reads the platform's steady clock and Qt's local date and time.
 */
#include "app/SystemClock.h"

#include "app/platform/SteadyClock.h"

qint64 SystemClock::steadyMs() const
{
    return steadyClockMs();
}

QDateTime SystemClock::wallNow() const
{
    return QDateTime::currentDateTime();
}
