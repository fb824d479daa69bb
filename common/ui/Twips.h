#pragma once
// Window and control geometry is designed in twips, 1/1440 inch: 15 twips make one pixel at 96 dots
// per inch. Qt's logical pixels are 96-dpi pixels; on a HiDPI screen Qt scales them itself, so a
// twip is always 1/15 of a logical pixel here.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace velmora {

inline constexpr double TwipsPerPixel = 15.0;

[[nodiscard]] inline int twips(double value)
{
    return static_cast<int>(std::lround(value / TwipsPerPixel));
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
    return pixels * TwipsPerPixel;
}

} // namespace velmora
