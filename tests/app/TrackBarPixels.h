#pragma once

#include "app/TrackBarEx.h"

#include <QImage>
#include <QStyle>
#include <QStyleOptionSlider>

// What a track bar shows, read from its pixels along the middle of its groove: for each value,
// whether the band's colour (the palette's highlight) is there. A value is found where the style
// puts the thumb's middle for it, so the reading follows the slider's own direction.
class TrackBarPixels
{
public:
    explicit TrackBarPixels(TTrackBarEx& bar) : m_bar(bar), m_image(bar.grab().toImage())
    {
        const QStyleOptionSlider option = bar.styleOption();
        m_option = option;
        m_groove = bar.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &bar);
        m_thumb = bar.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &bar);
        m_band = bar.palette().color(QPalette::Highlight);
    }

    // The x of value's place on the groove.
    int xOf(int value) const
    {
        QStyleOptionSlider at = m_option;
        at.sliderPosition = at.sliderValue = value;
        return m_bar.style()->subControlRect(QStyle::CC_Slider, &at, QStyle::SC_SliderHandle, &m_bar).center().x();
    }
    // Whether the thumb covers value's place.
    bool underThumb(int value) const { return m_thumb.contains(xOf(value), m_groove.center().y()); }
    QRect thumb() const { return m_thumb; }

    // Whether the colour at value's place is the band's: its hue and about its strength; a groove
    // or a thumb is grey or far lighter.
    bool banded(int value) const
    {
        const QColor c = m_image.pixelColor(xOf(value), m_groove.center().y());
        const bool hue = qAbs(c.hsvHue() - m_band.hsvHue()) <= 20;
        return hue && c.hsvSaturation() >= m_band.hsvSaturation() * 2 / 3;
    }

    // The values in from..to (both included, the thumb's place left out) where banded() is not
    // wanted, as text for a failure message; empty when all are as wanted.
    QString wrong(int from, int to, bool wanted) const
    {
        QStringList values;
        for (int v = from; v <= to; ++v)
            if (!underThumb(v) && banded(v) != wanted)
                values << QString::number(v);
        return values.join(QLatin1Char(' '));
    }

private:
    TTrackBarEx& m_bar;
    QImage m_image;
    QStyleOptionSlider m_option;
    QRect m_groove;
    QRect m_thumb;
    QColor m_band;
};
