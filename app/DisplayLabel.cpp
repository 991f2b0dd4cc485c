#include "app/DisplayLabel.h"

#include <QAccessible>
#include <QEvent>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace {

// Laid out left to right (a line without a strong right-to-left character is), and nothing that joins,
// combines or forms ligatures with its neighbours.
bool needsNoShaper(QChar c)
{
    if (c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Format || c.category() == QChar::Other_Control)
        return false;
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
        break;
    default:
        return false;
    }
    switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
        return true;
    default:
        return false;
    }
}

// The premultiplied image that, drawn over background, gives opaque back: each pixel with the least
// alpha that reaches its colour from the background's.
QImage unmixed(const QImage& opaque, const QColor& background)
{
    QImage out(opaque.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(opaque.devicePixelRatio());
    const int behind[3] = {background.red(), background.green(), background.blue()};
    for (int y = 0; y < opaque.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x) {
            const int shown[3] = {qRed(from[x]), qGreen(from[x]), qBlue(from[x])};
            int alpha = 0;
            for (int i = 0; i < 3; ++i) {
                const int b = behind[i];
                const int c = shown[i];
                if (c < b)
                    alpha = std::max(alpha, ((b - c) * 255 + b - 1) / b);
                else if (c > b)
                    alpha = std::max(alpha, ((c - b) * 255 + 254 - b) / (255 - b));
            }
            int premultiplied[3];
            for (int i = 0; i < 3; ++i)
                premultiplied[i] = std::clamp(shown[i] - (behind[i] * (255 - alpha) + 127) / 255, 0, alpha);
            to[x] = qRgba(premultiplied[0], premultiplied[1], premultiplied[2], alpha);
        }
    }
    return out;
}

} // namespace

TDisplayLabel::TDisplayLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void TDisplayLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        forgetGlyphs(); // the old size is not drawn again
    QLabel::changeEvent(event);
}

void TDisplayLabel::showText(const QString& text)
{
    if (text == this->text())
        return;
    if (!updatesEnabled() || !isVisible()) {
        setTextOnly(text);
        return;
    }
    // What is on screen now is the layout of the current text: any change of the look since it was
    // drawn (font, colour, size) has a repaint of the whole label pending already.
    const QList<Placed> before = layout().glyphs;
    // The label would repaint all of itself; only the glyphs that change need it.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setTextOnly(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    const QList<Placed>& after = layout().glyphs;
    auto same = [](const Placed& a, const Placed& b) {
        return a.rect == b.rect && a.image.cacheKey() == b.image.cacheKey();
    };
    QRect changed;
    for (const Placed& old : before)
        if (std::none_of(after.begin(), after.end(), [&](const Placed& now) { return same(old, now); }))
            changed |= old.rect;
    for (const Placed& now : after)
        if (std::none_of(before.begin(), before.end(), [&](const Placed& old) { return same(old, now); }))
            changed |= now.rect;
    if (!changed.isEmpty())
        update(changed.adjusted(-1, -1, 1, 1)); // images scaled to a fractional ratio may round up
}

template <typename F> void TDisplayLabel::withoutTextControl(F f)
{
    // A label makes a text control for its text when it can take the focus, and drops it when it
    // cannot; it makes one again when it gets the focus. While a screen reader listens, the control
    // stays: made anew, it would report each new text before it could be kept quiet.
    if (QAccessible::isActive()) {
        f();
        return;
    }
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    f();
    setFocusPolicy(policy);
}

void TDisplayLabel::setTextOnly(const QString& text)
{
    withoutTextControl([this, &text] { setText(text); });
}

bool TDisplayLabel::event(QEvent* event)
{
    // A label that takes the focus makes its text control when it is polished, as the window first
    // shows: a document laid out in the display's face before the window can map, which the first
    // new text would drop again.
    if (event->type() == QEvent::Polish) {
        bool handled = false;
        withoutTextControl([this, event, &handled] { handled = QLabel::event(event); });
        return handled;
    }
    return QLabel::event(event);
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
        // Qt blends a glyph's edges as text (in the screen's gamma on Windows, in ClearType's colours) only
        // over an opaque background; over a transparent image the same glyph comes out heavier than a
        // label's. It is drawn over what the label shows behind its text, as a label's text is, and made
        // transparent again, so that copied over that colour it gives the same pixels.
        QImage over(area.size() * m_pixelRatio, QImage::Format_RGB32);
        over.setDevicePixelRatio(m_pixelRatio);
        over.fill(m_background);
        QGlyphRun one;
        one.setRawFont(font);
        one.setGlyphIndexes({index});
        one.setPositions({QPointF(0, 0)});
        {
            QPainter painter(&over);
            painter.setPen(m_colour);
            painter.drawGlyphRun(-area.topLeft(), one);
        }
        drawn.image = unmixed(over, m_background);
        drawn.area = area;
    }
    return *ofFont.insert(index, drawn);
}

const TDisplayLabel::Layout& TDisplayLabel::layout()
{
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor colour = palette().color(group, foregroundRole());
    const QColor background = palette().color(group, backgroundRole());
    if (colour != m_colour || background != m_background || devicePixelRatioF() != m_pixelRatio) {
        forgetGlyphs();
        m_colour = colour;
        m_background = background;
        m_pixelRatio = devicePixelRatioF();
    }
    const QString shown = text();
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (m_laidOut && m_layout.text == shown && m_layout.box == box && m_layout.alignment == alignment() &&
        m_layout.direction == layoutDirection())
        return m_layout;

    m_layout = Layout{shown, box, alignment(), layoutDirection(), {}};
    m_laidOut = true;
    if (shown.isEmpty())
        return m_layout;
    // The digits of a clock need no shaper: joined from characters laid out one by one, they cost a
    // fraction of it.
    const Shaped line = std::all_of(shown.begin(), shown.end(), needsNoShaper) ? joined(shown) : shape(shown);
    const QRect place = QStyle::alignedRect(layoutDirection(), QStyle::visualAlignment(layoutDirection(), alignment()),
                                            line.size.toSize(), box);
    // Whole pixels, so that a glyph lands on the grid it was drawn on.
    const QPoint origin = place.topLeft();
    for (const auto& [g, at] : line.glyphs)
        m_layout.glyphs.append({g.image, g.area.translated(origin + at.toPoint())});
    return m_layout;
}

const TDisplayLabel::Shaped& TDisplayLabel::character(QChar c)
{
    auto found = m_characters.find(c.unicode());
    if (found == m_characters.end())
        found = m_characters.emplace(c.unicode(), shape(QString(c))).first;
    return found->second;
}

TDisplayLabel::Shaped TDisplayLabel::joined(const QString& text)
{
    Shaped line;
    qreal inked = 0; // without the spaces at the end, as the shaper measures a line
    for (QChar c : text) {
        const Shaped& one = character(c);
        line.advance += one.advance;
        if (!c.isSpace())
            inked = line.advance;
        line.ascent = qMax(line.ascent, one.ascent);
        line.descent = qMax(line.descent, one.descent);
    }
    line.size = QSizeF(inked, line.ascent + line.descent);
    qreal pen = 0;
    for (QChar c : text) {
        const Shaped& one = character(c);
        // Each character's glyphs sit on the line's baseline.
        const QPointF at(pen, line.ascent - one.ascent);
        for (const auto& [g, from] : one.glyphs)
            line.glyphs.append({g, at + from});
        pen += one.advance;
    }
    return line;
}

TDisplayLabel::Shaped TDisplayLabel::shape(const QString& text)
{
    Shaped shaped;
    QTextLayout layout(text, font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return shaped;
    shaped.size = QSizeF(line.naturalTextWidth(), line.height());
    shaped.advance = line.horizontalAdvance();
    shaped.ascent = line.ascent();
    shaped.descent = line.descent();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        QHash<quint32, Glyph>& ofFont = m_glyphs[font];
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const Glyph& g = glyph(ofFont, font, indexes[i]);
            if (!g.image.isNull())
                shaped.glyphs.append({g, positions[i]});
        }
    }
    return shaped;
}

void TDisplayLabel::forgetGlyphs()
{
    m_glyphs.clear();
    m_characters.clear();
    m_laidOut = false;
}

void TDisplayLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    if (!contentsRect().contains(dirty))
        drawFrame(&painter);
    for (const Placed& glyph : layout().glyphs)
        if (glyph.rect.intersects(dirty))
            painter.drawImage(glyph.rect.topLeft(), glyph.image);
}
