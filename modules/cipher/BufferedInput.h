#pragma once
// A ByteInput read through a buffer of its own, for the header of a strong-format file: its lines one
// by one, then the payload in large exact counts.
#include "ByteInput.h"

#include <optional>
#include <vector>

namespace velmora::cipher {

class BufferedInput
{
public:
    explicit BufferedInput(ByteInput &input) : m_input(input), m_buffer(64 * 1024) {}

    enum class LineEnd { Found, EndOfInput, TooLong, ReadError };
    // The next line without its LF (a CR stays part of it), of at most maxLength bytes.
    [[nodiscard]] LineEnd readLine(QByteArray &line, qsizetype maxLength);
    // Reads until size bytes are in or the input ends: their count, -1 on a read failure.
    [[nodiscard]] qint64 readFull(unsigned char *to, qint64 size);
    // What lies ahead without taking it: at least one block of the input when it has one (empty at
    // its end or after a failure).
    [[nodiscard]] QByteArrayView peek();
    [[nodiscard]] QString errorText() const { return m_input.errorText(); }

private:
    bool refill();

    ByteInput &m_input;
    std::vector<unsigned char> m_buffer;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
    bool m_ended = false;
    bool m_failed = false;
};

} // namespace velmora::cipher
