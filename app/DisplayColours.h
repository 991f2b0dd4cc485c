#pragma once

#include <QColor>

class QWidget;

// The colours of the big clock display's digits: navy for the time of day, red while a countdown
// runs, grey while it is held. Each is the seed's colour (navy 0,0,128; red 255,0,0; grey 128,128,128)
// where that keeps a contrast of at least kDisplayContrast against the display's background, as on
// the light palettes the window was drawn for; on others (a dark theme's #323232 would leave navy at
// 1.25:1) it is the nearest shade of the same hue, lighter or darker, that keeps it.
struct DisplayColours
{
    QColor navy;
    QColor red;
    QColor grey;
};

// The contrast that large text needs (the digits are 40 pixels and more).
constexpr double kDisplayContrast = 3.0;

DisplayColours displayColours(const QColor& background);
// For the display as it is: over the colour of its background role in its palette, which is what
// shows behind the digits (the label fills no background of its own).
DisplayColours displayColours(const QWidget& display);

// The contrast ratio of two colours, 1 to 21, from their relative luminance (sRGB), as the
// accessibility guidelines define it.
double contrastRatio(const QColor& a, const QColor& b);
