/*
 * Draws the kestrel emblem from one outline defined in a 100 × 100 unit box. body() traces the
 * right half from the nape as cubic segments, then walks the same segments backwards, mirrored
 * about x = 50, to close the shape. kestrelOutline() unites that body with the head ellipse and
 * the beak. drawKestrel, drawSilhouette and drawEmblem all map the outline onto a target rectangle
 * through boxTransform, which scales width and height separately. drawKestrel adds plumage
 * gradients and markings that depend on the bird's width. drawEmblem sizes a disc from the shorter
 * side of its rectangle and places the bird inside it.
 */
#include "Emblem.h"

#include "Painting.h"
#include "Palette.h"

#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <iterator>

namespace emblem {

namespace {

// The body's right half as cubic segments, from the nape down to the tail's middle; the left half
// mirrors it. The head, turned to the left in profile, is added over the neck.
struct Segment {
    // Each segment starts where the previous one ended, or at the nape for the first one. c1 and
    // c2 are its control points.
    QPointF c1, c2, end;
};
// The nape lies on the axis x = 50. Mirroring it returns the same point, so the two halves join
// there.
constexpr QPointF nape(50, 30);
// The last segment ends at (50, 81), which is also on the axis. The mirrored walk therefore begins
// exactly where the right half stops.
const Segment rightHalf[] = {
    {{52.5, 30}, {54, 31}, {54.4, 33.5}},   // neck
    {{60, 31.5}, {67, 29}, {76, 28.5}},     // shoulder to wrist
    {{84, 28}, {92, 26}, {99, 21}},         // leading edge to the tip
    {{96, 28}, {91, 33.5}, {85, 37.5}},     // primaries
    {{85, 40}, {82, 39.5}, {80, 40.5}},     // last primary's notch
    {{73, 43.5}, {65, 44.5}, {59.5, 46}},   // secondaries
    {{59, 50}, {57.5, 54}, {55.6, 57}},     // flank
    {{58.2, 64}, {61, 71}, {63, 77.5}},     // tail's edge
    {{59, 80.5}, {54, 81}, {50, 81}},       // tail's tip
};
const QRectF head(45.3, 20.6, 10.4, 11.4);
const QPointF eye(48.9, 25.4);

// Reflects a point about x = 50. For example, the wing tip (99, 21) becomes (1, 21).
QPointF mirrored(QPointF q) { return {100 - q.x(), q.y()}; }

QPainterPath body()
{
    QPainterPath path(nape);
    for (const Segment &s : rightHalf)
        path.cubicTo(s.c1, s.c2, s.end);
    const int n = static_cast<int>(std::size(rightHalf));
    // To trace the left side from the tail back to the nape, each segment is walked in reverse.
    // Its two control points swap order, and it ends at the segment's own start point. For the
    // tail's tip segment this gives controls (46, 81) and (41, 80.5), ending at (37, 77.5).
    for (int i = n - 1; i >= 0; --i) {
        const QPointF from = i > 0 ? rightHalf[i - 1].end : nape;
        path.cubicTo(mirrored(rightHalf[i].c2), mirrored(rightHalf[i].c1), mirrored(from));
    }
    // The walk already ends on the nape; closing makes the subpath a closed shape for the union.
    path.closeSubpath();
    return path;
}

// The hooked beak, pointing left from the front of the head.
QPainterPath beak()
{
    QPainterPath path(QPointF(46.6, 23.6));
    path.cubicTo(44.2, 23.6, 42.2, 25.6, 41.9, 29.2);
    path.cubicTo(43.2, 28, 45, 28.5, 47, 29.6);
    path.closeSubpath();
    return path;
}

// Translates and then scales, so a point maps to (left + x·w/100, top + y·h/100). For example,
// with box (10, 20, 50, 50), the point (100, 0) goes to (60, 20).
QTransform boxTransform(const QRectF &box)
{
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / 100.0, box.height() / 100.0);
    return t;
}

} // namespace

QPainterPath kestrelOutline()
{
    QPainterPath outline = body();
    QPainterPath h;
    h.addEllipse(head);
    // Uniting the shapes and then simplifying merges the overlapping head, beak and body into one
    // outline with no inner edges. A single stroke of it then follows only the outer edge.
    outline = outline.united(h).united(beak());
    return outline.simplified();
}

void drawKestrel(QPainter &p, const QRectF &box, double edge)
{
    const QTransform t = boxTransform(box);
    const QPainterPath bird = t.map(kestrelOutline());

    // The plumage gradient is centred at (50, 40) in box units, and its radius is 0.52 of the box
    // width. At a width of 100 the radius is 52 pixels.
    QRadialGradient plumage(t.map(QPointF(50, 40)), box.width() * 0.52);
    plumage.setColorAt(0.0, pal::amber300);
    plumage.setColorAt(0.35, pal::amber400);
    plumage.setColorAt(0.75, pal::rust500);
    plumage.setColorAt(1.0, pal::rust600);

    p.save();
    paint::prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(plumage);
    p.drawPath(bird);

    if (box.width() >= 40) {
        // Clipping to the bird keeps the markings inside the outline. The wing-tip ellipses reach
        // from x 86 to 112 and from −12 to 14, which is past the box on both sides.
        p.setClipPath(bird);
        // Dark wing tips and the dark band across the tail.
        p.setBrush(paint::withAlpha(pal::slate900, 150));
        QPainterPath tips;
        tips.addEllipse(t.mapRect(QRectF(86, 8, 26, 26)));
        tips.addEllipse(t.mapRect(QRectF(-12, 8, 26, 26)));
        p.drawPath(tips);
        p.setBrush(paint::withAlpha(pal::slate900, 170));
        p.drawRect(t.mapRect(QRectF(30, 72.5, 40, 3.5)));
        // Covert lines along the wings on large birds.
        if (box.width() >= 100) {
            // The covert line width is box width / 160. At 160 pixels wide it is one pixel.
            QPen covert(paint::withAlpha(pal::rust600, 110), box.width() / 160.0);
            covert.setCapStyle(Qt::RoundCap);
            p.setPen(covert);
            p.setBrush(Qt::NoBrush);
            for (bool left : {false, true}) {
                QPainterPath line(QPointF(58, 40.5));
                line.cubicTo(66, 38.5, 76, 36.5, 86, 33);
                if (left)
                    line = QTransform(-1, 0, 0, 1, 100, 0).map(line);
                p.drawPath(t.map(line));
            }
            // Clearing the pen keeps the head, eye and beak fills that follow unstroked.
            p.setPen(Qt::NoPen);
        }
        // The blue-grey head of the male bird with its dark eye and moustache, the slate beak.
        p.setBrush(paint::withAlpha(pal::slate500, 160));
        p.drawEllipse(t.mapRect(head));
        p.setBrush(paint::withAlpha(pal::amber200, 235));
        p.drawEllipse(t.mapRect(QRectF(eye.x() - 2.4, eye.y() + 0.6, 6.2, 5.6)));
        p.setBrush(paint::withAlpha(pal::slate700, 230));
        p.drawPath(t.map(beak()));
        QPainterPath moustache(QPointF(eye.x() - 0.2, eye.y() + 1));
        moustache.cubicTo(eye.x() - 1.2, eye.y() + 2.5, eye.x() - 1.4, eye.y() + 4.5, eye.x() - 0.6, eye.y() + 6);
        moustache.cubicTo(eye.x() + 0.3, eye.y() + 4.5, eye.x() + 0.6, eye.y() + 2.5, eye.x() - 0.2, eye.y() + 1);
        p.setBrush(paint::withAlpha(pal::slate950, 200));
        p.drawPath(t.map(moustache));
        p.setBrush(pal::slate950);
        // The pupil's radius is 1.2% of the box. At 100 pixels that is 1.2 pixels, and the white
        // glint beside it is 0.35.
        p.drawEllipse(t.map(eye), box.width() * 0.012, box.height() * 0.012);
        p.setBrush(paint::withAlpha(Qt::white, 200));
        p.drawEllipse(t.map(eye - QPointF(0.35, 0.35)), box.width() * 0.0035, box.height() * 0.0035);
        QRadialGradient breast(t.map(QPointF(50, 42)), box.width() * 0.08);
        breast.setColorAt(0, paint::withAlpha(pal::amber200, 220));
        breast.setColorAt(1, paint::withAlpha(pal::amber200, 0));
        p.setBrush(breast);
        p.drawEllipse(t.mapRect(QRectF(40, 32, 20, 22)));
        // Clipping ends before the edge is stroked. The pen is centred on the path, and under the
        // clip the outer half of its width would be cut away.
        p.setClipping(false);
    }
    if (edge > 0) {
        QPen pen(pal::rust800, edge);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(bird);
    }
    p.restore();
}

// Uses the same outline and mapping as drawKestrel, with no gradient, markings or edge.
void drawSilhouette(QPainter &p, const QRectF &box, const QBrush &brush)
{
    p.save();
    paint::prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(boxTransform(box).map(kestrelOutline()));
    p.restore();
}

void drawEmblem(QPainter &p, const QRectF &r)
{
    // The disc's diameter is the shorter side of r, and the disc is centred in r. A 64 × 40
    // rectangle gives a 40-pixel disc.
    const double d = std::min(r.width(), r.height());
    const QRectF disc(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    // The rim is d / 36, but at least 1. This gives 1 pixel at d = 16 or 36, and 2 at d = 72.
    const double rim = std::max(1.0, d / 36.0);

    p.save();
    paint::prepare(p);
    QRadialGradient sky(disc.center().x(), disc.top() + d * 0.3, d * 0.75);
    sky.setColorAt(0, pal::slate500);
    sky.setColorAt(0.6, pal::slate700);
    sky.setColorAt(1, pal::slate800);
    paint::framedEllipse(p, disc, pal::slate950, sky, rim);
    // A thin amber ring inside the rim, and a faint highlight on the upper half.
    if (d >= 24) {
        const double inset = rim + d * 0.045;
        p.setPen(QPen(paint::withAlpha(pal::amber400, 200), std::max(1.0, d / 48.0)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disc.adjusted(inset, inset, -inset, -inset));
    }
    // Above 24 pixels the bird is kept 11% of d from the disc's edge, and below that only 2%. The
    // bird is also raised by 1% of d.
    const double margin = d >= 24 ? d * 0.11 : d * 0.02;
    const QRectF bird = disc.adjusted(margin, margin, -margin, -margin).translated(0, -d * 0.01);
    // The bird's width is 0.78·d from 24 pixels up. drawKestrel's markings therefore start at
    // about d = 52, since 40 / 0.78 is about 51.3. The edge width is d / 64, but at least 0.75: a
    // disc of 64 gets 1 pixel. Below 24 pixels there is no edge.
    drawKestrel(p, bird, d >= 24 ? std::max(0.75, d / 64.0) : 0);
    p.restore();
}

} // namespace emblem
