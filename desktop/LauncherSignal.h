#pragma once

#include <QString>
#include <QVariantMap>

// The signal that docks and task bars read a program's progress from: Unity's
// com.canonical.Unity.LauncherEntry.Update(s app_uri, a{sv} properties) on the session bus, which KDE
// Plasma's task manager, Dash to Dock, Plank and others follow. Where there is no session bus (and on
// Windows, which has no such signal) nothing is sent.
namespace launcher {

// Whether a session bus is there to send on.
bool available();
// Sends properties for the program whose desktop entry appUri names ("application://x.desktop").
void send(const QString& appUri, const QVariantMap& properties);

} // namespace launcher
