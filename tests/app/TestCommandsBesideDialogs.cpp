/*
 * Runs a Program with a ControlService on its first timer, sends commands while a dialog is open,
 * and compares what the service reports with what the windows, the player and the fake audio show.
 * init() builds a new program, service and options dialog for each test, over one folder and ini
 * file that initTestCase() writes once. Audio is not started by the program here: a test first
 * sets how the fake shall behave, then calls startAudio() or startAudioWhenNeeded(). Time moves
 * only when a test advances the fake clock, but dialogs show through the event loop, so their
 * checks wait with QTRY macros.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "control/ControlService.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeFileChooser.h"
#include "fakes/Files.h"
#include "settings/options/OptionsForm.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

// The whole program with the fake audio library, and the command side (the D-Bus service's methods
// and the command line's commands) beside it, while the alarm dialog, a message box or the options
// dialog shows. Nothing here answers a dialog early: they open as the program opens them.
class TestCommandsBesideDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // The program works on this object and on the clock below, not on copies, so both are declared
    // before it and outlive it.
    FakeAudioLibrary audio;
    FakeClock clock;
    std::unique_ptr<Program> program;
    std::unique_ptr<control::ControlService> service;
    FakeFileChooser files;
    std::unique_ptr<TOptionsForm> options;

    Countdown& countdown() { return program->countdown(); }
    // Goes through the seconds one by one instead of jumping by the whole span, so the program
    // meets each second on the way.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            clock.advance(1000);
    }
    // An empty result means that the command was accepted. Fields that an action has no use for
    // keep their defaults, as the seconds of StartTask do.
    control::Problem command(control::Command::Action action, int seconds = 0, const QString& task = QString())
    {
        control::Command c;
        c.action = action;
        c.seconds = seconds;
        c.task = task;
        return service->apply(c);
    }
    // State, seconds left and, while an alarm shows, a suffix in one string, such as "counting 59
    // alarm", so one comparison also proves that the alarm is or is not there.
    QString status() const
    {
        QString line = service->state() + QLatin1Char(' ') + QString::number(service->secondsLeft());
        return service->alarmShowing() ? line + QStringLiteral(" alarm") : line;
    }
    // The first visible message box, or null when there is none, so that QTRY_VERIFY can poll it.
    // Hidden boxes do not count.
    QMessageBox* messageBox() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                return box;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(writeDefaultSounds(dir.path()));
        // Closed as the function returns, so the text is on disk before init() builds a Program
        // that reads it.
        QFile ini(dir.filePath(QStringLiteral("brevimo.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Row 0 is Alpha with 600 seconds, row 1 is Beta with 1200. The tests rely on these rows
        // and lengths.
        ini.write("[Tasks]\nTask_0=Alpha|600||0|1||0\nTask_1=Beta|1200||0|1||0\n");
        QApplication::setApplicationDisplayName(QStringLiteral("Brevimo"));
    }
    void init()
    {
        // Assigned to the same object before the program is built, so a failure set by one test
        // does not reach the next.
        audio = FakeAudioLibrary();
        clock.reset();
        Program::Options settings;
        settings.paths = AppPaths::inFolder(dir.path());
        settings.clock = &clock;
        settings.tray = false;
        settings.startAudio = false;
        program = std::make_unique<Program>(audio, settings);
        service = std::make_unique<control::ControlService>(program->firstTimer().timer, program->settings(),
                                                            [](Timer&, const QString&) {});
        options = std::make_unique<TOptionsForm>(program->options(), program->settings(), files, &program->window());
        // The window's options button then opens this very form, whose draft the tests can read.
        program->options().setOptionsForm(options.get());
        program->window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&program->window()));
    }
    // Takes things down in reverse order of building: the dialog and the service were made from
    // parts of the program, so they go first.
    void cleanup()
    {
        options.reset();
        service.reset();
        program.reset();
        // A box left open would be found by messageBox() in the next test. The loop walks a list
        // returned by value, so deleting a box does not disturb it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w))
                delete w;
    }

    void commandsDuringAnAlarm_actOnTheCountdown_andClearClosesTheDialog()
    {
        program->startAudio();
        QVERIFY(command(control::Command::Action::Start, 2).isEmpty());
        // Start takes its first second at once: 2 reads as 1, the first tick brings 0 and the
        // second the alarm.
        tick(2);
        QDialog* alarm = program->alarmHost().alarmDialog();
        QVERIFY(alarm);
        QTRY_VERIFY(alarm->isVisible());
        QCOMPARE(status(), QStringLiteral("idle 0 alarm"));

        // The alarm dialog stays open while a new countdown counts with everything a countdown has.
        audio.calls.clear();
        QVERIFY(command(control::Command::Action::Start, 60).isEmpty());
        QCOMPARE(status(), QStringLiteral("counting 59 alarm"));
        QCOMPARE(audio.calls.filter(QStringLiteral("create start.wav once")).size(), 1); // its sound took over
        QCOMPARE(program->window().windowTitle(), QStringLiteral("00:00:59 – Brevimo"));
        QVERIFY(program->idleInhibitor().isHeld());
        // The same dialog object as before, not a new one opened by the second countdown.
        QVERIFY(program->alarmHost().alarmDialog() == alarm);
        tick(3);
        QCOMPARE(status(), QStringLiteral("counting 56 alarm"));

        command(control::Command::Action::Pause);
        QCOMPARE(status(), QStringLiteral("paused 56 alarm"));
        // Unlike Start, Resume takes no second of its own: the count stays at 56 until the next
        // tick.
        service->Resume();
        QCOMPARE(status(), QStringLiteral("counting 56 alarm"));

        // One Clear ends both the running countdown and the alarm, while the main window stays
        // open.
        service->Clear();
        QCOMPARE(status(), QStringLiteral("idle 0"));
        QVERIFY(!program->alarmHost().alarmDialog());
        QVERIFY(!program->player().alarmWaiting());
        QVERIFY(!program->window().isHidden());
    }

    void closingTheAlarm_leavesTheCountdownStartedBehindItAndItsSound()
    {
        program->startAudio();
        QVERIFY(command(control::Command::Action::Start, 1).isEmpty());
        tick();
        QVERIFY(program->alarmHost().alarmDialog());
        // Written in lower case on purpose of the lookup: "beta" finds the task "Beta".
        QVERIFY(command(control::Command::Action::StartTask, 0, QStringLiteral("beta")).isEmpty());
        // Read after the task has started, so this is the stream of the new countdown and not that
        // of the alarm.
        const quint32 sound = program->player().channels().sound_handle;
        QVERIFY(audio.streams.contains(sound));
        QTest::keyClick(program->alarmHost().alarmDialog(), Qt::Key_Escape);
        QCOMPARE(status(), QStringLiteral("counting 1199"));
        QVERIFY(audio.streams.contains(sound)); // the task's sound plays on
        QCOMPARE(service->title(), QStringLiteral("Beta"));
    }

    void audioErrorBox_doesNotHoldTheTickOrCommands_andShowsOnce()
    {
        audio.initWorks = false;
        audio.initFailCode = IAudioLibrary::kErrorDriver;
        program->startAudio();
        QTRY_VERIFY(messageBox());
        QCOMPARE(messageBox()->text(), QStringLiteral("Error initializing audio! (Error code: 3)"));
        QVERIFY(command(control::Command::Action::Start, 30).isEmpty()); // returns with the box open
        QCOMPARE(status(), QStringLiteral("counting 29"));
        // The window's own timer goes on behind the box.
        clock.advance(1000);
        // Waiting here runs the event loop, for up to three seconds of real time, with the message
        // box still open.
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("counting 28"), 3000);
        QVERIFY(command(control::Command::Action::Start, 5).isEmpty()); // a retry at the next sound fails again
        // messageBox() stops at the first box it finds, so only a count can show that there is no
        // second one.
        int boxes = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            boxes += qobject_cast<QMessageBox*>(w) && w->isVisible();
        QCOMPARE(boxes, 1);
        // Proves that the retry took place; otherwise a single box would say nothing about
        // repeated errors.
        QVERIFY(audio.initCount >= 2);
        tick(5); // the alarm comes at its time, box or not
        QVERIFY(program->alarmHost().alarmDialog());
    }

    void audio_startsWithTheFirstCountdown_andItsErrorShowsThen_data()
    {
        QTest::addColumn<bool>("works");
        QTest::addRow("audio works") << true;
        QTest::addRow("no audio") << false;
    }
    void audio_startsWithTheFirstCountdown_andItsErrorShowsThen()
    {
        QFETCH(bool, works);
        audio.initWorks = works;
        audio.initFailCode = IAudioLibrary::kErrorDriver;
        // Only prepares the start: the library must stay untouched until a countdown needs a
        // sound.
        program->startAudioWhenNeeded();
        tick(3); // the idle window shows the clock without audio
        // Gives a queued start or message box its chance to appear before the test states that
        // there is none.
        QCoreApplication::processEvents();
        QCOMPARE(audio.initCount, 0);
        QVERIFY(!messageBox());

        QVERIFY(command(control::Command::Action::Start, 30).isEmpty());
        QVERIFY(audio.initCount >= 1);
        QCOMPARE(audio.initialised, works);
        if (!works)
            QTRY_VERIFY(messageBox());
        // Taken after the first countdown has started audio, to be compared once a second
        // countdown has begun.
        const int inits = audio.initCount;
        QVERIFY(command(control::Command::Action::Clear).isEmpty());
        QVERIFY(command(control::Command::Action::Start, 2).isEmpty());
        // Once started, audio is not started again; only a failed start is retried at the next sound.
        if (works)
            QCOMPARE(audio.initCount, inits);
        tick(2);
        QVERIFY(program->alarmHost().alarmDialog());
    }

    void optionsOpen_commandsSeeTheSavedListOnly_andCancelLeavesTheirCountdown()
    {
        program->startAudio();
        auto* list = program->window().findChild<QListWidget*>(QStringLiteral("lstQuickTask"));
        // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not
        // to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(service->title(), QStringLiteral("Alpha"));

        program->window().findChild<QPushButton*>(QStringLiteral("btnOptions"))->click();
        QTRY_VERIFY(options->isVisible());
        // Adds to the dialog's draft alone: it now holds three tasks while the saved settings keep
        // two.
        options->findChild<QToolButton*>(QStringLiteral("btnQuickTaskAdd"))->click();
        QCOMPARE(options->draft().size(), 3); // in the dialog

        // A task that exists only in the dialog is unknown to commands.
        QVERIFY(!command(control::Command::Action::StartTask, 0, QStringLiteral("New Task")).isEmpty());
        QCOMPARE(service->title(), QStringLiteral("Alpha"));
        QCOMPARE(program->settings().tasks().size(), 2);

        QVERIFY(command(control::Command::Action::StartTask, 0, QStringLiteral("Beta")).isEmpty());
        tick(2);
        // Escape discards the draft. Neither the countdown that a command started meanwhile nor
        // the list's current row may fall back to Alpha.
        QTest::keyClick(options.get(), Qt::Key_Escape);
        QVERIFY(!options->isVisible());
        QCOMPARE(service->title(), QStringLiteral("Beta"));
        // Beta's 1200 read 1199 at the start, and two ticks make 1197.
        QCOMPARE(status(), QStringLiteral("counting 1197"));
        QCOMPARE(countdown().runningTask(), 1);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(list->count(), 2);
        // 1197 ticks bring the count to 0 and one more raises the alarm.
        tick(1198); // Beta's own alarm
        QVERIFY(program->alarmHost().alarmDialog());
        QCOMPARE(program->alarmHost().alarmDialog()->findChild<QLabel*>(QStringLiteral("lblContent"))->text(),
                 QStringLiteral("Beta Timer Expires!"));
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    // Declared after the application and so destroyed before it, along with the widgets that its
    // members may still own.
    TestCommandsBesideDialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestCommandsBesideDialogs.moc"
