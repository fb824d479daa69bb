// The mounted drives: which file systems of a mount table a user would open, their volume names,
// the escapes of mount points and labels, and the drive that holds a folder.
#include "MountedDrives.h"
#include "ScratchEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A desktop with a separate home, a data partition under /mnt, a USB key and a phone under /media
// and /run/media, a network share, and the usual crowd of pseudo and system file systems.
const QByteArray DesktopMountInfo =
    "22 1 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:5 - proc proc rw\n"
    "23 1 0:22 / /sys rw,nosuid,nodev,noexec,relatime shared:6 - sysfs sysfs rw\n"
    "24 1 0:5 / /dev rw,nosuid,relatime shared:2 - devtmpfs udev rw,size=8123456k\n"
    "25 24 0:23 / /dev/pts rw,nosuid,noexec,relatime shared:3 - devpts devpts rw,gid=5,mode=620\n"
    "26 1 0:24 / /run rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs rw,size=1626000k,mode=755\n"
    "1 0 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro\n"
    "27 23 0:26 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:9 - cgroup2 cgroup2 rw\n"
    "28 1 8:1 / /boot/efi rw,relatime shared:30 - vfat /dev/sda1 rw,fmask=0077,dmask=0077\n"
    "29 1 8:3 / /home rw,relatime shared:31 - ext4 /dev/sda3 rw\n"
    "30 1 8:17 / /mnt/données rw,relatime shared:32 - ntfs3 /dev/sdb1 rw,uid=1000\n"
    "31 1 7:0 / /snap/core22/1380 ro,nodev,relatime shared:33 - squashfs /dev/loop0 ro\n"
    "32 1 0:30 / /tmp rw,nosuid,nodev shared:34 - tmpfs tmpfs rw\n"
    "33 26 0:31 / /run/user/1000 rw,nosuid,nodev,relatime shared:35 - tmpfs tmpfs rw,size=812000k,mode=700\n"
    "34 33 0:32 / /run/user/1000/gvfs rw,nosuid,nodev,relatime shared:36 - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "35 33 0:33 / /run/user/1000/doc rw,nosuid,nodev,relatime shared:37 - fuse.portal portal rw\n"
    "36 1 8:33 / /media/marie/CLÉ\\040USB rw,nosuid,nodev,relatime shared:38 - vfat /dev/sdc1 rw\n"
    "37 26 8:49 / /run/media/marie/Téléphone rw,nosuid,nodev shared:39 - exfat /dev/sdd1 rw\n"
    "38 1 0:34 / /mnt/partage rw,relatime shared:40 - cifs //serveur/partage rw,vers=3.1.1\n"
    "39 1 0:35 / /var/lib/docker/overlay2/abc/merged rw,relatime - overlay overlay rw,lowerdir=/x\n"
    "40 29 8:3 /marie/Projets /srv/projets rw,relatime shared:31 - ext4 /dev/sda3 rw\n"
    "41 1 0:36 / /proc/sys/fs/binfmt_misc rw,relatime shared:41 - binfmt_misc binfmt_misc rw\n"
    "42 1 0:37 / /mnt/ramdisk rw,relatime shared:42 - tmpfs tmpfs rw,size=1g\n";

// Of the table's twenty-two lines, six remain. Pseudo and system file systems, tmpfs, the EFI
// partition, the snap loop, the desktop's FUSE folders, the container overlay and the /srv/projets
// bind mount are all dropped.
TEST(MountedDrives, DesktopTableListsTheDrivesAUserWouldOpen)
{
    VolumeLabels labels;
    // Labels are keyed by device numbers: 8:3 is /home's and 8:33 the USB key's, so those two
    // drives show a label in brackets.
    labels.byDevice.insert(deviceKey(8, 3), QStringLiteral("Maison"));
    labels.byDevice.insert(deviceKey(8, 33), QStringLiteral("CLÉ USB"));
    const QList<MountedDrive> drives = userDrives(parseMountInfo(DesktopMountInfo), labels);

    QStringList shown;
    for (const MountedDrive &drive : drives)
        shown.append(drive.displayName());
    // The order is by mount point, not table order. A \040 in the mount point reads as a space,
    // and the cifs share shows its source as its volume name.
    EXPECT_EQ(shown, QStringList({
                         "/",
                         "/home [Maison]",
                         "/media/marie/CLÉ USB [CLÉ USB]",
                         "/mnt/données",
                         "/mnt/partage [//serveur/partage]",
                         "/run/media/marie/Téléphone",
                     }));
    ASSERT_FALSE(drives.isEmpty());
    // The root comes first; its type is that of /dev/sda2.
    EXPECT_EQ(drives.first().fileSystem, "ext4");
}

// Each case: one mount line on top of the root, and whether it is a drive.
TEST(MountedDrives, KindsOfFileSystemsAndPlaces)
{
    // The btrfs rows show that a mount root equal to the subvol= option counts as a whole volume,
    // while a deeper root such as /@home/<user> is a bind mount. /bootleg shows /boot is matched
    // as a whole path component, not as a text prefix.
    struct Case
    {
        const char *what;
        QByteArray line;
        bool drive;
    } cases[] = {
        {"data partition under /mnt", "2 1 8:5 / /mnt/data rw - xfs /dev/sda5 rw", true},
        {"separate /var", "2 1 8:6 / /var rw - ext4 /dev/sda6 rw", true},
        {"encrypted home on a mapper device", "2 1 253:1 / /home rw - ext4 /dev/mapper/home rw", true},
        {"optical disc", "2 1 11:0 / /media/marie/DVD ro - iso9660 /dev/sr0 ro", true},
        {"NTFS through FUSE", "2 1 8:17 / /media/marie/Win rw - fuseblk /dev/sdb1 rw", true},
        {"btrfs subvolume", "2 1 0:40 /@home /home rw - btrfs /dev/nvme0n1p2 rw,subvol=/@home", true},
        {"pool data set", "2 1 0:41 / /data rw - zfs rpool/data rw", true},
        {"NFS share", "2 1 0:42 / /mnt/nfs rw - nfs4 serveur:/export rw", true},
        {"SSH folder", "2 1 0:43 / /home/marie/distant rw - fuse.sshfs marie@serveur: rw", true},
        {"bind mount of a folder", "2 1 8:5 /marie/Photos /home/marie/Photos rw - ext4 /dev/sda5 rw", false},
        {"bind mount of a btrfs folder", "2 1 0:40 /@home/marie /srv/m rw - btrfs /dev/nvme0n1p2 rw,subvol=/@home", false},
        {"boot partition", "2 1 8:1 / /boot rw - ext4 /dev/sda1 rw", false},
        {"EFI partition", "2 1 8:1 / /efi rw - vfat /dev/sda1 rw", false},
        {"snap loop", "2 1 7:3 / /snap/firefox/4000 ro - squashfs /dev/loop3 ro", false},
        {"squashfs image elsewhere", "2 1 7:4 / /mnt/image ro - squashfs /dev/loop4 ro", false},
        {"tmpfs", "2 1 0:50 / /mnt/ram rw - tmpfs tmpfs rw", false},
        {"shared memory", "2 1 0:51 / /dev/shm rw - tmpfs tmpfs rw", false},
        {"cgroup", "2 1 0:52 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu", false},
        {"overlay internals", "2 1 0:53 / /var/lib/containers/storage/overlay/x/merged rw - overlay overlay rw", false},
        {"overlay elsewhere", "2 1 0:54 / /mnt/overlay rw - overlay overlay rw", false},
        {"desktop's FUSE folder", "2 1 0:55 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw", false},
        {"a partition under /run but not /run/media", "2 1 8:7 / /run/timeshift/backup rw - ext4 /dev/sda7 rw", false},
        {"/run/media itself", "2 1 8:8 / /run/media rw - ext4 /dev/sda8 rw", false},
        {"a folder whose name begins like /boot", "2 1 8:9 / /bootleg rw - ext4 /dev/sda9 rw", true},
    };
    // Each case adds its line under an ext4 root, so a drive case yields two drives and every
    // other case yields only the root.
    const QByteArray root = "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<MountedDrive> drives = userDrives(parseMountInfo(root + c.line + '\n'), {});
        ASSERT_FALSE(drives.isEmpty());
        EXPECT_EQ(drives.first().mountPoint, "/");
        EXPECT_EQ(drives.size() == 2, c.drive);
    }
}

TEST(MountedDrives, RootIsADriveWhateverItsFileSystem)
{
    // In a container the root is an overlay; on a live system a squashfs or a tmpfs.
    for (const char *type : {"overlay overlay", "squashfs /dev/loop0", "tmpfs rootfs"}) {
        SCOPED_TRACE(type);
        // For example "1 0 0:30 / / rw - overlay overlay rw": the root stays a drive even with a
        // type that is dropped at any other mount point.
        const QByteArray line = QByteArray("1 0 0:30 / / rw - ") + type + " rw\n";
        const QList<MountedDrive> drives = userDrives(parseMountInfo(line), {});
        ASSERT_EQ(drives.size(), 1);
        EXPECT_EQ(drives.first().mountPoint, "/");
    }
}

TEST(MountedDrives, ALaterMountHidesTheOneBelow)
{
    // /mnt/data's ext4 is hidden by a later tmpfs, so nothing remains there. /mnt/cle's tmpfs is
    // hidden by a later vfat, which is kept; only the last mount at a point is judged.
    const QByteArray table = "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
                             "2 1 8:5 / /mnt/data rw - ext4 /dev/sda5 rw\n"
                             "3 1 0:40 / /mnt/data rw - tmpfs tmpfs rw\n"
                             "4 1 0:41 / /mnt/cle rw - tmpfs tmpfs rw\n"
                             "5 1 8:33 / /mnt/cle rw - vfat /dev/sdc1 rw\n";
    QStringList points;
    for (const MountedDrive &drive : userDrives(parseMountInfo(table), {}))
        points.append(drive.mountPoint);
    EXPECT_EQ(points, QStringList({"/", "/mnt/cle"}));
}

TEST(MountedDrives, ParsingEscapesAndMalformedLines)
{
    // Only the first and last lines parse. The empty line, the garbage, the non-numeric device
    // numbers, the line without the separating dash and the line with no source after its type are
    // all dropped.
    const QByteArray table = "36 35 98:0 /racine /mnt/a\\040b\\011c\\134d rw,noatime master:1 shared:2 - ext4 /dev/sd\\040x rw,errors=continue\n"
                             "\n"
                             "garbage line\n"
                             "37 35 x:y / /mnt/bad rw - ext4 /dev/sdz rw\n"
                             "38 35 8:1 / /mnt/nodash rw ext4 /dev/sdz rw more fields\n"
                             "39 35 8:1 / /mnt/short rw - ext4\n"
                             "40 35 8:4 / /mnt/trailing\\04 rw - ext4 /dev/sdy\n";
    const QList<MountInfoEntry> entries = parseMountInfo(table);
    // In the first line \040, \011 and \134 decode to space, tab and backslash, in the mount point
    // and in the source alike.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].major, 98u);
    EXPECT_EQ(entries[0].minor, 0u);
    EXPECT_EQ(entries[0].root, "/racine");
    EXPECT_EQ(entries[0].mountPoint, "/mnt/a b\tc\\d");
    EXPECT_EQ(entries[0].fileSystem, "ext4");
    EXPECT_EQ(entries[0].source, "/dev/sd x");
    EXPECT_EQ(entries[0].superOptions, "rw,errors=continue");
    // An escape cut short stays as written; a missing super-options field is no error.
    EXPECT_EQ(entries[1].mountPoint, "/mnt/trailing\\04");
    EXPECT_EQ(entries[1].superOptions, "");
}

// Label names carry \xNN escapes. Escaped bytes are read together as UTF-8, so \xc3\x89 becomes
// one É, while an escape cut short or with non-hex digits stays literal.
TEST(MountedDrives, LabelNamesDecoded)
{
    const struct
    {
        const char *link;
        const char *label;
    } cases[] = {
        {"DONNEES", "DONNEES"},
        {"Mes\\x20photos", "Mes photos"},
        {"CL\\xc3\\x89", "CLÉ"},
        {"a\\x2fb", "a/b"},
        {"fin\\x2", "fin\\x2"},
        {"\\xzz", "\\xzz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        // Each case's link text goes in and the label comes out.
        EXPECT_EQ(decodeLabelName(QString::fromUtf8(c.link)), QString::fromUtf8(c.label));
    }
}

// A folder of label links like /dev/disk/by-label, pointing at stand-in device files; the mount
// sources name the devices by other paths that lead to the same files.
TEST(MountedDrives, LabelsFoundThroughTheLinksOfTheLabelFolder)
{
    // The folder is removed and made again, so an earlier run leaves nothing behind.
    const QString root = velmora::test::scratchRoot() + QStringLiteral("/drives-labels");
    QDir(root).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(root + "/by-label"));
    ASSERT_TRUE(QDir().mkpath(root + "/devices"));
    for (const char *device : {"sdc1", "sdd1"}) {
        QFile file(root + "/devices/" + device);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // An absolute link, a link relative to by-label, and a link to a missing file; alias is a
    // second name for sdd1.
    ASSERT_TRUE(QFile::link(root + "/devices/sdc1", root + "/by-label/CL\\xc3\\x89\\x20USB"));
    ASSERT_TRUE(QFile::link("../devices/sdd1", root + "/by-label/Sauvegarde"));
    ASSERT_TRUE(QFile::link(root + "/devices/absent", root + "/by-label/Perdu"));
    ASSERT_TRUE(QFile::link(root + "/devices/sdd1", root + "/devices/alias"));

    const VolumeLabels labels = readVolumeLabels(root + "/by-label");
    EXPECT_EQ(labels.byPath.size(), 2) << "a link to nothing names no device";

    const struct
    {
        const char *what;
        MountInfoEntry entry;
        QString name;
    } cases[] = {
        {"device named by its link's target", {0, 60, "/", "/media/cle", "vfat", root + "/devices/sdc1", ""}, "CLÉ USB"},
        {"device named by another link", {0, 61, "/", "/media/s", "ext4", root + "/devices/alias", ""}, "Sauvegarde"},
        {"device without label", {0, 62, "/", "/media/sans", "ext4", root + "/devices/sans", ""}, ""},
        {"source that is no path", {0, 63, "/", "/data", "zfs", "rpool/data", ""}, ""},
        {"network share", {0, 64, "/", "/mnt/p", "cifs", "//serveur/partage", ""}, "//serveur/partage"},
    };
    // Matching goes by the file a source path leads to: alias resolves to sdd1 and gets
    // Sauvegarde. A source with no label gives an empty name, except a network share, whose source
    // is its name.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(volumeNameOf(c.entry, labels), c.name);
    }
    // A label folder that does not exist gives an empty map, not an error.
    EXPECT_TRUE(readVolumeLabels(root + "/absent").byPath.isEmpty());
}

TEST(MountedDrives, DriveHoldingAFolder)
{
    // The drive index is that of the longest mount point that is a whole path prefix: /homework
    // belongs to /, and distant2 to /home, not to the sshfs drive.
    const QList<MountedDrive> drives = {
        {"/", "", "ext4"}, {"/home", "", "ext4"}, {"/home/marie/distant", "", "fuse.sshfs"}, {"/mnt/a b", "", "vfat"}};
    const struct
    {
        const char *path;
        qsizetype drive;
    } cases[] = {
        {"/", 0},
        {"/usr/bin", 0},
        {"/home", 1},
        {"/home/marie", 1},
        {"/homework", 0},
        {"/home/marie/distant/x", 2},
        {"/home/marie/distant2", 1},
        {"/mnt/a b/dossier", 3},
        {"/mnt/a", 0},
        {"relatif", -1},
    };
    // A relative path matches no drive and gives -1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(driveHolding(drives, QString::fromUtf8(c.path)), c.drive);
    }
    // An empty drive list has no holder for any path.
    EXPECT_EQ(driveHolding({}, "/home"), -1);
}

TEST(MountedDrives, ThisMachineListsItsRoot)
{
    // Reads the real mount table of the machine running the test, so only general properties are
    // checked.
    LinuxMountedDrives system;
    const QList<MountedDrive> drives = system.drives();
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives.first().mountPoint, "/");
    for (const MountedDrive &drive : drives) {
        SCOPED_TRACE(drive.mountPoint.toStdString());
        EXPECT_NE(drive.fileSystem, "proc");
        EXPECT_NE(drive.fileSystem, "tmpfs");
        EXPECT_NE(drive.fileSystem, "cgroup");
    }
    // Pointed at a path that does not exist, the reader yields no drives instead of failing.
    EXPECT_TRUE(LinuxMountedDrives(velmora::test::scratchRoot() + "/no-mountinfo").drives().isEmpty());
}

} // namespace
