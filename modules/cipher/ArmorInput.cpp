#include "ArmorInput.h"

#include "AgeCrypto.h"

#include <cstring>

namespace velmora::cipher {

namespace {

const QByteArray Begin = QByteArrayLiteral("-----BEGIN AGE ENCRYPTED FILE-----");
const QByteArray End = QByteArrayLiteral("-----END AGE ENCRYPTED FILE-----");
constexpr qsizetype Columns = 64;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

bool ArmorInput::startsArmor(BufferedInput &raw)
{
    QByteArrayView ahead = raw.peek();
    while (!ahead.isEmpty() && isBlank(ahead.front()))
        ahead = ahead.sliced(1);
    return ahead.startsWith(Begin);
}

bool ArmorInput::fail()
{
    m_broken = true;
    return false;
}

// One line without its LF or CR LF; false at the end of the input or on a line too long to be one.
bool ArmorInput::nextLine(QByteArray &line)
{
    switch (m_raw.readLine(line, Columns + 2)) {
    case BufferedInput::LineEnd::Found:
        break;
    case BufferedInput::LineEnd::EndOfInput:
        // The end line alone may go without its line end.
        if (line == End)
            return true;
        return fail();
    case BufferedInput::LineEnd::ReadError:
        m_readError = true;
        return false;
    case BufferedInput::LineEnd::TooLong:
        return fail();
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

bool ArmorInput::decodeNextLine()
{
    QByteArray line;
    if (!m_begun) {
        // Blanks and line ends first, then the begin line.
        for (;;) {
            if (!nextLine(line))
                return false;
            if (line == Begin)
                break;
            for (const char c : std::as_const(line)) {
                if (!isBlank(c))
                    return fail();
            }
        }
        m_begun = true;
    }
    if (!nextLine(line))
        return false;
    if (line == End) {
        // Only blanks and line ends may follow.
        m_ended = true;
        for (;;) {
            const QByteArrayView rest = m_raw.peek();
            if (rest.isEmpty())
                break;
            for (const char c : rest) {
                if (!isBlank(c))
                    return fail();
            }
            QByteArray skipped(rest.size(), Qt::Uninitialized);
            if (m_raw.readFull(reinterpret_cast<unsigned char *>(skipped.data()), skipped.size()) < 0) {
                m_readError = true;
                return false;
            }
        }
        return true;
    }
    // A line shorter than 64 columns is the last one before the end line; none is empty.
    if (m_sawShortLine || line.isEmpty() || line.size() > Columns)
        return fail();
    if (line.size() < Columns)
        m_sawShortLine = true;
    const std::optional<QByteArray> decoded = agecrypto::fromCanonicalPaddedBase64(line);
    if (!decoded)
        return fail();
    // Padding closes the data: only the last line may carry it.
    if (line.contains('=') && line.size() == Columns)
        m_sawShortLine = true;
    m_decoded = *decoded;
    m_taken = 0;
    return true;
}

qint64 ArmorInput::read(unsigned char *to, qint64 capacity)
{
    qint64 done = 0;
    while (done < capacity) {
        if (m_taken == m_decoded.size()) {
            if (m_ended)
                break;
            if (!decodeNextLine())
                return -1;
            continue;
        }
        const qint64 count = qMin<qint64>(capacity - done, m_decoded.size() - m_taken);
        std::memcpy(to + done, m_decoded.constData() + m_taken, size_t(count));
        m_taken += count;
        done += count;
    }
    return done;
}

} // namespace velmora::cipher
