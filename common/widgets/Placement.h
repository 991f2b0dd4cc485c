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

// In a right-to-left layout, mirrors the controls that the program placed by hand in container (its
// direct children; a layout mirrors its own): each goes to the same distance from the other edge,
// and a control whose direction was set against the window's (a caption left of its box) takes the
// window's opposite again. Call once, when the places and the container's width are final. Nothing
// happens in a left-to-right layout.
void mirrorHandPlacedControls(QWidget* container);
