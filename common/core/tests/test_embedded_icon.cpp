// Icons stored in an executable's ".velmora.icon" section and read back, including from damaged and
// hostile files, which must give "no icon" and never crash.
#include "EmbeddedIcon.h"
#include "ScratchEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A transparent picture with a centred opaque square half its side, so the centre pixel has the
// colour and the border, e.g. (2,2) at side 32, is fully transparent.
QImage square(int size, QColor color)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(size / 4, size / 4, size / 2, size / 2), color);
    return image;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An ICO of PNG entries, in the given order.
QByteArray icoOf(const QList<QImage> &images)
{
    // ICO header: reserved word, type 1 for icons, entry count. Image data starts after the 6-byte
    // header and 16 bytes per directory entry, and each offset advances by the previous PNG's
    // size.
    QByteArray header(6, '\0');
    qToLittleEndian<quint16>(1, header.data() + 2);
    qToLittleEndian<quint16>(quint16(images.size()), header.data() + 4);
    QByteArray directory, data;
    quint32 offset = 6 + 16 * images.size();
    for (const QImage &image : images) {
        const QByteArray bytes = png(image);
        QByteArray entry(16, '\0');
        // Width and height are one byte each, so a side of 256 is stored as 0; planes are 1 and 32
        // bits per pixel.
        entry[0] = char(image.width() & 0xff);
        entry[1] = char(image.height() & 0xff);
        qToLittleEndian<quint16>(1, entry.data() + 4);
        qToLittleEndian<quint16>(32, entry.data() + 6);
        qToLittleEndian<quint32>(quint32(bytes.size()), entry.data() + 8);
        qToLittleEndian<quint32>(offset, entry.data() + 12);
        offset += bytes.size();
        directory += entry;
        data += bytes;
    }
    return header + directory + data;
}

class EmbeddedIconTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = velmora::test::scratchRoot() + "/icons";
        QDir().mkpath(m_dir);
    }

    // A copy of a real ELF executable with the ICO stored in its icon section.
    QString executableWithIcon(const QString &name, const QByteArray &ico)
    {
        QString path = m_dir + "/" + name;
        QFile::remove(path);
        // Any ELF program serves as a host; /bin/true gives a real executable layout around the
        // added section.
        EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/true"), path));
        const QString icoPath = m_dir + "/" + name + ".ico";
        QFile file(icoPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ico);
        file.close();
        // objcopy adds the ICO as a section flagged noload and readonly, so it sits in the file
        // without being loaded when the program runs.
        const int code = QProcess::execute(QStringLiteral(VELMORA_OBJCOPY),
                                           {"--add-section", QStringLiteral(".velmora.icon=") + icoPath,
                                            "--set-section-flags", ".velmora.icon=noload,readonly", path});
        EXPECT_EQ(code, 0);
        return path;
    }

    QString m_dir;
};

TEST_F(EmbeddedIconTest, FirstIconComesBackAtBothSizes)
{
    const QByteArray ico = icoOf({square(32, Qt::red), square(16, Qt::blue), square(48, Qt::green)});
    const QString path = executableWithIcon("module.exe", ico);
    // The raw section must come back byte for byte before any decoding is judged.
    EXPECT_EQ(readElfSection(path, ".velmora.icon"), ico);

    const auto icon = extractFirstIcon(path);
    ASSERT_TRUE(icon.has_value());
    // Exact sizes exist, so the 32 and 16 entries serve as they are and the 48 entry is ignored;
    // the corner check shows the small picture keeps its transparency.
    EXPECT_EQ(icon->large.size(), QSize(32, 32));
    EXPECT_EQ(icon->small.size(), QSize(16, 16));
    EXPECT_EQ(icon->large.pixelColor(16, 16), QColor(Qt::red));
    EXPECT_EQ(icon->small.pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(icon->small.pixelColor(0, 0).alpha(), 0);

    // A directory longer than most: the pictures that serve are past its sixteenth entry.
    QList<QImage> many;
    // Eighteen gray squares of sides 40 to 57 come first, so the red 32 and blue 16 are entries 19
    // and 20.
    for (int side = 40; side < 58; ++side)
        many.append(square(side, Qt::gray));
    many.append(square(32, Qt::red));
    many.append(square(16, Qt::blue));
    const auto fromLong = extractFirstIcon(executableWithIcon("long-directory.exe", icoOf(many)));
    ASSERT_TRUE(fromLong.has_value());
    EXPECT_EQ(fromLong->large.pixelColor(16, 16), QColor(Qt::red));
    EXPECT_EQ(fromLong->small.pixelColor(8, 8), QColor(Qt::blue));
}

TEST_F(EmbeddedIconTest, MisdeclaredOrDamagedEntriesFallBackToWhatDecodes)
{
    // The directory says 16 for a 48-pixel picture, and the real 32 entry is damaged.
    QByteArray ico = icoOf({square(32, Qt::red), square(48, Qt::green), square(16, Qt::blue)});
    // Bytes 22 and 23 are the second directory entry's width and height: the green 48 picture now
    // claims 16×16. Sizes must come from the decoded pictures, or green would take the small slot
    // ahead of blue.
    ico[6 + 16] = 16;
    ico[6 + 16 + 1] = 16;
    const quint32 firstOffset = qFromLittleEndian<quint32>(ico.constData() + 6 + 12);
    // Offsets 20 and 21 of the first PNG lie in its IHDR height field, so the red 32 picture no
    // longer decodes and the large slot falls to the green 48 scaled down.
    ico[firstOffset + 20] = char(0xff);
    ico[firstOffset + 21] = char(0xff);
    const auto icon = extractFirstIcon(executableWithIcon("misdeclared.exe", ico));
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->large.size(), QSize(32, 32));
    EXPECT_EQ(icon->small.size(), QSize(16, 16));
    EXPECT_EQ(icon->large.pixelColor(16, 16), QColor(Qt::green)) << "the 48 picture, scaled down";
    EXPECT_EQ(icon->small.pixelColor(8, 8), QColor(Qt::blue));
}

TEST_F(EmbeddedIconTest, SizeChoice)
{
    const QImage big = square(48, Qt::green);
    const QImage first32 = square(32, Qt::red);
    const QImage second32 = square(32, Qt::yellow);
    const QImage tiny = square(8, Qt::black);
    struct Case
    {
        const char *name;
        QList<QImage> images;
        int size;
        QColor centre;
    } cases[] = {
        {"exact size, first of that size", {big, first32, second32}, 32, Qt::red},
        {"next larger scaled down", {tiny, big}, 16, Qt::green},
        {"largest scaled up", {tiny}, 32, Qt::black},
    };
    // The three rules in turn: an exact size takes the first picture of that size (red, not
    // yellow); otherwise the next larger is scaled down (48 for 16, skipping 8); otherwise the
    // largest is scaled up (8 to 32).
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = iconImageForSize(c.images, c.size);
        ASSERT_EQ(image.size(), QSize(c.size, c.size));
        EXPECT_EQ(image.pixelColor(c.size / 2, c.size / 2), c.centre);
    }
    // No pictures give a null image.
    EXPECT_TRUE(iconImageForSize({}, 32).isNull());
}

// A 32-bit bitmap entry; with `maskOnly` the alpha bytes are zero and the AND mask carries the
// transparency, as in older icons.
QByteArray dibEntry(const QImage &source, bool maskOnly)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // Each AND-mask row holds one bit per pixel, padded to a multiple of 32 bits: width 32 gives 4
    // bytes, width 33 gives 8.
    const int w = image.width(), h = image.height(), maskStride = ((w + 31) / 32) * 4;
    QByteArray out(40, '\0');
    qToLittleEndian<quint32>(40, out.data());
    qToLittleEndian<quint32>(quint32(w), out.data() + 4);
    // The bitmap header's height counts colour rows and mask rows together, hence twice the
    // picture's height.
    qToLittleEndian<quint32>(quint32(2 * h), out.data() + 8);
    qToLittleEndian<quint16>(1, out.data() + 12);
    qToLittleEndian<quint16>(32, out.data() + 14);
    // Colour rows are written bottom row first, each pixel as blue, green, red, alpha.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            out += char(qBlue(p)), out += char(qGreen(p)), out += char(qRed(p));
            out += maskOnly ? '\0' : char(qAlpha(p));
        }
    // A set mask bit marks a transparent pixel; the leftmost pixel of each byte takes its highest
    // bit.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out += row;
    }
    QByteArray ico(6 + 16, '\0');
    qToLittleEndian<quint16>(1, ico.data() + 2);
    qToLittleEndian<quint16>(1, ico.data() + 4);
    ico[6] = char(w);
    ico[7] = char(h);
    qToLittleEndian<quint32>(quint32(out.size()), ico.data() + 6 + 8);
    // With one entry, the data starts right after the 6-byte header and 16-byte directory, at 22.
    qToLittleEndian<quint32>(22, ico.data() + 6 + 12);
    return ico + out;
}

TEST_F(EmbeddedIconTest, BitmapEntriesDecode)
{
    for (bool maskOnly : {false, true}) {
        SCOPED_TRACE(maskOnly ? "transparency in the mask" : "transparency in the alpha bytes");
        const QList<QImage> images = decodeIcoImages(dibEntry(square(32, Qt::darkCyan), maskOnly));
        ASSERT_EQ(images.size(), 1);
        EXPECT_EQ(images.first().pixelColor(16, 16), QColor(Qt::darkCyan));
        EXPECT_EQ(images.first().pixelColor(8, 9), QColor(Qt::darkCyan)) << "rows are stored from the bottom up";
        // In the mask-only case every alpha byte is zero, so the centre reads opaque and these
        // border pixels transparent only when the AND mask is applied.
        EXPECT_EQ(images.first().pixelColor(2, 30).alpha(), 0);
        EXPECT_EQ(images.first().pixelColor(2, 2).alpha(), 0);
    }

    {
        SCOPED_TRACE("every alpha level, as Qt's own ICO reader reads the same entry");
        QImage levels(32, 32, QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                levels.setPixel(x, y, qRgba(x * 8, 255 - y * 8, (x * y) % 256, (y * 32 + x) % 256));
        const QByteArray entry = dibEntry(levels, false);
        const QList<QImage> images = decodeIcoImages(entry);
        ASSERT_EQ(images.size(), 1);
        QBuffer source;
        source.setData(entry);
        QImage expected = QImageReader(&source, "ico").read();
        ASSERT_FALSE(expected.isNull());
        // Both sides are compared in premultiplied form, the format decodeIcoImages must return.
        expected = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(images.first().format(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(images.first().pixel(x, y), expected.pixel(x, y)) << x << "," << y;
    }

    // Qt writes ICO files with bitmap (DIB) entries.
    QByteArray ico;
    QBuffer buffer(&ico);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    ASSERT_TRUE(writer.write(square(32, Qt::magenta)));
    const QList<QImage> images = decodeIcoImages(ico);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images.first().pixelColor(16, 16), QColor(Qt::magenta));
}

TEST_F(EmbeddedIconTest, FilesWithoutIconGiveNothing)
{
    QFile text(m_dir + "/notes.exe");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Starts like a Windows executable, not with the ELF signature.
    text.write("MZ this is not an ELF file");
    text.close();
    EXPECT_FALSE(extractFirstIcon(m_dir + "/notes.exe").has_value());
    // An ELF file without the section, a missing path and a folder each give nothing too.
    EXPECT_FALSE(extractFirstIcon(QStringLiteral("/bin/true")).has_value());
    EXPECT_FALSE(extractFirstIcon(m_dir + "/absent.exe").has_value());
    EXPECT_FALSE(extractFirstIcon(m_dir).has_value());
    // A section that is not an ICO.
    EXPECT_FALSE(extractFirstIcon(executableWithIcon("garbage.exe", QByteArray(300, 'x'))).has_value());
}

TEST_F(EmbeddedIconTest, TruncatedFilesGiveNothing)
{
    const QString path = executableWithIcon("whole.exe", icoOf({square(32, Qt::red), square(16, Qt::blue)}));
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Cuts run from empty, through both sides of the end of the 64-byte ELF64 header (63 and 64),
    // to one byte short of the whole file; every prefix must be refused.
    for (qsizetype length : {qsizetype(0), qsizetype(4), qsizetype(40), qsizetype(63), qsizetype(64),
                             bytes.size() / 2, bytes.size() - 200, bytes.size() - 1}) {
        SCOPED_TRACE(length);
        QFile cut(m_dir + "/cut.exe");
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write(bytes.left(length));
        cut.close();
        EXPECT_FALSE(extractFirstIcon(m_dir + "/cut.exe").has_value());
    }
}

TEST_F(EmbeddedIconTest, HostileHeadersAndDirectoriesGiveNothing)
{
    const QByteArray ico = icoOf({square(32, Qt::red)});
    const QString path = executableWithIcon("hostile.exe", ico);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    // e_shoff, the section table's file offset, needed below to reach each section header.
    const quint64 shoff = qFromLittleEndian<quint64>(good.constData() + 0x28);

    struct Patch
    {
        const char *name;
        qsizetype offset;
        QByteArray bytes;
    } patches[] = {
        {"section table far beyond the file", 0x28, QByteArray("\xff\xff\xff\xff\xff\xff\xff\x7f", 8)},
        {"section entry size too small", 0x3A, QByteArray("\x08\x00", 2)},
        {"huge section count", 0x3C, QByteArray("\xff\xff", 2)},
        {"name table index out of range", 0x3E, QByteArray("\xff\xff", 2)},
        {"bad class", 4, QByteArray("\x07", 1)},
    };
    // Each patch changes one ELF header field in a fresh copy (e_shoff, e_shentsize below the 64
    // bytes of a section header, e_shnum, e_shstrndx, the class byte), and each alone must make
    // the file give nothing.
    for (const Patch &patch : patches) {
        SCOPED_TRACE(patch.name);
        QByteArray bytes = good;
        bytes.replace(patch.offset, patch.bytes.size(), patch.bytes);
        QFile out(m_dir + "/patched.exe");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        EXPECT_FALSE(extractFirstIcon(m_dir + "/patched.exe").has_value());
    }

    // Every section claims a size far beyond the file: no read may follow it.
    QByteArray sizes = good;
    const quint16 count = qFromLittleEndian<quint16>(good.constData() + 0x3C);
    for (quint16 i = 0; i < count; ++i)
        qToLittleEndian<quint64>(Q_UINT64_C(0x7fffffffffff), sizes.data() + shoff + i * 64 + 0x20);
    QFile out(m_dir + "/sizes.exe");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(sizes);
    out.close();
    EXPECT_FALSE(extractFirstIcon(m_dir + "/sizes.exe").has_value());

    // A bitmap entry whose header claims more rows than the entry holds.
    QByteArray dib(40, '\0');
    qToLittleEndian<quint32>(40, dib.data());
    qToLittleEndian<quint32>(200, dib.data() + 4);
    // 200 wide and 400 high means 200 colour rows of 800 bytes, 160000 bytes before the mask,
    // while only 1000 follow the header.
    qToLittleEndian<quint32>(400, dib.data() + 8);
    qToLittleEndian<quint16>(1, dib.data() + 12);
    qToLittleEndian<quint16>(32, dib.data() + 14);
    dib += QByteArray(1000, '\x7f');
    // The first 22 bytes of a real ICO give the header and one directory entry, then re-pointed at
    // the undersized bitmap.
    QByteArray shortDib = ico.left(6 + 16);
    qToLittleEndian<quint32>(quint32(dib.size()), shortDib.data() + 6 + 8);
    qToLittleEndian<quint32>(22, shortDib.data() + 6 + 12);
    shortDib += dib;
    EXPECT_TRUE(decodeIcoImages(shortDib).isEmpty());

    // Directories of an ICO that point outside it, or claim thousands of entries.
    QByteArray badOffset = ico;
    // An entry offset far past the data.
    qToLittleEndian<quint32>(0x7fffffff, badOffset.data() + 6 + 12);
    QByteArray badCount = ico;
    // 65535 entries declared while the directory holds one.
    qToLittleEndian<quint16>(0xffff, badCount.data() + 4);
    EXPECT_TRUE(decodeIcoImages(badOffset).isEmpty());
    EXPECT_TRUE(decodeIcoImages(badCount).isEmpty());
    // Shorter than the 6-byte header.
    EXPECT_TRUE(decodeIcoImages(ico.left(5)).isEmpty());
}

} // namespace
