#include "EmbeddedIcon.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A file opened for reading at chosen places: one open, one status, then positioned reads.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        struct stat status;
        if (m_fd >= 0 && (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
        m_size = m_fd >= 0 ? static_cast<quint64>(status.st_size) : 0;
    }
    ~ReadOnlyFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    quint64 size() const { return m_size; }

    // Up to `size` bytes from `offset` (fewer at the end of the file); empty on failure.
    QByteArray readUpTo(quint64 offset, quint64 size) const
    {
        if (m_fd < 0 || offset > m_size)
            return {};
        QByteArray bytes(static_cast<qsizetype>(qMin(size, m_size - offset)), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pread(m_fd, bytes.data() + done, size_t(bytes.size() - done), off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return {};
            done += n;
        }
        return bytes;
    }

private:
    int m_fd;
    quint64 m_size = 0;
};

QByteArray readAt(const ReadOnlyFile &file, quint64 offset, quint64 size)
{
    QByteArray bytes = file.readUpTo(offset, size);
    return bytes.size() == static_cast<qsizetype>(size) ? bytes : QByteArray();
}

struct SectionHeader
{
    quint64 name;
    quint64 offset;
    quint64 size;
};

} // namespace

namespace {

struct SectionPlace
{
    quint64 offset;
    quint64 size;
};

// Where the named section lies in an open ELF file; nullopt when the file is not ELF, is damaged,
// has no such section or one larger than maxBytes or reaching beyond the file.
std::optional<SectionPlace> findElfSection(const ReadOnlyFile &file, const QByteArray &sectionName, qint64 maxBytes)
{
    const quint64 fileSize = file.size();
    const QByteArray ident = file.readUpTo(0, 64);
    if (ident.size() < 52 || !ident.startsWith("\x7f" "ELF"))
        return std::nullopt;
    const int elfClass = static_cast<uchar>(ident[4]);
    const int dataEncoding = static_cast<uchar>(ident[5]);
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

    // The table is read with the bytes just before it, where linkers put the section names: one
    // read serves both in the usual layout.
    const quint64 lead = qMin<quint64>(shoff, 1024);
    const QByteArray block = readAt(file, shoff - lead, lead + shnum * shentsize);
    if (block.isEmpty())
        return std::nullopt;
    const QByteArray table = QByteArray::fromRawData(block.constData() + lead, block.size() - qsizetype(lead));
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
    const bool namesInBlock = names.offset >= shoff - lead && names.offset + names.size <= shoff + shnum * shentsize;
    const QByteArray strings =
        namesInBlock ? QByteArray::fromRawData(block.constData() + (names.offset - (shoff - lead)), qsizetype(names.size))
                     : readAt(file, names.offset, names.size);
    if (strings.isEmpty())
        return std::nullopt;

    for (quint64 i = 0; i < shnum; ++i) {
        const SectionHeader s = sectionAt(i);
        if (s.name >= static_cast<quint64>(strings.size()))
            continue;
        const qsizetype end = strings.indexOf('\0', static_cast<qsizetype>(s.name));
        if (end < 0)
            continue;
        // Compared where the name lies, without a copy of every section's name.
        if (QByteArrayView(strings.constData() + s.name, end - static_cast<qsizetype>(s.name)) != sectionName)
            continue;
        if (s.size == 0 || s.size > static_cast<quint64>(maxBytes) || s.offset > fileSize ||
            s.size > fileSize - s.offset)
            return std::nullopt;
        return SectionPlace{s.offset, s.size};
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> readElfSection(const QString &path, const QByteArray &sectionName, qint64 maxBytes)
{
    const ReadOnlyFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    const std::optional<SectionPlace> place = findElfSection(file, sectionName, maxBytes);
    if (!place)
        return std::nullopt;
    QByteArray bytes = readAt(file, place->offset, place->size);
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

namespace {

struct IcoEntry
{
    int side;       // the larger of the declared width and height (0 declares 256)
    quint64 entry;  // offset of the directory entry
    quint64 offset; // offset and size of the image data
    quint64 size;
};

// The entries of an ICO directory. `head` holds the start of the file, at least its directory;
// `totalSize` is the whole file's size, against which the entries' data are checked.
QList<IcoEntry> icoDirectory(const QByteArray &head, quint64 totalSize)
{
    QList<IcoEntry> entries;
    const ByteReader reader(head, false);
    if (!reader.has(0, 6) || reader.u16(0) != 0 || reader.u16(2) != 1)
        return entries;
    const quint64 count = reader.u16(4);
    if (!reader.has(6, count * 16))
        return entries;
    const auto withinFile = [totalSize](quint64 offset, quint64 size) {
        return offset <= totalSize && size <= totalSize - offset;
    };
    for (quint64 i = 0; i < count; ++i) {
        const quint64 entry = 6 + i * 16;
        const int width = static_cast<uchar>(head[qsizetype(entry)]);
        const int height = static_cast<uchar>(head[qsizetype(entry + 1)]);
        const quint64 size = reader.u32(entry + 8);
        const quint64 offset = reader.u32(entry + 12);
        if (size == 0 || !withinFile(offset, size))
            continue;
        entries.append({qMax(width ? width : 256, height ? height : 256), entry, offset, size});
    }
    return entries;
}

// A 32-bit uncompressed device-independent bitmap, as the suite's icons store them: header, BGRA
// rows from the bottom up, then the AND mask, which gives the transparency of pictures whose alpha
// bytes are all zero. Anything else gives a null image and is left to Qt's reader.
QImage decodeDib32(const QByteArray &bytes)
{
    const ByteReader reader(bytes, false);
    if (!reader.has(0, 40))
        return {};
    const quint64 headerSize = reader.u32(0);
    const qint32 width = static_cast<qint32>(reader.u32(4));
    const qint32 doubledHeight = static_cast<qint32>(reader.u32(8));
    if (headerSize < 40 || width <= 0 || width > 256 || doubledHeight <= 0 || doubledHeight % 2 != 0 ||
        doubledHeight > 512 || reader.u16(14) != 32 || reader.u32(16) != 0)
        return {};
    const int height = doubledHeight / 2;
    const quint64 stride = quint64(width) * 4;
    const quint64 maskStride = quint64((width + 31) / 32) * 4;
    if (!reader.has(headerSize, stride * height))
        return {};
    const bool hasMask = reader.has(headerSize + stride * height, maskStride * height);

    // Written premultiplied at once, the form the icons are drawn from: no second pass converts it.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    uchar *bits = image.bits();
    const qsizetype lineBytes = image.bytesPerLine();
    bool anyAlpha = false;
    const uchar *pixels = data + headerSize;
    for (quint64 i = 3; i < stride * quint64(height) && !anyAlpha; i += 4)
        anyAlpha = pixels[i] != 0;
    for (int y = 0; y < height; ++y) {
        const uchar *source = data + headerSize + stride * quint64(height - 1 - y);
        auto *line = reinterpret_cast<QRgb *>(bits + lineBytes * y);
        if (anyAlpha) {
            // Blue, green, red, alpha bytes read as one little-endian word are the pixel itself.
            for (int x = 0; x < width; ++x, source += 4)
                line[x] = qPremultiply(qFromLittleEndian<quint32>(source));
        } else {
            // No alpha at all: the AND mask says which pixels are transparent.
            const uchar *mask = data + headerSize + stride * height + maskStride * quint64(height - 1 - y);
            for (int x = 0; x < width; ++x, source += 4) {
                const bool transparent = hasMask && (mask[x / 8] & (0x80 >> (x % 8)));
                line[x] = transparent ? 0 : qRgb(source[2], source[1], source[0]);
            }
        }
    }
    return image;
}

// One entry's image from its data; `head` is the start of the ICO (for the directory entry).
QImage decodeEntry(const QByteArray &head, const IcoEntry &e, const QByteArray &bytes)
{
    QImage image;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) {
        image.loadFromData(bytes, "PNG");
    } else if (image = decodeDib32(bytes); image.isNull()) {
        // Another kind of bitmap entry: hand Qt's ICO reader a one-entry ICO around it.
        QByteArray single = head.left(6);
        single[4] = 1;
        single[5] = 0;
        QByteArray dirEntry = head.mid(static_cast<qsizetype>(e.entry), 16);
        qToLittleEndian<quint32>(22, reinterpret_cast<uchar *>(dirEntry.data()) + 12);
        single += dirEntry;
        single += bytes;
        QBuffer buffer(&single);
        QImageReader imageReader(&buffer, "ico");
        image = imageReader.read();
    }
    if (image.isNull() || image.width() <= 0 || image.height() <= 0 || image.width() > 1024 || image.height() > 1024)
        return {};
    if (image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The entry that best serves a square of `size` pixels, by the sizes the directory declares: the
// same choice as iconImageForSize, made before decoding anything.
const IcoEntry *entryForSize(const QList<IcoEntry> &entries, int size)
{
    const IcoEntry *exact = nullptr;
    const IcoEntry *larger = nullptr;
    const IcoEntry *largest = nullptr;
    for (const IcoEntry &e : entries) {
        if (e.side == size && !exact)
            exact = &e;
        if (e.side > size && (!larger || e.side < larger->side))
            larger = &e;
        if (!largest || e.side > largest->side)
            largest = &e;
    }
    return exact ? exact : (larger ? larger : largest);
}

} // namespace

QList<QImage> decodeIcoImages(const QByteArray &ico)
{
    QList<QImage> images;
    for (const IcoEntry &e : icoDirectory(ico, quint64(ico.size()))) {
        QImage image = decodeEntry(ico, e, ico.mid(qsizetype(e.offset), qsizetype(e.size)));
        if (!image.isNull())
            images.append(image);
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

std::optional<FirstIcon> extractFirstIcon(const QString &executablePath, int largeSize, int smallSize)
{
    const ReadOnlyFile file(executablePath);
    if (!file.isOpen())
        return std::nullopt;
    const std::optional<SectionPlace> place = findElfSection(file, EmbeddedIconSection, MaxEmbeddedIconBytes);
    if (!place)
        return std::nullopt;

    // Only the directory and the two entries that serve the large and small sizes are read and
    // decoded, so that a start reads a few kilobytes per module; when one of them turns out damaged,
    // the whole icon is read and the choice made among the entries that decode. The directory is
    // read for up to 16 entries first, the usual count, and again whole when it holds more.
    QByteArray head = readAt(file, place->offset, qMin<quint64>(place->size, 6 + 16 * 16));
    if (head.size() >= 6 && quint64(6 + 16 * qFromLittleEndian<quint16>(head.constData() + 4)) > quint64(head.size()))
        head = readAt(file, place->offset, qMin<quint64>(place->size, 6 + 16 * 256));
    if (head.isEmpty())
        return std::nullopt;
    const QList<IcoEntry> declared = icoDirectory(head, place->size);
    const IcoEntry *largeEntry = entryForSize(declared, largeSize);
    const IcoEntry *smallEntry = entryForSize(declared, smallSize);
    if (largeEntry && smallEntry) {
        const QImage large = decodeEntry(head, *largeEntry, readAt(file, place->offset + largeEntry->offset, largeEntry->size));
        const QImage small = largeEntry == smallEntry
                                 ? large
                                 : decodeEntry(head, *smallEntry,
                                               readAt(file, place->offset + smallEntry->offset, smallEntry->size));
        if (!large.isNull() && !small.isNull() && qMax(large.width(), large.height()) == largeEntry->side &&
            qMax(small.width(), small.height()) == smallEntry->side)
            return FirstIcon{iconImageForSize({large}, largeSize), iconImageForSize({small}, smallSize)};
    }
    const QByteArray whole = readAt(file, place->offset, place->size);
    const QList<QImage> images = decodeIcoImages(whole);
    if (images.isEmpty())
        return std::nullopt;
    return FirstIcon{iconImageForSize(images, largeSize), iconImageForSize(images, smallSize)};
}

} // namespace velmora
