/*
 * Holds the mounted drives in list order and maps between list positions, their display texts and
 * their mount points. Lookups by mount point are exact string matches. Any index outside the list
 * reads as an empty mount point, and a missing mount point reads as -1.
 */
#include "DriveList.h"

namespace velmora::driveopen {

DriveList::DriveList(QList<MountedDrive> drives) : m_drives(std::move(drives)) {}

QStringList DriveList::entries() const
{
    QStringList texts;
    texts.reserve(m_drives.size());
    for (const MountedDrive &drive : m_drives)
        texts.append(drive.displayName());
    return texts;
}

QString DriveList::mountPoint(qsizetype index) const
{
    if (index < 0 || index >= m_drives.size())
        return {};
    return m_drives[index].mountPoint;
}

qsizetype DriveList::indexOfMountPoint(const QString &mountPoint) const
{
    for (qsizetype i = 0; i < m_drives.size(); ++i)
        if (m_drives[i].mountPoint == mountPoint)
            return i;
    return -1;
}

qsizetype DriveList::startIndex(const QString &workingFolder) const
{
    if (m_drives.isEmpty())
        return -1;
    const qsizetype holding = driveHolding(m_drives, workingFolder);
    // A negative result from driveHolding, meaning no drive was found for the folder, becomes 0.
    // The list therefore always starts on an entry unless it is empty.
    return holding < 0 ? 0 : holding;
}

} // namespace velmora::driveopen
