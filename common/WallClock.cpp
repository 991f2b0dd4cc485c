#include "common/WallClock.h"

#include <QTimeZone>

QDateTime localTimeOn(const QDate& date, const QTime& time)
{
    const QDateTime midnight(date, QTime(0, 0));
    QDateTime moment(date, time);
    if (!moment.isValid() || moment.time() != time || moment.date() != date) {
        // In a gap: the clock jumps at the first transition after midnight that passes over time.
        const QTimeZone zone = QTimeZone::systemTimeZone();
        QDateTime from = midnight.addSecs(-1);
        for (int i = 0; i < 4; ++i) {
            const QTimeZone::OffsetData next = zone.nextTransition(from);
            if (!next.atUtc.isValid() || next.atUtc.toLocalTime().date() > date)
                break;
            const QDateTime after = next.atUtc.toLocalTime();
            if (after.time() >= time)
                return after;
            from = next.atUtc;
        }
        // No transition known: an hour later is past any gap there is.
        return QDateTime(date, time.addSecs(3600));
    }
    // Set back: the same local time also stood an offset's difference earlier.
    for (int back : {3600, 1800, 2700}) {
        const QDateTime earlier = moment.addSecs(-back);
        if (earlier.date() == date && earlier.time() == time &&
            earlier.toMSecsSinceEpoch() < moment.toMSecsSinceEpoch())
            return earlier;
    }
    return moment;
}

QDateTime nextLocalTime(const QTime& time, const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    QDateTime target = localTimeOn(local.date(), time);
    if (target <= local)
        target = localTimeOn(local.date().addDays(1), time);
    return target;
}
