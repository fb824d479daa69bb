#pragma once
// The ASCII armor of a strong-format file, read: the bytes between
//   -----BEGIN AGE ENCRYPTED FILE-----
//   <padded Base64, lines of 64 columns, the last one from 1 to 64>
//   -----END AGE ENCRYPTED FILE-----
// with LF or CR LF line ends and nothing but blanks and line ends before and after. Anything else
// (headers, a short line before the last one, a blank inside a line, non-canonical Base64) makes
// read() fail and broken() tell so.
#include "BufferedInput.h"

namespace velmora::cipher {

class ArmorInput final : public ByteInput
{
public:
    explicit ArmorInput(BufferedInput &raw) : m_raw(raw) {}

    // Whether the bytes ahead of `raw` begin an armored file (after blanks and line ends).
    [[nodiscard]] static bool startsArmor(BufferedInput &raw);

    qint64 read(unsigned char *to, qint64 capacity) override;
    QString errorText() const override { return m_raw.errorText(); }
    [[nodiscard]] bool broken() const { return m_broken; }

private:
    bool fail();
    bool nextLine(QByteArray &line);
    bool decodeNextLine();

    BufferedInput &m_raw;
    QByteArray m_decoded;
    qsizetype m_taken = 0;
    bool m_begun = false;
    bool m_ended = false;
    bool m_sawShortLine = false;
    bool m_broken = false;
    bool m_readError = false;
};

} // namespace velmora::cipher
