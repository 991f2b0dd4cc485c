#pragma once

class QWidget;

// What the program asks of the window system beyond what Qt says for it. One implementation per
// platform; where the window system offers nothing of the kind, nothing happens and nothing is
// printed.

// Asks the user to look at window, which the program may not bring forward by itself (the user is
// at work in another program): the task bar, the dock or the shell marks it, as GNOME Shell does
// with "Brevimo is ready", until the user turns to it. Where the window system has an urgency hint
// (X11, Windows) that is the hint; on Wayland, where Qt 6.4 sets none, it is a request to activate
// the window that carries no proof of the user's consent (xdg-activation): a compositor that will
// not grant it marks the window instead (GNOME Shell, KDE Plasma).
void askForAttention(QWidget& window);

// Tells the window system that dialog, shown and with its transient parent set, is a modal dialog of
// that parent. X11 and Windows know it from Qt. On Wayland, Qt 6.4 says only who the parent is, and
// GNOME Shell places such a window as a window of its own, with the buttons of one; GNOME's own
// protocol (gtk_shell1's set_modal) makes it a dialog that GNOME centres on its parent and keeps
// attached to it. Other compositors are told nothing more.
void declareModalDialog(QWidget& dialog);
