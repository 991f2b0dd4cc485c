#include "desktop/ExecutionState_win.h"
#include "desktop/IdleInhibitor.h"
#include "desktop/Notifier.h"
#include "desktop/TrayIcon.h"

#include <QApplication>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <vector>

// The desktop's Windows files: the machine kept awake through the execution state (with a stand-in
// for the call), and notifications as the balloons of the tray icon, which Wine's tray shows.
class TestDesktopWindows : public QObject
{
    Q_OBJECT

    static inline std::vector<EXECUTION_STATE> states;
    static EXECUTION_STATE WINAPI fakeSetState(EXECUTION_STATE flags)
    {
        states.push_back(flags);
        return ES_CONTINUOUS;
    }

private slots:
    void init() { states.clear(); }

    void idleInhibitor_keepsTheSystemAwakeWhileHeld()
    {
        idle_win::setThreadExecutionState = &fakeSetState;
        {
            TIdleInhibitor inhibitor;
            QVERIFY(states.empty());
            inhibitor.setHeld(true);
            inhibitor.setHeld(true);
            QCOMPARE(states, (std::vector<EXECUTION_STATE>{ES_CONTINUOUS | ES_SYSTEM_REQUIRED}));
            inhibitor.setHeld(false);
            inhibitor.setHeld(false);
            QCOMPARE(states.size(), size_t(2));
            QCOMPARE(states.back(), EXECUTION_STATE(ES_CONTINUOUS));
            inhibitor.setHeld(true);
        }
        // Going away while held lets go too.
        QCOMPARE(states.size(), size_t(4));
        QCOMPARE(states.back(), EXECUTION_STATE(ES_CONTINUOUS));
        idle_win::setThreadExecutionState = &::SetThreadExecutionState;
        // The real call takes the same flags.
        TIdleInhibitor real;
        real.setHeld(true);
        QCOMPARE(SetThreadExecutionState(ES_CONTINUOUS) & ES_SYSTEM_REQUIRED, EXECUTION_STATE(ES_SYSTEM_REQUIRED));
    }

    void notifier_withoutTray_showsNothing()
    {
        QVERIFY(!TTrayIcon::shown());
        TNotifier notifier;
        notifier.notify(QStringLiteral("Tea"), QStringLiteral("00:03:00"));
        QCOMPARE(notifier.shownId(), 0u);
        notifier.withdraw();
    }

    // One balloon at a time: the last notifier's; a click on it raises its window only.
    void notifier_balloons_lastOneShows_andItsClickIsItsOwn()
    {
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        TTrayIcon tray(QStringList{QStringLiteral("15 Sec")}, TTrayIcon::Actions{});
        QSystemTrayIcon* icon = TTrayIcon::shown();
        QVERIFY(icon);
        QVERIFY(QSystemTrayIcon::supportsMessages());
        TNotifier tea;
        TNotifier eggs;
        QSignalSpy teaActivated(&tea, &TNotifier::activated);
        QSignalSpy eggsActivated(&eggs, &TNotifier::activated);
        tea.notify(QStringLiteral("Tea"), QStringLiteral("<b>not bold</b>"));
        QVERIFY(tea.shownId() != 0);
        emit icon->messageClicked();
        QCOMPARE(teaActivated.count(), 1);
        eggs.notify(QStringLiteral("Eggs"), QStringLiteral("00:07:00"));
        QCOMPARE(tea.shownId(), 0u);
        QVERIFY(eggs.shownId() != 0);
        emit icon->messageClicked();
        QCOMPARE(teaActivated.count(), 1);
        QCOMPARE(eggsActivated.count(), 1);
        tea.withdraw(); // not on the screen: leaves the eggs' balloon alone
        QVERIFY(eggs.shownId() != 0);
        eggs.withdraw();
        QCOMPARE(eggs.shownId(), 0u);
        emit icon->messageClicked(); // a balloon withdrawn raises nothing
        QCOMPARE(eggsActivated.count(), 1);
    }
};

QTEST_MAIN(TestDesktopWindows)
#include "TestDesktopWindows.moc"
