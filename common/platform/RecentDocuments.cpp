/*
 * Clears and counts the desktop's recently used documents for one data folder, fixed when the
 * object is built. clear() rewrites recently-used.xbel as the empty XBEL text from
 * emptyRecentList() through writeFileAtomically, then hands RecentDocuments/ to emptyFolder.
 * count() reads the same two places and changes nothing. Both return at once when the data folder
 * is empty, so an unresolved location touches nothing.
 */
#include "RecentDocuments.h"

#include "AtomicFile.h"
#include "SafeRemoval.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

QByteArray emptyRecentList()
{
    // The XBEL root with its namespaces but no bookmark element, so count() reads a list written
    // by clear() as zero documents.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<xbel version=\"1.0\"\n"
                             "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
                             "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
                             ">\n"
                             "</xbel>\n");
}

// When Qt finds no writable generic data location it returns an empty string, and clear() and
// count() then do nothing.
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
    // lstat, not stat: a link named recently-used.xbel is not a regular file here, so its target
    // is never rewritten, and a missing list is not created.
    if (::lstat(QFile::encodeName(list).constData(), &st) == 0 && S_ISREG(st.st_mode))
        (void)writeFileAtomically(list, emptyRecentList());

    // The folder of recent documents is emptied whole, under the temporary folder's rules: the
    // user's own entries only, links removed as links and never followed.
    RemovalRules rules;
    rules.ownEntriesOnly = true;
    // The effective uid is the owner compared with each entry's st_uid, so entries of other users
    // stay.
    rules.owner = ::geteuid();
    // keepSystemEntries and inUse keep their defaults, so no name is spared and files that
    // processes hold open are removed as well.
    rules.keepSpecialFiles = true;
    (void)emptyFolder(m_dataFolder + QStringLiteral("/RecentDocuments"), rules, TopLink::Refuse);
}

qsizetype FreedesktopRecentDocuments::count() const
{
    if (m_dataFolder.isEmpty())
        return 0;
    qsizetype documents = 0;
    const QString list = m_dataFolder + QStringLiteral("/recently-used.xbel");
    struct stat st;
    QFile file(list);
    if (::lstat(QFile::encodeName(list).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
        file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            // Bookmark start elements count at any depth. A parse error ends the loop through
            // atEnd() and keeps the tally so far. Example: three bookmark elements give 3.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("bookmark"))
                ++documents;
        }
    }
    // The entries that clear() removes: those of the user's own, a folder as one, links as links.
    const QString folder = m_dataFolder + QStringLiteral("/RecentDocuments");
    if (::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            // Only the top level is read, with lstat against the effective uid. Example: two own
            // files and one own folder holding ten files give 3. Sockets, pipes and devices are
            // not counted, since clear() keeps them.
            if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0 && st.st_uid == ::geteuid() &&
                (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) || S_ISDIR(st.st_mode)))
                ++documents;
        }
    }
    return documents;
}

} // namespace velmora
