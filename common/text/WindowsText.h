#pragma once

// Windows text: the suite's text files are Windows-1252 with CR LF line ends and no byte-order
// mark (account books, jacket descriptions, exported listings, text stored by the cipher window).
//
// Encoding refuses a character that the code page cannot hold instead of writing a '?', so that a
// caller can tell the user which character stops the save. Decoding never fails: the five bytes
// that the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control
// characters of the same number, and encoding writes those characters back as the same bytes, so
// any file survives a read and a write unchanged.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// nullopt when a character has no Windows-1252 byte; *badIndex then receives the index in text of
// the first such character (the first code unit of a surrogate pair).
[[nodiscard]] std::optional<QByteArray> toWindows1252(const QString &text, qsizetype *badIndex = nullptr);
[[nodiscard]] QString fromWindows1252(const QByteArray &bytes);
// For texts a person reads (exported listings): a character the code page lacks is written as '?'
// (a character outside the 16-bit range, a surrogate pair, as one '?').
[[nodiscard]] QByteArray toWindows1252Lossy(const QString &text);
// The distinct characters of text that Windows-1252 lacks, in the order they first appear: each is
// one code unit, or the two of a surrogate pair (a lone surrogate is one). Empty when the whole text
// encodes.
[[nodiscard]] QStringList charactersWindows1252Lacks(const QString &text);
// The index in text of the first character that Windows-1252 lacks, -1 when there is none.
[[nodiscard]] qsizetype firstCharacterWindows1252Lacks(const QString &text);

// Every line followed by CR LF, the last one too.
[[nodiscard]] QByteArray joinCrLf(const QList<QByteArray> &lines);
// Lines ended by CR LF, CR or LF; a line end at the very end adds no empty line, so
// splitLines(joinCrLf(lines)) == lines.
[[nodiscard]] QList<QByteArray> splitLines(const QByteArray &bytes);

} // namespace velmora
