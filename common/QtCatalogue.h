#pragma once

#include <QString>

// Qt's own texts (standard buttons, the file dialog, the edit boxes' context menus) in the language
// that the program chose for its own catalogue (gnugettext::language()).

// Where Qt keeps its catalogues: QLibraryInfo's translations path.
QString qtCatalogueFolder();

// Installs Qt's catalogue qtbase_<language>.qm from folder, else qtbase_<first two letters>.qm, into
// the application, replacing the one that an earlier call installed. Returns the file installed, or
// an empty text when there is none (English, or Qt's translations are not installed): Qt then
// speaks English. Call after the application object exists, on the GUI thread.
QString installQtCatalogue(const QString& language, const QString& folder = qtCatalogueFolder());
