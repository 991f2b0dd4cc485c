/*
 * Delays a callback until a window has painted, using an event filter and a timer as fallback;
 * whichever fires first runs it.
 */
#include "app/FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget& window, std::function<void()> then, int boundMs) : QObject(&window), m_then(std::move(then))
    {
        window.installEventFilter(this);
        QTimer::singleShot(boundMs, this, [this] { run(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After the paint has been handled and its image flushed to the screen.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { run(); });
        return QObject::eventFilter(watched, event);
    }

private:
    void run()
    {
        // Several paints and the fallback can each queue a run; all but the first stop here.
        if (!m_then)
            return;
        // Emptied before the call, so an event loop inside the callback cannot start it twice.
        const std::function<void()> then = std::move(m_then);
        m_then = nullptr;
        deleteLater();
        then();
    }

    std::function<void()> m_then;
};

} // namespace

void afterFirstPaint(QWidget& window, std::function<void()> then, int boundMs)
{
    // The window owns this object, so destroying the window first drops the callback.
    new FirstPaint(window, std::move(then), boundMs);
}
