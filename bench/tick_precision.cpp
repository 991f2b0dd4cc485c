// How exactly the countdown keeps time: starts the 01 Min quick timer in the real main window and
// records, for every display change, how far it lands from its due second, then when the expiry
// comes. Run: build/bench/bench_tick_precision [seconds-to-watch, default 60]
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "sound/SdlAudio.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    QTemporaryDir dir;
    Dialogs::setAnswererForTesting([](const Dialogs::Message&) {});
    SdlAudio audio;
    Program::Options options;
    options.paths = AppPaths::inFolder(dir.path());
    Program program(audio, options);
    TMainForm& form = program.window();
    form.show();

    QElapsedTimer clock;
    QList<QPair<qint64, QString>> changes; // microseconds since the start, text shown
    qint64 expiryUs = -1;
    const QLabel* display = form.findChild<QLabel*>(QStringLiteral("pnlView"));
    QString shown = display->text();
    QObject::connect(&program.countdown(), &Countdown::secondsLeftChanged, &form, [&] {
        if (clock.isValid() && display->text() != shown) {
            shown = display->text();
            changes.append({clock.nsecsElapsed() / 1000, shown});
        }
    });
    program.alarmHost().setAlarmDialogRunnerForTesting([&](QDialog&) {
        if (expiryUs < 0)
            expiryUs = clock.nsecsElapsed() / 1000;
    });

    const int seconds = 60;
    QTimer::singleShot(500, &form, [&] {
        clock.start();
        form.findChild<QRadioButton*>(QStringLiteral("grpQuickTimerItem2"))->click();
    });
    QTimer::singleShot(500 + seconds * 1000 + 1500, &app, &QCoreApplication::quit);
    app.exec();

    // The first change is the start itself (00:00:59 at once); change k is due k seconds later.
    qint64 worst = 0;
    int skips = 0;
    QString previous;
    int k = 0;
    for (const auto& [us, text] : std::as_const(changes)) {
        if (k > 0 && text == previous)
            ++skips;
        if (k >= seconds)
            break;
        worst = std::max(worst, std::abs(us - k * 1000000LL));
        previous = text;
        ++k;
    }
    std::printf("display changes: %d, repeated texts: %d\n", k, skips);
    std::printf("worst deviation of a display change from its second: %.2f ms\n", worst / 1000.0);
    std::printf("expiry after %.3f s (due 60.000 s), deviation %.2f ms\n", expiryUs / 1e6,
                (expiryUs - 60000000LL) / 1000.0);
    return 0;
}
