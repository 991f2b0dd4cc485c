/*
 * Looks up the program's title in the catalogue on each call.
 */
#include "common/ProgramTitle.h"

#include "common/Gettext.h"

QString programTitle()
{
    return gnugettext::gettext("Brevimo");
}
