/*
 * Builds and carries out the plan for emptying a temporary folder, working through open folder
 * descriptors and the *at calls, with the links inside it never followed. TemporaryPlan::gather
 * opens the folder, refuses it when it is the root or the home folder, and lets TemporaryGathering
 * walk it recursively into a tree of Nodes that go, plus counts of spared entries by reason.
 * carryOut reopens the folder, checks that it still has the same device and inode, and hands the
 * tree to PlannedRemoval. PlannedRemoval stats every node again and removes it only when it still
 * matches its listing and still passes the rules. What appeared after the gathering is in no Node,
 * so it is never removed.
 */
#include "TemporaryPlan.h"

#include "SafeRemoval.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace velmora::cleaner {

namespace {

// Identity by device and inode alone. It is used for the protected folders and to check that a
// folder opened by name is the one that was stat'ed.
bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Also requires the same file type, so an inode number reused by an entry of another kind is not
// taken for the listed one.
bool sameFile(const struct stat &st, const TemporaryPlan::Node &node)
{
    return quint64(st.st_dev) == node.device && quint64(st.st_ino) == node.inode &&
           (st.st_mode & S_IFMT) == node.type;
}

// Exact to the nanosecond, so any status change since the listing (a rename, a chmod, a rewrite)
// makes a file or link no longer match.
bool sameTime(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The folders never taken, wherever they are met: the file system root and the home folder.
std::vector<struct stat> protectedFolders()
{
    std::vector<struct stat> folders;
    for (const QString &path : {QStringLiteral("/"), QDir::homePath()}) {
        struct stat st;
        // An empty home path or a failed stat just leaves that folder out of the list.
        if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0)
            folders.push_back(st);
    }
    return folders;
}

} // namespace

// The walk that gathers a plan: what goes under one open folder, and what is spared there.
class TemporaryGathering
{
public:
    // What the scan of one folder gives its caller: the nodes that go, the entries the
    // confirmation shows, the spared counts per SpareReason, whether everything goes, the newest
    // time seen, and the bytes that go.
    struct Result
    {
        std::vector<TemporaryPlan::Node> nodes;
        QList<PlannedEntry> shown;
        std::array<qsizetype, SpareReasonCount> spared{};
        // Stays true only while nothing in the folder is spared or vanished. The parent relies on
        // it to decide whether the folder goes whole.
        bool allGo = true;
        // Starts at zero, so an empty folder adds nothing and only the folder's own modification
        // time decides whether it is fresh.
        struct timespec newest
        {
        };
        qint64 bytes = 0;

        // Counting a spared entry also marks the folder as not going whole.
        void spare(SpareReason reason)
        {
            ++spared[size_t(reason)];
            allGo = false;
        }
    };

    // m_device is the temporary folder's own device. Any folder met on another device is a mount
    // and stays.
    TemporaryGathering(const SparingRules &rules, dev_t device)
        : m_rules(rules), m_device(device), m_protected(protectedFolders())
    {}

    // Matches by device and inode, so the root or the home folder is recognised whatever path
    // leads to it.
    [[nodiscard]] bool isProtected(const struct stat &st) const
    {
        for (const struct stat &folder : m_protected)
            if (sameFile(st, folder))
                return true;
        return false;
    }

    // Lists `dir` once and stats each name without following links. `prefix` is the path shown so
    // far, relative to the temporary folder. `top` is true only for the temporary folder itself,
    // where the system's own entries are spared by name.
    Result scan(int dir, const QString &prefix, bool top)
    {
        Result result;
        // When entryNames gives no value, the loop sees no names and the folder yields an empty
        // result that still goes whole.
        for (const std::string &name : entryNames(dir).value_or(std::vector<std::string>{})) {
            const QString shownName = QFile::decodeName(name.c_str());
            if (top && isSystemTempEntry(shownName)) {
                result.spare(SpareReason::Protected);
                continue;
            }
            struct stat st;
            if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                result.allGo = false; // gone while it was looked at
                continue;
            }
            // A folder is recursed into with '/' appended to its shown path. Anything else, links
            // included, is judged as a single entry.
            if (S_ISDIR(st.st_mode))
                scanFolder(dir, name, st, prefix + shownName + u'/', result);
            else
                scanOther(name, st, prefix + shownName, result);
        }
        return result;
    }

private:
    void scanOther(const std::string &name, const struct stat &st, const QString &path, Result &result)
    {
        // Its times count toward `newest` even when it is spared, so a folder holding a recent
        // entry is itself fresh. The checks then run in a fixed order, so a spared entry is
        // counted once, under the first reason that applies: another user, a special file, fresh,
        // then a regular file held open.
        result.newest = later(result.newest, later(st.st_mtim, st.st_atim));
        if (!m_rules.isOwn(st))
            return result.spare(SpareReason::OtherUser);
        if (SparingRules::isSpecial(st))
            return result.spare(SpareReason::Protected);
        if (m_rules.isFresh(st))
            return result.spare(SpareReason::Fresh);
        if (S_ISREG(st.st_mode) && m_rules.isInUse(st))
            return result.spare(SpareReason::InUse);
        // Only regular files add bytes. A link goes as a link and counts 0.
        const qint64 bytes = S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
        result.nodes.push_back(
            {name, quint64(st.st_dev), quint64(st.st_ino), st.st_mode & S_IFMT, st.st_ctim, true, {}});
        result.shown.push_back({path, bytes, S_ISLNK(st.st_mode)});
        result.bytes += bytes;
    }

    void scanFolder(int dir, const std::string &name, const struct stat &st, const QString &path,
                    Result &result)
    {
        // The folder's own modification time reaches the parent's newest before any check, so even
        // a spared subfolder that changed lately keeps its parent fresh.
        result.newest = later(result.newest, st.st_mtim);
        if (st.st_dev != m_device || isProtected(st))
            return result.spare(SpareReason::Protected);
        if (!m_rules.isOwn(st))
            return result.spare(SpareReason::OtherUser);
        int sub = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // A folder of the user's own without read or search permission is looked into with them
        // lent for the time of the look, its own permissions given back at once.
        const bool lacking = (st.st_mode & (S_IRUSR | S_IXUSR)) != (S_IRUSR | S_IXUSR);
        // Permissions are lent only when the open failed and read or search permission is missing.
        // For example, mode 0 becomes 0500 for the time of the look.
        bool lent = false;
        if (sub < 0 && lacking &&
            ::fchmodat(dir, name.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IXUSR, AT_SYMLINK_NOFOLLOW) ==
                0) {
            lent = true;
            sub = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        struct stat opened;
        Result inside;
        // The opened folder must be the one stat'ed by name. A folder swapped in between is
        // treated as unreadable and spared.
        const bool readable = sub >= 0 && ::fstat(sub, &opened) == 0 && sameFile(opened, st);
        if (readable)
            inside = scan(sub, path, false);
        if (sub >= 0)
            ::close(sub);
        // The listed mode is put back whether or not the look worked; a failure to put it back is
        // passed over.
        if (lent)
            (void)!::fchmodat(dir, name.c_str(), st.st_mode & 07777, AT_SYMLINK_NOFOLLOW);
        if (!readable)
            return result.spare(SpareReason::Protected); // unreadable, or swapped since it was listed

        // A folder is as fresh as its newest content: its own modification time or anything found
        // inside it, however deep.
        const struct timespec newest = later(st.st_mtim, inside.newest);
        result.newest = later(result.newest, newest);
        if (m_rules.isFresh(newest))
            return result.spare(SpareReason::Fresh); // the folder and all it holds stay

        // A folder node keeps no change time. At removal a folder is checked by identity and by
        // its modification time instead.
        TemporaryPlan::Node node{name, quint64(st.st_dev),     quint64(st.st_ino), S_IFDIR, {},
                                 true, std::move(inside.nodes)};
        const bool held = m_rules.isInUse(st);
        // A folder going whole becomes one shown entry carrying the sum of its contents: files of
        // 300 and 24 bytes make "archives/" with 324 bytes.
        if (inside.allGo && !held) {
            result.nodes.push_back(std::move(node));
            result.shown.push_back({path, inside.bytes, false});
            result.bytes += inside.bytes;
            return;
        }
        // A folder that is partly spared stays. The spared counts inside are added upward, and its
        // going children are shown one by one.
        node.whole = false;
        for (size_t i = 0; i < inside.spared.size(); ++i)
            result.spared[i] += inside.spared[i];
        if (held)
            result.spare(SpareReason::InUse);
        result.allGo = false;
        // A folder with nothing going inside adds no node at all.
        if (!node.children.empty()) {
            result.nodes.push_back(std::move(node));
            result.shown += inside.shown;
            result.bytes += inside.bytes;
        }
    }

    const SparingRules &m_rules;
    const dev_t m_device;
    const std::vector<struct stat> m_protected;
};

namespace {

// Walks a node tree under an open folder. Each node is removed only when it still matches its
// listing and the rules taken at the moment of removal.
class PlannedRemoval
{
public:
    explicit PlannedRemoval(const SparingRules &rules) : m_rules(rules) {}

    void remove(int dir, const std::vector<TemporaryPlan::Node> &nodes) const
    {
        for (const TemporaryPlan::Node &node : nodes) {
            struct stat st;
            // Stats again by name without following links. A node no longer matching by device,
            // inode and type, or no longer the user's own, is skipped.
            if (::fstatat(dir, node.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(st, node) ||
                !m_rules.isOwn(st))
                continue; // gone, replaced or given away since it was listed
            if (S_ISDIR(st.st_mode))
                removeFolder(dir, node, st);
            else if (sameTime(st.st_ctim, node.changed) && !SparingRules::isSpecial(st) &&
                     !m_rules.isFresh(st) && !(S_ISREG(st.st_mode) && m_rules.isInUse(st)))
                ::unlinkat(dir, node.name.c_str(), 0); // a link goes as a link
        }
    }

private:
    // Empties a listed folder through its listed children, then tries to remove the folder itself.
    void removeFolder(int dir, const TemporaryPlan::Node &node, const struct stat &listed) const
    {
        // Something came or went in it since it was listed: someone works in it.
        if (m_rules.isFresh(listed.st_mtim))
            return;
        int sub = ::openat(dir, node.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) {
            // A folder of the user's own without read or search permission: give them back, as the
            // attributes of a read-only folder are cleared, then try again.
            if (::fchmodat(dir, node.name.c_str(), (listed.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW) ==
                0)
                sub = ::openat(dir, node.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (sub < 0)
            return;
        struct stat opened;
        // Guards against a folder swapped in after the new stat: only the listed folder is
        // entered.
        if (::fstat(sub, &opened) != 0 || !sameFile(opened, listed)) {
            ::close(sub);
            return;
        }
        // Owner read, write and search are added so the entries inside can be unlinked. For
        // example, a 0555 folder becomes 0755.
        if ((opened.st_mode & S_IRWXU) != S_IRWXU)
            ::fchmod(sub, (opened.st_mode & 07777) | S_IRWXU);
        remove(sub, node.children);
        ::close(sub);
        // Only a folder that was to go whole is removed, and not when a process holds it now.
        // rmdir fails on a folder still holding something, and that failure is passed over.
        if (node.whole && !m_rules.isInUse(opened))
            ::unlinkat(dir, node.name.c_str(),
                       AT_REMOVEDIR); // fails, and is passed over, when something stayed
    }

    const SparingRules &m_rules;
};

// Unlike the entries inside, a link naming the temporary folder itself is followed, so the folder
// is emptied where the link leads.
int openTop(const QString &folder)
{
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

// On an empty path, a folder that cannot be opened, or the root or home folder, the plan stays
// unlisted with no entries, and carryOut then returns false.
TemporaryPlan TemporaryPlan::gather(const QString &folder, const SparingRules &rules)
{
    TemporaryPlan plan;
    plan.m_folder = folder;
    if (folder.isEmpty())
        return plan;
    const int dir = openTop(folder);
    if (dir < 0)
        return plan;
    struct stat st;
    if (::fstat(dir, &st) == 0) {
        TemporaryGathering gathering(rules, st.st_dev);
        if (!gathering.isProtected(st)) {
            TemporaryGathering::Result result = gathering.scan(dir, QString(), true);
            // The device and inode are kept so carryOut can tell that the folder was replaced in
            // the meantime.
            plan.m_listed = true;
            plan.m_device = quint64(st.st_dev);
            plan.m_inode = quint64(st.st_ino);
            plan.m_nodes = std::move(result.nodes);
            plan.m_entries = std::move(result.shown);
            plan.m_totalBytes = result.bytes;
            plan.m_spared = result.spared;
        }
    }
    ::close(dir);
    return plan;
}

qsizetype TemporaryPlan::sparedTotal() const
{
    qsizetype total = 0;
    for (const qsizetype n : m_spared)
        total += n;
    return total;
}

bool TemporaryPlan::hasLinks() const
{
    for (const PlannedEntry &entry : m_entries)
        if (entry.link)
            return true;
    return false;
}

// Reopens the folder by path and removes only when it has the same device and inode as at
// gathering. It returns that comparison, not whether every entry went.
bool TemporaryPlan::carryOut(const SparingRules &rules) const
{
    if (!m_listed)
        return false;
    const int dir = openTop(m_folder);
    if (dir < 0)
        return false;
    struct stat st;
    const bool same =
        ::fstat(dir, &st) == 0 && quint64(st.st_dev) == m_device && quint64(st.st_ino) == m_inode;
    if (same)
        PlannedRemoval(rules).remove(dir, m_nodes);
    ::close(dir);
    return same;
}

} // namespace velmora::cleaner
