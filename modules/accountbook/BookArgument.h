#pragma once
// The book named on Ledgerly's command line (a double click in the file manager), looked at before
// it is read: a path that names nothing, a folder, a pipe or a device, a file the user may not read
// or one too large to be a book is refused with its path and the reason, where the read itself
// could only say that the book did not open.
#include <QString>

namespace velmora::accountbook {

// Why the file at path cannot be read as a book, in French (the end of a sentence about the file,
// as fileOpeningProblem gives it); empty when it can be opened and read.
[[nodiscard]] QString bookArgumentProblem(const QString &path);

// The error box's text: "Erreur :", the path, then the reason.
[[nodiscard]] QString bookArgumentMessage(const QString &path, const QString &problem);

} // namespace velmora::accountbook
