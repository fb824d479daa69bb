#pragma once
// Bytes held in memory as a ByteInput, handed out in pieces of at most `piece` bytes so that tests
// also see reads that stop short.
#include "ByteInput.h"

#include <cstring>

namespace velmora::cipher {

class MemoryInput final : public ByteInput
{
public:
    explicit MemoryInput(QByteArray bytes, qint64 piece = 1 << 30) : m_bytes(std::move(bytes)), m_piece(piece) {}

    qint64 read(unsigned char *to, qint64 capacity) override
    {
        const qint64 count = qMin(qMin(capacity, m_piece), qint64(m_bytes.size()) - m_position);
        if (count > 0)
            std::memcpy(to, m_bytes.constData() + m_position, size_t(count));
        m_position += count;
        return count;
    }
    qint64 size() const override { return m_bytes.size(); }

private:
    QByteArray m_bytes;
    qint64 m_piece;
    qint64 m_position = 0;
};

class MemoryOutput final : public ByteOutput
{
public:
    bool write(const unsigned char *from, qint64 size) override
    {
        bytes.append(reinterpret_cast<const char *>(from), size);
        return true;
    }
    QByteArray bytes;
};

} // namespace velmora::cipher
