#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "app/TrackBarEx.h"
#include "app/TrackBarPixels.h"
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "common/QtCatalogue.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeFileChooser.h"
#include "settings/options/OptionsForm.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

// Under LANG=he_IL.UTF-8, where Qt has a Hebrew catalogue of its own and would turn every window
// right to left: the program's catalogue decides. Without one every text stays English and the
// window stays left to right; with a right-to-left one the whole window mirrors, the track bar's
// band together with its slider.
class TestLayoutDirection : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    FakeAudioLibrary audio;

    AppPaths paths() const { return AppPaths::inFolder(dir.path()); }
    Program::Options programOptions() const
    {
        Program::Options options;
        options.paths = paths();
        return options;
    }

    // Starts as the program does: its own catalogue, then Qt's for the same language.
    void startLanguage()
    {
        gnugettext::resetForTesting();
        QGuiApplication::setLayoutDirection(Qt::LayoutDirectionAuto); // as in a new process
        gnugettext::bindtextdomain(paths().AppName, paths().localeFolder());
        gnugettext::textdomain(paths().AppName);
        QVERIFY(!installQtCatalogue(gnugettext::language()).isEmpty());
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft); // what Qt's catalogue alone does
    }
    // The track bar at 90 with the band ending at 30, as a countdown shows it, read from its pixels.
    static void checkBand(TTrackBarEx* bar, bool rightToLeft)
    {
        const QSignalBlocker quiet(bar); // shown only, no countdown started
        bar->setValue(90);
        bar->setSelEnd(30);
        const TrackBarPixels pixels(*bar);
        QCOMPARE(pixels.xOf(30) < pixels.xOf(90), !rightToLeft);
        const QString unbanded = pixels.wrong(2, 28, true);
        QVERIFY2(unbanded.isEmpty(), qPrintable(QStringLiteral("no band at ") + unbanded));
        const QString banded = pixels.wrong(32, 88, false);
        QVERIFY2(banded.isEmpty(), qPrintable(QStringLiteral("band colour at ") + banded));
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(qgetenv("LANG"), QByteArray("he_IL.UTF-8"));
        QVERIFY(dir.isValid());
        Dialogs::setAnswererForTesting([](const Dialogs::Message&) {});
    }

    void withoutHebrewCatalogue_windowStaysLeftToRight()
    {
        startLanguage();
        Program program(audio, programOptions());
        TMainForm& form = program.window();
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(form.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(form.findChild<QGroupBox*>("grpQuickTimer")->title(), QStringLiteral("Quick Timer"));
        QCOMPARE(form.findChild<QRadioButton*>("grpQuickTimerItem0")->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(form.findChild<TTrackBarEx*>("trackTimer")->x(), 35);
        checkBand(form.findChild<TTrackBarEx*>("trackTimer"), false);
    }

    void rightToLeftCatalogue_mirrorsTheWholeWindow_bandWithSlider()
    {
        const QString folder = dir.path() + QStringLiteral("/locale/he/LC_MESSAGES");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(QStringLiteral(BREVIMO_TEST_MO_DIR "/rtl-he.mo"), folder + QStringLiteral("/brevimo.mo")));
        const auto remove = qScopeGuard([&] { QDir(dir.path() + QStringLiteral("/locale")).removeRecursively(); });
        startLanguage();
        Program program(audio, programOptions());
        TMainForm& form = program.window();
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(form.layoutDirection(), Qt::RightToLeft);
        QCOMPARE(form.findChild<QGroupBox*>("grpQuickTimer")->title(), QStringLiteral("טיימר מהיר"));

        // Each control at the same distance from the other edge.
        auto* track = form.findChild<TTrackBarEx*>("trackTimer");
        QCOMPARE(track->geometry(), QRect(542 - 35 - 278, 12, 278, 38));
        QCOMPARE(form.findChild<QGroupBox*>("grpQuickTask")->x(), 542 - 399 - 135);
        // "Repeat Alarm" had its caption left of its box: now right of it, the box nearer the display.
        auto* repeat = form.findChild<QCheckBox*>("chkAlarmRepeat");
        QCOMPARE(repeat->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(repeat->x(), 542 - 217 - 96);
        checkBand(track, true);

        // The options dialog too.
        FakeFileChooser files;
        TOptionsForm options(program.options(), program.settings(), files, &form);
        QCOMPARE(options.layoutDirection(), Qt::RightToLeft);
        QCOMPARE(options.findChild<QPushButton*>("btnOk")->x(), 407 - 324 - 75);
        QCOMPARE(options.findChild<QWidget*>("pnlTaskDetail")->x(), 413 - 141 - 270);
        QCOMPARE(options.findChild<QCheckBox*>("chkTaskLoop")->layoutDirection(), Qt::LeftToRight);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestLayoutDirection test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestLayoutDirection.moc"
