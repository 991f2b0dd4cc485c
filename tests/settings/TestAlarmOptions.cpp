/*
 * Drives the options dialog through its real widgets and checks the outcome in the Settings object
 * and in the file on disk. Each test passes the text of a settings file to start, which builds a
 * Program and its dialog on a fresh folder, and then hands runDialog the edits to make before OK
 * or Cancel is pressed. The fakes for audio, file chooser and clock live as long as the test
 * object, while folder, program and dialog are made anew for each test. What a test checks after
 * runDialog is therefore what the dialog left behind when it closed.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeFileChooser.h"
#include "fakes/Files.h"
#include "settings/options/OptionsForm.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// The options dialog's alarm settings: the warning sound, the alarm's defaults, and each task's
// warning, loudness and command, with what is said beside the command. On the real main window, opened
// with its Options button.
class TestAlarmOptions : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    FakeAudioLibrary audio;
    FakeFileChooser files;
    FakeClock clock;
    std::unique_ptr<Program> program;
    std::unique_ptr<TOptionsForm> options;
    QList<Dialogs::Message> messages;

    QString ini() const { return dir->filePath(QStringLiteral("brevimo.ini")); }
    // Valid only between start and cleanup, while there is a program.
    Settings& settings() const { return program->settings(); }
    template <typename T> T* opt(const char* name) const
    {
        // Controls are found by object name. A wrong name ends the whole run with that name in the
        // message, so callers need not check for null.
        T* w = options->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QSpinBox* spin(const char* name) const { return opt<QSpinBox>(name); }
    void start(const QByteArray& content)
    {
        // The file comes first, so that the program built on this folder finds it.
        QVERIFY(writeFile(ini(), content));
        Program::Options setup;
        setup.paths = AppPaths::inFolder(dir->path());
        setup.tray = false;
        setup.clock = &clock;
        program = std::make_unique<Program>(audio, setup);
        options = std::make_unique<TOptionsForm>(program->options(), settings(), files, &program->window());
        // The Options button then opens this very form, the one opt searches for its controls.
        program->options().setOptionsForm(options.get());
        program->window().show();
    }
    // Opens the dialog, runs the edits and presses OK or Cancel. The body runs while the dialog is
    // open, so btnOptionsClick has to return without waiting for it to close.
    void runDialog(const std::function<void()>& body, bool ok)
    {
        program->window().btnOptionsClick();
        QVERIFY(options->isVisible());
        // Closes a dialog that is still open on any way out, such as a failed check or an OK that
        // was refused.
        const auto close = qScopeGuard([&] {
            if (options->isVisible())
                options->reject();
        });
        body();
        // A failed check inside the body returns only from the body. Without this test the button
        // would still be pressed, and OK could save half-made edits.
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(opt<QPushButton>(ok ? "btnOk" : "btnCancel"), Qt::LeftButton);
    }
    void type(QLineEdit* edit, const QString& text)
    {
        // Selecting everything makes the first key replace the old text. Real key presses also
        // raise textEdited, which setText does not.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QString problem() const { return opt<QLabel>("lblTaskCommandProblem")->text(); }

private slots:
    void initTestCase()
    {
        // Set once for the whole run; it records each message, and init empties the list so that a
        // test counts only its own.
        Dialogs::setAnswererForTesting([this](const Dialogs::Message& m) { messages << m; });
    }
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // The four default sounds and one more to choose. The content does not matter here, only
        // that the files exist.
        for (const char* name : {"start.wav", "alarm.wav", "back.wav", "warn.wav", "ding.wav"})
            QVERIFY(writeFile(dir->filePath(QLatin1String(name)), "x"));
        messages.clear();
        clock.reset();
    }
    void cleanup()
    {
        // The dialog was built on the program's settings and window, so it goes before the
        // program, and the folder goes last.
        options.reset();
        program.reset();
        dir.reset();
    }

    void opening_showsTheDefaultsAndTheTasksOwn()
    {
        // After the seven older fields, Egg has warning 2, volume 55, an empty fade-in, an empty
        // stop time and the command. Nap ends after the seven, so all its later fields are unset.
        start("[Sound]\nWarn=ding.wav\n[Alarm]\nSnooze=7\nWarnBefore=3\nVolume=40\nFadeIn=12\nStopAfter=0\n[Tasks]\n"
              "Task_0=Egg|240||0|0||0|2|55|||beep {title}\nTask_1=Nap|600||0|0||0\n");
        runDialog(
            [&] {
                QCOMPARE(opt<QLineEdit>("edSoundWarn")->text(), QStringLiteral("ding.wav"));
                QCOMPARE(spin("spnSnooze")->value(), 7);
                QCOMPARE(spin("spnWarnBefore")->value(), 3);
                QCOMPARE(spin("spnVolume")->value(), 40);
                QCOMPARE(spin("spnFadeIn")->value(), 12);
                // The lowest value of such a box is shown as a word, so the text is compared and
                // not the number.
                QCOMPARE(spin("spnStopAfter")->text(), QStringLiteral("Never"));
                QCOMPARE(spin("spnTaskWarn")->value(), 2);
                QCOMPARE(spin("spnTaskVolume")->value(), 55);
                QCOMPARE(spin("spnTaskFadeIn")->text(), QStringLiteral("Default"));
                QCOMPARE(spin("spnTaskStopAfter")->text(), QStringLiteral("Default"));
                QCOMPARE(opt<QLineEdit>("edTaskCommand")->text(), QStringLiteral("beep {title}"));
                // Choosing another row must refill the fields, leaving nothing of Egg's behind.
                opt<QListWidget>("lstQuickTask")->setCurrentRow(1);
                QCOMPARE(spin("spnTaskWarn")->text(), QStringLiteral("Off"));
                QCOMPARE(spin("spnTaskVolume")->text(), QStringLiteral("Default"));
                QCOMPARE(opt<QLineEdit>("edTaskCommand")->text(), QString());
            },
            false);
    }

    // OK writes them with the rest; each task keeps its own; "Default" goes back to the default.
    void ok_savesTheDefaultsAndEachTasksOwn()
    {
        start("[Tasks]\nTask_0=Egg|240||0|0||0|2|55|||\nTask_1=Nap|600||0|0||0\n");
        runDialog(
            [&] {
                spin("spnSnooze")->setValue(10);
                spin("spnVolume")->setValue(80);
                spin("spnStopAfter")->setValue(3);
                type(opt<QLineEdit>("edSoundWarn"), QStringLiteral("ding.wav"));
                // In a task's box -1 is the entry shown as "Default"; it is stored as no value at
                // all, as the nullopt below shows.
                spin("spnTaskVolume")->setValue(-1);
                spin("spnTaskFadeIn")->setValue(8);
                type(opt<QLineEdit>("edTaskCommand"), QStringLiteral("notify-send \"{title}\" | done"));
                // Egg's edits are made before the row changes and checked after OK, so they must
                // survive the switch to Nap.
                opt<QListWidget>("lstQuickTask")->setCurrentRow(1);
                spin("spnTaskWarn")->setValue(5);
                // Zero is a value of the task's own and not the same as unset: it is stored as 0
                // and written as 0, where "Default" leaves the field empty.
                spin("spnTaskStopAfter")->setValue(0);
            },
            true);
        QVERIFY(!options->isVisible());
        // The members are snooze, warning, volume, fade-in and stop time. The outer parentheses
        // keep the commas from splitting the macro's arguments.
        QCOMPARE(settings().alarm(), (AlarmSettings{10, 0, 80, 0, 3}));
        QCOMPARE(settings().sounds().SoundWarn, QStringLiteral("ding.wav"));
        // The typed name becomes both the sound in use and the default.
        QCOMPARE(settings().defaults().DefaultWarnFile, QStringLiteral("ding.wav"));
        const TQuickTaskInfo egg = settings().tasks().value(0);
        QCOMPARE(egg.Warn, 2);
        QCOMPARE(egg.Volume, std::nullopt);
        QCOMPARE(egg.FadeIn, std::optional<int>(8));
        QCOMPARE(egg.Command, QStringLiteral("notify-send \"{title}\" | done"));
        const TQuickTaskInfo nap = settings().tasks().value(1);
        QCOMPARE(nap.Warn, 5);
        QCOMPARE(nap.StopAfter, std::optional<int>(0));
        const QByteArray text = readFile(ini());
        // The volume of 55 is now an empty field, and the 8 after it is the fade-in. The command
        // comes last, so the bar inside it needs no escaping.
        QVERIFY2(text.contains("Task_0=Egg|240||0|0||0|2||8||notify-send \"{title}\" | done\n"), text.constData());
        QVERIFY2(text.contains("Task_1=Nap|600||0|0||0|5|||0|\n"), text.constData());
        // Warning and fade-in were left at their defaults and the file had no keys for them, so
        // none are written.
        QVERIFY2(text.contains("[Alarm]\nSnooze=10\nVolume=80\nStopAfter=3\n"), text.constData());
    }

    void cancel_leavesEverythingAsItWas()
    {
        start("[Tasks]\nTask_0=Egg|240||0|0||0\n");
        // Read after the start, so that only what the dialog does can make a difference.
        const QByteArray before = readFile(ini());
        runDialog(
            [&] {
                spin("spnSnooze")->setValue(30);
                spin("spnTaskWarn")->setValue(4);
                type(opt<QLineEdit>("edTaskCommand"), QStringLiteral("beep"));
            },
            false);
        QCOMPARE(settings().alarm(), AlarmSettings());
        QCOMPARE(settings().tasks().value(0).Warn, 0);
        QCOMPARE(settings().tasks().value(0).Command, QString());
        QCOMPARE(readFile(ini()), before);
    }

    // A warning sound of a new name is taken only when its own file exists, as the other three are.
    void warningSound_ofAMissingFile_isRefused()
    {
        start("[Tasks]\nTask_0=Egg|240||0|0||0\n");
        runDialog(
            [&] {
                type(opt<QLineEdit>("edSoundWarn"), QStringLiteral("gone.wav"));
                // OK is pressed inside the body because the dialog must stay open for the checks;
                // runDialog then leaves it with Cancel.
                QTest::mouseClick(opt<QPushButton>("btnOk"), Qt::LeftButton);
                QVERIFY(options->isVisible());
                QCOMPARE(messages.size(), 1);
                QVERIFY(messages[0].text.contains(QStringLiteral("gone.wav")));
                // The focus goes back to the field at fault. focusWidget answers even when the
                // window is not the active one.
                QCOMPARE(options->focusWidget(), opt<QLineEdit>("edSoundWarn"));
            },
            false);
        // The file names no warning sound, so the default is still in force.
        QCOMPARE(settings().sounds().SoundWarn, QStringLiteral("warn.wav"));
    }

    // Beside the command: how to write one, or what is wrong with it, or why no command of this file
    // runs; a screen reader hears it with the field.
    void command_saysBesideItWhyItWouldNotRun()
    {
        start("[Tasks]\nTask_0=Egg|240||0|0||0\n");
        runDialog(
            [&] {
                auto* command = opt<QLineEdit>("edTaskCommand");
                // With nothing wrong, the label shows the hint on writing a command, known here by
                // its {title}.
                QVERIFY(problem().contains(QStringLiteral("{title}")));
                type(command, QStringLiteral("say 'hello"));
                QCOMPARE(problem(), QStringLiteral("A quotation mark in the command is not closed."));
                QCOMPARE(command->accessibleDescription(), problem());
                // The C++ literal stands for a single backslash at the end of the command.
                type(command, QStringLiteral("say hello\\"));
                QCOMPARE(problem(), QStringLiteral("The command ends with a backslash."));
                type(command, QStringLiteral("say 'hello'"));
                QVERIFY(problem().contains(QStringLiteral("{title}")));
            },
            false);
#ifdef Q_OS_UNIX
        // Others may write the file: its commands are kept and never run, and the dialog says why.
        QFile file(ini());
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::WriteOther));
        QVERIFY(writeFile(ini(), "[Tasks]\nTask_0=Egg|240||0|0||0|0||||beep\n"));
        // Loading again takes in the new task line and the file's new permissions before the
        // dialog is opened a second time.
        settings().LoadINI();
        runDialog(
            [&] {
                QCOMPARE(opt<QLineEdit>("edTaskCommand")->text(), QStringLiteral("beep"));
                // The command itself is well formed, so the reason stands where the hint would be.
                QCOMPARE(problem(), QStringLiteral("Other users may change the settings file."));
            },
            false);
#endif
    }

    // Every new field is named after its label for a screen reader, and the dialog still fits a small
    // screen with its frame.
    void newFields_namedAfterTheirLabels_dialogFitsASmallScreen()
    {
        start("[Tasks]\nTask_0=Egg|240||0|0||0\n");
        // The alarm's defaults and the task's own fields share their label texts, so each box is
        // looked up by its object name.
        const QList<std::pair<const char*, QString>> named = {
            {"spnSnooze", QStringLiteral("Snooze length")},
            {"spnWarnBefore", QStringLiteral("Warn before the end")},
            {"spnVolume", QStringLiteral("Alarm volume")},
            {"spnFadeIn", QStringLiteral("Fade in")},
            {"spnStopAfter", QStringLiteral("Stop the sound after")},
            {"spnTaskWarn", QStringLiteral("Warn before the end")},
            {"spnTaskVolume", QStringLiteral("Alarm volume")},
            {"spnTaskFadeIn", QStringLiteral("Fade in")},
            {"spnTaskStopAfter", QStringLiteral("Stop the sound after")},
            {"edTaskCommand", QStringLiteral("Run at expiry")},
            {"edSoundWarn", QStringLiteral("Warning:")},
        };
        for (const auto& [name, label] : named) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(opt<QWidget>(name));
            // The interface is tested before its text is read, so a control without one fails
            // under its own name instead of crashing.
            QVERIFY2(iface && iface->text(QAccessible::Name) == label, name);
        }
        // A title bar of 30 pixels and a panel of 40 beside it.
        QVERIFY(options->width() <= 1024 && options->height() + 30 + 40 <= 600);
    }
};

// Written out because the program's windows run under TApplication, which the stock Qt Test macros
// would not create. The test object is declared after it and so is destroyed first.
int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestAlarmOptions test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestAlarmOptions.moc"
