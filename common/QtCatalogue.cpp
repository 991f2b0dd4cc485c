/*
 * Picks a Qt translation file by language and keeps at most one installed at a time, remembered
 * between calls by a static pointer.
 */
#include "common/QtCatalogue.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

QString qtCatalogueFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QString installQtCatalogue(const QString& language, const QString& folder)
{
    // The application owns the translator; QPointer turns null if it is destroyed with its owner,
    // so a later call does not delete it twice.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (language.isEmpty())
        return QString();
    // The same two tries as for the program's own catalogue, so that both speak one language.
    for (const QString& name : {language, language.left(2)}) {
        const QString file = folder + QStringLiteral("/qtbase_") + name + QStringLiteral(".qm");
        if (!QFileInfo::exists(file))
            continue;
        auto* translator = new QTranslator(QCoreApplication::instance());
        // A file that exists but does not load ends the search; the shorter name is not tried.
        if (!translator->load(file)) {
            delete translator;
            return QString();
        }
        QCoreApplication::installTranslator(translator);
        installed = translator;
        return file;
    }
    return QString();
}
