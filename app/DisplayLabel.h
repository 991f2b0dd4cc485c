#pragma once

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QRawFont>

#include <unordered_map>
#include <utility>

// The big clock display. A label draws text this large as outlines every time it paints, and paints
// all of itself at every change of text; this one draws each glyph once into an image, copies the
// images from then on, and when its text changes by showText() paints again only the glyphs that
// changed (the last digit or two, most seconds). Text, font, colour (the foreground role), frame and
// alignment are the label's own, and so is everything else about it. Its glyphs' edges are blended as
// a label's text is over the colour of the background role, which is what the label shows behind it.
class TDisplayLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TDisplayLabel(const QString& text, QWidget* parent = nullptr);

    // Sets the text as setText does, repainting only the glyphs that differ, and without the text
    // control that a label which takes the focus keeps its text in (a document, rebuilt at every
    // change) unless a screen reader listens; this label draws its text itself.
    void showText(const QString& text);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Glyph
    {
        QImage image;
        QRect area; // of the image, in pixels of the widget from the glyph's origin
    };
    struct Placed
    {
        QImage image;
        QRect rect; // in the widget
    };
    // The text as it is drawn: where each glyph's image goes.
    struct Layout
    {
        QString text;
        QRect box;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QList<Placed> glyphs;
    };

    // Text laid out on one line: its glyphs that have ink, from the line's top left.
    struct Shaped
    {
        QSizeF size; // without the spaces at the end
        qreal advance = 0;
        qreal ascent = 0;
        qreal descent = 0;
        QList<std::pair<Glyph, QPointF>> glyphs;
    };

    const Glyph& glyph(QHash<quint32, Glyph>& ofFont, const QRawFont& font, quint32 index);
    Shaped shape(const QString& text);
    // A character laid out on its own, kept for as long as the glyphs are.
    const Shaped& character(QChar c);
    // Text that needs no shaper on one line: each character as it looks on its own, left to right,
    // from the characters met before.
    Shaped joined(const QString& text);
    void forgetGlyphs();
    // The layout of the current text, made again when the text, the geometry, the font or the colour
    // changed since the last one.
    const Layout& layout();
    void setTextOnly(const QString& text);
    // Runs f with the focus policy at NoFocus, so that the label makes no text control, unless a
    // screen reader listens.
    template <typename F> void withoutTextControl(F f);

    // By face and size, then by glyph index; emptied when the colour or the font changes.
    QHash<QRawFont, QHash<quint32, Glyph>> m_glyphs;
    std::unordered_map<char16_t, Shaped> m_characters;
    QColor m_colour;
    QColor m_background; // of the label's background role, over which its glyphs are drawn
    qreal m_pixelRatio = 0;
    Layout m_layout;
    bool m_laidOut = false;
};
