/*
 * Encrypts and decrypts age-format streams whose file key is wrapped by a passphrase through
 * scrypt, or is already known. Encryption draws a random file key and wraps it in a scrypt stanza.
 * It signs the header with an HKDF "header" key, draws a 16-byte nonce and derives the payload key
 * from it with HKDF "payload", then seals the input chunk by chunk. Both decrypt entry points go
 * through decryptStream, which reads an optional armor and the header, gets the file key from a
 * callback, checks the header MAC and opens the payload. Both directions read batches of up to 16
 * chunks and keep a final full chunk back until the next read shows whether it is the last. The
 * chunks of a batch may be split over two threads.
 */
#include "AgeEngine.h"

#include "AgeCrypto.h"
#include "AgeHeader.h"
#include "AgeScrypt.h"
#include "ArmorInput.h"
#include "BufferedInput.h"

#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace velmora::cipher {

namespace {

// Each sealed chunk is its plain bytes followed by a 16-byte tag.
constexpr qint64 SealedChunkSize = AgeEngine::ChunkSize + qint64(agecrypto::TagSize);
constexpr qint64 NonceSize = 16;
// Chunks handled between two reads and two writes: 1 MiB of plain bytes.
constexpr qint64 ChunksPerBatch = 16;

// The 12-byte nonce of chunk number `counter`: 11 bytes big-endian, then 1 on the last chunk.
struct ChunkNonce
{
    unsigned char bytes[12] = {};
    // The counter fills bytes 10 down to 3, eight bytes big-endian, and bytes 0 to 2 stay zero.
    // For example, counter 0x0102 sets bytes[9] to 0x01 and bytes[10] to 0x02.
    ChunkNonce(quint64 counter, bool last)
    {
        for (int i = 10; i >= 3 && counter != 0; --i, counter >>= 8)
            bytes[i] = static_cast<unsigned char>(counter & 0xFF);
        bytes[11] = last ? 1 : 0;
    }
};

// One chunk of a batch: where it is in the plain and in the sealed buffer.
struct Chunk
{
    // These are offsets within the batch buffers, not within the file.
    qint64 plainAt = 0;
    qint64 sealedAt = 0;
    qint64 plainSize = 0;
    quint64 counter = 0;
    bool last = false;
    bool cut = false; // too short to hold a tag
    // Set by whichever thread handles the chunk.
    bool opened = false;
};

// Runs work(i) for every chunk of a batch, the second half on another thread when the batch is
// large enough for the thread to pay: chunks are sealed independently of each other.
template<typename Work>
void forEachChunk(std::vector<Chunk> &chunks, Work work)
{
    const std::size_t count = chunks.size();
    // Fewer than 4 chunks run inline. Otherwise, with 16 chunks, this thread does 0 to 7 and the
    // helper does 8 to 15. Each chunk touches only its own fields and buffer ranges, so no lock is
    // needed, and join() comes before the references captured by the helper go away.
    if (count < 4) {
        for (std::size_t i = 0; i < count; ++i)
            work(chunks[i]);
        return;
    }
    const std::size_t half = count / 2;
    std::thread helper([&] {
        for (std::size_t i = half; i < count; ++i)
            work(chunks[i]);
    });
    for (std::size_t i = 0; i < half; ++i)
        work(chunks[i]);
    helper.join();
}

// Steps the receiver once per batch.
void report(const AgeControl &control, qint64 amount)
{
    if (control.progress && amount > 0)
        control.progress->step(amount);
}

SecretBytes headerKey(const SecretBytes &fileKey)
{
    // Empty salt, info "header": the key for the header MAC.
    return agecrypto::hkdfSha256(fileKey.data(), fileKey.size(), nullptr, 0, "header");
}

SecretBytes payloadKey(const SecretBytes &fileKey, const unsigned char *nonce)
{
    // The 16-byte payload nonce read or written after the header is the HKDF salt.
    return agecrypto::hkdfSha256(fileKey.data(), fileKey.size(), nonce, NonceSize, "payload");
}

AgeFailure fromHeaderProblem(AgeHeader::Problem problem, const ArmorInput *armor)
{
    // A broken armor is reported ahead of the header's own problem, since it is what spoiled the
    // decoded bytes.
    if (armor && armor->broken())
        return AgeFailure::Armor;
    switch (problem) {
    case AgeHeader::Problem::None:
        return AgeFailure::None;
    case AgeHeader::Problem::NotAgeFile:
        return AgeFailure::NotAgeFile;
    case AgeHeader::Problem::UnsupportedVersion:
        return AgeFailure::UnsupportedVersion;
    case AgeHeader::Problem::Malformed:
        return AgeFailure::HeaderMalformed;
    case AgeHeader::Problem::ReadError:
        return AgeFailure::SourceUnreadable;
    }
    // Reached only for a value outside the listed ones.
    return AgeFailure::HeaderMalformed;
}

AgeFailure fromScryptOutcome(AgeScrypt::Outcome outcome)
{
    switch (outcome) {
    case AgeScrypt::Outcome::FileKey:
        return AgeFailure::None;
    case AgeScrypt::Outcome::NotPassphraseFile:
        return AgeFailure::NotPassphraseFile;
    case AgeScrypt::Outcome::OtherStanzas:
        return AgeFailure::OtherStanzas;
    case AgeScrypt::Outcome::Malformed:
        return AgeFailure::HeaderMalformed;
    case AgeScrypt::Outcome::WorkFactorTooLarge:
        return AgeFailure::WorkFactorTooLarge;
    case AgeScrypt::Outcome::WrongPassphrase:
        return AgeFailure::WrongPassphrase;
    case AgeScrypt::Outcome::OutOfMemory:
        return AgeFailure::OutOfMemory;
    }
    return AgeFailure::HeaderMalformed;
}

// Reads the header (through the armor when there is one), finds the file key with `open`, checks
// the MAC and decrypts the payload into output.
AgeFailure decryptStream(ByteInput &input, ByteOutput &output, AgeControl control, AgeEngine::Armor armorMode,
                         const std::function<AgeFailure(const AgeHeader &, SecretBytes &)> &open)
{
    if (!agecrypto::ready())
        return AgeFailure::OutOfMemory;
    BufferedInput raw(input);
    std::unique_ptr<ArmorInput> armor;
    std::unique_ptr<BufferedInput> armored;
    // The armor is layered in when the caller expects it or when the raw input begins like armor;
    // the rest of the function reads through in either way.
    if (armorMode == AgeEngine::Armor::Expected || ArmorInput::startsArmor(raw)) {
        armor = std::make_unique<ArmorInput>(raw);
        armored = std::make_unique<BufferedInput>(*armor);
    }
    BufferedInput &in = armored ? *armored : raw;
    // Read failures are charged to the armor when its decoding broke, and to the source otherwise.
    const auto readFailure = [&] { return armor && armor->broken() ? AgeFailure::Armor : AgeFailure::SourceUnreadable; };

    AgeHeader header;
    if (const AgeFailure failure = fromHeaderProblem(header.read(in), armor.get()); failure != AgeFailure::None)
        return failure;

    // A maximum of 0 is set while the file key is sought; the real maximum is set once the payload
    // starts.
    if (control.progress)
        control.progress->setMaximum(0);
    SecretBytes fileKey;
    if (const AgeFailure failure = open(header, fileKey); failure != AgeFailure::None)
        return failure;
    if (control.cancelled())
        return AgeFailure::Cancelled;

    {
        const SecretBytes key = headerKey(fileKey);
        const QByteArray text = header.macInput();
        unsigned char mac[32];
        agecrypto::hmacSha256(key.data(), key.size(), reinterpret_cast<const unsigned char *>(text.constData()),
                              std::size_t(text.size()), mac);
        // sodium_memcmp compares in constant time, and a mismatch means the header or the key is
        // not the one that was signed.
        if (sodium_memcmp(mac, header.mac.constData(), sizeof mac) != 0)
            return AgeFailure::HeaderChanged;
    }

    unsigned char nonce[NonceSize];
    const qint64 gotNonce = in.readFull(nonce, NonceSize);
    if (gotNonce < 0)
        return readFailure();
    // A short read means the file ends before the 16-byte payload nonce.
    if (gotNonce < NonceSize)
        return AgeFailure::Truncated;
    const SecretBytes key = payloadKey(fileKey, nonce);
    // The file key is wiped once the payload key has been derived from it.
    fileKey.wipe();

    if (control.progress)
        control.progress->setMaximum(qMax<qint64>(input.size(), 0));
    const qint64 capacity = ChunksPerBatch * SealedChunkSize;
    std::unique_ptr<unsigned char[]> sealed(new unsigned char[std::size_t(capacity)]);
    SecretBytes plain(std::size_t(ChunksPerBatch * AgeEngine::ChunkSize));
    quint64 counter = 0;
    std::vector<Chunk> chunks;
    qint64 carried = 0; // a full chunk kept back until it is known whether more follows
    for (;;) {
        if (control.cancelled())
            return AgeFailure::Cancelled;
        // New bytes go after any chunk carried over from the previous batch.
        const qint64 got = in.readFull(sealed.get() + carried, capacity - carried);
        if (got < 0)
            return readFailure();
        const qint64 total = carried + got;
        // The read came back short of what was asked, so the input has ended.
        const bool atEnd = got < capacity - carried;
        // Even an empty file has one tag-only chunk, so zero payload bytes is a cut file.
        if (atEnd && total == 0)
            return AgeFailure::Truncated; // no chunk at all
        // Whole chunks that more bytes follow are not the last; at the end, the last piece is. A
        // full chunk at the end of a batch waits for the next read.
        chunks.clear();
        qint64 sealedAt = 0;
        qint64 plainSize = 0;
        while (sealedAt < total) {
            const qint64 piece = qMin(SealedChunkSize, total - sealedAt);
            const bool last = atEnd && sealedAt + piece == total;
            // A piece reaching the end of the bytes before the input ends is kept back. This
            // happens with the 16th chunk of a full read, which may prove to be the last.
            if (!last && sealedAt + piece == total)
                break;
            Chunk chunk;
            chunk.sealedAt = sealedAt;
            chunk.plainAt = plainSize;
            // A piece shorter than a tag gets plainSize 0 and is flagged cut.
            chunk.plainSize = qMax<qint64>(piece - qint64(agecrypto::TagSize), 0);
            chunk.cut = piece < qint64(agecrypto::TagSize);
            // Counters continue across batches, since counter adds each batch's chunk count.
            chunk.counter = counter + chunks.size();
            chunk.last = last;
            chunks.push_back(chunk);
            sealedAt += piece;
            plainSize += chunk.plainSize;
        }
        forEachChunk(chunks, [&](Chunk &chunk) {
            chunk.opened = !chunk.cut && agecrypto::open(key.data(), ChunkNonce(chunk.counter, chunk.last).bytes,
                                           sealed.get() + chunk.sealedAt, std::size_t(chunk.plainSize) + agecrypto::TagSize,
                                           plain.data() + chunk.plainAt);
        });
        // Chunks are checked in order, so the first bad one decides the failure, and nothing from
        // the batch is written.
        for (const Chunk &chunk : chunks) {
            if (chunk.cut)
                return AgeFailure::Truncated; // shorter than a tag
            if (!chunk.opened) {
                // Tell a file cut at a chunk's end and one with bytes after its last chunk from a
                // changed one.
                const unsigned char *from = sealed.get() + chunk.sealedAt;
                const std::size_t size = std::size_t(chunk.plainSize) + agecrypto::TagSize;
                unsigned char *to = plain.data() + chunk.plainAt;
                // A last full chunk that opens with a non-last nonce means the file was cut at a
                // chunk boundary. A non-last chunk that opens as last means bytes follow the real
                // end.
                if (chunk.last && chunk.plainSize == AgeEngine::ChunkSize &&
                    agecrypto::open(key.data(), ChunkNonce(chunk.counter, false).bytes, from, size, to))
                    return AgeFailure::Truncated;
                if (!chunk.last && agecrypto::open(key.data(), ChunkNonce(chunk.counter, true).bytes, from, size, to))
                    return AgeFailure::TrailingData;
                return AgeFailure::PayloadChanged;
            }
            // An empty last chunk stands for an empty file only.
            if (chunk.last && chunk.plainSize == 0 && chunk.counter != 0)
                return AgeFailure::PayloadChanged;
        }
        counter += chunks.size();
        // The batch's plain bytes lie one after another from offset 0, so one write covers all of
        // them.
        if (plainSize > 0 && !output.write(plain.data(), plainSize))
            return AgeFailure::DestinationUnwritable;
        // Progress counts sealed bytes consumed, in the same units as the input size given as
        // maximum.
        report(control, sealedAt);
        if (atEnd)
            return AgeFailure::None;
        carried = total - sealedAt;
        // The kept-back chunk moves to the front, where the next read appends after it.
        std::memmove(sealed.get(), sealed.get() + sealedAt, std::size_t(carried));
    }
}

} // namespace

AgeFailure AgeEngine::encrypt(ByteInput &input, ByteOutput &output, const SecretBytes &passphrase, int logN,
                              AgeControl control)
{
    if (!agecrypto::ready())
        return AgeFailure::OutOfMemory;
    if (control.progress)
        control.progress->setMaximum(0);
    SecretBytes fileKey(agecrypto::FileKeySize);
    agecrypto::randomBytes(fileKey.data(), fileKey.size());
    AgeHeader header;
    header.stanzas.append(AgeScrypt::wrap(fileKey, passphrase, logN));
    // The wrapped stanza has no arguments when scrypt could not get its memory.
    if (header.stanzas.front().arguments.isEmpty())
        return AgeFailure::OutOfMemory;
    if (control.cancelled())
        return AgeFailure::Cancelled;
    {
        const SecretBytes key = headerKey(fileKey);
        const QByteArray text = header.macInput();
        // The MAC is computed over the header text and then stored into the header before it is
        // encoded.
        header.mac.resize(32);
        agecrypto::hmacSha256(key.data(), key.size(), reinterpret_cast<const unsigned char *>(text.constData()),
                              std::size_t(text.size()), reinterpret_cast<unsigned char *>(header.mac.data()));
    }
    const QByteArray headerBytes = header.encoded();
    unsigned char nonce[NonceSize];
    agecrypto::randomBytes(nonce, NonceSize);
    const SecretBytes key = payloadKey(fileKey, nonce);
    fileKey.wipe();
    if (!output.write(reinterpret_cast<const unsigned char *>(headerBytes.constData()), headerBytes.size()) ||
        !output.write(nonce, NonceSize))
        return AgeFailure::DestinationUnwritable;

    if (control.progress)
        control.progress->setMaximum(qMax<qint64>(input.size(), 0));
    // Here the batch is counted in plain bytes, 16 chunks of ChunkSize.
    const qint64 capacity = ChunksPerBatch * ChunkSize;
    SecretBytes plain{std::size_t(capacity)};
    std::unique_ptr<unsigned char[]> sealed(new unsigned char[std::size_t(ChunksPerBatch * SealedChunkSize)]);
    BufferedInput in(input);
    quint64 counter = 0;
    std::vector<Chunk> chunks;
    qint64 carried = 0; // a full chunk kept back until it is known whether more follows
    for (;;) {
        if (control.cancelled())
            return AgeFailure::Cancelled;
        const qint64 got = in.readFull(plain.data() + carried, capacity - carried);
        if (got < 0)
            return AgeFailure::SourceUnreadable;
        const qint64 total = carried + got;
        const bool atEnd = got < capacity - carried;
        chunks.clear();
        qint64 plainAt = 0;
        qint64 sealedSize = 0;
        // A do-while, so that an empty input still makes one chunk. Then total is 0 at the end,
        // and a single empty last chunk of only a tag is sealed.
        do {
            const qint64 piece = qMin(ChunkSize, total - plainAt);
            const bool last = atEnd && plainAt + piece == total;
            // With an input of exactly 16 chunks, the first read fills the buffer and only 15
            // chunks are sealed. The next read gets 0, so the 16th is sealed as the last.
            if (!last && plainAt + piece == total)
                break;
            Chunk chunk;
            chunk.plainAt = plainAt;
            chunk.sealedAt = sealedSize;
            chunk.plainSize = piece;
            chunk.counter = counter + chunks.size();
            chunk.last = last;
            chunks.push_back(chunk);
            plainAt += piece;
            sealedSize += piece + qint64(agecrypto::TagSize);
        } while (plainAt < total);
        forEachChunk(chunks, [&](Chunk &chunk) {
            agecrypto::seal(key.data(), ChunkNonce(chunk.counter, chunk.last).bytes, plain.data() + chunk.plainAt,
                            std::size_t(chunk.plainSize), sealed.get() + chunk.sealedAt);
        });
        counter += chunks.size();
        // sealedSize is the sum of each chunk's plain size plus 16.
        if (!output.write(sealed.get(), sealedSize))
            return AgeFailure::DestinationUnwritable;
        report(control, plainAt);
        if (atEnd)
            return AgeFailure::None;
        carried = total - plainAt;
        std::memmove(plain.data(), plain.data() + plainAt, std::size_t(carried));
    }
}

AgeFailure AgeEngine::decrypt(ByteInput &input, ByteOutput &output, const SecretBytes &passphrase, int maxLogN,
                              AgeControl control, Armor armor)
{
    return decryptStream(input, output, control, armor, [&](const AgeHeader &header, SecretBytes &fileKey) {
        // The passphrase unwraps the scrypt stanza, refusing work factors above maxLogN.
        return fromScryptOutcome(AgeScrypt::unwrap(header, passphrase, maxLogN, fileKey));
    });
}

AgeFailure AgeEngine::decryptWithFileKey(ByteInput &input, ByteOutput &output, const SecretBytes &fileKey,
                                         AgeControl control, Armor armor)
{
    return decryptStream(input, output, control, armor, [&](const AgeHeader &, SecretBytes &key) {
        // The caller's key is copied into fileKey, which decryptStream wipes after use.
        key = SecretBytes(fileKey.data(), fileKey.size());
        return AgeFailure::None;
    });
}

bool AgeEngine::looksLikeAgeFile(QByteArrayView start)
{
    if (start.startsWith("age-encryption.org/"))
        return true;
    // Leading whitespace is allowed only before the armor line; the raw header must start at the
    // first byte.
    while (!start.isEmpty() && (start.front() == ' ' || start.front() == '\t' || start.front() == '\r' ||
                                start.front() == '\n'))
        start = start.sliced(1);
    return start.startsWith("-----BEGIN AGE ENCRYPTED FILE-----");
}

} // namespace velmora::cipher
