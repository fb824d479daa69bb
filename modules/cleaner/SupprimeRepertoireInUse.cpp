/*
 * Entry points for emptying a temporary folder. A TemporaryPlan is gathered under SparingRules,
 * then carried out with rules taken again at the moment of removal. The folder is created again
 * when it is gone at the end.
 */
#include "SupprimeRepertoireInUse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::cleaner {

bool SupprimeRepertoireInUse(const QString &folder, const FileIdentities &inUse)
{
    const SparingRules rules(std::time(nullptr), ::geteuid(), inUse);
    const TemporaryPlan plan = TemporaryPlan::gather(folder, rules);
    return plan.carryOut(rules);
}

void cleanTemporaryFolder(const TempFolder &temp, const TemporaryPlan &plan)
{
    const QString folder = plan.folder();
    if (folder.isEmpty())
        return;
    (void)plan.carryOut(SparingRules::now(temp));
    // Only a folder that is missing after the removal is made again. For /tmp and /var/tmp the
    // mode is then set to 01777, which mkpath alone does not give.
    if (!QFileInfo(folder).isDir() && QDir().mkpath(folder)) {
        const QString cleaned = QDir::cleanPath(folder);
        // The shared temporary folders are writable by all, each user's entries protected by the
        // sticky bit.
        if (cleaned == QLatin1String("/tmp") || cleaned == QLatin1String("/var/tmp"))
            ::chmod(QFile::encodeName(cleaned).constData(), 01777);
    }
}

void cleanTemporaryFolder(const TempFolder &temp)
{
    cleanTemporaryFolder(temp, TemporaryPlan::gather(temp.path(), SparingRules::now(temp)));
}

} // namespace velmora::cleaner
