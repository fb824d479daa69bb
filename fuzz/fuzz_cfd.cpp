// The .cfd engine on any bytes: the first byte chooses a small key (one to four characters, taken
// from the next bytes, as the window passes them), the rest is the encrypted file. Decryption of
// any file succeeds, keeps its length, and what it gives encrypts back to the same bytes whenever
// the file could have come from this cipher (no byte 255).
#include "FuzzSupport.h"
#include "Module.h"

#include <QFile>

using namespace velmora;
using namespace velmora::cipher;

namespace {
QByteArray readAllOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureCoreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t keyLength = 1 + data[0] % 4;
    if (size < 1 + keyLength)
        return 0;
    QByteArray key = fuzz::bytesOf(data + 1, keyLength);
    for (char &c : key) {
        if (c == '\0') // a key character is never NUL: the window's text cannot hold one
            c = 'a';
    }
    const QByteArray encrypted = fuzz::bytesOf(data + 1 + keyLength, size - 1 - keyLength);
    const QString source = fuzz::scratchFile("source.cfd", reinterpret_cast<const uint8_t *>(encrypted.constData()),
                                             size_t(encrypted.size()));
    const QString plain = fuzz::scratchPath("plain.txt");
    const QString back = fuzz::scratchPath("back.cfd");
    if (!DecryptFile(source, plain, key, nullptr))
        std::abort();
    const QByteArray decrypted = readAllOf(plain);
    if (decrypted.size() != encrypted.size())
        std::abort();
    if (!encrypted.contains('\xFF') && !decrypted.contains('\xFF')) {
        if (!EncryptFile(plain, back, key, nullptr) || readAllOf(back) != encrypted)
            std::abort();
    }
    return 0;
}
