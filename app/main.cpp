#include "app/Application.h"
#include "app/FirstPaint.h"
#include "app/Program.h"
#include "app/WindowActivation.h"
#include "app/WindowImages.h"
#include "app/platform/Console.h"
#include "app/platform/ExecutablePath.h"
#include "app/platform/FontConfiguration.h"
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "common/QtCatalogue.h"
#include "control/ControlServer.h"
#include "control/Instance.h"
#include "control/TimerCommands.h"
#include "settings/options/FileChooser.h"
#include "settings/options/OptionsForm.h"
#include "sound/SdlAudio.h"

#include <QIcon>
#include <QScopeGuard>

#include <cstdio>
#include <cstdlib>

namespace {

void setWindowIcon()
{
    QApplication::setWindowIcon(programIcon());
}

// The first Brevimo of the session, or one without a control channel: the window, and the command
// of its own command line once the window shows. claim tells whether this process owns the instance;
// paths are the program's, whose catalogue main() has bound.
int runProgram(int argc, char** argv, const AppPaths& paths, const control::Command& command, control::Claim claim)
{
    TApplication app(argc, argv);
    const auto closeControl = qScopeGuard(control::closeControl);
    installQtCatalogue(gnugettext::language());

    // The program's name stands in its titles already (programTitle()): Qt adds the display name to
    // every title, so none is set.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brevimo.Brevimo"));

    SdlAudio audio;
    // The tray waits for the window as audio does: asking the desktop whether it has one takes time.
    Program::Options options;
    options.paths = paths;
    options.tray = false;
    options.startAudio = false;
    Program program(audio, options);
    // What outside clients and later starts reach: the list of timers, and each one's window.
    control::ControlServer server(
        program.timers(), program.settings(),
        [&program](Timer& timer, const QString& token) {
            if (TimerWindow* w = program.windowOf(timer))
                bringForward(w->window, token);
        },
        [&program](const QString& typed) { program.state().recent().add(typed); });
    // The settings are loaded now: a task that does not exist starts nothing, and no window shows.
    if (command.action == control::Command::Action::StartTask &&
        control::findTask(program.settings().tasks(), command.task) < 0) {
        control::printError(control::unknownTaskProblem(command.task).message());
        return 2;
    }

    FileDialogChooser files;
    // Made when it first opens, owned by the window it is made over.
    program.options().setOptionsFormMaker([&program, &files](QWidget* parent) {
        return new TOptionsForm(program.options(), program.settings(), files, parent);
    });
    preloadStyleImages();
    program.window().show();
    // The window shows first. Once it is on the screen, the icon is decoded, later starts are served
    // (until then they wait), the tray icon shows, the dock's entry is cleared and followed, and the
    // countdown asked for or restored starts; the audio library and its codecs are loaded with the
    // first countdown, before its opening sound.
    afterFirstPaint(program.window(), [&program, &server, command, claim] {
        setWindowIcon();
        if (claim == control::Claim::Owned)
            server.serve();
        program.desktop().showTray();
        program.launcherEntry().start();
        // A command's countdown replaces whatever the last run left.
        if (command.action == control::Command::Action::Show)
            program.restoreState();
        else
            program.keepState();
        server.apply(command);
        program.startAudioWhenNeeded();
    });
    return app.exec();
}

// Ends a run that opened no window, once it has done and printed what it had to. The bus library's
// thread outlives the application object and may still handle the bus's farewell to the closed
// connection while the process tears its statics down, which Qt reports on stderr; such a run has
// nothing left to save, so it leaves at once.
[[noreturn]] void leaveWith(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

int main(int argc, char** argv)
{
    attachParentConsole();
    // The catalogue first: the command line's typed times are read in the language's words too
    // ("brevimo Tee 5 Minuten"), and a first start reads them only here.
    const AppPaths paths = AppPaths::forExecutable(executablePath());
    gnugettext::bindtextdomain(paths.AppName, paths.localeFolder());
    gnugettext::textdomain(paths.AppName);
    const control::ParsedCommandLine parsed = control::parseCommandLine(control::argumentList(argc, argv));
    // Whatever opens no window runs without a GUI, so that it works without a display and a second
    // start hands its command over before any window system is touched.
    if (!parsed.problem.isEmpty() || !parsed.command.wantsWindow())
        leaveWith(control::runWithoutWindow(argc, argv, paths));
    // Read while the instance is claimed: a start that hands its command over does not wait for it.
    startReadingFontConfiguration();
    // A first start owns the session's instance from here on (on Linux, the name on the program's one
    // session-bus connection).
    const control::Claim claim = control::claimInstance();
    if (claim == control::Claim::Taken)
        leaveWith(control::runWithoutWindow(argc, argv, paths));
    return runProgram(argc, argv, paths, parsed.command, claim);
}
