#pragma once
// Text colours that stay readable on the desktop's background: the contrast ratio of two colours
// (the formula of the Web Content Accessibility Guidelines, from 1 to 21), and a colour moved in
// lightness, its hue and saturation kept, just far enough from its background to reach a ratio.
#include <QColor>

namespace velmora {

// The ratio of readable text in a normal size.
inline constexpr double ReadableContrast = 4.5;

// (L1 + 0.05) / (L2 + 0.05), L1 the relative luminance of the lighter colour; alpha is ignored.
[[nodiscard]] double contrastRatio(const QColor &first, const QColor &second);

// colour itself when it reaches minimum against background; otherwise the colour of the same hue
// and saturation nearest in lightness that reaches it, lighter on a dark background and darker on a
// light one (the other way when that way cannot reach it); black or white, whichever contrasts
// most, when no lightness reaches it.
[[nodiscard]] QColor readableColour(const QColor &colour, const QColor &background,
                                    double minimum = ReadableContrast);

} // namespace velmora
