#pragma once

#include "countdown/CountdownClock.h"

// Both clocks of a countdown, moved by the test: time passes (both move), the machine sleeps (both
// move, and no tick comes), or the wall clock is set (only it moves).
class FakeClock : public ICountdownClock
{
public:
    qint64 steady = 1000000;
    QDateTime wall = QDateTime(QDate(2026, 12, 16), QTime(13, 14, 15));

    qint64 steadyMs() const override { return steady; }
    QDateTime wallNow() const override { return wall; }

    void advance(qint64 ms)
    {
        steady += ms;
        wall = wall.addMSecs(ms);
    }
    void setWall(const QDateTime& to) { wall = to; }
};
