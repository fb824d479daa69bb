#include "SupprimeRepertoireInUse.h"

#include "SafeRemoval.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora::cleaner {

bool SupprimeRepertoireInUse(const QString &folder, const FileIdentities &inUse)
{
    RemovalRules rules;
    rules.ownEntriesOnly = true;
    rules.owner = ::geteuid();
    rules.keepSpecialFiles = true;
    rules.keepSystemEntries = true;
    rules.inUse = &inUse;
    return emptyFolder(folder, rules, TopLink::Follow);
}

void cleanTemporaryFolder(const TempFolder &temp)
{
    const QString folder = temp.path();
    if (folder.isEmpty())
        return;
    (void)SupprimeRepertoireInUse(folder, temp.filesInUse());
    if (!QFileInfo(folder).isDir() && QDir().mkpath(folder)) {
        const QString cleaned = QDir::cleanPath(folder);
        // The shared temporary folders are writable by all, each user's entries protected by the
        // sticky bit.
        if (cleaned == QLatin1String("/tmp") || cleaned == QLatin1String("/var/tmp"))
            ::chmod(QFile::encodeName(cleaned).constData(), 01777);
    }
}

} // namespace velmora::cleaner
