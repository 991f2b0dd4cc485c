#pragma once

#include "common/Problem.h"

#include <QString>

class Countdown;

// Starts on countdown what a person typed (a window's entry, a recent timer chosen again): a length or
// a time of day with its title, in the one language of typed times (common/TimeText.h) as the
// user's locale and the program's catalogue speak it, read by the countdown's clock. Nothing starts
// when text cannot be read; the problem says why. Changes nothing else: the user's options go with
// the countdown as with any start.
Problem startTyped(Countdown& countdown, const QString& text);
