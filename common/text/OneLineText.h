#pragma once
// One-line text fields: what is pasted or dropped into them keeps only what comes before its first
// line break (CR or LF), and the text that followed the insertion point stays, as a one-line field
// of the desktop does. Without this, a key copied with its line end would hold two invisible
// characters.
#include <QString>

namespace velmora {

// `text` is the field's text after an edit, `cursor` the end of what was inserted; both come back
// without the line breaks, the cursor after what was kept.
[[nodiscard]] QString keepOneLine(const QString &text, int &cursor);

// The same when the field's text before the edit is known: only the line breaks that the edit
// brought in count; those that the field already held (a line read whole from a file) stay where
// they are, and so does every character typed around them.
[[nodiscard]] QString keepOneLine(const QString &before, const QString &text, int &cursor);

} // namespace velmora
