#pragma once

// Whether the tray that shows the icon is another program that reads it over the session bus (a
// StatusNotifierItem host: KDE Plasma, the XFCE panel's status tray, GNOME's AppIndicator extension).
// Such a host reads the whole item again, both pictures included, at every change of its tool tip;
// where the toolkit shows the tool tip itself (an XEmbed tray, Windows' notification area) a change
// costs nothing until it shows. Asked once, when the tray icon is made, as the toolkit decides then.
// One implementation per platform.
bool trayHostReadsOverBus();
