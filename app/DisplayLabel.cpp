#include "app/DisplayLabel.h"

#include <QAccessible>
#include <QEvent>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QTextLayout>

TDisplayLabel::TDisplayLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void TDisplayLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_glyphs.clear(); // the old size is not drawn again
    QLabel::changeEvent(event);
}

void TDisplayLabel::showText(const QString& text)
{
    if (text == this->text())
        return;
    // A label makes a text control for its text when it can take the focus, and drops it when it
    // cannot; it makes one again when it gets the focus. While a screen reader listens, the control
    // stays: made anew, it would report each new text before it could be kept quiet.
    if (QAccessible::isActive()) {
        setText(text);
        return;
    }
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    setText(text);
    setFocusPolicy(policy);
}

const TDisplayLabel::Glyph& TDisplayLabel::glyph(QHash<quint32, Glyph>& ofFont, const QRawFont& font, quint32 index)
{
    auto found = ofFont.constFind(index);
    if (found != ofFont.constEnd())
        return *found;

    Glyph drawn;
    // A pixel of room on each side for the antialiased edge.
    const QRect area = font.boundingRect(index).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (area.width() > 2 && area.height() > 2) {
        drawn.image = QImage(area.size() * m_pixelRatio, QImage::Format_ARGB32_Premultiplied);
        drawn.image.setDevicePixelRatio(m_pixelRatio);
        drawn.image.fill(Qt::transparent);
        QGlyphRun one;
        one.setRawFont(font);
        one.setGlyphIndexes({index});
        one.setPositions({QPointF(0, 0)});
        QPainter painter(&drawn.image);
        painter.setPen(m_colour);
        painter.drawGlyphRun(-area.topLeft(), one);
        drawn.offset = area.topLeft();
    }
    return *ofFont.insert(index, drawn);
}

void TDisplayLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QString shown = text();
    if (shown.isEmpty())
        return;

    const QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
    if (colour != m_colour || devicePixelRatioF() != m_pixelRatio) {
        m_glyphs.clear();
        m_colour = colour;
        m_pixelRatio = devicePixelRatioF();
    }

    QTextLayout layout(shown, font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QSizeF size(line.naturalTextWidth(), line.height());
    const QRect place = QStyle::alignedRect(layoutDirection(), QStyle::visualAlignment(layoutDirection(), alignment()),
                                            size.toSize(), box);
    // Whole pixels, so that a glyph lands on the grid it was drawn on.
    const QPoint origin = place.topLeft();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        QHash<quint32, Glyph>& ofFont = m_glyphs[font];
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const Glyph& g = glyph(ofFont, font, indexes[i]);
            if (!g.image.isNull())
                painter.drawImage(origin + positions[i].toPoint() + g.offset, g.image);
        }
    }
}
