#include "ChartColours.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace velmora::accountbook {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor mixed(const QColor &from, const QColor &to, double share)
{
    const QColor a = from.toRgb(), b = to.toRgb();
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

// The deposit and withdrawal colours of the chart, green and red, before they are fitted to the panel.
const QColor DepositGreen(0x2e, 0x8b, 0x57);
const QColor WithdrawalRed(0xc0, 0x39, 0x2b);

} // namespace

double ChartColours::contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ChartColours::standingOut(const QColor &colour, const QColor &background, double ratio)
{
    if (contrast(colour, background) >= ratio)
        return colour.toRgb();
    // Black stands out most from a light background, white from a dark one.
    const QColor target = contrast(Qt::black, background) >= contrast(Qt::white, background)
                              ? QColor(Qt::black)
                              : QColor(Qt::white);
    // The smallest share of the target that is enough, found by halving (the contrast grows with it).
    double low = 0, high = 1;
    for (int step = 0; step < 20; ++step) {
        const double middle = (low + high) / 2;
        (contrast(mixed(colour, target, middle), background) >= ratio ? high : low) = middle;
    }
    QColor result = mixed(colour, target, high);
    // Eight-bit rounding may take back a hair of the contrast.
    while (contrast(result, background) < ratio && high < 1) {
        high = std::min(1.0, high + 0.01);
        result = mixed(colour, target, high);
    }
    return result;
}

ChartColours ChartColours::fromPalette(const QPalette &palette)
{
    ChartColours colours;
    colours.panel = palette.color(QPalette::Active, QPalette::Window).toRgb();
    colours.text = standingOut(palette.color(QPalette::Active, QPalette::WindowText), colours.panel);
    colours.axis = colours.text;
    colours.grid = mixed(colours.panel, colours.text, 0.25);
    colours.line = standingOut(palette.color(QPalette::Active, QPalette::Highlight), colours.panel);
    colours.deposits = standingOut(DepositGreen, colours.panel);
    colours.withdrawals = standingOut(WithdrawalRed, colours.panel);
    return colours;
}

} // namespace velmora::accountbook
