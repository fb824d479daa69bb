// Icon files: the icon directory (reserved 0, type 1, count), one 16-byte entry per image, then
// each image as a 32-bit device-independent bitmap with its mask (up to 48 pixels) or as PNG (larger). The first image is the one shown by default.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace ico {

// The bytes of an icon file holding `images` in this order; empty if an image cannot be encoded
// or is larger than 256 pixels.
[[nodiscard]] QByteArray encode(const QList<QImage> &images);

} // namespace ico
