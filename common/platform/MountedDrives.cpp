#include "MountedDrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace velmora {

namespace {

// mountinfo writes a blank, a tab, a line feed and a backslash of a path as \040, \011, \012, \134.
QString decodeMountField(const QByteArray &field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            const bool ok = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; });
            if (ok) {
                bytes.append(char(digits.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        bytes.append(field[i]);
    }
    return QString::fromUtf8(bytes);
}

// Whether the path is the folder or lies under it.
bool isUnder(const QString &path, const QString &folder)
{
    if (folder == QLatin1String("/"))
        return path.startsWith(u'/');
    return path == folder || path.startsWith(folder + u'/');
}

// Places of the system itself, never a drive of the user's; removable media under /run/media are.
bool isSystemPlace(const QString &mountPoint)
{
    static const QStringList systemPlaces = {
        QStringLiteral("/proc"),    QStringLiteral("/sys"),     QStringLiteral("/dev"),
        QStringLiteral("/run"),     QStringLiteral("/boot"),    QStringLiteral("/efi"),
        QStringLiteral("/snap"),    QStringLiteral("/var/snap"), QStringLiteral("/var/lib"),
        QStringLiteral("/tmp"),     QStringLiteral("/var/tmp"),
    };
    if (isUnder(mountPoint, QStringLiteral("/run/media")) && mountPoint != QLatin1String("/run/media"))
        return false;
    return std::any_of(systemPlaces.begin(), systemPlaces.end(),
                       [&](const QString &place) { return isUnder(mountPoint, place); });
}

bool isNetworkFileSystem(const QString &type)
{
    static const QStringList network = {
        QStringLiteral("nfs"),  QStringLiteral("nfs4"),  QStringLiteral("cifs"),
        QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("fuse.sshfs"),
    };
    return network.contains(type);
}

// A file system on a device of its own (a partition, a removable medium, a disk image), or a data
// set of a pool; file systems that live in memory or show the kernel's state have no such source.
bool isStorageFileSystem(const MountInfoEntry &entry)
{
    if (entry.fileSystem == QLatin1String("zfs"))
        return true;
    // Snap packages and live systems mount compressed read-only images: software, not drives.
    if (entry.fileSystem == QLatin1String("squashfs"))
        return false;
    return entry.source.startsWith(QLatin1String("/dev/"));
}

// A bind mount shows a folder of a file system already mounted elsewhere; a subvolume of a file
// system that has them is a drive of its own.
bool isWholeFileSystem(const MountInfoEntry &entry)
{
    if (entry.root == QLatin1String("/"))
        return true;
    if (entry.fileSystem == QLatin1String("btrfs")) {
        const QStringList options = entry.superOptions.split(u',');
        return options.contains(QStringLiteral("subvol=") + entry.root);
    }
    return false;
}

bool isUserDrive(const MountInfoEntry &entry)
{
    if (entry.mountPoint == QLatin1String("/"))
        return true;
    if (!entry.mountPoint.startsWith(u'/') || isSystemPlace(entry.mountPoint) || !isWholeFileSystem(entry))
        return false;
    return isNetworkFileSystem(entry.fileSystem) || isStorageFileSystem(entry);
}

} // namespace

QString volumeNameOf(const MountInfoEntry &entry, const VolumeLabels &labels)
{
    if (isNetworkFileSystem(entry.fileSystem))
        return entry.source;
    // Major 0 numbers the devices that the kernel makes up for file systems without one.
    if (entry.major != 0) {
        const auto found = labels.byDevice.constFind(deviceKey(entry.major, entry.minor));
        if (found != labels.byDevice.constEnd())
            return *found;
    }
    if (entry.source.startsWith(u'/')) {
        const QString device = QFileInfo(entry.source).canonicalFilePath();
        if (!device.isEmpty())
            return labels.byPath.value(device);
    }
    return {};
}

QString MountedDrive::displayName() const
{
    if (volumeName.isEmpty())
        return mountPoint;
    return mountPoint + QStringLiteral(" [") + volumeName + u']';
}

QList<MountInfoEntry> parseMountInfo(const QByteArray &text)
{
    // "36 35 98:0 /racine /point rw,noatime master:1 - ext4 /dev/sda1 rw,errors=continue": the
    // optional fields before " - " vary in number.
    QList<MountInfoEntry> entries;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() < 9)
            continue;
        qsizetype dash = -1;
        for (qsizetype i = 6; i < fields.size(); ++i) {
            if (fields[i] == "-") {
                dash = i;
                break;
            }
        }
        if (dash < 0 || dash + 2 >= fields.size())
            continue;
        const QList<QByteArray> device = fields[2].split(':');
        bool majorOk = false;
        bool minorOk = false;
        MountInfoEntry entry;
        if (device.size() == 2) {
            entry.major = device[0].toUInt(&majorOk);
            entry.minor = device[1].toUInt(&minorOk);
        }
        if (!majorOk || !minorOk)
            continue;
        entry.root = decodeMountField(fields[3]);
        entry.mountPoint = decodeMountField(fields[4]);
        entry.fileSystem = decodeMountField(fields[dash + 1]);
        entry.source = decodeMountField(fields[dash + 2]);
        if (dash + 3 < fields.size())
            entry.superOptions = decodeMountField(fields[dash + 3]);
        entries.append(entry);
    }
    return entries;
}

QString decodeLabelName(const QString &linkName)
{
    const QByteArray name = linkName.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            bool ok = false;
            const int value = name.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                bytes.append(char(value));
                i += 3;
                continue;
            }
        }
        bytes.append(name[i]);
    }
    return QString::fromUtf8(bytes);
}

VolumeLabels readVolumeLabels(const QString &folder)
{
    VolumeLabels labels;
    const QFileInfoList links =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        const QString device = link.canonicalFilePath();
        if (device.isEmpty())
            continue;
        const QString label = decodeLabelName(link.fileName());
        labels.byPath.insert(device, label);
        struct stat status = {};
        if (::stat(QFile::encodeName(device).constData(), &status) == 0 && S_ISBLK(status.st_mode))
            labels.byDevice.insert(deviceKey(major(status.st_rdev), minor(status.st_rdev)), label);
    }
    return labels;
}

QList<MountedDrive> userDrives(const QList<MountInfoEntry> &entries, const VolumeLabels &labels)
{
    // A file system mounted over another one hides it: the later line of a mount point counts.
    QMap<QString, const MountInfoEntry *> onTop;
    for (const MountInfoEntry &entry : entries)
        onTop.insert(entry.mountPoint, &entry);

    QList<MountedDrive> drives;
    for (const MountInfoEntry *entry : std::as_const(onTop)) {
        if (isUserDrive(*entry))
            drives.append({entry->mountPoint, volumeNameOf(*entry, labels), entry->fileSystem});
    }
    // QMap keeps its keys sorted, so the root comes first and the rest follow by mount point.
    return drives;
}

qsizetype driveHolding(const QList<MountedDrive> &drives, const QString &path)
{
    qsizetype best = -1;
    for (qsizetype i = 0; i < drives.size(); ++i) {
        if (isUnder(path, drives[i].mountPoint) &&
            (best < 0 || drives[i].mountPoint.size() > drives[best].mountPoint.size()))
            best = i;
    }
    return best;
}

LinuxMountedDrives::LinuxMountedDrives(QString mountInfoFile, QString labelFolder)
    : m_mountInfoFile(std::move(mountInfoFile)), m_labelFolder(std::move(labelFolder))
{
}

QList<MountedDrive> LinuxMountedDrives::drives()
{
    QFile file(m_mountInfoFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file of /proc reports no size: read it to its end.
    return userDrives(parseMountInfo(file.readAll()), readVolumeLabels(m_labelFolder));
}

} // namespace velmora
