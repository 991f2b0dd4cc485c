#pragma once

#include <QString>
#include <Qt>

#include <initializer_list>

class QObject;

// GNU gettext translation with the program's own catalogue reader, so that the language does not
// depend on which system locales are installed.
//
// The language is chosen once, at the first use: the LANG environment variable, else the user's
// locale as language and country (de_DE); anything from a "." on is dropped. The catalogue of a
// domain is <folder><language>/LC_MESSAGES/<domain>.mo, with the folder that bindtextdomain() gave
// it (the program's is <AppPath>locale/), else the same path with only the first two letters of the
// language. Without a catalogue every text stays as written.
namespace gnugettext {

// Where the catalogues of domain are: the folder that holds one folder per language. A domain that
// was never bound has no catalogue; binding it to another folder forgets the catalogue read.
void bindtextdomain(const QString& domain, const QString& folder);

// Makes domain the current text domain and loads its catalogue on first use.
void textdomain(const QString& domain);
QString currentDomain();

// The translation of msgid in the current domain, or msgid itself.
QString gettext(const char* msgid);
QString gettext(const QString& msgid);

// The translation of a counted text in the current domain: the form that the count n takes by the
// catalogue's plural rule (see PluralForms), or without a translation the English one: msgid for
// 1 and -1, msgid_plural for any other count. msgid is looked up, msgid_plural only stands in. The count itself
// is filled in by format: format(ngettext("%d timer is open", "%d timers are open", n),
// {QString::number(n)}).
QString ngettext(const char* msgid, const char* msgid_plural, qint64 n);
QString ngettext(const QString& msgid, const QString& msgid_plural, qint64 n);

// Translates, once per window, every text property of the window and of every object it owns:
// window titles, captions, titles, hints and accessible texts. A second call on the same window
// does nothing. Item texts that the program fills from user data are not objects and stay as they are.
void TranslateComponent(QObject* window);

// Marks a text for extraction into the catalogue template without translating it; the text is
// translated later, by TranslateComponent.
inline QString N_(const char* text)
{
    return QString::fromUtf8(text);
}

// Fills the "%s" and "%d" fields of a C format, in order: format("Playing[%s/%s]", {a, b}); a count
// is given as its digits: format(ngettext("%d minute left", "%d minutes left", n), {QString::number(n)}).
QString format(const QString& pattern, std::initializer_list<QString> args);

// The language that the rule above chose (for example "de_DE").
QString language();

// The writing direction of the texts the program shows: that of the language whose catalogue the
// current domain uses (he gives right to left), left to right without a catalogue, whatever the
// system's language, since every text then stays English.
Qt::LayoutDirection textDirection();

// Forgets the chosen language, every loaded catalogue and where they are; for tests that change
// LANG or the catalogues' folder.
void resetForTesting();

} // namespace gnugettext
