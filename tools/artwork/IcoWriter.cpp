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

// A 32-bit device-independent bitmap entry: BITMAPINFOHEADER (height doubled for the mask), the
// BGRA rows from the bottom up, then the 1-bit AND mask (set where the picture is transparent),
// rows padded to four bytes. Unlike PNG entries, these need no decompression to read back.
QByteArray dib(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, static_cast<quint32>(w));
    put32(out, static_cast<quint32>(2 * h));
    put16(out, 1);
    put16(out, 32);
    put32(out, 0); // no compression
    put32(out, static_cast<quint32>(w * h * 4 + maskStride * h));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(static_cast<char>(qBlue(line[x])));
            out.append(static_cast<char>(qGreen(line[x])));
            out.append(static_cast<char>(qRed(line[x])));
            out.append(static_cast<char>(qAlpha(line[x])));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

QByteArray png(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG", 9))
        return {};
    return out;
}

} // namespace

QByteArray encode(const QList<QImage> &images)
{
    QList<QByteArray> streams;
    for (const QImage &image : images) {
        if (image.isNull() || image.width() > 256 || image.height() > 256)
            return {};
        // The large sizes, for high-density screens and large desktop fonts, as PNG: a bitmap of
        // 128 pixels would weigh 66 KB in every program.
        QByteArray stream = image.width() > 48 ? png(image) : dib(image);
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
