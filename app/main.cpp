#include "app/Application.h"
#include "app/MainForm.h"
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "settings/options/OptionsForm.h"
#include "sound/SdlAudio.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    initAppPaths(QCoreApplication::applicationFilePath());
    gnugettext::textdomain(AppName);
    QApplication::setApplicationDisplayName(gnugettext::gettext("Brevimo"));

    SdlAudio audio;
    TMainForm MainForm(audio);
    FileDialogChooser files;
    TOptionsForm OptionsForm(MainForm, files, &MainForm);
    MainForm.setOptionsForm(&OptionsForm);
    MainForm.show();
    return app.exec();
}
