#include "InterfaceScale.h"

#include "SuiteFont.h"
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/private/qgenericunixthemes_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>

#include <algorithm>
#include <typeinfo>

namespace velmora {

double scaleForDesktopFont(std::optional<double> fontPoints, QSize availableArea)
{
    if (!fontPoints || !(*fontPoints > 0))
        return 1.0;
    double scale = *fontPoints / DesignedFontPoints;
    if (availableArea.isValid() && !availableArea.isEmpty()) {
        const double widest = (availableArea.width() - WindowFrameWidth) * TwipsPerPixel / LargestWindowWidthTwips;
        const double tallest =
            (availableArea.height() - WindowFrameHeight) * TwipsPerPixel / LargestWindowHeightTwips;
        scale = std::min({scale, widest, tallest});
    }
    return std::max(1.0, scale);
}

std::optional<double> desktopFontPoints()
{
    // The platforms without a desktop (offscreen, minimal) have themes of their own, which hand out
    // a built-in font too.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return std::nullopt;
    const QPlatformTheme *theme = QGuiApplicationPrivate::platformTheme();
    if (!theme)
        return std::nullopt;
    // Qt's generic theme, used where no desktop is recognised, hands out a built-in font that no
    // user chose.
    if (typeid(*theme) == typeid(QGenericUnixTheme))
        return std::nullopt;
    const QFont *font = theme->font(QPlatformTheme::SystemFont);
    if (!font)
        return std::nullopt;
    if (font->pointSizeF() > 0)
        return font->pointSizeF();
    if (font->pixelSize() > 0)
        return font->pixelSize() * 72.0 / 96.0;
    return std::nullopt;
}

void setInterfaceScale(double scale)
{
    detail::g_interfaceScale = std::max(1.0, scale);
}

void applyDesktopFontScale()
{
    QSize area;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry().size();
    setInterfaceScale(scaleForDesktopFont(desktopFontPoints(), area));
}

} // namespace velmora
