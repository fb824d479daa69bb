#pragma once
// The one font of the suite's windows: a metric-compatible sans-serif whose widths fit the designed
// control sizes, at 8.25 points times the interface scale (the desktop's font size, see Twips.h).
#include "Twips.h"

#include <QFont>

namespace velmora {

inline constexpr double DesignedFontPoints = 8.25;

[[nodiscard]] inline QFont suiteFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(DesignedFontPoints * interfaceScale());
    return font;
}

} // namespace velmora
