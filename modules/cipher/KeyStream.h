#pragma once
// The amount the cipher adds (modulo 255) to each byte, laid out for one period of the key walk and
// repeated over a block's length, so that a block of any phase is taken from it in one piece.
//
// Encryption adds (k + S) mod 255 for the key code k at the byte's key position and the key sum S;
// decryption adds the opposite amount. The positions run 1, 2, …, L, L−1, …, 2 and again, a
// period of 2 × (L − 1); a one-character key has a period of 1.
#include <QByteArray>

#include <memory>

namespace velmora::cipher {

class KeyStream
{
public:
    enum class Direction { Encrypt, Decrypt };

    // key holds at least one code; blocks passed later hold at most blockSize bytes.
    KeyStream(const QByteArray &key, Direction direction, qint64 blockSize);

    // Transforms size bytes from `from` into `to` (which may be `from` itself), continuing the walk
    // where the previous block left it. Returns whether a byte 255 was met in `from`.
    bool apply(const unsigned char *from, unsigned char *to, qint64 size);

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    qint64 m_period = 1;
    qint64 m_phase = 0;
};

} // namespace velmora::cipher
