#include "app/Application.h"
#include "app/FirstPaint.h"
#include "app/Program.h"
#include "app/WindowActivation.h"
#include "app/platform/FontConfiguration.h"
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "common/QtCatalogue.h"
#include "control/ApplicationAdaptor.h"
#include "control/ControlService.h"
#include "control/Instance.h"
#include "settings/options/FileChooser.h"
#include "settings/options/OptionsForm.h"
#include "sound/SdlAudio.h"

#include <QIcon>
#include <QScopeGuard>

#include <memory>

#include <cstdio>
#include <cstdlib>

using gnugettext::N_;

namespace {

// Every size is decoded when it is added, the largest taking a few milliseconds.
void setWindowIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/brevimo.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

// The first Brevimo of the session, or one without a session bus: the window, and the command of
// its own command line once the window shows. claim tells whether this process owns the name.
int runProgram(int argc, char** argv, const control::Command& command, control::Claim claim)
{
    TApplication app(argc, argv);
    const auto closeBus = qScopeGuard(control::closeControlBus);
    initAppPaths(QCoreApplication::applicationFilePath());
    gnugettext::textdomain(AppName);
    installQtCatalogue(gnugettext::language());

    QApplication::setApplicationDisplayName(gnugettext::gettext("Brevimo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brevimo.Brevimo"));

    SdlAudio audio;
    // The tray waits for the window as audio does: asking the desktop whether it has one takes time.
    Program::Options options;
    options.tray = false;
    options.startAudio = false;
    Program program(audio, options);
    // The root object acts on the first window that is open.
    control::ControlService service(program.controller(), program.QuickTaskList,
                                    [&program] { program.timers().front()->window.raiseWindow(); });
    new control::ApplicationAdaptor(
        &service, [&program](const QString& token) { bringForward(program.timers().front()->window, token); });
    // Every window's own object, and the root's list of them.
    const auto handle = [](Timer& t) {
        return control::TimerObjects::Timer{t.number(), &t.controller, [&t] { t.window.raiseWindow(); }};
    };
    control::TimerObjects timerObjects(
        program.QuickTaskList, [&program, handle](const QString& name) { return handle(program.newTimer(name)); });
    program.onTimersChanged([&program, &timerObjects, &service, handle] {
        QList<control::TimerObjects::Timer> timers;
        for (Timer* t : program.timers())
            timers << handle(*t);
        timerObjects.setTimers(timers);
        Timer& first = *program.timers().front();
        service.retarget(first.controller, [&first] { first.window.raiseWindow(); });
    });
    timerObjects.setTimers({handle(program.firstTimer())});
    service.setTimerObjects(&timerObjects);
    // The settings are loaded now: a task that does not exist starts nothing, and no window shows.
    if (command.action == control::Command::Action::StartTask && service.findTask(command.task) < 0) {
        control::printError(control::Problem{N_("No quick task named \"%s\""), command.task}.message());
        return 2;
    }

    FileDialogChooser files;
    std::unique_ptr<TOptionsForm> OptionsForm;
    program.window().show();
    // The window shows first. Once it is on the screen, the options dialog is made, the icon is
    // decoded, later starts are served (until then they wait), the tray icon shows, and the countdown
    // asked for or restored starts; the audio library and its codecs are loaded with the first
    // countdown, before its opening sound.
    afterFirstPaint(program.window(), [&program, &service, &timerObjects, &files, &OptionsForm, command, claim] {
        // Nothing can open the options dialog before the window shows: it is made then.
        OptionsForm = std::make_unique<TOptionsForm>(program.tasks(), files, &program.window());
        program.tasks().setOptionsForm(OptionsForm.get());
        setWindowIcon();
        if (claim == control::Claim::Owned) {
            timerObjects.exportOn(control::controlBus());
            service.exportOn(control::controlBus());
        }
        program.desktop().showTray();
        // A command's countdown replaces whatever the last run left.
        if (command.action == control::Command::Action::Show)
            program.restoreState();
        else
            program.keepState();
        service.apply(command);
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
    const control::ParsedCommandLine parsed = control::parseCommandLine(control::argumentList(argc, argv));
    // Whatever opens no window runs without a GUI, so that it works without a display and a second
    // start hands its command over before any window system is touched.
    if (!parsed.problem.isEmpty() || !parsed.command.wantsWindow())
        leaveWith(control::runWithoutWindow(argc, argv, parsed));
    // Read while the bus answers: a start that hands its command over does not wait for it.
    startReadingFontConfiguration();
    // The program's one session-bus connection: a first start owns the name on it from here on.
    const control::Claim claim = control::claimName(control::controlBus());
    if (claim == control::Claim::Taken)
        leaveWith(control::runWithoutWindow(argc, argv, parsed));
    return runProgram(argc, argv, parsed.command, claim);
}
