#pragma once

#include <QDateTime>
#include <QTime>

// The next moment after now at which the local clock shows time: today or tomorrow. A time that does
// not exist that night (the clock jumps over it) gives the first moment after the jump; a time that
// the clock shows twice (it is set back) gives the first of the two.
QDateTime nextLocalTime(const QTime& time, const QDateTime& now);

// The moment on date at which the local clock shows time, by the same rules: for "tomorrow 9:00",
// which is on the day after today's even when today's 9:00 is still ahead.
QDateTime localTimeOn(const QDate& date, const QTime& time);
