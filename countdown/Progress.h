#pragma once

class Countdown;

// How much of a countdown has passed, in whole percent of its length, 0 to 100, by its clock (a held
// one by what is left of it); -1 while none runs or is held. What the task bar and the dock show: a
// whole percentage changes at most a hundred times a countdown, however long it is.
int elapsedPercent(const Countdown& countdown);
