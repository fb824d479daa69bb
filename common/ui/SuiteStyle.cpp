/*
 * Replaces the two toolbar extension icons with chevrons painted at run time into pixmaps, and
 * hands every other standard icon request to QProxyStyle. Each call paints fresh pixmaps; nothing
 * is cached.
 */
#include "SuiteStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOption>

namespace velmora {

namespace {

// A double chevron pointing right (horizontal overflow) or down (vertical overflow).
QIcon chevronIcon(bool horizontal, const QColor &color)
{
    QIcon icon;
    // Two sizes go into one QIcon, which then picks or scales the closer one for the size a
    // toolbar asks.
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Pen width is a tenth of the size: 1.6 pixels at 16, 3.2 at 32.
        painter.setPen(QPen(color, size / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double s = size;
        // Two chevrons, each 0.22 of the size deep; at 16 pixels the first spans x 3.5 to 7.0 and
        // the second 8.0 to 11.5.
        for (double offset : {0.22, 0.50}) {
            QPainterPath path;
            if (horizontal) {
                path.moveTo(s * offset, s * 0.25);
                path.lineTo(s * (offset + 0.22), s * 0.5);
                path.lineTo(s * offset, s * 0.75);
            } else {
                path.moveTo(s * 0.25, s * offset);
                path.lineTo(s * 0.5, s * (offset + 0.22));
                path.lineTo(s * 0.75, s * offset);
            }
            painter.drawPath(path);
        }
        // The painter must be ended before the pixmap is copied into the icon, or the copy may
        // lack the strokes.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon SuiteStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        // Without a style option, as in a bare standardIcon() call, there is no palette, so a
        // fixed dark grey is used.
        const QColor color = option ? option->palette.color(QPalette::ButtonText) : QColor(0x3c, 0x43, 0x4c);
        return chevronIcon(icon == SP_ToolBarHorizontalExtensionButton, color);
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace velmora
