#include "RecentDocuments.h"

#include "AtomicFile.h"

#include <QFile>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora {

QByteArray emptyRecentList()
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<xbel version=\"1.0\"\n"
                             "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
                             "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
                             ">\n"
                             "</xbel>\n");
}

FreedesktopRecentDocuments::FreedesktopRecentDocuments()
    : FreedesktopRecentDocuments(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
{
}

FreedesktopRecentDocuments::FreedesktopRecentDocuments(QString dataFolder)
    : m_dataFolder(std::move(dataFolder))
{
}

void FreedesktopRecentDocuments::clear()
{
    if (m_dataFolder.isEmpty())
        return;
    const QString list = m_dataFolder + QStringLiteral("/recently-used.xbel");
    struct stat st;
    if (::lstat(QFile::encodeName(list).constData(), &st) == 0 && S_ISREG(st.st_mode))
        (void)writeFileAtomically(list, emptyRecentList());

    const int folder = ::open(QFile::encodeName(m_dataFolder + QStringLiteral("/RecentDocuments")).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    std::vector<std::string> names;
    if (DIR *stream = ::fdopendir(::dup(folder))) {
        while (const dirent *entry = ::readdir(stream)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(stream);
    }
    for (const std::string &name : names) {
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
            ::unlinkat(folder, name.c_str(), 0);
    }
    ::close(folder);
}

} // namespace velmora
