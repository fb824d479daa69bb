#pragma once
// The drives of the computer as a user sees them: the mounted file systems he would open (the root,
// separate home or data partitions, removable media under /media, /run/media and /mnt, network
// shares), each with its volume name where it has one. Pseudo and system file systems (proc, sysfs,
// tmpfs, cgroup, overlay internals, snap loops, boot partitions) are left out.
//
// On Linux the list comes from /proc/self/mountinfo; volume names are the labels of
// /dev/disk/by-label, matched by device number (or by the device's path), and a network share's name
// is its source ("//serveur/partage").
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace velmora {

struct MountedDrive
{
    QString mountPoint; // absolute path
    QString volumeName; // empty when the volume has none
    QString fileSystem;

    // The mount point, then the volume name in brackets when there is one.
    [[nodiscard]] QString displayName() const;
    bool operator==(const MountedDrive &) const = default;
};

class MountedDrives
{
public:
    virtual ~MountedDrives() = default;
    // Sorted by mount point; the root comes first.
    [[nodiscard]] virtual QList<MountedDrive> drives() = 0;
};

// One line of a mountinfo table, its escapes (\040 for a blank...) decoded.
struct MountInfoEntry
{
    quint32 major = 0;
    quint32 minor = 0;
    QString root; // the folder of the file system mounted there ("/" unless a bind or subvolume mount)
    QString mountPoint;
    QString fileSystem;
    QString source;
    QString superOptions;
};

// The entries of a mountinfo text; malformed lines are skipped.
[[nodiscard]] QList<MountInfoEntry> parseMountInfo(const QByteArray &text);

struct VolumeLabels
{
    QHash<quint64, QString> byDevice; // key: deviceKey(major, minor)
    QHash<QString, QString> byPath;   // key: the canonical path of the device
};

[[nodiscard]] constexpr quint64 deviceKey(quint32 major, quint32 minor)
{
    return (quint64(major) << 32) | minor;
}

// A label as udev names its link ("CL\xc3\xa9\x20USB", bytes written \xHH) in plain text.
[[nodiscard]] QString decodeLabelName(const QString &linkName);

// The labels of a folder of links named after them (/dev/disk/by-label).
[[nodiscard]] VolumeLabels readVolumeLabels(const QString &folder);

// The volume name of a mounted file system: its label, or a network share's source.
[[nodiscard]] QString volumeNameOf(const MountInfoEntry &entry, const VolumeLabels &labels);

// The drives a user would open among the mounted file systems, sorted by mount point.
[[nodiscard]] QList<MountedDrive> userDrives(const QList<MountInfoEntry> &entries, const VolumeLabels &labels);

// The drive that holds the path: the one whose mount point is its longest leading folder; -1 when
// none does.
[[nodiscard]] qsizetype driveHolding(const QList<MountedDrive> &drives, const QString &path);

class LinuxMountedDrives final : public MountedDrives
{
public:
    explicit LinuxMountedDrives(QString mountInfoFile = QStringLiteral("/proc/self/mountinfo"),
                                QString labelFolder = QStringLiteral("/dev/disk/by-label"));
    QList<MountedDrive> drives() override;

private:
    QString m_mountInfoFile;
    QString m_labelFolder;
};

} // namespace velmora
