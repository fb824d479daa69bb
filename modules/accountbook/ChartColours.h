#pragma once
// The colours of the balance chart, taken from the window's palette so that the charts look like the
// rest of the desktop, light or dark: the panels are the window's colour, titles, labels and axes
// its text colour, the balance line the palette's highlight. Every colour that carries meaning (text,
// the line, the two bar colours) is darkened on a light panel, lightened on a dark one, until it
// stands out from the panel by a contrast ratio of at least MinimumContrast.
#include <QColor>

class QPalette;

namespace velmora::accountbook {

struct ChartColours
{
    QColor panel;       // background of the charts
    QColor text;        // titles, axis labels, legend
    QColor axis;        // axis lines
    QColor grid;        // grid lines (no meaning of their own: fainter)
    QColor line;        // the balance line and its points
    QColor deposits;    // deposit bars
    QColor withdrawals; // withdrawal bars

    static constexpr double MinimumContrast = 4.5;

    [[nodiscard]] static ChartColours fromPalette(const QPalette &palette);

    // The contrast ratio of two colours, from 1 (the same) to 21 (black and white), after the
    // relative luminance of sRGB colours used by accessibility guidelines.
    [[nodiscard]] static double contrast(const QColor &a, const QColor &b);
    // The colour itself when it stands out enough from the background; else the nearest colour of
    // its hue that does, towards black on a light background and towards white on a dark one.
    [[nodiscard]] static QColor standingOut(const QColor &colour, const QColor &background,
                                            double ratio = MinimumContrast);
};

} // namespace velmora::accountbook
