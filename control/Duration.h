#pragma once

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace control {

// A message of the command line that is translated only when it is shown, so that parsing can run
// before the catalogues are found: text is the untranslated message with at most one "%s", filled
// with argument.
struct Problem
{
    QString text;
    QString argument;

    bool isEmpty() const { return text.isEmpty(); }
    // The message in the user's language.
    QString message() const;
};

// The seconds of a countdown length as a person writes it; the parts are joined with spaces, so
// "1h 30m" may arrive as one argument or as two. Accepted: a bare number of minutes (5), units in
// the order h, m, s (90s, 5m, 1h30m, 1h 30m 10s), minutes and seconds (5:30), hours, minutes and
// seconds (1:30:00). From 1 second up to 99:59:59. Anything else gives nullopt and a problem.
std::optional<int> parseDuration(const QStringList& parts, Problem* problem = nullptr);

// The seconds from now to the next time the local clock shows text (14:30, or 14:30:15): later
// today, else tomorrow; a time equal to now is tomorrow's.
std::optional<int> secondsUntil(const QString& text, const QDateTime& now, Problem* problem = nullptr);
// A time of day as --until takes it: 14:30 or 14:30:15.
std::optional<QTime> timeOfDay(const QString& text, Problem* problem = nullptr);

} // namespace control
