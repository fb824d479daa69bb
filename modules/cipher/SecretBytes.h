/*
 * Owns a byte vector that is zeroed in place with sodium_memzero on destruction and before a
 * move-assignment takes over another buffer. Copies are deleted, and each move clears the source,
 * so one buffer has one owner and the source's destructor finds nothing to wipe.
 */
#pragma once
// Key material and passphrases: bytes that are overwritten (sodium_memzero) when they are no longer
// needed, and never copied by accident.
#include <sodium.h>

#include <cstddef>
#include <vector>

namespace velmora::cipher {

class SecretBytes
{
public:
    explicit SecretBytes(std::size_t size = 0) : m_bytes(size) {}
    SecretBytes(const void *from, std::size_t size)
        : m_bytes(static_cast<const unsigned char *>(from), static_cast<const unsigned char *>(from) + size)
    {
    }
    ~SecretBytes() { wipe(); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;
    SecretBytes(SecretBytes &&other) noexcept : m_bytes(std::move(other.m_bytes)) { other.m_bytes.clear(); }
    SecretBytes &operator=(SecretBytes &&other) noexcept
    {
        wipe();
        m_bytes = std::move(other.m_bytes);
        other.m_bytes.clear();
        return *this;
    }

    void wipe()
    {
        // Zeroes without shrinking: size() keeps its value and data() then points at zeros.
        if (!m_bytes.empty())
            sodium_memzero(m_bytes.data(), m_bytes.size());
    }
    [[nodiscard]] unsigned char *data() { return m_bytes.data(); }
    [[nodiscard]] const unsigned char *data() const { return m_bytes.data(); }
    [[nodiscard]] std::size_t size() const { return m_bytes.size(); }
    [[nodiscard]] bool empty() const { return m_bytes.empty(); }

private:
    std::vector<unsigned char> m_bytes;
};

} // namespace velmora::cipher
