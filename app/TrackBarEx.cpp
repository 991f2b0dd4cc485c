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

QStyleOptionSlider TTrackBarEx::styleOption() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return option;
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
    QToolTip::showText(mapToGlobal(QPoint(handle.center().x(), handle.top() - 24)), QString::number(sliderPosition()),
                       this);
}

void TTrackBarEx::paintEvent(QPaintEvent*)
{
    // A style fills the groove from the start to the thumb in the highlight colour, the band's own:
    // the band could not be seen shrinking under it. So the groove is drawn as for a thumb at the
    // start, which leaves it empty, then the band, then the tick marks and the thumb where they are.
    QPainter painter(this);
    QStyleOptionSlider option = styleOption();
    QStyleOptionSlider groove = option;
    groove.subControls = QStyle::SC_SliderGroove;
    groove.activeSubControls = QStyle::SC_None;
    groove.sliderPosition = groove.sliderValue = minimum();
    style()->drawComplexControl(QStyle::CC_Slider, &groove, &painter, this);

    const QRect band = bandRect(option);
    if (!band.isEmpty())
        painter.fillRect(band, palette().color(QPalette::Highlight));

    option.subControls = QStyle::SC_SliderHandle;
    if (tickPosition() != QSlider::NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

int TTrackBarEx::valueCentre(const QStyleOptionSlider& option, int value) const
{
    // Where the style would put the thumb's middle for value: the band then runs whichever way the
    // slider runs, right to left too.
    QStyleOptionSlider at = option;
    at.sliderPosition = at.sliderValue = qBound(minimum(), value, maximum());
    return style()->subControlRect(QStyle::CC_Slider, &at, QStyle::SC_SliderHandle, this).center().x();
}

QRect TTrackBarEx::bandRect(const QStyleOptionSlider& option) const
{
    if (m_selEnd <= m_selStart)
        return QRect();
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const int from = valueCentre(option, m_selStart);
    const int to = valueCentre(option, m_selEnd);
    // Inside the groove's outline, as a style's own fill lies.
    const int inset = groove.height() > 4 ? 1 : 0;
    return QRect(QPoint(qMin(from, to), groove.top() + inset), QPoint(qMax(from, to), groove.bottom() - inset));
}
