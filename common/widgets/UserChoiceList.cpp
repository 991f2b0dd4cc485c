#include "common/widgets/UserChoiceList.h"

#include <QFocusEvent>

TUserChoiceList::TUserChoiceList(QWidget* parent) : QListWidget(parent) {}

void TUserChoiceList::focusInEvent(QFocusEvent* event)
{
    if (currentIndex().isValid()) {
        QListWidget::focusInEvent(event);
        return;
    }
    // The item view's own handler would pick the first row; the scroll area's only takes the focus.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}
