// The strong format's reader on any bytes: the header (binary or armored), the scrypt stanza and the
// payload stream. The first byte chooses the way in: the passphrase "password" with a work factor
// of at most 2^4 (so that scrypt stays quick), or the file key of the published test vectors, which
// reaches the MAC and the payload of inputs made from them. Whatever the input, the reader ends
// without a fault, and what it gives on success is never longer than the payload it read.
#include "AgeEngine.h"
#include "FuzzSupport.h"
#include "MemoryInput.h"

using namespace velmora::cipher;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    velmora::fuzz::ensureCoreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool byPassphrase = data[0] & 1;
    const QByteArray file = velmora::fuzz::bytesOf(data + 1, size - 1);
    // Pieces of a size drawn from the input too: no read may count on a whole line or chunk.
    MemoryInput input(file, 1 + (data[0] >> 1) * 97);
    MemoryOutput output;
    AgeFailure failure;
    if (byPassphrase) {
        const SecretBytes passphrase("password", 8);
        failure = AgeEngine::decrypt(input, output, passphrase, 4);
    } else {
        const SecretBytes fileKey("YELLOW SUBMARINE", 16);
        failure = AgeEngine::decryptWithFileKey(input, output, fileKey);
    }
    if (failure == AgeFailure::None && output.bytes.size() > file.size())
        std::abort();
    if (failure == AgeFailure::SourceUnreadable || failure == AgeFailure::DestinationUnwritable)
        std::abort(); // memory neither fails to read nor to write
    return 0;
}
