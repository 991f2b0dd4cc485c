#pragma once

#include "common/Problem.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace control {

using ::Problem;

// The seconds of a countdown length alone, without title or time of day, in the English words and
// the dot (common/TimeText.h has the whole language); the parts are joined with spaces, so "1h 30m"
// may arrive as one argument or as two: 5 (minutes), 90s, 1h30m, 1h 30m 10s, 1.5h, 5:30, 1:30:00.
// From 1 second up to 99:59:59. Anything else gives nullopt and a problem.
std::optional<int> parseDuration(const QStringList& parts, Problem* problem = nullptr);

// The seconds from now to the next time the local clock shows text (14:30, or 14:30:15): later
// today, else tomorrow; a time equal to now is tomorrow's.
std::optional<int> secondsUntil(const QString& text, const QDateTime& now, Problem* problem = nullptr);
// A time of day as --until takes it: 14:30 or 14:30:15.
std::optional<QTime> timeOfDay(const QString& text, Problem* problem = nullptr);

} // namespace control
