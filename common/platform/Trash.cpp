#include "Trash.h"

#include "SafeRemoval.h"

#include <QFile>
#include <QStandardPaths>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

bool realFolder(const QString &path, struct stat &st)
{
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
        if (volume.isValid() && volume.isReady() && !tops.contains(volume.rootPath()))
            tops.push_back(volume.rootPath());
    }
    return tops;
}

} // namespace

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
    for (QString top : m_mountedVolumes ? mountedVolumeTops() : m_volumeTops) {
        if (top.endsWith(u'/'))
            top.chop(1);
        const QString shared = top + QStringLiteral("/.Trash");
        if (realFolder(shared, st) && (st.st_mode & S_ISVTX) && userFolder(shared + u'/' + uid, m_user))
            folders.push_back(shared + u'/' + uid);
        const QString own = top + QStringLiteral("/.Trash-") + uid;
        if (userFolder(own, m_user))
            folders.push_back(own);
    }
    folders.removeDuplicates();
    return folders;
}

void FreedesktopTrash::emptyAll()
{
    RemovalRules rules; // everything in the user's trash goes, links as links
    for (const QString &trash : trashFolders()) {
        (void)emptyFolder(trash + QStringLiteral("/files"), rules, TopLink::Refuse);
        (void)emptyFolder(trash + QStringLiteral("/info"), rules, TopLink::Refuse);
        ::unlink(QFile::encodeName(trash + QStringLiteral("/directorysizes")).constData());
    }
}

} // namespace velmora
