#include "ReadableColour.h"

#include <cmath>

namespace velmora {

namespace {

double channelLuminance(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channelLuminance(rgb.redF()) + 0.7152 * channelLuminance(rgb.greenF()) +
           0.0722 * channelLuminance(rgb.blueF());
}

// In 8-bit channels, as the colour is painted.
QColor withLightness(const QColor &colour, double lightness)
{
    const QColor hsl = colour.toHsl();
    return QColor(QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(lightness)).rgb());
}

// The lightness between from (which fails) and to (which reaches minimum) nearest to from that
// reaches it. Luminance grows with lightness at a fixed hue and saturation, so halving the interval
// converges; 24 halvings are finer than one step of an 8-bit channel.
QColor nearestReaching(const QColor &colour, const QColor &background, double minimum, double from, double to)
{
    for (int i = 0; i < 24; ++i) {
        const double middle = (from + to) / 2;
        if (contrastRatio(withLightness(colour, middle), background) >= minimum)
            to = middle;
        else
            from = middle;
    }
    // Rounded to 8-bit channels, the colour may fall short again: it moves on by small steps.
    QColor found = withLightness(colour, to);
    const double step = to > from ? 1.0 / 255 : -1.0 / 255;
    double lightness = to;
    while (contrastRatio(found, background) < minimum && lightness > 0 && lightness < 1) {
        lightness = qBound(0.0, lightness + step, 1.0);
        found = withLightness(colour, lightness);
    }
    return found;
}

} // namespace

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableColour(const QColor &colour, const QColor &background, double minimum)
{
    const QColor rgb = colour.toRgb();
    if (contrastRatio(rgb, background) >= minimum)
        return rgb;
    const double lightness = rgb.toHsl().lightnessF();
    const bool darkBackground = contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background);
    const double ways[2] = {darkBackground ? 1.0 : 0.0, darkBackground ? 0.0 : 1.0};
    for (const double end : ways) {
        if (contrastRatio(withLightness(rgb, end), background) >= minimum)
            return nearestReaching(rgb, background, minimum, lightness, end);
    }
    return darkBackground ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace velmora
