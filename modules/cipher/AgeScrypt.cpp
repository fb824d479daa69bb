/*
 * Seals and opens the 16-byte file key under a passphrase. Both directions put the scrypt label
 * before the 16-byte salt and feed the result to agecrypto::scrypt, whose empty result means it
 * could not run. The derived key then seals or opens the file key with ChaCha20-Poly1305 under an
 * all-zero nonce, which is used once per key because each key comes from its own random salt.
 */
#include "AgeScrypt.h"

#include "AgeCrypto.h"

namespace velmora::cipher {

namespace {

const QByteArray Type = QByteArrayLiteral("scrypt");
const QByteArray Label = QByteArrayLiteral("age-encryption.org/v1/scrypt");
constexpr std::size_t SaltSize = 16;
const unsigned char ZeroNonce[12] = {};

QByteArray labelledSalt(const unsigned char *salt)
{
    return Label + QByteArray(reinterpret_cast<const char *>(salt), SaltSize);
}

const unsigned char *bytes(const QByteArray &array)
{
    return reinterpret_cast<const unsigned char *>(array.constData());
}

// Decimal without sign or leading zero, from 1 up; -1 when it is not written so.
int workFactor(const QByteArray &text)
{
    // At most two digits, so values run from 1 to 99. A lone "0" is refused by the leading-zero
    // rule, which is why the caller can treat any value of 0 or less as Malformed.
    if (text.isEmpty() || text.size() > 2 || text.front() == '0')
        return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

AgeStanza AgeScrypt::wrap(const SecretBytes &fileKey, const SecretBytes &passphrase, int logN)
{
    unsigned char salt[SaltSize];
    agecrypto::randomBytes(salt, SaltSize);
    const QByteArray labelled = labelledSalt(salt);
    const SecretBytes key = agecrypto::scrypt(passphrase, bytes(labelled), std::size_t(labelled.size()), logN);
    if (key.empty())
        return {};
    AgeStanza stanza;
    stanza.arguments = {Type, agecrypto::base64(salt, SaltSize), QByteArray::number(logN)};
    // The body is the sealed file key followed by its tag, which is the size unwrap requires.
    stanza.body.resize(qsizetype(fileKey.size() + agecrypto::TagSize));
    agecrypto::seal(key.data(), ZeroNonce, fileKey.data(), fileKey.size(),
                    reinterpret_cast<unsigned char *>(stanza.body.data()));
    return stanza;
}

AgeScrypt::Outcome AgeScrypt::unwrap(const AgeHeader &header, const SecretBytes &passphrase, int maxLogN,
                                     SecretBytes &fileKey)
{
    // The last scrypt stanza is taken, but once any exists the header must hold exactly one
    // stanza.
    qsizetype found = -1;
    for (qsizetype i = 0; i < header.stanzas.size(); ++i) {
        if (header.stanzas[i].arguments.front() == Type)
            found = i;
    }
    if (found < 0)
        return Outcome::NotPassphraseFile;
    // A passphrase file has this one stanza: anyone else able to open it would defeat the passphrase.
    if (header.stanzas.size() != 1)
        return Outcome::OtherStanzas;
    const AgeStanza &stanza = header.stanzas[found];
    if (stanza.arguments.size() != 3 || stanza.body.size() != qsizetype(agecrypto::FileKeySize + agecrypto::TagSize))
        return Outcome::Malformed;
    const std::optional<QByteArray> salt = agecrypto::fromCanonicalBase64(stanza.arguments[1]);
    if (!salt || salt->size() != qsizetype(SaltSize))
        return Outcome::Malformed;
    const int logN = workFactor(stanza.arguments[2]);
    if (logN <= 0)
        return Outcome::Malformed;
    // Checked before scrypt runs, so a file asking for more than maxLogN costs nothing to refuse.
    if (logN > maxLogN)
        return Outcome::WorkFactorTooLarge;

    const QByteArray labelled = labelledSalt(bytes(*salt));
    const SecretBytes key = agecrypto::scrypt(passphrase, bytes(labelled), std::size_t(labelled.size()), logN);
    if (key.empty())
        return Outcome::OutOfMemory;
    SecretBytes opened(agecrypto::FileKeySize);
    // A tag that fails to verify is reported as a wrong passphrase. fileKey is left untouched on
    // every outcome but FileKey.
    if (!agecrypto::open(key.data(), ZeroNonce, bytes(stanza.body), std::size_t(stanza.body.size()), opened.data()))
        return Outcome::WrongPassphrase;
    fileKey = std::move(opened);
    return Outcome::FileKey;
}

} // namespace velmora::cipher
