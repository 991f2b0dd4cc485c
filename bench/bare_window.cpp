// The yardstick for what a window costs: bare Qt 6 Widgets windows whose label changes once a second,
// as the program's clock does, and nothing else. Measured as bench_audio_cost measures the program,
// for comparisons of CPU time, wake-ups, memory and start-up.
//
//   bench_bare_window [seconds]   one window with a small label: cost over that many seconds (default
//                                 60) after the first second
//   bench_bare_window 0           quits as soon as the window is shown (for start-up timing)
//   bench_bare_window S title     the same, and the window's title shows the time as well, as the
//                                 program's does while a countdown runs
//   bench_bare_window S windows N [minimised]
//                                 N windows, each a label as large as the program's display whose
//                                 title shows the time as well, cascaded as the program's timers are,
//                                 all set by one timer: what N counting timer windows cost at the
//                                 least. Also the resident memory that each window after the first
//                                 adds. With "minimised", every window but the first is minimised
//                                 (which takes a window manager) and the run fails unless the X
//                                 server says that each of them is.
#include "ManyWindows.h"
#include "ProcessCost.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTime>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// As big as the program's display: its size, frame and face, the face shrunk until the text fits.
void makeDisplaySized(QLabel& label)
{
    label.setFixedSize(305, 90);
    label.setFrameStyle(QFrame::Panel | QFrame::Raised);
    label.setLineWidth(2);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(56);
    const int room = label.contentsRect().width() - 8;
    const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("00:00:00"));
    if (width > room)
        font.setPointSizeF(font.pointSizeF() * room / width);
    label.setFont(font);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const QByteArray form = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const bool several = form == "windows";
    const int count = several ? (argc > 3 ? std::atoi(argv[3]) : 20) : 1;
    const bool minimise = several && argc > 4 && QByteArray(argv[4]) == "minimised";
    if (count < 1 || (several && argc > 4 && !minimise) || (!several && argc > 2 && form != "title")) {
        std::fprintf(stderr, "usage: %s [seconds] [title | windows N [minimised]]\n", argv[0]);
        return 2;
    }
    const bool withTitle = several || form == "title";

    std::vector<std::unique_ptr<QLabel>> labels;
    const auto open = [&] {
        auto label = std::make_unique<QLabel>();
        label->setAlignment(Qt::AlignCenter);
        if (several) {
            makeDisplaySized(*label);
            if (!labels.empty())
                label->move(labels.back()->pos() + QPoint(28, 28));
        } else {
            label->setMinimumSize(240, 60);
        }
        label->setText(QTime::currentTime().toString());
        label->show();
        labels.push_back(std::move(label));
    };
    open();
    if (seconds == 0) {
        QTimer::singleShot(0, &app, &QApplication::quit);
        return app.exec();
    }

    QTimer tick;
    tick.setInterval(1000);
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        const QString now = QTime::currentTime().toString();
        for (size_t i = 0; i < labels.size(); ++i) {
            labels[i]->setText(now);
            if (withTitle)
                labels[i]->setWindowTitle(now + QStringLiteral(" \u2013 bare window %1").arg(i + 1));
        }
    });
    tick.start();

    if (several) {
        // Every window shown and painted before the memory is read, and again after the others.
        waitMs(1000);
        const long before = residentKiB();
        for (int i = 1; i < count; ++i)
            open();
        waitMs(2000);
        const long after = residentKiB();
        if (count > 1)
            printMemoryPerWindow(before, after, count);
        if (minimise) {
            std::vector<QWidget*> others;
            for (size_t i = 1; i < labels.size(); ++i)
                others.push_back(labels[i].get());
            if (!minimiseAllButFirst(*labels.front(), others))
                return 1;
        }
    }

    ProcessCost before;
    QTimer::singleShot(1000, &app, [&] { before = ProcessCost::now(); });
    QTimer::singleShot(1000 + seconds * 1000, &app, [&] {
        QByteArray what = withTitle ? "bare window with title" : "bare window";
        if (several)
            what = QByteArray::number(count) + " bare windows" + (minimise ? ", all but one minimised" : "");
        (ProcessCost::now() - before).print(what.constData(), seconds);
        app.quit();
    });
    return app.exec();
}
