/*
 * With available() false, LauncherEntry::start() returns early and nothing is sent.
 */
#include "desktop/LauncherSignal.h"

namespace launcher {

bool available()
{
    return false;
}

void send(const QString&, const QVariantMap&) {}

} // namespace launcher
