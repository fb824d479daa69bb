#include "SuiteWidgets.h"

#include "SuiteIdentity.h"

#include <QPainter>
#include <QPixmap>
#include <QFile>
#include <QResource>

namespace velmora {

namespace {

const QPixmap &picture(const QString &resource)
{
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(resource);
    if (it == cache.end())
        it = cache.insert(resource, QPixmap(resource));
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
    const QPixmap &banner = picture(QStringLiteral(":/velmora/pictures/banner.png"));
    if (banner.isNull())
        return;
    // The picture is drawn at the widget's height; what lies beyond the widget's width is cut.
    const double scale = height() / banner.deviceIndependentSize().height();
    const double ratio = banner.devicePixelRatio();
    const double shownWidth = qMin(banner.deviceIndependentSize().width() * scale, double(width()));
    painter.drawPixmap(QRectF(0, 0, shownWidth, height()), banner,
                       QRectF(0, 0, shownWidth / scale * ratio, banner.height()));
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
    const QPixmap &line = picture(QStringLiteral(":/velmora/pictures/separator.png"));
    if (!line.isNull())
        painter.drawPixmap(rect(), line);
}

QImage loadPicture(const QString &resource)
{
    if (!resource.endsWith(QLatin1String(".ppm")))
        return QImage(resource);
    // A binary PPM of the resources: its pixels are used where they lie.
    const QResource file(resource);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()),
                                                     file.compressionAlgorithm() == QResource::NoCompression ? qsizetype(file.size()) : 0);
    QList<QByteArray> fields;
    qsizetype at = 2;
    if (!bytes.startsWith("P6"))
        return {};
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
    if (fields.size() != 3 || fields[2] != "255" || !widthOk || !heightOk || width <= 0 || height <= 0 ||
        bytes.size() - at < qsizetype(width) * height * 3)
        return {};
    return QImage(reinterpret_cast<const uchar *>(bytes.constData() + at), width, height, qsizetype(width) * 3,
                  QImage::Format_RGB888);
}

PictureBox::PictureBox(const QString &resource, QWidget *parent) : QWidget(parent)
{
    // On a HiDPI screen the picture drawn at twice the size is used where there is one.
    QString chosen = resource;
    const qsizetype dot = resource.lastIndexOf(u'.');
    const QString twice = resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot);
    if (devicePixelRatioF() > 1.0 && dot > 0 && QFile::exists(twice))
        chosen = twice;
    m_picture = loadPicture(chosen);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_picture.isNull())
        painter.drawImage(rect(), m_picture);
}

} // namespace velmora
