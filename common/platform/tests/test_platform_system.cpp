// The system services of the platform library on scratch folders: memory figures from /proc text,
// the trash of the home and of other volumes, the recent-documents lists, and folder emptying.
#include "MemoryStatus.h"
#include "RecentDocuments.h"
#include "SafeRemoval.h"
#include "ScratchEnvironment.h"
#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QXmlStreamReader>

#include "FileFixtures.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;

namespace {

// Multiplier from the kB figures of /proc/meminfo to bytes, used to build the expected records.
constexpr quint64 KiB = 1024;

// Every scratch folder of these tests is made through the shared fixture under its "platform"
// group.
QString freshFolder(const QString &name)
{
    return velmora::test::freshFolder(QStringLiteral("platform"), name);
}

using velmora::test::readFile;
using velmora::test::writeFile;

bool exists(const QString &path)
{
    return velmora::test::pathExists(path);
}

// True only for a real directory with no entries at all, hidden and system ones included. A link
// to an empty directory, a missing path, or a folder still holding a dotfile such as .caché all
// give false.
bool emptyDir(const QString &path)
{
    return QFileInfo(path).isDir() && !QFileInfo(path).isSymLink() &&
           QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Sample text with lines the parser must pass over (MemFree, Buffers, SwapCached, Hugepagesize):
// the "full" case expects only MemTotal, MemAvailable, SwapTotal and SwapFree in the record.
const char *const MemInfo = "MemTotal:       25165824 kB\n"
                            "MemFree:         1000000 kB\n"
                            "MemAvailable:   20971520 kB\n"
                            "Buffers:          123456 kB\n"
                            "SwapCached:            0 kB\n"
                            "SwapTotal:       2097152 kB\n"
                            "SwapFree:        1048576 kB\n"
                            "Hugepagesize:       2048 kB\n";

// Each case feeds meminfo and statm text to the parser with a 4096-byte page and a fixed address
// space, so the figures are checked without the machine's own /proc.
TEST(MemoryStatus, FiguresFromProcText)
{
    struct Case
    {
        const char *name;
        const char *meminfo;
        const char *statm;
        MemoryStatusRecord expected;
    };
    // A 2^47-byte address space, reported as the total virtual size. Available virtual is this
    // minus the first statm field times the page size, e.g. 2^47 - 76800 * 4096 in the "full"
    // case.
    const quint64 space = quint64(1) << 47;
    // 2^64 - 1, the value that figures too big for 64 bits are expected to clamp to.
    const quint64 Largest = ~quint64(0);
    // Worked limits: 18014398509481983 kB is 2^54 - 1, and times 1024 that gives 2^64 - 1024, so
    // it fits as Largest - 1023; one more kB reaches 2^64. A misspelt field such as SwapTotalx
    // counts as absent and gives 0. A statm size of 2^52 pages (2^64 bytes), or one larger than
    // the space, leaves 0 available.
    const Case cases[] = {
        {"full", MemInfo, "76800 2000 1500 10 0 3000 0\n",
         {25165824 * KiB, 20971520 * KiB, 2097152 * KiB, 1048576 * KiB, space, space - 76800 * 4096}},
        {"no swap", "MemTotal: 8000 kB\nMemAvailable: 6000 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n", "10 1 1 1 0 1 0",
         {8000 * KiB, 6000 * KiB, 0, 0, space, space - 10 * 4096}},
        {"lines missing", "MemTotal: 8000 kB\nSwapTotalx: 5 kB\n", "", {8000 * KiB, 0, 0, 0, space, space}},
        {"nothing readable", "", "", {0, 0, 0, 0, space, space}},
        {"address space over-full", "", "999999999999 1", {0, 0, 0, 0, space, 0}},
        // Sizes beyond 64 bits of bytes are the largest count, never a wrapped smaller one.
        {"largest size that fits", "MemTotal: 18014398509481983 kB\nMemAvailable: 18014398509481983 kB\n", "",
         {Largest - 1023, Largest - 1023, 0, 0, space, space}},
        {"kilobytes beyond 64 bits of bytes",
         "MemTotal: 18014398509481984 kB\nMemAvailable: 18014398509481989 kB\nSwapTotal: 36028797018963970 kB\n"
         "SwapFree: 18446744073709551615 kB\n",
         "", {Largest, Largest, Largest, Largest, space, space}},
        {"digits beyond 64 bits", "MemTotal: 18446744073709551616 kB\nMemAvailable: 99999999999999999999999 kB\n",
         "", {Largest, Largest, 0, 0, space, space}},
        {"pages in use beyond 64 bits of bytes", "", "4503599627370496 1", {0, 0, 0, 0, space, 0}},
        {"pages in use beyond 64 bits", "", "18446744073709551617 1", {0, 0, 0, 0, space, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument is the page size that statm counts are multiplied by; the fourth is
        // the total virtual size, reported as is.
        const MemoryStatusRecord r = memoryStatusFrom(c.meminfo, c.statm, 4096, space);
        EXPECT_EQ(r.totalPhysical, c.expected.totalPhysical);
        EXPECT_EQ(r.availablePhysical, c.expected.availablePhysical);
        EXPECT_EQ(r.totalPageFile, c.expected.totalPageFile);
        EXPECT_EQ(r.availablePageFile, c.expected.availablePageFile);
        EXPECT_EQ(r.totalVirtual, c.expected.totalVirtual);
        EXPECT_EQ(r.availableVirtual, c.expected.availableVirtual);
    }
}

// Reads the real /proc three times through one object. Each read must keep available at or below
// total, report userAddressSpaceSize as the total virtual size, and show some of it in use by this
// process.
TEST(MemoryStatus, LinuxReadingIsRepeatable)
{
    LinuxMemoryStatus status;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const MemoryStatusRecord r = status.read();
        EXPECT_GT(r.totalPhysical, 0u);
        EXPECT_LE(r.availablePhysical, r.totalPhysical);
        EXPECT_LE(r.availablePageFile, r.totalPageFile);
        EXPECT_EQ(r.totalVirtual, userAddressSpaceSize());
        EXPECT_GT(r.availableVirtual, 0u);
        EXPECT_LT(r.availableVirtual, r.totalVirtual) << "this process uses some of its address space";
    }
}

TEST(SafeRemoval, SystemEntriesOfTheSharedTemporaryFolder)
{
    struct Case
    {
        const char *name;
        bool system;
    };
    // Only the exact dotted names, .X<number>-lock files, snap-private-tmp and the
    // systemd-private- prefix count as system entries. The same names without their dot,
    // .Xauthority, and a name that merely starts like the prefix are ordinary entries.
    const Case cases[] = {
        {".X11-unix", true},     {".ICE-unix", true},     {".X0-lock", true},        {".X1024-lock", true},
        {".font-unix", true},    {"systemd-private-4f1c-colord.service-a", true},       {"snap-private-tmp", true},
        {"X11-unix", false},     {".Xauthority", false},  {"systemd-privé", false},  {"mon-fichier.tmp", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSystemTempEntry(QString::fromUtf8(c.name)), c.system);
    }
}

TEST(SafeRemoval, RefusedFolders)
{
    // root holds a real folder réel with one file and a link lien to it, so every refusal can be
    // checked by that file still being there.
    const QString root = freshFolder(QStringLiteral("refused"));
    writeFile(root + QStringLiteral("/réel/garder.txt"), "garder");
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/réel"), root + QStringLiteral("/lien")));
    // A marker in the real home folder, so that an emptying of home that should have been refused
    // would show up as a lost file. It is removed once the refusals are checked.
    const QString homeMarker = QDir::homePath() + QStringLiteral("/à garder.txt");
    writeFile(homeMarker, "garder");

    const RemovalRules everything;
    // Three refusals, each returning false and removing nothing: a top link when links are
    // refused, the home folder even when links are followed, and a path that does not exist.
    EXPECT_FALSE(emptyFolder(root + QStringLiteral("/lien"), everything, TopLink::Refuse));
    EXPECT_FALSE(emptyFolder(QDir::homePath(), everything, TopLink::Follow));
    EXPECT_FALSE(emptyFolder(root + QStringLiteral("/absent"), everything, TopLink::Follow));
    EXPECT_EQ(readFile(root + QStringLiteral("/réel/garder.txt")), "garder");
    EXPECT_EQ(readFile(homeMarker), "garder");
    QFile::remove(homeMarker);

    // With TopLink::Follow the link leads to réel, whose contents go while the link itself stays.
    EXPECT_TRUE(emptyFolder(root + QStringLiteral("/lien"), everything, TopLink::Follow));
    EXPECT_TRUE(emptyDir(root + QStringLiteral("/réel")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/lien")).isSymLink());
}

// HOME is pointed at a folder inside the one being emptied. Its sibling goes, the whole home
// subtree is passed over, and the call still reports success.
TEST(SafeRemoval, HomeFolderInsideTheEmptiedFolderIsPassedOver)
{
    const QString parent = freshFolder(QStringLiteral("home-parent"));
    writeFile(parent + QStringLiteral("/maison/Documents/relevé.ccp"), "garder");
    writeFile(parent + QStringLiteral("/autre.txt"));
    const QByteArray home = qgetenv("HOME");
    // HOME is changed only around the one call and put back before any check, so the rest of the
    // run sees the real home.
    qputenv("HOME", QFile::encodeName(parent + QStringLiteral("/maison")));
    const bool listed = emptyFolder(parent, RemovalRules(), TopLink::Refuse);
    qputenv("HOME", home);
    EXPECT_TRUE(listed);
    EXPECT_FALSE(exists(parent + QStringLiteral("/autre.txt")));
    EXPECT_EQ(readFile(parent + QStringLiteral("/maison/Documents/relevé.ccp")), "garder");
}

// A trash folder filled the way a file manager fills it, with entries that must not lead out.
void fillTrash(const QString &trash, const QString &outside)
{
    // Files get the fixture's default content, which the item test expects to weigh 8 bytes each.
    writeFile(trash + QStringLiteral("/files/rapport.odt"));
    writeFile(trash + QStringLiteral("/files/.caché"));
    // src is then left without write permission (0500), yet the emptying tests expect the whole
    // projet folder to go.
    writeFile(trash + QStringLiteral("/files/projet/src/main.cpp"));
    ::chmod(QFile::encodeName(trash + QStringLiteral("/files/projet/src")).constData(), 0500);
    // Two links lead out of the trash, one to a file and one, inside projet, to a folder. Emptying
    // and listing must touch only the links, never what they point to.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/cible.txt"), trash + QStringLiteral("/files/lien")));
    ASSERT_TRUE(QFile::link(outside, trash + QStringLiteral("/files/projet/lien-dossier")));
    // Only rapport.odt and projet get .trashinfo records; directorysizes sits beside files and
    // info.
    writeFile(trash + QStringLiteral("/info/rapport.odt.trashinfo"), "[Trash Info]\nPath=/x/rapport.odt\n");
    writeFile(trash + QStringLiteral("/info/projet.trashinfo"), "[Trash Info]\nPath=/x/projet\n");
    writeFile(trash + QStringLiteral("/directorysizes"), "4096 1700000000 projet\n");
}

TEST(Trash, EmptiesTheHomeTrashAndTheTrashOfEveryVolume)
{
    // Four trash layouts are filled alike: the home trash under the data folder, a volume's
    // .Trash-uid, a per-user folder under a shared .Trash with the sticky bit (01777), and the
    // same under a .Trash without it (0777).
    const QString root = freshFolder(QStringLiteral("trash"));
    const QString outside = root + QStringLiteral("/ailleurs");
    writeFile(outside + QStringLiteral("/cible.txt"), "à garder");
    const uid_t uid = ::getuid();
    const QString me = QString::number(uid);
    const QString data = root + QStringLiteral("/home/.local/share");
    const QString volume1 = root + QStringLiteral("/volume1");
    const QString volume2 = root + QStringLiteral("/volume2");
    const QString volume3 = root + QStringLiteral("/volume3");

    const QString homeTrash = data + QStringLiteral("/Trash");
    const QString ownTrash = volume1 + QStringLiteral("/.Trash-") + me;
    const QString sharedTrash = volume2 + QStringLiteral("/.Trash/") + me;
    const QString unstickyTrash = volume3 + QStringLiteral("/.Trash/") + me;
    for (const QString &trash : {homeTrash, ownTrash, sharedTrash, unstickyTrash})
        fillTrash(trash, outside);
    ::chmod(QFile::encodeName(volume2 + QStringLiteral("/.Trash")).constData(), 01777);
    ::chmod(QFile::encodeName(volume3 + QStringLiteral("/.Trash")).constData(), 0777);

    // A trash whose files folder is a link leading out of it.
    const QString linkedTrash = volume3 + QStringLiteral("/.Trash-") + me;
    // volume3 thus has both a rejected shared trash and a .Trash-uid whose files entry is a link
    // to the outside folder.
    QDir().mkpath(linkedTrash + QStringLiteral("/info"));
    ASSERT_TRUE(QFile::link(outside, linkedTrash + QStringLiteral("/files")));

    // volume2 is given with a trailing slash, yet the expected sharedTrash path has a single
    // slash, so the volume path must be joined without doubling it.
    FreedesktopTrash trash(data, {volume1, volume2 + u'/', volume3}, uid);
    // The linked trash is still listed, after the home trash and in volume order; the non-sticky
    // shared one is not.
    EXPECT_EQ(trash.trashFolders(), QStringList({homeTrash, ownTrash, sharedTrash, linkedTrash}));
    trash.emptyAll();

    // Each used trash must end with files and info present but empty, and with directorysizes
    // gone.
    for (const QString &emptied : {homeTrash, ownTrash, sharedTrash}) {
        SCOPED_TRACE(emptied.toStdString());
        EXPECT_TRUE(emptyDir(emptied + QStringLiteral("/files")));
        EXPECT_TRUE(emptyDir(emptied + QStringLiteral("/info")));
        EXPECT_FALSE(exists(emptied + QStringLiteral("/directorysizes")));
    }
    EXPECT_TRUE(exists(unstickyTrash + QStringLiteral("/files/rapport.odt")))
        << "a shared .Trash without its sticky bit is not used";
    // The linked trash's files entry stays a link and the outside file keeps its text, so emptying
    // went no further than the link.
    EXPECT_TRUE(QFileInfo(linkedTrash + QStringLiteral("/files")).isSymLink());
    EXPECT_EQ(readFile(outside + QStringLiteral("/cible.txt")), "à garder");
}

TEST(Trash, ItemsAreListedWithTheirSizesAndOnlyTheListedOnesGo)
{
    const QString root = freshFolder(QStringLiteral("trash-items"));
    const QString outside = root + QStringLiteral("/ailleurs");
    writeFile(outside + QStringLiteral("/cible.txt"), "à garder");
    const QString data = root + QStringLiteral("/data");
    const QString volume = root + QStringLiteral("/volume");
    const QString homeTrash = data + QStringLiteral("/Trash");
    const QString volumeTrash = volume + QStringLiteral("/.Trash-") + QString::number(::getuid());
    fillTrash(homeTrash, outside);
    writeFile(volumeTrash + QStringLiteral("/files/photo.jpg"), QByteArray(2000, 'p'));
    writeFile(volumeTrash + QStringLiteral("/info/photo.jpg.trashinfo"), "[Trash Info]\nPath=/v/photo.jpg\n");
    FreedesktopTrash trash(data, {volume}, ::getuid());

    // Each item carries its trash folder, name and size. The test sorts them by trash path joined
    // to name, so the listing order itself is not checked.
    QList<TrashItem> items = trash.items();
    std::sort(items.begin(), items.end(), [](const TrashItem &a, const TrashItem &b) {
        return a.trash + a.name < b.trash + b.name;
    });
    struct Expected
    {
        QString trash;
        const char *name;
        qint64 bytes;
    };
    // "données" is 8 bytes; links count nothing and are not followed.
    const Expected expected[] = {{homeTrash, ".caché", 8},
                                 {homeTrash, "lien", 0},
                                 {homeTrash, "projet", 8},
                                 {homeTrash, "rapport.odt", 8},
                                 {volumeTrash, "photo.jpg", 2000}};
    // Five items are expected: the four top entries of the home trash's files, and photo.jpg from
    // the volume trash. projet counts only main.cpp, since its folder link is not followed. Info
    // files and directorysizes are not items.
    ASSERT_EQ(items.size(), qsizetype(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(items[i].trash, expected[i].trash);
        EXPECT_EQ(items[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(items[i].bytes, expected[i].bytes);
    }
    EXPECT_TRUE(exists(homeTrash + QStringLiteral("/files/projet/src/main.cpp"))) << "listing removes nothing";

    // Put into the trash after the listing, or put in the place of a listed item.
    writeFile(homeTrash + QStringLiteral("/files/nouveau.txt"));
    writeFile(homeTrash + QStringLiteral("/info/nouveau.txt.trashinfo"), "[Trash Info]\nPath=/x/nouveau.txt\n");
    // remplaçant is renamed over photo.jpg, so a different file with other content now sits at a
    // listed path.
    writeFile(volumeTrash + QStringLiteral("/files/remplaçant"), "autre");
    ASSERT_EQ(::rename(QFile::encodeName(volumeTrash + QStringLiteral("/files/remplaçant")).constData(),
                       QFile::encodeName(volumeTrash + QStringLiteral("/files/photo.jpg")).constData()),
              0);

    // removeItems gets the list taken before these changes. It removes the listed home items with
    // their .trashinfo and the directorysizes file, and keeps the never-listed nouveau.txt. It
    // leaves the replaced photo.jpg and its record, because the file now at that path is not the
    // one listed.
    trash.removeItems(items);

    struct Kept
    {
        QString path;
        bool kept;
    };
    for (const Kept &k : {Kept{homeTrash + QStringLiteral("/files/rapport.odt"), false},
                          Kept{homeTrash + QStringLiteral("/info/rapport.odt.trashinfo"), false},
                          Kept{homeTrash + QStringLiteral("/files/projet"), false},
                          Kept{homeTrash + QStringLiteral("/info/projet.trashinfo"), false},
                          Kept{homeTrash + QStringLiteral("/files/lien"), false},
                          Kept{homeTrash + QStringLiteral("/directorysizes"), false},
                          Kept{homeTrash + QStringLiteral("/files/nouveau.txt"), true},
                          Kept{homeTrash + QStringLiteral("/info/nouveau.txt.trashinfo"), true},
                          Kept{volumeTrash + QStringLiteral("/files/photo.jpg"), true},
                          Kept{volumeTrash + QStringLiteral("/info/photo.jpg.trashinfo"), true}}) {
        SCOPED_TRACE(k.path.toStdString());
        EXPECT_EQ(exists(k.path), k.kept);
    }
    EXPECT_EQ(readFile(volumeTrash + QStringLiteral("/files/photo.jpg")), "autre");
    EXPECT_EQ(readFile(outside + QStringLiteral("/cible.txt")), "à garder");
}

TEST(Trash, TrashFoldersOfAnotherUserAreLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    const QString root = freshFolder(QStringLiteral("trash-other"));
    const QString outside = root + QStringLiteral("/ailleurs");
    writeFile(outside + QStringLiteral("/cible.txt"), "à garder");
    const QString me = QString::number(::getuid());
    const QString volume = root + QStringLiteral("/volume");
    const QString foreign = volume + QStringLiteral("/.Trash-") + me;
    const QString shared = volume + QStringLiteral("/.Trash/") + me;
    fillTrash(foreign, outside);
    fillTrash(shared, outside);
    ::chmod(QFile::encodeName(volume + QStringLiteral("/.Trash")).constData(), 01777);
    // Both trash folders are handed to uid 65534, so neither belongs to the user the trash is
    // built for.
    for (const QString &folder : {foreign, shared})
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);

    // The data folder does not exist, so no home trash is found. Neither foreign volume trash is
    // listed, and emptyAll leaves both filled.
    FreedesktopTrash trash(root + QStringLiteral("/nodata"), {volume}, ::getuid());
    EXPECT_TRUE(trash.trashFolders().isEmpty());
    trash.emptyAll();
    EXPECT_TRUE(exists(foreign + QStringLiteral("/files/rapport.odt")));
    EXPECT_TRUE(exists(shared + QStringLiteral("/files/rapport.odt")));
}

TEST(RecentDocuments, ListsBecomeEmptyAndLinksAreNotFollowed)
{
    const QString data = freshFolder(QStringLiteral("recent/data"));
    const QString outside = freshFolder(QStringLiteral("recent/ailleurs"));
    writeFile(outside + QStringLiteral("/document.odt"), "à garder");
    // The list holds a single bookmark.
    writeFile(data + QStringLiteral("/recently-used.xbel"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n"
              "<bookmark href=\"file:///home/u/Relev%C3%A9.ccp\" added=\"2026-01-01T00:00:00Z\"/>\n</xbel>\n");
    writeFile(data + QStringLiteral("/RecentDocuments/Relevé.ccp.desktop"), "[Desktop Entry]\n");
    writeFile(data + QStringLiteral("/RecentDocuments/.caché.desktop"), "[Desktop Entry]\n");
    writeFile(data + QStringLiteral("/RecentDocuments/sous-dossier/c.desktop"), "x");
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/document.odt"), data + QStringLiteral("/RecentDocuments/lien")));
    ASSERT_TRUE(QFile::link(outside, data + QStringLiteral("/RecentDocuments/sous-dossier/vers-ailleurs")));

    // sous-dossier counts as one entry, whatever it holds. Each count uses a new object, so it
    // reflects the files on disk after clear.
    EXPECT_EQ(FreedesktopRecentDocuments(data).count(), 5) << "one bookmark and four entries";
    FreedesktopRecentDocuments(data).clear();
    EXPECT_EQ(FreedesktopRecentDocuments(data).count(), 0);

    const QByteArray list = readFile(data + QStringLiteral("/recently-used.xbel"));
    // clear rewrites the list to exactly emptyRecentList(). The reader then checks that this is
    // well-formed XML with the root element and nothing inside it.
    EXPECT_EQ(list, emptyRecentList());
    QXmlStreamReader xml(list);
    int elements = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(elements, 1) << "the list element alone";

    struct Expected
    {
        const char *path;
        bool kept;
    };
    // Every entry of RecentDocuments goes, links without their targets, while the folder itself
    // (the empty path) stays.
    for (const Expected &row : {Expected{"Relevé.ccp.desktop", false}, Expected{".caché.desktop", false},
                                Expected{"lien", false}, Expected{"sous-dossier", false}, Expected{"", true}}) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(exists(data + QStringLiteral("/RecentDocuments/") + QString::fromUtf8(row.path)), row.kept);
    }
    EXPECT_EQ(readFile(outside + QStringLiteral("/document.odt")), "à garder");
}

TEST(RecentDocuments, MissingOrLinkedListIsLeftAsItIs)
{
    const QString missing = freshFolder(QStringLiteral("recent-missing"));
    // A list that does not exist counts 0, and clear does not create it.
    EXPECT_EQ(FreedesktopRecentDocuments(missing).count(), 0);
    FreedesktopRecentDocuments(missing).clear();
    EXPECT_FALSE(exists(missing + QStringLiteral("/recently-used.xbel")));

    const QString linked = freshFolder(QStringLiteral("recent-linked"));
    writeFile(linked + QStringLiteral("/ailleurs.xbel"), "contenu d'ailleurs");
    // The list is a link to another file in the same folder: counting does not read through it,
    // and clearing leaves both link and target as they were.
    ASSERT_TRUE(QFile::link(linked + QStringLiteral("/ailleurs.xbel"), linked + QStringLiteral("/recently-used.xbel")));
    EXPECT_EQ(FreedesktopRecentDocuments(linked).count(), 0) << "a list that is a link is not read";
    FreedesktopRecentDocuments(linked).clear();
    EXPECT_TRUE(QFileInfo(linked + QStringLiteral("/recently-used.xbel")).isSymLink());
    EXPECT_EQ(readFile(linked + QStringLiteral("/ailleurs.xbel")), "contenu d'ailleurs");
}

} // namespace
