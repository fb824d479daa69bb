/*
 * Shared picture and layout helpers. A designed density (device ratio times interface scale) picks
 * a resource's "@2x" version through sharpestPicture. The banner and separator then draw it from a
 * process-wide pixmap cache, while PictureBox loads it once with loadPicture, which also reads
 * binary PPM files. The remaining functions nudge a label's or a group box content's geometry
 * after layout so text fits and content sits centred inside the style's border.
 */
#include "SuiteWidgets.h"

#include "SuiteIdentity.h"
#include "Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QPainter>
#include <QPixmap>
#include <QFile>
#include <QResource>

namespace velmora {

namespace {

} // namespace

QString sharpestPicture(const QString &resource, double density)
{
    const qsizetype dot = resource.lastIndexOf(u'.');
    // A name with no dot, or only a leading one, is returned unchanged, as is any density of 1 or
    // below.
    if (density <= 1.0 || dot <= 0)
        return resource;
    const QString twice = resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot);
    return QFile::exists(twice) ? twice : resource;
}

namespace {

const QPixmap &picture(const QString &resource, double density)
{
    // Keyed by the chosen path and never cleared, so a widget moved to a screen of another density
    // simply fetches the other entry; a failed load is cached too, as a null pixmap.
    static QHash<QString, QPixmap> cache;
    const QString chosen = sharpestPicture(resource, density * interfaceScale());
    auto it = cache.find(chosen);
    if (it == cache.end()) {
        QPixmap pixmap(chosen);
        if (chosen != resource)
            pixmap.setDevicePixelRatio(2.0);
        it = cache.insert(chosen, pixmap);
    }
    return *it;
}

} // namespace

HeaderBanner::HeaderBanner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image1"));
    setToolTip(bannerToolTip());
    setAccessibleName(bannerToolTip());
}

void HeaderBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap &banner = picture(QStringLiteral(":/velmora/pictures/banner.png"), devicePixelRatioF());
    if (banner.isNull())
        return;
    // The picture is drawn at the widget's height; what lies beyond the widget's width is cut.
    const double scale = height() / banner.deviceIndependentSize().height();
    const double ratio = banner.devicePixelRatio();
    const double shownWidth = qMin(banner.deviceIndependentSize().width() * scale, double(width()));
    painter.drawPixmap(QRectF(0, 0, shownWidth, height()), banner,
                       QRectF(0, 0, shownWidth / scale * ratio, banner.height()));
    // A wider widget gets the rest filled with the colour of the picture's rightmost column at
    // mid-height, so the banner seems to run on.
    if (shownWidth < width())
        painter.fillRect(QRectF(shownWidth, 0, width() - shownWidth, height()),
                         banner.toImage().pixelColor(banner.width() - 1, banner.height() / 2));
}

SeparatorLine::SeparatorLine(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image2"));
}

void SeparatorLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap &line = picture(QStringLiteral(":/velmora/pictures/separator.png"), devicePixelRatioF());
    // Stretched to the widget's full rectangle, without keeping the picture's proportions.
    if (!line.isNull())
        painter.drawPixmap(rect(), line);
}

void widenToItsText(QLabel *label)
{
    const QRect place = label->geometry();
    const QMargins margins = label->contentsMargins();
    // Text width plus the frame on both sides, the contents margins, and 2 spare pixels.
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->frameWidth() + margins.left() +
                       margins.right() + 2;
    if (needed <= place.width())
        return;
    // A label with no parent has no limit and grows to the full needed width.
    const int room = label->parentWidget() ? label->parentWidget()->width() : needed;
    const int grown = qMin(needed, room);
    QRect wider = place;
    // Example: left 100, width 80, needed 100 and centred gives left 90; right-aligned keeps the
    // right edge at 179 and gives left 80; left-aligned keeps left 100.
    if (label->alignment() & Qt::AlignHCenter)
        wider.setLeft(place.left() - (grown - place.width()) / 2);
    else if (label->alignment() & Qt::AlignRight)
        wider.setLeft(place.right() + 1 - grown);
    wider.setWidth(grown);
    // Keeps the grown label inside the parent, pushing it right if it went below 0 and left if it
    // overran.
    wider.moveLeft(qBound(0, wider.left(), qMax(0, room - grown)));
    label->setGeometry(wider);
}

QRect frameInterior(const QGroupBox *frame)
{
    // The option is filled the way a group box describes itself to its style, so the rectangles
    // match what the style actually paints.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = frame->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.features = frame->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    QStyle *style = frame->style();
    const QRect contents = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, frame);
    const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    // The border's top line is drawn on the contents' first row at the latest, below the title; its
    // bottom line on the frame's last row.
    const int top = qMax(contents.top(), frame->title().isEmpty() ? 0 : label.bottom() + 1) + 1;
    // The bottom border line lies on the frame's last row, height−1, so the interior ends one row
    // above it.
    return QRect(QPoint(contents.left(), top), QPoint(contents.right(), frame->height() - 2));
}

void centreInItsFrame(QWidget *content)
{
    auto *frame = qobject_cast<QGroupBox *>(content->parentWidget());
    if (!frame)
        return;
    // One pixel of air between the content and the border, above and below.
    const int missing = content->height() + 2 - frameInterior(frame).height();
    if (missing > 0) {
        QRect taller = frame->geometry();
        taller.setTop(taller.top() - missing);
        frame->setGeometry(taller);
    }
    // Recomputed because the frame may just have grown.
    const QRect inside = frameInterior(frame);
    // Integer division sends an odd spare pixel below the content, and the content never touches
    // the top border row.
    content->move(content->x(), inside.top() + qMax(1, (inside.height() - content->height()) / 2));
}

QImage loadPicture(const QString &resource)
{
    if (!resource.endsWith(QLatin1String(".ppm")))
        return QImage(resource);
    // A binary PPM of the resources: its pixels are used where they lie.
    const QResource file(resource);
    // No copy: the bytes point into the resource itself. A compressed resource gets length 0,
    // fails the "P6" check and yields a null image.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()),
                                                     file.compressionAlgorithm() == QResource::NoCompression ? qsizetype(file.size()) : 0);
    QList<QByteArray> fields;
    // Parsing starts just past the two-byte "P6" mark.
    qsizetype at = 2;
    if (!bytes.startsWith("P6"))
        return {};
    // Reads up to three whitespace-separated header fields: width, height and maximum value.
    while (fields.size() < 3 && at < bytes.size()) {
        while (at < bytes.size() && QChar::isSpace(uchar(bytes[at])))
            ++at;
        const qsizetype start = at;
        while (at < bytes.size() && !QChar::isSpace(uchar(bytes[at])))
            ++at;
        fields.append(bytes.mid(start, at - start));
    }
    bool widthOk = false, heightOk = false;
    const int width = fields.value(0).toInt(&widthOk);
    const int height = fields.value(1).toInt(&heightOk);
    ++at; // the one blank after the maximum value
    // Only a maximum of 255 (one byte per channel) is accepted, and the data must hold width ×
    // height × 3 bytes, e.g. 491520 for 640×256.
    if (fields.size() != 3 || fields[2] != "255" || !widthOk || !heightOk || width <= 0 || height <= 0 ||
        bytes.size() - at < qsizetype(width) * height * 3)
        return {};
    // The image wraps the resource's bytes directly; P6 stores R, G, B per pixel with no row
    // padding, which matches RGB888 at width × 3 bytes per line.
    return QImage(reinterpret_cast<const uchar *>(bytes.constData() + at), width, height, qsizetype(width) * 3,
                  QImage::Format_RGB888);
}

PictureBox::PictureBox(const QString &resource, QWidget *parent) : QWidget(parent)
{
    // On a HiDPI screen or at a large desktop font the picture drawn at twice the size is used where
    // there is one.
    m_picture = loadPicture(sharpestPicture(resource, devicePixelRatioF() * interfaceScale()));
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_picture.isNull())
        painter.drawImage(rect(), m_picture);
}

} // namespace velmora
