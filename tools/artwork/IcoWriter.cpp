#include "IcoWriter.h"

#include <QBuffer>

namespace ico {

namespace {

void put16(QByteArray &out, quint16 v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

void put32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace

QByteArray encode(const QList<QImage> &images)
{
    QList<QByteArray> streams;
    for (const QImage &image : images) {
        if (image.isNull() || image.width() > 256 || image.height() > 256)
            return {};
        QByteArray stream = png(image);
        if (stream.isEmpty())
            return {};
        streams.append(stream);
    }

    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QImage &image = images[i];
        out.append(static_cast<char>(image.width() == 256 ? 0 : image.width()));
        out.append(static_cast<char>(image.height() == 256 ? 0 : image.height()));
        out.append('\0'); // colour count: not a palette image
        out.append('\0'); // reserved
        put16(out, 1);    // planes
        put16(out, 32);   // bits per pixel
        put32(out, static_cast<quint32>(streams[i].size()));
        put32(out, offset);
        offset += static_cast<quint32>(streams[i].size());
    }
    for (const QByteArray &stream : streams)
        out.append(stream);
    return out;
}

} // namespace ico
