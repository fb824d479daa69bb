#pragma once
// The pictures of the picture box: a cover read from its file for display, and the placeholder
// "Pas d'image" that stands in the box whenever no picture is shown.
//
// A large cover is decoded at a reduced size (its proportions kept), so that a picture of any
// length shows quickly and in little memory; the file itself is never changed.
#include <QImage>
#include <QString>
#include <optional>

namespace velmora::jacket {

class CoverPicture
{
public:
    // The longest side of a decoded cover, in pixels: several times the box, for sharp screens.
    static constexpr int LargestSide = 1024;
    static constexpr int PlaceholderWidth = 110;
    static constexpr int PlaceholderHeight = 150;

    // The picture of the file; nullopt when it cannot be decoded as a picture. fullSize, when given,
    // receives the picture's own size, turned as shown: a reduced picture has only nearly its
    // proportions.
    [[nodiscard]] static std::optional<QImage> load(const QString &path, QSize *fullSize = nullptr);

    // "Pas d'image" in golden letters written diagonally on black, 110 × 150 pixels.
    // density: device pixels per pixel of the picture (the screen's ratio times the interface scale),
    // so that the words stay sharp where the box is shown larger.
    [[nodiscard]] static QImage placeholder(double density = 1.0);
};

} // namespace velmora::jacket
