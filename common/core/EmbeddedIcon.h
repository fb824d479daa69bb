#pragma once
// Every program of the suite carries its icon inside its own executable: an ICO file (several sizes,
// PNG or DIB entries) stored at build time in the ELF section ".velmora.icon". The launcher reads the
// first icon back from the file itself, as its list shows it.
//
// The readers treat every file as hostile: every offset and size is checked against the file, the
// section is capped in size, and any inconsistency gives "no icon" rather than a failure.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

namespace velmora {

inline constexpr const char *EmbeddedIconSection = ".velmora.icon";
inline constexpr qint64 MaxEmbeddedIconBytes = 4 * 1024 * 1024;

// The bytes of the named section of an ELF file (32 or 64 bit, either byte order); nullopt when the
// file is not ELF, is damaged or has no such section.
[[nodiscard]] std::optional<QByteArray> readElfSection(const QString &path, const QByteArray &sectionName,
                                                       qint64 maxBytes = MaxEmbeddedIconBytes);

// The images of an ICO file, in the order of its directory; undecodable entries are left out.
[[nodiscard]] QList<QImage> decodeIcoImages(const QByteArray &ico);

// The image of an icon that best serves a square of `size` pixels: the exact size when present
// (the first one of that size), else the next larger scaled down, else the largest scaled up.
[[nodiscard]] QImage iconImageForSize(const QList<QImage> &images, int size);

struct FirstIcon
{
    QImage large; // largeSize x largeSize (32 x 32 by default)
    QImage small; // smallSize x smallSize (16 x 16 by default)
};

// The first icon of an executable of the suite, at the large and small sizes in device pixels (the
// suite's 32 and 16 times the interface scale and the screen's pixel ratio); nullopt when the file
// carries none.
[[nodiscard]] std::optional<FirstIcon> extractFirstIcon(const QString &executablePath, int largeSize = 32,
                                                        int smallSize = 16);

} // namespace velmora
