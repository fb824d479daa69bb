#include "EmbeddedIcon.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace velmora {

namespace {

class ByteReader
{
public:
    ByteReader(const QByteArray &data, bool bigEndian) : m_data(data), m_bigEndian(bigEndian) {}

    bool has(quint64 offset, quint64 size) const
    {
        const quint64 total = static_cast<quint64>(m_data.size());
        return offset <= total && size <= total - offset;
    }
    quint64 u16(quint64 offset) const { return read<quint16>(offset); }
    quint64 u32(quint64 offset) const { return read<quint32>(offset); }
    quint64 u64(quint64 offset) const { return read<quint64>(offset); }

private:
    template <typename T> quint64 read(quint64 offset) const
    {
        const auto *p = reinterpret_cast<const uchar *>(m_data.constData()) + offset;
        return m_bigEndian ? qFromBigEndian<T>(p) : qFromLittleEndian<T>(p);
    }
    const QByteArray &m_data;
    bool m_bigEndian;
};

QByteArray readAt(QFile &file, quint64 offset, quint64 size)
{
    if (!file.seek(static_cast<qint64>(offset)))
        return {};
    QByteArray bytes = file.read(static_cast<qint64>(size));
    return bytes.size() == static_cast<qsizetype>(size) ? bytes : QByteArray();
}

struct SectionHeader
{
    quint64 name;
    quint64 offset;
    quint64 size;
};

} // namespace

std::optional<QByteArray> readElfSection(const QString &path, const QByteArray &sectionName, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const quint64 fileSize = static_cast<quint64>(file.size());
    const QByteArray ident = file.read(64);
    if (ident.size() < 52 || !ident.startsWith("\x7f" "ELF"))
        return std::nullopt;
    const int elfClass = ident[4];
    const int dataEncoding = ident[5];
    if ((elfClass != 1 && elfClass != 2) || (dataEncoding != 1 && dataEncoding != 2))
        return std::nullopt;
    const bool is64 = elfClass == 2;
    if (is64 && ident.size() < 64)
        return std::nullopt;
    const ByteReader header(ident, dataEncoding == 2);

    const quint64 shoff = is64 ? header.u64(0x28) : header.u32(0x20);
    const quint64 shentsize = header.u16(is64 ? 0x3A : 0x2E);
    const quint64 shnum = header.u16(is64 ? 0x3C : 0x30);
    const quint64 shstrndx = header.u16(is64 ? 0x3E : 0x32);
    const quint64 minEntry = is64 ? 64 : 40;
    if (shoff == 0 || shnum == 0 || shentsize < minEntry || shstrndx >= shnum)
        return std::nullopt;
    if (shoff > fileSize || shnum * shentsize > fileSize - shoff)
        return std::nullopt;

    const QByteArray table = readAt(file, shoff, shnum * shentsize);
    if (table.isEmpty())
        return std::nullopt;
    const ByteReader sections(table, dataEncoding == 2);
    auto sectionAt = [&](quint64 index) {
        const quint64 base = index * shentsize;
        SectionHeader s;
        s.name = sections.u32(base);
        s.offset = is64 ? sections.u64(base + 0x18) : sections.u32(base + 0x10);
        s.size = is64 ? sections.u64(base + 0x20) : sections.u32(base + 0x14);
        return s;
    };

    const SectionHeader names = sectionAt(shstrndx);
    if (names.offset > fileSize || names.size > fileSize - names.offset || names.size > 16 * 1024 * 1024)
        return std::nullopt;
    const QByteArray strings = readAt(file, names.offset, names.size);
    if (strings.isEmpty())
        return std::nullopt;

    for (quint64 i = 0; i < shnum; ++i) {
        const SectionHeader s = sectionAt(i);
        if (s.name >= static_cast<quint64>(strings.size()))
            continue;
        const qsizetype end = strings.indexOf('\0', static_cast<qsizetype>(s.name));
        if (end < 0)
            continue;
        if (strings.mid(static_cast<qsizetype>(s.name), end - static_cast<qsizetype>(s.name)) != sectionName)
            continue;
        if (s.size == 0 || s.size > static_cast<quint64>(maxBytes) || s.offset > fileSize ||
            s.size > fileSize - s.offset)
            return std::nullopt;
        QByteArray bytes = readAt(file, s.offset, s.size);
        if (bytes.isEmpty())
            return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

QList<QImage> decodeIcoImages(const QByteArray &ico)
{
    QList<QImage> images;
    const ByteReader reader(ico, false);
    if (!reader.has(0, 6) || reader.u16(0) != 0 || reader.u16(2) != 1)
        return images;
    const quint64 count = reader.u16(4);
    if (!reader.has(6, count * 16))
        return images;
    for (quint64 i = 0; i < count; ++i) {
        const quint64 entry = 6 + i * 16;
        const quint64 size = reader.u32(entry + 8);
        const quint64 offset = reader.u32(entry + 12);
        if (size == 0 || !reader.has(offset, size))
            continue;
        const QByteArray bytes = ico.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(size));
        QImage image;
        if (bytes.startsWith("\x89PNG\r\n\x1a\n")) {
            image.loadFromData(bytes, "PNG");
        } else {
            // A DIB entry: hand Qt's ICO reader a one-entry ICO around it.
            QByteArray single = ico.left(6);
            single[4] = 1;
            single[5] = 0;
            QByteArray dirEntry = ico.mid(static_cast<qsizetype>(entry), 16);
            qToLittleEndian<quint32>(22, reinterpret_cast<uchar *>(dirEntry.data()) + 12);
            single += dirEntry;
            single += bytes;
            QBuffer buffer(&single);
            QImageReader imageReader(&buffer, "ico");
            image = imageReader.read();
        }
        if (!image.isNull() && image.width() > 0 && image.height() > 0 && image.width() <= 1024 &&
            image.height() <= 1024)
            images.append(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return images;
}

QImage iconImageForSize(const QList<QImage> &images, int size)
{
    const QImage *exact = nullptr;
    const QImage *larger = nullptr;
    const QImage *largest = nullptr;
    for (const QImage &image : images) {
        const int side = qMax(image.width(), image.height());
        if (side == size && !exact)
            exact = &image;
        if (side > size && (!larger || side < qMax(larger->width(), larger->height())))
            larger = &image;
        if (!largest || side > qMax(largest->width(), largest->height()))
            largest = &image;
    }
    const QImage *chosen = exact ? exact : (larger ? larger : largest);
    if (!chosen)
        return {};
    if (chosen->width() == size && chosen->height() == size)
        return *chosen;
    return chosen->scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

std::optional<FirstIcon> extractFirstIcon(const QString &executablePath)
{
    const std::optional<QByteArray> ico = readElfSection(executablePath, EmbeddedIconSection);
    if (!ico)
        return std::nullopt;
    const QList<QImage> images = decodeIcoImages(*ico);
    if (images.isEmpty())
        return std::nullopt;
    return FirstIcon{iconImageForSize(images, 32), iconImageForSize(images, 16)};
}

} // namespace velmora
