/*
 * Wraps the libsodium calls that the age format needs behind plain byte-pointer functions. It
 * covers a one-time library start, HMAC-SHA-256 and a one-block HKDF built on it, scrypt,
 * ChaCha20-Poly1305 sealing and opening, random bytes, and Base64. Callers such as the engine
 * check ready() before using the others. Decoding accepts a text only if encoding the decoded
 * bytes again gives the same text.
 */
#include "AgeCrypto.h"

#include <mutex>

namespace velmora::cipher::agecrypto {

bool ready()
{
    // A function-local static is set up once, even under concurrent first calls; every later call
    // returns the stored result.
    static const bool started = sodium_init() >= 0;
    return started;
}

void hmacSha256(const unsigned char *key, std::size_t keySize, const unsigned char *message, std::size_t size,
                unsigned char out[32])
{
    // An empty key or message may come as a null pointer, which the library's declarations forbid
    // even for a length of zero.
    static const unsigned char nothing = 0;
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, key ? key : &nothing, keySize);
    crypto_auth_hmacsha256_update(&state, message ? message : &nothing, size);
    crypto_auth_hmacsha256_final(&state, out);
    // The state holds data derived from the key, so it is wiped before returning.
    sodium_memzero(&state, sizeof state);
}

SecretBytes hkdfSha256(const unsigned char *ikm, std::size_t ikmSize, const unsigned char *salt, std::size_t saltSize,
                       QByteArrayView info)
{
    // Extract: PRK = HMAC(salt, IKM), an empty salt standing for 32 zero bytes (HMAC pads it so).
    SecretBytes prk(32);
    hmacSha256(salt, saltSize, ikm, ikmSize, prk.data());
    // Expand, one block: T(1) = HMAC(PRK, info | 0x01).
    SecretBytes block(std::size_t(info.size()) + 1);
    std::copy(info.begin(), info.end(), block.data());
    block.data()[info.size()] = 0x01;
    SecretBytes okm(32);
    hmacSha256(prk.data(), prk.size(), block.data(), block.size(), okm.data());
    return okm;
}

SecretBytes scrypt(const SecretBytes &passphrase, const unsigned char *salt, std::size_t saltSize, int logN)
{
    SecretBytes key(KeySize);
    // N = 2^logN, so logN 18 gives 262144, with r 8 and p 1. A non-zero result gives an empty key,
    // which callers read as failure.
    if (crypto_pwhash_scryptsalsa208sha256_ll(passphrase.data(), passphrase.size(), salt, saltSize,
                                              std::uint64_t(1) << logN, 8, 1, key.data(), key.size()) != 0)
        return SecretBytes();
    return key;
}

void seal(const unsigned char *key, const unsigned char nonce[12], const unsigned char *plain, std::size_t size,
          unsigned char *out)
{
    // There is no additional data; the 16-byte tag follows the ciphertext in out.
    crypto_aead_chacha20poly1305_ietf_encrypt(out, nullptr, plain, size, nullptr, 0, nullptr, nonce, key);
}

bool open(const unsigned char *key, const unsigned char nonce[12], const unsigned char *sealed, std::size_t size,
          unsigned char *out)
{
    // Input shorter than a tag cannot be valid and is refused before the library call.
    if (size < TagSize)
        return false;
    return crypto_aead_chacha20poly1305_ietf_decrypt(out, nullptr, nullptr, sealed, size, nullptr, 0, nonce, key) == 0;
}

void randomBytes(unsigned char *to, std::size_t size)
{
    randombytes_buf(to, size);
}

namespace {

QByteArray encode(const unsigned char *bytes, std::size_t size, int variant)
{
    // The encoded length counts a terminating NUL, which chop(1) removes.
    QByteArray text(qsizetype(sodium_base64_encoded_len(size, variant)), Qt::Uninitialized);
    sodium_bin2base64(text.data(), std::size_t(text.size()), bytes, size, variant);
    text.chop(1); // the terminating NUL
    return text;
}

std::optional<QByteArray> decode(QByteArrayView text, int variant)
{
    // This is an upper bound of 3 bytes per 4 characters plus 3 spare; 43 characters give room for
    // 35 bytes and decode to 32.
    QByteArray bytes(text.size() * 3 / 4 + 3, Qt::Uninitialized);
    std::size_t length = 0;
    const char *end = nullptr;
    // No characters are ignored, and the decoder must stop exactly at the end of the text, so
    // anything it leaves unread fails.
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(bytes.data()), std::size_t(bytes.size()), text.data(),
                          std::size_t(text.size()), nullptr, &length, &end, variant) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.truncate(qsizetype(length));
    // Unused bits set, or any other spelling of the same bytes, is refused.
    if (encode(reinterpret_cast<const unsigned char *>(bytes.constData()), length, variant) != text)
        return std::nullopt;
    return bytes;
}

} // namespace

QByteArray base64(const unsigned char *bytes, std::size_t size)
{
    return encode(bytes, size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
}

std::optional<QByteArray> fromCanonicalBase64(QByteArrayView text)
{
    return decode(text, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
}

std::optional<QByteArray> fromCanonicalPaddedBase64(QByteArrayView text)
{
    return decode(text, sodium_base64_VARIANT_ORIGINAL);
}

} // namespace velmora::cipher::agecrypto
