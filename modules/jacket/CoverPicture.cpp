/*
 * Decodes a cover file into a QImage no larger than LargestSide on either side, and paints the
 * "Pas d'image" placeholder. load reads the picture's stored size before decoding so that scaling
 * can be requested first, and it reports the full size through fullSize. placeholder paints in
 * logical 110 × 150 coordinates on an image that carries the given pixel density.
 */
#include "CoverPicture.h"

#include <QFileInfo>
#include <QFont>
#include <QImageIOHandler>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

namespace velmora::jacket {

std::optional<QImage> CoverPicture::load(const QString &path, QSize *fullSize)
{
    // Only a file holds a picture: a pipe would keep the window waiting for a writer.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The size is read from the file header. It is invalid when the format does not report it;
    // then nothing is scaled and fullSize falls back to the decoded size.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > LargestSide || size.height() > LargestSide))
        reader.setScaledSize(size.scaled(LargestSide, LargestSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    if (fullSize) {
        *fullSize = size.isValid() ? size : picture.size();
        // QImageReader::size() gives the size before auto-transformation, so a picture turned by
        // 90° has its sides swapped to match what is shown.
        if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            fullSize->transpose();
    }
    return picture;
}

QImage CoverPicture::placeholder(double density)
{
    // Densities below 1 are raised to 1.
    density = qMax(1.0, density);
    // For example, density 2 gives 220×300 device pixels, while the pixel ratio keeps the
    // painter's coordinates at 110×150.
    QImage picture(int(std::lround(PlaceholderWidth * density)), int(std::lround(PlaceholderHeight * density)),
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(density);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The diagonal is about 186. The angle is about -53.7°, so the words rise from bottom left to
    // top right.
    const double diagonal = std::hypot(double(PlaceholderWidth), double(PlaceholderHeight));
    const double angle = -qRadiansToDegrees(std::atan2(double(PlaceholderHeight), double(PlaceholderWidth)));
    QFont font(QStringLiteral("Liberation Serif"));
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    font.setPixelSize(21);
    painter.setFont(font);
    const QString words = QStringLiteral("Pas d'image");
    const QRectF text = painter.fontMetrics().boundingRect(words);

    // The gradient runs over the text height around the origin, which becomes the picture's centre
    // after the translate below.
    QLinearGradient gold(0, -text.height() / 2, 0, text.height() / 2);
    gold.setColorAt(0.0, QColor(0xFF, 0xE8, 0x8A));
    gold.setColorAt(0.5, QColor(0xD4, 0xA0, 0x17));
    gold.setColorAt(1.0, QColor(0x9C, 0x6B, 0x0E));
    painter.translate(PlaceholderWidth / 2.0, PlaceholderHeight / 2.0);
    painter.rotate(angle);
    painter.setPen(QPen(QBrush(gold), 1));
    // The rectangle is as long as the diagonal and centred on the origin, so the centred words lie
    // along the diagonal.
    const QRectF line(-diagonal / 2, -text.height() / 2, diagonal, text.height());
    painter.drawText(line, Qt::AlignCenter, words);
    return picture;
}

} // namespace velmora::jacket
