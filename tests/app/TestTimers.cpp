/*
 * Drives one Program with up to three timer windows and checks what they share (tick, audio, task
 * list, options dialog, tray) and what stays each window's own. For each test, init() makes a new
 * Program and options form over the fake audio library and clock, and cleanup() takes them down,
 * form first. A test acts through controls found by object name or straight through a controller,
 * moves the clock, then ticks with tickAll() or waits for the real tick. Results are read from the
 * labels, the fake's streams and the recorded questions.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "desktop/TrayIcon.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeFileChooser.h"
#include "fakes/Files.h"
#include "settings/options/OptionsForm.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Several timer windows in one program, driven as a user drives them, with the fake audio library
// and the countdown's clock.
class TestTimers : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the fakes outlive the program and the form that
    // are built on them.
    FakeAudioLibrary audio;
    FakeClock clock;
    FakeFileChooser files;
    std::unique_ptr<Program> program;
    std::unique_ptr<TOptionsForm> options;
    // Filled by the handler set in initTestCase(), emptied before each test.
    QList<Dialogs::Message> questions;
    // The reply to the next question. init() leaves it as it is, so a test that expects a question
    // sets it first.
    bool answer = false;

    // Finds a control of one window by type and object name. A wrong name ends the whole run, so
    // callers use the result without a null check; QVERIFY could not serve here, as it returns no
    // value.
    template <typename T> static T* child(Timer& t, const char* name)
    {
        T* widget = t.window.findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    static QString display(Timer& t) { return child<QLabel>(t, "pnlView")->text(); }
    // Counted from 0: button 0 is 15 seconds, button 3 five minutes. Null if there is no such
    // button.
    static QRadioButton* preset(Timer& t, int i)
    {
        return t.window.findChild<QRadioButton*>(QStringLiteral("grpQuickTimerItem%1").arg(i));
    }
    // Each timer's tick, as the program's one tick delivers them.
    void tickAll()
    {
        // Runs without the event loop, and does not move the clock: advance it first, and every
        // timer then sees the same moment.
        for (Timer* t : program->timers())
            t->controller.timerTimer(Sender::Timer);
    }
    // The streams that play the alarm sound now.
    QList<quint32> soundingAlarms() const
    {
        QList<quint32> sounding;
        // The map's key is the stream's handle, so the result compares directly with a timer's
        // channels.sound_alarm.
        for (auto it = audio.streams.cbegin(); it != audio.streams.cend(); ++it)
            if (it->playing && it->path.endsWith(QLatin1String("alarm.wav")))
                sounding << it.key();
        return sounding;
    }
    // Opens a window and waits until it is on the screen. The program owns the timer: the
    // reference is good only until its window closes.
    Timer& second()
    {
        Timer& t = program->newTimer();
        if (!QTest::qWaitForWindowExposed(&t.window))
            qFatal("the second window does not show");
        return t;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(writeDefaultSounds(dir.path()));
        Dialogs::setAnswererForTesting([](const Dialogs::Message&) {});
        // Reads the answer when the question comes, not when the handler is set, so each test can
        // choose its own.
        Dialogs::setQuestionAnswererForTesting([this](const Dialogs::Message& m) {
            questions << m;
            return answer;
        });
        QApplication::setApplicationDisplayName(QStringLiteral("Brevimo"));
    }
    void init()
    {
        // Set before the Program is made: the sounds and the settings file lie in this folder, and
        // the name is put straight after the path, hence the slash.
        AppPath = dir.path() + QLatin1Char('/');
        AppName = QStringLiteral("brevimo");
        // Each test starts from the two default tasks, not from a list that an earlier test saved.
        QFile::remove(dir.path() + QStringLiteral("/brevimo.ini"));
        questions.clear();
        // Replaced while no program exists, as cleanup() has taken the last one down.
        audio = FakeAudioLibrary();
        clock = FakeClock();
        Program::Options settings;
        settings.clock = &clock;
        settings.tray = false;
        program = std::make_unique<Program>(audio, settings);
        // The form works on the program's tasks and is a child of its first window, so it comes
        // after the program.
        options = std::make_unique<TOptionsForm>(program->tasks(), files, &program->window());
        program->tasks().setOptionsForm(options.get());
        program->window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&program->window()));
    }
    void cleanup()
    {
        // The form goes first. As a child of the window it would be deleted with it, and the
        // unique_ptr would then delete it again.
        options.reset();
        program.reset();
    }

    void ctrlN_opensANumberedCascadedWindow_withItsOwnCountdown()
    {
        Timer& first = program->firstTimer();
        QTest::keyClick(&first.window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(program->timers().size(), size_t(2));
        Timer& t = *program->timers().back();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        QCOMPARE(t.number(), 2);
        QCOMPARE(t.window.windowTitle(), QStringLiteral("Brevimo (2)"));
        // The step is taken from the window where Ctrl+N was pressed: the third window, opened
        // from the second, ends up 56 pixels from the first.
        QCOMPARE(t.window.pos(), first.window.pos() + QPoint(28, 28));
        QCOMPARE(child<QListWidget>(t, "lstQuickTask")->count(), 2);

        // A screen reader reads its display as the first window's.
        QCOMPARE(child<QLabel>(t, "pnlView")->accessibleName(), QStringLiteral("Time of day"));
        preset(t, 0)->click();
        // A countdown shows one second less as soon as it starts: 15 seconds read 00:00:14, five
        // minutes 00:04:59.
        QCOMPARE(t.window.windowTitle(), QStringLiteral("00:00:14 – Brevimo (2)"));
        QCOMPARE(child<QLabel>(t, "pnlView")->accessibleName(), QStringLiteral("Time left"));
        QCOMPARE(first.controller.state(), CountdownState::Idle);
        QCOMPARE(first.window.windowTitle(), QStringLiteral("Brevimo"));
        preset(first, 3)->click();
        QCOMPARE(display(first), QStringLiteral("00:04:59"));
        QCOMPARE(display(t), QStringLiteral("00:00:14"));
        QVERIFY(!child<QCheckBox>(t, "chkAlarmRepeat")->isChecked());
        child<QCheckBox>(t, "chkAlarmRepeat")->setChecked(true);
        QVERIFY(t.controller.options().repeat);
        QVERIFY(!first.controller.options().repeat); // its own Repeat

        // One tick for every window: both follow the one timer behind it.
        QCOMPARE(&t.window.tickTimer(), &first.window.tickTimer());
        // No tickAll() here: the real tick must bring the new time to both windows, so the checks
        // wait up to three seconds for it.
        clock.advance(1000);
        QTRY_COMPARE_WITH_TIMEOUT(display(t), QStringLiteral("00:00:13"), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(display(first), QStringLiteral("00:04:58"), 3000);

        QTest::keyClick(&t.window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(program->timers().back()->number(), 3);
        QCOMPARE(program->timers().back()->window.pos(), t.window.pos() + QPoint(28, 28));
    }

    void audio_startsWhenAnyTimerFirstCounts()
    {
        // The program from init() is replaced by one that does not start audio on its own. No
        // options form is made for it, as nothing here opens one.
        options.reset();
        program.reset();
        audio = FakeAudioLibrary();
        Program::Options settings;
        settings.clock = &clock;
        settings.tray = false;
        settings.startAudio = false;
        program = std::make_unique<Program>(audio, settings);
        program->startAudioWhenNeeded();
        // Without an opening sound, nothing but the start of a countdown asks for audio.
        const QString start = dir.filePath(QStringLiteral("start.wav"));
        QVERIFY(QFile::rename(start, start + QStringLiteral(".off")));
        // The folder serves all tests, so the file gets its name back even when a failed check
        // leaves the function early.
        const auto restore = qScopeGuard([&start] { QFile::rename(start + QStringLiteral(".off"), start); });
        Timer& t = second();
        QCOMPARE(audio.initCount, 0); // two idle windows load no audio
        clock.advance(1000);
        tickAll();
        QCOMPARE(audio.initCount, 0);
        preset(t, 5)->click(); // the second window counts first
        QVERIFY(audio.initialised);
        // How often the first start initialises audio is left open; what counts is that the second
        // countdown adds nothing.
        const int inits = audio.initCount;
        preset(program->firstTimer(), 5)->click();
        QCOMPARE(audio.initCount, inits);
    }

    void twoAlarmsASecondApart_theLaterSounds_theEarlierAgainOnceItIsAcknowledged_data()
    {
        QTest::addColumn<bool>("laterFirst"); // the later alarm is acknowledged first
        QTest::addRow("later acknowledged first") << true;
        QTest::addRow("earlier acknowledged first") << false;
    }
    void twoAlarmsASecondApart_theLaterSounds_theEarlierAgainOnceItIsAcknowledged()
    {
        QFETCH(bool, laterFirst);
        Timer& a = program->firstTimer();
        Timer& b = second();
        // Due at 15 and 16 seconds, so that one step of the clock ends the first and leaves the
        // second a second to go.
        QVERIFY(a.controller.start(15));
        QVERIFY(b.controller.start(16));
        QVERIFY(audio.streams.value(b.channels.sound_start).playing);

        // Moves exactly to the first timer's end, however much it has left.
        clock.advance(a.controller.msLeft());
        tickAll();
        QVERIFY(a.controller.alarmShowing());
        QVERIFY(!b.controller.alarmShowing());
        QCOMPARE(soundingAlarms(), QList<quint32>{a.channels.sound_alarm});
        QVERIFY(!audio.streams.value(b.channels.sound_start).playing); // the alarm took the sound

        clock.advance(1000);
        tickAll();
        QVERIFY(a.controller.alarmShowing() && b.controller.alarmShowing());
        QVERIFY(a.alarmHost.alarmDialog() && b.alarmHost.alarmDialog()); // two dialogs
        QVERIFY(a.alarmHost.alarmDialog() != b.alarmHost.alarmDialog());
        QCOMPARE(soundingAlarms(), QList<quint32>{b.channels.sound_alarm}); // the later one

        // Both orders must end in silence. Closing the later dialog hands the sound to the earlier
        // alarm; closing the earlier one must leave the later playing.
        if (laterFirst) {
            b.alarmHost.alarmDialog()->accept();
            QVERIFY(!b.controller.alarmShowing());
            QVERIFY(a.controller.alarmShowing());
            // The earlier, still waiting, sounds again: no open dialog is silent.
            QCOMPARE(soundingAlarms().size(), 1);
            // The size check above has already left the test if the list is empty, so there is a
            // first element.
            QCOMPARE(soundingAlarms().constFirst(), a.channels.sound_alarm);
            a.alarmHost.alarmDialog()->accept();
        } else {
            a.alarmHost.alarmDialog()->accept();
            QVERIFY(!a.controller.alarmShowing());
            QCOMPARE(soundingAlarms(), QList<quint32>{b.channels.sound_alarm}); // not silenced by it
            b.alarmHost.alarmDialog()->accept();
        }
        QVERIFY(soundingAlarms().isEmpty());
        QVERIFY(!a.controller.alarmShowing() && !b.controller.alarmShowing());
    }

    void closingAWindow_whileItCounts_asksFirst_data()
    {
        QTest::addColumn<bool>("counting");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closes");
        QTest::addRow("idle: closes without a question") << false << false << false << true;
        QTest::addRow("counting, the user says no") << true << false << true << false;
        QTest::addRow("counting, the user says yes") << true << true << true << true;
    }
    void closingAWindow_whileItCounts_asksFirst()
    {
        QFETCH(bool, counting);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(bool, closes);
        Timer& t = second();
        // Turns null when the window is deleted, which shows the deletion without touching the
        // timer that goes with it.
        QPointer<TMainForm> window(&t.window);
        if (counting)
            preset(t, 3)->click();
        // Read before the close, since the timer may be gone when the stream is checked.
        const quint32 sound = t.channels.sound_start;
        answer = yes;
        t.window.close();
        QCOMPARE(questions.size(), asked ? 1 : 0);
        QCoreApplication::processEvents(); // a close that was agreed to comes once the question has gone
        QCOMPARE(program->timers().size(), closes ? size_t(1) : size_t(2));
        // A refused close changes nothing: the window stays, the countdown runs on and the idle
        // inhibitor is still held.
        if (!closes) {
            QVERIFY(t.window.isVisible());
            QCOMPARE(t.controller.state(), CountdownState::Counting);
            QVERIFY(program->idleInhibitor().isHeld());
            return;
        }
        QVERIFY(!audio.streams.value(sound).playing);
        QVERIFY(!program->idleInhibitor().isHeld());
        QTRY_VERIFY(!window); // deleted once closed
        // The program goes on with its first window, which still counts.
        preset(program->firstTimer(), 0)->click();
        QCOMPARE(display(program->firstTimer()), QStringLiteral("00:00:14"));
    }

    void tasksEditedWhileTwoWindowsCount_eachListAndCountdownFollows()
    {
        Timer& a = program->firstTimer();
        Timer& b = second();
        QVERIFY(a.controller.startQuickTask(0)); // "Take a Nap"
        QVERIFY(b.controller.startQuickTask(1)); // "Cooking Rice"
        // The options dialog from the second window edits the one list: a new first task, and the
        // second window's task removed.
        child<QPushButton>(b, "btnOptions")->click();
        QVERIFY(options->isVisible());
        QCOMPARE(options->parentWidget(), &b.window);
        // The click in the first window must not take the open dialog away from the second.
        child<QPushButton>(a, "btnOptions")->click(); // one dialog at a time
        QCOMPARE(options->parentWidget(), &b.window);
        TQuickTaskList& draft = program->tasks().quickTasks();
        TQuickTaskInfo added;
        added.Caption = QStringLiteral("A Cup of Tea");
        added.Time = 180;
        draft << added;
        // The numbers are places in the edited list, in their new order: 0 nap, 1 rice, 2 tea. {2,
        // 0} keeps tea and nap, and drops rice because 1 is not named.
        program->tasks().SaveINI({2, 0}); // sorted: "A Cup of Tea", "Take a Nap"
        options->hide();

        for (Timer* t : {&a, &b}) {
            auto* list = child<QListWidget>(*t, "lstQuickTask");
            QCOMPARE(list->count(), 2);
            QCOMPARE(list->item(0)->text(), QStringLiteral("A Cup of Tea"));
        }
        // The nap moves from 0 to 1, the place rice had. A window that kept its old number would
        // now run the wrong task.
        QCOMPARE(a.controller.runningTask(), 1); // moved with its task
        QCOMPARE(a.controller.title(), QStringLiteral("Take a Nap"));
        QCOMPARE(child<QListWidget>(a, "lstQuickTask")->currentRow(), 1);
        QCOMPARE(b.controller.state(), CountdownState::Idle); // its task is gone
        QCOMPARE(child<QListWidget>(b, "lstQuickTask")->selectedItems().size(), 0);
    }

    void closingTheSecondWindow_takesTheOptionsDialogBackToTheFirst()
    {
        Timer& b = second();
        child<QPushButton>(b, "btnOptions")->click();
        QCOMPARE(options->parentWidget(), &b.window);
        b.window.close();
        // Checked straight after close(): the dialog must have left the second window before that
        // is deleted, or it would be deleted too.
        QCOMPARE(options->parentWidget(), &program->window());
        QVERIFY(!options->isVisible());
    }

    void tray_showsTheTimerDueSoonest()
    {
        Timer& a = program->firstTimer();
        Timer& b = second();
        QCOMPARE(program->desktop().shownTimer(), nullptr);
        QVERIFY(a.controller.start(300));
        QCOMPARE(program->desktop().shownTimer(), &a);
        QVERIFY(b.controller.start(60));
        QCOMPARE(program->desktop().shownTimer(), &b);
        // A paused countdown has no due moment to compare, so the one with 300 seconds is shown
        // although less is left on the other.
        b.controller.pause();
        QCOMPARE(program->desktop().shownTimer(), &a);
    }

    void trayMenu_listsEveryTimer_eachWithItsCommands()
    {
        options.reset();
        program.reset();
        Program::Options settings;
        settings.clock = &clock;
        settings.tray = true;
        program = std::make_unique<Program>(audio, settings);
        program->window().show();
        QMenu* menu = program->trayIcon()->menu();
        // Knows a timer's submenu by its being visible and having exactly three commands; a fourth
        // command would need a change here.
        const auto timerMenus = [menu] {
            QList<QMenu*> shown;
            for (QAction* a : menu->actions())
                if (a->menu() && a->isVisible() && a->menu()->actions().size() == 3)
                    shown << a->menu();
            return shown;
        };
        const auto trigger = [menu](const QString& text) {
            for (QAction* a : menu->actions())
                if (a->text() == text)
                    return a->trigger();
            // Leaves only the lambda: the test is marked as failed but runs on.
            QFAIL(qPrintable(text));
        };
        // The menu is never opened on the screen; the signal stands in for that, and brings its
        // entries up to date.
        emit menu->aboutToShow();
        QVERIFY(timerMenus().isEmpty()); // one window: the menu is the one it always was

        trigger(QStringLiteral("New Timer"));
        QCOMPARE(program->timers().size(), size_t(2));
        Timer& b = *program->timers().back();
        QVERIFY(b.controller.start(90, QStringLiteral("Tea")));
        QVERIFY(program->firstTimer().controller.start(300));
        QCOMPARE(program->trayIcon()->toolTip(), QStringLiteral("Brevimo\nTea: 00:01:29 left")); // due soonest
        emit menu->aboutToShow();
        QList<QMenu*> listed = timerMenus();
        QCOMPARE(listed.size(), 2);
        // Listed by window, not by due time, and named after the window: "Tea" appears in the tool
        // tip only.
        QCOMPARE(listed[0]->title(), QStringLiteral("Brevimo: 00:04:59 left"));
        QCOMPARE(listed[1]->title(), QStringLiteral("Brevimo (2): 00:01:29 left"));
        listed[1]->actions().at(0)->trigger(); // Pause
        QCOMPARE(b.controller.state(), CountdownState::Paused);
        // The command's text follows the new state when the menu is next about to show, so the
        // signal comes before the check.
        emit menu->aboutToShow();
        QCOMPARE(timerMenus()[1]->actions().at(0)->text(), QStringLiteral("Resume"));
        timerMenus()[1]->actions().at(1)->trigger(); // Clear
        QCOMPARE(b.controller.state(), CountdownState::Idle);
        QCOMPARE(program->firstTimer().controller.state(), CountdownState::Counting);
        const qsizetype menus = menu->findChildren<QMenu*>().size();
        for (int i = 0; i < 3; ++i)
            emit menu->aboutToShow();
        QCOMPARE(menu->findChildren<QMenu*>().size(), menus); // reopening makes nothing new
    }
};

// A main of its own, because the windows need a TApplication. It is made before the test object
// and so outlives the widgets the test holds.
int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestTimers test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestTimers.moc"
