/*
 * Records what a QPainter draws on a Canvas as an SVG document made of paths. Canvas is the paint
 * device. Its Engine takes state changes through updateState and shapes through drawPath and
 * drawPolygon, and write turns each shape into one path element, adding gradients and clip paths
 * to the definitions under ids drawn from a single counter. Anything this output cannot hold, such
 * as images, other composition modes or pattern brushes, sets m_failed, and document then returns
 * an empty array instead of a partial picture. Each begin clears the recording, so every painting
 * session yields a fresh document.
 */
#include "SvgCanvas.h"

#include <QColor>
#include <QGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <climits>
#include <cmath>

namespace svg {

namespace {

// A coordinate or a measure: a thousandth of a unit is finer than any screen shows.
QString num(double v)
{
    // Rounds to thousandths, e.g. 12.34567 becomes 12.346. The smallest non-zero magnitude is then
    // 0.001, so 'g' never switches small values to exponent form, and twelve significant digits
    // hold any value below 10^9 together with its three decimals.
    double r = std::round(v * 1000) / 1000;
    // Rounding -0.0004 gives a negative zero that compares equal to 0; assigning 0 replaces it
    // with a positive zero.
    if (r == 0)
        r = 0; // no "-0"
    return QString::number(r, 'g', 12);
}

// Only #rrggbb is written; callers add alpha as separate opacity attributes.
QString colour(const QColor &c) { return c.name(QColor::HexRgb); }

// An empty result means the path could not be written, and every caller then marks the document
// failed.
QString pathData(const QPainterPath &path)
{
    QString d;
    QPointF start;
    const int count = path.elementCount();
    // A segment closes its subpath when it ends on the last MoveTo point and nothing but a new
    // MoveTo or the end follows. It is then written as Z, so a stroke joins at that corner instead
    // of ending in two caps.
    auto closesSubpath = [&](int next, QPointF end) {
        return end == start && (next >= count || path.elementAt(next).type == QPainterPath::MoveToElement);
    };
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!d.isEmpty())
            d += QLatin1Char(' ');
        switch (e.type) {
        case QPainterPath::MoveToElement:
            start = QPointF(e.x, e.y);
            d += QStringLiteral("M%1 %2").arg(num(e.x), num(e.y));
            break;
        case QPainterPath::LineToElement:
            if (closesSubpath(i + 1, QPointF(e.x, e.y)))
                d += QLatin1Char('Z');
            else
                d += QStringLiteral("L%1 %2").arg(num(e.x), num(e.y));
            break;
        // Qt stores a cubic as this element, which holds the first control point, followed by two
        // data elements holding the second control point and the end point. All three are consumed
        // here, and a curve cut short empties the whole result.
        case QPainterPath::CurveToElement: {
            if (i + 2 >= count)
                return {};
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element to = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(num(e.x), num(e.y), num(c2.x), num(c2.y), num(to.x), num(to.y));
            i += 2;
            if (closesSubpath(i + 1, QPointF(to.x, to.y)))
                d += QStringLiteral(" Z");
            break;
        }
        // A data element met outside a curve has no meaning alone, so the path is refused.
        case QPainterPath::CurveToDataElement:
            return {};
        }
    }
    return d;
}

QString matrix(const QTransform &t)
{
    // Qt maps x' = m11·x + m21·y + dx and y' = m12·x + m22·y + dy, which matches SVG's matrix(a b
    // c d e f) with the entries in this order.
    return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
        .arg(num(t.m11()), num(t.m12()), num(t.m21()), num(t.m22()), num(t.dx()), num(t.dy()));
}

} // namespace

class Engine : public QPaintEngine {
public:
    // Claiming every feature makes QPainter hand gradients, transforms and clips to this engine as
    // state, rather than working around them.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override
    {
        // Everything recorded by an earlier session is dropped here, including the failure flag
        // and the id counter.
        m_defs.clear();
        m_body.clear();
        m_failed = false;
        m_ids = 0;
        m_clipId.clear();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyBrushOrigin)
            m_brushOrigin = state.brushOrigin();
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyOpacity)
            m_opacity = state.opacity();
        // SVG output here paints only with source-over, so any other composition mode fails the
        // document.
        if ((flags & DirtyCompositionMode) && state.compositionMode() != QPainter::CompositionMode_SourceOver)
            m_failed = true;
        // Any change to the clip rebuilds it, and the current clip then applies to every later
        // shape until it changes again.
        if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
            updateClip();
    }

    void drawPath(const QPainterPath &path) override { write(path, m_brush, m_pen); }

    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override
    {
        // Fewer than two points make no segment and are skipped.
        if (pointCount < 2)
            return;
        QPainterPath path(points[0]);
        for (int i = 1; i < pointCount; ++i)
            path.lineTo(points[i]);
        // A polyline stays open and unfilled. A polygon is closed back to its first point and
        // keeps the requested fill rule.
        if (mode == PolylineMode) {
            write(path, Qt::NoBrush, m_pen);
            return;
        }
        path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        write(path, m_brush, m_pen);
    }

    // Raster content cannot become paths, so drawing any pixmap or image fails the whole document.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { m_failed = true; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        m_failed = true;
    }

    [[nodiscard]] QByteArray document(int size, double shadowOffset) const
    {
        if (m_failed)
            return {};
        QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                                      "viewBox=\"0 0 %1 %1\">\n")
                           .arg(size);
        // Working on copies keeps this method const and lets it be called again without adding the
        // shadow twice.
        QString defs = m_defs;
        QString body = m_body;
        // With offset 2 the blur's standard deviation is 1.6 and the drop is 2 units. The colour
        // matrix replaces every colour with one constant and scales alpha by 0.32, and feMerge
        // lays the original graphic over that shadow. The filter region reaches 10% beyond the box
        // on three sides and 20% below it, so the lowered blur is not cut off.
        if (shadowOffset > 0) {
            // The pixel icons' shadow: their outline in the night slate, blurred, a little lower.
            defs += QStringLiteral("<filter id=\"shadow\" x=\"-10%\" y=\"-10%\" width=\"120%\" height=\"130%\" "
                                   "color-interpolation-filters=\"sRGB\">"
                                   "<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"%1\"/>"
                                   "<feOffset dy=\"%2\"/>"
                                   "<feColorMatrix values=\"0 0 0 0 0.063 0 0 0 0 0.114 0 0 0 0 0.18 0 0 0 0.32 0\"/>"
                                   "<feMerge><feMergeNode/><feMergeNode in=\"SourceGraphic\"/></feMerge>"
                                   "</filter>\n")
                        .arg(num(shadowOffset * 0.8), num(shadowOffset));
            body = QStringLiteral("<g filter=\"url(#shadow)\">\n") + body + QStringLiteral("</g>\n");
        }
        if (!defs.isEmpty())
            text += QStringLiteral("<defs>\n") + defs + QStringLiteral("</defs>\n");
        text += body + QStringLiteral("</svg>\n");
        return text.toUtf8();
    }

private:
    void updateClip()
    {
        // The clip arrives in logical coordinates. Mapped through the combined transform it lies
        // in device space, which is the space of the untransformed group that will carry
        // clip-path, while each path keeps its own transform attribute.
        QPainter *p = painter();
        m_clipped = p && p->hasClipping();
        m_clipId.clear();
        if (!m_clipped)
            return;
        const QPainterPath clip = p->combinedTransform().map(p->clipPath());
        // An empty clip hides everything: write drops shapes until the clip changes.
        m_clipEmpty = clip.isEmpty();
        if (m_clipEmpty)
            return;
        const QString d = pathData(clip);
        if (d.isEmpty()) {
            m_failed = true;
            return;
        }
        // Ids come from the counter shared with gradients, so clip and gradient ids never collide.
        m_clipId = QStringLiteral("c%1").arg(++m_ids);
        m_defs += QStringLiteral("<clipPath id=\"%1\"><path d=\"%2\" clip-rule=\"%3\"/></clipPath>\n")
                      .arg(m_clipId, d,
                           clip.fillRule() == Qt::OddEvenFill ? QStringLiteral("evenodd") : QStringLiteral("nonzero"));
    }

    // The paint of a fill or a stroke: a colour, or a gradient written among the definitions.
    QString paint(const QBrush &brush, const QString &what)
    {
        // A solid brush with alpha 140 writes its hex colour plus an opacity of 0.549 (140/255
        // rounded). Brush styles other than none, solid, linear and radial fail the document.
        switch (brush.style()) {
        case Qt::NoBrush:
            return QStringLiteral(" %1=\"none\"").arg(what);
        case Qt::SolidPattern: {
            QString out = QStringLiteral(" %1=\"%2\"").arg(what, colour(brush.color()));
            if (brush.color().alpha() != 255)
                out += QStringLiteral(" %1-opacity=\"%2\"").arg(what, num(brush.color().alphaF()));
            return out;
        }
        case Qt::LinearGradientPattern:
        case Qt::RadialGradientPattern:
            return QStringLiteral(" %1=\"url(#%2)\"").arg(what, gradient(brush));
        default:
            m_failed = true;
            return {};
        }
    }

    QString gradient(const QBrush &brush)
    {
        const QGradient *g = brush.gradient();
        // Every use writes its own definition under a new id, even for a gradient already written.
        const QString id = QStringLiteral("g%1").arg(++m_ids);
        QString head;
        if (g->type() == QGradient::LinearGradient) {
            const auto *l = static_cast<const QLinearGradient *>(g);
            head = QStringLiteral("<linearGradient id=\"%1\" x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\"")
                       .arg(id, num(l->start().x()), num(l->start().y()), num(l->finalStop().x()),
                            num(l->finalStop().y()));
        } else {
            const auto *r = static_cast<const QRadialGradient *>(g);
            head = QStringLiteral("<radialGradient id=\"%1\" cx=\"%2\" cy=\"%3\" r=\"%4\" fx=\"%5\" fy=\"%6\"")
                       .arg(id, num(r->center().x()), num(r->center().y()), num(r->radius()),
                            num(r->focalPoint().x()), num(r->focalPoint().y()));
        }
        // Logical coordinates become user space, and both bounding-box modes become
        // objectBoundingBox. Any other mode, such as stretch-to-device, has no counterpart here
        // and fails.
        switch (g->coordinateMode()) {
        case QGradient::LogicalMode:
            head += QStringLiteral(" gradientUnits=\"userSpaceOnUse\"");
            break;
        case QGradient::ObjectBoundingMode:
        case QGradient::ObjectMode:
            head += QStringLiteral(" gradientUnits=\"objectBoundingBox\"");
            break;
        default:
            m_failed = true;
        }
        if (g->spread() == QGradient::ReflectSpread)
            head += QStringLiteral(" spreadMethod=\"reflect\"");
        else if (g->spread() == QGradient::RepeatSpread)
            head += QStringLiteral(" spreadMethod=\"repeat\"");
        // The brush transform is followed by the translation to the brush origin, so a gradient
        // shifted with setBrushOrigin lands where Qt would draw it.
        const QTransform t = brush.transform() * QTransform::fromTranslate(m_brushOrigin.x(), m_brushOrigin.y());
        if (!t.isIdentity())
            head += QStringLiteral(" gradientTransform=\"%1\"").arg(matrix(t));
        head += QLatin1Char('>');
        for (const QGradientStop &stop : g->stops()) {
            head += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"").arg(num(stop.first), colour(stop.second));
            if (stop.second.alpha() != 255)
                head += QStringLiteral(" stop-opacity=\"%1\"").arg(num(stop.second.alphaF()));
            head += QStringLiteral("/>");
        }
        head += g->type() == QGradient::LinearGradient ? QStringLiteral("</linearGradient>\n")
                                                        : QStringLiteral("</radialGradient>\n");
        // Conical and other gradient types fail the document, so their definition never reaches
        // any output.
        if (g->type() != QGradient::LinearGradient && g->type() != QGradient::RadialGradient)
            m_failed = true;
        m_defs += head;
        return id;
    }

    void write(const QPainterPath &path, const QBrush &brush, const QPen &pen)
    {
        // Empty paths, and shapes under an empty clip, add nothing.
        if (path.isEmpty() || (m_clipped && m_clipEmpty))
            return;
        const QString d = pathData(path);
        if (d.isEmpty()) {
            m_failed = true;
            return;
        }
        QString element = QStringLiteral("<path d=\"%1\"").arg(d);
        // Coordinates stay in logical units and the painter's transform goes on the element, so
        // strokes scale with the transform as they do in Qt.
        if (!m_transform.isIdentity())
            element += QStringLiteral(" transform=\"%1\"").arg(matrix(m_transform));
        element += paint(brush, QStringLiteral("fill"));
        if (brush.style() != Qt::NoBrush && path.fillRule() == Qt::OddEvenFill)
            element += QStringLiteral(" fill-rule=\"evenodd\"");
        if (pen.style() == Qt::NoPen) {
            element += QStringLiteral(" stroke=\"none\"");
        } else {
            element += paint(pen.brush(), QStringLiteral("stroke"));
            // A cosmetic pen keeps its width in device pixels whatever the transform. Width 0
            // counts as one pixel, so a cosmetic pen of width 0 writes stroke-width 1 with
            // non-scaling-stroke.
            if (pen.isCosmetic())
                element += QStringLiteral(" stroke-width=\"%1\" vector-effect=\"non-scaling-stroke\"")
                               .arg(num(pen.widthF() > 0 ? pen.widthF() : 1));
            else
                element += QStringLiteral(" stroke-width=\"%1\"").arg(num(pen.widthF()));
            switch (pen.capStyle()) {
            case Qt::FlatCap:
                element += QStringLiteral(" stroke-linecap=\"butt\"");
                break;
            case Qt::RoundCap:
                element += QStringLiteral(" stroke-linecap=\"round\"");
                break;
            // Square and any other cap style are written as square.
            default:
                element += QStringLiteral(" stroke-linecap=\"square\"");
            }
            switch (pen.joinStyle()) {
            case Qt::RoundJoin:
                element += QStringLiteral(" stroke-linejoin=\"round\"");
                break;
            case Qt::BevelJoin:
                element += QStringLiteral(" stroke-linejoin=\"bevel\"");
                break;
            // Miter joins, Qt's MiterJoin and SvgMiterJoin alike, also carry the pen's miter
            // limit.
            default:
                element += QStringLiteral(" stroke-linejoin=\"miter\" stroke-miterlimit=\"%1\"").arg(num(pen.miterLimit()));
            }
            // Qt's dash pattern is counted in pen widths, while SVG's is in user units:
            // Qt::DashLine's pattern of 4 and 2 at width 1.5 becomes "6 3".
            if (pen.style() != Qt::SolidLine) {
                QStringList dashes;
                const double unit = pen.widthF() > 0 ? pen.widthF() : 1;
                for (double dash : pen.dashPattern())
                    dashes.append(num(dash * unit));
                element += QStringLiteral(" stroke-dasharray=\"%1\"").arg(dashes.join(QLatin1Char(' ')));
            }
        }
        // The painter's opacity applies to the whole element, fill and stroke together.
        if (m_opacity < 1)
            element += QStringLiteral(" opacity=\"%1\"").arg(num(m_opacity));
        element += QStringLiteral("/>");
        // Clipping is per element: each clipped path gets its own group that points at the current
        // clip path.
        if (!m_clipId.isEmpty())
            element = QStringLiteral("<g clip-path=\"url(#%1)\">%2</g>").arg(m_clipId, element);
        m_body += element + QLatin1Char('\n');
    }

    // Gradient and clip-path definitions, in the order they were first needed.
    QString m_defs;
    // One line per shape, in painting order.
    QString m_body;
    bool m_failed = false;
    // The last id handed out, so ids start at 1.
    int m_ids = 0;
    QPen m_pen;
    QBrush m_brush;
    QPointF m_brushOrigin;
    QTransform m_transform;
    double m_opacity = 1;
    bool m_clipped = false;
    bool m_clipEmpty = false;
    QString m_clipId;
};

Canvas::Canvas(int size, double shadowOffset)
    : m_size(size), m_shadowOffset(shadowOffset), m_engine(std::make_unique<Engine>())
{
}

// Defined here, where Engine is a complete type, because the unique_ptr that deletes it needs the
// full type.
Canvas::~Canvas() = default;

QPaintEngine *Canvas::paintEngine() const { return m_engine.get(); }

QByteArray Canvas::document() const { return m_engine->document(m_size, m_shadowOffset); }

// Describes a square device of m_size pixels at 96 dpi: 48 pixels report 48 × 25.4 / 96 = 12.7 mm,
// rounded to 13.
int Canvas::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
        return m_size;
    case PdmWidthMM:
    case PdmHeightMM:
        return static_cast<int>(std::lround(m_size * 25.4 / 96));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    }
    // Any metric not listed reports zero.
    return 0;
}

} // namespace svg
