/*
 * Turns what a person types as a length or a clock time into whole seconds. parseDuration tries
 * three patterns in turn and checks the range once at the end, while secondsUntil builds on
 * timeOfDay. Refusals pass through fail, which stores the message untranslated; Problem::message
 * translates it when it is shown.
 */
#include "control/Duration.h"

#include "common/Gettext.h"

#include <QRegularExpression>

using gnugettext::N_;

namespace control {

namespace {

// The longest countdown: 99:59:59.
constexpr qint64 kMaxSeconds = 99 * 3600 + 59 * 60 + 59;

// Lets a parser record its refusal and return nullopt in one statement. A successful parse leaves
// *problem untouched.
template <typename T> std::optional<T> fail(Problem* problem, const QString& text, const QString& argument)
{
    if (problem)
        *problem = Problem{text, argument};
    return std::nullopt;
}

// Up to 9 digits, so that no sum below overflows before the range check.
qint64 number(const QString& digits)
{
    // A group that took no part in the match is captured as empty and counts as 0, so "90s" needs
    // no case for its missing hours and minutes.
    return digits.isEmpty() ? 0 : digits.toLongLong();
}

} // namespace

QString Problem::message() const
{
    const QString translated = gnugettext::gettext(text);
    return text.contains(QLatin1String("%s")) ? gnugettext::format(translated, {argument}) : translated;
}

std::optional<int> parseDuration(const QStringList& parts, Problem* problem)
{
    const QString text = parts.join(QLatin1Char(' ')).trimmed();
    static const QRegularExpression minutes(QStringLiteral("^(\\d{1,9})$"));
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,9}):(\\d\\d)(?::(\\d\\d))?$"));
    // Every unit is optional, so this also matches an empty string; the branch below has to
    // exclude that itself.
    static const QRegularExpression units(
        QStringLiteral("^(?:(\\d{1,9})\\s*h)?\\s*(?:(\\d{1,9})\\s*m)?\\s*(?:(\\d{1,9})\\s*s)?$"),
        QRegularExpression::CaseInsensitiveOption);

    // Stays -1 when no pattern fits or a later clock field is 60 or more: "5:75" is refused, but
    // "90:00" gives 5400.
    qint64 seconds = -1;
    if (const auto m = minutes.match(text); m.hasMatch()) {
        seconds = number(m.captured(1)) * 60;
    } else if (const auto m = clock.match(text); m.hasMatch()) {
        // Every field after the first is below 60; the first may be as large as the range allows.
        const bool withHours = m.hasCaptured(3);
        const qint64 first = number(m.captured(1));
        const qint64 second = number(m.captured(2));
        const qint64 third = number(m.captured(3));
        if (second < 60 && third < 60)
            seconds = withHours ? first * 3600 + second * 60 + third : first * 60 + second;
    } else if (const auto m = units.match(text); m.hasMatch() && !text.isEmpty()) {
        seconds = number(m.captured(1)) * 3600 + number(m.captured(2)) * 60 + number(m.captured(3));
    }

    if (seconds < 0)
        return fail<int>(problem, N_("\"%s\" is not a duration; write it as 5, 90s, 1h30m, 5:30 or 1:30:00"), text);
    if (seconds == 0)
        return fail<int>(problem, N_("A countdown lasts at least one second"), text);
    if (seconds > kMaxSeconds)
        return fail<int>(problem, N_("\"%s\" is longer than 99:59:59"), text);
    return int(seconds);
}

std::optional<QTime> timeOfDay(const QString& text, Problem* problem)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d\\d)(?::(\\d\\d))?$"));
    const auto m = pattern.match(text.trimmed());
    // Without seconds the third capture converts to 0. "25:00" fits the pattern but makes an
    // invalid QTime, refused below.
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
    // addDays keeps the clock time, so the wait may be 23 or 25 hours across a clock change.
    if (target <= now)
        target = target.addDays(1);
    // A clock changed forward may skip the time; the countdown then ends where the clock resumes.
    const qint64 seconds = std::max<qint64>(1, now.secsTo(target));
    // secsTo drops fractions, so a target under a second away would give 0 without the lower
    // bound.
    return int(std::min(seconds, kMaxSeconds));
}

} // namespace control
