// The mountinfo parser on any table, then the drive list drawn from it, and the volume label
// names as udev escapes them (the input's first line).
#include "FuzzSupport.h"
#include "MountedDrives.h"

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureCoreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = fuzz::bytesOf(data, size);
    VolumeLabels labels;
    const QString label = decodeLabelName(QString::fromUtf8(text.left(text.indexOf('\n'))));
    labels.byPath.insert(QStringLiteral("/dev/sda1"), label);
    const QList<MountInfoEntry> entries = parseMountInfo(text);
    for (const MountInfoEntry &entry : entries)
        labels.byDevice.insert(deviceKey(entry.major, entry.minor), label);
    const QList<MountedDrive> drives = userDrives(entries, labels);
    if (drives.size() > entries.size())
        std::abort();
    for (const MountedDrive &drive : drives) {
        (void)drive.displayName();
        if (driveHolding(drives, drive.mountPoint) < 0)
            std::abort();
    }
    return 0;
}
