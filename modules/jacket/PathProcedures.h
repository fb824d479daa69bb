#pragma once
// The small path procedures of the jacket creator, on "/"-separated paths.
#include <QString>

namespace velmora::jacket {

// The path with a "/" appended when it does not end with one; the argument is changed as well.
QString AddBSIfNecessary(QString &path);

// Everything up to and including the last "/"; empty when there is none.
[[nodiscard]] QString GetPathFromFullFileName(const QString &path);

// The path without the extension of its file name (from the last "." of the last part on); a file
// name without a "." comes back whole, a "." in a folder name is no extension.
[[nodiscard]] QString SubExt(const QString &path);

} // namespace velmora::jacket
