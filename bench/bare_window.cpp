// The yardstick for what a window costs: a bare Qt 6 Widgets window whose label changes once a
// second, as the program's clock does, and nothing else. Measured as bench_audio_cost measures the
// program, for comparisons of CPU time, wake-ups and start-up.
//
//   bench_bare_window [seconds]   cost over that many seconds (default 60) after the first second
//   bench_bare_window 0           quits as soon as the window is shown (for start-up timing)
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
    QObject::connect(&tick, &QTimer::timeout, &label, [&] { label.setText(QTime::currentTime().toString()); });
    tick.start();

    ProcessCost before;
    QTimer::singleShot(1000, &app, [&] { before = ProcessCost::now(); });
    QTimer::singleShot(1000 + seconds * 1000, &app, [&] {
        (ProcessCost::now() - before).print("bare window", seconds);
        app.quit();
    });
    return app.exec();
}
