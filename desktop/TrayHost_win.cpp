#include "desktop/TrayHost.h"

bool trayHostReadsOverBus()
{
    return false; // the notification area asks for the tool tip when it shows it
}
