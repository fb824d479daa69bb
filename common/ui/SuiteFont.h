#pragma once
// The one font of the suite's windows: a metric-compatible sans-serif at 8.25 points, whose widths
// fit the designed control sizes.
#include <QFont>

namespace velmora {

[[nodiscard]] inline QFont suiteFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    return font;
}

} // namespace velmora
