/*
 * Puts the presenter between a real main window and a real countdown, without the rest of the
 * program, and checks both directions between them. init() builds the chain from the settings up
 * to the presenter, and cleanup() takes it apart from the other end. Input comes in through clicks
 * on the controls, through direct calls of the presenter's handlers with a sender, or as commands
 * to the countdown itself. The results are read from the controls, the countdown and the counters
 * of the recording services. Time passes through tick(), one second at a time.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/DisplayLabel.h"
#include "app/MainForm.h"
#include "app/MainFormPresenter.h"
#include "app/StatusBarEx.h"
#include "app/TrackBarEx.h"
#include "common/AppError.h"
#include "countdown/Countdown.h"
#include "countdown/Ticker.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCountdownServices.h"
#include "fakes/Settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>

// The window's presenter on the real main window: what the countdown's state looks like there, and
// which of the window's events become which of its verbs. The countdown is the real one, its time the
// fake clock's, its sounds recorded.
class TestMainFormPresenter : public QObject
{
    Q_OBJECT

    FakeClock clock;
    // The countdown and the presenter are both given the settings inside this object, so it may be
    // replaced only after they are gone. cleanup() leaves it in place and init() replaces it.
    std::unique_ptr<TestSettings> files;
    std::unique_ptr<Ticker> ticker;
    // The countdown is given this object's address, so a test can read plays and stopCount here
    // directly.
    FakeCountdownServices services;
    std::unique_ptr<Countdown> c;
    std::unique_ptr<TMainForm> form;
    // Declared last and so destroyed first, before the window and the countdown it works on.
    std::unique_ptr<MainFormPresenter> p;

    template <typename T> T* child(const char* name) const
    {
        T* widget = form->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    TTrackBarEx* track() const { return child<TTrackBarEx>("trackTimer"); }
    QString display() const { return child<QLabel>("pnlView")->text(); }
    // Reads the text colour from the palette, not from drawn pixels. It tells which colour was
    // set, not what the style made of it.
    QColor displayColor() const
    {
        const QLabel* view = child<QLabel>("pnlView");
        return view->palette().color(QPalette::WindowText);
    }
    // The index of the checked preset among the ten, or -1 when none is checked.
    int checkedPreset() const
    {
        for (int i = 0; i < 10; ++i)
            if (child<QRadioButton>(qPrintable(QStringLiteral("grpQuickTimerItem%1").arg(i)))->isChecked())
                return i;
        return -1;
    }
    int selectedTask() const { return form->selectedTaskRow(); }
    // Moves on in single seconds instead of one long jump, so the display goes through each second
    // on the way.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            clock.advance(1000);
    }
    QString clockShown() const { return clock.wall.time().toString(QStringLiteral("HH:mm:ss")); }
    // The user's choices, as the window's controls raise them.
    void choosePreset(int index)
    {
        // A real click, so the choice passes through the button group and the window before it
        // reaches the presenter.
        child<QRadioButton>(qPrintable(QStringLiteral("grpQuickTimerItem%1").arg(index)))->click();
    }
    void chooseTask(int row)
    {
        // Selecting the row starts nothing by itself. The handler called next, with the list as
        // its sender, makes it a choice.
        form->selectTaskRow(row);
        p->lstQuickTaskClick(Sender::QuickTask);
    }
    // The thumb moved to position while the user holds it.
    void drag(int position) { track()->setValue(position); }
    // A value set on the track bar without it raising anything (the wheel while nothing listened).
    void placeThumb(int position)
    {
        // Holds back the track bar's signals until the function returns, so the presenter hears
        // nothing of the move.
        const QSignalBlocker blocker(track());
        track()->setValue(position);
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationDisplayName(QStringLiteral("Brevimo"));
        // No test here expects a message, so one that appears fails the test with its text.
        Dialogs::setAnswererForTesting([](const Dialogs::Message& m) { QFAIL(qPrintable(m.text)); });
    }
    void init()
    {
        clock.reset();
        files = std::make_unique<TestSettings>();
        // Two tasks: "Nap" of 600 seconds with sounds, and "Tea" with a length of zero and no
        // sounds.
        QVERIFY(files->write(
            {{QStringLiteral("Nap"), 600, QStringLiteral("gong.mp3"), QStringLiteral("rain.ogg"), false, true, true},
             {QStringLiteral("Tea"), 0, QString(), QString(), true, false, false}}));
        ticker = std::make_unique<Ticker>(clock);
        services = FakeCountdownServices();
        // The ticker and the settings must exist before the countdown that is built on them, and
        // the countdown and the window before the presenter.
        c = std::make_unique<Countdown>(*ticker, clock, files->settings);
        c->setServices(&services);
        form = std::make_unique<TMainForm>();
        // The last argument supplies the text for the second status panel. A fixed word makes it
        // easy to recognise there.
        p = std::make_unique<MainFormPresenter>(*form, *c, files->settings, [] { return QStringLiteral("status"); });
        // The window must know its presenter before FormCreate() and the first refresh() run, so
        // that it is filled in before it is shown.
        form->attach(*p);
        form->FormCreate();
        p->refresh();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup()
    {
        // The reverse of the order in init(): the presenter goes before the window and the
        // countdown it refers to, and the ticker goes after the countdown.
        p.reset();
        form.reset();
        c.reset();
        ticker.reset();
    }

    void creation_showsTheClockInNavy_andTheTasks()
    {
        QCOMPARE(display(), clockShown());
        QCOMPARE(displayColor(), QColor(0, 0, 128));
        QCOMPARE(track()->value(), 0);
        QCOMPARE(track()->maximum(), 240);
        QCOMPARE(form->windowTitle(), QStringLiteral("Brevimo"));
        QCOMPARE(child<TStatusBarEx>("statusbar")->panelText(1), QStringLiteral("status"));
        auto* list = child<QListWidget>("lstQuickTask");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QStringLiteral("Tea"));
        QCOMPARE(selectedTask(), -1);
        tick();
        QCOMPARE(display(), clockShown());
    }

    void preset15_showsFourteenAtOnce_andTheLastSecondUntilTheClockComesBack()
    {
        choosePreset(0);
        QCOMPARE(display(), QStringLiteral("00:00:14"));
        QCOMPARE(displayColor(), QColor(255, 0, 0));
        QCOMPARE(form->windowTitle(), QStringLiteral("00:00:14 \u2013 Brevimo"));
        // The literal time is possible because init() resets the fake clock, so each test starts
        // at the same moment.
        QCOMPARE(child<TStatusBarEx>("statusbar")->panelText(0), QStringLiteral("Ends 13:14"));
        // The display began at 14, so 14 ticks bring it to zero. The countdown itself expires one
        // tick later, when the full 15 seconds are over.
        tick(14);
        QCOMPARE(display(), QStringLiteral("00:00:00"));
        tick(); // the expiry with a single alarm
        // The expiry turns the colour back to navy but leaves the zeros standing. The time of day
        // replaces them at the tick after that.
        QCOMPARE(display(), QStringLiteral("00:00:00"));
        QCOMPARE(displayColor(), QColor(0, 0, 128));
        QCOMPARE(checkedPreset(), -1);
        // focusWidget() on the window names the control that holds or would get the focus there,
        // so this works even if the window is not the active one.
        QCOMPARE(form->focusWidget(), child<QWidget>("pnlView")); // the display, without raising the window
        QCOMPARE(form->windowTitle(), QStringLiteral("Brevimo"));
        QVERIFY(child<TStatusBarEx>("statusbar")->panelText(0).isEmpty());
        tick(); // the clock again
        QCOMPARE(display(), clockShown());
    }

    void presets_setThumbAndBand_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("thumb");
        QTest::addColumn<QString>("shown");
        // The thumb shows the whole minutes of the chosen length, so both 15 and 30 seconds leave
        // it at 0.
        QTest::addRow("15 Sec") << 0 << 0 << "00:00:14";
        QTest::addRow("30 Sec") << 1 << 0 << "00:00:29";
        QTest::addRow("01 Min") << 2 << 1 << "00:00:59";
        QTest::addRow("05 Min") << 3 << 5 << "00:04:59";
        QTest::addRow("90 Min") << 9 << 90 << "01:29:59";
    }
    void presets_setThumbAndBand()
    {
        QFETCH(int, index);
        QFETCH(int, thumb);
        QFETCH(QString, shown);
        choosePreset(index);
        QCOMPARE(track()->value(), thumb);
        QCOMPARE(display(), shown);
        QCOMPARE(track()->SelStart(), 0);
        // The band follows the time left, not the length chosen. One minute puts the thumb at 1
        // but the band at 59 / 60 = 0, and 90 minutes give 90 and 5399 / 60 = 89.
        QCOMPARE(track()->SelEnd(), c->secondsLeft() / 60);
        QCOMPARE(checkedPreset(), index);
    }

    void quickTask_longerThanTrackBar_thumbAtItsEnd_dayLongShowsHoursPast23()
    {
        TQuickTaskList tasks = files->settings.tasks();
        // 25 hours are 1500 minutes, far beyond the track bar's maximum of 240.
        tasks[0].Time = 90000; // 25 hours
        QVERIFY(files->write(tasks));
        chooseTask(0);
        QCOMPARE(track()->value(), 240);
        QCOMPARE(display(), QStringLiteral("24:59:59"));
        // The band's end is not cut off like the thumb: 89999 / 60 is 1499, although the thumb
        // stands at 240.
        QCOMPARE(track()->SelEnd(), 89999 / 60);
        QCOMPARE(selectedTask(), 0);
    }

    void quickTaskBeyondTheList_isARangeError()
    {
        // Makes the list box one row longer than the two saved tasks, so row 2 can be selected but
        // has no task behind it.
        child<QListWidget>("lstQuickTask")->addItem(QStringLiteral("stale"));
        // The handler is called directly here, so the exception arrives in the test itself and not
        // in a message.
        QVERIFY_THROWS_EXCEPTION(AppError, chooseTask(2));
        QCOMPARE(c->state(), CountdownState::Idle);
    }

    void trackBar_heldChangesIgnored_releaseStartsAtThumb()
    {
        p->trackTimerMouseDown();
        // The value changes while the thumb is held, which must not start anything yet.
        drag(25);
        QCOMPARE(c->state(), CountdownState::Idle); // still held
        QVERIFY(p->sliding());
        p->trackTimerMouseUp();
        QVERIFY(!p->sliding());
        QCOMPARE(display(), QStringLiteral("00:24:59"));
        QCOMPARE(track()->value(), 25);
        // 25 minutes leave 1499 seconds, and 1499 / 60 is 24.
        QCOMPARE(track()->SelEnd(), 24);

        // releasing without moving restarts at the thumb
        tick(10);
        // After ten ticks the display stood at 24:49. A press and release at the same place brings
        // back 24:59.
        p->trackTimerMouseDown();
        p->trackTimerMouseUp();
        QCOMPARE(display(), QStringLiteral("00:24:59"));
        // One start sound for each of the two countdowns begun, and none for the drag.
        QCOMPARE(services.plays.size(), 2);
    }

    void trackBar_keys_releaseEndsAdjustment_andClearsPreset()
    {
        choosePreset(4);
        p->trackTimerKeyDown();
        drag(12);
        // The preset's ten minutes still run, untouched by the thumb's move to 12, because the key
        // is held.
        QCOMPARE(c->secondsLeft(), 599);
        p->trackTimerKeyUp();
        QCOMPARE(checkedPreset(), -1);
        p->trackTimerChange(Sender::TrackTimer);
        // 12 minutes are 720 seconds, less the one counted as begun at the start.
        QCOMPARE(c->secondsLeft(), 719);
    }

    void trackBarReleasedAtZero_endsCountdown_soundPlaysOn()
    {
        choosePreset(3);
        p->trackTimerMouseDown();
        drag(0);
        p->trackTimerMouseUp();
        QCOMPARE(c->state(), CountdownState::Idle);
        // Letting go at zero ends the countdown without silencing its sound, whereas the clear
        // button does call for a stop.
        QCOMPARE(services.stopCount, 0);
        QCOMPARE(display(), clockShown());
        QCOMPARE(displayColor(), QColor(0, 0, 128));
    }

    void countdownMovesTheThumb_raisingNothing()
    {
        QVERIFY(c->start(600)); // a command: the thumb follows it without starting another countdown
        QCOMPARE(track()->value(), 10);
        // If moving the thumb had raised a change, a second countdown would have started: there
        // would be two plays, and its kind would no longer be Command.
        QCOMPARE(services.plays.size(), 1);
        QCOMPARE(c->running(), CountdownKind::Command);
    }

    void idleTick_putsTrackBarBackUnlessHeld()
    {
        // Nothing is running, so 7 and 3 are leftovers that the next tick has to set back to 0.
        placeThumb(7);
        track()->setSelEnd(3);
        tick();
        QCOMPARE(track()->value(), 0);
        QCOMPARE(track()->SelEnd(), 0);
        placeThumb(7);
        // While the user holds the thumb, the same tick must not pull it away from under the
        // mouse.
        p->trackTimerMouseDown();
        tick();
        QCOMPARE(track()->value(), 7);
    }

    void clear_stopsSounds_resetsEverything_andTakesTheFocus()
    {
        chooseTask(0);
        // A preset chosen after a task, so that clearing has traces of both to remove.
        choosePreset(2);
        child<QToolButton>("btnTimerClear")->click();
        QCOMPARE(services.stopCount, 1);
        QCOMPARE(c->state(), CountdownState::Idle);
        QCOMPARE(checkedPreset(), -1);
        QCOMPARE(selectedTask(), -1);
        QCOMPARE(track()->value(), 0);
        QCOMPARE(track()->SelEnd(), 0);
        QCOMPARE(display(), clockShown());
        QCOMPARE(displayColor(), QColor(0, 0, 128));
        QCOMPARE(form->focusWidget(), child<QWidget>("pnlView"));
    }

    void senders_otherThanTheirOwnControl_doNothing()
    {
        {
            // Checking the button would otherwise start the preset by way of the group. The block
            // ends with the braces, before the handlers are called.
            const QSignalBlocker blocker(form->findChild<QButtonGroup*>());
            child<QRadioButton>("grpQuickTimerItem0")->setChecked(true);
        }
        // A preset is checked and a task row selected, so each of these handlers would have
        // something to act on if it ignored the sender.
        p->grpQuickTimerClick(Sender::MainForm);
        form->selectTaskRow(0);
        p->lstQuickTaskClick(Sender::MainForm);
        p->btnTimerClearClick(Sender::MainForm);
        p->trackTimerChange(Sender::MainForm);
        QCOMPARE(c->state(), CountdownState::Idle);
        QCOMPARE(services.stopCount, 0);
        QVERIFY(services.plays.isEmpty());
    }

    void pause_greyWithPaused_resumeRedWithItsEnd()
    {
        choosePreset(2);
        tick(3);
        p->pnlViewClick();
        QCOMPARE(displayColor(), QColor(128, 128, 128));
        QCOMPARE(child<TStatusBarEx>("statusbar")->panelText(0), QStringLiteral("Paused"));
        QCOMPARE(form->windowTitle(), QStringLiteral("00:00:56 \u2013 Brevimo"));
        // 100 seconds pass while held and the display stays at 56.
        tick(100);
        QCOMPARE(display(), QStringLiteral("00:00:56"));
        p->pnlViewClick();
        QCOMPARE(displayColor(), QColor(255, 0, 0));
        // The end moves by the time held: 3 seconds counted, 100 held and 57 to come put it 160
        // seconds after the start.
        QCOMPARE(child<TStatusBarEx>("statusbar")->panelText(0), QStringLiteral("Ends 13:16"));
    }

    void boxes_showTheCountdownsOptions_thenTheUsersAgain()
    {
        // The options belong to this one countdown. The boxes show them while it runs, without the
        // user's own choice being replaced.
        QVERIFY(c->start(3600, QString(), {true, true}));
        QVERIFY(child<QCheckBox>("chkAlarmRepeat")->isChecked());
        QVERIFY(child<QCheckBox>("chkAlarmShutdown")->isChecked());
        child<QCheckBox>("chkAlarmShutdown")->click(); // the user changes the countdown's mind
        QVERIFY(!c->shutdown());
        c->clear();
        // The user has not ticked this box, so it goes back to empty with the countdown's end.
        QVERIFY(!child<QCheckBox>("chkAlarmRepeat")->isChecked());
        QVERIFY(!child<QCheckBox>("chkAlarmShutdown")->isChecked()); // the user's: unticked last
        // With no countdown running, the click sets the user's own choice, and the countdown
        // object reports it at once.
        child<QCheckBox>("chkAlarmRepeat")->click();
        QVERIFY(c->repeat());
    }

    void taskList_followsTheSavedList_andShowsTheTaskThatRuns()
    {
        chooseTask(0);
        Settings& settings = files->settings;
        TQuickTaskList draft = settings.tasks();
        draft << TQuickTaskInfo{QStringLiteral("Apple"), 60, {}, {}};
        // Saving is enough: the list box follows without a call to refresh(). The new task was
        // added last but appears first, which moves "Nap" from row 0 to row 1.
        settings.SaveINI(draft, {0, 1, 2}, settings.sounds(), settings.defaults());
        auto* list = child<QListWidget>("lstQuickTask");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Apple"));
        QCOMPARE(selectedTask(), 1); // Nap, where it went
        form->selectTaskRow(2);      // a row the user merely right-clicked, say
        // The full length of "Nap". Its end clears the selection even though that had been moved
        // to another row by then.
        tick(600);
        QCOMPARE(selectedTask(), -1); // its single alarm forgets the task
    }

    void titles_timeLeft_theCountdownsTitle_theWindow_theProgramOnce_data()
    {
        QTest::addColumn<QString>("name");  // the window's
        QTest::addColumn<QString>("start"); // "": none; "-": an untitled countdown; else its title
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        // The title is made of up to four parts: time left, countdown's title, window's name,
        // program's name. The caption is the same without the time.
        QTest::addRow("first, idle") << ""
                                     << "" << false << "Brevimo"
                                     << "Brevimo";
        QTest::addRow("first, counting") << ""
                                         << "-" << false << "00:01:29 \u2013 Brevimo"
                                         << "Brevimo";
        QTest::addRow("first, titled") << ""
                                       << "Tea" << false << "00:01:29 \u2013 Tea \u2013 Brevimo"
                                       << "Tea \u2013 Brevimo";
        QTest::addRow("first, held") << ""
                                     << "Tea" << true << "00:01:29 \u2013 Tea \u2013 Brevimo"
                                     << "Tea \u2013 Brevimo";
        // A name that already contains the program's name takes its place, so "Brevimo" is not
        // added a second time.
        QTest::addRow("numbered, idle") << "Brevimo (2)"
                                        << "" << false << "Brevimo (2)"
                                        << "Brevimo (2)";
        QTest::addRow("numbered, titled") << "Brevimo (2)"
                                          << "Tea" << false << "00:01:29 \u2013 Tea \u2013 Brevimo (2)"
                                          << "Tea \u2013 Brevimo (2)";
        QTest::addRow("named, idle") << "Oven"
                                     << "" << false << "Oven \u2013 Brevimo"
                                     << "Oven \u2013 Brevimo";
        QTest::addRow("named, counting") << "Oven"
                                         << "-" << false << "00:01:29 \u2013 Oven \u2013 Brevimo"
                                         << "Oven \u2013 Brevimo";
        // A window and a countdown with the same name show it once, not as "Oven – Oven".
        QTest::addRow("named after its countdown") << "Oven"
                                                   << "Oven" << false << "00:01:29 \u2013 Oven \u2013 Brevimo"
                                                   << "Oven \u2013 Brevimo";
        QTest::addRow("named, another title") << "Oven"
                                              << "Tea" << false << "00:01:29 \u2013 Tea \u2013 Oven \u2013 Brevimo"
                                              << "Tea \u2013 Oven \u2013 Brevimo";
    }
    void titles_timeLeft_theCountdownsTitle_theWindow_theProgramOnce()
    {
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(bool, paused);
        QFETCH(QString, title);
        QFETCH(QString, caption);
        p->setName(name);
        if (!start.isEmpty())
            QVERIFY(c->start(90, start == QLatin1String("-") ? QString() : start));
        if (paused)
            QCOMPARE(c->pause(), Refusal::None);
        QCOMPARE(form->windowTitle(), title);
        QCOMPARE(p->caption(), caption);
        QCOMPARE(form->windowTitle().count(QStringLiteral("Brevimo")), 1);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    // Created after the application and destroyed before it, because it owns the window.
    TestMainFormPresenter test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestMainFormPresenter.moc"
