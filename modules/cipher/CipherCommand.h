#pragma once
// The two commands "&Chiffrer" and "&Déchiffrer", without their window: the checks in their order,
// the call of the cipher and the message each outcome shows, with the control that takes the focus
// afterwards. The window only reads its controls, shows the message and moves the focus.
//
// A file is known by the caption of its label: a full path, or "Aucun" when none is chosen. Two
// captions name the same file when they reach one file, whatever the spelling (symbolic links, hard
// links, "./"): that is found from the file system alone, before any file is opened.
#include "ProgressReceiver.h"

#include <QString>

namespace velmora::cipher {

inline const QString ProgramTitle = QStringLiteral("CipherPad");
inline const QString NoFileCaption = QStringLiteral("Aucun");

enum class Operation { Encrypt, Decrypt };
enum class Severity { Information, Error };
enum class FocusTarget { Unchanged, Key, SelectSourceFile, SelectDestinationFile };

struct CommandMessage
{
    QString text; // line breaks as CR LF
    Severity severity = Severity::Information;
    FocusTarget focus = FocusTarget::Unchanged;
    // When the key holds a character that cannot serve, its place in the key (UTF-16 units).
    qsizetype keySelectionStart = -1;
    qsizetype keySelectionLength = 0;

    friend bool operator==(const CommandMessage &, const CommandMessage &) = default;
};

// The message of the first check that fails, or an empty text when all pass. No file is opened.
[[nodiscard]] CommandMessage checkCommand(Operation operation, const QString &key, const QString &sourceCaption,
                                          const QString &destinationCaption);

// The checks, then the operation: the message that ends the command.
[[nodiscard]] CommandMessage runCommand(Operation operation, const QString &key, const QString &sourceCaption,
                                        const QString &destinationCaption, ProgressReceiver *progress);

// The key field holds one line, as a one-line field of the desktop does: what is pasted or dropped
// into it keeps only what comes before its first line break (CR or LF), and the text after the
// insertion point stays. `text` is the field's text after an edit, `cursor` the end of what was
// inserted; both are given back without the line breaks, the cursor after what was kept. Without
// this, a key copied with its line end would hold two invisible characters, and the file it
// encrypts would not come back with the key typed by hand.
[[nodiscard]] QString keyOnOneLine(const QString &text, int &cursor);

} // namespace velmora::cipher
