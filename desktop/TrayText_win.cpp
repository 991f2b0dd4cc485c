/*
 * Doubles each "&", so "A & B" becomes "A && B".
 */
#include "desktop/TrayText.h"

QString trayToolTipForShell(const QString& text)
{
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
