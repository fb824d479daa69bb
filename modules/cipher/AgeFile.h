#pragma once
// The strong format between two files: the source read in one pass, the result written beside the
// destination and put in place only once complete (after a decryption, once its last chunk has been
// authenticated). A failure, a cancellation or a full disk leaves the former destination as it was
// and no temporary file behind.
#include "AgeEngine.h"

#include <QString>

namespace velmora::cipher {

struct [[nodiscard]] AgeFileResult
{
    AgeFailure failure = AgeFailure::None;
    QString detail; // what failed with the files, in French

    explicit operator bool() const { return failure == AgeFailure::None; }
};

class AgeFile
{
public:
    // The passphrase is taken as its UTF-8 bytes.
    static AgeFileResult encrypt(const QString &source, const QString &destination, const QString &passphrase,
                                 AgeControl control = {}, int logN = 18);
    static AgeFileResult decrypt(const QString &source, const QString &destination, const QString &passphrase,
                                 AgeControl control = {}, int maxLogN = 22);

    // Whether the file begins as an age file does (binary or armored); false when it cannot be read.
    [[nodiscard]] static bool recognise(const QString &path);
};

} // namespace velmora::cipher
