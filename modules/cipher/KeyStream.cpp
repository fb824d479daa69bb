#include "KeyStream.h"

namespace velmora::cipher {

KeyStream::KeyStream(const QByteArray &key, Direction direction, qint64 blockSize)
{
    const qint64 length = key.size();
    qint64 sum = 0; // at most 255 × L: no overflow for any key a text field holds
    for (const char c : key)
        sum += static_cast<unsigned char>(c);
    m_period = length == 1 ? 1 : 2 * (length - 1);
    m_bytes.reset(new unsigned char[std::size_t(m_period + blockSize)]);
    for (qint64 phase = 0; phase < m_period; ++phase) {
        // Positions 1, 2, …, L, then L−1, …, 2 (0-based here).
        const qint64 position = phase < length ? phase : 2 * length - 2 - phase;
        const qint64 code = static_cast<unsigned char>(key.at(position));
        const qint64 forward = (code + sum) % 255;
        m_bytes[std::size_t(phase)] =
            static_cast<unsigned char>(direction == Direction::Encrypt ? forward : (255 - forward) % 255);
    }
    for (qint64 i = m_period; i < m_period + blockSize; ++i)
        m_bytes[std::size_t(i)] = m_bytes[std::size_t(i - m_period)];
}

bool KeyStream::apply(const unsigned char *from, unsigned char *to, qint64 size)
{
    const unsigned char *stream = m_bytes.get() + m_phase;
    unsigned char seen255 = 0;
    for (qint64 i = 0; i < size; ++i) {
        // (b + t) mod 255 in byte arithmetic: when b + t reaches 255, b + t − 255 is the byte sum
        // plus one, modulo 256. Written so, the loop runs on 16 bytes at a time or more.
        const unsigned char b = from[i];
        const unsigned char t = stream[i];
        seen255 |= static_cast<unsigned char>(b == 255);
        to[i] = static_cast<unsigned char>(b + t + (b >= static_cast<unsigned char>(255 - t)));
    }
    m_phase = (m_phase + size) % m_period;
    return seen255 != 0;
}

} // namespace velmora::cipher
