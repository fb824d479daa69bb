#pragma once
// Why a file cannot be opened for reading, told in French: for a file given on a program's command
// line (a double click in the file manager, a path typed in a terminal), and for the programs' own
// readers when the system refuses a file half way. A reason is the end of a sentence about the file
// ("il n'existe pas", "c'est un dossier"); fileNotOpenedMessage puts the path in front of it.
#include <QString>

namespace velmora {

// Why the file at path cannot be read, or an empty text when it can: it is a regular file (or a link
// to one), it opens for reading and its first byte, if it has one, reads. A pipe or a device is
// refused without being opened, so that the question never waits.
[[nodiscard]] QString fileOpeningProblem(const QString &path);

// The reason for a system error (errno) met while opening or reading a file.
[[nodiscard]] QString fileErrorReason(int errorNumber);

// "Le fichier « <path> » ne peut pas être ouvert : <reason>."
[[nodiscard]] QString fileNotOpenedMessage(const QString &path, const QString &reason);

} // namespace velmora
