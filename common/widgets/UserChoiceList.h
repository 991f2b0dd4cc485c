#pragma once

#include <QListWidget>

// A list box whose row is chosen by the user (a click, or a key that moves or confirms) or by code,
// never by the keyboard focus alone. A plain list view makes its first row current when it gets the
// focus with no row current, which a window that fills a panel from the current row would take for
// the user's choice.
class TUserChoiceList : public QListWidget
{
    Q_OBJECT
public:
    explicit TUserChoiceList(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};
