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
};

} // namespace velmora::accountbook
