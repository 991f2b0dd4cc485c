#pragma once

#include <QAccessibleWidget>

class QLabel;

// What assistive technology sees of a label whose text changes every second (the countdown display)
// or often (the status bar panels): a text interface holding the label's current text, read whenever
// a client asks, and the label's accessible name, which its owner changes only when the meaning of
// the text changes. Neither a new text nor anything else raises an event by itself: a screen reader
// is not to speak each second. The owner calls announceText() at the moments worth hearing.
class TLabelTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TLabelTextAccessible(QLabel* label);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    // The text interface, over the label's plain text; nothing can be selected and there is no caret.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QLabel* label() const;
    QString plainText() const;
    // Left edge of the text in the label's coordinates.
    int textLeft() const;
};

// The marks below are read by an accessibility factory that the first of them installs; each takes
// effect at once, also when the object's accessible was made before.
namespace accessible {

// Exposes widget with role instead of the one Qt gives its class (a top-level QWidget is a bare
// client area, a QDialog a dialog).
void setRole(QWidget* widget, QAccessible::Role role);

// Gives label a TLabelTextAccessible and keeps it from reporting its new texts by itself.
void exposeText(QLabel* label);

// Tells assistive technology once that label's text is now what it shows: one text update event,
// from the text last announced to the current one.
void announceText(QLabel* label);

} // namespace accessible
