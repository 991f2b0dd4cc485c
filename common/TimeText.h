#pragma once

#include "common/Problem.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <optional>
#include <utility>

// The one language in which a person types a countdown: in the window's entry, on the command line
// (`brevimo tea 5m`, --until, --new). Pure: the clock, the locale and the words come from the caller.
//
// A text is a time, with an optional title before or after it.
//
// A length (a countdown of so many seconds):
//   5            a bare whole number is minutes (a bare 1.5 is refused: give it a unit)
//   5:30         minutes and seconds; 90:00 is 90 minutes. Every field after the first has two digits
//   1:30:00      hours, minutes and seconds; below 60
//   90s, 5m, 1h30m, 1h 30m 10s, 2 min, 1 hour 5 minutes
//                numbers with units, hours before minutes before seconds, each unit once; hours and
//                minutes may have decimals (1.5h, 2,5 min), rounded to the nearest second. The decimal
//                separator is the locale's or the dot. Unit words: s, sec, secs, second, seconds; m,
//                min, mins, minute, minutes; h, hr, hrs, hour, hours; and the catalogue's translations
//
// A time of day (a countdown to the next moment at which the local clock shows it, as --until counts):
//   at 14:30, at 9, 2:30 pm, 2 pm, 9am, tomorrow 9:00, tomorrow at 7:15 am, 9:00 tomorrow
//                a clock time (H:MM or H:MM:SS, hour 0-23) or a bare hour, with at least one of: the
//                word at (before or after it), AM/PM (right before or after it; the hour is then 1-12),
//                the word tomorrow (first or last). Each at most once. AM/PM are the English words
//                (am, pm, a.m., p.m.) and the locale's own, in every locale; without them the hour is
//                on the 24-hour clock, so "at 2:30" is 02:30 in a 12-hour locale too. With tomorrow the
//                moment is on tomorrow's date even when today's is still ahead.
//   A text without any of these words is a length: 5:30 and 14:30 are lengths (14 minutes 30 seconds),
//   as they are on the command line. Read as a time of day (TimeReading::TimeOfDay, for --until), the
//   words are not needed: 14:30, 2:30 pm and 9 are times of day, and lengths are refused.
//
// The title: the rest of the text once the time is found, as typed (surrounding spaces aside); a title
// that is one quoted phrase ("soft eggs", “…”, „…“, «…», 「…」) loses its quotes and the spaces inside
// them. The time is the
// longest run of whole words at the end of the text that reads as a time, else the longest at the
// start; the title must then hold a quoted phrase or a word that is not a number, a unit or one of the
// words above, so "1h 30" and "5 5" are refused rather than split. A quoted phrase is never part of
// the time. A time in the middle of the text is not looked for.
//
// Words are compared without regard to case, a trailing dot ignored ("Min." is "min"); a number and
// its unit may be apart or together (5 min, 5min); full-width digits and colons count as ASCII ones.
//
// Refused, with the reason: no time found; a clock time or hour that cannot be (25:00, 14:60, 13 pm);
// a length of zero; a length past 99:59:59. No time of day is refused for being too far: none is more
// than two days ahead, well within the longest countdown.

// The words a typed time may use beside its numbers. Each list holds single words or phrases of
// several words ("a las"). english() are always understood; translated() adds the current
// catalogue's translations, so it needs the text domain set (gnugettext::textdomain).
struct TimeWords
{
    QStringList seconds;
    QStringList minutes;
    QStringList hours;
    QStringList at;       // before or after a time of day: "at 14:30"
    QStringList tomorrow; // "tomorrow 9:00"

    static TimeWords english();
    static TimeWords translated();
};

enum class TimeReading {
    Any,       // a length or a time of day, as the grammar above says
    TimeOfDay, // a time of day only; a bare 14:30 or 9 is one (--until)
};

// A time that was read from a text.
struct TypedTime
{
    enum class Kind { Length, TimeOfDay };

    Kind kind = Kind::Length;
    // A length: its seconds, 1 to 359999. A time of day: the seconds from now until it by now's
    // clock, at least 1; the countdown re-aims by the wall clock.
    int seconds = 0;
    QTime time;            // a time of day: the time to count to
    bool tomorrow = false; // a time of day: on the day after now's date, not the next time it shows
    QString title;         // empty without one
};

// Reads typed times with one locale and one set of words; cheap to keep and to copy.
class TimeTextReader
{
public:
    // locale gives the decimal separator and the AM/PM words besides the English ones.
    TimeTextReader(const QLocale& locale, const TimeWords& words);

    // The time in text, read at now. nullopt, with problem filled, when it is refused.
    std::optional<TypedTime> read(const QString& text, const QDateTime& now, TimeReading reading = TimeReading::Any,
                                  Problem* problem = nullptr) const;

private:
    QChar m_decimal;
    // Every word and phrase with the kind of word it is, each phrase as its words compared as they
    // are compared; longer phrases first, so that "a las" is tried before "a".
    QList<std::pair<int, QStringList>> m_phrases;
};
