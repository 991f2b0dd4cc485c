#include "app/Application.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "common/QtCatalogue.h"
#include "settings/options/OptionsForm.h"
#include "settings/options/FileChooser.h"
#include "sound/SdlAudio.h"

#include <QIcon>
#include <QTimer>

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
    Program::Options options;
    options.startAudio = false;
    Program program(audio, options);
    FileDialogChooser files;
    TOptionsForm OptionsForm(program.tasks(), files, &program.window());
    program.tasks().setOptionsForm(&OptionsForm);
    program.window().show();
    // The window shows first; the audio library and its codecs are loaded just after.
    QTimer::singleShot(0, &program.window(), [&program] { program.startAudio(); });
    return app.exec();
}
