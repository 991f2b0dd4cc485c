#pragma once

#include <QString>

// Registers the translated title as the executable's display name with the Windows shell. On other
// systems the desktop entry carries the name, and nothing is registered.
void RegisterFriendlyName(const QString& title);
