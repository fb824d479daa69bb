#include "WindowsText.h"

#include <QSysInfo>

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

} // namespace

std::optional<QByteArray> toWindows1252(const QString &text, qsizetype *badIndex)
{
    thread_local Converter encoder(CodePage, Utf16);
    const iconv_t cd = encoder.handle();

    QByteArray out(text.size(), Qt::Uninitialized); // one byte per UTF-16 code unit at most
    char *input = const_cast<char *>(reinterpret_cast<const char *>(text.utf16()));
    const char *const inputStart = input;
    std::size_t inputLeft = std::size_t(text.size()) * 2;
    char *output = out.data();
    std::size_t outputLeft = std::size_t(out.size());

    while (inputLeft > 0) {
        if (iconv(cd, &input, &inputLeft, &output, &outputLeft) != std::size_t(-1))
            break;
        const qsizetype index = (input - inputStart) / 2;
        const char16_t unit = text.at(index).unicode();
        if ((errno == EILSEQ || errno == EINVAL) && isUnassignedByte(unit)) {
            *output++ = char(unit);
            --outputLeft;
            input += 2;
            inputLeft -= 2;
            continue;
        }
        if (badIndex)
            *badIndex = index;
        return std::nullopt;
    }
    out.truncate(output - out.data());
    return out;
}

QByteArray toWindows1252Lossy(const QString &text)
{
    thread_local Converter encoder(CodePage, Utf16);
    const iconv_t cd = encoder.handle();

    QByteArray out(text.size(), Qt::Uninitialized);
    char *input = const_cast<char *>(reinterpret_cast<const char *>(text.utf16()));
    const char *const inputStart = input;
    std::size_t inputLeft = std::size_t(text.size()) * 2;
    char *output = out.data();
    std::size_t outputLeft = std::size_t(out.size());

    while (inputLeft > 0) {
        if (iconv(cd, &input, &inputLeft, &output, &outputLeft) != std::size_t(-1))
            break;
        const qsizetype index = (input - inputStart) / 2;
        const QChar c = text.at(index);
        const bool unassigned = isUnassignedByte(c.unicode());
        const bool pair = c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate();
        *output++ = unassigned ? char(c.unicode()) : '?';
        --outputLeft;
        const std::size_t skipped = pair ? 4 : 2;
        input += skipped;
        inputLeft -= skipped;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate(output - out.data());
    return out;
}

QString fromWindows1252(const QByteArray &bytes)
{
    thread_local Converter decoder(Utf16, CodePage);
    const iconv_t cd = decoder.handle();

    QString out(bytes.size(), Qt::Uninitialized); // one UTF-16 code unit per byte
    char *input = const_cast<char *>(bytes.constData());
    std::size_t inputLeft = std::size_t(bytes.size());
    char *const outputStart = reinterpret_cast<char *>(out.data());
    char *output = outputStart;
    std::size_t outputLeft = std::size_t(out.size()) * 2;

    while (inputLeft > 0) {
        if (iconv(cd, &input, &inputLeft, &output, &outputLeft) != std::size_t(-1))
            break;
        const auto byte = static_cast<unsigned char>(*input);
        Q_ASSERT(errno == EILSEQ && isUnassignedByte(byte));
        const char16_t unit = byte;
        std::memcpy(output, &unit, sizeof unit);
        output += 2;
        outputLeft -= 2;
        ++input;
        --inputLeft;
    }
    out.truncate((output - outputStart) / 2);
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
