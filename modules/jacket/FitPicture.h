#pragma once
// The size of the picture box for a picture: at most 1695 twips wide and 2655 high, the picture's
// proportions kept. A picture relatively wider than the box (every landscape or square one) takes
// the whole width, any other the whole height.
#include <QSizeF>

namespace velmora::jacket {

inline constexpr double PictureBoxWidth = 1695;
inline constexpr double PictureBoxHeight = 2655;

// The box in twips for a picture of that width and height (in any one unit); the whole box for an
// empty picture.
[[nodiscard]] QSizeF FitPicture(const QSizeF &picture);

} // namespace velmora::jacket
