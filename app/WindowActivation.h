#pragma once

#include <QString>

class QWidget;

// Brings window to the front: shown, not minimised, raised, and given the focus where the window
// system lets a program take it. On Wayland the compositor decides: activationToken (from a launcher,
// handed over by a later start) asks it with the user's consent; without a token, or where the
// compositor keeps the focus where it is, the window asks for the user's attention instead (the task
// bar marks it). Nothing is printed when the window system refuses.
void bringForward(QWidget& window, const QString& activationToken = QString());
