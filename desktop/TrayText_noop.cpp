/*
 * Returns the text unchanged, so a single "&" stays single.
 */
#include "desktop/TrayText.h"

QString trayToolTipForShell(const QString& text)
{
    return text;
}
