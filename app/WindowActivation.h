#pragma once

#include <QString>

class QDialog;
class QWidget;

// Brings window to the front: shown, not minimised, raised, and given the focus where the window
// system lets a program take it. On Wayland the compositor decides: activationToken (from a launcher,
// handed over by a later start) asks it with the user's consent; without a token, or where the
// compositor keeps the focus where it is, the window asks for the user's attention instead (the task
// bar marks it; GNOME Shell says "Brevimo is ready"; see askForAttention()). Nothing is printed when
// the window system refuses.
void bringForward(QWidget& window, const QString& activationToken = QString());

// Brings a dialog that was just opened over its window (its parent, with open()) to the user as that
// window's modal dialog: marked as one where Qt does not say so (GNOME on Wayland then attaches it to
// the window, centred on it; see declareModalDialog()), then brought forward as bringForward() does,
// so that a compositor that keeps another program in front makes the dialog ask for attention.
void presentDialog(QDialog& dialog);
