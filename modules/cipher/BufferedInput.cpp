/*
 * Serves lines and exact counts from one 64 KiB buffer refilled from the wrapped ByteInput. End
 * and failure are sticky flags, so once either is set no further read is tried.
 */
#include "BufferedInput.h"

#include <cstring>

namespace velmora::cipher {

bool BufferedInput::refill()
{
    if (m_ended || m_failed)
        return false;
    // The window is emptied before the read, so a failed or empty read leaves nothing stale to be
    // served.
    m_start = 0;
    m_end = 0;
    const qint64 got = m_input.read(m_buffer.data(), qint64(m_buffer.size()));
    if (got < 0) {
        m_failed = true;
        return false;
    }
    if (got == 0) {
        m_ended = true;
        return false;
    }
    m_end = got;
    return true;
}

BufferedInput::LineEnd BufferedInput::readLine(QByteArray &line, qsizetype maxLength)
{
    line.clear();
    for (;;) {
        if (m_start == m_end && !refill())
            return m_failed ? LineEnd::ReadError : LineEnd::EndOfInput;
        const auto *begin = m_buffer.data() + m_start;
        const auto *newline = static_cast<const unsigned char *>(std::memchr(begin, '\n', size_t(m_end - m_start)));
        const qsizetype count = newline ? newline - begin : m_end - m_start;
        // The length is checked before each piece is appended. A line of exactly maxLength bytes
        // passes, and on TooLong the over-long piece stays unconsumed.
        if (line.size() + count > maxLength)
            return LineEnd::TooLong;
        line.append(reinterpret_cast<const char *>(begin), count);
        m_start += count;
        if (newline) {
            ++m_start;
            return LineEnd::Found;
        }
    }
}

QByteArrayView BufferedInput::peek()
{
    // Refills only when the window is empty, so after a partial read it shows just the rest of the
    // current block.
    if (m_start == m_end)
        refill();
    return {reinterpret_cast<const char *>(m_buffer.data()) + m_start, m_end - m_start};
}

qint64 BufferedInput::readFull(unsigned char *to, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        if (m_start < m_end) {
            const qint64 count = qMin<qint64>(size - done, m_end - m_start);
            std::memcpy(to + done, m_buffer.data() + m_start, size_t(count));
            m_start += count;
            done += count;
            continue;
        }
        // Once the buffer is drained, an ended input gives the short count and a failed one gives
        // -1.
        if (m_ended)
            break;
        if (m_failed)
            return -1;
        // Large reads go straight to the caller's memory.
        const qint64 got = m_input.read(to + done, size - done);
        if (got < 0) {
            m_failed = true;
            return -1;
        }
        if (got == 0) {
            m_ended = true;
            break;
        }
        done += got;
    }
    return done;
}

} // namespace velmora::cipher
