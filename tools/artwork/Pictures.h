// The suite's pictures, each drawn at twice its logical size for high-density screens: windows
// show them with a device pixel ratio of 2.
#pragma once

#include <QImage>

namespace pictures {

inline constexpr int scale = 2;

// Header banner of the module windows: 1000 × 75 logical pixels, everything that matters in the
// left 400; windows crop it on the right.
[[nodiscard]] QImage banner();

// Splash window: 640 × 256 logical pixels; the bottom band, on which the window writes its
// loading message in white, stays plain.
[[nodiscard]] QImage splash();

// The logo: the emblem alone, 36 × 36 logical pixels, on a transparent ground.
[[nodiscard]] QImage logo();

// Etched separator line: 64 × 2 logical pixels, stretched by the windows.
[[nodiscard]] QImage separator();

} // namespace pictures
