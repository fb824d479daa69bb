#pragma once
// The strong format's engine, on streams: a passphrase-protected file in the published age v1
// format (binary when written; binary or ASCII-armored when read).
//
// A random 16-byte file key is sealed under the passphrase (AgeScrypt); the header is authenticated
// with HMAC-SHA-256 under HKDF(file key, "header"); the payload is a random 16-byte nonce, then the
// plain bytes in chunks of 64 KiB, each sealed with ChaCha20-Poly1305 under HKDF(file key, nonce,
// "payload") with a nonce made of the chunk's 11-byte big-endian number and a last-chunk flag. Only
// the last chunk may be short; it is empty only when the whole file is.
//
// Decryption hands bytes to its output only after their chunk has been authenticated, and reports
// success only once the last chunk has been: a caller writing into a temporary file puts it in place
// on success alone.
#include "ByteInput.h"
#include "ProgressReceiver.h"
#include "SecretBytes.h"

#include <atomic>

namespace velmora::cipher {

enum class AgeFailure {
    None,
    NotAgeFile,         // no age header (nor armor) at the start
    UnsupportedVersion, // "age-encryption.org/" followed by another version
    Armor,              // the armor breaks its rules
    HeaderMalformed,    // the header breaks the grammar (or the scrypt stanza its own)
    NotPassphraseFile,  // no scrypt stanza: the file was encrypted for keys, not a passphrase
    OtherStanzas,       // a scrypt stanza beside others
    WorkFactorTooLarge, // over 2^22
    WrongPassphrase,
    HeaderChanged,      // the header's MAC does not match
    PayloadChanged,     // a chunk's tag does not match
    Truncated,          // the file ends before its last chunk
    TrailingData,       // bytes after the last chunk
    OutOfMemory,        // scrypt could not have its memory
    SourceUnreadable,
    DestinationUnwritable,
    Cancelled,
};

struct AgeControl
{
    ProgressReceiver *progress = nullptr; // setMaximum(0) while scrypt runs, then bytes of the source
    const std::atomic<bool> *cancel = nullptr;
    [[nodiscard]] bool cancelled() const
    {
        return (cancel && cancel->load(std::memory_order_relaxed)) || (progress && progress->cancelled());
    }
};

class AgeEngine
{
public:
    // Files are told armored from binary by their start; a reader told that its input is armored
    // refuses anything else (leading text, a begin line of another kind) as broken armor.
    enum class Armor { Detect, Expected };

    static constexpr qint64 ChunkSize = 64 * 1024;

    [[nodiscard]] static AgeFailure encrypt(ByteInput &input, ByteOutput &output, const SecretBytes &passphrase,
                                            int logN, AgeControl control = {});
    [[nodiscard]] static AgeFailure decrypt(ByteInput &input, ByteOutput &output, const SecretBytes &passphrase,
                                            int maxLogN, AgeControl control = {}, Armor armor = Armor::Detect);
    // With the file key already known, whatever the recipients: the header's grammar and MAC, then
    // the payload (the published test vectors give their file keys).
    [[nodiscard]] static AgeFailure decryptWithFileKey(ByteInput &input, ByteOutput &output,
                                                       const SecretBytes &fileKey, AgeControl control = {},
                                                       Armor armor = Armor::Detect);

    // Whether bytes at a file's start are those of an age file (binary or armored).
    [[nodiscard]] static bool looksLikeAgeFile(QByteArrayView start);
};

} // namespace velmora::cipher
