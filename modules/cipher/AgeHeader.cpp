/*
 * Parses and builds the text header of an age file. read() walks it line by line through
 * BufferedInput and keeps the exact text it accepted in m_text, so the MAC is later checked over
 * the bytes as read. When nothing was read, macInput() rebuilds that text from the stanzas, which
 * is how a header being written gets its MAC input. encoded() then appends the MAC line.
 */
#include "AgeHeader.h"

#include "AgeCrypto.h"

namespace velmora::cipher {

namespace {

const QByteArray VersionLine = QByteArrayLiteral("age-encryption.org/v1");
const QByteArray VersionPrefix = QByteArrayLiteral("age-encryption.org/");
constexpr qsizetype BodyColumns = 64;

// An argument is one or more bytes from '!' to '~'. Because the stanza line is split on single
// spaces, a doubled or trailing space yields an empty argument, which fails here.
bool isArgument(QByteArrayView argument)
{
    if (argument.isEmpty())
        return false;
    for (const char c : argument) {
        if (c < 0x21 || c > 0x7E)
            return false;
    }
    return true;
}

QByteArray stanzaText(const AgeStanza &stanza)
{
    QByteArray text = QByteArrayLiteral("->");
    for (const QByteArray &argument : stanza.arguments)
        text += ' ' + argument;
    text += '\n';
    const QByteArray body =
        agecrypto::base64(reinterpret_cast<const unsigned char *>(stanza.body.constData()), std::size_t(stanza.body.size()));
    // Full lines of 64 columns, then a shorter one, empty when the body fills its last line.
    qsizetype at = 0;
    // Example: a 48-byte body encodes to 64 characters, so one full line is written and then an
    // empty one, which the reader needs in order to see the body end.
    for (; body.size() - at >= BodyColumns; at += BodyColumns)
        text += body.mid(at, BodyColumns) + '\n';
    text += body.mid(at) + '\n';
    return text;
}

} // namespace

AgeHeader::Problem AgeHeader::read(BufferedInput &input)
{
    stanzas.clear();
    mac.clear();
    m_text.clear();
    QByteArray line;
    // Every way a line can fail to be whole (end of input, or over MaxLineLength) becomes
    // Malformed, except a read error, which is reported as such.
    const auto next = [&]() -> std::optional<Problem> {
        switch (input.readLine(line, MaxLineLength)) {
        case BufferedInput::LineEnd::Found:
            return std::nullopt;
        case BufferedInput::LineEnd::ReadError:
            return Problem::ReadError;
        case BufferedInput::LineEnd::EndOfInput:
        case BufferedInput::LineEnd::TooLong:
            break;
        }
        return Problem::Malformed;
    };

    // When the first line cannot be read whole, the bytes gathered so far still decide between a
    // foreign file and an unsupported version.
    if (const auto problem = next()) {
        if (*problem == Problem::ReadError)
            return *problem;
        return line.startsWith(VersionPrefix) ? Problem::UnsupportedVersion : Problem::NotAgeFile;
    }
    if (line != VersionLine)
        return line.startsWith(VersionPrefix) ? Problem::UnsupportedVersion : Problem::NotAgeFile;
    m_text = line + '\n';

    for (;;) {
        if (const auto problem = next())
            return *problem;
        if (line.startsWith("---")) {
            if (stanzas.isEmpty() || !line.startsWith("--- "))
                return Problem::Malformed;
            const std::optional<QByteArray> decoded = agecrypto::fromCanonicalBase64(QByteArrayView(line).sliced(4));
            if (!decoded || decoded->size() != 32)
                return Problem::Malformed;
            mac = *decoded;
            // m_text takes "---" without the space, since the MAC covers the header up to but not
            // including " <mac>".
            m_text += QByteArrayLiteral("---");
            return Problem::None;
        }
        // Any other line, or a stanza beyond MaxStanzas, ends parsing as Malformed.
        if (!line.startsWith("-> ") || stanzas.size() == MaxStanzas)
            return Problem::Malformed;
        AgeStanza stanza;
        stanza.arguments = line.mid(3).split(' ');
        for (const QByteArray &argument : std::as_const(stanza.arguments)) {
            if (!isArgument(argument))
                return Problem::Malformed;
        }
        m_text += line + '\n';
        // The body: lines of exactly 64 columns, ended by the first shorter one.
        QByteArray body;
        for (;;) {
            if (const auto problem = next())
                return *problem;
            if (line.size() > BodyColumns)
                return Problem::Malformed;
            m_text += line + '\n';
            body += line;
            if (line.size() < BodyColumns)
                break;
        }
        const std::optional<QByteArray> decoded = agecrypto::fromCanonicalBase64(body);
        if (!decoded)
            return Problem::Malformed;
        stanza.body = *decoded;
        stanzas.append(stanza);
    }
}

QByteArray AgeHeader::macInput() const
{
    if (!m_text.isEmpty())
        return m_text;
    QByteArray text = VersionLine + '\n';
    for (const AgeStanza &stanza : stanzas)
        text += stanzaText(stanza);
    return text + QByteArrayLiteral("---");
}

QByteArray AgeHeader::encoded() const
{
    return macInput() + ' ' +
           agecrypto::base64(reinterpret_cast<const unsigned char *>(mac.constData()), std::size_t(mac.size())) + '\n';
}

} // namespace velmora::cipher
