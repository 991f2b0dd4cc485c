#include "countdown/Progress.h"

#include "countdown/Countdown.h"

#include <QtGlobal>

int elapsedPercent(const Countdown& countdown)
{
    if (countdown.state() == CountdownState::Idle)
        return -1;
    const qint64 lengthMs = qint64(countdown.length()) * 1000;
    if (lengthMs <= 0)
        return 100;
    // A time of day whose clock was set back may have more left than its length.
    const qint64 elapsedMs = qBound<qint64>(0, lengthMs - countdown.msLeft(), lengthMs);
    return int(elapsedMs * 100 / lengthMs);
}
