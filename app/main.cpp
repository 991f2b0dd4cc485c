#include "app/Application.h"
#include "app/MainForm.h"
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "common/QtCatalogue.h"
#include "settings/options/OptionsForm.h"
#include "sound/SdlAudio.h"

#include <QIcon>

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    initAppPaths(QCoreApplication::applicationFilePath());
    gnugettext::textdomain(AppName);
    installQtCatalogue(gnugettext::language());
    QApplication::setApplicationDisplayName(gnugettext::gettext("Brevimo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brevimo.Brevimo"));
    QIcon icon;
    for (const char* size : {"16x16", "32x32", "48x48", "256x256"})
        icon.addFile(QStringLiteral(":/icons/%1/brevimo.png").arg(QLatin1String(size)));
    QApplication::setWindowIcon(icon);

    SdlAudio audio;
    TMainForm MainForm(audio);
    FileDialogChooser files;
    TOptionsForm OptionsForm(MainForm, files, &MainForm);
    MainForm.setOptionsForm(&OptionsForm);
    MainForm.show();
    return app.exec();
}
