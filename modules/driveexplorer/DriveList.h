#pragma once
// What the drive list of DriveOpen offers: the drives of the computer as their entries read (the
// mount point, then the volume name in brackets), the mount point behind each entry, and the entry
// the list starts on, the drive of the process's working folder.
#include "MountedDrives.h"

#include <QStringList>

namespace velmora::driveopen {

class DriveList
{
public:
    DriveList() = default;
    explicit DriveList(QList<MountedDrive> drives);

    [[nodiscard]] QStringList entries() const;
    [[nodiscard]] qsizetype size() const { return m_drives.size(); }
    // The folder a file manager opens for an entry; empty for no entry.
    [[nodiscard]] QString mountPoint(qsizetype index) const;
    [[nodiscard]] qsizetype indexOfMountPoint(const QString &mountPoint) const;
    // The entry of the drive that holds the folder; the first entry when none does, -1 for an
    // empty list.
    [[nodiscard]] qsizetype startIndex(const QString &workingFolder) const;

private:
    QList<MountedDrive> m_drives;
};

} // namespace velmora::driveopen
