#pragma once
// The jacket name: the title without the nine characters that Windows forbids in file names, and
// without its outer spaces. It names the jacket's folder and both of its files, so that a jacket
// written here stays valid where it is read on Windows. A name made of dots only would name the
// destination itself or its parent: it counts as no name at all.
#include <QString>

namespace velmora::jacket {

// Backslash, slash, colon, asterisk, question mark, double quote, less-than, greater-than, bar.
inline const QString ForbiddenCharacters = QStringLiteral("\\/:*?\"<>|");

// The text without its leading and trailing spaces (blanks only: tabs and other spacing stay).
[[nodiscard]] QString trimSpaces(const QString &text);

// The jacket name of a title; empty when the title gives no usable name.
[[nodiscard]] QString jacketName(const QString &title);

} // namespace velmora::jacket
