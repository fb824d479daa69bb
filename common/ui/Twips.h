#pragma once
// Window and control geometry is designed in twips, 1/1440 inch: 15 twips make one pixel at 96 dots
// per inch. Qt's logical pixels are 96-dpi pixels; on a HiDPI screen Qt scales them itself, so a
// twip is 1/15 of a logical pixel here, times the interface scale.
//
// The interface scale follows the desktop's font: a user who reads at 12 points instead of the
// designed 8.25 gets every window, font and measure 12/8.25 times larger (InterfaceScale.h sets it
// once at start, before any window is built). It is 1 where the desktop sets no font.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace velmora {

inline constexpr double TwipsPerPixel = 15.0;

namespace detail {
inline double g_interfaceScale = 1.0;
}

// The factor every designed measure is multiplied by (1 unless the desktop's font is larger).
[[nodiscard]] inline double interfaceScale()
{
    return detail::g_interfaceScale;
}

[[nodiscard]] inline int twips(double value)
{
    return static_cast<int>(std::lround(value * detail::g_interfaceScale / TwipsPerPixel));
}
[[nodiscard]] inline QSize twipsSize(double width, double height)
{
    return {twips(width), twips(height)};
}
[[nodiscard]] inline QRect twipsRect(double left, double top, double width, double height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}
[[nodiscard]] inline double pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel / detail::g_interfaceScale;
}
// A measure designed in pixels at the designed font size (an icon, a margin), at today's scale.
[[nodiscard]] inline int scaledPixels(double designed)
{
    return static_cast<int>(std::lround(designed * detail::g_interfaceScale));
}

} // namespace velmora
