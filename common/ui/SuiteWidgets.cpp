#include "SuiteWidgets.h"

#include "SuiteIdentity.h"

#include <QPainter>
#include <QPixmap>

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
    const double scale = double(height()) / banner.height();
    const int sourceWidth = qMin(banner.width(), int(width() / scale + 0.5));
    painter.drawPixmap(QRectF(0, 0, sourceWidth * scale, height()), banner,
                       QRectF(0, 0, sourceWidth, banner.height()));
    if (sourceWidth * scale < width())
        painter.fillRect(QRectF(sourceWidth * scale, 0, width(), height()),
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

PictureBox::PictureBox(const QString &resource, QWidget *parent) : QWidget(parent), m_picture(resource) {}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_picture.isNull())
        painter.drawPixmap(rect(), m_picture);
}

} // namespace velmora
