#pragma once

#include <QtGlobal>

// Milliseconds on a clock that goes on while the machine sleeps and that setting the time of day
// does not move.
qint64 steadyClockMs();
