#include "WindowsText.h"

#include <QSysInfo>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace velmora {

namespace {

constexpr const char *CodePage = "WINDOWS-1252";
constexpr const char *Utf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

bool isUnassignedByte(unsigned value)
{
    return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

// One converter per thread and direction, opened on first use and reset before each conversion.
class Converter
{
public:
    Converter(const char *to, const char *from) : m_handle(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_handle != invalid())
            iconv_close(m_handle);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    iconv_t handle()
    {
        Q_ASSERT_X(m_handle != invalid(), "velmora::Converter", "glibc iconv lacks WINDOWS-1252");
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        return m_handle;
    }

private:
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's documented failure value
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t m_handle;
};

// The characters of the bytes 0x80-0x9F, taken once from the system's converter; every other byte
// stands for the character of its own value, as do the five bytes the code page leaves unassigned.
struct Decoder
{
    Decoder()
    {
        Converter converter(Utf16, CodePage);
        for (unsigned byte = 0x80; byte < 0xA0; ++byte) {
            char in = char(byte);
            char16_t unit = char16_t(byte);
            char *input = &in;
            std::size_t inputLeft = 1;
            char *output = reinterpret_cast<char *>(&unit);
            std::size_t outputLeft = sizeof unit;
            const std::size_t done = iconv(converter.handle(), &input, &inputLeft, &output, &outputLeft);
            Q_ASSERT(done != std::size_t(-1) ? outputLeft == 0 : errno == EILSEQ && isUnassignedByte(byte));
            if (done == std::size_t(-1))
                unit = char16_t(byte);
            high[byte - 0x80] = unit;
        }
        for (unsigned byte = 0; byte < 0x100; ++byte)
            units[byte] = byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte);
    }

    static const Decoder &instance()
    {
        static const Decoder decoder;
        return decoder;
    }

    std::array<char16_t, 32> high{};
    std::array<char16_t, 256> units{}; // the character of every byte
};

// The byte of every character the code page holds, the inverse of the decoder's mapping, built once
// from it: the characters below 0x100 other than 0x80-0x9F stand for themselves, as do the five
// control characters of the unassigned bytes; 27 characters from U+0152 on take the bytes 0x80-0x9F.
class Encoder
{
public:
    Encoder()
    {
        const std::array<char16_t, 32> &high = Decoder::instance().high;
        for (unsigned byte = 0x80; byte < 0xA0; ++byte) {
            const char16_t unit = high[byte - 0x80];
            if (unit >= 0x100)
                m_high.push_back({unit, char(byte)});
        }
        std::sort(m_high.begin(), m_high.end());
    }

    // -1 when the code unit has no byte (surrogates included).
    int byteOf(char16_t unit) const
    {
        if (unit < 0x80 || (unit >= 0xA0 && unit < 0x100) || isUnassignedByte(unit))
            return unit;
        if (unit < 0x100)
            return -1;
        const auto found = std::lower_bound(m_high.begin(), m_high.end(), unit,
                                            [](const std::pair<char16_t, char> &entry, char16_t wanted) {
                                                return entry.first < wanted;
                                            });
        return found != m_high.end() && found->first == unit ? static_cast<unsigned char>(found->second) : -1;
    }

    static const Encoder &instance()
    {
        static const Encoder encoder;
        return encoder;
    }

private:
    std::vector<std::pair<char16_t, char>> m_high;
};

// The text's bytes; a code unit without one is '?' when lossy (a surrogate pair once), else it
// stops the encoding with its index.
std::optional<QByteArray> encode(const QString &text, bool lossy, qsizetype *badIndex)
{
    const Encoder &encoder = Encoder::instance();
    QByteArray out(text.size(), Qt::Uninitialized); // one byte per UTF-16 code unit at most
    char *output = out.data();
    const char16_t *const units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            *output++ = char(unit);
            continue;
        }
        const int byte = encoder.byteOf(unit);
        if (byte >= 0) {
            *output++ = char(byte);
            continue;
        }
        if (!lossy) {
            if (badIndex)
                *badIndex = i;
            return std::nullopt;
        }
        *output++ = '?';
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            ++i;
    }
    out.truncate(output - out.data());
    return out;
}

} // namespace

std::optional<QByteArray> toWindows1252(const QString &text, qsizetype *badIndex)
{
    return encode(text, false, badIndex);
}

QByteArray toWindows1252Lossy(const QString &text)
{
    return *encode(text, true, nullptr);
}

QStringList charactersWindows1252Lacks(const QString &text)
{
    const Encoder &encoder = Encoder::instance();
    QStringList found;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80 || encoder.byteOf(unit) >= 0)
            continue;
        const qsizetype length =
            QChar::isHighSurrogate(unit) && i + 1 < size && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!found.contains(character))
            found.append(character);
        i += length - 1;
    }
    return found;
}

qsizetype firstCharacterWindows1252Lacks(const QString &text)
{
    const Encoder &encoder = Encoder::instance();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit >= 0x80 && encoder.byteOf(unit) < 0)
            return i;
    }
    return -1;
}

QString fromWindows1252(const QByteArray &bytes)
{
    const std::array<char16_t, 256> &units = Decoder::instance().units;
    QString out(bytes.size(), Qt::Uninitialized); // one UTF-16 code unit per byte
    char16_t *output = reinterpret_cast<char16_t *>(out.data());
    for (const char c : bytes)
        *output++ = units[static_cast<unsigned char>(c)];
    return out;
}

QByteArray joinCrLf(const QList<QByteArray> &lines)
{
    qsizetype size = 0;
    for (const QByteArray &line : lines)
        size += line.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (const QByteArray &line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

} // namespace velmora
