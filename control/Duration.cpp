/*
 * Turns typed text into the seconds of a countdown, either from a length or from a time of day.
 * Lengths go through the shared time text reader and are refused if they turn out to be anything
 * else. Times of day are matched here and then measured against a given moment. Failures return
 * nullopt and fill the caller's problem if there is one.
 */
#include "control/Duration.h"

#include "common/Gettext.h"
#include "common/TimeText.h"

#include <QRegularExpression>

using gnugettext::N_;

namespace control {

namespace {

// The longest countdown: 99:59:59.
constexpr qint64 kMaxSeconds = 99 * 3600 + 59 * 60 + 59;

template <typename T> std::optional<T> fail(Problem* problem, const QString& text, const QString& argument)
{
    if (problem)
        *problem = Problem{text, argument};
    return std::nullopt;
}

} // namespace

std::optional<int> parseDuration(const QStringList& parts, Problem* problem)
{
    const QString text = parts.join(QLatin1Char(' '));
    const TimeTextReader reader(QLocale::c(), TimeWords::english());
    // The C locale and the English words keep the accepted spelling the same whatever language the
    // user has.
    const std::optional<TypedTime> typed = reader.read(text, QDateTime::currentDateTime(), TimeReading::Any, problem);
    if (!typed)
        return std::nullopt;
    // TimeReading::Any lets the reader return other kinds too, so a result that is no length, or
    // carries a title, is turned down here.
    if (typed->kind != TypedTime::Kind::Length || !typed->title.isEmpty())
        return fail<int>(problem, N_("\"%s\" is not a duration; write it as 5, 90s, 1h30m, 5:30 or 1:30:00"),
                         text.trimmed());
    return typed->seconds;
}

std::optional<QTime> timeOfDay(const QString& text, Problem* problem)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d\\d)(?::(\\d\\d))?$"));
    const auto m = pattern.match(text.trimmed());
    // Without seconds the third capture is empty and toInt() gives 0, so 14:30 becomes 14:30:00.
    // The pattern lets 25:00 through; QTime makes it invalid.
    const QTime time =
        m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QTime();
    if (!time.isValid())
        return fail<QTime>(problem, N_("\"%s\" is not a time of day; write it as 14:30"), text);
    return time;
}

std::optional<int> secondsUntil(const QString& text, const QDateTime& now, Problem* problem)
{
    const std::optional<QTime> parsed = timeOfDay(text, problem);
    if (!parsed)
        return std::nullopt;
    const QTime time = *parsed;
    QDateTime target = now;
    target.setTime(time);
    // At exactly 14:30:00, "14:30" gives tomorrow's. At 14:29:59.500 the target is still ahead but
    // secsTo() gives 0, which the lower bound below raises to 1.
    if (target <= now)
        target = target.addDays(1);
    // A clock changed forward may skip the time; the countdown then ends where the clock resumes.
    const qint64 seconds = std::max<qint64>(1, now.secsTo(target));
    return int(std::min(seconds, kMaxSeconds));
}

} // namespace control
