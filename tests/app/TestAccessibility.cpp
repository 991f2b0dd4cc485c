/*
 * Builds a Program over a fake audio library and a fake clock for each test, then reads its
 * widgets through QAccessible and compares the answers with fixed words or with what the widgets
 * show. init() makes the program and shows its window, and cleanup() destroys it; the folder of
 * default sounds is written once and shared. The countdown moves through clock.advance(), while an
 * alarm dialog's footer is moved by calling its timer method directly. Dialogs are built by the
 * tests themselves, because the program's own alarm dialog is replaced by an empty runner.
 */
#include "app/AlarmDialog.h"
#include "app/AlarmHost.h"
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "app/StatusBarEx.h"
#include "common/AppPaths.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeFileChooser.h"
#include "fakes/Files.h"
#include "settings/options/OptionsForm.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// An object without a text interface yields a marker instead of an empty string. Otherwise a check
// for empty text, as on the idle countdown panel, would pass for a widget that offers no text at
// all.
QString textOf(QAccessibleInterface* iface)
{
    QAccessibleTextInterface* text = iface->textInterface();
    return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text interface>");
}

bool isTimeText(const QString& text)
{
    // A parse, not just a look at the shape: "23:59:59" passes, "24:00:00" does not.
    return QTime::fromString(text, QStringLiteral("HH:mm:ss")).isValid();
}

} // namespace

// What a screen reader finds in the program, asked through Qt's accessibility interfaces: roles,
// names, the display's and the status panels' texts. Events need a platform bridge, which the
// offscreen platform lacks: the AT-SPI test counts them.
class TestAccessibility : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    FakeAudioLibrary audio;
    FakeFileChooser files;
    FakeClock clock;
    // Is given the address of clock, so it stands after it: members are destroyed in reverse
    // order, and the program goes first.
    std::unique_ptr<Program> program;
    // Borrowed from program and valid only between init() and cleanup().
    TMainForm* form = nullptr;

    QLabel* display() const { return form->findChild<QLabel*>(QStringLiteral("pnlView")); }
    QLabel* panel(int i) const { return form->findChild<TStatusBarEx*>(QStringLiteral("statusbar"))->panel(i); }
    QAccessibleInterface* accessibleOf(QObject* object) const { return QAccessible::queryAccessibleInterface(object); }
    // Every node of the accessible tree under iface, depth first.
    static void collect(QAccessibleInterface* iface, QList<QAccessibleInterface*>& out)
    {
        out << iface;
        // A child index may have no interface behind it; such a child is skipped, not followed.
        for (int i = 0; i < iface->childCount(); ++i)
            if (QAccessibleInterface* child = iface->child(i))
                collect(child, out);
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
        // The fakes are reset in place, not replaced by new objects, so each test starts without
        // the streams and the time that the last one left.
        audio = FakeAudioLibrary();
        clock.reset();
        Program::Options settings;
        settings.paths = AppPaths::inFolder(dir.path());
        settings.clock = &clock;
        program = std::make_unique<Program>(audio, settings);
        // With this empty runner an alarm that rings opens no dialog that would have to be closed.
        program->alarmHost().setAlarmDialogRunnerForTesting([](QDialog&) {});
        form = &program->window();
        form->show();
        // The character rectangles and screen positions read later need a window that is really
        // laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup()
    {
        form = nullptr;
        program.reset();
    }

    void windows_haveTheirRoles()
    {
        QCOMPARE(accessibleOf(form)->role(), QAccessible::Window);
        QCOMPARE(accessibleOf(form)->text(QAccessible::Name), QStringLiteral("Brevimo"));
        // Neither dialog is shown here: role and name must be right from construction.
        TOptionsForm options(program->options(), program->settings(), files, form);
        QCOMPARE(accessibleOf(&options)->role(), QAccessible::Dialog);
        TAlarmDialog alarm(form, QStringLiteral("Timer Expires!"));
        QCOMPARE(accessibleOf(&alarm)->role(), QAccessible::AlertMessage);
        QCOMPARE(accessibleOf(&alarm)->text(QAccessible::Name), QStringLiteral("Brevimo"));
    }

    void display_readsTheShownTime_namedByWhatItShows()
    {
        QAccessibleInterface* view = accessibleOf(display());
        QCOMPARE(view->role(), QAccessible::StaticText);
        QVERIFY(isTimeText(textOf(view)));
        QCOMPARE(textOf(view), display()->text());
        QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Time of day"));
        QCOMPARE(view->textInterface()->characterCount(), 8);
        // The interface takes a start and an end offset, mid() a start and a length. For
        // "12:34:56" both give the minutes, "34".
        QCOMPARE(view->textInterface()->text(3, 5), display()->text().mid(3, 2));
        const QRect first = view->textInterface()->characterRect(0);
        // characterRect() answers in screen coordinates, so the label's own rectangle is moved
        // there before the two are compared. The next check goes the opposite way, from the middle
        // of the first character back to offset 0.
        QVERIFY(display()->rect().translated(display()->mapToGlobal(QPoint(0, 0))).contains(first));
        QCOMPARE(view->textInterface()->offsetAtPoint(first.center()), 0);

        form->findChild<QRadioButton*>(QStringLiteral("grpQuickTimerItem3"))->click();
        // The same interface pointer is read throughout: the label stays, and only its text and
        // name change as the countdown starts, pauses and is cleared.
        QCOMPARE(textOf(view), QStringLiteral("00:04:59"));
        QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Time left"));
        clock.advance(1000); // a tick
        QCOMPARE(textOf(view), QStringLiteral("00:04:58"));
        program->countdown().pause();
        QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Time left (paused)"));
        program->presenter().btnTimerClearClick(Sender::TimerClear);
        QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Time of day"));
        QVERIFY(isTimeText(textOf(view)));
    }

    void statusPanels_readTheirTexts()
    {
        QAccessibleInterface* state = accessibleOf(panel(0));
        QAccessibleInterface* playback = accessibleOf(panel(1));
        QCOMPARE(state->text(QAccessible::Name), QStringLiteral("Countdown status"));
        QCOMPARE(playback->text(QAccessible::Name), QStringLiteral("Playback status"));
        // Before a countdown starts the panel has its name but an empty text.
        QCOMPARE(textOf(state), QString());
        form->findChild<QRadioButton*>(QStringLiteral("grpQuickTimerItem3"))->click();
        QVERIFY2(textOf(state).startsWith(QStringLiteral("Ends ")), qPrintable(textOf(state)));
        QCOMPARE(textOf(state), panel(0)->text());
        program->countdown().pause();
        QCOMPARE(textOf(state), QStringLiteral("Paused"));
        clock.advance(1000); // a tick while held
        QCOMPARE(textOf(playback), panel(1)->text());
        QVERIFY2(textOf(playback).startsWith(QStringLiteral("Playing[")), qPrintable(textOf(playback)));
    }

    void alarmFooter_readsTheTime_announcesNoNewNameEachSecond()
    {
        // Events reach a handler only while assistive technology is active, as a screen reader makes it.
        static QList<QPair<QObject*, QAccessible::Event>> events;
        // The list is static because the update handler is a plain function pointer, so its lambda
        // can capture nothing. Being static it outlives the call, hence the clearing.
        events.clear();
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(
            [](QAccessibleEvent* event) { events << qMakePair(event->object(), event->type()); });
        QAccessible::setActive(true);
        // A failed QCOMPARE returns from the function at once; the guard still switches
        // accessibility off and puts the former handler back.
        const auto restore = qScopeGuard([previous] {
            QAccessible::setActive(false);
            QAccessible::installUpdateHandler(previous);
        });

        TAlarmDialog alarm(form, QStringLiteral("Timer Expires!"));
        auto* footer = alarm.findChild<QLabel*>(QStringLiteral("lblFooter"));
        QAccessibleInterface* iface = accessibleOf(footer);
        // Building the dialog and asking for its interface may raise events too. They are dropped
        // here, so that only the three footer updates are judged.
        events.clear();
        for (int second = 1; second <= 3; ++second)
            alarm.dlgTaskAlarmTimer(second * 1000);
        QCOMPARE(footer->text(), QStringLiteral("Out: 00:00:03"));
        QList<QAccessible::Event> fromFooter;
        // Only the footer must stay silent; events from other objects are let through.
        for (const auto& [object, type] : std::as_const(events))
            if (object == footer)
                fromFooter << type;
        QCOMPARE(fromFooter, QList<QAccessible::Event>());
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Time since the alarm"));
        // Silent does not mean stale: whoever asks gets the current text, while the name stays the
        // same from second to second.
        QCOMPARE(textOf(iface), QStringLiteral("Out: 00:00:03"));
    }

    void controlsWithoutText_haveNames_imageButtonsHints()
    {
        TOptionsForm options(program->options(), program->settings(), files, form);
        TAlarmDialog alarm(form, QStringLiteral("Timer Expires!"));
        // Nodes that hold others and say nothing themselves need no name.
        const QList<QAccessible::Role> containers = {QAccessible::Client, QAccessible::Pane, QAccessible::ScrollBar,
                                                     QAccessible::Grouping};
        for (QWidget* window : QList<QWidget*>{form, &options, &alarm}) {
            QList<QAccessibleInterface*> nodes;
            collect(accessibleOf(window), nodes);
            // A nearly empty tree would let the loop below pass without checking anything.
            QVERIFY2(nodes.size() > 5, qPrintable(window->objectName()));
            for (QAccessibleInterface* node : std::as_const(nodes)) {
                if (containers.contains(node->role()))
                    continue;
                // Some nodes, such as the items of a view, have no QObject of their own; the
                // failure message then says "item".
                const QObject* object = node->object();
                const QString where =
                    window->objectName() + QLatin1Char('/') +
                    (object ? object->objectName() + QLatin1Char(' ') + QLatin1String(object->metaObject()->className())
                            : QStringLiteral("item"));
                // A name made only of blanks counts as none.
                QVERIFY2(!node->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(where));
            }
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                // A button with a text takes its name from it. One without, showing just an image,
                // needs a hint for the eye and a name set explicitly.
                if (!button->text().isEmpty())
                    continue;
                QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
                QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
            }
        }
    }
};

int main(int argc, char** argv)
{
    // The application object must exist before the first widget, and it outlives the test object
    // and its program.
    TApplication app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestAccessibility.moc"
