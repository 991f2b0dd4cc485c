// The yardstick for what a window costs: a bare Qt 6 Widgets window whose label changes once a
// second, as the program's clock does, and nothing else. Measured as bench_audio_cost measures the
// program, for comparisons of CPU time, wake-ups and start-up.
//
//   bench_bare_window [seconds]   cost over that many seconds (default 60) after the first second
//   bench_bare_window 0           quits as soon as the window is shown (for start-up timing)
//   bench_bare_window S title     the same, and the window's title shows the time as well, as the
//                                 program's does while a countdown runs
#include "ProcessCost.h"

#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    QLabel label;
    label.setMinimumSize(240, 60);
    label.setAlignment(Qt::AlignCenter);
    label.setText(QTime::currentTime().toString());
    label.show();
    if (seconds == 0) {
        QTimer::singleShot(0, &app, &QApplication::quit);
        return app.exec();
    }
    QTimer tick;
    tick.setInterval(1000);
    const bool withTitle = argc > 2 && QByteArray(argv[2]) == "title";
    QObject::connect(&tick, &QTimer::timeout, &label, [&] {
        const QString now = QTime::currentTime().toString();
        label.setText(now);
        if (withTitle)
            label.setWindowTitle(now + QStringLiteral(" \u2013 bare window"));
    });
    tick.start();

    ProcessCost before;
    QTimer::singleShot(1000, &app, [&] { before = ProcessCost::now(); });
    QTimer::singleShot(1000 + seconds * 1000, &app, [&] {
        (ProcessCost::now() - before).print(withTitle ? "bare window with title" : "bare window", seconds);
        app.quit();
    });
    return app.exec();
}
