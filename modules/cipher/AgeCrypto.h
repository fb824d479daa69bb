#pragma once
// The few building blocks of the strong format, each made of libsodium's primitives: HMAC-SHA-256
// and HKDF-SHA-256 (extract then expand, one block), scrypt, ChaCha20-Poly1305 (IETF), random bytes,
// and the canonical unpadded Base64 of the header. Nothing cryptographic is computed here by hand.
#include "SecretBytes.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace velmora::cipher::agecrypto {

constexpr std::size_t KeySize = 32;
constexpr std::size_t TagSize = 16;
constexpr std::size_t FileKeySize = 16;

// sodium_init(), once per process; false when libsodium cannot start.
[[nodiscard]] bool ready();

void hmacSha256(const unsigned char *key, std::size_t keySize, const unsigned char *message, std::size_t size,
                unsigned char out[32]);

// HKDF-SHA-256 with a 32-byte output.
[[nodiscard]] SecretBytes hkdfSha256(const unsigned char *ikm, std::size_t ikmSize, const unsigned char *salt,
                                     std::size_t saltSize, QByteArrayView info);

// scrypt with r = 8, p = 1 and N = 2^logN into a 32-byte key; empty when the memory it needs cannot
// be had.
[[nodiscard]] SecretBytes scrypt(const SecretBytes &passphrase, const unsigned char *salt, std::size_t saltSize,
                                 int logN);

// ChaCha20-Poly1305 (IETF); `out` holds size + TagSize bytes for sealing. open() fails on a bad tag.
void seal(const unsigned char *key, const unsigned char nonce[12], const unsigned char *plain, std::size_t size,
          unsigned char *out);
[[nodiscard]] bool open(const unsigned char *key, const unsigned char nonce[12], const unsigned char *sealed,
                        std::size_t size, unsigned char *out);

void randomBytes(unsigned char *to, std::size_t size);

// Standard alphabet, no padding.
[[nodiscard]] QByteArray base64(const unsigned char *bytes, std::size_t size);
// Only the one encoding that base64() would give for the same bytes is taken.
[[nodiscard]] std::optional<QByteArray> fromCanonicalBase64(QByteArrayView text);
// The armor's Base64: standard alphabet with padding, canonical too.
[[nodiscard]] std::optional<QByteArray> fromCanonicalPaddedBase64(QByteArrayView text);

} // namespace velmora::cipher::agecrypto
