#pragma once
// Whether a path names a file that can be read, and if not, why, in a French sentence that names
// the path: missing, a folder, something other than a plain file (a device, a pipe), or a file the
// user may not read. For a file given to a program on its command line, or typed in a dialog, before
// the program takes it.
#include <QString>

namespace velmora {

class FileReadCheck
{
public:
    enum class Problem { None, Missing, Folder, NotAFile, Unreadable };

    [[nodiscard]] static FileReadCheck of(const QString &path);

    [[nodiscard]] Problem problem() const { return m_problem; }
    [[nodiscard]] bool readable() const { return m_problem == Problem::None; }
    // Empty when the file can be read.
    [[nodiscard]] QString reason() const { return m_reason; }

private:
    Problem m_problem = Problem::None;
    QString m_reason;
};

} // namespace velmora
