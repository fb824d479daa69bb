/*
 * Finds the user's trash folders, lists and sizes their items, and removes them. trashFolders() is
 * the one source of places: the home trash, then for each volume top the $topdir/.Trash/$uid and
 * $topdir/.Trash-$uid folders that pass the type and owner checks. emptyAll(), items() and
 * removeItems() all start from it and remove through SafeRemoval. items() records each entry's
 * device and inode; removeItems() passes them to removeListedEntry, so an item goes only while it
 * is still that same file.
 */
#include "Trash.h"

#include "SafeRemoval.h"

#include <QFile>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora {

namespace {

bool realFolder(const QString &path, struct stat &st)
{
    // lstat, so a link that points to a folder is not a real folder.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool userFolder(const QString &path, uid_t user)
{
    struct stat st;
    return realFolder(path, st) && st.st_uid == user;
}

QStringList mountedVolumeTops()
{
    QStringList tops;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // A root path seen already is skipped, so each top is searched once.
        if (volume.isValid() && volume.isReady() && !tops.contains(volume.rootPath()))
            tops.push_back(volume.rootPath());
    }
    return tops;
}

// The sizes of the files under the entry `name` of the open folder `dir`, on its own file system,
// links not followed.
qint64 treeBytes(int dir, const char *name, dev_t device)
{
    struct stat st;
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    if (S_ISREG(st.st_mode))
        return qint64(st.st_size);
    // Other file types add 0, and a folder on another device is not entered. Example: a trashed
    // folder holding a 10-byte file and a link gives 10.
    if (!S_ISDIR(st.st_mode) || st.st_dev != device)
        return 0;
    // One descriptor is open per level of depth; an unreadable subfolder adds 0 instead of failing
    // the total.
    const int sub = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0)
        return 0;
    DIR *stream = ::fdopendir(sub);
    if (!stream) {
        ::close(sub);
        return 0;
    }
    qint64 bytes = 0;
    while (const dirent *entry = ::readdir(stream)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            bytes += treeBytes(sub, entry->d_name, device);
    }
    ::closedir(stream);
    return bytes;
}

} // namespace

// Delegates with no volume list, then sets m_mountedVolumes so that each trashFolders() call reads
// the volumes mounted at that moment.
FreedesktopTrash::FreedesktopTrash()
    : FreedesktopTrash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), {}, ::getuid())
{
    m_mountedVolumes = true;
}

FreedesktopTrash::FreedesktopTrash(QString dataFolder, QStringList volumeTops, uid_t user)
    : m_dataFolder(std::move(dataFolder)), m_volumeTops(std::move(volumeTops)), m_user(user)
{
}

QStringList FreedesktopTrash::trashFolders() const
{
    QStringList folders;
    struct stat st;
    if (!m_dataFolder.isEmpty() && realFolder(m_dataFolder + QStringLiteral("/Trash"), st))
        folders.push_back(m_dataFolder + QStringLiteral("/Trash"));
    const QString uid = QString::number(m_user);
    // Example: the top "/media/usb/" with uid 1000 becomes /media/usb, and /media/usb/.Trash/1000
    // and /media/usb/.Trash-1000 are checked.
    for (QString top : m_mountedVolumes ? mountedVolumeTops() : m_volumeTops) {
        if (top.endsWith(u'/'))
            top.chop(1);
        const QString shared = top + QStringLiteral("/.Trash");
        // The shared .Trash must be a real folder with the sticky bit, and the per-user folder
        // under it must belong to m_user; otherwise it is skipped.
        if (realFolder(shared, st) && (st.st_mode & S_ISVTX) && userFolder(shared + u'/' + uid, m_user))
            folders.push_back(shared + u'/' + uid);
        const QString own = top + QStringLiteral("/.Trash-") + uid;
        if (userFolder(own, m_user))
            folders.push_back(own);
    }
    // removeDuplicates keeps the first occurrence, so the home trash stays first.
    folders.removeDuplicates();
    return folders;
}

void FreedesktopTrash::emptyAll()
{
    // No flag is set and inUse is null, so files that processes hold open go too.
    RemovalRules rules; // everything in the user's trash goes, links as links
    // With TopLink::Refuse, a files/ or info/ that is a link is left alone; a missing size cache
    // makes unlink fail, which is ignored.
    for (const QString &trash : trashFolders()) {
        (void)emptyFolder(trash + QStringLiteral("/files"), rules, TopLink::Refuse);
        (void)emptyFolder(trash + QStringLiteral("/info"), rules, TopLink::Refuse);
        ::unlink(QFile::encodeName(trash + QStringLiteral("/directorysizes")).constData());
    }
}

} // namespace velmora

namespace velmora {

QList<TrashItem> FreedesktopTrash::items() const
{
    QList<TrashItem> found;
    for (const QString &trash : trashFolders()) {
        const QString files = trash + QStringLiteral("/files");
        // A files/ that is missing or a link skips this trash only.
        const int dir = ::open(QFile::encodeName(files).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dir < 0)
            continue;
        struct stat top;
        if (::fstat(dir, &top) != 0) {
            ::close(dir);
            continue;
        }
        std::vector<std::string> names;
        // The duplicate leaves dir open for the fstatat calls after closedir. If dup fails,
        // fdopendir gets -1, and this trash yields no items.
        if (DIR *stream = ::fdopendir(::dup(dir))) {
            while (const dirent *entry = ::readdir(stream)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    names.emplace_back(entry->d_name);
            }
            ::closedir(stream);
        }
        for (const std::string &name : names) {
            struct stat st;
            if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            // The identity comes from lstat at listing time, so a later removeItems() removes the
            // entry only while it is still this file.
            found.push_back({trash, QFile::decodeName(name.c_str()), {quint64(st.st_dev), quint64(st.st_ino)},
                             treeBytes(dir, name.c_str(), top.st_dev)});
        }
        ::close(dir);
    }
    return found;
}

void FreedesktopTrash::removeItems(const QList<TrashItem> &items)
{
    const QStringList trashes = trashFolders();
    RemovalRules rules; // everything of a listed item goes, links as links
    QStringList touched;
    for (const TrashItem &item : items) {
        // Only places that trashFolders() accepts at this moment are touched; an item naming any
        // other folder is ignored.
        if (!trashes.contains(item.trash))
            continue;
        // The .trashinfo is unlinked only after the entry is gone. When removeListedEntry gives
        // false, for example because part of a folder stayed, the description stays with what
        // remains.
        if (removeListedEntry(item.trash + QStringLiteral("/files"), item.name, item.identity, rules)) {
            ::unlink(QFile::encodeName(item.trash + QStringLiteral("/info/") + item.name +
                                       QStringLiteral(".trashinfo"))
                         .constData());
            // Each trash is kept once, so its size cache is unlinked once.
            if (!touched.contains(item.trash))
                touched.push_back(item.trash);
        }
    }
    // The cache of folder sizes is written again by whoever reads the trash next.
    for (const QString &trash : touched)
        ::unlink(QFile::encodeName(trash + QStringLiteral("/directorysizes")).constData());
}

} // namespace velmora
