#include "app/TrackBarEx.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QToolTip>

namespace {

// The keys that move a track bar; their release ends an adjustment.
bool isAdjustmentKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

TTrackBarEx::TTrackBarEx(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
    connect(this, &QSlider::valueChanged, this, &TTrackBarEx::changed);
    connect(this, &QSlider::sliderMoved, this, &TTrackBarEx::showPositionTip);
}

void TTrackBarEx::setSelStart(int value)
{
    if (value != m_selStart) {
        m_selStart = value;
        update();
    }
}

void TTrackBarEx::setSelEnd(int value)
{
    if (value != m_selEnd) {
        m_selEnd = value;
        update();
    }
}

void TTrackBarEx::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event->key());
    QSlider::keyPressEvent(event);
}

void TTrackBarEx::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        QSlider::keyReleaseEvent(event);
        return;
    }
    emit keyUp(event->key());
    QSlider::keyReleaseEvent(event);
    if (isAdjustmentKey(event->key()))
        emit changed();
}

void TTrackBarEx::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown();
    QSlider::mousePressEvent(event);
}

void TTrackBarEx::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    QToolTip::hideText();
    emit changed();
    emit mouseUp();
}

void TTrackBarEx::showPositionTip()
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    QToolTip::showText(mapToGlobal(QPoint(handle.center().x(), handle.top() - 24)),
                       QString::number(sliderPosition()), this);
}

void TTrackBarEx::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (m_selEnd <= m_selStart)
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = groove.width() - handle.width();
    const int from = groove.left() + handle.width() / 2 +
                     QStyle::sliderPositionFromValue(minimum(), maximum(), m_selStart, span);
    const int to = groove.left() + handle.width() / 2 +
                   QStyle::sliderPositionFromValue(minimum(), maximum(), qMin(m_selEnd, maximum()), span);
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(from, groove.center().y() - 2), QPoint(to, groove.center().y() + 1)),
                     palette().color(QPalette::Highlight));
}
