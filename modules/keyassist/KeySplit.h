#pragma once
// The rules of KeyFeeder without a window: the separator that the options choose, the parts of a
// key, and the message that hands a part over through the clipboard.
//
// The key is cut at every occurrence of the separator, from left to right, with exact character
// comparison: two separators in a row give an empty part between them, a separator at either end an
// empty part at that end; a key without the separator, or an empty separator, is one part; an empty
// key has no part. Nothing is trimmed and case is kept.
#include "OneLineText.h"

#include <QString>
#include <QStringList>

namespace velmora::keyfeeder {

enum class SeparatorOption { Dash, Space, Other };

// "-", " ", or the text of the "Autre :" field (which may be empty).
[[nodiscard]] QString separatorOf(SeparatorOption option, const QString &otherText);

[[nodiscard]] QStringList splitKey(const QString &key, const QString &separator);

// The key field is one line (see OneLineText.h).
using velmora::keepOneLine;

// The text of the box shown for each part of a copy-and-paste run; line breaks are CR LF.
[[nodiscard]] QString clipboardMessage(const QString &part);

// The text of the box shown instead when the clipboard, read back, does not hold the part: "Ok" tries
// again, "Annuler" ends the run. Line breaks are CR LF.
[[nodiscard]] QString clipboardFailureMessage(const QString &part);

inline const QString ProgramTitle = QStringLiteral("KeyFeeder");

} // namespace velmora::keyfeeder
