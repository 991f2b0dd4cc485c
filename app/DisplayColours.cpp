#include "app/DisplayColours.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

double luminance(const QColor& colour)
{
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor c = colour.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The seed where it contrasts enough, else the first shade of its hue that does, towards white or
// black, whichever contrasts more with the background: one of them always reaches 3:1 (at worst
// about 4.6:1, over a background of middle luminance).
QColor readable(const QColor& seed, const QColor& background)
{
    if (contrastRatio(seed, background) >= kDisplayContrast)
        return seed;
    const bool lighter = contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background);
    float hue = 0, saturation = 0, lightness = 0;
    seed.getHslF(&hue, &saturation, &lightness);
    constexpr int kSteps = 200;
    for (int step = 1; step <= kSteps; ++step) {
        const float l = lighter ? lightness + (1 - lightness) * step / kSteps : lightness * (kSteps - step) / kSteps;
        // Eight bits a channel, as it is painted: the contrast is checked on what is shown.
        const QColor shade = QColor::fromHslF(hue, saturation, l).toRgb();
        const QColor shown(shade.red(), shade.green(), shade.blue());
        if (contrastRatio(shown, background) >= kDisplayContrast)
            return shown;
    }
    return lighter ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

DisplayColours displayColours(const QColor& background)
{
    return {readable(QColor(0, 0, 128), background), readable(QColor(255, 0, 0), background),
            readable(QColor(128, 128, 128), background)};
}

DisplayColours displayColours(const QWidget& display)
{
    return displayColours(display.palette().color(display.backgroundRole()));
}
