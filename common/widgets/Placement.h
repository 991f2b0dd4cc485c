#pragma once

#include <QRect>

class QScreen;
class QWidget;

// Moves a top-level window so that its frame is centred on area, then as far as needed to keep it
// whole on screen's available area (no screen: no such correction).
void centreWindowOn(QWidget* window, const QRect& area, const QScreen* screen);

// A control whose caption stands left of its box keeps its right edge where it was placed; when the
// caption needs more room in the font at hand (a translation, a wider face), it grows to the left.
void fitCaptionLeftward(QWidget* control);
