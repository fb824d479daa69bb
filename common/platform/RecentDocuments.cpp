#include "RecentDocuments.h"

#include "AtomicFile.h"
#include "SafeRemoval.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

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

    // The folder of recent documents is emptied whole, under the temporary folder's rules: the
    // user's own entries only, links removed as links and never followed.
    RemovalRules rules;
    rules.ownEntriesOnly = true;
    rules.owner = ::geteuid();
    rules.keepSpecialFiles = true;
    (void)emptyFolder(m_dataFolder + QStringLiteral("/RecentDocuments"), rules, TopLink::Refuse);
}

} // namespace velmora
