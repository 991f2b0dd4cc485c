/*
 * Runs a Qt Test suite over a whole Program with one, two or three timer windows, checking what
 * the windows share and what each keeps to itself. Before each test and data row, init() builds a
 * Program and its options dialog on the same temporary folder, fake clock and fake audio library,
 * and cleanup() takes them down again. The tests click real widgets or call the countdown
 * directly, move time with clock.advance(), then read labels, titles, fake audio streams and
 * recorded questions. Tests that need other start settings drop the dialog and the program and
 * build their own.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "countdown/TimerList.h"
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
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <memory>

// Several timer windows in one program, driven as a user drives them, with the fake audio library
// and the countdown's clock.
class TestTimers : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Program is handed this library and the clock from outside, so both are declared before it
    // and outlive it.
    FakeAudioLibrary audio;
    FakeClock clock;
    FakeFileChooser files;
    std::unique_ptr<Program> program;
    // Must go before program: it is built on that program's options and settings, and a window of
    // the program is its parent. Qt deletes children with their parent, so a window destroyed
    // first would delete a dialog this pointer still owns.
    std::unique_ptr<TOptionsForm> options;
    QList<Dialogs::Message> questions;
    // What every question gets as its reply. init() does not reset it, so a test that expects a
    // question sets it first.
    bool answer = false;

    // Finds a control by object name and type anywhere below the window. A missing one ends the
    // run through qFatal, because the QVERIFY and QFAIL macros expand to a plain return and cannot
    // be used in a function that returns a value.
    template <typename T> static T* child(TimerWindow& t, const char* name)
    {
        T* widget = t.window.findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    static QString display(TimerWindow& t) { return child<QLabel>(t, "pnlView")->text(); }
    // The index becomes part of the object name, so 3 looks up "grpQuickTimerItem3". The result is
    // not checked here: i must be the number of an existing button.
    static QRadioButton* preset(TimerWindow& t, int i)
    {
        return t.window.findChild<QRadioButton*>(QStringLiteral("grpQuickTimerItem%1").arg(i));
    }
    static Countdown& countdown(TimerWindow& t) { return t.timer.countdown(); }
    // Needs a live options dialog, so it is of no use in tests that have reset it.
    template <typename T> T* optionsChild(const char* name) const
    {
        T* widget = options->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s in the options dialog", name);
        return widget;
    }
    // Every program built here shares the folder and the one fake clock, so a single
    // clock.advance() moves all its windows. Audio start keeps its default unless the caller
    // changes it.
    Program::Options programOptions(bool tray)
    {
        Program::Options settings;
        settings.paths = AppPaths::inFolder(dir.path());
        settings.clock = &clock;
        settings.tray = tray;
        return settings;
    }
    // The streams that play the alarm sound now.
    QList<quint32> soundingAlarms() const
    {
        QList<quint32> sounding;
        // The map's keys are stream handles, the same values that channels() holds, which lets a
        // test tell whose alarm is sounding.
        for (auto it = audio.streams.cbegin(); it != audio.streams.cend(); ++it)
            if (it->playing && it->path.endsWith(QLatin1String("alarm.wav")))
                sounding << it.key();
        return sounding;
    }
    // The window of the timer opened last.
    TimerWindow& last() const { return *program->windowOf(*program->timers().timers().constLast()); }
    // Waits until the window is on screen before a test clicks in it. The reference holds only as
    // long as that window stays open.
    TimerWindow& second()
    {
        TimerWindow& t = program->newTimer();
        if (!QTest::qWaitForWindowExposed(&t.window))
            qFatal("the second window does not show");
        return t;
    }

private slots:
    // Runs once, before the first init(). Both answerers stand in for real boxes, which would wait
    // for a user: messages are dropped, questions are recorded and answered from the answer
    // member.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(writeDefaultSounds(dir.path()));
        Dialogs::setAnswererForTesting([](const Dialogs::Message&) {});
        Dialogs::setQuestionAnswererForTesting([this](const Dialogs::Message& m) {
            questions << m;
            return answer;
        });
    }
    // The folder lives for the whole run, so the settings file is removed before the program is
    // built; otherwise settings saved by one test would carry over into the next.
    void init()
    {
        QFile::remove(dir.filePath(QStringLiteral("brevimo.ini")));
        questions.clear();
        // Replaced while no program exists, since a running one would still hold handles to
        // streams that vanish here.
        audio = FakeAudioLibrary();
        clock.reset();
        program = std::make_unique<Program>(audio, programOptions(false));
        options = std::make_unique<TOptionsForm>(program->options(), program->settings(), files, &program->window());
        // Passes a plain pointer; the test keeps ownership through options.
        program->options().setOptionsForm(options.get());
        program->window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&program->window()));
    }
    void cleanup()
    {
        options.reset();
        program.reset();
    }

    void ctrlN_opensANumberedCascadedWindow_withItsOwnCountdown()
    {
        TimerWindow& first = program->firstTimer();
        QTest::keyClick(&first.window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(program->timers().size(), 2);
        TimerWindow& t = last();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        QCOMPARE(t.timer.number(), 2);
        QCOMPARE(t.window.windowTitle(), QStringLiteral("Brevimo (2)"));
        // The offset adds up from window to window: the third one, checked at the end, lies 28
        // pixels from the second and so 56 from the first in each direction.
        QCOMPARE(t.window.pos(), first.window.pos() + QPoint(28, 28));
        QCOMPARE(child<QListWidget>(t, "lstQuickTask")->count(), 2);

        // A screen reader reads its display as the first window's.
        QCOMPARE(child<QLabel>(t, "pnlView")->accessibleName(), QStringLiteral("Time of day"));
        preset(t, 0)->click();
        // A countdown shows one second less than its length as soon as it starts; in the tray menu
        // test, start(90) reads 00:01:29 with no time passed.
        QCOMPARE(t.window.windowTitle(), QStringLiteral("00:00:14 – Brevimo (2)"));
        QCOMPARE(child<QLabel>(t, "pnlView")->accessibleName(), QStringLiteral("Time left"));
        QCOMPARE(countdown(first).state(), CountdownState::Idle);
        QCOMPARE(first.window.windowTitle(), QStringLiteral("Brevimo"));
        clock.advance(400); // the first window's countdown begins 400 ms after the second's
        preset(first, 3)->click();
        QCOMPARE(display(first), QStringLiteral("00:04:59"));
        QCOMPARE(display(t), QStringLiteral("00:00:14"));
        QVERIFY(!child<QCheckBox>(t, "chkAlarmRepeat")->isChecked());
        child<QCheckBox>(t, "chkAlarmRepeat")->setChecked(true);
        QVERIFY(countdown(t).options().repeat);
        QVERIFY(!countdown(first).options().repeat); // its own Repeat

        // One tick for every window: both follow the one timer behind it, so the second window's
        // seconds, begun 400 ms earlier, turn with the first window's, at its tick.
        clock.advance(999);
        // The second window has now counted for 400 + 999 = 1399 ms and still shows 14, although
        // its own first second ended at 1000 ms. It turns at 1400 ms, together with the first
        // window.
        QCOMPARE(display(t), QStringLiteral("00:00:14"));
        QCOMPARE(display(first), QStringLiteral("00:04:59"));
        clock.advance(1);
        QCOMPARE(display(t), QStringLiteral("00:00:13"));
        QCOMPARE(display(first), QStringLiteral("00:04:58"));
        // Their titles leave together at the end of the tick, and have left when it ends.
        QCOMPARE(t.window.windowTitle(), QStringLiteral("00:00:13 – Brevimo (2)"));
        QCOMPARE(first.window.windowTitle(), QStringLiteral("00:04:58 – Brevimo"));

        QTest::keyClick(&t.window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(last().timer.number(), 3);
        QCOMPARE(last().window.pos(), t.window.pos() + QPoint(28, 28));
    }

    // Audio is loaded on demand, by whichever window counts first, and not loaded again for the
    // next window.
    void audio_startsWhenAnyTimerFirstCounts()
    {
        options.reset();
        program.reset();
        audio = FakeAudioLibrary();
        Program::Options settings = programOptions(false);
        // Keeps the program from starting audio on its own, so that initCount reflects only what
        // the test sets off.
        settings.startAudio = false;
        program = std::make_unique<Program>(audio, settings);
        program->startAudioWhenNeeded();
        // Without an opening sound, nothing but the start of a countdown asks for audio.
        const QString start = dir.filePath(QStringLiteral("start.wav"));
        QVERIFY(QFile::rename(start, start + QStringLiteral(".off")));
        // The folder is shared with later tests, so the sound must get its name back even when a
        // failed check returns early.
        const auto restore = qScopeGuard([&start] { QFile::rename(start + QStringLiteral(".off"), start); });
        TimerWindow& t = second();
        QCOMPARE(audio.initCount, 0); // two idle windows load no audio
        clock.advance(1000);          // a tick of both clocks
        QCOMPARE(display(t), QStringLiteral("13:14:16"));
        QCOMPARE(audio.initCount, 0);
        preset(t, 5)->click(); // the second window counts first
        QVERIFY(audio.initialised);
        // The count is taken after the first start and compared with itself, so the test asks only
        // that the second window adds nothing to it.
        const int inits = audio.initCount;
        preset(program->firstTimer(), 5)->click();
        QCOMPARE(audio.initCount, inits);
    }

    // A failure is reported once for the program, not once per window or per attempt. A successful
    // start in between makes the next failure a new one.
    void audioFailure_oneBoxAFailure_whateverTheNumberOfWindows()
    {
        options.reset();
        program.reset();
        audio = FakeAudioLibrary();
        audio.initWorks = false; // no sound device
        Program::Options settings = programOptions(false);
        settings.startAudio = false;
        program = std::make_unique<Program>(audio, settings);
        QStringList boxes;
        Dialogs::setAnswererForTesting([&boxes](const Dialogs::Message& m) { boxes << m.text; });
        // The answerer above refers to the local list boxes. This guard is declared after the
        // list, so it runs before the list is destroyed and leaves no answerer pointing at it.
        const auto quiet = qScopeGuard([] { Dialogs::setAnswererForTesting([](const Dialogs::Message&) {}); });
        program->startAudioWhenNeeded();
        TimerWindow& t = second();
        preset(program->firstTimer(), 5)->click(); // audio starts, and fails
        preset(t, 6)->click();                     // each later sound tries again
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith(QStringLiteral("Error initializing audio!")), qPrintable(boxes[0]));
        // Audio comes back, then fails again: that is another failure, and says so once.
        audio.initWorks = true;
        preset(t, 7)->click();
        QVERIFY(audio.initialised);
        // Imitates a device lost after it had worked: the library is no longer initialised, and a
        // new attempt fails too. Both windows then try, yet only one box is added, making two.
        audio.initialised = false;
        audio.error = IAudioLibrary::kErrorInit;
        audio.initWorks = false;
        preset(program->firstTimer(), 8)->click();
        preset(t, 9)->click();
        QCOMPARE(boxes.size(), 2);
    }

    void twoAlarmsASecondApart_theLaterSounds_theEarlierAgainOnceItIsAcknowledged_data()
    {
        QTest::addColumn<bool>("laterFirst"); // the later alarm is acknowledged first
        QTest::addRow("later acknowledged first") << true;
        QTest::addRow("earlier acknowledged first") << false;
    }
    // Only one alarm sounds at a time, while each window keeps its own dialog. Both orders of
    // acknowledging are run, since a closing dialog must neither silence the other alarm nor leave
    // it silent.
    void twoAlarmsASecondApart_theLaterSounds_theEarlierAgainOnceItIsAcknowledged()
    {
        QFETCH(bool, laterFirst);
        TimerWindow& a = program->firstTimer();
        TimerWindow& b = second();
        // Both start at the same fake time, so 15 and 16 seconds put the alarms exactly 1000 ms
        // apart.
        QVERIFY(countdown(a).start(15));
        QVERIFY(countdown(b).start(16));
        QVERIFY(audio.streams.value(b.player.channels().sound_start).playing);

        // Moves exactly to the first alarm, which leaves the other countdown one second to go.
        clock.advance(countdown(a).msLeft());
        QVERIFY(countdown(a).alarmShowing());
        QVERIFY(!countdown(b).alarmShowing());
        QCOMPARE(soundingAlarms(), QList<quint32>{a.player.channels().sound_alarm});
        QVERIFY(!audio.streams.value(b.player.channels().sound_start).playing); // the alarm took the sound

        clock.advance(1000);
        QVERIFY(countdown(a).alarmShowing() && countdown(b).alarmShowing());
        QVERIFY(a.alarmHost.alarmDialog() && b.alarmHost.alarmDialog()); // two dialogs
        QVERIFY(a.alarmHost.alarmDialog() != b.alarmHost.alarmDialog());
        // The list holds one entry: the earlier alarm has stopped sounding although its dialog is
        // still open.
        QCOMPARE(soundingAlarms(), QList<quint32>{b.player.channels().sound_alarm}); // the later one

        if (laterFirst) {
            b.alarmHost.alarmDialog()->accept();
            QVERIFY(!countdown(b).alarmShowing());
            QVERIFY(countdown(a).alarmShowing());
            // The earlier, still waiting, sounds again: no open dialog is silent.
            QCOMPARE(soundingAlarms().size(), 1);
            QCOMPARE(soundingAlarms().constFirst(), a.player.channels().sound_alarm);
            a.alarmHost.alarmDialog()->accept();
        } else {
            a.alarmHost.alarmDialog()->accept();
            QVERIFY(!countdown(a).alarmShowing());
            QCOMPARE(soundingAlarms(), QList<quint32>{b.player.channels().sound_alarm}); // not silenced by it
            b.alarmHost.alarmDialog()->accept();
        }
        QVERIFY(soundingAlarms().isEmpty());
        QVERIFY(!countdown(a).alarmShowing() && !countdown(b).alarmShowing());
    }

    // Each row gives the state and the user's reply, then what should follow: whether a question
    // appears and whether the window goes. The idle row expects no question, so its reply has no
    // effect.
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
        TimerWindow& t = second();
        // Turns null when the window is deleted, which is how the end of the test can see it
        // without touching t.
        QPointer<TMainForm> window(&t.window);
        if (counting)
            preset(t, 3)->click();
        // Read before closing, because t must not be used once its window may be gone.
        const quint32 sound = t.player.channels().sound_start;
        answer = yes;
        t.window.close();
        QCOMPARE(questions.size(), asked ? 1 : 0);
        QCoreApplication::processEvents(); // a close that was agreed to comes once the question has gone
        QCOMPARE(program->timers().size(), closes ? 1 : 2);
        // A refused close changes nothing: the window stays, the countdown runs on and the
        // computer is still kept from idling.
        if (!closes) {
            QVERIFY(t.window.isVisible());
            QCOMPARE(countdown(t).state(), CountdownState::Counting);
            QVERIFY(program->idleInhibitor().isHeld());
            return;
        }
        QVERIFY(!audio.streams.value(sound).playing);
        QVERIFY(!program->idleInhibitor().isHeld());
        // Deletion may need further turns of the event loop, so this polls instead of checking
        // once.
        QTRY_VERIFY(!window); // deleted once closed
        // The program goes on with its first window, which still counts.
        preset(program->firstTimer(), 0)->click();
        QCOMPARE(display(program->firstTimer()), QStringLiteral("00:00:14"));
    }

    void tasksEditedWhileTwoWindowsCount_eachListAndCountdownFollows()
    {
        TimerWindow& a = program->firstTimer();
        TimerWindow& b = second();
        // Each window runs a different task, so one edit of the list shows both outcomes: a's task
        // moves from index 0 to 1, b's task disappears.
        QVERIFY(countdown(a).startTask(0)); // "Take a Nap"
        QVERIFY(countdown(b).startTask(1)); // "Cooking Rice"
        // The options dialog from the second window edits the one list: a new first task, and the
        // second window's task removed.
        child<QPushButton>(b, "btnOptions")->click();
        QVERIFY(options->isVisible());
        QCOMPARE(options->parentWidget(), &b.window);
        child<QPushButton>(a, "btnOptions")->click(); // one dialog at a time
        QCOMPARE(options->parentWidget(), &b.window);
        auto* draft = optionsChild<QListWidget>("lstQuickTask");
        optionsChild<QToolButton>("btnQuickTaskAdd")->click();
        // The list had two tasks, so the added one is row 2. The caption and time fields act on
        // the current row, which is why it is selected first, and row 1 is selected again before
        // Remove.
        draft->setCurrentRow(2);
        optionsChild<QLineEdit>("edTaskCaption")->setText(QStringLiteral("A Cup of Tea"));
        optionsChild<QTimeEdit>("dtpTaskTimer")->setTime(QTime(0, 3, 0));
        draft->setCurrentRow(1); // "Cooking Rice"
        optionsChild<QToolButton>("btnQuickTaskRemove")->click();
        optionsChild<QPushButton>("btnOk")->click(); // sorted: "A Cup of Tea", "Take a Nap"
        QVERIFY(!options->isVisible());
        QCOMPARE(program->settings().tasks().size(), 2);
        // The three minutes entered above, in seconds.
        QCOMPARE(program->settings().tasks().at(0).Time, 180);

        for (TimerWindow* t : {&a, &b}) {
            auto* list = child<QListWidget>(*t, "lstQuickTask");
            QCOMPARE(list->count(), 2);
            QCOMPARE(list->item(0)->text(), QStringLiteral("A Cup of Tea"));
        }
        QCOMPARE(countdown(a).runningTask(), 1); // moved with its task
        QCOMPARE(countdown(a).title(), QStringLiteral("Take a Nap"));
        QCOMPARE(child<QListWidget>(a, "lstQuickTask")->currentRow(), 1);
        QCOMPARE(countdown(b).state(), CountdownState::Idle); // its task is gone
        QCOMPARE(child<QListWidget>(b, "lstQuickTask")->selectedItems().size(), 0);
    }

    // The dialog must leave the closing window before that window is deleted, or it would be
    // deleted as its child. The parent is therefore checked straight after close(), with no events
    // processed in between.
    void closingTheSecondWindow_takesTheOptionsDialogBackToTheFirst()
    {
        TimerWindow& b = second();
        child<QPushButton>(b, "btnOptions")->click();
        QCOMPARE(options->parentWidget(), &b.window);
        b.window.close();
        QCOMPARE(options->parentWidget(), &program->window());
        QVERIFY(!options->isVisible());
    }

    // Asks the timer list itself; the tray menu test covers the text made from it. Idle and paused
    // timers do not count: with 300 s and 60 s running the second is due first, and pausing it
    // hands the place back to the first.
    void tray_showsTheTimerDueSoonest()
    {
        TimerWindow& a = program->firstTimer();
        TimerWindow& b = second();
        const TimerList& timers = program->timers();
        QCOMPARE(timers.soonest(), nullptr);
        QVERIFY(countdown(a).start(300));
        QCOMPARE(timers.soonest(), &a.timer);
        QVERIFY(countdown(b).start(60));
        QCOMPARE(timers.soonest(), &b.timer);
        countdown(b).pause();
        QCOMPARE(timers.soonest(), &a.timer);
    }

    void trayMenu_listsEveryTimer_eachWithItsCommands()
    {
        // The program from init() has no tray icon, so another is built with one. The options
        // dialog goes first, as it belongs to the old program.
        options.reset();
        program.reset();
        program = std::make_unique<Program>(audio, programOptions(true));
        program->window().show();
        QMenu* menu = program->trayIcon()->menu();
        // Recognises a timer's submenu by its being visible and having three actions. It searches
        // afresh at each call, because the menu is brought up to date when it is about to show.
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
            QFAIL(qPrintable(text));
        };
        // The menu is never popped up here, so the signal that refreshes it is sent by hand, as
        // before each later look at its entries.
        emit menu->aboutToShow();
        QVERIFY(timerMenus().isEmpty()); // one window: the menu acts on it

        trigger(QStringLiteral("New Timer"));
        QCOMPARE(program->timers().size(), 2);
        TimerWindow& b = last();
        QVERIFY(countdown(b).start(90, QStringLiteral("Tea")));
        QVERIFY(program->countdown().start(300));
        // The timer due soonest, named, as several are open.
        QCOMPARE(program->trayIcon()->toolTip(), QStringLiteral("Brevimo (2)\nTea: 00:01:29 left"));
        // With the 90 s countdown gone, the tooltip falls back to the 300 s one in the first
        // window.
        countdown(b).clear();
        QCOMPARE(program->trayIcon()->toolTip(), QStringLiteral("Brevimo\n00:04:59 left")); // the first window
        QVERIFY(countdown(b).start(90, QStringLiteral("Tea")));
        emit menu->aboutToShow();
        QList<QMenu*> listed = timerMenus();
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[0]->title(), QStringLiteral("Brevimo: 00:04:59 left"));
        // The submenu title carries the window's name and the time left but not the caption "Tea",
        // which appears only in the tooltip. The clock never moves in this test, so the times stay
        // at their starting values.
        QCOMPARE(listed[1]->title(), QStringLiteral("Brevimo (2): 00:01:29 left"));
        listed[1]->actions().at(0)->trigger(); // Pause
        QCOMPARE(countdown(b).state(), CountdownState::Paused);
        emit menu->aboutToShow();
        // The same action serves both ways: it read Pause while counting and is relabelled at the
        // next refresh.
        QCOMPARE(timerMenus()[1]->actions().at(0)->text(), QStringLiteral("Resume"));
        timerMenus()[1]->actions().at(1)->trigger(); // Clear
        QCOMPARE(countdown(b).state(), CountdownState::Idle);
        QCOMPARE(program->countdown().state(), CountdownState::Counting);
        // Counts hidden submenus as well, so any that pile up with each opening would show.
        const qsizetype menus = menu->findChildren<QMenu*>().size();
        for (int i = 0; i < 3; ++i)
            emit menu->aboutToShow();
        QCOMPARE(menu->findChildren<QMenu*>().size(), menus); // reopening makes nothing new
    }
};

int main(int argc, char** argv)
{
    // The application object must exist before any widget and is destroyed after the test object.
    // qExec returns the number of failed tests, so the exit code is 0 only when all pass.
    TApplication app(argc, argv);
    TestTimers test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestTimers.moc"
