#pragma once

#include <QString>
#include <QTime>

// The user's long time format (QLocale::system()) with its time-zone field taken out.
QString longTimeFormat();

// A time of day in longTimeFormat().
QString clockText(const QTime& time);

// A duration in whole seconds written as a time of day just after midnight, in longTimeFormat():
// 1499 gives 00:24:59 under a 24-hour format. From 24 hours on the hours count past 23 (25:00:00)
// and any AM/PM marker is left out, since no time of day can stand for them. Negative values count
// as 0.
QString durationText(qint64 seconds);
