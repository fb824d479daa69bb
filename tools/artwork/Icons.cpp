/*
 * Draws the program icons with QPainter on a 16-unit grid and turns those drawings into images.
 * Each drawing function takes a painter and a size in pixels, then builds a Grid for that size.
 * Some functions, such as launcher, keyFeeder and dxDiagRun, switch at 16 pixels to a branch with
 * hand-placed whole-pixel coordinates. At larger sizes they scale fractional grid units by size /
 * 16. all() pairs each name with its drawing function in one static list. render() paints an icon
 * onto paint::canvas and adds a shadow that depends on the size. drawDocument and renderDocument
 * place a program's drawing as a badge on a page. Shared helpers build polygons, arrows, gears and
 * a folder.
 */
#include "Icons.h"

#include "Emblem.h"
#include "Painting.h"
#include "Palette.h"

#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <iterator>
#include <numbers>

namespace icons {

namespace {

using paint::dot;
using paint::framedEllipse;
using paint::framedPath;
using paint::framedRect;
using paint::hline;
using paint::vline;

// The drawing grid: 16 units across the icon, one unit per pixel at 16, two at 32, three at 48.
struct Grid {
    // k is the number of pixels per unit: 1 at 16, 2 at 32, 3 at 48 and 1.5 at 24.
    explicit Grid(int s) : size(s), k(s / 16.0) {}
    int size;
    double k;

    [[nodiscard]] QRectF r(double x, double y, double w, double h) const { return {x * k, y * k, w * k, h * k}; }
    [[nodiscard]] QPointF p(double x, double y) const { return {x * k, y * k}; }
    [[nodiscard]] double u(double v) const { return v * k; }
    // Rounds to whole pixels, with halves rounded away from zero. At 48, 3.5 units are 10.5
    // pixels, which becomes 11; at 32 they are exactly 7.
    [[nodiscard]] int px(double v) const { return static_cast<int>(std::lround(v * k)); }
    // Sizes of 16 and below take the pixel-by-pixel branches, and sizes of 48 and up count as
    // large.
    [[nodiscard]] bool small() const { return size <= 16; }
    [[nodiscard]] bool large() const { return size >= 48; }
    // Corner radius: square corners at 16, softened above.
    [[nodiscard]] double round(double units) const { return small() ? 0 : units * k; }
};

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    // The points are joined in the order given. closeSubpath() adds the edge from the last point
    // back to the first.
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// An arrow from `from` to `to` (its tip), with a shaft of `shaft` width and a head of `headWidth`
// by `headLength`.
QPainterPath arrow(QPointF from, QPointF to, double shaft, double headWidth, double headLength)
{
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // The arrow is built lying along +x with its base at the origin. The shaft stops where the
    // head begins, at length − headLength, so the tip lands exactly at `to`.
    QPainterPath local = polygon({{0, -shaft / 2},
                                  {length - headLength, -shaft / 2},
                                  {length - headLength, -headWidth / 2},
                                  {length, 0},
                                  {length - headLength, headWidth / 2},
                                  {length - headLength, shaft / 2},
                                  {0, shaft / 2}});
    // QTransform applies rotation first and translation second, so the arrow is rotated about its
    // base and then moved to `from`. For example, from (4, 11) to (14.5, 0.5) gives a length of
    // about 14.85 at −45°.
    QTransform t;
    t.translate(from.x(), from.y());
    t.rotateRadians(std::atan2(d.y(), d.x()));
    return t.map(local);
}

// A toothed wheel round `c` with a hole in its middle.
QPainterPath gear(QPointF c, double outer, double inner, int teeth, double hole)
{
    QPolygonF poly;
    // For example, eight teeth give a step of 45°. Each tooth then has an 18° tip on the outer
    // radius and a 28.8° base on the inner one.
    const double step = 2 * std::numbers::pi / teeth;
    for (int i = 0; i < teeth; ++i) {
        // The angle is offset by −π/2, so the first tooth points straight up in the y-down frame.
        const double a = i * step - std::numbers::pi / 2;
        auto at = [&](double radius, double angle) {
            return QPointF(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        };
        poly << at(inner, a - step * 0.32) << at(outer, a - step * 0.2) << at(outer, a + step * 0.2)
             << at(inner, a + step * 0.32);
    }
    QPainterPath wheel;
    wheel.addPolygon(poly);
    wheel.closeSubpath();
    QPainterPath middle;
    middle.addEllipse(c, hole, hole);
    // The hole is cut out of the wheel as a whole path, so filling the result leaves it
    // transparent.
    return wheel.subtracted(middle);
}

// A manila folder filling `r` (device pixels, whole numbers): tab, back, then the front panel.
void folder(QPainter &p, const Grid &g, const QRectF &r)
{
    // All three measures are rounded so the folder's edges fall on whole pixels. A 13 × 11 folder
    // has a 5-pixel tab, and both the tab's height and the lift are 2 pixels.
    const double tabW = std::round(r.width() * 0.42);
    const double tabH = std::max(2.0, std::round(r.height() * 0.14));
    const double lift = std::max(2.0, std::round(r.height() * 0.16));
    const QColor back = paint::mix(pal::folder, pal::folderEdge, 0.3);
    // The radius is 0 at 16 pixels. Above that it is 0.6 units, but at least 1 pixel: 1.2 at 32
    // and 1.8 at 48.
    const double radius = g.small() ? 0 : std::max(1.0, g.k * 0.6);
    // The tab is 2 pixels taller than tabH so it reaches under the back. The back is drawn after
    // it, so the back's frame covers the join. The front is drawn last and covers the lower part
    // of both.
    framedRect(p, QRectF(r.left(), r.top(), tabW, tabH + 2), pal::folderEdge, back, radius);
    framedRect(p, QRectF(r.left(), r.top() + tabH, r.width(), r.height() - tabH), pal::folderEdge, back, radius);
    const QRectF front(r.left(), r.top() + tabH + lift, r.width(), r.height() - tabH - lift);
    framedRect(p, front, pal::folderEdge, paint::vertical(front, pal::folderLight, pal::folder), radius);
    // A half-transparent white row one pixel inside the front's top edge, within its frame.
    p.fillRect(QRectF(front.left() + 1, front.top() + 1, front.width() - 2, 1),
               paint::withAlpha(Qt::white, 150));
}

// ---------------------------------------------------------------------------------------------

void launcher(QPainter &p, int size)
{
    const Grid g(size);
    if (g.small()) {
        // The disc, then the bird pixel by pixel: at this size a drawn outline would only blur.
        paint::prepare(p);
        QRadialGradient sky(8, 5, 11);
        sky.setColorAt(0, pal::slate500);
        sky.setColorAt(1, pal::slate800);
        framedEllipse(p, QRectF(0, 0, 16, 16), pal::slate950, sky);
        // Each row string is 16 characters wide and matches one row of pixels. The rows below the
        // table are left showing only the disc.
        static const char *const bird[] = {
            "................", //
            "................", //
            "................", //
            ".......ss.......", //
            "..r...kbs.....r.", //
            "..ra...bb....ar.", //
            "...aaaabbaaaaa..", //
            "....aaabbaaa....", //
            "......abba......", //
            ".......bb.......", //
            "......abba......", //
            ".....aaaaaa.....", //
            ".....rrrrrr.....", //
        };
        for (int y = 0; y < static_cast<int>(std::size(bird)); ++y)
            for (int x = 0; x < 16; ++x) {
                const char c = bird[y][x];
                // Any character other than these five gives an invalid QColor, and those pixels
                // are skipped, so the disc shows through.
                const QColor colour = c == 'a'   ? pal::amber400
                                      : c == 'b' ? pal::amber300
                                      : c == 'r' ? pal::rust600
                                      : c == 's' ? pal::slate300
                                      : c == 'k' ? pal::slate950
                                                 : QColor();
                if (colour.isValid())
                    dot(p, x, y, colour);
            }
        return;
    }
    // The emblem sits in a 15.5-unit square moved 0.25 units right. At 32 pixels that is the
    // rectangle (0.5, 0, 31, 31).
    emblem::drawEmblem(p, g.r(0.25, 0, 15.5, 15.5));
}

// Account book: a slate ledger with its label, and a coin.
void ledgerly(QPainter &p, int size)
{
    const Grid g(size);
    const QRectF cover = g.small() ? QRectF(2, 0, 10, 15) : g.r(2, 0.5, 10.5, 14);
    framedRect(p, cover, pal::slate900, paint::horizontal(cover, pal::slate500, pal::slate700), g.round(0.6));
    // Binding: a darker band along the spine and its crease.
    const double spineW = g.small() ? 2 : g.u(2);
    // The spine band starts one pixel inside the cover's frame and is 1 pixel shorter at each end.
    // A one-pixel crease follows it on its right.
    p.fillRect(QRectF(cover.left() + 1, cover.top() + 1, spineW, cover.height() - 2), pal::slate800);
    p.fillRect(QRectF(cover.left() + 1 + spineW, cover.top() + 1, 1, cover.height() - 2),
               paint::withAlpha(pal::slate300, 110));
    // Label plate.
    if (g.small()) {
        p.fillRect(QRect(6, 2, 5, 3), pal::paper);
        hline(p, 7, 3, 3, pal::steel400);
    } else {
        const QRectF label = g.r(5.5, 2.5, 5.5, 3.5);
        framedRect(p, label, pal::slate900, pal::paper, 0);
        hline(p, g.px(6.5), g.px(3.5), g.px(3.5), pal::steel400);
        hline(p, g.px(6.5), g.px(4.5), g.px(2.5), pal::steel400);
        // Ribbon marker.
        p.fillRect(QRectF(g.u(10.5), cover.bottom() - 1, g.u(1), g.u(1.5)), pal::rust500);
    }
    // Coin.
    const QRectF coin = g.small() ? QRectF(8, 8, 8, 8) : g.r(8.5, 8.5, 7.5, 7.5);
    // The highlight's centre is placed up and to the left of the coin's centre, so the coin looks
    // lit from that side.
    QRadialGradient gold(coin.left() + coin.width() * 0.35, coin.top() + coin.height() * 0.3, coin.width() * 0.7);
    gold.setColorAt(0, pal::amber200);
    gold.setColorAt(0.5, pal::amber400);
    gold.setColorAt(1, pal::amber500);
    paint::prepare(p);
    framedEllipse(p, coin, pal::rust800, gold);
    // Inset by 2 pixels at 16 and by 1.3 units above that. The inner ring's pen is 1 pixel at 16,
    // and half a unit but at least 1 pixel above that.
    const double inset = g.small() ? 2 : g.u(1.3);
    p.setPen(QPen(paint::withAlpha(pal::rust600, 170), g.small() ? 1 : std::max(1.0, g.k * 0.5)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(coin.adjusted(inset, inset, -inset, -inset));
}

// Movie jacket creator: a jacket with its cover picture, and a clapperboard.
void coverSmith(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    const QRectF jacket = g.small() ? QRectF(1, 0, 11, 14) : g.r(1, 0.5, 10.5, 13.5);
    framedRect(p, jacket, pal::steel800, pal::paper, g.round(0.4));
    const QRectF picture = g.small() ? QRectF(2, 1, 9, 8) : g.r(2, 1.5, 8.5, 8);
    p.fillRect(picture, paint::vertical(picture, pal::slate400, pal::slate100));
    p.save();
    // The clip keeps the sun and the hill inside the picture's rectangle. restore() removes it,
    // along with the antialiasing change below.
    p.setClipRect(picture);
    const QRectF sun = g.small() ? QRectF(7, 2, 2, 2) : g.r(7, 2.5, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(pal::amber400);
    if (g.small())
        p.fillRect(sun, pal::amber400);
    else
        p.drawEllipse(sun);
    p.setBrush(pal::slate600);
    // At 16 pixels the hill is drawn without antialiasing, so its slopes stay as whole-pixel
    // steps.
    p.setRenderHint(QPainter::Antialiasing, !g.small());
    p.drawPath(g.small() ? polygon({{2, 9}, {2, 7}, {4, 5}, {7, 8}, {8, 7}, {11, 9}})
                         : polygon({g.p(2, 9.5), g.p(2, 8), g.p(4.5, 5.5), g.p(7.5, 8.5), g.p(8.5, 7.5),
                                    g.p(10.5, 9.5)}));
    p.restore();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (!g.small()) {
        hline(p, g.px(2), g.px(11), g.px(4), pal::steel400);
        hline(p, g.px(2), g.px(12), g.px(3), pal::steel400);
    }

    // Clapperboard: board and its striped bar, opened at larger sizes.
    const QRectF board = g.small() ? QRectF(7, 10, 9, 6) : g.r(7, 10, 8.5, 5.5);
    framedRect(p, board, pal::slate950, paint::vertical(board, pal::slate700, pal::slate800), g.round(0.3));
    // At 16 pixels the striped bar lies closed on top of the board. Its stripes are 2 pixels wide
    // and start at x 8, 11 and 14.
    if (g.small()) {
        framedRect(p, QRectF(7, 7, 9, 3), pal::slate950, pal::paper);
        for (int x = 8; x < 15; x += 3)
            p.fillRect(QRect(x, 8, 2, 1), pal::slate950);
        hline(p, 8, 12, 6, pal::slate400);
        return;
    }
    hline(p, g.px(8), g.px(12.5), g.px(6), pal::slate400);
    hline(p, g.px(8), g.px(14), g.px(4), pal::slate400);
    // The striped bar, opened a little around its hinge on the left.
    p.save();
    // The hinge is at (7, 9.6) units, the board's upper left corner. Rotating by −14° lifts the
    // bar's free right end upwards in the y-down frame.
    p.translate(g.p(7, 9.6));
    p.rotate(-14);
    const QRectF bar(0, -g.u(2.2), g.u(8.5), g.u(2.2));
    framedRect(p, bar, pal::slate950, pal::paper, 0);
    p.setClipRect(bar.adjusted(1, 1, -1, -1));
    p.setPen(Qt::NoPen);
    p.setBrush(pal::slate950);
    // Stripes repeat every 2.4 units. Each one is a parallelogram running from the bar's bottom
    // edge at y = 0 to its top edge, leaning right. The clip one pixel inside the frame trims them
    // at the bar's ends.
    for (double x = g.u(0.3); x < bar.width(); x += g.u(2.4))
        p.drawPath(polygon({{x, 0}, {x + g.u(1.2), 0}, {x + g.u(2.2), bar.top()}, {x + g.u(1), bar.top()}}));
    p.restore();
}

// Folder lister and comparer: a folder under a magnifying lens that shows a list.
void folderLens(QPainter &p, int size)
{
    const Grid g(size);
    folder(p, g, g.small() ? QRectF(0, 1, 13, 11) : g.r(0, 1, 13, 11));
    paint::prepare(p);
    const QRectF lens = g.small() ? QRectF(5.5, 5.5, 8, 8) : g.r(5.5, 5.5, 8, 8);
    const double ring = g.small() ? 1.5 : g.u(0.8);
    // Handle first, so that the ring covers its end.
    const QPointF c = lens.center();
    // Dividing the radius by √2 gives the point on the rim at 45° to the lower right. For an
    // 8-unit lens centred at 9.5 units, the handle starts at about (12.3, 12.3).
    const double reach = lens.width() / 2 / std::sqrt(2.0);
    // The handle is drawn twice, wide and dark, then narrow in rust on top, so the dark stroke
    // shows as its outline.
    paint::line(p, c + QPointF(reach, reach), g.small() ? QPointF(15.5, 15.5) : g.p(15.6, 15.6), pal::slate950,
                g.small() ? 3 : g.u(2.2), Qt::RoundCap);
    paint::line(p, c + QPointF(reach, reach), g.small() ? QPointF(15.3, 15.3) : g.p(15.2, 15.2), pal::rust500,
                g.small() ? 1.2 : g.u(1.2), Qt::RoundCap);
    QRadialGradient glass(lens.left() + lens.width() * 0.35, lens.top() + lens.height() * 0.35, lens.width() * 0.7);
    glass.setColorAt(0, paint::withAlpha(Qt::white, 235));
    glass.setColorAt(1, paint::withAlpha(pal::slate200, 215));
    p.setPen(Qt::NoPen);
    p.setBrush(glass);
    p.drawEllipse(lens);
    // The list seen through the glass.
    p.save();
    QPainterPath inside;
    inside.addEllipse(lens.adjusted(ring, ring, -ring, -ring));
    // The clip limits the list rows to the glass inside the ring. At 16 there are two rows at y 8
    // and 10; above 16 there are three, each 1.4 units apart, and each row's bar is one unit
    // shorter than the one before.
    p.setClipPath(inside);
    const int rows = g.small() ? 2 : 3;
    for (int i = 0; i < rows; ++i) {
        const double y = g.small() ? 8 + 2 * i : g.u(7.8 + 1.4 * i);
        const double x = g.small() ? 7 : g.u(7.2);
        p.fillRect(QRectF(std::round(x), std::round(y), g.small() ? 1 : g.u(0.7), 1), pal::rust500);
        p.fillRect(QRectF(std::round(x) + (g.small() ? 2 : g.u(1.1)), std::round(y), g.small() ? 3 : g.u(4 - i), 1),
                   pal::slate600);
    }
    p.restore();
    p.setPen(QPen(pal::slate900, ring));
    p.setBrush(Qt::NoBrush);
    // The ellipse is inset by half the ring's width, so the stroke's outer edge lies on the lens's
    // edge.
    p.drawEllipse(lens.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
}

// Product-key assistant: a key over a row of entry fields, the first one filled.
void keyFeeder(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    const QColor keyEdge = pal::rust800;
    if (g.small()) {
        framedRect(p, QRectF(5, 3, 11, 3), keyEdge, pal::amber400);
        framedRect(p, QRectF(11, 5, 2, 3), keyEdge, pal::amber400);
        framedRect(p, QRectF(14, 5, 2, 2), keyEdge, pal::amber400);
        p.fillRect(QRect(12, 5, 1, 1), pal::amber400);
        p.fillRect(QRect(14, 5, 1, 1), pal::amber400);
        framedEllipse(p, QRectF(0, 0, 8, 9), keyEdge, pal::amber400);
        framedEllipse(p, QRectF(2, 3, 3, 3), keyEdge, pal::rust800);
        for (int i = 0; i < 3; ++i) {
            // At 16 the three fields start at x 0, 6 and 12 and are 4 pixels wide. The two hlines
            // below draw the dashes in the gaps between them.
            const QRectF box(i * 6, 11, 4, 5);
            framedRect(p, box, pal::slate700, i == 0 ? QBrush(pal::amber200) : QBrush(Qt::white));
        }
        hline(p, 4, 13, 2, pal::slate700);
        hline(p, 10, 13, 2, pal::slate700);
        return;
    }
    // Key: bow with its hole, shaft, bit.
    QRadialGradient brass(g.p(2.5, 2.5), g.u(8));
    brass.setColorAt(0, pal::amber200);
    brass.setColorAt(0.5, pal::amber400);
    brass.setColorAt(1, pal::amber500);
    QPainterPath key;
    key.addEllipse(g.r(0.5, 0.5, 7, 7));
    key.addRect(g.r(6, 3, 9.5, 2.4));
    key.addRect(g.r(11, 5, 1.6, 2.2));
    key.addRect(g.r(13.6, 5, 1.6, 1.6));
    // Winding fill makes the overlapping ellipse and rectangles count as one area, so simplified()
    // merges them into a single outline. The hole is cut out afterwards, so it stays empty.
    key.setFillRule(Qt::WindingFill);
    key = key.simplified();
    QPainterPath hole;
    hole.addEllipse(g.r(2, 2.5, 2.8, 2.8));
    key = key.subtracted(hole);
    framedPath(p, key, keyEdge, brass);
    paint::line(p, g.p(7.5, 3.6), g.p(15, 3.6), paint::withAlpha(Qt::white, 140), 1);
    // Fields joined by dashes.
    for (int i = 0; i < 3; ++i) {
        // The fields step 5.6 units and are 4.2 wide. The gap is 1.4 units, exactly the dash width
        // drawn from each field's right edge.
        const QRectF box = g.r(i * 5.6, 10, 4.2, 5.5);
        framedRect(p, box, pal::slate700, i == 0 ? QBrush(paint::vertical(box, pal::amber200, pal::amber300))
                                                 : QBrush(paint::vertical(box, pal::steel100, Qt::white)),
                   g.round(0.4));
        if (i == 0) {
            for (int j = 0; j < 2; ++j)
                p.fillRect(QRectF(std::round(box.left() + g.u(1 + 1.4 * j)), std::round(g.u(12.3)), g.u(0.8),
                                  g.u(0.8)),
                           pal::rust600);
        }
        if (i < 2)
            p.fillRect(QRectF(std::round(box.right()), std::round(g.u(12.6)), std::round(g.u(1.4)), g.u(0.5)),
                       pal::slate700);
    }
}

// System cleaner: a broom sweeping, with a glint.
void sweepSys(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    p.save();
    // The origin is moved to the band's position and the frame turned 38° clockwise. The handle,
    // which points up in the local frame, therefore leans towards the upper right. The bristles
    // hang towards the lower left.
    p.translate(g.small() ? QPointF(6, 9.5) : g.p(6.2, 9.8));
    p.rotate(38);
    // Local frame: the handle goes up from the band at y = 0, the bristles hang below.
    const double handleW = g.small() ? 1.8 : g.u(1.5);
    // The handle is 11 units long, which is 11 pixels at 16 because k is then 1.
    const QRectF handle(-handleW / 2, -g.u(11), handleW, g.u(11));
    framedRect(p, handle, pal::rust800, paint::horizontal(handle, pal::amber400, pal::rust600),
               g.small() ? 0.5 : g.u(0.5), g.small() ? 0.6 : 1);
    const double spread = g.small() ? 4.4 : 3.8;
    const QPainterPath bristles = polygon({{-g.u(2.2), g.u(1)}, {g.u(2.2), g.u(1)}, {g.u(spread), g.u(6.4)},
                                           {-g.u(spread), g.u(6.4)}});
    framedPath(p, bristles, pal::rust800, paint::vertical(bristles.boundingRect(), pal::amber300, pal::amber500),
               g.small() ? 0.9 : 1);
    if (!g.small()) {
        for (int i = -2; i <= 2; ++i)
            paint::line(p, QPointF(g.u(0.9 * i), g.u(1.8)), QPointF(g.u(1.5 * i), g.u(6)),
                        paint::withAlpha(pal::rust600, 170), 1);
    } else {
        paint::line(p, QPointF(0, 2), QPointF(0, 6.4), paint::withAlpha(pal::rust600, 200), 0.9);
    }
    // The band is drawn after the handle and the bristles, so it covers the place where they meet.
    const QRectF band(-g.u(2.4), -g.u(0.4), g.u(4.8), g.u(1.8));
    framedRect(p, band, pal::slate950, pal::slate600, g.small() ? 0 : g.u(0.3));
    p.restore();
    // Glints: four-pointed stars left clean behind.
    auto star = [&](QPointF c, double r) {
        // Each star has four points at distance r. Its sides pinch in to 0.28·r between the
        // points.
        const double w = r * 0.28;
        framedPath(p,
                   polygon({{c.x(), c.y() - r}, {c.x() + w, c.y() - w}, {c.x() + r, c.y()}, {c.x() + w, c.y() + w},
                            {c.x(), c.y() + r}, {c.x() - w, c.y() + w}, {c.x() - r, c.y()}, {c.x() - w, c.y() - w}}),
                   pal::slate700, pal::slate300, g.small() ? 0 : 1);
    };
    // At 16 the stars are replaced by two plus-shaped glints drawn pixel by pixel, so the lambda
    // goes unused.
    if (g.small()) {
        // A crisp plus-shaped glint.
        vline(p, 13, 10, 5, pal::slate600);
        hline(p, 11, 12, 5, pal::slate600);
        dot(p, 13, 12, pal::slate300);
        vline(p, 2, 1, 3, pal::slate400);
        hline(p, 1, 2, 3, pal::slate400);
        return;
    }
    star(g.p(13, 11.5), g.u(3));
    star(g.p(3.5, 3), g.u(2));
}

// File encrypter: a page of text closed by a padlock.
void cipherPad(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    const double fold = g.small() ? 3 : g.u(3);
    const QRectF page = g.small() ? QRectF(1, 0, 11, 15) : g.r(1.5, 0.5, 10.5, 14.5);
    const QPainterPath sheet = polygon({page.topLeft(), {page.right() - fold, page.top()},
                                        {page.right(), page.top() + fold}, page.bottomRight(), page.bottomLeft()});
    // The 16-pixel branch draws the page itself, and the sheet path is used only by the larger
    // branch.
    if (g.small()) {
        // Page and folded corner, pixel by pixel; the shackle's corner of the page stays free of text.
        p.fillRect(QRect(2, 4, 9, 10), pal::paper);
        p.fillRect(QRect(2, 1, 6, 3), pal::paper);
        vline(p, 1, 0, 15, pal::steel800);
        hline(p, 1, 14, 11, pal::steel800);
        hline(p, 1, 0, 8, pal::steel800);
        vline(p, 11, 3, 12, pal::steel800);
        vline(p, 8, 0, 4, pal::steel800);
        hline(p, 8, 3, 4, pal::steel800);
        dot(p, 9, 1, pal::steel800);
        dot(p, 10, 2, pal::steel800);
        dot(p, 9, 2, pal::paperShade);
        hline(p, 3, 2, 2, pal::steel400);
        hline(p, 6, 2, 1, pal::steel400);
        hline(p, 3, 4, 1, pal::steel400);
        hline(p, 5, 4, 2, pal::steel400);
        hline(p, 3, 6, 3, pal::steel400);
        hline(p, 3, 8, 2, pal::steel400);
    } else {
        framedPath(p, sheet, pal::steel800, paint::vertical(page, Qt::white, pal::paper), 1);
        framedPath(p,
                   polygon({{page.right() - fold, page.top()}, {page.right() - fold, page.top() + fold},
                            {page.right(), page.top() + fold}}),
                   pal::steel800, pal::paperShade, 1);
        // Scrambled text: short runs of varying length.
        const double runs[4][3] = {{2, 1, 3}, {3, 2, 1}, {1, 3, 2}, {2, 2, 1}};
        for (int row = 0; row < 4; ++row) {
            double x = g.u(3);
            for (double len : runs[row]) {
                hline(p, static_cast<int>(x), g.px(4.5 + 1.4 * row), g.px(len), pal::steel400);
                x += g.u(len + 0.8);
            }
        }
    }
    // Padlock: shackle, then body with its keyhole.
    if (g.small()) {
        hline(p, 9, 5, 3, pal::steel800);
        dot(p, 8, 6, pal::steel800);
        dot(p, 12, 6, pal::steel800);
        hline(p, 9, 6, 3, pal::steel300);
        vline(p, 8, 7, 2, pal::steel800);
        vline(p, 12, 7, 2, pal::steel800);
        vline(p, 9, 7, 2, pal::steel300);
        vline(p, 11, 7, 2, pal::steel300);
        const QRectF body(6, 9, 9, 7);
        framedRect(p, body, pal::rust800, paint::vertical(body, pal::amber300, pal::amber500));
        vline(p, 10, 11, 3, pal::rust800);
        return;
    }
    const QRectF body = g.r(6.5, 9, 9, 6.5);
    const QRectF shackle = g.r(8.2, 5, 5.6, 8);
    const double sw = g.u(1);
    QPainterPath bow;
    // The bow is two legs joined by an arc. The arc goes from 180° through the top, sweeping
    // −180°, inside a box inset by half the stroke width. The legs end one pixel inside the body's
    // top, so the body drawn next hides their flat ends.
    bow.moveTo(shackle.left() + sw / 2, body.top() + 1);
    bow.lineTo(shackle.left() + sw / 2, shackle.top() + shackle.width() / 2);
    bow.arcTo(shackle.adjusted(sw / 2, sw / 2, -sw / 2, 0).adjusted(0, 0, 0, -(shackle.height() - shackle.width())),
              180, -180);
    bow.lineTo(shackle.right() - sw / 2, body.top() + 1);
    p.setBrush(Qt::NoBrush);
    // The bow is stroked twice: first dark and 2 pixels wider, then light at the shackle's width.
    // This leaves a dark one-pixel outline on each side.
    p.setPen(QPen(pal::steel800, sw + 2, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(bow);
    p.setPen(QPen(pal::steel300, sw, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(bow);
    QRadialGradient brass(body.left() + body.width() * 0.3, body.top(), body.width());
    brass.setColorAt(0, pal::amber300);
    brass.setColorAt(1, pal::amber500);
    framedRect(p, body, pal::rust800, brass, g.round(0.6));
    p.setPen(Qt::NoPen);
    p.setBrush(pal::rust800);
    // The keyhole is a round head 2.4 units below the body's top, with a slot under it 0.7 units
    // wide and 2 units long.
    p.drawEllipse(QPointF(body.center().x(), body.top() + g.u(2.4)), g.u(0.8), g.u(0.8));
    p.drawRect(QRectF(body.center().x() - g.u(0.35), body.top() + g.u(2.6), g.u(0.7), g.u(2)));
    p.fillRect(QRectF(body.left() + 1, body.top() + 1, body.width() - 2, 1), paint::withAlpha(Qt::white, 120));
}

// Memory monitor: a gauge above a memory module.
void memGauge(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    // Module: circuit board, chips, contacts.
    const QRectF board = g.small() ? QRectF(0, 11, 16, 5) : g.r(0.5, 11, 15, 4.5);
    framedRect(p, board, pal::slate950, pal::slate600, g.round(0.3));
    for (int i = 0; i < 4; ++i) {
        const QRectF chip = g.small() ? QRectF(1 + 4 * i, 12, 2, 2) : g.r(1.5 + 3.6 * i, 11.8, 2.6, 1.8);
        p.fillRect(chip, pal::slate950);
    }
    if (g.small()) {
        for (int x = 1; x < 15; x += 2)
            dot(p, x, 14, pal::amber400);
    } else {
        // The contacts are one unit apart and stop a unit short of the board's right edge. Each
        // contact is half a unit wide, but never less than one pixel.
        for (double x = g.u(1.3); x < board.right() - g.u(1); x += g.u(1))
            p.fillRect(QRectF(std::round(x), std::round(g.u(14.1)), std::max(1.0, g.u(0.5)), g.u(1)), pal::amber400);
    }

    // Gauge: a half dial with coloured bands, ticks and a needle.
    const QRectF dial = g.small() ? QRectF(0.5, 1.5, 15, 15) : g.r(0.5, 0.5, 15, 15);
    const QPointF c = dial.center();
    QPainterPath face;
    face.moveTo(c);
    // arcTo from 0° to 180° runs counter-clockwise over the top, which makes the face the dial's
    // upper half pie.
    face.arcTo(dial, 0, 180);
    face.closeSubpath();
    face.translate(0, g.small() ? -1.5 : -g.u(0.75));
    // The hub is moved by the same amount as the face, so it stays at the centre of the
    // half-circle's flat edge.
    const QPointF hub = c + QPointF(0, g.small() ? -1.5 : -g.u(0.75));
    framedPath(p, face, pal::slate900, paint::vertical(face.boundingRect(), Qt::white, pal::slate100), 1);
    const double band = g.small() ? 1.5 : g.u(1.1);
    const double r = dial.width() / 2 - (g.small() ? 1.75 : g.u(1.2));
    const QRectF arcBox(hub.x() - r, hub.y() - r, 2 * r, 2 * r);
    const struct {
        double from, span;
        QColor colour;
    } zones[] = {{180, -75, pal::slate400}, {105, -50, pal::amber400}, {55, -55, pal::rust500}};
    for (const auto &z : zones) {
        p.setPen(QPen(z.colour, band, Qt::SolidLine, Qt::FlatCap));
        // drawArc takes sixteenths of a degree, so 105° is passed as 1680.
        p.drawArc(arcBox, static_cast<int>(z.from * 16), static_cast<int>(z.span * 16));
    }
    if (!g.small()) {
        // Nine ticks run from the left (i = 0) over the top to the right. Each spans from 1.4 to
        // 0.6 band widths inside the band's centre line, so it stays inside the band's inner edge.
        for (int i = 0; i <= 8; ++i) {
            const double a = std::numbers::pi * i / 8;
            const QPointF dir(-std::cos(a), -std::sin(a));
            paint::line(p, hub + dir * (r - band * 1.4), hub + dir * (r - band * 0.6), pal::slate700, 1);
        }
    }
    // 0.72π measured from the left puts the needle about 50° above the right horizontal, inside
    // the rust zone that ends at 55°.
    const double needle = std::numbers::pi * 0.72;
    const QPointF tip = hub + QPointF(-std::cos(needle), -std::sin(needle)) * (r - (g.small() ? 0.5 : g.u(0.6)));
    paint::line(p, hub, tip, pal::ink, g.small() ? 1.4 : std::max(1.5, g.u(0.7)), Qt::RoundCap);
    p.setPen(Qt::NoPen);
    p.setBrush(pal::rust600);
    const double hubR = g.small() ? 1.5 : g.u(1.1);
    p.drawEllipse(hub, hubR, hubR);
}

// Drive opener: a hard drive with an arrow springing out of it.
void driveOpen(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    const QRectF drive = g.small() ? QRectF(0, 8, 16, 8) : g.r(0.5, 8, 15, 7);
    framedRect(p, drive, pal::steel800, paint::vertical(drive, pal::steel100, pal::steel400), g.round(1));
    if (g.small()) {
        hline(p, 1, 9, 14, Qt::white);
        hline(p, 2, 13, 8, pal::steel600);
        // The green light is 2 × 2 pixels at 16 and a 1.6-unit disc above that.
        p.fillRect(QRect(12, 12, 2, 2), pal::leaf);
    } else {
        p.fillRect(QRectF(drive.left() + 1, drive.top() + 1, drive.width() - 2, 1), paint::withAlpha(Qt::white, 200));
        const QRectF slot = g.r(2, 11.5, 8, 1.2);
        framedRect(p, slot, pal::steel600, pal::steel300, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(pal::leaf);
        p.drawEllipse(g.r(12, 11.3, 1.6, 1.6));
    }
    if (g.small()) {
        // At exactly 45 degrees and unblended, the arrow's edges become clean pixel steps.
        const QPainterPath a = arrow({4, 11}, {14.5, 0.5}, 2.8, 7.5, 5);
        p.setRenderHint(QPainter::Antialiasing, false);
        framedPath(p, a, pal::rust800, paint::diagonal(a.boundingRect(), pal::amber300, pal::rust500), 1);
        return;
    }
    // The larger arrow's angle is not 45°, so it stays antialiased.
    const QPainterPath a = arrow(g.p(4.5, 9), g.p(14.5, 0.6), g.u(2.4), g.u(6.6), g.u(4.6));
    framedPath(p, a, pal::rust800, paint::diagonal(a.boundingRect(), pal::amber300, pal::rust500), 1);
}

// Sound settings: a loudspeaker and its waves.
void soundPanelRun(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    // The speaker's body is a box on the left that opens into a cone towards x 8.5.
    const QPainterPath speaker = g.small() ? polygon({{1.5, 5.5}, {4.5, 5.5}, {8.5, 1.5}, {8.5, 14.5}, {4.5, 10.5}, {1.5, 10.5}})
                                           : polygon({g.p(1, 5.5), g.p(4, 5.5), g.p(8.5, 1.5), g.p(8.5, 14.5),
                                                      g.p(4, 10.5), g.p(1, 10.5)});
    framedPath(p, speaker, pal::slate900, paint::vertical(speaker.boundingRect(), pal::slate400, pal::slate700), 1);
    if (!g.small())
        paint::line(p, g.p(4, 5.8), g.p(4, 10.2), paint::withAlpha(pal::slate950, 160), 1);
    const QPointF c = g.small() ? QPointF(8, 8) : g.p(8.5, 8);
    const double radii[] = {3.5, 6};
    for (int i = 0; i < 2; ++i) {
        // The radii go through g.u() even at 16, where k is 1. Both waves centre on the cone's
        // mouth.
        const double rr = g.u(radii[i]);
        p.setPen(QPen(i == 0 ? pal::amber500 : pal::slate600, g.small() ? 1.3 : g.u(0.85), Qt::SolidLine,
                      Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Each wave starts 50° below three o'clock and spans 100°, so it opens to the right,
        // symmetric about the horizontal.
        p.drawArc(QRectF(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr), -50 * 16, 100 * 16);
    }
}

// Display settings: a monitor showing a landscape.
void displayPanelRun(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    const QRectF bezel = g.small() ? QRectF(0, 1, 16, 11) : g.r(0.5, 1, 15, 10.5);
    framedRect(p, bezel, pal::slate950, paint::vertical(bezel, pal::slate600, pal::slate800), g.round(0.8));
    const QRectF screen = g.small() ? QRectF(2, 3, 12, 7) : g.r(1.5, 2, 13, 8.5);
    p.fillRect(screen, paint::vertical(screen, pal::slate400, pal::slate100));
    p.save();
    // As in coverSmith, the clip keeps the sun and the hill on the screen. At 16 the hill is drawn
    // without blending.
    p.setClipRect(screen);
    p.setPen(Qt::NoPen);
    p.setBrush(pal::amber400);
    if (g.small())
        p.fillRect(QRect(10, 4, 2, 2), pal::amber400);
    else
        p.drawEllipse(g.r(10, 3, 2.5, 2.5));
    p.setBrush(pal::slate600);
    p.setRenderHint(QPainter::Antialiasing, !g.small());
    p.drawPath(g.small() ? polygon({{2, 10}, {2, 8}, {5, 6}, {8, 9}, {10, 8}, {14, 10}})
                         : polygon({g.p(1.5, 10.5), g.p(1.5, 8.5), g.p(5, 5.5), g.p(8.5, 8.8), g.p(10.5, 7.5),
                                    g.p(14.5, 10.5)}));
    p.restore();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF neck = g.small() ? QRectF(6, 12, 4, 2) : g.r(6.5, 11.5, 3, 2);
    p.fillRect(neck, paint::horizontal(neck, pal::steel400, pal::steel600));
    const QRectF foot = g.small() ? QRectF(3, 14, 10, 2) : g.r(3.5, 13.5, 9, 1.8);
    framedRect(p, foot, pal::steel800, paint::vertical(foot, pal::steel200, pal::steel400), g.round(0.5));
}

// Hardware diagnostics: a chip crossed by a pulse trace.
void dxDiagRun(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    if (g.small()) {
        for (int i = 0; i < 5; ++i) {
            // At 16 there are five pins per side at 4, 6, 8, 10 and 12 pixels. Each pin is 2
            // pixels long and stops just short of the 10-pixel chip.
            const int at = 4 + 2 * i;
            p.fillRect(QRect(at, 1, 1, 2), pal::steel600);
            p.fillRect(QRect(at, 13, 1, 2), pal::steel600);
            p.fillRect(QRect(1, at, 2, 1), pal::steel600);
            p.fillRect(QRect(13, at, 2, 1), pal::steel600);
        }
        framedRect(p, QRectF(3, 3, 10, 10), pal::slate950, pal::slate700);
    } else {
        for (int i = 0; i < 5; ++i) {
            // Larger pins are spaced 1.8 units apart, from 4.4 to 11.6. Each pin is shaded across
            // its width, so it looks round.
            const double at = 4.4 + 1.8 * i;
            p.fillRect(g.r(at, 1, 0.8, 2.2), paint::horizontal(g.r(at, 1, 0.8, 2.2), pal::steel200, pal::steel600));
            p.fillRect(g.r(at, 12.8, 0.8, 2.2), paint::horizontal(g.r(at, 12.8, 0.8, 2.2), pal::steel200, pal::steel600));
            p.fillRect(g.r(1, at, 2.2, 0.8), paint::vertical(g.r(1, at, 2.2, 0.8), pal::steel200, pal::steel600));
            p.fillRect(g.r(12.8, at, 2.2, 0.8), paint::vertical(g.r(12.8, at, 2.2, 0.8), pal::steel200, pal::steel600));
        }
        const QRectF body = g.r(3, 3, 10, 10);
        framedRect(p, body, pal::slate950, paint::diagonal(body, pal::slate500, pal::slate800), g.round(0.6));
        p.setPen(QPen(paint::withAlpha(pal::slate300, 120), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(g.r(3.8, 3.8, 1.2, 1.2));
    }
    if (g.small()) {
        // A one-pixel trace, unblended, so that it stays sharp over the chip.
        p.setRenderHint(QPainter::Antialiasing, false);
        // A pen width of 0 draws a cosmetic one-pixel line. With antialiasing off, the trace uses
        // only whole pixels.
        p.setPen(QPen(pal::amber300, 0));
        p.drawPolyline(QPolygon({{0, 8}, {4, 8}, {6, 4}, {8, 11}, {10, 6}, {11, 8}, {15, 8}}));
        return;
    }
    const QList<QPointF> trace = {{0.5, 9}, {4.5, 9}, {6, 5}, {8, 12.5}, {10, 6.5}, {11.2, 9}, {15.5, 9}};
    QPainterPath path;
    path.moveTo(g.p(trace[0].x(), trace[0].y()));
    for (qsizetype i = 1; i < trace.size(); ++i)
        path.lineTo(g.p(trace[i].x(), trace[i].y()));
    p.setBrush(Qt::NoBrush);
    // The dark halo is 1.5 pixels wider than 1.5 units. The amber pulse drawn over it is 1.1 units
    // wide, so a dark edge is left on each side.
    QPen halo(paint::withAlpha(pal::slate950, 200), g.u(1.5) + 1.5);
    halo.setJoinStyle(Qt::RoundJoin);
    halo.setCapStyle(Qt::RoundCap);
    p.setPen(halo);
    p.drawPath(path);
    QPen pulse(pal::amber300, g.u(1.1));
    pulse.setJoinStyle(Qt::RoundJoin);
    pulse.setCapStyle(Qt::RoundCap);
    p.setPen(pulse);
    p.drawPath(path);
}

// Date and time settings: a calendar page behind a clock.
void clockPanelRun(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    const QRectF page = g.small() ? QRectF(0, 0, 10, 11) : g.r(0.5, 0.5, 10, 11);
    framedRect(p, page, pal::steel800, pal::paper, g.round(0.5));
    const QRectF header = g.small() ? QRectF(1, 1, 8, 3) : QRectF(page.left() + 1, page.top() + 1, page.width() - 2, g.u(2.5));
    p.fillRect(header, paint::vertical(header, pal::rust500, pal::rust600));
    if (g.small()) {
        // At 16 the calendar days are a 3 × 3 grid of dots at x 2, 4, 6 and y 5, 7, 9. The middle
        // dot, (4, 7), is marked in rust.
        for (int y = 5; y <= 9; y += 2)
            for (int x = 2; x <= 6; x += 2)
                dot(p, x, y, y == 7 && x == 4 ? pal::rust500 : pal::steel400);
    } else {
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.fillRect(QRectF(std::round(g.u(1.6 + 1.9 * col)), std::round(g.u(4.6 + 1.8 * row)), std::round(g.u(1.1)),
                                  std::round(g.u(1))),
                           row == 1 && col == 1 ? pal::rust500 : pal::steel300);
    }
    // Clock.
    const QRectF face = g.small() ? QRectF(5, 5, 11, 11) : g.r(5, 5, 11, 11);
    QRadialGradient glass(face.left() + face.width() * 0.4, face.top() + face.height() * 0.35, face.width() * 0.7);
    glass.setColorAt(0, Qt::white);
    glass.setColorAt(1, pal::slate100);
    // The outer ellipse is filled with the rim colour. The glass is drawn inset by 1 + rim inside
    // it, so the difference shows as the rim.
    framedEllipse(p, face, pal::slate900, pal::slate600, 1);
    const double rim = g.small() ? 1 : g.u(0.7);
    framedEllipse(p, face.adjusted(1 + rim, 1 + rim, -1 - rim, -1 - rim), pal::slate900, glass, g.small() ? 0 : 1);
    const QPointF c = face.center();
    if (g.small()) {
        vline(p, 10, 7, 4, pal::ink);
        hline(p, 11, 10, 3, pal::ink);
        return;
    }
    // Ticks are drawn only at 12, 3, 6 and 9 o'clock: i = 0, 3, 6, 9 gives a = 0, π/2, π and 3π/2.
    // The direction (sin a, −cos a) starts at the top and turns clockwise.
    for (int i = 0; i < 12; i += 3) {
        const double a = std::numbers::pi * i / 6;
        const QPointF dir(std::sin(a), -std::cos(a));
        const double rr = face.width() / 2 - 1 - rim;
        paint::line(p, c + dir * (rr - g.u(1.2)), c + dir * (rr - g.u(0.4)), pal::slate600, std::max(1.0, g.u(0.4)));
    }
    // The long hand points straight up, 3.4 units. The short hand ends at (2.4, 0.9) units from
    // the centre, about 20° below three o'clock.
    paint::line(p, c, c + QPointF(0, -g.u(3.4)), pal::ink, std::max(1.2, g.u(0.6)), Qt::RoundCap);
    paint::line(p, c, c + QPointF(g.u(2.4), g.u(0.9)), pal::ink, std::max(1.2, g.u(0.6)), Qt::RoundCap);
    p.setPen(Qt::NoPen);
    p.setBrush(pal::rust500);
    p.drawEllipse(c, g.u(0.7), g.u(0.7));
}

// Settings centre: a panel of sliders and a gear.
void controlPanelRun(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    if (g.small()) {
        const QRectF panel(0, 1, 16, 14);
        framedRect(p, panel, pal::slate900, paint::vertical(panel, pal::steel100, pal::steel300));
        const int knobs[3] = {8, 3, 9};
        for (int i = 0; i < 3; ++i) {
            const int x = 3 + 5 * i;
            vline(p, x, 3, 10, pal::steel800);
            // At 16 the knobs sit at heights 8, 3 and 9, and each is centred on its 1-pixel track.
            framedRect(p, QRectF(x - 2, knobs[i], 5, 3), pal::rust800, pal::amber400);
        }
        return;
    }
    const QRectF panel = g.r(0.5, 0.5, 12.5, 12.5);
    framedRect(p, panel, pal::slate900, paint::vertical(panel, pal::steel100, pal::steel300), g.round(0.8));
    const double knobs[3] = {7.5, 3, 5.5};
    for (int i = 0; i < 3; ++i) {
        const double x = 3.2 + 3.5 * i;
        // Each track is 2 pixels wide and centred on the rounded grid position of x, whatever the
        // size.
        p.fillRect(QRectF(std::round(g.u(x)) - 1, std::round(g.u(2.5)), 2, std::round(g.u(8.5))), pal::steel600);
        const QRectF knob = g.r(x - 1.3, knobs[i], 2.6, 1.8);
        framedRect(p, knob.translated(-1, 0), pal::rust800, paint::vertical(knob, pal::amber300, pal::amber500),
                   g.round(0.3));
    }
    const QPointF c = g.p(11.8, 11.8);
    // With its centre at (11.8, 11.8) units and an outer radius of 4.1, the eight-tooth gear
    // reaches almost to the icon's edge. It covers the panel's lower right corner.
    const QPainterPath wheel = gear(c, g.u(4.1), g.u(3.1), 8, g.u(1.3));
    framedPath(p, wheel, pal::slate950, paint::diagonal(wheel.boundingRect(), pal::slate400, pal::slate700), 1);
}

// About this system: a dialog box with the information sign.
void winverRun(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    const QRectF window = g.small() ? QRectF(0, 1, 16, 14) : g.r(0.5, 1, 15, 13.5);
    framedRect(p, window, pal::slate900, pal::paper, g.round(0.6));
    // At 16 the title bar is the 3-pixel strip inside the frame. Above that it is 2.5 units tall,
    // one pixel inside the frame.
    const QRectF title = g.small() ? QRectF(1, 2, 14, 3) : QRectF(window.left() + 1, window.top() + 1, window.width() - 2, g.u(2.5));
    p.fillRect(title, paint::vertical(title, pal::slate500, pal::slate700));
    if (!g.small())
        p.fillRect(QRectF(title.right() - g.u(1.8), title.top() + g.u(0.6), g.u(1.2), g.u(1.2)), pal::rust500);
    const QRectF sign = g.small() ? QRectF(2, 6, 7, 7) : g.r(2, 5.5, 7, 7);
    QRadialGradient blue(sign.left() + sign.width() * 0.35, sign.top() + sign.height() * 0.3, sign.width() * 0.8);
    blue.setColorAt(0, pal::slate400);
    blue.setColorAt(1, pal::slate700);
    framedEllipse(p, sign, pal::slate900, blue);
    if (g.small()) {
        dot(p, 5, 8, Qt::white);
        vline(p, 5, 10, 2, Qt::white);
        hline(p, 11, 7, 3, pal::steel400);
        hline(p, 11, 9, 3, pal::steel400);
        hline(p, 11, 11, 2, pal::steel400);
        return;
    }
    const QPointF c = sign.center();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The information sign's dot sits 1.9 units below the sign's top, with a 2.8-unit stem
    // starting at 3 units.
    p.drawEllipse(QPointF(c.x(), sign.top() + g.u(1.9)), g.u(0.65), g.u(0.65));
    p.drawRoundedRect(QRectF(c.x() - g.u(0.55), sign.top() + g.u(3), g.u(1.1), g.u(2.8)), g.u(0.2), g.u(0.2));
    for (int i = 0; i < 3; ++i)
        hline(p, g.px(10.2), g.px(6.5 + 1.8 * i), g.px(i == 2 ? 2.8 : 4), pal::steel400);
}

// File manager on the home folder: a folder with a house on it.
void explorerRun(QPainter &p, int size)
{
    const Grid g(size);
    // The folder fills almost the whole icon, and the house is drawn over its front.
    folder(p, g, g.small() ? QRectF(0, 1, 16, 14) : g.r(0.5, 1, 15, 13.5));
    paint::prepare(p);
    if (g.small()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        framedRect(p, QRectF(5, 10, 6, 5), pal::slate900, pal::paper);
        p.fillRect(QRect(7, 12, 2, 3), pal::rust500);
        // Roof, row by row.
        for (int row = 0; row < 4; ++row)
            p.fillRect(QRect(7 - row, 6 + row, 2 + 2 * row, 1), pal::slate700);
        return;
    }
    const QRectF walls = g.r(5, 9.5, 6, 4.5);
    framedRect(p, walls, pal::slate900, paint::vertical(walls, Qt::white, pal::paper), 0);
    framedRect(p, g.r(7.2, 11, 1.8, 3), pal::rust800, pal::rust500, 0);
    const QPainterPath roof = polygon({g.p(3.8, 10), g.p(8, 5.6), g.p(12.2, 10)});
    framedPath(p, roof, pal::slate900, paint::vertical(roof.boundingRect(), pal::slate500, pal::slate700), 1);
}

// System properties and monitor: a tower beside an activity graph.
void systemPanelRun(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    const QRectF tower = g.small() ? QRectF(0, 0, 8, 16) : g.r(0.5, 0.5, 7.5, 15);
    framedRect(p, tower, pal::steel800, paint::horizontal(tower, pal::steel100, pal::steel400), g.round(0.6));
    if (g.small()) {
        hline(p, 2, 2, 4, pal::steel600);
        hline(p, 2, 4, 4, pal::steel600);
        dot(p, 2, 13, pal::leaf);
    } else {
        for (int i = 0; i < 2; ++i)
            framedRect(p, g.r(1.8, 2 + 1.8 * i, 5, 1.2), pal::steel600, pal::steel200, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(pal::leaf);
        p.drawEllipse(g.r(2, 13, 1.2, 1.2));
    }
    const QRectF screen = g.small() ? QRectF(6, 6, 10, 9) : g.r(6, 6, 9.5, 8.5);
    framedRect(p, screen, pal::slate950, paint::vertical(screen, pal::slate700, pal::slate900), g.round(0.5));
    if (!g.small()) {
        for (int i = 1; i < 3; ++i)
            hline(p, static_cast<int>(screen.left()) + 1, static_cast<int>(screen.top() + screen.height() * i / 3),
                  static_cast<int>(screen.width()) - 2, paint::withAlpha(pal::slate400, 90));
    }
    // At 16 the points lie on half-pixel rows, where the 1.2-pixel pen falls mostly on one row of
    // pixels.
    const QList<QPointF> points = g.small() ? QList<QPointF>{{7, 12.5}, {9, 10.5}, {11, 11.5}, {13, 8}, {15, 9}}
                                            : QList<QPointF>{g.p(7, 12.6), g.p(8.8, 10.6), g.p(10.4, 11.6),
                                                             g.p(12.4, 8.2), g.p(14.5, 9.4)};
    QPainterPath graph(points[0]);
    for (qsizetype i = 1; i < points.size(); ++i)
        graph.lineTo(points[i]);
    QPen pen(pal::amber300, g.small() ? 1.2 : g.u(0.8));
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(graph);
}

// Disk clean-up and usage: a disk drawn as a pie chart with its free share lifted out.
void cleanMgrRun(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    const double depth = g.small() ? 3 : g.u(2.6);
    const QRectF top = g.small() ? QRectF(0.5, 3.5, 15, 9) : g.r(0.5, 3.5, 15, 9);
    // The free share runs from 20° to 95°. The used share covers the remaining 285°, from 95°
    // round to 20°.
    const double freeFrom = 20, freeSpan = 75; // degrees, counter-clockwise from three o'clock
    if (g.small()) {
        // Flat at this size: the used share and the free share lifted out of it.
        const QRectF face(0.5, 1.5, 14, 14);
        QPainterPath used(face.center());
        used.arcTo(face, freeFrom + freeSpan, 360 - freeSpan);
        used.closeSubpath();
        framedPath(p, used, pal::slate950, paint::diagonal(face, pal::slate400, pal::slate700), 1);
        QPainterPath free(face.center());
        free.arcTo(face, freeFrom, freeSpan);
        free.closeSubpath();
        // At 16 the free slice is shifted 1.5 pixels right and 1.5 up, so a gap opens between it
        // and the used part.
        framedPath(p, free.translated(1.5, -1.5), pal::rust800, paint::diagonal(face, pal::amber300, pal::amber500), 1);
        return;
    }
    const QPointF lift = g.small() ? QPointF(1, -2) : g.p(0.8, -2.2);

    auto slab = [&](const QRectF &face, double from, double span, const QColor &light, const QColor &shade,
                    const QColor &edge) {
        QPainterPath upper;
        upper.moveTo(face.center());
        upper.arcTo(face, from, span);
        upper.closeSubpath();
        // The slice's thickness: its top face swept down by the depth.
        QPainterPath swept;
        // Seven copies of the top face, shifted down by 0 to `depth` in sixths, are united into
        // one shape. Its visible lower part forms the slice's side walls, drawn in the shade
        // colour.
        for (int i = 0; i <= 6; ++i)
            swept = swept.united(upper.translated(0, depth * i / 6.0));
        framedPath(p, swept, edge, shade, 1);
        // The top face is drawn last within each slab, over its own side walls.
        framedPath(p, upper, edge, paint::vertical(face, light, paint::mix(light, shade, 0.35)), 1);
    };
    // The used part is drawn first. The free slice, lifted by (0.8, −2.2) units, is drawn over it
    // and overlaps its edge.
    slab(top, freeFrom + freeSpan, 360 - freeSpan, pal::slate400, pal::slate700, pal::slate950);
    slab(top.translated(lift), freeFrom, freeSpan, pal::amber300, pal::rust500, pal::rust800);
}

// The maker's update program: a cloud with an arrow coming down from it.
void skyloft(QPainter &p, int size)
{
    const Grid g(size);
    paint::prepare(p);
    QPainterPath cloud;
    if (g.small()) {
        cloud.addEllipse(QRectF(0.5, 5.5, 6, 6));
        cloud.addEllipse(QRectF(3.5, 1.5, 8, 8));
        cloud.addEllipse(QRectF(9.5, 4.5, 6, 6));
        cloud.addRect(QRectF(3.5, 7.5, 9, 4));
    } else {
        cloud.addEllipse(g.r(0.5, 5.5, 6, 6));
        cloud.addEllipse(g.r(3.5, 1.2, 8, 8));
        cloud.addEllipse(g.r(9, 4.5, 6.5, 6.5));
        cloud.addRoundedRect(g.r(3, 7, 10, 4.5), g.u(2), g.u(2));
    }
    // As in keyFeeder, winding fill lets simplified() merge the three puffs and the base into a
    // single outline before it is framed.
    cloud.setFillRule(Qt::WindingFill);
    cloud = cloud.simplified();
    framedPath(p, cloud, pal::slate600, paint::vertical(cloud.boundingRect(), Qt::white, pal::slate200), 1);
    // The arrow starts inside the cloud and its tip reaches near the bottom edge. It is drawn
    // after the cloud, so it lies on top.
    const QPainterPath a = g.small() ? arrow({8, 6.5}, {8, 15.5}, 3, 9, 4) : arrow(g.p(8, 6), g.p(8, 15.6), g.u(2.6), g.u(7.4), g.u(4.2));
    framedPath(p, a, pal::rust800, paint::vertical(a.boundingRect(), pal::amber300, pal::rust500), 1);
}

} // namespace

const QList<Icon> &all()
{
    // The list is built on the first call and shared afterwards. Its order is the order of the
    // contact sheets, and each name is the label shown there.
    static const QList<Icon> list = {
        {QStringLiteral("Velmora Kestrel"), launcher},
        {QStringLiteral("Ledgerly"), ledgerly},
        {QStringLiteral("CoverSmith"), coverSmith},
        {QStringLiteral("FolderLens"), folderLens},
        {QStringLiteral("KeyFeeder"), keyFeeder},
        {QStringLiteral("SweepSys"), sweepSys},
        {QStringLiteral("CipherPad"), cipherPad},
        {QStringLiteral("MemGauge"), memGauge},
        {QStringLiteral("DriveOpen"), driveOpen},
        {QStringLiteral("SoundPanelRun"), soundPanelRun},
        {QStringLiteral("DisplayPanelRun"), displayPanelRun},
        {QStringLiteral("DxDiagRun"), dxDiagRun},
        {QStringLiteral("ClockPanelRun"), clockPanelRun},
        {QStringLiteral("ControlPanelRun"), controlPanelRun},
        {QStringLiteral("WinverRun"), winverRun},
        {QStringLiteral("ExplorerRun"), explorerRun},
        {QStringLiteral("SystemPanelRun"), systemPanelRun},
        {QStringLiteral("CleanMgrRun"), cleanMgrRun},
        {QStringLiteral("Velmora Skyloft"), skyloft},
    };
    return list;
}

int shadowOffset(int size)
{
    // At 96 and above the offset is size / 48: 2 at 96 and 128, 5 at 256. From 32 to 95 it is 1,
    // and below 32 it is 0. These values match the offsets withIconShadow passes for the same
    // sizes.
    if (size >= 96)
        return size / 48;
    return size >= 32 ? 1 : 0;
}

namespace {

QImage withIconShadow(const QImage &image, int size)
{
    // At 96 and above, withShadow gets size / 48 for both offsets and 0.32. From 48 it gets 1, 1
    // and 0.32; from 32, 1, 1 and 0.28. Smaller icons are returned without a shadow.
    if (size >= 96)
        return paint::withShadow(image, size / 48, size / 48, 0.32);
    if (size >= 48)
        return paint::withShadow(image, 1, 1, 0.32);
    if (size >= 32)
        return paint::withShadow(image, 1, 1, 0.28);
    return image;
}

} // namespace

QImage render(const Icon &icon, int size)
{
    QImage image = paint::canvas(size, size);
    {
        // The painter lives in its own block so it finishes before the image is passed on for the
        // shadow.
        QPainter p(&image);
        icon.draw(p, size);
    }
    return withIconShadow(image, size);
}

void drawDocument(QPainter &p, int size, const Icon &program)
{
    const Grid g(size);
    paint::prepare(p);
    // The page, its folded corner and its lines of text, on whole pixels at 16.
    const QRectF page = g.small() ? QRectF(2, 0, 12, 16) : g.r(2, 0.5, 12, 15);
    const double fold = g.small() ? 4 : g.u(3.5);
    const QPainterPath sheet = polygon({page.topLeft(), {page.right() - fold, page.top()},
                                        {page.right(), page.top() + fold}, page.bottomRight(), page.bottomLeft()});
    if (g.small()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(3, 1, 7, 14), pal::paper);
        p.fillRect(QRect(10, 4, 3, 11), pal::paper);
        vline(p, 2, 0, 16, pal::steel800);
        hline(p, 2, 15, 12, pal::steel800);
        hline(p, 2, 0, 8, pal::steel800);
        vline(p, 13, 4, 12, pal::steel800);
        vline(p, 9, 0, 4, pal::steel800);
        hline(p, 9, 4, 4, pal::steel800);
        dot(p, 10, 1, pal::steel800);
        dot(p, 11, 2, pal::steel800);
        dot(p, 12, 3, pal::steel800);
        p.fillRect(QRect(10, 2, 1, 2), pal::paperShade);
        dot(p, 11, 3, pal::paperShade);
        hline(p, 4, 2, 4, pal::steel400);
        hline(p, 4, 4, 3, pal::steel400);
        p.setRenderHint(QPainter::Antialiasing, true);
    } else {
        framedPath(p, sheet, pal::steel800, paint::vertical(page, Qt::white, pal::paper), 1);
        framedPath(p,
                   polygon({{page.right() - fold, page.top()}, {page.right() - fold, page.top() + fold},
                            {page.right(), page.top() + fold}}),
                   pal::steel800, pal::paperShade, 1);
        const double lengths[] = {5, 6.5, 4, 6};
        for (int row = 0; row < 4; ++row) {
            // Row 0 runs beside the folded corner, so it has only 6 units of room (12 − 3.5 −
            // 2.5). The other rows have 9 units. Each line is at least one pixel long.
            const double room = row == 0 ? 12 - 3.5 - 2.5 : 9;
            hline(p, g.px(3.5), g.px(3 + 1.6 * row), std::max(1, g.px(std::min(lengths[row], room))), pal::steel400);
        }
    }
    // The program's icon over the lower right part of the page.
    const int badge = static_cast<int>(std::lround(size * 10.0 / 16));
    p.save();
    // The badge's lower right corner lines up with the icon's lower right corner.
    p.translate(size - badge, size - badge);
    // From 16 pixels up, the program is drawn directly at the badge size. At 32 the badge uses the
    // program's own 20-pixel drawing.
    if (badge >= 16) {
        program.draw(p, badge);
    } else {
        // Below its smallest drawing, the program's 16 pixel icon, reduced.
        QImage small = paint::canvas(16, 16);
        {
            QPainter q(&small);
            program.draw(q, 16);
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(0, 0, badge, badge), small);
    }
    p.restore();
}

QImage renderDocument(const Icon &program, int size)
{
    // The same steps as render(), with the document drawing in place of the icon's.
    QImage image = paint::canvas(size, size);
    {
        QPainter p(&image);
        drawDocument(p, size, program);
    }
    return withIconShadow(image, size);
}

} // namespace icons
