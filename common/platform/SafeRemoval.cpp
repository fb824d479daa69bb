/*
 * Empties folders through open handles only. emptyFolder and removeListedEntry each open a folder
 * once, stat it, and build a FolderEmptier that holds the rules, that folder's device and the
 * identities of / and the home folder. empty() lists names with entryNames, and removeEntry stats
 * each one without following links and acts by its type. removeFolder opens a subfolder with
 * O_NOFOLLOW, checks it is still the file that was listed, empties it recursively and then tries
 * to remove it. Every name is resolved relative to a descriptor, never as a full path string.
 */
#include "SafeRemoval.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora {

namespace {

bool sameFile(const struct stat &a, const struct stat &b)
{
    // Device and inode together name a file; an inode number alone repeats across file systems.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folders that are never emptied, wherever they are met: the file system root and the user's
// home folder (a temporary folder set to /home must not take the home folder with it).
std::vector<struct stat> protectedFolders()
{
    std::vector<struct stat> folders;
    for (const QString &path : {QStringLiteral("/"), QDir::homePath()}) {
        struct stat st;
        // A path that is empty or cannot be stat'ed is left out, so the list holds zero to two
        // entries. stat follows links, so a home reached through a link is matched by its target.
        if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0)
            folders.push_back(st);
    }
    return folders;
}

class FolderEmptier
{
public:
    // m_rules is a reference, so the rules must outlive the emptier. device is the top folder's,
    // and keeps recursion on one file system.
    FolderEmptier(const RemovalRules &rules, dev_t device, std::vector<struct stat> protectedFolders)
        : m_rules(rules), m_device(device), m_protected(std::move(protectedFolders))
    {
    }

    bool isProtected(const struct stat &st) const
    {
        for (const struct stat &folder : m_protected)
            if (sameFile(st, folder))
                return true;
        return false;
    }

    // Empties the open folder `dir`; false when it cannot be listed.
    bool empty(int dir, bool top)
    {
        // Every name is read before anything is removed, so removals never disturb the directory
        // stream while it is read.
        const std::optional<std::vector<std::string>> names = entryNames(dir);
        if (!names)
            return false;
        for (const std::string &name : *names)
            removeEntry(dir, name, top);
        return true;
    }

    void removeEntry(int dir, const std::string &name, bool top)
    {
        // System names are spared at the top level only: a .X11-unix met deeper down is emptied
        // like any other entry.
        if (top && m_rules.keepSystemEntries && isSystemTempEntry(QFile::decodeName(name.c_str())))
            return;
        struct stat st;
        // An entry that vanished after listing is skipped without error.
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        removeEntry(dir, name, st);
    }

    void removeEntry(int dir, const std::string &name, const struct stat &st)
    {
        // Ownership is checked before type, so a foreign link, file or folder stays whole and
        // nothing below a foreign folder is visited.
        if (!allowed(st))
            return;
        // NOLINTNEXTLINE(bugprone-branch-clone): links and special files both go, for different reasons
        if (S_ISLNK(st.st_mode)) {
            ::unlinkat(dir, name.c_str(), 0); // the link itself; its target is never looked at
        } else if (S_ISDIR(st.st_mode)) {
            removeFolder(dir, name, st);
        } else if (S_ISREG(st.st_mode)) {
            // A regular file that a process holds stays; with inUse null, every allowed file goes.
            if (!inUse(st))
                ::unlinkat(dir, name.c_str(), 0);
        } else if (!m_rules.keepSpecialFiles) {
            ::unlinkat(dir, name.c_str(), 0);
        }
    }

private:
    bool allowed(const struct stat &st) const
    {
        return !m_rules.ownEntriesOnly || st.st_uid == m_rules.owner;
    }

    bool inUse(const struct stat &st) const
    {
        // Matched by device and inode, so a file held under another name or through a hard link is
        // still found.
        return m_rules.inUse && m_rules.inUse->count({quint64(st.st_dev), quint64(st.st_ino)});
    }

    void removeFolder(int dir, const std::string &name, const struct stat &listed)
    {
        // A folder whose device differs from the top folder's is a mount point, and nothing on the
        // mounted file system is touched.
        if (listed.st_dev != m_device || isProtected(listed))
            return; // another file system mounted here, or a folder never emptied
        int sub = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // openat fails, for example, on a folder of mode 0000. Only its owner may change the mode,
        // hence the uid check.
        if (sub < 0 && listed.st_uid == ::geteuid()) {
            // A folder of the user's own without read or search permission: give them back, as the
            // attributes of a read-only folder are cleared, then try again.
            if (::fchmodat(dir, name.c_str(), (listed.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW) == 0)
                sub = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (sub < 0)
            return;
        struct stat opened;
        // The opened handle is compared with the listed stat: if a link or another folder took the
        // name in between, device or inode differ and it is left alone.
        if (::fstat(sub, &opened) != 0 || !sameFile(opened, listed) || !allowed(opened)) {
            ::close(sub);
            return; // swapped for something else since it was listed
        }
        // Entries cannot be unlinked without write and search permission on their folder. Example:
        // an own folder of mode 0500 becomes 0700 before it is emptied.
        if (opened.st_uid == ::geteuid() && (opened.st_mode & S_IRWXU) != S_IRWXU)
            ::fchmod(sub, (opened.st_mode & 07777) | S_IRWXU);
        empty(sub, false);
        ::close(sub);
        // A folder that a process holds, for example as its working folder, stays even once it is
        // empty.
        if (!inUse(opened))
            ::unlinkat(dir, name.c_str(), AT_REMOVEDIR); // fails, and is passed over, when something stayed
    }

    const RemovalRules &m_rules;
    const dev_t m_device;
    const std::vector<struct stat> m_protected;
};

} // namespace

bool removeListedEntry(const QString &folder, const QString &name, const FileIdentity &expected,
                       const RemovalRules &rules)
{
    // O_NOFOLLOW refuses a containing folder that is itself a link.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return false;
    const std::string entry = QFile::encodeName(name).toStdString();
    struct stat top;
    struct stat st;
    bool removed = false;
    // The entry must still carry the identity captured when it was listed; anything renamed into
    // its place since has another inode and is not touched.
    if (::fstat(dir, &top) == 0 && ::fstatat(dir, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        quint64(st.st_dev) == expected.device && quint64(st.st_ino) == expected.inode) {
        FolderEmptier emptier(rules, top.st_dev, protectedFolders());
        emptier.removeEntry(dir, entry, st);
        // Success is judged by looking again: true only when no entry of that name remains, so a
        // folder only partly emptied or a file kept in use gives false.
        removed = ::fstatat(dir, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0;
    }
    ::close(dir);
    return removed;
}

bool isSystemTempEntry(const QString &name)
{
    static const QStringList fixed = {
        QStringLiteral(".X11-unix"),  QStringLiteral(".ICE-unix"),  QStringLiteral(".XIM-unix"),
        QStringLiteral(".font-unix"), QStringLiteral(".Test-unix"), QStringLiteral("snap-private-tmp"),
    };
    if (fixed.contains(name))
        return true;
    if (name.startsWith(QLatin1String("systemd-private-")))
        return true;
    // Example: .X0-lock and .X1024-lock match; .Xauthority does not, since it lacks the -lock
    // ending.
    return name.startsWith(QLatin1String(".X")) && name.endsWith(QLatin1String("-lock"));
}

bool emptyFolder(const QString &folder, const RemovalRules &rules, TopLink top)
{
    if (folder.isEmpty())
        return false;
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    // With TopLink::Follow the top folder may be a link to elsewhere; below the top, links are
    // never followed either way.
    if (top == TopLink::Refuse)
        flags |= O_NOFOLLOW;
    const int dir = ::open(QFile::encodeName(folder).constData(), flags);
    if (dir < 0)
        return false;
    struct stat st;
    if (::fstat(dir, &st) != 0) {
        ::close(dir);
        return false;
    }
    FolderEmptier emptier(rules, st.st_dev, protectedFolders());
    // Refused here when the top folder itself is / or home; met deeper, removeFolder passes over
    // them.
    if (emptier.isProtected(st)) {
        ::close(dir);
        return false;
    }
    // The top folder is emptied but never removed. The result says only whether it could be
    // listed, not whether every entry went.
    const bool listed = emptier.empty(dir, true);
    ::close(dir);
    return listed;
}

std::optional<std::vector<std::string>> entryNames(int dir)
{
    // fdopendir takes ownership of its descriptor and closedir closes it, so a duplicate is used
    // and the caller's handle stays open. rewinddir makes listing start from the first entry even
    // on a handle already read.
    const int listing = ::dup(dir);
    if (listing < 0)
        return std::nullopt;
    DIR *stream = ::fdopendir(listing);
    if (!stream) {
        ::close(listing);
        return std::nullopt;
    }
    ::rewinddir(stream);
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(stream);
    return names;
}

} // namespace velmora
