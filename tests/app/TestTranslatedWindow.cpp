/*
 * Copies the compiled German catalogue into a temporary folder, points gettext at it, then builds
 * the program there and compares the window's captions, tool tips and list entries with their
 * German wording. At the end it clicks a quick timer and reads the countdown. LANG and
 * BREVIMO_BIN_DIR have to be set before the test starts.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "fakes/FakeAudioLibrary.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The whole window in German, under LANG=de_DE.UTF-8 on a machine where that locale need not be
// installed, with the catalogue that the build compiles.
class TestTranslatedWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void germanWindow()
    {
        QCOMPARE(qgetenv("LANG"), QByteArray("de_DE.UTF-8"));
        // Starts with a slash because it is appended both to the build's folder and to the
        // temporary one.
        const QString mo = QStringLiteral("/locale/de/LC_MESSAGES/brevimo.mo");
        // QFile::copy creates no folders, so the path has to exist first.
        QDir().mkpath(dir.path() + QStringLiteral("/locale/de/LC_MESSAGES"));
        QVERIFY(QFile::copy(qEnvironmentVariable("BREVIMO_BIN_DIR") + mo, dir.path() + mo));
        const AppPaths paths = AppPaths::inFolder(dir.path());
        // Bound and selected before Program is built, so the catalogue is in place when the window
        // is created.
        gnugettext::bindtextdomain(paths.AppName, paths.localeFolder());
        gnugettext::textdomain(paths.AppName);

        // Declared before program, so it is destroyed after it.
        FakeAudioLibrary audio;
        Program::Options options;
        options.paths = paths;
        Program program(audio, options);
        TMainForm& form = program.window();
        QCOMPARE(form.findChild<QGroupBox*>("grpQuickTimer")->title(), QStringLiteral("Schnelltimer"));
        QCOMPARE(form.findChild<QGroupBox*>("grpQuickTask")->title(), QStringLiteral("Schnellaufgabe"));
        QCOMPARE(form.findChild<QRadioButton*>("grpQuickTimerItem0")->text(), QStringLiteral("15 Sek"));
        QCOMPARE(form.findChild<QCheckBox*>("chkAlarmRepeat")->text(), QStringLiteral("Wiederholen"));
        QCOMPARE(form.findChild<QCheckBox*>("chkAlarmShutdown")->toolTip(),
                 QStringLiteral("Nach Ablauf automatisch herunterfahren!"));
        QCOMPARE(form.findChild<QPushButton*>("btnOptions")->text(), QStringLiteral("Optionen"));
        QCOMPARE(form.findChild<QToolButton*>("btnTimerClear")->toolTip(), QStringLiteral("Countdown löschen"));
        auto* tasks = form.findChild<QListWidget*>("lstQuickTask");
        QCOMPARE(tasks->item(0)->text(), QStringLiteral("Nickerchen machen"));
        QCOMPARE(tasks->item(1)->text(), QStringLiteral("Reis kochen"));

        // click() runs its handlers before it returns, so the label is read with no wait:
        // 00:04:59.
        form.findChild<QRadioButton*>("grpQuickTimerItem3")->click();
        QCOMPARE(form.findChild<QLabel*>("pnlView")->text(), QStringLiteral("00:04:59"));
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestTranslatedWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestTranslatedWindow.moc"
