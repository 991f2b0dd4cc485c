/*
 * Writes times and durations in the user's long format by cutting the format string into tokens,
 * editing those and letting QLocale render the result. longTimeFormat() drops the zone field once
 * and keeps the outcome, and the two text functions build on it. Only durations of a day or more
 * edit the tokens again.
 */
#include "common/DurationText.h"

#include <QLocale>

namespace {

// Splits a QTime format into runs of one pattern letter and literal text; literals keep their quotes.
QStringList formatTokens(const QString& format)
{
    QStringList tokens;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype j = i + 1;
        if (c == QLatin1Char('\'')) {
            while (j < format.size() && format.at(j) != QLatin1Char('\''))
                ++j;
            // A quote that is never closed runs to the end; the cap keeps j inside the string.
            j = qMin(j + 1, format.size());
        } else if (c.isLetter()) {
            while (j < format.size() && format.at(j) == c)
                ++j;
            // "AP" and "ap" are one field, the AM/PM marker.
            if (c.toLower() == QLatin1Char('a') && j < format.size() && format.at(j).toLower() == QLatin1Char('p'))
                ++j;
        } else {
            while (j < format.size() && !format.at(j).isLetter() && format.at(j) != QLatin1Char('\''))
                ++j;
        }
        tokens << format.mid(i, j - i);
        i = j;
    }
    return tokens;
}

bool isToken(const QString& token, char letter)
{
    return !token.isEmpty() && token.at(0).toLower() == QLatin1Char(letter);
}

QString joinTrimmed(const QStringList& tokens)
{
    return tokens.join(QString()).simplified();
}

} // namespace

QString longTimeFormat()
{
    static const QString format = [] {
        QStringList tokens = formatTokens(QLocale::system().timeFormat(QLocale::LongFormat));
        // t.at(0) needs a non-empty token, which formatTokens guarantees: each holds at least one
        // character.
        tokens.removeIf([](const QString& t) { return t.at(0) == QLatin1Char('t'); });
        return joinTrimmed(tokens);
    }();
    return format;
}

QString clockText(const QTime& time)
{
    return QLocale::system().toString(time, longTimeFormat());
}

QString durationText(qint64 seconds)
{
    seconds = qMax<qint64>(seconds, 0);
    // 90061 seconds give h = 25, m = 1 and s = 1.
    const qint64 h = seconds / 3600;
    const int m = int((seconds - 3600 * h) / 60);
    const int s = int(seconds - 3600 * h - 60 * m);
    if (h < 24)
        return clockText(QTime(int(h), m, s));

    QStringList tokens = formatTokens(longTimeFormat());
    for (QString& t : tokens) {
        // QTime stops at hour 23, so the hour field becomes a quoted number such as '25', which
        // toString copies unchanged.
        if (isToken(t, 'h'))
            t = QStringLiteral("'%1'").arg(h, t.size() >= 2 ? 2 : 1, 10, QLatin1Char('0'));
    }
    tokens.removeIf([](const QString& t) { return isToken(t, 'a'); });
    return QLocale::system().toString(QTime(0, m, s), joinTrimmed(tokens));
}
