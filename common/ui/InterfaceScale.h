#pragma once
// The interface scale: how much larger than designed the user's desktop wants text, and with it
// every window (Twips.h). The desktop's default font size divided by the designed 8.25 points,
// never below 1, and capped so that the suite's largest window still fits the screen's free area.
// Where no desktop theme configures a font (a bare window manager, the offscreen platform), the
// scale is 1 and every window keeps its designed size.
#include <QSize>
#include <optional>

namespace velmora {

// The suite's largest window in twips (client area and menu bar), and the room the window manager's
// frame takes around it in pixels, whatever the scale.
inline constexpr double LargestWindowWidthTwips = 9600;
inline constexpr double LargestWindowHeightTwips = 7125;
inline constexpr int WindowFrameWidth = 16;
inline constexpr int WindowFrameHeight = 40;

// The scale for a desktop font of that many points on a screen whose free area is that large
// (logical pixels; an empty size means the screen is unknown and sets no cap).
[[nodiscard]] double scaleForDesktopFont(std::optional<double> fontPoints, QSize availableArea);

// The size in points of the font the desktop's theme gives programs, or nothing when no desktop
// theme gives one. Needs the application object.
[[nodiscard]] std::optional<double> desktopFontPoints();

// Sets the scale every window, font and measure is built at; done once, before the first window.
void setInterfaceScale(double scale);

// Reads the desktop's font and the primary screen, then sets the scale from them.
void applyDesktopFontScale();

} // namespace velmora
