/*
 * Scales a picture's size to fit the picture box, keeping its proportions.
 */
#include "FitPicture.h"

namespace velmora::jacket {

QSizeF FitPicture(const QSizeF &picture)
{
    const double width = picture.width();
    const double height = picture.height();
    // The negated tests also catch NaN.
    if (!(width > 0) || !(height > 0))
        return {PictureBoxWidth, PictureBoxHeight};
    // For example, 200×100 gives 5310 > 1695, so the result is 1695×847.5.
    if (width / height * PictureBoxHeight > PictureBoxWidth)
        return {PictureBoxWidth, PictureBoxWidth * height / width};
    return {PictureBoxHeight * width / height, PictureBoxHeight};
}

} // namespace velmora::jacket
