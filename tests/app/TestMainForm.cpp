/*
 * Runs the whole program behind its real window, with the audio library and the clock replaced by
 * fakes, and checks what a user would see and hear. Before each test init() builds a new Program
 * on the fakes and shows its window, and cleanup() destroys it again. The tests click, press keys
 * or move the clock on, then read the display, the countdown's state and the audio library's
 * recorded calls. Message boxes are diverted into a list, so a reported error can be compared and
 * no box waits for an answer. The two fakes and the folder are shared by all tests, so init() has
 * to put the fakes back to their starting state first.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "app/StatusBarEx.h"
#include "app/TrackBarEx.h"
#include "common/AppPaths.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeClock.h"
#include "fakes/Files.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

// The real main window, driven with QTest as a user would drive it.
class TestMainForm : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Program works on this very object, not on a copy: tests read its calls and change initWorks
    // while the program runs.
    FakeAudioLibrary audio;
    FakeClock clock;
    // Declared after the audio library and the clock it was given, so that if it is still alive at
    // the end it is destroyed before them.
    std::unique_ptr<Program> program;
    // Borrowed from program, which owns the window. Valid from init() to cleanup().
    TMainForm* form = nullptr;
    // What the program has reported since init() cleared the list, oldest first.
    QList<Dialogs::Message> messages;

    // Finds a control by object name and type. A wrong name or a wrong type ends the run through
    // qFatal, so callers can use the result without a null check.
    template <typename T> T* child(const char* name) const
    {
        T* widget = form->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QString display() const { return child<QLabel>("pnlView")->text(); }
    // The colour the display's text is really drawn in: the most frequent colour that is not the
    // panel's background.
    QColor displayColor() const
    {
        auto* view = child<QLabel>("pnlView");
        const QImage image = view->grab().toImage();
        // A point in the middle near the top edge, taken to lie above the digits, gives the
        // background colour.
        const QRgb background = image.pixel(view->width() / 2, 6);
        QHash<QRgb, int> counts;
        // The ten outermost pixels on each side are left out, so that an edge or frame is not
        // counted as text.
        for (int y = 10; y < image.height() - 10; ++y)
            for (int x = 10; x < image.width() - 10; ++x)
                if (image.pixel(x, y) != background)
                    ++counts[image.pixel(x, y)];
        // Zero is absent from counts at first and so counts as 0 there, which lets the first
        // colour met win. If nothing but background was found, the result is black.
        QRgb best = 0;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it.value() > counts.value(best))
                best = it.key();
        return QColor(best);
    }
    Countdown& countdown() const { return program->countdown(); }
    // A second passes, and its tick comes.
    void second() { clock.advance(1000); }
    // Time passes up to the countdown's due moment, whose tick expires it.
    void dueNow() { clock.advance(countdown().msLeft()); }
    // Unlike child(), this returns null when there is no such button. Index 0 is 15 seconds, 1 is
    // 30 seconds and 3 is 5 minutes.
    QRadioButton* preset(int i) const
    {
        return form->findChild<QRadioButton*>(QStringLiteral("grpQuickTimerItem%1").arg(i));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The sounds go into the folder that init() hands to each Program, so writing them once
        // serves the whole run.
        QVERIFY(writeDefaultSounds(dir.path()));
        // Installed once for all tests. messageBox_showsFileNamesAsTyped() takes it out for a
        // while and has to put it back.
        Dialogs::setAnswererForTesting([this](const Dialogs::Message& m) { messages << m; });
        QApplication::setApplicationDisplayName(QStringLiteral("Brevimo"));
    }
    void init()
    {
        messages.clear();
        // A new value drops the calls, the streams and the initWorks setting left by the test
        // before. No program is using the object now, as cleanup() has destroyed it.
        audio = FakeAudioLibrary();
        // The failure must be arranged before Program is built, because audio is initialised while
        // it starts and the test's own body would come too late. The text has to match the test's
        // name: after a rename the audio would quietly work.
        if (QByteArray(QTest::currentTestFunction()) == "audioInitFailure_isReported_windowWorksOn")
            audio.initWorks = false;
        clock.reset();
        Program::Options options;
        options.paths = AppPaths::inFolder(dir.path());
        options.clock = &clock;
        program = std::make_unique<Program>(audio, options);
        form = &program->window();
        form->show();
        // Grabbing the display, clicking at positions and asking isVisible() need a window that is
        // really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup()
    {
        // Cleared first, since the window goes away together with program.
        form = nullptr;
        program.reset();
    }

    void firstAppearance()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Brevimo"));
        QCOMPARE(form->size(), QSize(542, 220));
        // Equal limits mean that the window cannot be resized.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(displayColor(), QColor(0, 0, 128));
        // The clock as the countdown's clock shows it.
        QCOMPARE(display(), clock.wall.time().toString(QStringLiteral("HH:mm:ss")));
        QCOMPARE(child<TTrackBarEx>("trackTimer")->value(), 0);
        QCOMPARE(child<TTrackBarEx>("trackTimer")->maximum(), 240);
        QCOMPARE(child<TStatusBarEx>("statusbar")->panelText(1), QString());
        QVERIFY(!child<QCheckBox>("chkAlarmShutdown")->isChecked());
        QVERIFY(!child<QCheckBox>("chkAlarmRepeat")->isChecked());
        auto* list = child<QListWidget>("lstQuickTask");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Take a Nap"));
        QCOMPARE(list->currentRow(), -1);
        QVERIFY(!child<QWidget>("pnlQuickTask")->isVisible());
        QVERIFY(!child<QToolButton>("btnTimerClear")->icon().isNull());
        // The image list's picture, pixel for pixel.
        const QImage clear =
            QImage(QStringLiteral(":/images/16x16/clear.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Both images are brought to one format first, because QCOMPARE also compares the format
        // and would fail on equal pixels stored differently.
        QCOMPARE(
            child<QToolButton>("btnTimerClear")->icon().pixmap(clear.size()).toImage().convertToFormat(clear.format()),
            clear);
        // The button shows an icon, so a screen reader needs this name to have something to say.
        QVERIFY(!child<QToolButton>("btnTimerClear")->accessibleName().isEmpty());
        QVERIFY(messages.isEmpty());
    }

    void tabOrder_followsTheWindowLayout()
    {
        // Walks the focus chain from the track bar and notes 15 stops. The chain also holds hidden
        // widgets and ones that Tab does not reach, so the inner loop skips these.
        QWidget* w = child<TTrackBarEx>("trackTimer");
        QStringList order;
        for (int i = 0; i < 15; ++i) {
            order << w->objectName();
            w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible())
                w = w->nextInFocusChain();
        }
        // Stop 0 is the track bar and stop 1 the first preset. Stops 2 to 10 are not compared, and
        // the last four follow from stop 11.
        QCOMPARE(order.mid(0, 2), (QStringList{"trackTimer", "grpQuickTimerItem0"}));
        QCOMPARE(order.mid(11, 4), (QStringList{"pnlView", "chkAlarmShutdown", "chkAlarmRepeat", "lstQuickTask"}));
    }

    void preset_startsAtOnce_choosingItAgainDoesNotRestart()
    {
        preset(0)->click();
        // The first second counts as begun at the start, so 15 seconds show as 14 at once.
        QCOMPARE(display(), QStringLiteral("00:00:14"));
        QCOMPARE(displayColor(), QColor(255, 0, 0));
        second();
        QCOMPARE(display(), QStringLiteral("00:00:13"));
        // Clicking the button that is already checked must leave the countdown alone: a restart
        // would show 14 again instead of 13.
        preset(0)->click();
        QCOMPARE(display(), QStringLiteral("00:00:13"));
        preset(1)->click();
        QCOMPARE(display(), QStringLiteral("00:00:29"));
    }

    void trackBarKeys_countdownStartsOnRelease()
    {
        auto* track = child<TTrackBarEx>("trackTimer");
        track->setFocus();
        // Two presses without a release between them imitate a key held down. Each moves the thumb
        // by 10 minutes, hence 20.
        QTest::keyPress(track, Qt::Key_PageUp);
        QTest::keyPress(track, Qt::Key_PageUp);
        QCOMPARE(track->value(), 20);
        QCOMPARE(countdown().state(), CountdownState::Idle); // still held
        QVERIFY(program->presenter().sliding());
        // The release ends the adjustment, and now the countdown starts: 20 minutes, shown as
        // 19:59.
        QTest::keyRelease(track, Qt::Key_PageUp);
        QVERIFY(!program->presenter().sliding());
        QCOMPARE(display(), QStringLiteral("00:19:59"));
    }

    void trackBarMouse_eventOrder_endOfAdjustmentBeforeMouseUp()
    {
        auto* track = child<TTrackBarEx>("trackTimer");
        QStringList events;
        connect(track, &TTrackBarEx::mouseDown, this, [&] { events << "down"; });
        connect(track, &TTrackBarEx::changed, this, [&] { events << "changed"; });
        connect(track, &TTrackBarEx::mouseUp, this, [&] { events << "up"; });
        QStyleOptionSlider option;
        // initFrom() fills in just what is common to all widgets. Range, position and orientation
        // must be set by hand, or the style would work out the handle's place for some other
        // slider.
        option.initFrom(track);
        option.minimum = track->minimum();
        option.maximum = track->maximum();
        option.sliderPosition = track->value();
        option.orientation = Qt::Horizontal;
        const QRect handle = track->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, track);
        // The press must land on the handle itself, as a press on the groove beside it would move
        // the thumb instead of taking hold of it.
        QTest::mousePress(track, Qt::LeftButton, {}, handle.center());
        track->setSliderPosition(10); // the drag
        QCOMPARE(countdown().state(), CountdownState::Idle);
        QTest::mouseRelease(track, Qt::LeftButton, {}, handle.center());
        QCOMPARE(track->value(), 10);
        // The first change comes from the drag and is ignored, the second marks the end of the
        // adjustment. It must arrive before the mouse-up event, as the order compared here
        // requires.
        QCOMPARE(events, (QStringList{"down", "changed", "changed", "up"}));
        QCOMPARE(display(), QStringLiteral("00:09:59"));
        // The band covers whole minutes left: 10 minutes leave 599 seconds, and 599 / 60 is 9.
        QCOMPARE(track->SelEnd(), 9);
    }

    void clearButton_returnsToClock()
    {
        preset(3)->click();
        QVERIFY(preset(3)->isChecked());
        child<QToolButton>("btnTimerClear")->click();
        QVERIFY(!preset(3)->isChecked());
        QCOMPARE(countdown().state(), CountdownState::Idle);
        QCOMPARE(displayColor(), QColor(0, 0, 128));
        QCOMPARE(child<TTrackBarEx>("trackTimer")->value(), 0);
    }

    void quickTask_onlyTheUsersChoiceStartsIt()
    {
        auto* list = child<QListWidget>("lstQuickTask");
        auto clickRow = [list](int row) {
            // An item view receives its mouse events on the viewport, and visualItemRect() is in
            // the viewport's coordinates too.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        };
        // Focus alone: Tab from "Repeat Alarm", Shift+Tab from "Options", the window activated.
        child<QCheckBox>("chkAlarmRepeat")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        child<QPushButton>("btnOptions")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), list);
        form->activateWindow();
        QCOMPARE(countdown().state(), CountdownState::Idle);
        QCOMPARE(countdown().running(), CountdownKind::None);
        // A countdown that starts creates a stream for its sound, so the absence of such calls
        // shows that not even a brief start happened.
        QVERIFY(audio.calls.filter(QStringLiteral("create")).isEmpty());

        clickRow(1);
        // The second task lasts 18 minutes, so 17:59 shows at once.
        QCOMPARE(display(), QStringLiteral("00:17:59"));
        QCOMPARE(countdown().running(), CountdownKind::Task);
        QCOMPARE(countdown().runningTask(), 1);
        second();
        QCOMPARE(display(), QStringLiteral("00:17:58"));
        clickRow(1); // the chosen task again: restarts it
        QCOMPARE(display(), QStringLiteral("00:17:59"));

        // From row 1 the key moves to row 0, the task of 60 minutes.
        QTest::keyClick(list, Qt::Key_Up); // a key that moves the selection chooses
        QCOMPARE(countdown().runningTask(), 0);
        QCOMPARE(display(), QStringLiteral("00:59:59"));
        second();
        // The display stood at 59:58 after the second passed, so 59:59 shows that Return restarted
        // the task.
        QTest::keyClick(list, Qt::Key_Return); // and one that confirms it
        QCOMPARE(display(), QStringLiteral("00:59:59"));
        QTest::keyClick(list, Qt::Key_Up); // nothing above: no choice
        QCOMPARE(countdown().runningTask(), 0);
    }

    void quickTask_onlyACompletedLeftClickChoosesARow_data()
    {
        QTest::addColumn<QString>("gesture"); // on the row of "Cooking Rice" while "Take a Nap" runs
        QTest::addColumn<int>("runs");        // the task that runs afterwards, and the one row selected
        QTest::addColumn<int>("starts");      // countdowns begun by the gesture
        QTest::addRow("left click") << "left" << 1 << 1;
        QTest::addRow("double click") << "double" << 1 << 1;
        QTest::addRow("right click") << "right" << 0 << 0;
        QTest::addRow("middle click") << "middle" << 0 << 0;
        QTest::addRow("press on the running row, released on another") << "drag" << 0 << 0;
        QTest::addRow("press on another row, released on the running one") << "drag back" << 0 << 0;
    }
    void quickTask_onlyACompletedLeftClickChoosesARow()
    {
        QFETCH(QString, gesture);
        QFETCH(int, runs);
        QFETCH(int, starts);
        auto* list = child<QListWidget>("lstQuickTask");
        auto at = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
        // Every row of the table begins with the first task chosen and running.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(0));
        QCOMPARE(countdown().runningTask(), 0);
        // The choice above has already created a stream. Counting from here leaves just what the
        // gesture adds.
        const qsizetype before = audio.calls.filter(QStringLiteral("create")).size();

        if (gesture == QLatin1String("left"))
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(1));
        else if (gesture == QLatin1String("double")) { // as a mouse sends it: a click, then a second press
            // Two presses arrive in all, yet one countdown may start: the table expects 1 in the
            // starts column, not 2.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(1));
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at(1));
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at(1));
        } else if (gesture == QLatin1String("right"))
            QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at(1));
        else if (gesture == QLatin1String("middle"))
            QTest::mouseClick(list->viewport(), Qt::MiddleButton, {}, at(1));
        else {
            // "drag" goes from the running row 0 to row 1, "drag back" from row 1 to row 0.
            const bool back = gesture == QLatin1String("drag back");
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at(back ? 1 : 0));
            QTest::mouseMove(list->viewport(), at(back ? 0 : 1));
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at(back ? 0 : 1));
        }

        // This tells a restart from no start at all. After "drag back" task 0 would be running in
        // both cases, and the running task alone would not show the difference.
        QCOMPARE(audio.calls.filter(QStringLiteral("create")).size() - before, starts);
        QCOMPARE(countdown().running(), CountdownKind::Task);
        QCOMPARE(countdown().runningTask(), runs);
        // A press may move the selection on its way. Afterwards it has to be back on the task that
        // runs.
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(runs)});
    }

    void errorInHandler_isShownAndProgramGoesOn()
    {
        auto* list = child<QListWidget>("lstQuickTask");
        list->addItem(QStringLiteral("Gone")); // the list box shows one task more than the saved list
        const QRect item = list->visualItemRect(list->item(2));
        // Row 2 exists in the list box but not among the two saved tasks, so the handler for this
        // click fails on the index.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("Range check error."));
        QCOMPARE(messages[0].title, QStringLiteral("Brevimo"));
        QCOMPARE(messages[0].icon, Dialogs::Icon::Error);
        QCOMPARE(countdown().state(), CountdownState::Idle); // nothing started
        QCOMPARE(countdown().runningTask(), -1);
        preset(0)->click();
        QCOMPARE(display(), QStringLiteral("00:00:14"));
    }

    void audioInitFailure_isReported_windowWorksOn()
    {
        // The message was collected in init(), while Program was being built, before this function
        // began.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("Error initializing audio! (Error code: 23)"));
        QCOMPARE(messages[0].title, QString());
        QCOMPARE(messages[0].icon, Dialogs::Icon::None);
        preset(0)->click();
        QCOMPARE(display(), QStringLiteral("00:00:14"));
        // The countdown runs without its sound: channel 0 means that no stream was started.
        QCOMPARE(program->player().channels().sound_start, 0u);
        QCOMPARE(audio.errorCode(), IAudioLibrary::kErrorInit);
        audio.initWorks = true; // a device has appeared: the next sound initialises again and plays
        preset(1)->click();
        QCOMPARE(audio.initCount, 2);
        QVERIFY(program->player().channels().sound_start != 0u);
        // Neither the silent start nor the recovery adds a second message.
        QCOMPARE(messages.size(), 1);
    }

    void alarmDialog_countdownRunsBehindIt_secondExpirySoundsAgainInTheSameDialog()
    {
        // With the repeat box ticked, an expiry begins the same countdown again, which lets a
        // second expiry happen while the dialog is still open.
        child<QCheckBox>("chkAlarmRepeat")->setChecked(true);
        preset(0)->click();
        QCOMPARE(program->player().channels().sound_start, 1u);
        dueNow();
        // The dialog is opened from the event loop, so the test waits for it. It does not block
        // the test, which can go on driving the clock behind it.
        QTRY_VERIFY_WITH_TIMEOUT(program->alarmHost().alarmDialog(), 5000);
        QDialog* dialog = program->alarmHost().alarmDialog();
        QVERIFY(dialog->isModal());
        QCOMPARE(countdown().state(), CountdownState::Counting); // restarted before the alarm
        QCOMPARE(countdown().secondsLeft(), 14);
        // The tick goes on while the dialog is open.
        clock.advance(2000);
        QTRY_COMPARE_WITH_TIMEOUT(display(), QStringLiteral("00:00:12"), 5000);
        QCOMPARE(child<TStatusBarEx>("statusbar")->panelText(1), QStringLiteral("Playing[00:00:00/00:00:10]"));
        // The handle of the first alarm's stream, kept so that the second alarm can be told from
        // it.
        const quint32 first = program->player().channels().sound_alarm;
        QVERIFY(audio.streams.contains(first));

        // A second expiry while this dialog is open restarts the countdown again.
        dueNow();
        QTRY_COMPARE_WITH_TIMEOUT(countdown().secondsLeft(), 14, 3000);
        // From here on this name hides the helper second(), so time has to be moved through the
        // clock directly.
        const quint32 second = program->player().channels().sound_alarm;
        QVERIFY(second != 0u && second != first); // its alarm sounds again
        QVERIFY(audio.streams.contains(second));
        QCOMPARE(program->alarmHost().alarmDialog(), dialog); // in the same dialog

        // Escape answers the alarm: the waiting ends and the stream is freed, but the restarted
        // countdown goes on.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!program->player().alarmWaiting());
        QVERIFY(!countdown().alarmShowing());
        QVERIFY(!audio.streams.contains(second));
        QCOMPARE(countdown().state(), CountdownState::Counting);
    }

    void pause_byClickOrSpaceOnTheDisplay_greyPausedNoTick_resumeAfterAFullSecond()
    {
        auto* view = child<QLabel>("pnlView");
        auto* status = child<TStatusBarEx>("statusbar");
        QTest::mouseClick(view, Qt::LeftButton); // nothing runs: nothing to hold
        QCOMPARE(countdown().state(), CountdownState::Idle);
        QCOMPARE(status->panelText(0), QString());

        preset(3)->click();
        QCOMPARE(form->windowTitle(), QStringLiteral("00:04:59 – Brevimo"));
        // The end is a full 300 seconds away although the display already says 4:59. It is
        // formatted with the system's locale, so the test does not depend on a 12 or 24 hour
        // setting.
        const QString ends = QLocale::system().toString(clock.wall.addSecs(300).time(), QLocale::ShortFormat);
        QCOMPARE(status->panelText(0), QStringLiteral("Ends %1").arg(ends));
        QTest::mouseClick(view, Qt::LeftButton);
        QCOMPARE(countdown().state(), CountdownState::Paused);
        QCOMPARE(displayColor(), QColor(128, 128, 128));
        QCOMPARE(status->panelText(0), QStringLiteral("Paused"));
        clock.advance(3000); // three seconds' ticks while held
        QCOMPARE(display(), QStringLiteral("00:04:59"));
        // Held until the second is half gone: a tick period not begun anew at the resume would show.
        clock.advance(500);
        QCOMPARE(form->windowTitle(), QStringLiteral("00:04:59 – Brevimo"));

        // Space reaches the display only through the focus, which the mouse click above did not
        // need.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(countdown().state(), CountdownState::Counting);
        QCOMPARE(displayColor(), QColor(255, 0, 0));
        QVERIFY(clock.nextWakeUp() >= 0);
        QVERIFY(clock.nextWakeUp() - clock.steady > 900); // the next second is a whole second away
        QCoreApplication::processEvents();
        QCOMPARE(display(), QStringLiteral("00:04:59"));
        QVERIFY(status->panelText(0).startsWith(QStringLiteral("Ends ")));
        // No tick of the time before the resume counts after it: the first second is a whole one.
        clock.advance(999);
        // 999 ms after the resume nothing has been counted. One more millisecond completes the
        // second and 4:59 becomes 4:58.
        QCOMPARE(display(), QStringLiteral("00:04:59"));
        clock.advance(1);
        QCOMPARE(display(), QStringLiteral("00:04:58"));
    }

    void startJustBeforeTheClocksTick_thatTickCountsNoSecond()
    {
        QVERIFY(clock.nextWakeUp() > clock.steady);
        // Stops one millisecond short of the tick that the idle clock display is waiting for.
        clock.advance(clock.nextWakeUp() - clock.steady - 1); // the clock's tick is due a moment later
        preset(0)->click();
        QCOMPARE(display(), QStringLiteral("00:00:14"));
        // The old tick would fall here, 1 ms after the start. If it counted, the display would
        // jump to 13 at once.
        clock.advance(1);
        QCoreApplication::processEvents();
        QCOMPARE(display(), QStringLiteral("00:00:14"));
        // 1 + 998 = 999 ms since the start, so 14 still stands. The next millisecond makes the
        // second whole.
        clock.advance(998);
        QCOMPARE(display(), QStringLiteral("00:00:14"));
        clock.advance(1); // a whole second after the start
        QCOMPARE(display(), QStringLiteral("00:00:13"));
    }

    void alarmDialog_takesThePlainCaption()
    {
        preset(0)->click();
        QString caption;
        // Called with the dialog in place of showing it, so dueNow() comes back without anyone
        // having to close it, and the title can be read.
        program->alarmHost().setAlarmDialogRunnerForTesting([&](QDialog& dialog) { caption = dialog.windowTitle(); });
        QCOMPARE(form->windowTitle(), QStringLiteral("00:00:14 – Brevimo"));
        dueNow();
        // The dialog's title leaves out the time left, which the window's title carried up to the
        // expiry.
        QCOMPARE(caption, QStringLiteral("Brevimo"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Brevimo"));
    }

    void errorText_dotRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // A dot is added after a letter or a slash, but not after a dot or an exclamation mark,
        // and an empty text stays empty.
        QTest::addRow("letter") << "Range check error"
                                << "Range check error.";
        QTest::addRow("dot") << "Done."
                             << "Done.";
        QTest::addRow("bang") << "Failed!"
                              << "Failed!";
        QTest::addRow("slash") << "/tmp/x/"
                               << "/tmp/x/.";
        QTest::addRow("empty") << ""
                               << "";
    }
    void errorText_dotRule()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(errorMessageText(text), shown);
    }

    void messageBox_showsFileNamesAsTyped()
    {
        Dialogs::setAnswererForTesting({}); // the real box, this once
        // Runs on every way out, including the early return of a failed check. Without it later
        // tests would open real boxes and wait for an answer.
        const auto restore = qScopeGuard(
            [this] { Dialogs::setAnswererForTesting([this](const Dialogs::Message& m) { messages << m; }); });
        // The tags in the file name would turn into bold text and vanish from view if the box took
        // the message for rich text.
        const QString text = QStringLiteral("The sound file \"/tmp/<b>x</b>.wav\" does not exist.");
        QString shown;
        // Starts with a value other than the expected one, so the check at the end cannot pass
        // unless the box was really read.
        Qt::TextFormat format = Qt::AutoText;
        // showMessage() may hold this function up until the box is closed, so the answer has to
        // come from a timer that fires inside the box's own event loop.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            QMessageBox* box = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                    box = b;
            // The box may not be up yet at the first timeout. The timer keeps running and looks
            // again 20 ms later.
            if (!box)
                return;
            answer.stop();
            shown = box->text();
            format = box->textFormat();
            // Closes the box, so that showMessage() can return.
            box->accept();
        });
        answer.start(20);
        Dialogs::showMessage(form, {QStringLiteral("Brevimo"), text, Dialogs::Icon::Error});
        QTRY_COMPARE(shown, text);
        QCOMPARE(format, Qt::PlainText);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    // Created after the application object and destroyed before it, as widgets may exist only
    // while there is one.
    TestMainForm test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestMainForm.moc"
