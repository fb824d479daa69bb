// The system cleaner: the temporary-folder removal on a scratch folder (links, other users, sockets,
// held files, protected and nested entries, fresh entries), what a run would remove and the question
// built from it, the removal of exactly what was listed, the cleaning run's order and texts, its
// window and its confirmation dialog.
#include "EnterPressesButtons.h"
#include "CleaningPreview.h"
#include "CleaningRun.h"
#include "ConfirmationDialog.h"
#include "Fenetre.h"
#include "QtCleaningConfirmation.h"
#include "SizeText.h"
#include "TemporaryPlan.h"
#include "RecentDocuments.h"
#include "ScratchEnvironment.h"
#include "SupprimeRepertoireInUse.h"
#include "TempFolder.h"
#include "Trash.h"
#include "Twips.h"
#include "WidgetChecks.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "FileFixtures.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <ctime>
#include <optional>
#include <fcntl.h>
#include <ftw.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::cleaner;

namespace {

// A user id other than the running one, given entries by chown only in the runs made as root.
const uid_t OtherUser = 65534;

// A scratch folder named `name` within the cleaner tests' part of the shared fixtures.
QString freshFolder(const QString &name)
{
    return velmora::test::freshFolder(QStringLiteral("cleaner"), name);
}

using velmora::test::readFile;
using velmora::test::writeFile;

bool exists(const QString &path)
{
    return velmora::test::pathExists(path);
}

// Sets the modification and access times of one entry (a link itself, not its target) to so many
// seconds ago.
void setAge(const QString &path, qint64 modifiedAgo, qint64 accessedAgo)
{
    const std::time_t now = std::time(nullptr);
    // utimensat takes the access time first, then the modification time, hence this order.
    const struct timespec times[2] = {{now - accessedAgo, 0}, {now - modifiedAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << path.toStdString();
}

constexpr qint64 Hour = 60 * 60;
// Well past the one-day freshness limit of SparingRules, so aged entries are judged by the other
// rules alone.
constexpr qint64 TwoDays = 48 * Hour;

// Everything under `root` (not `root` itself) made two days old: the fixtures of the tests about
// what the removal takes, which would otherwise be spared as fresh.
void ageTree(const QString &root)
{
    ::nftw(
        QFile::encodeName(root).constData(),
        [](const char *path, const struct stat *, int, FTW *walk) {
            // FTW_PHYS makes nftw age links themselves, never their targets. Level 0 is `root`,
            // whose own times are left as they are.
            if (walk->level > 0) {
                const std::time_t old = std::time(nullptr) - TwoDays;
                const struct timespec times[2] = {{old, 0}, {old, 0}};
                ::utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW);
            }
            return 0;
        },
        16, FTW_PHYS | FTW_DEPTH);
}

// A temporary folder at a chosen place; the files in use are those the system reports.
class ScratchTempFolder : public TempFolder
{
public:
    explicit ScratchTempFolder(QString path)
        : m_path(std::move(path))
    {
    }
    // With a trailing '/', the form gather takes for a temporary folder path.
    QString path() const override { return m_path + u'/'; }
    FileIdentities filesInUse() const override { return filesHeldOpen(); }

private:
    QString m_path;
};

// A program that keeps one file open until it is ended.
class FileHolder
{
public:
    // The shell opens the file on descriptor 3, prints a line, then replaces itself with sleep,
    // which keeps the descriptor. Waiting for that line means the file is held before the
    // constructor returns.
    explicit FileHolder(const QString &path)
    {
        m_process.start(QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"), QStringLiteral("exec 3<\"$1\"; echo ready; exec sleep 120"),
                         QStringLiteral("sh"), path});
        EXPECT_TRUE(m_process.waitForStarted(5000));
        EXPECT_TRUE(m_process.waitForReadyRead(5000));
    }
    ~FileHolder()
    {
        // Killing the sleep closes the descriptor, so the file is no longer held once the holder
        // is gone.
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

// A program that maps one file and closes its descriptor: the file is in use through the mapping
// alone until the program is ended.
class FileMapper
{
public:
    // The pipe carries one byte from the child, 'y' when the mapping worked, so mapped() tells
    // whether the file is held before the test relies on it.
    explicit FileMapper(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            // Only system calls from here on: the child of a threaded program.
            const int fd = ::open(name.constData(), O_RDONLY);
            // The descriptor is closed right after mapping, leaving the mapping as the only hold
            // on the file.
            void *mapped = fd >= 0 ? ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
            if (fd >= 0)
                ::close(fd);
            const char answer = mapped != MAP_FAILED ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            // The child waits in pause until the destructor's SIGKILL, so it never goes back into
            // the test's own code.
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char answer = 'n';
        // A failed fork, or a child that wrote 'n' or nothing, leaves mapped() false.
        m_mapped = m_child > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~FileMapper()
    {
        // Reaped with waitpid so the ended child does not linger after the test.
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
    }
    [[nodiscard]] bool mapped() const { return m_mapped; }

private:
    pid_t m_child = -1;
    bool m_mapped = false;
};

void makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Bound by its name from inside its folder: a socket's address holds at most 107 bytes, less
    // than the scratch paths of a project cloned deep in a folder tree.
    const QFileInfo info(path);
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(info.absolutePath()));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(info.fileName());
    // sun_path must keep room for the final NUL, which the zero-initialised address already holds.
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    std::copy(name.begin(), name.end(), address.sun_path);
    // The working directory is restored before the assertion, so a failed bind does not leave the
    // process in the scratch folder.
    const int bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    QDir::setCurrent(saved);
    ASSERT_EQ(bound, 0);
    ::close(fd); // the socket file stays
}

// One row of expectKept: a path under the root, and whether it must still exist.
struct Expected
{
    const char *path;
    bool kept;
};

void expectKept(const QString &root, std::initializer_list<Expected> table)
{
    for (const Expected &row : table) {
        // Each row is traced by its path, so a failure names the entry.
        SCOPED_TRACE(row.path);
        EXPECT_EQ(exists(root + u'/' + QString::fromUtf8(row.path)), row.kept);
    }
}

TEST(TemporaryFolder, RemovesTheUsersFilesAndKeepsWhatTheRulesProtect)
{
    const QString root = freshFolder(QStringLiteral("rules"));
    const QString temp = root + QStringLiteral("/tmp");
    const QString outside = root + QStringLiteral("/outside");
    // Targets outside the temporary folder, reached through links from inside it, must keep their
    // contents.
    writeFile(outside + QStringLiteral("/cible.txt"), "à garder");
    writeFile(outside + QStringLiteral("/dossier/dedans.txt"), "à garder aussi");

    writeFile(temp + QStringLiteral("/simple.tmp"));
    writeFile(temp + QStringLiteral("/.caché"));
    // A read-only file and a file without any permission still go: unlinking depends on the
    // folder's permissions, not the file's.
    writeFile(temp + QStringLiteral("/lecture seule.txt"));
    ::chmod(QFile::encodeName(temp + QStringLiteral("/lecture seule.txt")).constData(), 0444);
    writeFile(temp + QStringLiteral("/sans droits.txt"));
    ::chmod(QFile::encodeName(temp + QStringLiteral("/sans droits.txt")).constData(), 0);
    // Folders without write permission (0555) or without any (0). The gathering lends read and
    // search to look in; the removal adds read, write and search to empty them.
    writeFile(temp + QStringLiteral("/protégé/fichier"));
    writeFile(temp + QStringLiteral("/fermé/fichier"));
    // Aged before the two folders lose their permissions, while nftw can still reach the files
    // inside them.
    ageTree(temp);
    ::chmod(QFile::encodeName(temp + QStringLiteral("/protégé")).constData(), 0555);
    ::chmod(QFile::encodeName(temp + QStringLiteral("/fermé")).constData(), 0);
    writeFile(temp + QStringLiteral("/a/b/c/profond.txt"));
    QDir().mkpath(temp + QStringLiteral("/vide/sous-dossier"));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/cible.txt"), temp + QStringLiteral("/lien-fichier")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/dossier"), temp + QStringLiteral("/lien-dossier")));
    // A link inside a folder that goes, leading out of the temporary folder. It is removed as a
    // link, so "outside" is untouched.
    ASSERT_TRUE(QFile::link(outside, temp + QStringLiteral("/a/lien-parent")));
    // Names holding a line feed go like any other name.
    writeFile(temp + QStringLiteral("/ligne\nsuivante.tmp"));
    writeFile(temp + QStringLiteral("/dossier\navec saut/f\n.txt"));
    writeFile(outside + QStringLiteral("/saut\nde ligne/garder.txt"), "à garder");
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/saut\nde ligne"), temp + QStringLiteral("/lien\nsaut")));
    // A socket and a pipe, spared as special files.
    makeSocket(temp + QStringLiteral("/prise"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp + QStringLiteral("/tube")).constData(), 0600), 0);
    // Names the top-level check spares as the system's own, together with everything inside them.
    writeFile(temp + QStringLiteral("/.X11-unix/X0"));
    writeFile(temp + QStringLiteral("/systemd-private-0123-service/tmp/f"));
    // A folder holding one held file stays, losing only its free file.
    writeFile(temp + QStringLiteral("/tenu/ouvert.txt"));
    writeFile(temp + QStringLiteral("/tenu/libre.txt"));
    FileHolder holder(temp + QStringLiteral("/tenu/ouvert.txt"));
    // Held through a mapping alone, with no descriptor open on it.
    writeFile(temp + QStringLiteral("/mappé/bibliothèque.so"), QByteArray(8192, 'x'));
    writeFile(temp + QStringLiteral("/mappé/libre.so"), QByteArray(8192, 'x'));
    FileMapper mapper(temp + QStringLiteral("/mappé/bibliothèque.so"));
    ASSERT_TRUE(mapper.mapped());
    // Aged again for everything written since the first pass; the closed folders keep the age
    // given to their contents before.
    ageTree(temp);

    // Gathers and removes at once, with rules taken at this moment.
    cleanTemporaryFolder(ScratchTempFolder(temp));

    // "protégé" and "fermé" go entirely although they lacked permissions, and the folder "a" goes
    // with its inner link.
    expectKept(temp, {
        {"simple.tmp", false},
        {".caché", false},
        {"lecture seule.txt", false},
        {"sans droits.txt", false},
        {"protégé", false},
        {"fermé", false},
        {"a", false},
        {"vide", false},
        {"lien-fichier", false},
        {"lien-dossier", false},
        {"ligne\nsuivante.tmp", false},
        {"dossier\navec saut", false},
        {"lien\nsaut", false},
        {"prise", true},
        {"tube", true},
        {".X11-unix/X0", true},
        {"systemd-private-0123-service/tmp/f", true},
        {"tenu/ouvert.txt", true},
        {"tenu/libre.txt", false},
        {"mappé/bibliothèque.so", true},
        {"mappé/libre.so", false},
    });
    EXPECT_TRUE(QFileInfo(temp).isDir()) << "the temporary folder itself stays";
    EXPECT_EQ(readFile(outside + QStringLiteral("/cible.txt")), "à garder");
    EXPECT_EQ(readFile(outside + QStringLiteral("/dossier/dedans.txt")), "à garder aussi");
    EXPECT_EQ(readFile(outside + QStringLiteral("/saut\nde ligne/garder.txt")), "à garder");
}

TEST(TemporaryFolder, EntriesOfAnotherUserStayWhenRunAsRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving entries to another user needs root: not checked in this run";
    const QString root = freshFolder(QStringLiteral("other-user"));
    const QString temp = root + QStringLiteral("/tmp");
    const QString outside = root + QStringLiteral("/outside");
    writeFile(outside + QStringLiteral("/cible.txt"), "à garder");
    writeFile(temp + QStringLiteral("/mien.txt"));
    writeFile(temp + QStringLiteral("/autrui.txt"));
    writeFile(temp + QStringLiteral("/dossier autrui/mien.txt"));
    ASSERT_EQ(::chown(QFile::encodeName(temp + QStringLiteral("/autrui.txt")).constData(), OtherUser, OtherUser), 0);
    ASSERT_EQ(::chown(QFile::encodeName(temp + QStringLiteral("/dossier autrui")).constData(), OtherUser, OtherUser), 0);
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/cible.txt"), temp + QStringLiteral("/lien autrui")));
    // lchown gives the link itself to the other user, leaving its target as it was.
    ASSERT_EQ(::lchown(QFile::encodeName(temp + QStringLiteral("/lien autrui")).constData(), OtherUser, OtherUser), 0);
    ageTree(temp);

    cleanTemporaryFolder(ScratchTempFolder(temp));

    // The other user's folder stays whole, even the file inside that belongs to the running user,
    // since a folder of another user is never entered.
    expectKept(temp, {{"mien.txt", false},
                      {"autrui.txt", true},
                      {"dossier autrui/mien.txt", true},
                      {"lien autrui", true}});
    EXPECT_EQ(readFile(outside + QStringLiteral("/cible.txt")), "à garder");
}

TEST(TemporaryFolder, ExistsAgainEmptyAfterTheRun)
{
    struct Case
    {
        const char *name;
        bool present;
    };
    // One folder with old content to empty, and one never created; both must end existing and
    // empty.
    for (const Case &c : {Case{"removable", true}, Case{"missing", false}}) {
        SCOPED_TRACE(c.name);
        const QString temp = freshFolder(QStringLiteral("again-") + c.name) + QStringLiteral("/tmp");
        if (c.present) {
            writeFile(temp + QStringLiteral("/x/y.txt"));
            ageTree(temp);
        }
        // For the missing folder the plan is unlisted and nothing is removed; cleanTemporaryFolder
        // then creates the folder.
        cleanTemporaryFolder(ScratchTempFolder(temp));
        EXPECT_TRUE(QFileInfo(temp).isDir());
        EXPECT_TRUE(QDir(temp).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
}

// The temporary path is a link to "real". The top folder is opened through the link, so the
// contents of "real" go, while the link and "real" itself stay.
TEST(TemporaryFolder, ReachedThroughALinkIsEmptiedInPlace)
{
    const QString root = freshFolder(QStringLiteral("linked"));
    writeFile(root + QStringLiteral("/real/f.txt"));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/real"), root + QStringLiteral("/tmp")));
    ageTree(root + QStringLiteral("/real"));
    cleanTemporaryFolder(ScratchTempFolder(root + QStringLiteral("/tmp")));
    EXPECT_FALSE(exists(root + QStringLiteral("/real/f.txt")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/real")).isDir());
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/tmp")).isSymLink()) << "the link that names the folder stays";
}

// The home folder is refused by its identity, so SupprimeRepertoireInUse reports false, and a
// two-day-old marker survives both entry points.
TEST(TemporaryFolder, HomeFolderIsNeverEmptied)
{
    const QString marker = QDir::homePath() + QStringLiteral("/document-précieux.txt");
    writeFile(marker, "garder");
    setAge(marker, TwoDays, TwoDays);
    EXPECT_FALSE(SupprimeRepertoireInUse(QDir::homePath() + u'/', {}));
    cleanTemporaryFolder(ScratchTempFolder(QDir::homePath()));
    EXPECT_EQ(readFile(marker), "garder");
    QFile::remove(marker);
}

// The scratch folders of a project cloned deep in a folder tree are longer than the system's buffer
// for the temporary folder's path: the tests that are not about that length lift the limit.
constexpr qsizetype AnyLength = 1 << 20;

// The path comes from TMPDIR, cleaned and given one trailing '/'. filesInUse sees this process's
// own open file, and no longer once it is closed.
TEST(TemporaryFolder, SystemFolderFollowsTmpdir)
{
    SystemTempFolder temp(AnyLength);
    EXPECT_EQ(temp.path(), QDir::cleanPath(qEnvironmentVariable("TMPDIR")) + u'/');
    EXPECT_TRUE(temp.path().startsWith(velmora::test::scratchRoot())) << "tests run on the scratch folder";

    const QString path = freshFolder(QStringLiteral("held")) + QStringLiteral("/tenu.txt");
    writeFile(path);
    QFile open(path);
    ASSERT_TRUE(open.open(QIODevice::ReadOnly));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Held files are matched by device and inode, as isInUse does.
    EXPECT_TRUE(temp.filesInUse().count({quint64(st.st_dev), quint64(st.st_ino)}));
    open.close();
    EXPECT_FALSE(temp.filesInUse().count({quint64(st.st_dev), quint64(st.st_ino)}));
}

// TMPDIR set for one block, given back at its end.
class TmpdirSetting
{
public:
    // The value read at construction is put back at the end of the block, so each case starts from
    // the same setting.
    explicit TmpdirSetting(const QString &value)
        : m_saved(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(value));
    }
    ~TmpdirSetting() { qputenv("TMPDIR", m_saved); }

private:
    QByteArray m_saved;
};

TEST(TemporaryFolder, MissingSystemFolderIsNamedAndCreatedAgain)
{
    const QString root = freshFolder(QStringLiteral("missing-tmpdir"));
    struct Case
    {
        const char *name;
        QString tmpdir;
        QString folder;
    };
    // A missing folder, a trailing slash, and a "." with a missing parent. Each is named by its
    // cleaned path with one '/', and the run creates it, parents included, empty.
    const Case cases[] = {
        {"missing folder", root + QStringLiteral("/tmp"), root + QStringLiteral("/tmp")},
        {"trailing slash", root + QStringLiteral("/tmp2/"), root + QStringLiteral("/tmp2")},
        {"missing parent too", root + QStringLiteral("/a/./b/tmp"), root + QStringLiteral("/a/b/tmp")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TmpdirSetting setting(c.tmpdir);
        ASSERT_FALSE(exists(c.folder));
        EXPECT_EQ(SystemTempFolder(AnyLength).path(), c.folder + u'/');
        cleanTemporaryFolder(SystemTempFolder(AnyLength));
        EXPECT_TRUE(QFileInfo(c.folder).isDir()) << "the temporary folder exists again after the run";
        EXPECT_TRUE(QDir(c.folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
}

// The cases bracket the length limit: 128 characters with the '/' are used, 129 are not, and a
// refused path becomes empty.
TEST(TemporaryFolder, PathLongerThanTheSystemBufferIsNeverUsed)
{
    // Folders that do not exist: the path is named without touching anything.
    const QString absent = QStringLiteral("/velmora-absent-") + QString::number(::getpid()) + u'/';
    struct Case
    {
        const char *name;
        qsizetype length; // with the final '/'
        bool used;
    };
    for (const Case &c : {Case{"127 characters", 127, true}, Case{"128 characters", 128, true},
                          Case{"129 characters", 129, false}, Case{"300 characters", 300, false}}) {
        SCOPED_TRACE(c.name);
        // Padded with 'é' to the exact length in QString characters. For 127, the padding is 127
        // minus the prefix minus the final '/'.
        const QString folder = absent + QString(c.length - absent.size() - 1, u'é') + u'/';
        ASSERT_EQ(folder.size(), c.length);
        const TmpdirSetting setting(folder);
        EXPECT_EQ(SystemTempFolder().path(), c.used ? folder : QString());
    }

    // A real folder whose path is too long keeps what it holds, and nothing is created.
    const QString root = freshFolder(QStringLiteral("long-tmpdir"));
    // At least 140 characters, with a single 'x' when the scratch root is already longer.
    const QString temp = root + u'/' + QString(qMax<qsizetype>(1, 140 - root.size()), u'x');
    writeFile(temp + QStringLiteral("/garder.tmp"), "à garder");
    ageTree(temp);
    ASSERT_GT(temp.size() + 1, TempPathBufferLength);
    {
        const TmpdirSetting setting(temp);
        // The refused path is empty, so cleanTemporaryFolder returns at once: nothing is removed
        // and nothing is created.
        cleanTemporaryFolder(SystemTempFolder());
    }
    EXPECT_EQ(readFile(temp + QStringLiteral("/garder.tmp")), "à garder");
    // A too-long TMPDIR that does not exist is not created either, not even its parent.
    const TmpdirSetting missing(root + QStringLiteral("/absent/") + QString(130, u'y'));
    cleanTemporaryFolder(SystemTempFolder());
    EXPECT_FALSE(exists(root + QStringLiteral("/absent")));
}

// Services that record what the run asks of them, with the status shown at that moment.
struct Journal
{
    QStringList calls;
    // An empty text until a test plugs in the status on screen.
    std::function<QString()> status = [] { return QString(); };
};

// Records each clear with the status shown at that moment. onClear lets a test act during the run,
// and documents is the count reported.
class RecordingRecent : public RecentDocuments
{
public:
    explicit RecordingRecent(Journal &journal)
        : m_journal(journal)
    {
    }
    void clear() override
    {
        m_journal.calls << QStringLiteral("recent: ") + m_journal.status();
        if (onClear)
            onClear();
    }
    qsizetype count() const override { return documents; }
    std::function<void()> onClear;
    qsizetype documents = 2;

private:
    Journal &m_journal;
};

// A temporary folder at a chosen place; the moments it is asked what is held (the gathering, and
// the removal) are recorded.
class RecordingTemp : public TempFolder
{
public:
    RecordingTemp(Journal &journal, QString path)
        : m_journal(journal), m_path(std::move(path))
    {
    }
    QString path() const override { return m_path; }
    FileIdentities filesInUse() const override
    {
        // Each query of held files is one journal line: one at the gathering, and another at the
        // removal.
        m_journal.calls << QStringLiteral("temp: ") + m_journal.status();
        return filesHeldOpen();
    }

private:
    Journal &m_journal;
    QString m_path;
};

// emptyAll and removeItems record under different labels, so the journal tells which one the run
// used.
class RecordingTrash : public Trash
{
public:
    explicit RecordingTrash(Journal &journal)
        : m_journal(journal)
    {
    }
    void emptyAll() override { m_journal.calls << QStringLiteral("trash emptied whole: ") + m_journal.status(); }
    QList<TrashItem> items() const override { return listed; }
    void removeItems(const QList<TrashItem> &items) override
    {
        m_journal.calls << QStringLiteral("trash: ") + m_journal.status();
        removed = items;
    }
    // One listed item of 2048 bytes, shared by the window tests.
    QList<TrashItem> listed{{QStringLiteral("/nulle-part/Trash"), QStringLiteral("rapport.odt"), {1, 2}, 2048}};
    QList<TrashItem> removed;

private:
    Journal &m_journal;
};

// The confirmation as a test scripts it: every request is kept, `onAsk` runs while the question is
// "open", and `answer` is the user's choice.
class ScriptedConfirmation : public CleaningConfirmation
{
public:
    bool confirm(QWidget *, const ConfirmationRequest &request) override
    {
        asked << request;
        if (onAsk)
            onAsk();
        return answer;
    }
    QList<ConfirmationRequest> asked;
    std::function<void()> onAsk;
    bool answer = true;
};

TEST(SizeText, FrenchFigures)
{
    struct Case
    {
        qint64 bytes;
        const char *text;
    };
    // Boundaries of frenchSize: singular at 0 and 1, octets up to 1023, the decimal dropped when
    // zero, the whole figure from 100, and the next unit from 1023.5.
    const Case cases[] = {
        {0, "0 octet"},
        {1, "1 octet"},
        {2, "2 octets"},
        {345, "345 octets"},
        {1023, "1023 octets"},
        {1024, "1 Ko"},
        {1536, "1,5 Ko"},
        {102359, "100 Ko"},      // 99,96 Ko rounds to a whole figure
        {1047552, "1023 Ko"},
        {1048064, "1 Mo"}, // 1023,5 Ko would round to 1024 Ko: the next unit
        {1048575, "1 Mo"},
        {1258291, "1,2 Mo"},
        {5LL * 1024 * 1024 * 1024, "5 Go"},
        {1536LL * 1024 * 1024 * 1024, "1,5 To"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(frenchSize(c.bytes), QString::fromUtf8(c.text));
    }
}

// Sorted by path, so comparisons do not depend on the order in which names were listed.
QList<PlannedEntry> sortedEntries(QList<PlannedEntry> entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const PlannedEntry &a, const PlannedEntry &b) { return a.path < b.path; });
    return entries;
}

// Rules of this moment for the running user, with what processes hold now, built the way
// SparingRules::now builds them.
SparingRules rulesNow()
{
    return SparingRules(std::time(nullptr), ::geteuid(), filesHeldOpen());
}

TEST(TemporaryPlan, EntriesTouchedInTheLastDayAreSparedFoldersByTheirNewestEntry)
{
    const QString root = freshFolder(QStringLiteral("plan-fresh"));
    const QString temp = root + QStringLiteral("/tmp");
    const QString outside = root + QStringLiteral("/ailleurs");
    writeFile(outside + QStringLiteral("/cible.txt"), "à garder");
    writeFile(temp + QStringLiteral("/vieux.txt"), QByteArray(1000, 'v'));
    writeFile(temp + QStringLiteral("/un jour passé.txt"), "25 heures");
    writeFile(temp + QStringLiteral("/presque un jour.txt"), "23 heures");
    writeFile(temp + QStringLiteral("/récent.txt"), "une heure");
    writeFile(temp + QStringLiteral("/lu ce matin.txt"), "lu");
    writeFile(temp + QStringLiteral("/travail/rapport.odt"), "enregistré il y a une minute");
    writeFile(temp + QStringLiteral("/travail/ancien.odt"), "vieux");
    writeFile(temp + QStringLiteral("/profond/a/b/neuf.txt"), "neuf");
    writeFile(temp + QStringLiteral("/profond/vieux.txt"), "vieux");
    writeFile(temp + QStringLiteral("/archives/a.txt"), QByteArray(300, 'a'));
    writeFile(temp + QStringLiteral("/archives/sous/b.txt"), QByteArray(24, 'b'));
    writeFile(temp + QStringLiteral("/dossier touché/vieux.txt"), "vieux");
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/cible.txt"), temp + QStringLiteral("/lien ancien")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/cible.txt"), temp + QStringLiteral("/lien récent")));
    ageTree(temp);
    // Around the one-day limit: 25 hours goes and 23 hours stays. A read within the hour is enough
    // to spare an old file.
    setAge(temp + QStringLiteral("/un jour passé.txt"), 25 * Hour, 25 * Hour);
    setAge(temp + QStringLiteral("/presque un jour.txt"), 23 * Hour, 23 * Hour);
    setAge(temp + QStringLiteral("/récent.txt"), Hour, Hour);
    setAge(temp + QStringLiteral("/lu ce matin.txt"), TwoDays, Hour);
    setAge(temp + QStringLiteral("/travail/rapport.odt"), 60, 60);
    // A fresh file three folders down makes "profond" fresh, and "profond/vieux.txt" stays with
    // it.
    setAge(temp + QStringLiteral("/profond/a/b/neuf.txt"), Hour, TwoDays);
    // Only the folder's own modification time is recent, and its old file stays with it.
    setAge(temp + QStringLiteral("/dossier touché"), Hour, TwoDays); // an entry just went from it
    setAge(temp + QStringLiteral("/lien récent"), 60, 60);

    const TemporaryPlan plan = TemporaryPlan::gather(temp + u'/', rulesNow());

    ASSERT_TRUE(plan.listed());
    EXPECT_EQ(sortedEntries(plan.entries()), QList<PlannedEntry>({
                                                 {"archives/", 324, false},
                                                 {"lien ancien", 0, true},
                                                 {"un jour passé.txt", 9, false},
                                                 {"vieux.txt", 1000, false},
                                             }));
    // 1000 + 9 + (300 + 24) + 0 for the link makes 1333 bytes.
    EXPECT_EQ(plan.totalBytes(), 1333);
    // Seven spared: three files, one link, and the folders "travail", "profond" and "dossier
    // touché", each counted once as a whole.
    EXPECT_EQ(plan.spared(SpareReason::Fresh), 7);
    EXPECT_EQ(plan.sparedTotal(), 7);
    EXPECT_TRUE(plan.hasLinks());
    expectKept(temp, {{"vieux.txt", true}, {"archives/sous/b.txt", true}}); // gathering removes nothing

    ASSERT_TRUE(plan.carryOut(rulesNow()));
    expectKept(temp, {
                         {"vieux.txt", false},
                         {"un jour passé.txt", false},
                         {"archives", false},
                         {"lien ancien", false},
                         {"presque un jour.txt", true},
                         {"récent.txt", true},
                         {"lu ce matin.txt", true},
                         {"travail/rapport.odt", true},
                         {"travail/ancien.odt", true},
                         {"profond/a/b/neuf.txt", true},
                         {"profond/vieux.txt", true},
                         {"dossier touché/vieux.txt", true},
                         {"lien récent", true},
                     });
    EXPECT_EQ(readFile(outside + QStringLiteral("/cible.txt")), "à garder");
}

TEST(TemporaryPlan, HeldForeignAndSystemEntriesAreCountedByTheirReason)
{
    const QString temp = freshFolder(QStringLiteral("plan-reasons")) + QStringLiteral("/tmp");
    writeFile(temp + QStringLiteral("/tenu/ouvert.txt"), "ouvert");
    writeFile(temp + QStringLiteral("/tenu/libre.txt"), "0123456789");
    writeFile(temp + QStringLiteral("/.X11-unix/X0"));
    writeFile(temp + QStringLiteral("/fermé/dedans.txt"), "1234");
    writeFile(temp + QStringLiteral("/autrui.txt"));
    makeSocket(temp + QStringLiteral("/prise"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp + QStringLiteral("/tube")).constData(), 0600), 0);
    // Only root can give a file away; otherwise autrui.txt is the user's own and goes.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(temp + QStringLiteral("/autrui.txt")).constData(), OtherUser, OtherUser), 0);
    }
    // Aged before "fermé" loses its permissions, so its file can still be reached.
    ageTree(temp);
    ::chmod(QFile::encodeName(temp + QStringLiteral("/fermé")).constData(), 0);
    FileHolder holder(temp + QStringLiteral("/tenu/ouvert.txt"));

    const TemporaryPlan plan = TemporaryPlan::gather(temp + u'/', rulesNow());

    // "fermé" goes whole after a look with lent permissions; "tenu" stays and shows only its free
    // file.
    QList<PlannedEntry> expected{{"fermé/", 4, false}, {"tenu/libre.txt", 10, false}};
    if (!root)
        expected.prepend({"autrui.txt", 8, false});
    EXPECT_EQ(sortedEntries(plan.entries()), expected);
    EXPECT_EQ(plan.spared(SpareReason::InUse), 1);
    EXPECT_EQ(plan.spared(SpareReason::Protected), 3) << "socket, pipe, X folder";
    EXPECT_EQ(plan.spared(SpareReason::OtherUser), root ? 1 : 0);
    EXPECT_EQ(plan.spared(SpareReason::Fresh), 0);
    EXPECT_FALSE(plan.hasLinks());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(temp + QStringLiteral("/fermé")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u) << "a folder looked into keeps its permissions";

    ASSERT_TRUE(plan.carryOut(rulesNow()));
    expectKept(temp, {{"tenu/ouvert.txt", true},
                      {"tenu/libre.txt", false},
                      {"fermé", false},
                      {"prise", true},
                      {"tube", true},
                      {".X11-unix/X0", true},
                      {"autrui.txt", root}});
}

TEST(TemporaryPlan, RemovesOnlyWhatWasListedAndLooksAtEachEntryAgain)
{
    const QString temp = freshFolder(QStringLiteral("plan-listed")) + QStringLiteral("/tmp");
    for (const char *name : {"reste.txt", "devenu récent.txt", "remplacé.txt", "ouvert après.txt", "dossier/a.txt",
                             "dossier/b.txt", "calme/c.txt"})
        writeFile(temp + u'/' + QString::fromUtf8(name), "ancien");
    QDir().mkpath(temp + QStringLiteral("/vide"));
    ageTree(temp);

    const TemporaryPlan plan = TemporaryPlan::gather(temp + u'/', rulesNow());
    // Four top-level files and the folders "dossier", "calme" and "vide", each going whole as one
    // entry.
    ASSERT_EQ(plan.entries().size(), 7);

    // Between the question and the removal.
    writeFile(temp + QStringLiteral("/nouveau.txt"), "nouveau");
    setAge(temp + QStringLiteral("/nouveau.txt"), TwoDays, TwoDays); // old times do not make it listed
    // Writing into "dossier" moves its modification time, so removeFolder leaves the folder and
    // all its listed files.
    writeFile(temp + QStringLiteral("/dossier/arrivé.txt"), "arrivé");
    // Read a minute ago, so it is fresh again when the removal looks at it.
    setAge(temp + QStringLiteral("/devenu récent.txt"), TwoDays, 60);
    writeFile(temp + QStringLiteral("/remplaçant"), "remplaçant");
    setAge(temp + QStringLiteral("/remplaçant"), TwoDays, TwoDays);
    // Renamed over a listed file: another inode takes the name, so the listed node no longer
    // matches.
    ASSERT_EQ(::rename(QFile::encodeName(temp + QStringLiteral("/remplaçant")).constData(),
                       QFile::encodeName(temp + QStringLiteral("/remplacé.txt")).constData()),
              0);
    // Held only after the gathering; the rules taken at removal see it.
    FileHolder holder(temp + QStringLiteral("/ouvert après.txt"));

    ASSERT_TRUE(plan.carryOut(rulesNow()));
    expectKept(temp, {
                         {"reste.txt", false},
                         {"vide", false},
                         {"calme", false},
                         {"nouveau.txt", true},
                         {"dossier/arrivé.txt", true},
                         {"dossier/a.txt", true}, // its folder changed: someone works in it
                         {"devenu récent.txt", true},
                         {"ouvert après.txt", true},
                     });
    EXPECT_EQ(readFile(temp + QStringLiteral("/remplacé.txt")), "remplaçant");
}

TEST(TemporaryPlan, EntriesReplacedSinceTheListingAreLeftAlone)
{
    const QString root = freshFolder(QStringLiteral("plan-swapped"));
    const QString temp = root + QStringLiteral("/tmp");
    writeFile(temp + QStringLiteral("/dossier/f.txt"));
    writeFile(temp + QStringLiteral("/fichier.txt"));
    ageTree(temp);
    const TemporaryPlan plan = TemporaryPlan::gather(temp + u'/', rulesNow());
    ASSERT_EQ(plan.entries().size(), 2);

    // The folder moved away and another one put in its place; the file deleted and written again
    // (the system may give it the same number), with old times.
    ASSERT_TRUE(QDir().rename(temp + QStringLiteral("/dossier"), root + QStringLiteral("/parti")));
    writeFile(temp + QStringLiteral("/dossier/f.txt"), "autre dossier");
    ASSERT_TRUE(QFile::remove(temp + QStringLiteral("/fichier.txt")));
    QTest::qSleep(20); // past the coarse clock tick of the file system's change times
    // Should the new file get the old inode, its status change time still differs from the listed
    // one, so it is left alone.
    writeFile(temp + QStringLiteral("/fichier.txt"), "réécrit");
    // Aged so that only identity and change time, not freshness, keep the new entries.
    ageTree(temp);

    EXPECT_TRUE(plan.carryOut(rulesNow()));
    EXPECT_EQ(readFile(temp + QStringLiteral("/dossier/f.txt")), "autre dossier");
    EXPECT_EQ(readFile(temp + QStringLiteral("/fichier.txt")), "réécrit");
    EXPECT_EQ(readFile(root + QStringLiteral("/parti/f.txt")), "données") << "nothing is followed out of the folder";

    // The temporary folder itself replaced: nothing is removed.
    const TemporaryPlan again = TemporaryPlan::gather(temp + u'/', rulesNow());
    // The folder renamed and a new one made at its path. carryOut reopens by path, finds another
    // inode, removes nothing and returns false.
    ASSERT_TRUE(QDir().rename(temp, root + QStringLiteral("/ancien tmp")));
    writeFile(temp + QStringLiteral("/fichier.txt"), "nouveau dossier");
    ageTree(temp);
    EXPECT_FALSE(again.carryOut(rulesNow()));
    EXPECT_EQ(readFile(temp + QStringLiteral("/fichier.txt")), "nouveau dossier");
}

// Gathers a preview of `ops` over the three services, in the order the run takes them.
CleaningPreview previewOf(const Operations &ops, RecentDocuments &recent, TempFolder &temp, Trash &trash)
{
    return gatherPreview(ops, {recent, temp, trash});
}

TEST(CleaningPreview, TheQuestionTellsTheFiguresOfTheFiles)
{
    const QString root = freshFolder(QStringLiteral("preview"));
    const QString temp = root + QStringLiteral("/tmp");
    // 1258291 bytes is shown as 1,2 Mo.
    writeFile(temp + QStringLiteral("/gros.bin"), QByteArray(1258291, 'g'));
    writeFile(temp + QStringLiteral("/cache/x"), QByteArray(300, 'x'));
    // 300 + 45 bytes make the entry "cache/" with 345 octets.
    writeFile(temp + QStringLiteral("/cache/y"), QByteArray(45, 'y'));
    writeFile(temp + QStringLiteral("/frais.txt"), "frais");
    // A dangling link still counts as one entry of 0 bytes, shown as a link and adding the
    // sentence about links.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nulle-part"), temp + QStringLiteral("/lien")));
    ageTree(temp);
    setAge(temp + QStringLiteral("/frais.txt"), 60, 60);
    const QString data = root + QStringLiteral("/data");
    writeFile(data + QStringLiteral("/Trash/files/rapport.odt"), QByteArray(345, 'r'));
    writeFile(data + QStringLiteral("/Trash/files/projet/a"), QByteArray(1000, 'a'));
    writeFile(data + QStringLiteral("/Trash/files/projet/b"), QByteArray(24, 'b'));

    Journal journal;
    RecordingRecent recent(journal);
    recent.documents = 3;
    RecordingTemp tempFolder(journal, temp + u'/');
    // The real trash on a scratch data folder, so its sizes come from the files written above: 345
    // + 1000 + 24 = 1369 bytes, shown as 1,3 Ko.
    FreedesktopTrash trash(data, {}, ::getuid());

    // With default operations the text covers all three services; the temporary folder totals
    // 1258636 bytes, shown as 1,2 Mo.
    const ConfirmationRequest all = confirmationRequest(previewOf({}, recent, tempFolder, trash));
    EXPECT_EQ(all.caption, "SweepSys");
    EXPECT_EQ(all.text, "Les éléments suivants vont être supprimés définitivement :\r\n"
                        "- Liste des documents utilisés récemment : 3 documents\r\n"
                        "- Dossier temporaire : 3 éléments, 1,2 Mo\r\n"
                        "- Corbeille : 2 éléments, 1,3 Ko\r\n"
                        "\r\n"
                        "Éléments du dossier temporaire conservés : 1\r\n"
                        "- 1 récent (modifié ou ouvert il y a moins de 24 heures)\r\n"
                        "\r\n"
                        "Les liens symboliques sont supprimés seuls : ce vers quoi ils mènent reste en place.\r\n"
                        "\r\n"
                        "Cette suppression est définitive. Voulez-vous nettoyer maintenant ?");
    QStringList entries = all.entries;
    entries.sort();
    EXPECT_EQ(entries, QStringList({
                           data + QStringLiteral("/Trash/files/projet (1 Ko)"),
                           data + QStringLiteral("/Trash/files/rapport.odt (345 octets)"),
                           temp + QStringLiteral("/cache/ (345 octets)"),
                           temp + QStringLiteral("/gros.bin (1,2 Mo)"),
                           temp + QStringLiteral("/lien (lien)"),
                           "Liste des documents utilisés récemment (3 documents)",
                       }));
    EXPECT_EQ(all.acceptCaption, "&Nettoyer");
    EXPECT_EQ(all.cancelCaption, "&Annuler");
    EXPECT_EQ(all.showListCaption, "Afficher la &liste");
    EXPECT_EQ(all.hideListCaption, "Masquer la &liste");
    EXPECT_EQ(all.listName, "Éléments supprimés");

    // One operation, one entry, nothing spared: singular figures and no spared part.
    ASSERT_TRUE(QDir(temp).removeRecursively());
    writeFile(temp + QStringLiteral("/seul"), "1");
    ageTree(temp);
    // Only the temporary folder ticked, in the screen's order: recent documents, temporary folder,
    // trash.
    const ConfirmationRequest one = confirmationRequest(previewOf({false, true, false}, recent, tempFolder, trash));
    EXPECT_EQ(one.text, "Les éléments suivants vont être supprimés définitivement :\r\n"
                        "- Dossier temporaire : 1 élément, 1 octet\r\n"
                        "\r\n"
                        "Cette suppression est définitive. Voulez-vous nettoyer maintenant ?");
    EXPECT_EQ(one.entries, QStringList({temp + QStringLiteral("/seul (1 octet)")}));
}

TEST(CleaningPreview, SparedEntriesByEveryReasonAndNothingToClean)
{
    CleaningPreview preview;
    // Only the temporary folder ticked, with no plan gathered: there is nothing to clean.
    preview.operations = {false, true, false};
    EXPECT_TRUE(preview.isEmpty());
    EXPECT_EQ(statusNothingToClean(preview), "Il n'y a rien à nettoyer.");

    const QString temp = freshFolder(QStringLiteral("preview-reasons")) + QStringLiteral("/tmp");
    writeFile(temp + QStringLiteral("/a"));
    writeFile(temp + QStringLiteral("/b"));
    writeFile(temp + QStringLiteral("/tenu"));
    makeSocket(temp + QStringLiteral("/prise"));
    ageTree(temp);
    setAge(temp + QStringLiteral("/a"), 60, 60);
    setAge(temp + QStringLiteral("/b"), 60, 60);
    FileHolder holder(temp + QStringLiteral("/tenu"));
    preview.temporary = TemporaryPlan::gather(temp + u'/', rulesNow());
    EXPECT_TRUE(preview.isEmpty());
    // Four spared (two fresh, one held, one socket), and the status adds their count.
    EXPECT_EQ(statusNothingToClean(preview),
              "Il n'y a rien à nettoyer.\r\nÉléments du dossier temporaire conservés : 4.");
    EXPECT_EQ(confirmationRequest(preview).text,
              "Les éléments suivants vont être supprimés définitivement :\r\n"
              "- Dossier temporaire : 0 élément, 0 octet\r\n"
              "\r\n"
              "Éléments du dossier temporaire conservés : 4\r\n"
              "- 2 récents (modifiés ou ouverts il y a moins de 24 heures)\r\n"
              "- 1 ouvert par un programme\r\n"
              "- 1 réservé au système ou inaccessible\r\n"
              "\r\n"
              "Cette suppression est définitive. Voulez-vous nettoyer maintenant ?");
}

TEST(CleaningRun, TickedOperationsInTheOrderOfTheScreenWithTheirStatus)
{
    const QString running = statusRunning();
    const QString done = statusDone();
    struct Case
    {
        const char *name;
        Operations operations;
        QStringList calls;
    };
    // Each case ticks some operations; the calls must follow the screen's order, each made while
    // the running text is shown.
    const Case cases[] = {
        {"all", {true, true, true}, {"recent: " + running, "temp: " + running, "trash: " + running}},
        {"none", {false, false, false}, {}},
        {"trash only", {false, false, true}, {"trash: " + running}},
        {"recent and trash", {true, false, true}, {"recent: " + running, "trash: " + running}},
        {"temp only", {false, true, false}, {"temp: " + running}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString temp = freshFolder(QStringLiteral("run-") + QString::fromUtf8(c.name));
        writeFile(temp + QStringLiteral("/f.tmp"));
        ageTree(temp);
        Journal journal;
        QStringList shown;
        // Reads the last text the run showed, so each journal line records what was on screen at
        // the call.
        journal.status = [&] { return shown.isEmpty() ? QString() : shown.last(); };
        RecordingRecent recent(journal);
        RecordingTemp tempFolder(journal, temp + u'/');
        RecordingTrash trash(journal);
        const CleaningPreview preview = previewOf(c.operations, recent, tempFolder, trash);
        // The gathering asks the temporary folder once for held files, before any status is shown.
        EXPECT_EQ(journal.calls, c.operations.temporaryFolder ? QStringList({"temp: "}) : QStringList());
        EXPECT_TRUE(exists(temp + QStringLiteral("/f.tmp"))) << "gathering removes nothing";
        journal.calls.clear();
        runCleaning(preview, {recent, tempFolder, trash}, [&](const QString &s) { shown << s; });
        EXPECT_EQ(journal.calls, c.calls);
        QStringList expectedShown;
        // Each operation that runs shows the running text, then the done text.
        for (qsizetype i = 0; i < c.calls.size(); ++i)
            expectedShown << running << done;
        EXPECT_EQ(shown, expectedShown);
        EXPECT_EQ(exists(temp + QStringLiteral("/f.tmp")), !c.operations.temporaryFolder);
        EXPECT_EQ(trash.removed, c.operations.recycleBin ? trash.listed : QList<TrashItem>());
    }
}

// The folder of recent documents may itself be a link to a folder that holds the user's own files:
// the run removes the recent list's entries, never what the link leads to, and keeps the link.
TEST(CleaningRun, RecentDocumentsFolderThatIsALinkLeavesItsTargetUntouched)
{
    const QString data = freshFolder(QStringLiteral("recent-link/data"));
    const QString mine = freshFolder(QStringLiteral("recent-link/Mes fichiers"));
    const QString elsewhere = freshFolder(QStringLiteral("recent-link/ailleurs"));
    writeFile(mine + QStringLiteral("/Relevé d'août.ccp"), "relevé");
    writeFile(mine + QStringLiteral("/.caché"), "caché");
    writeFile(mine + QStringLiteral("/Photos/été.jpg"), "photo");
    writeFile(elsewhere + QStringLiteral("/lettre.odt"), "lettre");
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/lettre.odt"), mine + QStringLiteral("/lien vers lettre")));
    // The recent-documents folder is a link to the user's own files.
    ASSERT_TRUE(QFile::link(mine, data + QStringLiteral("/RecentDocuments")));
    writeFile(data + QStringLiteral("/recently-used.xbel"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n"
              "<bookmark href=\"file:///home/u/a.ccp\" added=\"2026-01-01T00:00:00Z\"/>\n</xbel>\n");
    const QString temp = freshFolder(QStringLiteral("recent-link/temp"));
    writeFile(temp + QStringLiteral("/f.tmp"));

    Journal journal;
    FreedesktopRecentDocuments recent(data);
    RecordingTemp tempFolder(journal, temp + u'/');
    RecordingTrash trash(journal);
    QStringList shown;
    const CleaningPreview preview = previewOf({true, false, false}, recent, tempFolder, trash);
    EXPECT_EQ(preview.recentDocuments, 1) << "the link to a folder is no list of recent documents";
    runCleaning(preview, {recent, tempFolder, trash}, [&](const QString &s) { shown << s; });

    EXPECT_EQ(shown, QStringList({statusRunning(), statusDone()}));
    EXPECT_EQ(readFile(data + QStringLiteral("/recently-used.xbel")), emptyRecentList());
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/RecentDocuments")).isSymLink());
    EXPECT_EQ(QFileInfo(data + QStringLiteral("/RecentDocuments")).symLinkTarget(), mine);
    EXPECT_EQ(readFile(mine + QStringLiteral("/Relevé d'août.ccp")), "relevé");
    EXPECT_EQ(readFile(mine + QStringLiteral("/.caché")), "caché");
    EXPECT_EQ(readFile(mine + QStringLiteral("/Photos/été.jpg")), "photo");
    EXPECT_TRUE(QFileInfo(mine + QStringLiteral("/lien vers lettre")).isSymLink());
    EXPECT_EQ(readFile(elsewhere + QStringLiteral("/lettre.odt")), "lettre");
    // The temporary folder is not ticked, so its file stays even though it was never aged.
    EXPECT_TRUE(exists(temp + QStringLiteral("/f.tmp")));
}

TEST(CleaningRun, StatusTexts)
{
    EXPECT_EQ(statusAtStart(), "Choisissez les opérations à réaliser.\r\nEnsuite, cliquez sur \"Nettoyer le "
                               "système...\" pour lancer la procédure de nettoyage.");
    EXPECT_EQ(statusRunning(), "Nettoyage en cours...\r\nVeuillez patienter...");
    EXPECT_EQ(statusDone(), "Nettoyage en cours...\r\nVeuillez patienter...\r\nTerminé.");
}

// Members are built in order of declaration, so the journal and services exist before the window
// that takes them; status reads the window's label at each call.
struct WindowFixture
{
    explicit WindowFixture(const QString &tempName = QStringLiteral("window"))
        : temp{journal, freshFolder(tempName) + u'/'}
    {
        journal.status = [this] { return window.label1()->text(); };
    }

    Journal journal;
    RecordingRecent recent{journal};
    RecordingTemp temp;
    RecordingTrash trash{journal};
    ScriptedConfirmation confirmation;
    Fenetre window{{recent, temp, trash}, confirmation};
};

TEST(CleanerWindow, DesignedStateAndCaptions)
{
    // Repeated for each desktop font: geometry in twips, captions, focus order, and screenshots of
    // the window and of the question.
    for (const velmora::test::DesktopFont &font : velmora::test::desktopFonts()) {
        SCOPED_TRACE(font.name());
        const velmora::test::DesktopFontScope scope(font);
        WindowFixture f;
        Fenetre &w = f.window;
        w.show();
        EXPECT_EQ(w.windowTitle(), "SweepSys");
        EXPECT_EQ(w.size(), twipsSize(6225, 3720));
        struct Box
        {
            QCheckBox *box;
            const char *name;
            const char *caption;
        };
        for (const Box &b : {Box{w.check1(), "Check1", "&Effacer la liste des documents utilisés récemment"},
                             Box{w.check2(), "Check2", "&Vider le dossier temporaire de Windows"},
                             Box{w.check3(), "Check3", "&Vider la corbeille"}}) {
            SCOPED_TRACE(b.name);
            EXPECT_EQ(b.box->objectName(), b.name);
            EXPECT_EQ(b.box->text(), b.caption);
            EXPECT_TRUE(b.box->isChecked());
        }
        EXPECT_EQ(w.command1()->text(), "&Nettoyer le système...");
        EXPECT_EQ(w.command2()->text(), "&Fermer");
        EXPECT_EQ(w.command1()->geometry(), twipsRect(2400, 3240, 2430, 345));
        EXPECT_EQ(w.label1()->geometry(), twipsRect(105, 2280, 6015, 735));
        EXPECT_NE(w.label1()->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(w.statusText(), statusAtStart());
        EXPECT_EQ(w.findChild<QWidget *>("Image1")->toolTip(), "Velmora Kestrel (https://www.velmora.example/kestrel/)");
        EXPECT_EQ(w.focusWidget(), w.command1()) << "first in the tab order";
        EXPECT_EQ(w.command1()->nextInFocusChain(), w.command2());

        velmora::test::saveScreenshot(&w, velmora::test::screenshotName(QStringLiteral("sweepsys"), font));
        EXPECT_TRUE(velmora::test::captionsCutOff(&w).isEmpty()) << velmora::test::captionsCutOff(&w).join(", ").toStdString();
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(&w), QStringList());
        // Calls the click handler directly, with the scripted confirmation accepting, to capture
        // the finished state.
        f.window.Command1_Click();
        velmora::test::saveScreenshot(&w, velmora::test::screenshotName(QStringLiteral("sweepsys-done"), font));
        EXPECT_TRUE(velmora::test::captionsCutOff(&w).isEmpty()) << velmora::test::captionsCutOff(&w).join(", ").toStdString();
        EXPECT_EQ(velmora::test::windowNotFitting(&w, font.screen), QString());

        // The question itself, with its list open, at the same font.
        ConfirmationRequest request = confirmationRequest(CleaningPreview{{}, 3, {}, f.trash.listed});
        ConfirmationDialog dialog(request, &w);
        dialog.show();
        dialog.listButton()->click();
        velmora::test::saveScreenshot(&dialog, velmora::test::screenshotName(QStringLiteral("sweepsys-question"), font));
        EXPECT_TRUE(velmora::test::captionsCutOff(&dialog).isEmpty())
            << velmora::test::captionsCutOff(&dialog).join(", ").toStdString();
        EXPECT_EQ(velmora::test::windowNotFitting(&dialog, font.screen), QString());
    }
}

TEST(CleanerWindow, RunShowsTheRunningTextDuringEachOperationAndEndsWithTermine)
{
    WindowFixture f;
    f.window.show();
    // With the temporary folder unticked, only the recent list and the trash run.
    f.window.check2()->setChecked(false);
    QTest::mouseClick(f.window.command1(), Qt::LeftButton);
    // The label shows the texts with '\n' where statusRunning uses '\r\n'.
    const QString shownRunning = "Nettoyage en cours...\nVeuillez patienter...";
    EXPECT_EQ(f.journal.calls, QStringList({"recent: " + shownRunning, "trash: " + shownRunning}));
    EXPECT_EQ(f.window.statusText(), statusDone());
    EXPECT_EQ(f.window.label1()->text(), "Nettoyage en cours...\nVeuillez patienter...\nTerminé.");
    EXPECT_FALSE(f.window.check2()->isChecked()) << "the boxes keep their state";
    EXPECT_TRUE(f.window.check1()->isChecked());
    EXPECT_EQ(f.confirmation.asked.size(), 1);

    f.journal.calls.clear();
    QTest::mouseClick(f.window.command1(), Qt::LeftButton);
    EXPECT_EQ(f.journal.calls.size(), 2) << "the run can be started again";
    EXPECT_EQ(f.confirmation.asked.size(), 2) << "and asks again";
}

TEST(CleanerWindow, EnterPressesTheButtonThatHasTheFocusAndNothingElse)
{
    EnterPressesButtons::install(); // as every program does at start
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        SCOPED_TRACE(key);
        WindowFixture f;
        f.window.show();
        f.window.check1()->setFocus();
        // Enter on a check box neither toggles it nor starts anything.
        QTest::keyClick(f.window.check1(), Qt::Key(key));
        EXPECT_TRUE(f.journal.calls.isEmpty()) << "Enter on a check box starts nothing";
        EXPECT_TRUE(f.window.check1()->isChecked());
        f.window.command1()->setFocus();
        QTest::keyClick(f.window.command1(), Qt::Key(key));
        EXPECT_EQ(f.confirmation.asked.size(), 1);
        EXPECT_EQ(f.journal.calls.size(), 4) << "the gathering, then the three operations";
        f.window.command2()->setFocus();
        QTest::keyClick(f.window.command2(), Qt::Key(key));
        EXPECT_FALSE(f.window.isVisible());
    }
}

// With all boxes unticked, a click gathers nothing, asks nothing and keeps the start text.
TEST(CleanerWindow, NothingTickedChangesNothingAndAsksNothing)
{
    WindowFixture f;
    f.window.show();
    for (QCheckBox *box : {f.window.check1(), f.window.check2(), f.window.check3()})
        box->setChecked(false);
    QTest::mouseClick(f.window.command1(), Qt::LeftButton);
    EXPECT_TRUE(f.journal.calls.isEmpty());
    EXPECT_TRUE(f.confirmation.asked.isEmpty());
    EXPECT_EQ(f.window.statusText(), statusAtStart());
}

TEST(CleanerWindow, ClickDuringARunIsIgnoredAndFermerCloses)
{
    WindowFixture f;
    f.window.show();
    // A click made from inside the run, while the recent list is cleared, must be ignored: still
    // one question and four journal lines.
    f.recent.onClear = [&] { f.window.command1()->click(); };
    f.window.command1()->click();
    EXPECT_EQ(f.journal.calls.size(), 4) << f.journal.calls.join(" | ").toStdString();
    EXPECT_EQ(f.confirmation.asked.size(), 1);
    f.window.command2()->click();
    EXPECT_FALSE(f.window.isVisible());
}

// Presses a key on the modal dialog as soon as it is open, and keeps what it showed.
class KeyOnTheQuestion
{
public:
    KeyOnTheQuestion(Qt::Key key, Qt::KeyboardModifiers modifiers)
        : m_key(key), m_modifiers(modifiers)
    {
        // Queued before the click. The dialog's exec() runs the event loop, which fires the timer
        // while the question is open.
        QTimer::singleShot(0, [this] { press(50); });
    }
    QString text;
    bool pressed = false;

private:
    void press(int triesLeft)
    {
        auto *dialog = qobject_cast<ConfirmationDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // Up to 50 retries 20 ms apart, about one second, for the dialog to become the active
            // modal widget.
            if (triesLeft > 0)
                QTimer::singleShot(20, [this, triesLeft] { press(triesLeft - 1); });
            return;
        }
        text = dialog->text()->text();
        pressed = true;
        QTest::keyClick(dialog, m_key, m_modifiers);
        // Alt shortcuts are given time to act before the dialog's visibility is checked.
        if (m_modifiers & Qt::AltModifier)
            QTest::qWait(250);
        if (dialog->isVisible()) // the key did nothing: close it so that the test goes on
            dialog->done(QDialog::Rejected + 100);
    }

    Qt::Key m_key;
    Qt::KeyboardModifiers m_modifiers;
};

TEST(CleanerWindow, AnnulerEscapeAndEnterRemoveNothing)
{
    struct Case
    {
        const char *name;
        bool scripted; // the scripted seam answers "Annuler"; otherwise the real dialog gets the key
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Annuler", true, Qt::Key_unknown, Qt::NoModifier},
        {"Escape", false, Qt::Key_Escape, Qt::NoModifier},
        {"Enter on the preselected Annuler", false, Qt::Key_Return, Qt::NoModifier},
        {"Alt+A", false, Qt::Key_A, Qt::AltModifier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        RecordingRecent recent(journal);
        const QString temp = freshFolder(QStringLiteral("window-cancel"));
        writeFile(temp + QStringLiteral("/vieux.txt"));
        writeFile(temp + QStringLiteral("/dossier/vieux.txt"));
        ageTree(temp);
        RecordingTemp tempFolder(journal, temp + u'/');
        RecordingTrash trash(journal);
        ScriptedConfirmation scripted;
        scripted.answer = false;
        QtCleaningConfirmation real;
        // The scripted seam refuses directly; the other cases go through the real dialog, which
        // receives the key.
        CleaningConfirmation &confirmation = c.scripted ? static_cast<CleaningConfirmation &>(scripted) : real;
        Fenetre window({recent, tempFolder, trash}, confirmation);
        journal.status = [&] { return window.label1()->text(); };
        window.show();
        std::optional<KeyOnTheQuestion> key;
        if (!c.scripted)
            key.emplace(c.key, c.modifiers);
        window.command1()->click();

        if (key) {
            EXPECT_TRUE(key->pressed);
            // The dialog's label shows the question with '\n' line ends.
            EXPECT_TRUE(key->text.startsWith("Les éléments suivants vont être supprimés définitivement :\n"))
                << key->text.toStdString();
        } else {
            ASSERT_EQ(scripted.asked.size(), 1);
        }
        EXPECT_EQ(journal.calls.size(), 1) << "only the gathering: " << journal.calls.join(" | ").toStdString();
        EXPECT_TRUE(trash.removed.isEmpty());
        expectKept(temp, {{"vieux.txt", true}, {"dossier/vieux.txt", true}});
        EXPECT_EQ(window.statusText(), statusAtStart());
    }
}

TEST(CleanerWindow, NettoyerRemovesWhatWasShownAndSparesWhatCameOrChangedSince)
{
    WindowFixture f(QStringLiteral("window-clean"));
    const QString temp = f.temp.path();
    writeFile(temp + QStringLiteral("vieux.txt"), QByteArray(345, 'v'));
    writeFile(temp + QStringLiteral("lu depuis.txt"), QByteArray(10, 'l'));
    writeFile(temp + QStringLiteral("dossier/a.txt"), QByteArray(1000, 'a'));
    writeFile(temp + QStringLiteral("travail/rapport.odt"), "enregistré à l'instant");
    ageTree(temp);
    setAge(temp + QStringLiteral("travail/rapport.odt"), 60, 60);
    // Runs while the question is open: an old file appears and a listed file is read, both after
    // the gathering.
    f.confirmation.onAsk = [&] {
        EXPECT_EQ(f.window.statusText(), statusAtStart()) << "nothing runs while the question is open";
        writeFile(temp + QStringLiteral("arrivé pendant la question.txt"), "nouveau");
        setAge(temp + QStringLiteral("arrivé pendant la question.txt"), TwoDays, TwoDays);
        setAge(temp + QStringLiteral("lu depuis.txt"), TwoDays, 30);
    };
    f.window.show();
    f.window.command1()->click();

    ASSERT_EQ(f.confirmation.asked.size(), 1);
    const ConfirmationRequest &asked = f.confirmation.asked.first();
    // Three entries, vieux.txt (345), lu depuis.txt (10) and dossier/ (1000), make 1355 bytes,
    // shown as 1,3 Ko; the fresh "travail" is the one spared.
    EXPECT_TRUE(asked.text.contains("- Dossier temporaire : 3 éléments, 1,3 Ko\r\n")) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("- 1 récent (modifié ou ouvert il y a moins de 24 heures)\r\n"));
    EXPECT_TRUE(asked.entries.contains(temp + QStringLiteral("dossier/ (1000 octets)")));
    // The path from f.temp ends with '/', which expectKept adds itself.
    expectKept(temp.chopped(1), {
                                    {"vieux.txt", false},
                                    {"dossier", false},
                                    {"lu depuis.txt", true},
                                    {"arrivé pendant la question.txt", true},
                                    {"travail/rapport.odt", true},
                                });
    EXPECT_EQ(f.trash.removed, f.trash.listed);
    EXPECT_EQ(f.window.statusText(), statusDone());
}

TEST(CleanerWindow, NothingToRemoveIsSaidWithoutAsking)
{
    WindowFixture f(QStringLiteral("window-nothing"));
    const QString temp = f.temp.path();
    // The only file is fresh, there are no documents and the trash is empty, so there is nothing
    // to ask.
    writeFile(temp + QStringLiteral("récent.txt"));
    f.recent.documents = 0;
    f.trash.listed.clear();
    f.window.show();
    f.window.command1()->click();
    EXPECT_TRUE(f.confirmation.asked.isEmpty());
    EXPECT_EQ(f.journal.calls.size(), 1) << "only the gathering: " << f.journal.calls.join(" | ").toStdString();
    EXPECT_EQ(f.window.statusText(), "Il n'y a rien à nettoyer.\r\nÉléments du dossier temporaire conservés : 1.");
    EXPECT_TRUE(exists(temp + QStringLiteral("récent.txt")));
}

TEST(ConfirmationDialog, CaptionsNamesListAndKeys)
{
    const ConfirmationRequest request = confirmationRequest(
        CleaningPreview{{}, 2, {}, {{QStringLiteral("/t"), QStringLiteral("a.txt"), {1, 1}, 5},
                                    {QStringLiteral("/t"), QStringLiteral("b.txt"), {1, 2}, 7}}});
    {
        ConfirmationDialog dialog(request);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "SweepSys");
        EXPECT_EQ(dialog.text()->text(), QString(request.text).replace("\r\n", "\n"));
        EXPECT_EQ(dialog.acceptButton()->text(), "&Nettoyer");
        EXPECT_EQ(dialog.cancelButton()->text(), "&Annuler");
        EXPECT_TRUE(dialog.cancelButton()->isDefault());
        EXPECT_FALSE(dialog.acceptButton()->isDefault());
        // Enter lands on Annuler: it is the default, and Nettoyer never takes that role when it
        // gets the focus.
        EXPECT_FALSE(dialog.acceptButton()->autoDefault());
        EXPECT_EQ(dialog.focusWidget(), dialog.cancelButton());
        EXPECT_EQ(dialog.listButton()->text(), "Afficher la &liste");
        EXPECT_FALSE(dialog.list()->isVisible());
        EXPECT_EQ(dialog.list()->accessibleName(), "Éléments supprimés");
        QStringList shown;
        for (int i = 0; i < dialog.list()->count(); ++i)
            shown << dialog.list()->item(i)->text();
        EXPECT_EQ(shown, QStringList({"Liste des documents utilisés récemment (2 documents)",
                                      "/t/files/a.txt (5 octets)", "/t/files/b.txt (7 octets)"}));
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(&dialog), QStringList());
        dialog.listButton()->click();
        EXPECT_TRUE(dialog.list()->isVisible());
        EXPECT_EQ(dialog.listButton()->text(), "Masquer la &liste");
        EXPECT_EQ(dialog.listButton()->accessibleName(), "Masquer la liste");
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(&dialog), QStringList());
        EXPECT_TRUE(velmora::test::captionsCutOff(&dialog).isEmpty())
            << velmora::test::captionsCutOff(&dialog).join(", ").toStdString();
    }

    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;
    };
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected},
        {"Enter", Qt::Key_Return, Qt::NoModifier, QDialog::Rejected},
        {"Alt+A", Qt::Key_A, Qt::AltModifier, QDialog::Rejected},
        {"Alt+N", Qt::Key_N, Qt::AltModifier, QDialog::Accepted},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConfirmationDialog dialog(request);
        // -1 matches neither outcome, so a key that did nothing fails the result check.
        dialog.setResult(-1);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, c.key, c.modifiers);
        // Time for the key, and any Alt shortcut, to take effect.
        QTest::qWait(250);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.result);
    }
}

} // namespace
