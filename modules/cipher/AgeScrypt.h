#pragma once
// The passphrase recipient of the strong format: the file key sealed with a key that scrypt draws
// from the passphrase and a random salt.
//
//   -> scrypt <16-byte salt, Base64> <log2 N, decimal, no leading zero>
//   <ChaCha20-Poly1305 of the 16-byte file key under scrypt("age-encryption.org/v1/scrypt" | salt),
//    nonce zero: 32 bytes>
#include "AgeHeader.h"
#include "SecretBytes.h"

namespace velmora::cipher {

class AgeScrypt
{
public:
    // The work factor files are written with, and the largest one a file may ask for when read (a
    // larger one would let a file take minutes and gigabytes before it is refused).
    static constexpr int WriteLogN = 18;
    static constexpr int MaxReadLogN = 22;

    enum class Outcome { FileKey, NotPassphraseFile, OtherStanzas, Malformed, WorkFactorTooLarge, WrongPassphrase,
                         OutOfMemory };

    // The stanza that seals fileKey; empty arguments when scrypt could not run.
    [[nodiscard]] static AgeStanza wrap(const SecretBytes &fileKey, const SecretBytes &passphrase, int logN);

    // Opens the header's one scrypt stanza; fileKey is set on Outcome::FileKey only.
    [[nodiscard]] static Outcome unwrap(const AgeHeader &header, const SecretBytes &passphrase, int maxLogN,
                                        SecretBytes &fileKey);
};

} // namespace velmora::cipher
