#include "common/widgets/Placement.h"

#include <QScreen>
#include <QWidget>

void centreWindowOn(QWidget* window, const QRect& area, const QScreen* screen)
{
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    if (screen) {
        const QRect visible = screen->availableGeometry();
        frame.moveLeft(qBound(visible.left(), frame.left(), qMax(visible.left(), visible.right() - frame.width())));
        frame.moveTop(qBound(visible.top(), frame.top(), qMax(visible.top(), visible.bottom() - frame.height())));
    }
    window->move(frame.topLeft());
}

void fitCaptionLeftward(QWidget* control)
{
    const int extra = control->sizeHint().width() - control->width();
    if (extra > 0)
        control->setGeometry(control->geometry().adjusted(-extra, 0, 0, 0));
}
