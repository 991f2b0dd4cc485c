/*
 * Drives the options dialog against a real program object and a real settings file, and checks
 * what reaches the file, the main window and the countdown. init() rebuilds everything for each
 * test: the settings file is written first, then the program is made, then the dialog, which is
 * handed to the program so that the Options button opens it. Edits to tasks go into the dialog's
 * draft; OK sorts and saves it, while Cancel, Escape and the close box drop it. runDialog() wraps
 * opening and leaving, and tests where OK must fail click it themselves.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "countdown/Countdown.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeFileChooser.h"
#include "fakes/Files.h"
#include "fakes/Paths.h"
#include "fakes/Tasks.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SoundResolution.h"
#include "settings/options/OptionsForm.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

// The options dialog on the real main window, with the file dialog answered by a test double.
// Each test opens it through the Options button, which returns at once, and acts while it shows.
class TestOptionsForm : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Ends in a separator, as file names are appended to it directly. Qt Test runs a data function
    // before init() for its rows, so rows cannot use this path and carry "@" in its place.
    QString appPath; // the program's folder, as AppPath has it
    // The fakes are declared before the program that uses them, so they are destroyed after it.
    FakeAudioLibrary audio;
    FakeFileChooser files;
    FakeClock clock;
    std::unique_ptr<Program> program;
    // Belongs to the program object and is valid only as long as that lives; cleanup() clears it
    // before the program goes.
    TMainForm* form = nullptr;
    std::unique_ptr<TOptionsForm> options;
    QList<Dialogs::Message> messages;

    QString iniPath() const { return appPath + QStringLiteral("brevimo.ini"); }
    void writeIni(const QByteArray& content) { QVERIFY(writeFile(iniPath(), content)); }
    QByteArray readIni() const { return readFile(iniPath()); }
    // Stops the whole run with the control's name when it is missing or of another type, since
    // QVERIFY cannot be used in a function that returns a value.
    template <typename T> T* opt(const char* name) const
    {
        T* w = options->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QListWidget* mainList() const { return form->findChild<QListWidget*>(QStringLiteral("lstQuickTask")); }
    // Chooses a task in the main window as a user does: a click on its row.
    void chooseMainRow(int row) const
    {
        // Item rectangles are given in viewport coordinates, so the click must go to the viewport
        // and not to the list widget.
        QTest::mouseClick(mainList()->viewport(), Qt::LeftButton, {},
                          mainList()->visualItemRect(mainList()->item(row)).center());
    }
    Settings& settings() const { return program->settings(); }
    const TQuickTaskList& saved() const { return settings().tasks(); }
    // The tasks as the open dialog has them.
    const TQuickTaskList& edited() const { return options->draft(); }
    // The settings file written by hand with these tasks, in this order, and read again.
    void loadTasks(const TQuickTaskList& tasks)
    {
        // -1 stands for true in this file. The tasks keep the order they are given in, numbered
        // from Task_0, so a test can start from an order that saving would not produce.
        QByteArray ini = "[Sound]\nStart=start.wav\nAlarm=alarm.wav\nBack=back.wav\nPlayBG=-1\n[Tasks]\n";
        for (qsizetype i = 0; i < tasks.size(); ++i)
            ini += "Task_" + QByteArray::number(i) + '=' + settings::formatTask(tasks[i]).toUtf8() + '\n';
        writeIni(ini);
        settings().LoadINI();
    }
    QStringList listTexts(QListWidget* list) const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // Opens the dialog with the Options button, runs body inside it, then leaves with OK or Cancel.
    void runDialog(const std::function<void()>& body, bool ok)
    {
        form->btnOptionsClick();
        QVERIFY(options->isVisible());
        // If a check fails and returns early, the guard still closes the dialog, so it is not left
        // open for cleanup().
        const auto close = qScopeGuard([&] {
            if (options->isVisible())
                options->reject();
        });
        body();
        // A failing QCOMPARE in body returns only from body. Without this test the dialog would go
        // on to save half-made edits and blur the first failure.
        if (QTest::currentTestFailed())
            return;
        if (ok)
            QTest::mouseClick(opt<QPushButton>("btnOk"), Qt::LeftButton);
        else
            QTest::mouseClick(opt<QPushButton>("btnCancel"), Qt::LeftButton);
        // OK must close the dialog here, so a test whose save is refused cannot pass ok as true.
        QVERIFY(!options->isVisible());
    }

private slots:
    void initTestCase()
    {
        // The messages are collected in a list that init() empties, so a test can count those it
        // caused. The answerer is installed once for all tests.
        Dialogs::setAnswererForTesting([this](const Dialogs::Message& m) { messages << m; });
        QApplication::setApplicationDisplayName(QStringLiteral("Brevimo"));
    }
    void init()
    {
        // The same temporary folder serves the whole run and is emptied for each test. Deleting it
        // recursively also removes the folder that the failed-write tests put in place of the
        // settings file.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path() + QStringLiteral("/Sounds"));
        appPath = folderPath(dir.path());
        // Empty files are enough: the checks on OK and the fallback ask whether a sound exists,
        // and the audio library is a fake.
        for (const char* name : {"start.wav", "alarm.wav", "back.wav", "Sounds/bell.mp3"}) {
            QFile f(appPath + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        clock.reset();
        // The fields begin with caption, seconds, sound, loop, popup and background sound; "Zebra"
        // thus has 300 seconds, z.mp3, loop on, popup off and zz.ogg. The tasks are out of sorted
        // order, so a test can tell loading, which keeps the order, from saving, which sorts.
        writeIni("[Sound]\nStart=start.wav\nAlarm=alarm.wav\nBack=back.wav\nPlayBG=-1\n[Tasks]\n"
                 "Task_0=Zebra|300|z.mp3|-1|0|zz.ogg|0\nTask_1=apple|5415||0|-1||-1\nTask_2=Mango|86399||0|0||0\n");
        messages.clear();
        // The dialog works with this very object, so it is reset by assignment; the answer and the
        // requests of the test before are dropped.
        files = FakeFileChooser();
        Program::Options setup;
        setup.paths = AppPaths::inFolder(dir.path());
        setup.clock = &clock;
        // The program must come after the settings file, as the tests expect its tasks to be
        // loaded already.
        program = std::make_unique<Program>(audio, setup);
        form = &program->window();
        options = std::make_unique<TOptionsForm>(program->options(), settings(), files, form);
        // From here on the Options button opens this dialog, which is why tests can click there
        // and then look at options.
        program->options().setOptionsForm(options.get());
        form->move(120, 150); // room all round for the dialog to be centred on it
        form->show();
    }
    void cleanup()
    {
        // The dialog was handed the program's settings and window, so it has to go before the
        // program does.
        options.reset();
        form = nullptr;
        program.reset();
    }

    void layout_namesSizeAndTabOrder()
    {
        QCOMPARE(options->size(), QSize(716, 512));
        QCOMPARE(options->windowTitle(), QStringLiteral("Options"));
        QVERIFY(opt<QPushButton>("btnOk")->isDefault());
        QCOMPARE(opt<QToolButton>("btnQuickTaskAdd")->toolTip(), QStringLiteral("Add Task"));
        QVERIFY(!opt<QToolButton>("btnSoundStart")->icon().isNull());
        QCOMPARE(opt<QToolButton>("btnSoundStart")->focusPolicy(), Qt::NoFocus);
        // The walk starts at OK and follows the focus chain for 25 stops, the length of the
        // expected list.
        QStringList order;
        QWidget* w = opt<QPushButton>("btnOk");
        for (int i = 0; i < 25; ++i) {
            order << w->objectName();
            // Passes over widgets that Tab does not stop at, unnamed ones, and Qt's own inner
            // parts, such as the line edit inside a spin box, whose name begins with qt_.
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().isEmpty() ||
                   w->objectName().startsWith(QLatin1String("qt_")));
        }
        QCOMPARE(order,
                 (QStringList{"btnOk",        "btnCancel",     "chkSoundBack",  "edSoundStart",     "edSoundAlarm",
                              "edSoundBack",  "edSoundWarn",   "spnSnooze",     "spnWarnBefore",    "spnVolume",
                              "spnFadeIn",    "spnStopAfter",  "lstQuickTask",  "edTaskCaption",    "edTaskSound",
                              "dtpTaskTimer", "chkTaskLoop",   "chkTaskPopup",  "edTaskBack",       "chkTaskBack",
                              "spnTaskWarn",  "spnTaskVolume", "spnTaskFadeIn", "spnTaskStopAfter", "edTaskCommand"}));
    }

    void opening_showsLiveData_andSelectsFirstTask()
    {
        runDialog(
            [&] {
                QCOMPARE(opt<QLineEdit>("edSoundStart")->text(), QStringLiteral("start.wav"));
                QVERIFY(opt<QCheckBox>("chkSoundBack")->isChecked());
                QCOMPARE(listTexts(opt<QListWidget>("lstQuickTask")), (QStringList{"Zebra", "apple", "Mango"}));
                QCOMPARE(opt<QListWidget>("lstQuickTask")->currentRow(), 0);
                QVERIFY(opt<QWidget>("pnlTaskDetail")->isEnabled());
                QCOMPARE(opt<QLineEdit>("edTaskCaption")->text(), QStringLiteral("Zebra"));
                QCOMPARE(opt<QLineEdit>("edTaskSound")->text(), QStringLiteral("z.mp3"));
                QCOMPARE(opt<QLineEdit>("edTaskBack")->text(), QStringLiteral("zz.ogg"));
                QCOMPARE(opt<QTimeEdit>("dtpTaskTimer")->time(), QTime(0, 5, 0));
                QVERIFY(opt<QCheckBox>("chkTaskLoop")->isChecked());
                QVERIFY(!opt<QCheckBox>("chkTaskPopup")->isChecked());
                // The sum of the horizontal and vertical distance may be 2, which leaves room for
                // halving odd sizes.
                const QPoint centre = options->frameGeometry().center() - form->frameGeometry().center();
                QVERIFY(centre.manhattanLength() <= 2);
            },
            false);
    }

    void picker_convertsTime_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QTime>("shown");
        QTest::addRow("5 min") << 300 << QTime(0, 5, 0);
        QTest::addRow("1:30:15") << 5415 << QTime(1, 30, 15);
        QTest::addRow("last second") << 86399 << QTime(23, 59, 59);
        QTest::addRow("zero") << 0 << QTime(0, 0, 0);
        // Times outside one day are shown at the nearest end of the picker's range: -30 as 0:00:00
        // and 90000 as 23:59:59.
        QTest::addRow("negative") << -30 << QTime(0, 0, 0);
        QTest::addRow("a day and more") << 90000 << QTime(23, 59, 59);
    }
    void picker_convertsTime()
    {
        QFETCH(int, seconds);
        QFETCH(QTime, shown);
        TQuickTaskList tasks = saved();
        tasks[0].Time = seconds;
        loadTasks(tasks);
        runDialog(
            [&] {
                QCOMPARE(opt<QTimeEdit>("dtpTaskTimer")->time(), shown);
                QCOMPARE(edited()[0].Time, seconds); // showing it changes nothing
                // Leaving the row and coming back fills the picker again. A picker that wrote back
                // what it shows would turn 90000 into 86399 here.
                opt<QListWidget>("lstQuickTask")->setCurrentRow(1);
                opt<QListWidget>("lstQuickTask")->setCurrentRow(0);
                QCOMPARE(edited()[0].Time, seconds);
                // Setting a new time is what changes the task: 1 * 3600 + 30 * 60 + 15 = 5415.
                opt<QTimeEdit>("dtpTaskTimer")->setTime(QTime(1, 30, 15));
                QCOMPARE(edited()[0].Time, 5415);
            },
            false);
    }

    void typing_renamesEntry_refusesWhatTheFileCannotHold()
    {
        runDialog(
            [&] {
                auto* caption = opt<QLineEdit>("edTaskCaption");
                auto* list = opt<QListWidget>("lstQuickTask");
                list->setCurrentRow(1);
                caption->setFocus();
                caption->selectAll();
                // The bar separates the fields of a task line in the file, so a typed one is
                // dropped: "Ap|p" replaces the selected "apple" as "App", and the list entry
                // follows.
                QTest::keyClicks(caption, QStringLiteral("Ap|p"));
                QCOMPARE(caption->text(), QStringLiteral("App"));
                QCOMPARE(list->item(1)->text(), QStringLiteral("App"));
                QCOMPARE(list->currentRow(), 1);
                QCOMPARE(edited()[1].Caption, QStringLiteral("App"));
                // Pasted text is cleaned in the same way and also loses its line break, which
                // would cut the task's line in the file: "App" becomes "Applepiesweet".
                QApplication::clipboard()->setText(QStringLiteral("le|pie\nsweet"));
                caption->end(false);
                caption->paste();
                QCOMPARE(edited()[1].Caption, QStringLiteral("Applepiesweet"));
                // Its selection survives leaving and entering it with the keyboard.
                caption->setSelection(0, 3);
                QTest::keyClick(caption, Qt::Key_Tab);
                QCOMPARE(caption->selectedText(), QStringLiteral("App"));
            },
            false);
    }

    void add_appendsNewTask_unselected()
    {
        runDialog(
            [&] {
                auto* list = opt<QListWidget>("lstQuickTask");
                list->setCurrentRow(1);
                QTest::mouseClick(opt<QToolButton>("btnQuickTaskAdd"), Qt::LeftButton);
                QCOMPARE(listTexts(list).last(), QStringLiteral("New Task"));
                QCOMPARE(list->currentRow(), 1);
                QCOMPARE(opt<QLineEdit>("edTaskCaption")->text(), QStringLiteral("apple"));
                // The new task has five minutes and goes to the end of the draft; the panel stays
                // with "apple", so typing there still edits that task.
                const TQuickTaskInfo added = edited().last();
                QCOMPARE(added, quickTask(QStringLiteral("New Task"), 300));
            },
            false);
    }

    void focusAlone_selectsNothing_aClickOrKeyDoes_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addRow("arrow key") << true;
        QTest::addRow("click") << false;
    }
    void focusAlone_selectsNothing_aClickOrKeyDoes()
    {
        QFETCH(bool, byKey);
        // Every task removed and confirmed.
        settings().SaveINI({}, {}, settings().sounds(), settings().defaults());
        QVERIFY(saved().isEmpty());
        runDialog(
            [&] {
                auto* list = opt<QListWidget>("lstQuickTask");
                QTest::mouseClick(opt<QToolButton>("btnQuickTaskAdd"), Qt::LeftButton);
                // Qt reports a focus widget only in an active window, so the focus checks below
                // need this wait.
                QVERIFY(QTest::qWaitForWindowActive(options.get()));
                // The spin box is the stop just before the list in the tab order, so a single Tab
                // leads from it to the list.
                opt<QSpinBox>("spnStopAfter")->setFocus(Qt::TabFocusReason);
                QTest::keyClick(opt<QSpinBox>("spnStopAfter"), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), list);
                // By default a Qt item view makes its first row current when Tab brings it the
                // focus; here that must not happen, or the panel would open on a task that nobody
                // chose.
                QCOMPARE(list->currentRow(), -1);
                QVERIFY(list->selectedItems().isEmpty());
                QVERIFY(!opt<QWidget>("pnlTaskDetail")->isEnabled());
                QCOMPARE(opt<QLineEdit>("edTaskCaption")->text(), QString());

                // With no current row the Down key goes to the first row, so both ways end at row
                // 0.
                if (byKey)
                    QTest::keyClick(list, Qt::Key_Down);
                else
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualItemRect(list->item(0)).center());
                QCOMPARE(list->currentRow(), 0);
                QVERIFY(opt<QWidget>("pnlTaskDetail")->isEnabled());
                QCOMPARE(opt<QLineEdit>("edTaskCaption")->text(), QStringLiteral("New Task"));
            },
            false);
    }

    void remove_keepsSelectionRules_goesOnOk_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("selectedAfter");
        QTest::addColumn<QString>("captionAfter");
        QTest::addColumn<QStringList>("savedAfter");
        // The selection moves to the row above the removed one, or stays at 0 when the first is
        // removed: 0 gives 0, 1 gives 0, 2 gives 1. The saved captions are sorted without regard
        // to case, so "apple" comes before "Mango".
        QTest::addRow("first") << 0 << 0 << "apple" << QStringList{"apple", "Mango"};
        QTest::addRow("middle") << 1 << 0 << "Zebra" << QStringList{"Mango", "Zebra"};
        QTest::addRow("last") << 2 << 1 << "apple" << QStringList{"apple", "Zebra"};
    }
    void remove_keepsSelectionRules_goesOnOk()
    {
        QFETCH(int, removed);
        QFETCH(int, selectedAfter);
        QFETCH(QString, captionAfter);
        QFETCH(QStringList, savedAfter);
        runDialog(
            [&] {
                auto* list = opt<QListWidget>("lstQuickTask");
                list->setCurrentRow(removed);
                QTest::mouseClick(opt<QToolButton>("btnQuickTaskRemove"), Qt::LeftButton);
                QCOMPARE(list->count(), 2);
                QCOMPARE(saved().size(), 3); // until OK
                QCOMPARE(list->currentRow(), selectedAfter);
                QCOMPARE(opt<QLineEdit>("edTaskCaption")->text(), captionAfter);
                // Edits still reach the task that the panel shows.
                opt<QLineEdit>("edTaskSound")->setText(QStringLiteral("edited.mp3"));
                // Comparing two truth values checks both sides: the shown task has the new sound
                // and the other has not.
                for (const TQuickTaskInfo& task : std::as_const(edited()))
                    QCOMPARE(task.Sound == QLatin1String("edited.mp3"), task.Caption == captionAfter);
            },
            true);
        QCOMPARE(listTexts(mainList()), savedAfter);
        QCOMPARE(saved().size(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(saved()[i].Caption, savedAfter[i]);
        const QByteArray file = readIni();
        QVERIFY(file.contains("Task_0=" + savedAfter[0].toUtf8() + '|'));
        QVERIFY(file.contains("Task_1=" + savedAfter[1].toUtf8() + '|'));
        // The file had three task lines before, so a leftover Task_2 would bring a task back on
        // the next load.
        QVERIFY(!file.contains("Task_2="));
    }

    void removeLastTask_emptiesAndDisablesPanel_removeWithoutSelectionDoesNothing()
    {
        loadTasks({saved()[0]});
        runDialog(
            [&] {
                auto* list = opt<QListWidget>("lstQuickTask");
                QTest::mouseClick(opt<QToolButton>("btnQuickTaskRemove"), Qt::LeftButton);
                QCOMPARE(list->count(), 0);
                QVERIFY(!opt<QWidget>("pnlTaskDetail")->isEnabled());
                QCOMPARE(opt<QLineEdit>("edTaskCaption")->text(), QString());
                QCOMPARE(opt<QTimeEdit>("dtpTaskTimer")->time(), QTime(0, 0, 0));
                QVERIFY(!opt<QCheckBox>("chkTaskLoop")->isChecked());
                QTest::mouseClick(opt<QToolButton>("btnQuickTaskAdd"), Qt::LeftButton);
                // A task added to an emptied list is not selected, so the Remove click after it
                // has no row to act on and the count stays 1.
                QCOMPARE(list->currentRow(), -1);
                opt<QToolButton>("btnQuickTaskRemove")->click();
                QCOMPARE(list->count(), 1);
            },
            false);
    }

    void cancel_restoresEverything_andTheMainSelection()
    {
        chooseMainRow(2); // starts "Mango"
        // Taken after the click in the main window, so the comparison at the end covers just what
        // the dialog did.
        const QByteArray file = readIni();
        runDialog(
            [&] {
                opt<QLineEdit>("edTaskCaption")->setText(QStringLiteral("Renamed"));
                QTest::mouseClick(opt<QToolButton>("btnQuickTaskAdd"), Qt::LeftButton);
                opt<QListWidget>("lstQuickTask")->setCurrentRow(1);
                QTest::mouseClick(opt<QToolButton>("btnQuickTaskRemove"), Qt::LeftButton);
                opt<QCheckBox>("chkSoundBack")->setChecked(false);
                // The background switch takes effect before OK, so Cancel has to set it back,
                // unlike the task edits, which stay in the draft.
                QVERIFY(!settings().sounds().SoundPlayBG); // at once
                opt<QLineEdit>("edSoundStart")->setText(QStringLiteral("Sounds/bell.mp3"));
            },
            false);
        QCOMPARE(listTexts(mainList()), (QStringList{"Zebra", "apple", "Mango"}));
        QCOMPARE(saved()[0].Caption, QStringLiteral("Zebra"));
        QVERIFY(settings().sounds().SoundPlayBG);
        QCOMPARE(settings().sounds().SoundStart, QStringLiteral("start.wav"));
        QCOMPARE(mainList()->currentRow(), 2);
        QCOMPARE(readIni(), file);
    }

    void escapeAndCloseBox_cancelToo()
    {
        // First Escape, then the close box. runDialog() is no use here, as it leaves by one of the
        // two buttons.
        for (int way = 0; way < 2; ++way) {
            form->btnOptionsClick();
            QVERIFY(options->isVisible());
            opt<QLineEdit>("edTaskCaption")->setText(QStringLiteral("Renamed"));
            if (way == 0)
                QTest::keyClick(options.get(), Qt::Key_Escape);
            else
                options->close();
            QVERIFY(!options->isVisible());
            QCOMPARE(saved()[0].Caption, QStringLiteral("Zebra"));
        }
    }

    void ok_writesSortedFile_mainListRefilled_runningTaskStillSelected()
    {
        chooseMainRow(1);
        // Saving sorts the tasks, so the running one is remembered by its caption: "apple" moves
        // from row 1 to row 0.
        const QString running = saved()[1].Caption;
        runDialog(
            [&] {
                QTest::mouseClick(opt<QToolButton>("btnQuickTaskAdd"), Qt::LeftButton);
                opt<QLineEdit>("edSoundAlarm")->setText(QStringLiteral("Sounds/bell.mp3"));
            },
            true);
        QCOMPARE(listTexts(mainList()), (QStringList{"apple", "Mango", "New Task", "Zebra"}));
        QCOMPARE(mainList()->currentRow(), listTexts(mainList()).indexOf(running));
        // The countdown refers to its task by index, which has to follow the sort together with
        // the list's selection.
        QCOMPARE(program->countdown().runningTask(), mainList()->currentRow());
        QCOMPARE(settings().sounds().SoundAlarm, QStringLiteral("Sounds/bell.mp3"));
        // A new default sound whose file exists also becomes the fallback for its kind.
        QCOMPARE(settings().defaults().DefaultAlarmFile, QStringLiteral("Sounds/bell.mp3"));
        QCOMPARE(settings().sounds().SoundStart, QStringLiteral("start.wav"));
        QCOMPARE(settings().sounds().SoundBack, QStringLiteral("back.wav"));
        QCOMPARE(settings().defaults().DefaultBackFile, QStringLiteral("back.wav"));
        QCOMPARE(readIni(), QByteArray("[Sound]\nStart=start.wav\nAlarm=Sounds/bell.mp3\nBack=back.wav\nPlayBG=-1\n"
                                       "[Tasks]\nTask_0=apple|5415||0|-1||-1\nTask_1=Mango|86399||0|0||0\n"
                                       "Task_2=New Task|300||0|0||0\nTask_3=Zebra|300|z.mp3|-1|0|zz.ogg|0\n"));
    }

    void ok_failedWrite_isReported()
    {
        QFile::remove(iniPath());
        // The file has to be removed first, as no folder can be made over it. A folder in its
        // place makes the write fail for root too, whom a read-only file would not stop.
        QVERIFY(QDir().mkpath(iniPath())); // a folder where the file should be
        form->btnOptionsClick();
        QVERIFY(options->isVisible());
        const auto close = qScopeGuard([&] { options->reject(); });
        opt<QLineEdit>("edSoundAlarm")->setText(QStringLiteral("Sounds/bell.mp3"));
        QTest::mouseClick(opt<QPushButton>("btnOk"), Qt::LeftButton);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("Unable to write to %1.").arg(iniPath()));
        QVERIFY(options->isVisible()); // the edits are still there to keep or drop
        // and nothing of them is in force: the default sound is the one that was saved last
        QCOMPARE(settings().sounds().SoundAlarm, QStringLiteral("alarm.wav"));
        QCOMPARE(settings().defaults().DefaultAlarmFile, QStringLiteral("alarm.wav"));
    }

    void ok_newDefaultSoundWithoutItsOwnFile_isRefusedByName_dialogStaysOpen_data()
    {
        QTest::addColumn<int>("kind"); // 0 start, 1 alarm, 2 background
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("missing"); // "@" stands for AppPath
        // Each would pass on the fallback, the default file of its kind, which exists.
        QTest::addRow("misspelt alarm") << 1 << "alarn.wav"
                                        << "@alarn.wav";
        QTest::addRow("misspelt start") << 0 << "strat.wav"
                                        << "@strat.wav";
        QTest::addRow("background in a missing folder")
            << 2 << fullPath(QStringLiteral("/nowhere/back.ogg")) << fullPath(QStringLiteral("/nowhere/back.ogg"));
        // A path that exists but is a folder does not count as a sound file, and the message names
        // it without the trailing slash.
        QTest::addRow("a folder") << 1 << "Sounds/"
                                  << "@Sounds";
        QTest::addRow("markup in the name, shown as it is") << 1 << "<b>x</b>.wav"
                                                            << "@<b>x</b>.wav";
    }
    void ok_newDefaultSoundWithoutItsOwnFile_isRefusedByName_dialogStaysOpen()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, missing);
        // kind is the index into this array and into the two arrays in the lambdas below, so the
        // three must keep the order start, alarm, background.
        const char* const edits[] = {"edSoundStart", "edSoundAlarm", "edSoundBack"};
        // Reads the setting afresh at each call, as the second OK changes it between the calls.
        auto setting = [&] {
            const SoundSettings& sounds = settings().sounds();
            const QString* const of[] = {&sounds.SoundStart, &sounds.SoundAlarm, &sounds.SoundBack};
            return *of[kind];
        };
        auto defaultFile = [&] {
            const DefaultSoundFiles& defaults = settings().defaults();
            const QString* const of[] = {&defaults.DefaultStartFile, &defaults.DefaultAlarmFile,
                                         &defaults.DefaultBackFile};
            return *of[kind];
        };
        const QString before = setting();
        const QString defaultBefore = defaultFile();
        const QByteArray file = readIni();
        {
            form->btnOptionsClick();
            QVERIFY(options->isVisible());
            const auto close = qScopeGuard([&] {
                if (options->isVisible())
                    options->reject();
            });
            auto* box = opt<QLineEdit>(edits[kind]);
            box->setText(text);
            QTest::mouseClick(opt<QPushButton>("btnOk"), Qt::LeftButton);
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages[0].text, QStringLiteral("The sound file \"%1\" does not exist.")
                                           .arg(nativePath(missing.replace(QLatin1Char('@'), appPath))));
            QCOMPARE(messages[0].icon, Dialogs::Icon::Error);
            QVERIFY(options->isVisible());
            QCOMPARE(options->focusWidget(), box); // there to be put right
            // The refused name is selected as a whole, so typing replaces it.
            QCOMPARE(box->selectedText(), text);
            QCOMPARE(setting(), before);
            QCOMPARE(defaultFile(), defaultBefore);
            QCOMPARE(readIni(), file);
            // Put right, it is taken.
            box->setText(QStringLiteral("Sounds/bell.mp3"));
            QTest::mouseClick(opt<QPushButton>("btnOk"), Qt::LeftButton);
            QVERIFY(!options->isVisible());
        }
        // Still one message: the second OK raised none.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(setting(), QStringLiteral("Sounds/bell.mp3"));
        QCOMPARE(defaultFile(), QStringLiteral("Sounds/bell.mp3"));
    }

    void ok_defaultSoundTakenOnlyWithItsOwnFile_fallbackNeverBroken_data()
    {
        QTest::addColumn<QByteArray>("alarmLine"); // the file's Alarm line, loaded before the dialog opens
        QTest::addColumn<QString>("text");         // typed into the alarm box; "=" leaves it as loaded
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("fallback");
        QTest::addRow("its own file") << QByteArray("Alarm=alarm.wav") << "Sounds/bell.mp3"
                                      << "Sounds/bell.mp3"
                                      << "Sounds/bell.mp3";
        // Empty is the default file, which stays the fallback: the box empty does not silence the alarm.
        QTest::addRow("emptied") << QByteArray("Alarm=alarm.wav") << ""
                                 << ""
                                 << "alarm.wav";
        // A name written by hand whose file is missing is left as it was, and not made the fallback.
        QTest::addRow("missing, as loaded") << QByteArray("Alarm=alarn.wav") << "="
                                            << "alarn.wav"
                                            << "alarm.wav";
    }
    void ok_defaultSoundTakenOnlyWithItsOwnFile_fallbackNeverBroken()
    {
        QFETCH(QByteArray, alarmLine);
        QFETCH(QString, text);
        QFETCH(QString, setting);
        QFETCH(QString, fallback);
        // The program has already loaded the file from init(), so this one has to be read again
        // before the dialog opens.
        writeIni("[Sound]\n" + alarmLine + "\n");
        settings().LoadINI();
        runDialog(
            [&] {
                // Leaving the box untouched is what lets a missing file through: the same name
                // typed anew would be refused.
                if (text != QLatin1String("="))
                    opt<QLineEdit>("edSoundAlarm")->setText(text);
            },
            true);
        QVERIFY(messages.isEmpty());
        QCOMPARE(settings().sounds().SoundAlarm, setting);
        QCOMPARE(settings().defaults().DefaultAlarmFile, fallback);
        // An empty task sound asks for the default alarm. With the box emptied the result is still
        // alarm.wav, and with the missing alarn.wav as well.
        QCOMPARE(settings().resolution().ResolveAlarmSound(QString()), nativePath(appPath + fallback));
    }

    void ok_taskSoundNeedsNoFile_itFallsBackWhenPlayed()
    {
        runDialog([&] { opt<QLineEdit>("edTaskSound")->setText(QStringLiteral("alarn.wav")); }, true);
        QVERIFY(messages.isEmpty());
        // The sort has moved "Zebra" from row 0 to the end, so it is looked up by caption. If it
        // were gone, the index would be the list's size, out of range for at().
        const int zebra =
            int(std::find_if(saved().begin(), saved().end(),
                             [](const TQuickTaskInfo& t) { return t.Caption == QLatin1String("Zebra"); }) -
                saved().begin());
        QCOMPARE(saved().at(zebra).Sound, QStringLiteral("alarn.wav"));
        QCOMPARE(settings().resolution().ResolveAlarmSound(saved().at(zebra).Sound),
                 appPath + QStringLiteral("alarm.wav"));
    }

    void ok_failedWrite_listAndTasksStillAgree()
    {
        QFile::remove(iniPath());
        QVERIFY(QDir().mkpath(iniPath())); // a folder where the file should be
        runDialog(
            [&] {
                auto* list = opt<QListWidget>("lstQuickTask");
                // OK is clicked inside the body, and runDialog() then leaves with Cancel, as the
                // failed save keeps the dialog open.
                QTest::mouseClick(opt<QPushButton>("btnOk"), Qt::LeftButton);
                QCOMPARE(messages.size(), 1);
                QVERIFY(options->isVisible());
                QCOMPARE(list->count(), edited().size());
                for (int i = 0; i < list->count(); ++i)
                    QCOMPARE(list->item(i)->text(), edited()[i].Caption);
                // An edit after the failure changes the task that the panel shows.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
                // Row 0 is still "Zebra". Had the failed save sorted the list or the draft alone,
                // the row clicked and the task edited would differ.
                QCOMPARE(opt<QLineEdit>("edTaskCaption")->text(), QStringLiteral("Zebra"));
                opt<QLineEdit>("edTaskSound")->setText(QStringLiteral("edited.mp3"));
                for (const TQuickTaskInfo& task : std::as_const(edited()))
                    QCOMPARE(task.Sound == QLatin1String("edited.mp3"), task.Caption == QLatin1String("Zebra"));
            },
            false);
    }

    void browse_folderRules_andRelativeResult_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folder"); // "@" stands for AppPath, here and in the paths
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        const QString elsewhere = QDir::tempPath() + QLatin1Char('/');
        QTest::addRow("bare name") << "bell.mp3"
                                   << "@"
                                   << "@Sounds/bell.mp3"
                                   << "Sounds/bell.mp3";
        QTest::addRow("relative folder") << "Sounds/x.mp3"
                                         << "@Sounds/"
                                         << "@start.wav"
                                         << "start.wav";
        // The chooser opens in the program's folder when the one in the box does not exist. A file
        // outside the program's folder is stored with its full path, one inside it by the rest of
        // its path.
        QTest::addRow("missing folder") << "/no/such/x.mp3"
                                        << "@" << elsewhere + "x.wav" << elsewhere + "x.wav";
        QTest::addRow("full path") << elsewhere + "x.mp3" << elsewhere << "@Sounds/bell.mp3"
                                   << "Sounds/bell.mp3";
        // The program's folder in capitals is another folder on a POSIX file system: kept whole. On
        // Windows it is the same folder, and the name below it is stored.
        QTest::addRow("other letter case") << ""
                                           << "@"
                                           << "(upper)"
                                           << "(upper)";
        // An empty answer stands for a cancelled file dialog, which leaves the box as it was.
        QTest::addRow("cancelled") << "keep.wav"
                                   << "@"
                                   << ""
                                   << "keep.wav";
        // Only the leading program folder is cut off. With /tmp/x/ as that folder,
        // /tmp/x/copy/tmp/x/bell.mp3 is stored as copy/tmp/x/bell.mp3; cutting it out throughout
        // would give copybell.mp3.
        QTest::addRow("program folder again inside") << ""
                                                     << "@"
                                                     << "@copy@bell.mp3"
                                                     << "copy@bell.mp3";
    }
    void browse_folderRules_andRelativeResult()
    {
        QFETCH(QString, text);
        QFETCH(QString, folder);
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        // Takes its argument by value, because replace() changes the string it is called on.
        auto app = [this](QString s) { return s.replace(QLatin1Char('@'), appPath); };
        if (chosen == QLatin1String("(upper)")) {
            chosen = stored = appPath.toUpper() + QStringLiteral("SOUNDS/bell.mp3");
#ifdef Q_OS_WIN
            stored = QStringLiteral("SOUNDS/bell.mp3"); // the same folder: Windows ignores letter case
#endif
        }
        // The fake gives this answer when the browse button is clicked, so it must be set first.
        files.answer = app(chosen);
        // The form stores what the dialog chose in the platform's separators.
        stored = nativePath(app(stored));
        runDialog(
            [&] {
                opt<QLineEdit>("edTaskSound")->setText(text);
                QTest::mouseClick(opt<QToolButton>("btnTaskSound"), Qt::LeftButton);
                QCOMPARE(files.asked.size(), 1);
                QCOMPARE(files.asked[0].folder, app(folder));
                QCOMPARE(files.asked[0].title, QStringLiteral("Select Sound File"));
                QCOMPARE(files.asked[0].filter, QStringLiteral("Sound Files(*.wav;*.mp3;*.ogg)"));
                QCOMPARE(opt<QLineEdit>("edTaskSound")->text(), stored);
                QCOMPARE(edited()[0].Sound, stored);
            },
            false);
    }

    void countdownRunsBehindTheDialog_andFollowsItsTask()
    {
        chooseMainRow(0); // Zebra, 300 s
        QCOMPARE(program->countdown().runningTask(), 0);
        const QString before = form->findChild<QLabel*>(QStringLiteral("pnlView"))->text();
        runDialog(
            [&] {
                clock.advance(1000);
                QVERIFY(form->findChild<QLabel*>(QStringLiteral("pnlView"))->text() != before);
                // Choosing another row in the dialog must not switch the running countdown,
                // whereas a click on a row in the main window starts that task.
                opt<QListWidget>("lstQuickTask")->setCurrentRow(1);
                QTest::mouseClick(opt<QToolButton>("btnQuickTaskAdd"), Qt::LeftButton);
            },
            true);
        // Sorted: apple, Mango, New Task, Zebra
        QCOMPARE(program->countdown().runningTask(), 3);
        QCOMPARE(program->countdown().running(), CountdownKind::Task);
    }

    void removal_reachesTheCountdownOnlyOnOk_data()
    {
        QTest::addColumn<int>("started");
        QTest::addColumn<QList<int>>("removedRows"); // clicked one after the other
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("runningAfter"); // empty: the countdown has ended
        QTest::addColumn<int>("indexAfter");
        QTest::addRow("its task, cancelled") << 0 << QList<int>{0} << false << "Zebra" << 0;
        QTest::addRow("its task, confirmed") << 0 << QList<int>{0} << true << "" << -1;
        // The second 0 is meant for the list as it is by then: "Zebra" goes first, then "apple",
        // and "Mango" is left at row 0.
        QTest::addRow("earlier tasks, confirmed") << 2 << QList<int>{0, 0} << true << "Mango" << 0;
        // Without "apple" the draft is "Zebra", "Mango"; the sort turns it round, so "Zebra" ends
        // at index 1.
        QTest::addRow("earlier task, then the sort") << 0 << QList<int>{1} << true << "Zebra" << 1;
        QTest::addRow("another task, cancelled") << 2 << QList<int>{1} << false << "Mango" << 2;
    }
    void removal_reachesTheCountdownOnlyOnOk()
    {
        QFETCH(int, started);
        QFETCH(QList<int>, removedRows);
        QFETCH(bool, ok);
        QFETCH(QString, runningAfter);
        QFETCH(int, indexAfter);
        chooseMainRow(started);
        const QString caption = saved().at(started).Caption;
        const Countdown& countdown = program->countdown();
        QCOMPARE(countdown.running(), CountdownKind::Task);
        runDialog(
            [&] {
                auto* list = opt<QListWidget>("lstQuickTask");
                for (int row : removedRows) {
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualItemRect(list->item(row)).center());
                    QTest::mouseClick(opt<QToolButton>("btnQuickTaskRemove"), Qt::LeftButton);
                }
                // Still counting, with its own task's data.
                QCOMPARE(countdown.running(), CountdownKind::Task);
                QVERIFY(countdown.secondsLeft() > 0);
                // The index refers to the saved tasks, not the draft: until OK the saved list is
                // untouched, so the index still leads to the started task.
                QCOMPARE(saved().at(countdown.runningTask()).Caption, caption);
            },
            ok);
        QCOMPARE(countdown.runningTask(), indexAfter);
        // When its own task is removed for good, the countdown ends: no kind, idle state and index
        // -1.
        if (runningAfter.isEmpty()) {
            QCOMPARE(countdown.running(), CountdownKind::None);
            QCOMPARE(countdown.state(), CountdownState::Idle);
        } else {
            QCOMPARE(countdown.running(), CountdownKind::Task);
            QVERIFY(countdown.secondsLeft() > 0);
            QCOMPARE(saved().at(countdown.runningTask()).Caption, runningAfter);
        }
    }
};

// Has its own main() because the tests run under a TApplication, which QTEST_MAIN would not
// create. It is declared before the test object, so it outlives the widgets that the object holds.
int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestOptionsForm test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestOptionsForm.moc"
