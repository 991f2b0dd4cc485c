/*
 * Reads text by the countdown's clock, then starts it until a time of day or for a number of
 * seconds; the reader's problem is returned when nothing could be read.
 */
#include "countdown/TypedStart.h"

#include "common/TimeText.h"
#include "countdown/Countdown.h"

Problem startTyped(Countdown& countdown, const QString& text)
{
    Problem problem;
    const TimeTextReader reader(QLocale::system(), TimeWords::translated());
    const std::optional<TypedTime> typed = reader.read(text, countdown.wallNow(), TimeReading::Any, &problem);
    if (!typed)
        return problem;
    if (typed->kind == TypedTime::Kind::TimeOfDay)
        countdown.startUntil(typed->time, typed->title, {}, typed->tomorrow);
    else
        countdown.start(typed->seconds, typed->title);
    return {};
}
