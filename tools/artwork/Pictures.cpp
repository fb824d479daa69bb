#include "Pictures.h"

#include "Emblem.h"
#include "Painting.h"
#include "Palette.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <cstdint>

namespace pictures {

namespace {

QImage logicalCanvas(int width, int height)
{
    return paint::canvas(width * scale, height * scale);
}

// Text with a soft dark shadow one logical pixel below it.
void shadowedText(QPainter &p, QPointF baseline, const QString &text, const QFont &font, const QColor &colour)
{
    p.setFont(font);
    p.setPen(paint::withAlpha(pal::slate950, 140));
    p.drawText(baseline + QPointF(0, 1), text);
    p.setPen(colour);
    p.drawText(baseline, text);
}

// The suite's name as a word mark: "Velmora" light, "Kestrel" bold.
double wordMark(QPainter &p, QPointF baseline, double size, const QColor &first, const QColor &second)
{
    const QFont regular = paint::font(size);
    const QFont bold = paint::font(size, true);
    const QString velmora = QStringLiteral("Velmora ");
    shadowedText(p, baseline, velmora, regular, first);
    const double x = baseline.x() + QFontMetricsF(regular).horizontalAdvance(velmora);
    shadowedText(p, QPointF(x, baseline.y()), QStringLiteral("Kestrel"), bold, second);
    return x + QFontMetricsF(bold).horizontalAdvance(QStringLiteral("Kestrel"));
}

// A gentle ridge line across the splash: a smooth curve through the given heights.
QPainterPath ridge(double width, double bottom, std::initializer_list<double> heights)
{
    const QList<double> h(heights);
    QPainterPath path(QPointF(0, bottom));
    path.lineTo(0, h[0]);
    const double step = width / (h.size() - 1);
    for (qsizetype i = 1; i < h.size(); ++i) {
        const double x0 = step * (i - 1);
        const double x1 = step * i;
        path.cubicTo(x0 + step / 2, h[i - 1], x1 - step / 2, h[i], x1, h[i]);
    }
    path.lineTo(width, bottom);
    path.closeSubpath();
    return path;
}

} // namespace

QImage banner()
{
    constexpr double W = 1000, H = 75;
    QImage image = logicalCanvas(1000, 75);
    QPainter p(&image);
    paint::prepare(p);
    p.scale(scale, scale);

    QLinearGradient sky(0, 0, W, 0);
    sky.setColorAt(0, pal::slate800);
    sky.setColorAt(0.4, pal::slate700);
    sky.setColorAt(1, pal::slate600);
    p.fillRect(QRectF(0, 0, W, H), sky);
    p.fillRect(QRectF(0, 0, W, H / 2), paint::vertical(QRectF(0, 0, W, H / 2), paint::withAlpha(Qt::white, 22),
                                                       paint::withAlpha(Qt::white, 0)));
    // A glow behind the emblem.
    QRadialGradient glow(QPointF(40, 38), 90);
    glow.setColorAt(0, paint::withAlpha(pal::slate400, 110));
    glow.setColorAt(1, paint::withAlpha(pal::slate400, 0));
    p.fillRect(QRectF(0, 0, 200, H), glow);
    // Faint air currents sweeping up behind the name, fading out before the crop zone.
    for (int i = 0; i < 4; ++i) {
        QPainterPath air;
        air.moveTo(150 + 26 * i, H + 2);
        air.cubicTo(260 + 22 * i, 52 - 6 * i, 330 + 14 * i, 22 - 4 * i, 420 + 10 * i, -2);
        QLinearGradient fade(150, 0, 430, 0);
        fade.setColorAt(0, paint::withAlpha(Qt::white, 0));
        fade.setColorAt(0.6, paint::withAlpha(Qt::white, 20 - 3 * i));
        fade.setColorAt(1, paint::withAlpha(Qt::white, 0));
        p.setPen(QPen(QBrush(fade), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(air);
    }
    p.fillRect(QRectF(0, 0, W, 0.5), paint::withAlpha(Qt::white, 40));
    // The accent line along the bottom edge, warm on the left and calming to the right.
    QLinearGradient accent(0, 0, W, 0);
    accent.setColorAt(0, pal::rust500);
    accent.setColorAt(0.3, pal::amber400);
    accent.setColorAt(0.9, paint::withAlpha(pal::amber400, 0));
    p.fillRect(QRectF(0, H - 2, W, 2), accent);

    emblem::drawEmblem(p, QRectF(12, 8, 57, 57));
    const double end = wordMark(p, QPointF(82, 39), 27, Qt::white, Qt::white);
    Q_UNUSED(end);
    p.setFont(paint::font(12));
    p.setPen(pal::amber300);
    p.drawText(QPointF(83.5, 58), QStringLiteral("Utilitaires pour votre bureau"));
    return image;
}

QImage splash()
{
    constexpr double W = 640, H = 256, ground = 226;
    QImage image = logicalCanvas(640, 256);
    QPainter p(&image);
    paint::prepare(p);
    p.scale(scale, scale);

    // Dusk: night slate above, warming towards the horizon behind the bird.
    QLinearGradient sky(0, 0, 0, ground);
    sky.setColorAt(0, pal::slate950);
    sky.setColorAt(0.55, pal::slate700);
    sky.setColorAt(1, pal::slate500);
    p.fillRect(QRectF(0, 0, W, ground), sky);
    QRadialGradient dusk(QPointF(505, 250), 300);
    dusk.setColorAt(0, paint::withAlpha(pal::amber300, 255));
    dusk.setColorAt(0.22, paint::withAlpha(pal::amber400, 190));
    dusk.setColorAt(0.5, paint::withAlpha(pal::rust500, 70));
    dusk.setColorAt(1, paint::withAlpha(pal::rust500, 0));
    p.fillRect(QRectF(0, 0, W, ground), dusk);

    // A few stars in the upper sky, placed by a fixed sequence so that each run draws the same.
    std::uint32_t seed = 20261212;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 38; ++i) {
        const double x = next() * W;
        const double y = next() * 110;
        const double size = 0.35 + next() * 0.55;
        const int alpha = static_cast<int>(60 + 150 * next() * (1 - y / 130) * (x < 360 ? 1 : 0.5));
        p.setBrush(paint::withAlpha(pal::slate100, alpha));
        p.drawEllipse(QPointF(x, y), size, size);
    }

    // Hills: a far ridge in mist, a near ridge that becomes the ground.
    p.setBrush(paint::withAlpha(pal::slate600, 200));
    p.drawPath(ridge(W, ground + 1, {196, 184, 198, 188, 176, 192, 186, 200}));
    p.setBrush(pal::slate800);
    p.drawPath(ridge(W, ground + 1, {214, 205, 211, 200, 212, 207, 215}));
    p.fillRect(QRectF(0, ground, W, H - ground), pal::slate950);
    p.fillRect(QRectF(0, ground, W, 0.5), paint::withAlpha(pal::amber300, 70));

    // The kestrel hovering against the glow, with a halo of light.
    QRadialGradient halo(QPointF(505, 112), 110);
    halo.setColorAt(0, paint::withAlpha(pal::amber300, 60));
    halo.setColorAt(1, paint::withAlpha(pal::amber200, 0));
    p.setBrush(halo);
    p.drawEllipse(QPointF(505, 112), 110, 110);
    p.save();
    p.translate(505, 112);
    p.rotate(-6);
    const QRectF bird(-100, -100, 200, 200);
    emblem::drawSilhouette(p, bird.translated(2, 4), paint::withAlpha(pal::slate950, 90));
    emblem::drawKestrel(p, bird, 1.2);
    p.restore();

    // The name, a rule and the line under it.
    wordMark(p, QPointF(38, 104), 46, Qt::white, pal::amber300);
    QLinearGradient rule(38, 0, 300, 0);
    rule.setColorAt(0, pal::amber400);
    rule.setColorAt(1, paint::withAlpha(pal::amber400, 0));
    p.fillRect(QRectF(40, 118, 262, 1.5), rule);
    p.setFont(paint::font(16));
    p.setPen(pal::slate100);
    p.drawText(QPointF(40, 142), QStringLiteral("Dix-sept utilitaires pour votre bureau"));
    return image;
}

QImage logo()
{
    QImage image = logicalCanvas(36, 36);
    QPainter p(&image);
    emblem::drawEmblem(p, QRectF(1, 1, 70, 70));
    return image;
}

QImage separator()
{
    QImage image = logicalCanvas(64, 2);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 64 * scale, scale), pal::etchDark);
    p.fillRect(QRect(0, scale, 64 * scale, scale), pal::etchLight);
    return image;
}

} // namespace pictures
