/*
 * Derives the chart colours from a palette. The panel is the active window colour. The text
 * colour, the highlight used for the balance line and the fixed green and red bar colours each
 * pass through readableColour against that panel. The grid is mixed a quarter of the way from
 * panel to text.
 */
#include "ChartColours.h"

#include "ReadableColour.h"

#include <QPalette>


namespace velmora::accountbook {

namespace {

// Linear blend per RGB channel: share 0 gives from, 1 gives to. A white panel and black text at
// 0.25 give a grey of 0.75.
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

ChartColours ChartColours::fromPalette(const QPalette &palette)
{
    ChartColours colours;
    colours.panel = palette.color(QPalette::Active, QPalette::Window).toRgb();
    colours.text = readableColour(palette.color(QPalette::Active, QPalette::WindowText), colours.panel);
    // The axes take the already fitted text colour.
    colours.axis = colours.text;
    colours.grid = mixed(colours.panel, colours.text, 0.25);
    colours.line = readableColour(palette.color(QPalette::Active, QPalette::Highlight), colours.panel);
    colours.deposits = readableColour(DepositGreen, colours.panel);
    colours.withdrawals = readableColour(WithdrawalRed, colours.panel);
    return colours;
}

} // namespace velmora::accountbook
