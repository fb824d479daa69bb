/*
 * Builds two review images of the artwork and returns them from render(), the overview first and
 * the enlargements second. The overview lays out every icon from icons::all() in three columns,
 * each drawn at 16, 32 and 48 pixels on grey and on white. Below the icons it places the banner,
 * two mock module windows, the logo at two scales, the separator and the splash with its loading
 * text. The enlargement sheet shows each icon's three sizes scaled to 96 pixels without smoothing.
 * Both sheets are painted into ARGB32 premultiplied images with a near-white ground.
 */
#include "ContactSheet.h"

#include "Icons.h"
#include "Painting.h"
#include "Palette.h"
#include "Pictures.h"

namespace sheet {

namespace {

// Returns a copy tagged with device pixel ratio pictures::scale, so Qt treats the picture as
// high-density. The pixels themselves are not resampled.
QImage logical(const QImage &twice)
{
    QImage image = twice;
    image.setDevicePixelRatio(pictures::scale);
    return image;
}

// A module window of `width` logical pixels: banner on top, separator above the buttons' row.
void mockWindow(QPainter &p, QPoint at, int width, int height)
{
    p.fillRect(QRect(at, QSize(width, height)), pal::windowGrey);
    p.setPen(pal::steel600);
    p.setBrush(Qt::NoBrush);
    // The rectangle is grown one pixel up and to the left, so that the one-pixel frame runs around
    // the grey fill instead of over its top and left rows.
    p.drawRect(QRect(at, QSize(width, height)).adjusted(-1, -1, 0, 0));
    p.save();
    // The clip crops the banner, which is always drawn 1000 pixels wide, and the separator to the
    // window. This shows how much of each a window of this width reveals. restore() drops the clip
    // before the buttons are drawn.
    p.setClipRect(QRect(at, QSize(width, height)));
    p.drawImage(QRectF(at.x() - 3, at.y(), 1000, 75), pictures::banner());
    // The separator is 2 pixels high and sits 40 pixels above the window's bottom. It is 6 pixels
    // wider than the window and starts 3 pixels to its left, so the clip trims both of its ends.
    p.drawImage(QRectF(at.x() - 3, at.y() + height - 40, width + 6, 2), pictures::separator());
    p.restore();
    for (int i = 0; i < 2; ++i) {
        // Two 81×23 buttons are right-aligned on 90-pixel steps, 30 pixels above the bottom and
        // below the separator. For example, i = 0 puts a button at width − 90 and i = 1 puts one
        // at width − 180.
        const QRect button(at.x() + width - 90 * (i + 1), at.y() + height - 30, 81, 23);
        paint::framedRect(p, button, pal::steel600, paint::vertical(button, Qt::white, pal::steel200), 3);
    }
}

QImage overview()
{
    const QList<icons::Icon> &list = icons::all();
    const int rowH = 58;
    const int columns = 3;
    // The rows per column are a ceiling division. With the 19 icons in icons::all(), (19 + 2) / 3
    // gives 7.
    const int perColumn = static_cast<int>((list.size() + columns - 1) / columns);
    const int cellW = 440;
    const int iconsH = 20 + perColumn * rowH;
    const int width = 1320;
    // The total height stacks the icon block, a 20-pixel gap, the 75-pixel banner, a gap, 300
    // pixels for the windows, a gap, the 256-pixel splash and two 20-pixel margins.
    const int height = iconsH + 20 + 75 + 20 + 300 + 20 + 256 + 20 + 20;

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xFA, 0xFA, 0xFA));
    QPainter p(&image);
    paint::prepare(p);
    p.setFont(paint::font(12));
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Icons fill a column from top to bottom before moving right. With 7 per column, index 9
        // lands in column 1, row 2, at x 450 and y 126.
        const int x0 = static_cast<int>(i / perColumn) * cellW + 10;
        const int y0 = 10 + static_cast<int>(i % perColumn) * rowH;
        p.setPen(pal::ink);
        p.drawText(QRect(x0, y0, 110, rowH), Qt::AlignVCenter | Qt::TextWordWrap, list[i].name);
        const QColor grounds[2] = {pal::windowGrey, Qt::white};
        for (int gi = 0; gi < 2; ++gi) {
            // The two grounds are 152 pixels wide and start 156 pixels apart, which leaves a
            // 4-pixel gap between the grey one and the white one.
            const int gx = x0 + 112 + gi * 156;
            p.fillRect(QRect(gx, y0, 152, rowH - 4), grounds[gi]);
            int x = gx + 10;
            for (int size : {16, 32, 48}) {
                // Each size is centred vertically in the 54-pixel cell. A 48-pixel icon gets a
                // 3-pixel offset and a 16-pixel icon gets 19. Each next size starts 16 pixels
                // after the previous one ends.
                p.drawImage(QPoint(x, y0 + (rowH - 4 - size) / 2), icons::render(list[i], size));
                x += size + 16;
            }
        }
    }

    int y = iconsH + 10;
    p.drawImage(QRectF(10, y, 1000, 75), pictures::banner());
    y += 95;
    mockWindow(p, QPoint(10, y), 415, 280);
    mockWindow(p, QPoint(445, y), 640, 280);
    // The logo as the About box shows it, and twice as large.
    p.drawImage(QRectF(1110, y + 90, 36, 36), logical(pictures::logo()));
    p.drawImage(QRectF(1160, y + 90, 72, 72), pictures::logo());
    p.drawImage(QRectF(1110, y + 200, 190, 2), pictures::separator());
    y += 300;
    // The splash with its loading message, as the window draws it.
    p.drawImage(QRectF(10, y, 640, 256), pictures::splash());
    p.setFont(paint::font(11));
    p.setPen(Qt::white);
    // The text box spans x 431 to 640 and is right-aligned. Its right edge sits 10 pixels inside
    // the splash, which ends at x 650.
    p.drawText(QRectF(10 - 3 + 424, y + 240, 209, 17), Qt::AlignRight | Qt::AlignTop,
               QStringLiteral("Chargement en cours...   Veuillez patienter..."));
    // And the splash's right half at full resolution.
    p.drawImage(QRect(670, y, 640, 256), pictures::splash(), QRect(640, 0, 640, 256));
    return image;
}

// Each icon's 16 enlarged six times, its 32 three times and its 48 twice, pixel for pixel.
QImage zoom()
{
    const QList<icons::Icon> &list = icons::all();
    const int columns = 2;
    const int rowH = 108;
    const int cellW = 430;
    // Two columns of ceil(19 / 2) = 10 rows each.
    const int perColumn = static_cast<int>((list.size() + columns - 1) / columns);
    QImage image(columns * cellW + 10, perColumn * rowH + 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xFA, 0xFA, 0xFA));
    QPainter p(&image);
    p.setFont(paint::font(12));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const int x0 = static_cast<int>(i / perColumn) * cellW + 10;
        const int y0 = 10 + static_cast<int>(i % perColumn) * rowH;
        p.setPen(pal::ink);
        p.drawText(QRect(x0, y0, 86, rowH), Qt::AlignVCenter | Qt::TextWordWrap, list[i].name);
        p.fillRect(QRect(x0 + 88, y0, 330, rowH - 6), pal::windowGrey);
        int x = x0 + 94;
        for (int size : {16, 32, 48}) {
            // Each render is stretched to 96 × 96 with FastTransformation, which uses
            // nearest-neighbour sampling. Each source pixel becomes a solid block: 6 × 6 at 16, 3
            // × 3 at 32 and 2 × 2 at 48.
            p.drawImage(QRect(x, y0 + 3, 96, 96), icons::render(list[i], size).scaled(96, 96, Qt::IgnoreAspectRatio,
                                                                                    Qt::FastTransformation));
            // Tiles step 106 pixels, 96 plus a 10-pixel gap. The three tiles cover x0 + 94 to x0 +
            // 400, inside the grey band that ends at x0 + 418.
            x += 106;
        }
    }
    return image;
}

} // namespace

// Each call paints both sheets afresh.
QList<QImage> render() { return {overview(), zoom()}; }

} // namespace sheet
