// Small drawing helpers shared by the icons and the pictures. Coordinates are device pixels;
// a rectangle on whole pixels gives crisp one-pixel outlines with framedRect and framedEllipse.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace paint {

// A transparent canvas.
[[nodiscard]] QImage canvas(int width, int height);
// Antialiasing on, for shapes and for scaled images.
void prepare(QPainter &p);

[[nodiscard]] QColor withAlpha(QColor c, int alpha);
[[nodiscard]] QColor mix(const QColor &a, const QColor &b, double t);
[[nodiscard]] QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom);
[[nodiscard]] QLinearGradient horizontal(const QRectF &r, const QColor &left, const QColor &right);
// From the top-left corner (light) to the bottom-right corner (shade).
[[nodiscard]] QLinearGradient diagonal(const QRectF &r, const QColor &light, const QColor &shade);

// The rectangle filled with `edge`, then shrunk by `border` and filled with `fill`.
void framedRect(QPainter &p, const QRectF &r, const QBrush &edge, const QBrush &fill, double radius = 0,
                double border = 1);
void framedEllipse(QPainter &p, const QRectF &r, const QBrush &edge, const QBrush &fill, double border = 1);
// The path filled, then outlined by a pen of `width` centred on it.
void framedPath(QPainter &p, const QPainterPath &path, const QColor &edge, const QBrush &fill,
                double width = 1);
void line(QPainter &p, QPointF a, QPointF b, const QColor &c, double width,
          Qt::PenCapStyle cap = Qt::FlatCap);
// One-pixel-wide runs on the pixel grid.
void hline(QPainter &p, int x, int y, int length, const QColor &c);
void vline(QPainter &p, int x, int y, int length, const QColor &c);
void dot(QPainter &p, int x, int y, const QColor &c);

// A soft shadow under the image's opaque parts, `dy` pixels lower.
[[nodiscard]] QImage withShadow(const QImage &src, int dy, int blur, double opacity);

// The suite's typeface at a pixel size.
[[nodiscard]] QFont font(double pixelSize, bool bold = false);

} // namespace paint
