#include "common/widgets/Accessible.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QTextDocument>

namespace {

const char* const kRole = "brevimoAccessibleRole";
const char* const kExposed = "brevimoTextAccessible";
const char* const kAnnounced = "brevimoAnnouncedText";

// A label that takes the focus keeps its text in a text control, which reports every new text as
// removed and inserted on the next paint: a screen reader would speak each second. Such a control
// is moved under this object, which is no widget; the control then reports nothing and works on.
class QuietTextControl : public QObject
{
public:
    explicit QuietTextControl(QLabel* label) : QObject(label) { label->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A child that has just been added is still being built; it is moved on a later event, at the
        // latest on the paint that would fill it.
        if (event->type() == QEvent::ChildAdded)
            return false;
        const QObjectList children = watched->children();
        for (QObject* child : children)
            if (child->inherits("QWidgetTextControl"))
                child->setParent(this);
        return false;
    }
};

// Called with each class name of object's hierarchy, most derived first; the marks are on the object.
QAccessibleInterface* makeAccessible(const QString&, QObject* object)
{
    if (!object->isWidgetType())
        return nullptr;
    if (auto* label = qobject_cast<QLabel*>(object); label && label->property(kExposed).toBool())
        return new TLabelTextAccessible(label);
    const QVariant role = object->property(kRole);
    if (role.isValid())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()));
    return nullptr;
}

void install()
{
    static const bool installed = (QAccessible::installFactory(makeAccessible), true);
    Q_UNUSED(installed);
}

// An object may raise an event while it is built, before it carries its mark; the event makes and
// keeps a plain accessible for it, which has to go so that the next query makes the right one.
void renew(QObject* object)
{
    install();
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object);
    if (!made)
        return;
    const QVariant role = object->property(kRole);
    const bool right = object->property(kExposed).toBool() ? dynamic_cast<TLabelTextAccessible*>(made) != nullptr
                                                           : !role.isValid() || made->role() == role.toInt();
    if (!right)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

TLabelTextAccessible::TLabelTextAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

QLabel* TLabelTextAccessible::label() const
{
    return static_cast<QLabel*>(widget());
}

QString TLabelTextAccessible::plainText() const
{
    const QString text = label()->text();
    if (label()->textFormat() == Qt::PlainText || !Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

void* TLabelTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TLabelTextAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
        return plainText();
    return QAccessibleWidget::text(t);
}

QString TLabelTextAccessible::text(int startOffset, int endOffset) const
{
    const QString text = plainText();
    if (endOffset < 0 || endOffset > text.size())
        endOffset = text.size();
    if (startOffset < 0 || startOffset > endOffset)
        return QString();
    return text.mid(startOffset, endOffset - startOffset);
}

int TLabelTextAccessible::characterCount() const
{
    return int(plainText().size());
}

int TLabelTextAccessible::textLeft() const
{
    const QRect area = label()->contentsRect();
    const int width = label()->fontMetrics().horizontalAdvance(plainText());
    const Qt::Alignment align = QStyle::visualAlignment(label()->layoutDirection(), label()->alignment());
    if (align & Qt::AlignHCenter)
        return area.left() + (area.width() - width) / 2;
    if (align & Qt::AlignRight)
        return area.right() - width;
    return area.left();
}

QRect TLabelTextAccessible::characterRect(int offset) const
{
    const QString text = plainText();
    if (offset < 0 || offset >= text.size())
        return QRect();
    const QFontMetrics metrics = label()->fontMetrics();
    const QRect area = label()->contentsRect();
    const int x = textLeft() + metrics.horizontalAdvance(text.left(offset));
    const int y = area.top() + (area.height() - metrics.height()) / 2;
    const QRect local(x, y, metrics.horizontalAdvance(text.at(offset)), metrics.height());
    return QRect(label()->mapToGlobal(local.topLeft()), local.size());
}

int TLabelTextAccessible::offsetAtPoint(const QPoint& point) const
{
    for (int i = 0, n = characterCount(); i < n; ++i)
        if (characterRect(i).contains(point))
            return i;
    return -1;
}

void TLabelTextAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

int TLabelTextAccessible::selectionCount() const
{
    return 0;
}

int TLabelTextAccessible::cursorPosition() const
{
    return 0;
}

QString TLabelTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One run of text without attributes of its own.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

namespace accessible {

void setRole(QWidget* widget, QAccessible::Role role)
{
    widget->setProperty(kRole, int(role));
    renew(widget);
}

void exposeText(QLabel* label)
{
    label->setProperty(kExposed, true);
    label->setProperty(kAnnounced, label->text());
    new QuietTextControl(label);
    renew(label);
}

void announceText(QLabel* label)
{
    const QString before = label->property(kAnnounced).toString();
    const QString now = label->text();
    label->setProperty(kAnnounced, now);
    QAccessibleTextUpdateEvent event(label, 0, before, now);
    QAccessible::updateAccessibility(&event);
}

} // namespace accessible
