#pragma once
// The two commands "&Chiffrer" and "&Déchiffrer", without their window: the checks in their order,
// the call of the cipher and the message each outcome shows, with the control that takes the focus
// afterwards. The window only reads its controls, shows the message and moves the focus.
//
// Two formats: ".cfd" (the byte cipher of Module.h, which hides a file from a casual look and
// nothing more) and the strong format (AgeFile: a passphrase-protected file in the published age v1
// format, whose every change is detected). Encryption writes the strong format into a destination
// whose name ends in ".age"; decryption reads it from a source that begins as an age file. Any other
// destination or source is a ".cfd" one.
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
enum class Format { Cfd, Age };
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

// The format of the operation on these files (a decryption reads the start of its source).
[[nodiscard]] Format formatFor(Operation operation, const QString &sourceCaption, const QString &destinationCaption);

// The message of the first check that fails, or an empty text when all pass. No file is opened.
[[nodiscard]] CommandMessage checkCommand(Operation operation, const QString &key, const QString &sourceCaption,
                                          const QString &destinationCaption);

// The checks, then the operation: the message that ends the command. progress may ask to stop.
[[nodiscard]] CommandMessage runCommand(Operation operation, const QString &key, const QString &sourceCaption,
                                        const QString &destinationCaption, ProgressReceiver *progress);


} // namespace velmora::cipher
