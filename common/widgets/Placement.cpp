/*
 * Geometry for windows and controls placed by hand, computed from their current sizes. Mirroring
 * reads a control's place as it stands, so a caption is to be fitted before its container is
 * mirrored.
 */
#include "common/widgets/Placement.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>

void centreWindowOn(QWidget* window, const QRect& area, const QScreen* screen)
{
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    if (screen) {
        const QRect visible = screen->availableGeometry();
        // When the frame is wider than the screen, qMax keeps the range valid and the left edge
        // wins: a 2000 wide frame on 0 to 1919 goes to 0.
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

void mirrorHandPlacedControls(QWidget* container)
{
    if (container->layoutDirection() != Qt::RightToLeft)
        return;
    const QList<QWidget*> controls = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if (control->isWindow() || (container->layout() && container->layout()->indexOf(control) >= 0))
            continue;
        const QRect place = control->geometry();
        // In a container 400 wide, x 10 and width 100 give 290, again 10 from the edge.
        control->move(container->width() - place.x() - place.width(), place.y());
        if (control->testAttribute(Qt::WA_SetLayoutDirection))
            control->setLayoutDirection(control->layoutDirection() == Qt::RightToLeft ? Qt::LeftToRight
                                                                                      : Qt::RightToLeft);
    }
}
