#pragma once
// The header of a strong-format file: the version line, the recipient stanzas and the MAC line.
//
//   age-encryption.org/v1
//   -> scrypt <salt, Base64> <log2 of the work factor>
//   <body: Base64 lines of 64 columns, the last one shorter (possibly empty)>
//   --- <HMAC-SHA-256 of everything before " <mac>", Base64>
//
// read() checks the grammar only, whatever the stanzas' types; what a stanza means is the
// recipient's business (AgeScrypt).
#include "BufferedInput.h"

#include <QByteArray>
#include <QList>

namespace velmora::cipher {

struct AgeStanza
{
    QList<QByteArray> arguments; // the first one is the type
    QByteArray body;
};

class AgeHeader
{
public:
    enum class Problem { None, NotAgeFile, UnsupportedVersion, Malformed, ReadError };

    // Reads the header from the start of `input`, leaving it at the payload's first byte.
    [[nodiscard]] Problem read(BufferedInput &input);

    // The header's text through "---", that the MAC covers.
    [[nodiscard]] QByteArray macInput() const;
    // The whole header, MAC line included, once mac is set.
    [[nodiscard]] QByteArray encoded() const;

    QList<AgeStanza> stanzas;
    QByteArray mac; // 32 bytes

    static constexpr qsizetype MaxStanzas = 1024;
    static constexpr qsizetype MaxLineLength = 4096;

private:
    QByteArray m_text; // as read, through "---"
};

} // namespace velmora::cipher
