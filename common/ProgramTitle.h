#pragma once

#include <QString>

// The program's name as its users read it: "Brevimo", in their language. It stands once in every
// window title, in the tray's tool tip and in notifications.
//
// It is not given to Qt as the application's display name: Qt would add it to every window title
// that does not end with it ("Brevimo (2) — Brevimo"), and the program's titles carry it already.
QString programTitle();
