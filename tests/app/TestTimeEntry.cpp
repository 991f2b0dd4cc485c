#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "app/StatusBarEx.h"
#include "app/TrackBarEx.h"
#include "common/AppPaths.h"
#include "desktop/TrayIcon.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeClock.h"
#include "fakes/Files.h"
#include "state/StateFile.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCompleter>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A time typed into the real window, as a user types it: the entry in place of the display, what
// Enter starts, what Escape, leaving the field and bad input leave alone, and the recent timers in its
// list and in the tray's menu, across a restart too. The countdowns run by a fake clock.
class TestTimeEntry : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    FakeAudioLibrary audio;
    FakeClock clock;
    std::unique_ptr<Program> program;
    TMainForm* form = nullptr;

    void makeProgram(bool keepState = false)
    {
        program.reset();
        audio = FakeAudioLibrary();
        Program::Options options;
        options.paths = AppPaths::inFolder(dir.path());
        options.clock = &clock;
        options.tray = true;
        program = std::make_unique<Program>(audio, options);
        program->alarmHost().setAlarmDialogRunnerForTesting([](QDialog&) {});
        if (keepState)
            program->keepState();
        form = &program->window();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    template <typename T> T* child(const char* name) const
    {
        T* widget = form->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QLineEdit* entry() const { return child<QLineEdit>("edtTime"); }
    QWidget* display() const { return child<QWidget>("pnlView"); }
    Countdown& countdown() const { return program->countdown(); }
    QString statusMessage() const { return child<TStatusBarEx>("statusbar")->currentMessage(); }
    // Types text where the focus is, one key at a time.
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // Types text into the entry: a digit opens it by itself, a text that begins otherwise needs Ctrl+L.
    void typeIntoEntry(const QString& text)
    {
        if (!text.front().isDigit())
            press(Qt::Key_L, Qt::ControlModifier);
        type(text);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target =
            QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        QTest::keyClick(target, key, modifiers);
    }
    QStringList entryList() const
    {
        QStringList texts;
        const QAbstractItemModel* model = child<QCompleter>("recentTimers")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, 0).data().toString();
        return texts;
    }
    QMenu* trayRecent() const
    {
        for (QAction* action : program->trayIcon()->menu()->actions())
            if (action->menu() && action->text() == QStringLiteral("Recent"))
                return action->menu();
        qFatal("no Recent menu");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(writeDefaultSounds(dir.path()));
        Dialogs::setAnswererForTesting([](const Dialogs::Message&) {});
    }
    void init()
    {
        clock.reset();
        QFile::remove(state::stateFileName(AppPaths::inFolder(dir.path())));
        makeProgram();
    }
    void cleanup()
    {
        form = nullptr;
        program.reset();
    }

    // A digit typed to any control but a text field, or Ctrl+L, opens the entry over the display
    // holding what was typed, with the hint beneath it; what the control would have done with the
    // key it does not do.
    void digitOrCtrlL_opensTheEntry_holdingWhatWasTyped_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("held");
        QTest::addRow("track bar") << "trackTimer" << int(Qt::Key_7) << int(Qt::NoModifier) << "7";
        QTest::addRow("quick timer") << "grpQuickTimerItem3" << int(Qt::Key_1) << int(Qt::NoModifier) << "1";
        QTest::addRow("quick task list") << "lstQuickTask" << int(Qt::Key_2) << int(Qt::NoModifier) << "2";
        QTest::addRow("display") << "pnlView" << int(Qt::Key_0) << int(Qt::NoModifier) << "0";
        QTest::addRow("keypad") << "chkAlarmRepeat" << int(Qt::Key_5) << int(Qt::KeypadModifier) << "5";
        QTest::addRow("Ctrl+L") << "btnOptions" << int(Qt::Key_L) << int(Qt::ControlModifier) << "";
    }
    void digitOrCtrlL_opensTheEntry_holdingWhatWasTyped()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, held);
        auto* widget = child<QWidget>(qPrintable(control));
        widget->setFocus();
        QCOMPARE(QApplication::focusWidget(), widget);
        press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(entry()->isVisible());
        QVERIFY(!display()->isVisible());
        QCOMPARE(QApplication::focusWidget(), entry());
        QCOMPARE(entry()->text(), held);
        QCOMPARE(entry()->cursorPosition(), held.size());
        QVERIFY(child<QLabel>("lblTimeHint")->isVisible());
        QCOMPARE(child<QLabel>("lblTimeHint")->text(), QStringLiteral("e.g. 7m30s, 14:30, tea 5m"));
        QCOMPARE(entry()->placeholderText(), QStringLiteral("e.g. 7m30s, 14:30, tea 5m"));
        // Nothing else happened: no countdown, no task, the list as it was.
        QCOMPARE(countdown().state(), CountdownState::Idle);
        QCOMPARE(form->selectedTaskRow(), -1);
        QCOMPARE(child<TTrackBarEx>("trackTimer")->value(), 0);
        // More digits go into the entry, not to the window.
        type(QStringLiteral("3"));
        QCOMPARE(entry()->text(), held + QStringLiteral("3"));
    }

    // Enter starts what the entry holds in this window, and it joins the recent timers; the display
    // is back, with the focus, where Space holds the countdown.
    void enter_startsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDateTime>("ends");
        const QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(13, 14, 15));
        QTest::addRow("units") << "7m30s" << 450 << "" << now.addSecs(450);
        QTest::addRow("title first") << "tea 5m" << 300 << "tea" << now.addSecs(300);
        QTest::addRow("title after, quoted") << "1:30:00 \"soft eggs\"" << 5400 << "soft eggs" << now.addSecs(5400);
        QTest::addRow("time of day") << "at 14:30" << 4545 << "" << QDateTime(QDate(2026, 12, 16), QTime(14, 30));
        QTest::addRow("tomorrow") << "9:00 tomorrow" << 71145 << "" << QDateTime(QDate(2026, 12, 17), QTime(9, 0));
    }
    void enter_startsWhatWasTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, length);
        QFETCH(QString, title);
        QFETCH(QDateTime, ends);
        child<QWidget>("trackTimer")->setFocus();
        typeIntoEntry(typed);
        QCOMPARE(entry()->text(), typed);
        press(Qt::Key_Return);
        QCOMPARE(countdown().state(), CountdownState::Counting);
        QCOMPARE(countdown().length(), length);
        QCOMPARE(countdown().title(), title);
        QCOMPARE(countdown().endTime(), ends);
        QVERIFY(!entry()->isVisible());
        QVERIFY(display()->isVisible());
        QCOMPARE(QApplication::focusWidget(), display());
        QCOMPARE(statusMessage(), QString());
        QCOMPARE(entryList(), QStringList{typed});
        // A new second shows on the display as it does for any countdown.
        clock.advance(1000);
        QCOMPARE(countdown().secondsLeft(), int(clock.wall.secsTo(ends)) - 1);
    }

    // Escape, or the focus going elsewhere, closes the entry: the countdown that ran runs on as it was,
    // and the focus goes back where it was (with Escape) or stays where it went.
    void escapeOrLeaving_closesIt_andChangesNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addRow("Escape") << true;
        QTest::addRow("leaving the field") << false;
    }
    void escapeOrLeaving_closesIt_andChangesNothing()
    {
        QFETCH(bool, escape);
        child<QRadioButton>("grpQuickTimerItem2")->click(); // a minute
        clock.advance(3000);
        auto* list = child<QListWidget>("lstQuickTask");
        list->setFocus();
        type(QStringLiteral("45"));
        QVERIFY(entry()->isVisible());
        if (escape) {
            press(Qt::Key_Escape);
            QCOMPARE(QApplication::focusWidget(), list);
        } else {
            child<QWidget>("chkAlarmShutdown")->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), child<QWidget>("chkAlarmShutdown"));
        }
        QVERIFY(!entry()->isVisible());
        QVERIFY(display()->isVisible());
        QCOMPARE(countdown().runningPreset(), 2);
        QCOMPARE(countdown().secondsLeft(), 56);
        QCOMPARE(form->selectedTaskRow(), -1);
        QCOMPARE(entryList(), QStringList());
        // Opened again, it holds only what is typed now.
        type(QStringLiteral("9"));
        QCOMPARE(entry()->text(), QStringLiteral("9"));
    }

    // What cannot be read starts nothing: the entry stays open with what was typed, marked, and the
    // status bar says why; an edit takes the mark away.
    void unreadableInput_keepsTheEntryOpen_marked_withTheReason_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::addRow("no time") << "5x"
                                 << "\"5x\" is not";
        QTest::addRow("too long") << "100h"
                                  << "99:59:59";
        QTest::addRow("no such time of day") << "at 25:00"
                                             << "25:00";
        QTest::addRow("zero") << "0"
                              << "at least one second";
    }
    void unreadableInput_keepsTheEntryOpen_marked_withTheReason()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        QVERIFY(countdown().start(600, QStringLiteral("Bread")));
        display()->setFocus();
        typeIntoEntry(typed);
        press(Qt::Key_Return);
        QVERIFY(entry()->isVisible());
        QCOMPARE(entry()->text(), typed);
        QCOMPARE(QApplication::focusWidget(), entry());
        QVERIFY(entry()->property("unreadable").toBool());
        QVERIFY(entry()->palette().color(QPalette::Base) != display()->palette().color(QPalette::Base));
        QVERIFY2(statusMessage().contains(reason), qPrintable(statusMessage()));
        // For a screen reader, the reason is the entry's description now.
        QCOMPARE(QAccessible::queryAccessibleInterface(entry())->text(QAccessible::Description), statusMessage());
        QCOMPARE(countdown().title(), QStringLiteral("Bread"));
        QCOMPARE(countdown().length(), 600);
        QCOMPARE(entryList(), QStringList());

        press(Qt::Key_Backspace);
        QVERIFY(!entry()->property("unreadable").toBool());
        QCOMPARE(statusMessage(), QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(entry())->text(QAccessible::Description),
                 QStringLiteral("e.g. 7m30s, 14:30, tea 5m"));
    }

    // A screen reader finds the entry by its name and reads the hint as its description.
    void screenReader_readsTheEntryAndItsHint()
    {
        press(Qt::Key_L, Qt::ControlModifier);
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(entry());
        QVERIFY(field);
        QCOMPARE(field->role(), QAccessible::EditableText);
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Countdown to start"));
        QCOMPARE(field->text(QAccessible::Description), QStringLiteral("e.g. 7m30s, 14:30, tea 5m"));
        QVERIFY(field->state().focused);
    }

    // The arrows, Page keys and Space of the track bar, the quick timers and the quick tasks do what
    // they did: none of them opens the entry.
    void trackBarQuickTimersAndTasks_keepTheirKeys()
    {
        auto* track = child<TTrackBarEx>("trackTimer");
        track->setFocus();
        press(Qt::Key_PageUp);
        QVERIFY(!entry()->isVisible());
        QCOMPARE(countdown().length(), 600); // PageSize 10: ten minutes from where the thumb was let go

        auto* fiveMinutes = child<QRadioButton>("grpQuickTimerItem3");
        fiveMinutes->click();
        fiveMinutes->setFocus();
        QCOMPARE(countdown().runningPreset(), 3);
        press(Qt::Key_Down);
        QCOMPARE(countdown().runningPreset(), 4);
        QVERIFY(!entry()->isVisible());

        auto* list = child<QListWidget>("lstQuickTask");
        list->setFocus();
        press(Qt::Key_Down);
        QVERIFY(countdown().runningTask() >= 0);
        QCOMPARE(countdown().runningTask(), form->selectedTaskRow());
        QVERIFY(!entry()->isVisible());
        display()->setFocus();
        press(Qt::Key_Space);
        QCOMPARE(countdown().state(), CountdownState::Paused);
        QVERIFY(!entry()->isVisible());
    }

    // Up and Down list the recent timers, most recent first; the one chosen starts, and is the most
    // recent from then on.
    void upDown_listTheRecentTimers_andTheOneChosenStarts()
    {
        for (const char* typed : {"90s", "tea 5m", "at 14:30"}) {
            typeIntoEntry(QLatin1String(typed));
            press(Qt::Key_Return);
        }
        QCOMPARE(entryList(), (QStringList{"at 14:30", "tea 5m", "90s"}));
        press(Qt::Key_L, Qt::ControlModifier);
        press(Qt::Key_Down);
        QAbstractItemView* popup = child<QCompleter>("recentTimers")->popup();
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->currentIndex().row(), 0);
        QVERIFY(entry()->isVisible()); // the list takes the keys, the entry stays open
        press(Qt::Key_Down);
        QCOMPARE(popup->currentIndex().data().toString(), QStringLiteral("tea 5m"));
        press(Qt::Key_Return);
        QVERIFY(!popup->isVisible());
        QVERIFY(!entry()->isVisible());
        QCOMPARE(countdown().title(), QStringLiteral("tea"));
        QCOMPARE(countdown().length(), 300);
        QCOMPARE(entryList(), (QStringList{"tea 5m", "at 14:30", "90s"}));

        // Up starts at the other end; Escape closes the list and leaves the entry as it was.
        type(QStringLiteral("1"));
        press(Qt::Key_Up);
        QCOMPARE(popup->currentIndex().data().toString(), QStringLiteral("90s"));
        press(Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        QVERIFY(entry()->isVisible());
        QCOMPARE(entry()->text(), QStringLiteral("1"));
        QCOMPARE(countdown().title(), QStringLiteral("tea"));
    }

    // Five at most, no two the same; kept in the state file, they are there again after a restart, in
    // the entry's list and in the tray's "Recent", which starts one again.
    void recentTimers_keptAcrossARestart_inTheEntryAndTheTray()
    {
        makeProgram(true);
        QVERIFY(!trayRecent()->isEnabled());
        for (const char* typed : {"1m", "2m", "3m", "Tea 4m", "5m", "6m", "tea  4M"}) {
            typeIntoEntry(QLatin1String(typed));
            press(Qt::Key_Return);
        }
        const QStringList expected{"tea  4M", "6m", "5m", "3m", "2m"};
        QCOMPARE(entryList(), expected);
        QCOMPARE(state::loadState(AppPaths::inFolder(dir.path())).recent, expected);

        makeProgram(true);
        QCOMPARE(entryList(), expected);
        QStringList offered;
        for (QAction* action : trayRecent()->actions())
            offered << action->text();
        QCOMPARE(offered, expected);
        QVERIFY(trayRecent()->isEnabled());
        trayRecent()->actions().at(3)->trigger();
        QTRY_COMPARE(countdown().length(), 180);
        QCOMPARE(entryList(), (QStringList{"3m", "tea  4M", "6m", "5m", "2m"}));
        QCOMPARE(trayRecent()->actions().constFirst()->text(), QStringLiteral("3m"));
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestTimeEntry test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestTimeEntry.moc"
