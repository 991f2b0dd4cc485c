#include "app/AlarmDialog.h"
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeClock.h"
#include "fakes/Files.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The alarm on the screen: the real program's window and alarm dialog, over the fake audio library
// and the fake clock. The dialog's Snooze, its other ways out, and what its text says when the sound
// has ended by itself or the command could not run.
class TestAlarmWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    FakeAudioLibrary audio;
    FakeClock clock;
    std::unique_ptr<Program> program;

    void writeSettings(const QByteArray& ini) { QVERIFY(writeFile(dir->filePath(QStringLiteral("brevimo.ini")), ini)); }
    void startProgram()
    {
        Program::Options options;
        options.paths = AppPaths::inFolder(dir->path());
        options.tray = false;
        options.clock = &clock;
        program = std::make_unique<Program>(audio, options);
        program->window().show();
    }
    Countdown& countdown() { return program->countdown(); }
    QDialog* dialog() const { return program->alarmHost().alarmDialog(); }
    template <typename T> T* inDialog(const char* name) const
    {
        T* widget = dialog() ? dialog()->findChild<T*>(QLatin1String(name)) : nullptr;
        if (!widget)
            qFatal("no control %s in the alarm dialog", name);
        return widget;
    }
    // A countdown of seconds titled title rings, and its dialog shows.
    void ring(int seconds = 15, const QString& title = QStringLiteral("Tea"))
    {
        QVERIFY(countdown().start(seconds, title));
        clock.advance(countdown().msLeft());
        QVERIFY(countdown().alarmShowing());
        QVERIFY(dialog());
        QTRY_VERIFY(dialog()->isVisible());
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        for (const char* name : {"start.wav", "alarm.wav", "back.wav", "warn.wav"})
            QVERIFY(writeFile(dir->filePath(QLatin1String(name)), "x"));
        audio = FakeAudioLibrary();
        clock.reset();
        Dialogs::setAnswererForTesting([](const Dialogs::Message&) {});
    }
    void cleanup()
    {
        program.reset();
        dir.reset();
    }

    // Snooze beside OK, OK the default: the dialog closes, the alarm is silent, and the same alarm
    // comes back after the snooze length, the window's title saying meanwhile that it is snoozed.
    void snoozeButton_closesTheDialog_andTheAlarmComesBack()
    {
        writeSettings("[Alarm]\nSnooze=3\n");
        startProgram();
        ring();
        auto* ok = inDialog<QPushButton>("btnOk");
        auto* snooze = inDialog<QPushButton>("btnSnooze");
        QVERIFY(ok->isDefault());
        QVERIFY(!snooze->isDefault());
        QCOMPARE(snooze->text(), QStringLiteral("Snooze"));
        QVERIFY(snooze->isVisible());
        const quint32 alarmSound = program->player().channels().sound_alarm;
        QVERIFY(audio.streams.value(alarmSound).playing);

        QTest::mouseClick(snooze, Qt::LeftButton);
        QTRY_VERIFY(!dialog());
        QVERIFY(!countdown().alarmShowing());
        QVERIFY(!audio.streams.contains(alarmSound));
        QCOMPARE(countdown().running(), CountdownKind::Snooze);
        QCOMPARE(countdown().length(), 180);
        QVERIFY2(program->window().windowTitle().contains(QStringLiteral("Tea (snoozed)")),
                 qPrintable(program->window().windowTitle()));

        clock.advance(countdown().msLeft());
        QVERIFY(countdown().alarmShowing());
        QTRY_VERIFY(dialog() && dialog()->isVisible());
        QVERIFY(inDialog<QLabel>("lblContent")->text().startsWith(QStringLiteral("Tea ")));
        QVERIFY(!program->window().windowTitle().contains(QStringLiteral("snoozed")));
    }

    // Enter is OK's, whichever button has the focus; Escape and closing the window acknowledge too.
    // None of them snoozes.
    void otherWaysOut_acknowledge_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addRow("Enter on Snooze's focus") << "enter";
        QTest::addRow("Escape") << "escape";
        QTest::addRow("close box") << "close";
    }
    void otherWaysOut_acknowledge()
    {
        QFETCH(QString, way);
        startProgram();
        ring();
        if (way == QLatin1String("enter")) {
            inDialog<QPushButton>("btnSnooze")->setFocus();
            QTest::keyClick(dialog(), Qt::Key_Return);
        } else if (way == QLatin1String("escape")) {
            QTest::keyClick(dialog(), Qt::Key_Escape);
        } else {
            dialog()->close();
        }
        QTRY_VERIFY(!dialog());
        QVERIFY(!countdown().alarmShowing());
        QCOMPARE(countdown().state(), CountdownState::Idle);
    }

    // Its time up, the sound ends: the dialog stays, says so, and its footer counts on.
    void soundEndsByItself_theDialogStaysAndSaysSo()
    {
        writeSettings("[Alarm]\nStopAfter=1\n");
        startProgram();
        ring();
        const quint32 alarmSound = program->player().channels().sound_alarm;
        clock.advance(60000);
        QVERIFY(!audio.streams.contains(alarmSound));
        QVERIFY(countdown().alarmShowing());
        QVERIFY(dialog() && dialog()->isVisible());
        QCOMPARE(inDialog<QLabel>("lblContent")->text(), QStringLiteral("Tea Timer Expires!\nSilenced after 1 minute"));
        auto* alarmDialog = static_cast<TAlarmDialog*>(dialog());
        const QString footer = alarmDialog->footerText();
        QTRY_VERIFY_WITH_TIMEOUT(alarmDialog->footerText() != footer, 3000);
    }

    void commandThatCannotRun_isSaidInTheDialog()
    {
        writeSettings("[Tasks]\nTask_0=Tea|2||-1|-1||0|0||||no-such-program-anywhere --now\n");
        startProgram();
        QVERIFY(countdown().startTask(0));
        clock.advance(countdown().msLeft());
        QTRY_VERIFY(dialog() && dialog()->isVisible());
        QCOMPARE(inDialog<QLabel>("lblContent")->text(),
                 QStringLiteral("Tea Timer Expires!\nCould not run \"no-such-program-anywhere\": there is no such "
                                "program"));
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestAlarmWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestAlarmWindow.moc"
