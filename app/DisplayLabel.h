#pragma once

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QRawFont>

// The big clock display. A label draws text this large as outlines every time it paints, which costs
// several times what the rest of a repaint does; this one draws each glyph once into an image and
// from then on copies the images. Text, font, colour (the foreground role), frame and alignment are
// the label's own, and so is everything else about it.
class TDisplayLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TDisplayLabel(const QString& text, QWidget* parent = nullptr);

    // Sets the text as setText does, without the cost of the text control that a label which takes
    // the focus keeps its text in (a document, rebuilt at every change) unless a screen reader
    // listens; this label draws its text itself and has no use for one.
    void showText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Glyph
    {
        QImage image;
        QPoint offset; // of the image's top left from the glyph's origin, in pixels of the widget
    };
    const Glyph& glyph(QHash<quint32, Glyph>& ofFont, const QRawFont& font, quint32 index);

    // By face and size, then by glyph index; emptied when the colour or the font changes.
    QHash<QRawFont, QHash<quint32, Glyph>> m_glyphs;
    QColor m_colour;
    qreal m_pixelRatio = 0;
};
