#pragma once

#include <QString>

// A tray tool tip as the platform's tray shows it, so that a caption in it reads as typed. On Windows
// the notification area's tool tip takes "&" as a mnemonic prefix and drops it; the desktops of other
// platforms show the text as it stands. One implementation per platform.
QString trayToolTipForShell(const QString& text);
