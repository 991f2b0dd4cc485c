/*
 * Translates a stored message when asked, then fills its placeholder, if any.
 */
#include "common/Problem.h"

#include "common/Gettext.h"

QString Problem::message() const
{
    const QString translated = gnugettext::gettext(text);
    return text.contains(QLatin1String("%s")) ? gnugettext::format(translated, {argument}) : translated;
}
