// The system cleaner: the temporary-folder removal on a scratch folder (links, other users, sockets,
// held files, protected and nested entries), the cleaning run's order and texts, and its window.
#include "EnterPressesButtons.h"
#include "CleaningRun.h"
#include "Fenetre.h"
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
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "FileFixtures.h"

#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::cleaner;

namespace {

const uid_t OtherUser = 65534;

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

// A temporary folder at a chosen place; the files in use are those the system reports.
class ScratchTempFolder : public TempFolder
{
public:
    explicit ScratchTempFolder(QString path)
        : m_path(std::move(path))
    {
    }
    QString path() const override { return m_path + u'/'; }
    FileIdentities filesInUse() const override { return filesHeldOpen(); }

private:
    QString m_path;
};

// A program that keeps one file open until it is ended.
class FileHolder
{
public:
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
            void *mapped = fd >= 0 ? ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
            if (fd >= 0)
                ::close(fd);
            const char answer = mapped != MAP_FAILED ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char answer = 'n';
        m_mapped = m_child > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~FileMapper()
    {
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
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    std::copy(name.begin(), name.end(), address.sun_path);
    const int bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    QDir::setCurrent(saved);
    ASSERT_EQ(bound, 0);
    ::close(fd); // the socket file stays
}

struct Expected
{
    const char *path;
    bool kept;
};

void expectKept(const QString &root, std::initializer_list<Expected> table)
{
    for (const Expected &row : table) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(exists(root + u'/' + QString::fromUtf8(row.path)), row.kept);
    }
}

TEST(TemporaryFolder, RemovesTheUsersFilesAndKeepsWhatTheRulesProtect)
{
    const QString root = freshFolder(QStringLiteral("rules"));
    const QString temp = root + QStringLiteral("/tmp");
    const QString outside = root + QStringLiteral("/outside");
    writeFile(outside + QStringLiteral("/cible.txt"), "à garder");
    writeFile(outside + QStringLiteral("/dossier/dedans.txt"), "à garder aussi");

    writeFile(temp + QStringLiteral("/simple.tmp"));
    writeFile(temp + QStringLiteral("/.caché"));
    writeFile(temp + QStringLiteral("/lecture seule.txt"));
    ::chmod(QFile::encodeName(temp + QStringLiteral("/lecture seule.txt")).constData(), 0444);
    writeFile(temp + QStringLiteral("/sans droits.txt"));
    ::chmod(QFile::encodeName(temp + QStringLiteral("/sans droits.txt")).constData(), 0);
    writeFile(temp + QStringLiteral("/protégé/fichier"));
    ::chmod(QFile::encodeName(temp + QStringLiteral("/protégé")).constData(), 0555);
    writeFile(temp + QStringLiteral("/fermé/fichier"));
    ::chmod(QFile::encodeName(temp + QStringLiteral("/fermé")).constData(), 0);
    writeFile(temp + QStringLiteral("/a/b/c/profond.txt"));
    QDir().mkpath(temp + QStringLiteral("/vide/sous-dossier"));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/cible.txt"), temp + QStringLiteral("/lien-fichier")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/dossier"), temp + QStringLiteral("/lien-dossier")));
    ASSERT_TRUE(QFile::link(outside, temp + QStringLiteral("/a/lien-parent")));
    writeFile(temp + QStringLiteral("/ligne\nsuivante.tmp"));
    writeFile(temp + QStringLiteral("/dossier\navec saut/f\n.txt"));
    writeFile(outside + QStringLiteral("/saut\nde ligne/garder.txt"), "à garder");
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/saut\nde ligne"), temp + QStringLiteral("/lien\nsaut")));
    makeSocket(temp + QStringLiteral("/prise"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp + QStringLiteral("/tube")).constData(), 0600), 0);
    writeFile(temp + QStringLiteral("/.X11-unix/X0"));
    writeFile(temp + QStringLiteral("/systemd-private-0123-service/tmp/f"));
    writeFile(temp + QStringLiteral("/tenu/ouvert.txt"));
    writeFile(temp + QStringLiteral("/tenu/libre.txt"));
    FileHolder holder(temp + QStringLiteral("/tenu/ouvert.txt"));
    writeFile(temp + QStringLiteral("/mappé/bibliothèque.so"), QByteArray(8192, 'x'));
    writeFile(temp + QStringLiteral("/mappé/libre.so"), QByteArray(8192, 'x'));
    FileMapper mapper(temp + QStringLiteral("/mappé/bibliothèque.so"));
    ASSERT_TRUE(mapper.mapped());

    cleanTemporaryFolder(ScratchTempFolder(temp));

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
    ASSERT_EQ(::lchown(QFile::encodeName(temp + QStringLiteral("/lien autrui")).constData(), OtherUser, OtherUser), 0);

    cleanTemporaryFolder(ScratchTempFolder(temp));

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
    for (const Case &c : {Case{"removable", true}, Case{"missing", false}}) {
        SCOPED_TRACE(c.name);
        const QString temp = freshFolder(QStringLiteral("again-") + c.name) + QStringLiteral("/tmp");
        if (c.present)
            writeFile(temp + QStringLiteral("/x/y.txt"));
        cleanTemporaryFolder(ScratchTempFolder(temp));
        EXPECT_TRUE(QFileInfo(temp).isDir());
        EXPECT_TRUE(QDir(temp).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
}

TEST(TemporaryFolder, ReachedThroughALinkIsEmptiedInPlace)
{
    const QString root = freshFolder(QStringLiteral("linked"));
    writeFile(root + QStringLiteral("/real/f.txt"));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/real"), root + QStringLiteral("/tmp")));
    cleanTemporaryFolder(ScratchTempFolder(root + QStringLiteral("/tmp")));
    EXPECT_FALSE(exists(root + QStringLiteral("/real/f.txt")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/real")).isDir());
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/tmp")).isSymLink()) << "the link that names the folder stays";
}

TEST(TemporaryFolder, HomeFolderIsNeverEmptied)
{
    const QString marker = QDir::homePath() + QStringLiteral("/document-précieux.txt");
    writeFile(marker, "garder");
    EXPECT_FALSE(SupprimeRepertoireInUse(QDir::homePath() + u'/', {}));
    cleanTemporaryFolder(ScratchTempFolder(QDir::homePath()));
    EXPECT_EQ(readFile(marker), "garder");
    QFile::remove(marker);
}

// The scratch folders of a project cloned deep in a folder tree are longer than the system's buffer
// for the temporary folder's path: the tests that are not about that length lift the limit.
constexpr qsizetype AnyLength = 1 << 20;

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
    EXPECT_TRUE(temp.filesInUse().count({quint64(st.st_dev), quint64(st.st_ino)}));
    open.close();
    EXPECT_FALSE(temp.filesInUse().count({quint64(st.st_dev), quint64(st.st_ino)}));
}

// TMPDIR set for one block, given back at its end.
class TmpdirSetting
{
public:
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
        const QString folder = absent + QString(c.length - absent.size() - 1, u'é') + u'/';
        ASSERT_EQ(folder.size(), c.length);
        const TmpdirSetting setting(folder);
        EXPECT_EQ(SystemTempFolder().path(), c.used ? folder : QString());
    }

    // A real folder whose path is too long keeps what it holds, and nothing is created.
    const QString root = freshFolder(QStringLiteral("long-tmpdir"));
    const QString temp = root + u'/' + QString(qMax<qsizetype>(1, 140 - root.size()), u'x');
    writeFile(temp + QStringLiteral("/garder.tmp"), "à garder");
    ASSERT_GT(temp.size() + 1, TempPathBufferLength);
    {
        const TmpdirSetting setting(temp);
        cleanTemporaryFolder(SystemTempFolder());
    }
    EXPECT_EQ(readFile(temp + QStringLiteral("/garder.tmp")), "à garder");
    const TmpdirSetting missing(root + QStringLiteral("/absent/") + QString(130, u'y'));
    cleanTemporaryFolder(SystemTempFolder());
    EXPECT_FALSE(exists(root + QStringLiteral("/absent")));
}

// Services that record what the run asks of them, with the status shown at that moment.
struct Journal
{
    QStringList calls;
    std::function<QString()> status = [] { return QString(); };
};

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
    std::function<void()> onClear;

private:
    Journal &m_journal;
};

class RecordingTemp : public TempFolder
{
public:
    RecordingTemp(Journal &journal, QString path)
        : m_journal(journal), m_path(std::move(path))
    {
    }
    QString path() const override
    {
        m_journal.calls << QStringLiteral("temp: ") + m_journal.status();
        return m_path;
    }
    FileIdentities filesInUse() const override { return {}; }

private:
    Journal &m_journal;
    QString m_path;
};

class RecordingTrash : public Trash
{
public:
    explicit RecordingTrash(Journal &journal)
        : m_journal(journal)
    {
    }
    void emptyAll() override { m_journal.calls << QStringLiteral("trash: ") + m_journal.status(); }

private:
    Journal &m_journal;
};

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
        Journal journal;
        QStringList shown;
        journal.status = [&] { return shown.isEmpty() ? QString() : shown.last(); };
        RecordingRecent recent(journal);
        RecordingTemp tempFolder(journal, temp + u'/');
        RecordingTrash trash(journal);
        runCleaning(c.operations, {recent, tempFolder, trash}, [&](const QString &s) { shown << s; });
        EXPECT_EQ(journal.calls, c.calls);
        QStringList expectedShown;
        for (qsizetype i = 0; i < c.calls.size(); ++i)
            expectedShown << running << done;
        EXPECT_EQ(shown, expectedShown);
        EXPECT_EQ(exists(temp + QStringLiteral("/f.tmp")), !c.operations.temporaryFolder);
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
    runCleaning({true, false, false}, {recent, tempFolder, trash}, [&](const QString &s) { shown << s; });

    EXPECT_EQ(shown, QStringList({statusRunning(), statusDone()}));
    EXPECT_EQ(readFile(data + QStringLiteral("/recently-used.xbel")), emptyRecentList());
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/RecentDocuments")).isSymLink());
    EXPECT_EQ(QFileInfo(data + QStringLiteral("/RecentDocuments")).symLinkTarget(), mine);
    EXPECT_EQ(readFile(mine + QStringLiteral("/Relevé d'août.ccp")), "relevé");
    EXPECT_EQ(readFile(mine + QStringLiteral("/.caché")), "caché");
    EXPECT_EQ(readFile(mine + QStringLiteral("/Photos/été.jpg")), "photo");
    EXPECT_TRUE(QFileInfo(mine + QStringLiteral("/lien vers lettre")).isSymLink());
    EXPECT_EQ(readFile(elsewhere + QStringLiteral("/lettre.odt")), "lettre");
    EXPECT_TRUE(exists(temp + QStringLiteral("/f.tmp")));
}

TEST(CleaningRun, StatusTexts)
{
    EXPECT_EQ(statusAtStart(), "Choisissez les opérations à réaliser.\r\nEnsuite, cliquez sur \"Nettoyer le "
                               "système...\" pour lancer la procédure de nettoyage.");
    EXPECT_EQ(statusRunning(), "Nettoyage en cours...\r\nVeuillez patienter...");
    EXPECT_EQ(statusDone(), "Nettoyage en cours...\r\nVeuillez patienter...\r\nTerminé.");
}

struct WindowFixture
{
    Journal journal;
    RecordingRecent recent{journal};
    RecordingTemp temp{journal, freshFolder(QStringLiteral("window")) + u'/'};
    RecordingTrash trash{journal};
    Fenetre window{{recent, temp, trash}};

    WindowFixture()
    {
        journal.status = [this] { return window.label1()->text(); };
    }
};

TEST(CleanerWindow, DesignedStateAndCaptions)
{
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
        f.window.Command1_Click();
        velmora::test::saveScreenshot(&w, velmora::test::screenshotName(QStringLiteral("sweepsys-done"), font));
        EXPECT_TRUE(velmora::test::captionsCutOff(&w).isEmpty()) << velmora::test::captionsCutOff(&w).join(", ").toStdString();
        EXPECT_EQ(velmora::test::windowNotFitting(&w, font.screen), QString());
    }
}

TEST(CleanerWindow, RunShowsTheRunningTextDuringEachOperationAndEndsWithTermine)
{
    WindowFixture f;
    f.window.show();
    f.window.check2()->setChecked(false);
    QTest::mouseClick(f.window.command1(), Qt::LeftButton);
    const QString shownRunning = "Nettoyage en cours...\nVeuillez patienter...";
    EXPECT_EQ(f.journal.calls, QStringList({"recent: " + shownRunning, "trash: " + shownRunning}));
    EXPECT_EQ(f.window.statusText(), statusDone());
    EXPECT_EQ(f.window.label1()->text(), "Nettoyage en cours...\nVeuillez patienter...\nTerminé.");
    EXPECT_FALSE(f.window.check2()->isChecked()) << "the boxes keep their state";
    EXPECT_TRUE(f.window.check1()->isChecked());

    f.journal.calls.clear();
    QTest::mouseClick(f.window.command1(), Qt::LeftButton);
    EXPECT_EQ(f.journal.calls.size(), 2) << "the run can be started again";
}

TEST(CleanerWindow, EnterPressesTheButtonThatHasTheFocusAndNothingElse)
{
    EnterPressesButtons::install(); // as every program does at start
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        SCOPED_TRACE(key);
        WindowFixture f;
        f.window.show();
        f.window.check1()->setFocus();
        QTest::keyClick(f.window.check1(), Qt::Key(key));
        EXPECT_TRUE(f.journal.calls.isEmpty()) << "Enter on a check box starts nothing";
        EXPECT_TRUE(f.window.check1()->isChecked());
        f.window.command1()->setFocus();
        QTest::keyClick(f.window.command1(), Qt::Key(key));
        EXPECT_EQ(f.journal.calls.size(), 3);
        f.window.command2()->setFocus();
        QTest::keyClick(f.window.command2(), Qt::Key(key));
        EXPECT_FALSE(f.window.isVisible());
    }
}

TEST(CleanerWindow, NothingTickedChangesNothing)
{
    WindowFixture f;
    f.window.show();
    for (QCheckBox *box : {f.window.check1(), f.window.check2(), f.window.check3()})
        box->setChecked(false);
    QTest::mouseClick(f.window.command1(), Qt::LeftButton);
    EXPECT_TRUE(f.journal.calls.isEmpty());
    EXPECT_EQ(f.window.statusText(), statusAtStart());
}

TEST(CleanerWindow, ClickDuringARunIsIgnoredAndFermerCloses)
{
    WindowFixture f;
    f.window.show();
    f.recent.onClear = [&] { f.window.command1()->click(); };
    f.window.command1()->click();
    EXPECT_EQ(f.journal.calls.size(), 3) << f.journal.calls.join(" | ").toStdString();
    f.window.command2()->click();
    EXPECT_FALSE(f.window.isVisible());
}

} // namespace
