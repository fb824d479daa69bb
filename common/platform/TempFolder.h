#pragma once
// The user's temporary folder and the files that running programs hold: the temporary folder is
// the one Qt reports (TMPDIR, else /tmp), named even while it does not exist, and none when its
// path is longer than the system's buffer for it; a file counts as held when a running process has
// it open, maps it, runs it or works in it, as /proc shows.
#include <QString>
#include <QtGlobal>
#include <compare>
#include <set>

namespace velmora {

// A file as the system knows it, whatever its names.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    friend auto operator<=>(const FileIdentity &, const FileIdentity &) = default;
};
using FileIdentities = std::set<FileIdentity>;

class TempFolder
{
public:
    virtual ~TempFolder() = default;
    // The folder's path, ending with '/'; empty when there is none.
    [[nodiscard]] virtual QString path() const = 0;
    // The files and folders that running processes hold at this moment.
    [[nodiscard]] virtual FileIdentities filesInUse() const = 0;
};

// The system's buffer for the temporary folder's path holds 128 characters: a longer path is no
// path at all, so that nothing is ever deleted under a name that was cut or guessed.
inline constexpr qsizetype TempPathBufferLength = 128;

class SystemTempFolder : public TempFolder
{
public:
    // `longestPath` is the longest path (with its final '/') that counts; tests on scratch folders
    // deep in a clone's tree lift it.
    explicit SystemTempFolder(qsizetype longestPath = TempPathBufferLength)
        : m_longestPath(longestPath)
    {
    }

    // Empty when the path is longer than `longestPath` characters.
    [[nodiscard]] QString path() const override;
    [[nodiscard]] FileIdentities filesInUse() const override;

private:
    qsizetype m_longestPath;
};

// What the processes listed under procRoot hold: their open files, working folders, programs and
// mapped files. Processes of other users are read as far as this process may.
[[nodiscard]] FileIdentities filesHeldOpen(const QString &procRoot = QStringLiteral("/proc"));

} // namespace velmora
