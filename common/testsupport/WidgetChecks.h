#pragma once
// What a user sees: windows rendered to PNG files, and captions that their control cuts off
// (CaptionChecks.h).
#include "CaptionChecks.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QWidget;

namespace velmora::test {

// Renders the widget (offscreen) into <build>/screenshots/<name>.png; returns the file's path.
QString saveScreenshot(QWidget *widget, const QString &name);

// The captioned controls under the widget (buttons, check boxes, option buttons, frames) whose
// accessible name is not their caption without its access-key marker, each as
// "objectName: accessible name".
[[nodiscard]] QStringList accessibleNamesOtherThanCaptions(QWidget *root);

// The enabled menu titles of the window's menu bar whose Alt+letter does not open their menu (a control
// of the window takes or shares the key); the window must be shown and active.
[[nodiscard]] QStringList menusNotOpenedByTheirAccessKey(QWidget *window);

// The controls under the widget (but plain labels, which draw no box) that lie on or across the
// border of the frame (group box) holding them, as the style draws that border, each as "objectName".
[[nodiscard]] QStringList controlsOnTheirFrameBorder(QWidget *root);

// A desktop whose default font has that many points, on a screen whose free area is that large (an
// empty size: a screen large enough for any window).
struct DesktopFont
{
    double points;
    QSize screen;
    [[nodiscard]] std::string name() const;
};

// The desktops every window is checked on: the designed font, the larger sizes users choose, and the
// largest one on the smallest screen the suite fits.
[[nodiscard]] const std::vector<DesktopFont> &desktopFonts();

// While it lives, windows are built as the programs build them on that desktop: the interface scale
// and the application font follow the desktop's font. The designed scale and font come back after.
class DesktopFontScope
{
public:
    explicit DesktopFontScope(const DesktopFont &font);
    ~DesktopFontScope();
    DesktopFontScope(const DesktopFontScope &) = delete;
    DesktopFontScope &operator=(const DesktopFontScope &) = delete;
};

// A screenshot's name for that desktop: the name alone at the designed size.
[[nodiscard]] QString screenshotName(const QString &name, const DesktopFont &font);

// Empty when the window, with the room of a window manager's frame round it, fits in the area; else
// what does not fit. An empty area fits everything.
[[nodiscard]] QString windowNotFitting(QWidget *window, QSize area);

} // namespace velmora::test
