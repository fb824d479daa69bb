/*
 * Implements the paint helpers: transparent premultiplied canvases, colour and gradient builders,
 * shapes framed by painting an edge shape and then a smaller fill over it, whole-pixel runs, and a
 * drop shadow made from a shifted, blurred copy of an image's alpha. Each helper that sets a pen
 * or brush saves and restores the painter first, so the caller's state is the same after the call.
 */
#include "Painting.h"

#include <QPen>

#include <algorithm>
#include <vector>

namespace paint {

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    // Each channel, alpha included, moves a fraction t of the way from a to b and rounds to
    // nearest: red 0 to 255 at t = 0.5 gives 127.5 + 0.5, so 128. A t outside 0..1 is not clamped
    // here.
    auto m = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()),
                  m(a.alpha(), b.alpha()));
}

QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QLinearGradient horizontal(const QRectF &r, const QColor &left, const QColor &right)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, left);
    g.setColorAt(1, right);
    return g;
}

QLinearGradient diagonal(const QRectF &r, const QColor &light, const QColor &shade)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, light);
    g.setColorAt(1, shade);
    return g;
}

void framedRect(QPainter &p, const QRectF &r, const QBrush &edge, const QBrush &fill, double radius,
                double border)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    // Edge first, fill second: the fill covers all but a border-wide band of the edge, and that
    // band becomes the outline without any pen.
    if (radius > 0)
        p.drawRoundedRect(r, radius, radius);
    else
        p.drawRect(r);
    p.setBrush(fill);
    const QRectF inner = r.adjusted(border, border, -border, -border);
    // The inner radius shrinks by the border so both curves share a centre: radius 4 with border 1
    // gives an inner radius of 3, while radius 1 with border 1 leaves square inner corners.
    if (radius > border)
        p.drawRoundedRect(inner, radius - border, radius - border);
    else
        p.drawRect(inner);
    p.restore();
}

void framedEllipse(QPainter &p, const QRectF &r, const QBrush &edge, const QBrush &fill, double border)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    p.drawEllipse(r);
    p.setBrush(fill);
    p.drawEllipse(r.adjusted(border, border, -border, -border));
    p.restore();
}

void framedPath(QPainter &p, const QPainterPath &path, const QColor &edge, const QBrush &fill, double width)
{
    p.save();
    p.setBrush(fill);
    QPen pen(edge, width);
    pen.setJoinStyle(Qt::RoundJoin);
    // QPen treats width 0 as a cosmetic one-pixel pen, so width 0 is turned into no pen at all.
    p.setPen(width > 0 ? pen : QPen(Qt::NoPen));
    p.drawPath(path);
    p.restore();
}

void line(QPainter &p, QPointF a, QPointF b, const QColor &c, double width, Qt::PenCapStyle cap)
{
    p.save();
    QPen pen(c, width);
    pen.setCapStyle(cap);
    p.setPen(pen);
    p.drawLine(a, b);
    p.restore();
}

void hline(QPainter &p, int x, int y, int length, const QColor &c) { p.fillRect(QRect(x, y, length, 1), c); }
void vline(QPainter &p, int x, int y, int length, const QColor &c) { p.fillRect(QRect(x, y, 1, length), c); }
void dot(QPainter &p, int x, int y, const QColor &c) { p.fillRect(QRect(x, y, 1, 1), c); }

namespace {

// One pass of a box blur over the rows (or, transposed, the columns) of an alpha map.
void boxBlur(std::vector<int> &a, int w, int h, int radius, bool rows)
{
    const int n = rows ? w : h;
    const int lines = rows ? h : w;
    std::vector<int> src(n);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> int & { return rows ? a[l * w + i] : a[i * w + l]; };
        // The line is copied first so that every average reads unblurred neighbours rather than
        // values this pass has already changed.
        for (int i = 0; i < n; ++i)
            src[i] = at(i);
        for (int i = 0; i < n; ++i) {
            int sum = 0;
            for (int j = i - radius; j <= i + radius; ++j)
                sum += (j >= 0 && j < n) ? src[j] : 0;
            at(i) = sum / (2 * radius + 1);
        }
    }
}

} // namespace

QImage withShadow(const QImage &src, int dy, int blur, double opacity)
{
    const QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width();
    const int h = img.height();
    std::vector<int> a(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        // Row y takes the alpha of source row y − dy: with dy 3 the shadow starts three rows
        // lower. Rows whose source lies outside stay transparent, and anything pushed past the
        // bottom is lost, since the output keeps the input's size.
        const int sy = y - dy;
        if (sy < 0 || sy >= h)
            continue;
        const QRgb *row = reinterpret_cast<const QRgb *>(img.constScanLine(sy));
        for (int x = 0; x < w; ++x)
            a[y * w + x] = qAlpha(row[x]);
    }
    if (blur > 0) {
        // A horizontal pass followed by a vertical one gives a square box blur.
        boxBlur(a, w, h, blur, true);
        boxBlur(a, w, h, blur, false);
    }
    QImage out = canvas(w, h);
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Opacity scales the blurred alpha, e.g. 200 × 0.4 gives 80. The colour is
            // pal::slate950's, premultiplied because the canvas is.
            const int alpha = std::clamp(static_cast<int>(a[y * w + x] * opacity + 0.5), 0, 255);
            row[x] = qPremultiply(qRgba(0x10, 0x1D, 0x2E, alpha));
        }
    }
    QPainter p(&out);
    // The original is drawn over the shadow with the painter's default source-over blending.
    p.drawImage(0, 0, img);
    return out;
}

QFont font(double pixelSize, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // The pixel size rounds to the nearest whole pixel: 10.6 becomes 11.
    f.setPixelSize(static_cast<int>(pixelSize + 0.5));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace paint
