/*
 * Looks up the program's texts in one catalogue per text domain and falls back to the source text
 * when there is no translation. The functions share one State: catalogue() fills it on first use,
 * taking the language from language() and the folder from what bindtextdomain() recorded, and the
 * lookups go through it. Binding may come before or after textdomain(), since a new folder drops
 * what was cached.
 */
#include "common/Gettext.h"

#include "common/MoCatalog.h"
#include "common/PluralForms.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

#include <optional>

namespace gnugettext {
namespace {

struct State
{
    // Unset until first asked for; a chosen language may itself be empty.
    std::optional<QString> language;
    QString domain = QStringLiteral("default");
    QHash<QString, QString> folders; // bindtextdomain's, each with a trailing separator
    QHash<QString, MoCatalog> catalogues;
    QHash<QString, QString> catalogueLanguages; // the language each domain's catalogue was found for
};

State& state()
{
    static State s;
    return s;
}

// de_DE.UTF-8 becomes de_DE. A LANG of .UTF-8 leaves an empty string, with which catalogue() reads
// no file.
QString chooseLanguage()
{
    QString lang = qEnvironmentVariable("LANG");
    if (lang.isEmpty())
        lang = QLocale::system().name();
    const qsizetype dot = lang.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        lang.truncate(dot);
    return lang;
}

// The result refers into the hash, where a later insert or removal can invalidate it, so callers
// use it at once and do not store it.
const MoCatalog& catalogue(const QString& domain)
{
    State& s = state();
    auto it = s.catalogues.find(domain);
    if (it != s.catalogues.end())
        return *it;
    MoCatalog catalog;
    const QString lang = language();
    auto pathFor = [&](const QString& l) {
        return s.folders.value(domain) + l + QStringLiteral("/LC_MESSAGES/") + domain + QStringLiteral(".mo");
    };
    if (!lang.isEmpty() && s.folders.contains(domain)) {
        // With de_DE and no file for it, de is tried. The name that loaded is recorded, as
        // textDirection() needs the language really in use.
        const QString found = QFileInfo::exists(pathFor(lang)) ? lang : lang.left(2);
        if (catalog.loadFile(pathFor(found)))
            s.catalogueLanguages.insert(domain, found);
    }
    // A failed load is stored too, as an empty catalogue, so the disk is not searched again for
    // each text.
    return *s.catalogues.insert(domain, catalog);
}

const char* const kTranslatedProperties[] = {"windowTitle",     "toolTip",        "text",
                                             "title",           "accessibleName", "accessibleDescription",
                                             "placeholderText", "statusTip"};

void translateObject(QObject* object)
{
    const QMetaObject* meta = object->metaObject();
    for (const char* name : kTranslatedProperties) {
        const int index = meta->indexOfProperty(name);
        if (index < 0)
            continue;
        const QMetaProperty property = meta->property(index);
        if (property.typeId() != QMetaType::QString || !property.isWritable())
            continue;
        const QString text = property.read(object).toString();
        if (!text.isEmpty())
            property.write(object, gettext(text));
    }
}

} // namespace

QString language()
{
    State& s = state();
    if (!s.language)
        s.language = chooseLanguage();
    return *s.language;
}

Qt::LayoutDirection textDirection()
{
    const State& s = state();
    // Called for its effect: it fills catalogueLanguages, which may still be empty before the
    // first lookup.
    catalogue(s.domain);
    const QString found = s.catalogueLanguages.value(s.domain);
    if (found.isEmpty())
        return Qt::LeftToRight;
    return QLocale(found).textDirection();
}

void bindtextdomain(const QString& domain, const QString& folder)
{
    State& s = state();
    QString f = folder;
    if (!f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\')))
        f += QLatin1Char('/');
    // Bound again to the folder it has, a domain keeps the catalogue it read.
    if (s.folders.value(domain) == f)
        return;
    s.folders.insert(domain, f);
    // Both entries go together, so the next lookup reads the new folder and no language of the old
    // one remains.
    s.catalogues.remove(domain);
    s.catalogueLanguages.remove(domain);
}

void textdomain(const QString& domain)
{
    state().domain = domain;
    catalogue(domain);
}

QString currentDomain()
{
    return state().domain;
}

QString gettext(const char* msgid)
{
    return gettext(QString::fromUtf8(msgid));
}

QString gettext(const QString& msgid)
{
    const QString translated = catalogue(state().domain).translate(msgid.toUtf8());
    return translated.isNull() ? msgid : translated;
}

QString ngettext(const char* msgid, const char* msgid_plural, qint64 n)
{
    return ngettext(QString::fromUtf8(msgid), QString::fromUtf8(msgid_plural), n);
}

QString ngettext(const QString& msgid, const QString& msgid_plural, qint64 n)
{
    const QString translated = catalogue(state().domain).translatePlural(msgid.toUtf8(), n);
    if (!translated.isNull())
        return translated;
    return PluralForms::englishIndex(n) == 0 ? msgid : msgid_plural;
}

QString format(const QString& pattern, std::initializer_list<QString> args)
{
    QString out;
    auto arg = args.begin();
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // Only the pattern is scanned, so a %s inside an argument stays as it is. A field with no
        // argument left is copied: Playing[%s/%s] with only a gives Playing[a/%s].
        if (pattern.at(i) == QLatin1Char('%') && i + 1 < pattern.size() &&
            (pattern.at(i + 1) == QLatin1Char('s') || pattern.at(i + 1) == QLatin1Char('d')) && arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += pattern.at(i);
        }
    }
    return out;
}

void TranslateComponent(QObject* window)
{
    static const char* const kDone = "brevimoTranslated";
    if (!window || window->property(kDone).toBool())
        return;
    // Set before the catalogue is checked, so a window first seen without one is not translated by
    // a later call. The mark matters because a second walk would look up translated texts as if
    // they were source texts.
    window->setProperty(kDone, true);
    // Without a catalogue every text stays as it is: in English the walk over all properties of all
    // controls would write each back unchanged, at every start.
    if (catalogue(state().domain).isEmpty())
        return;
    translateObject(window);
    for (QObject* child : window->findChildren<QObject*>())
        translateObject(child);
}

void resetForTesting()
{
    state() = State();
}

} // namespace gnugettext
