// DriveOpen: the drive list and where it starts, the choice of the file manager, the start of a
// real process without a shell, and the window (its controls, "&Ok" twice, silent failures, the list
// read again on drop-down, every caption whole).
#include "EnterPressesButtons.h"
#include "Fenetre.h"
#include "FileManagerStart.h"
#include "ScratchEnvironment.h"
#include "Twips.h"
#include "WidgetChecks.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::driveopen;

namespace {

// This stub serves a list the test can edit between calls and counts every read, so a test can
// check when the window rereads the drives.
class ListedDrives : public MountedDrives
{
public:
    QList<MountedDrive> drives() override
    {
        ++reads;
        return listed;
    }
    QList<MountedDrive> listed;
    int reads = 0;
};

class ScriptedStarter : public ProgramStarter
{
public:
    // Only names in installed are found, each at /usr/bin/<name>. Any other name gives an empty
    // path, which the code under test treats as not installed.
    QString findProgram(const QString &name) const override
    {
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        // Each attempt is recorded as the program and its arguments joined by '|', for example
        // "/usr/bin/dolphin|/mnt/a b". The start fails when the program's base name is in failing.
        started.append(program + u'|' + arguments.join(u'|'));
        return !failing.contains(program.section(u'/', -1));
    }
    QSet<QString> installed;
    QSet<QString> failing;
    QStringList started;
};

// The first drive has an empty second field, so its entry shows no brackets. The third has a
// non-ASCII mount point containing a blank.
const QList<MountedDrive> SomeDrives = {
    {"/", "", "ext4"},
    {"/home", "Maison", "ext4"},
    {"/media/marie/CLÉ USB", "CLÉ USB", "vfat"},
    {"/mnt/partage", "//serveur/partage", "cifs"},
};

TEST(DriveList, EntriesMountPointsAndTheStartingDrive)
{
    const DriveList list(SomeDrives);
    EXPECT_EQ(list.entries(), QStringList({"/", "/home [Maison]", "/media/marie/CLÉ USB [CLÉ USB]",
                                           "/mnt/partage [//serveur/partage]"}));
    EXPECT_EQ(list.mountPoint(2), "/media/marie/CLÉ USB");
    EXPECT_EQ(list.mountPoint(-1), "");
    EXPECT_EQ(list.mountPoint(4), "");
    EXPECT_EQ(list.indexOfMountPoint("/home"), 1);
    EXPECT_EQ(list.indexOfMountPoint("/homes"), -1);

    const struct
    {
        const char *folder;
        qsizetype start;
    } cases[] = {
        {"/home/marie/Documents", 1},
        {"/media/marie/CLÉ USB/photos", 2},
        {"/media/marie", 0},
        {"/usr/share", 0},
        {"", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(list.startIndex(QString::fromUtf8(c.folder)), c.start);
    }
    // A default-constructed list is empty, so it has no starting entry at all.
    EXPECT_EQ(DriveList().startIndex("/"), -1);
}

TEST(FileManagerStart, RunningDesktopFirstThenTheUsersChoice)
{
    const struct
    {
        const char *desktop;
        QStringList first;
    } cases[] = {
        {"", {"xdg-open", "nautilus"}},
        {"GNOME", {"nautilus", "xdg-open", "dolphin"}},
        {"ubuntu:GNOME", {"nautilus", "xdg-open"}},
        {"KDE", {"dolphin", "xdg-open", "nautilus"}},
        {"xfce", {"thunar", "xdg-open"}},
        {"X-Cinnamon", {"nemo", "xdg-open"}},
        {"LXQt", {"pcmanfm-qt", "xdg-open"}},
        {"Unknown", {"xdg-open", "nautilus"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.desktop);
        // A desktop value such as "ubuntu:GNOME" holds several names, and its GNOME part is
        // expected to pick nautilus. Unknown or empty values put xdg-open first.
        QStringList candidates = fileManagerCandidates(QString::fromUtf8(c.desktop));
        EXPECT_EQ(candidates.mid(0, c.first.size()), c.first);
        // removeDuplicates returns how many entries it removed, so 0 means every candidate appears
        // only once. pcmanfm must be present as a later fallback in every case.
        EXPECT_EQ(candidates.removeDuplicates(), 0);
        EXPECT_TRUE(candidates.contains("pcmanfm"));
    }
}

TEST(FileManagerStart, FirstFoundStartsAndAFailedStartGivesWay)
{
    const struct
    {
        const char *what;
        const char *desktop;
        QSet<QString> installed;
        QSet<QString> failing;
        QStringList started; // every attempt, in order
        bool opened;
    } cases[] = {
        {"desktop's own", "KDE", {"dolphin", "xdg-open"}, {}, {"/usr/bin/dolphin|/mnt/a b"}, true},
        {"user's choice when the desktop's is missing", "KDE", {"nautilus", "xdg-open"}, {}, {"/usr/bin/xdg-open|/mnt/a b"}, true},
        {"any file manager without xdg-open", "", {"caja"}, {}, {"/usr/bin/caja|/mnt/a b"}, true},
        {"failed start, next one", "GNOME", {"nautilus", "xdg-open"}, {"nautilus"},
         {"/usr/bin/nautilus|/mnt/a b", "/usr/bin/xdg-open|/mnt/a b"}, true},
        {"nothing installed", "GNOME", {}, {}, {}, false},
        {"everything fails", "", {"xdg-open", "thunar"}, {"xdg-open", "thunar"},
         {"/usr/bin/xdg-open|/mnt/a b", "/usr/bin/thunar|/mnt/a b"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedStarter starter;
        starter.installed = c.installed;
        starter.failing = c.failing;
        const auto opened = openInFileManager(starter, QString::fromUtf8(c.desktop), "/mnt/a b");
        EXPECT_EQ(starter.started, c.started);
        EXPECT_EQ(opened.has_value(), c.opened);
        if (opened) {
            EXPECT_EQ(opened->arguments, QStringList({"/mnt/a b"}));
        }
    }
    ScriptedStarter starter;
    starter.installed = {"xdg-open"};
    // Even with xdg-open installed, an empty mount point must start nothing and report no success.
    EXPECT_FALSE(openInFileManager(starter, "", ""));
    EXPECT_TRUE(starter.started.isEmpty()) << "no drive, no start";
}

// A stub file manager first on PATH records its arguments: the mount point arrives as one argument,
// blanks and shell characters untouched, and nothing is run through a shell.
TEST(FileManagerStart, RealStartHandsTheMountPointOverAsOneArgument)
{
    // The scratch folder is wiped first, so a record left by an earlier run cannot satisfy the
    // wait below.
    const QString root = velmora::test::scratchRoot() + "/drive-open-start";
    QDir(root).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(root + "/bin"));
    const QString record = root + "/arguments.txt";
    {
        QFile stub(root + "/bin/xdg-open");
        ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
        // The stub prints each argument it receives as <argument> on its own line. It writes to a
        // .part file and then renames it, so the record appears only once it is complete.
        stub.write("#!/bin/sh\nfor a in \"$@\"; do printf '<%s>\\n' \"$a\"; done > \"" + record.toUtf8() + ".part\"\n"
                   "mv \"" + record.toUtf8() + ".part\" \"" + record.toUtf8() + "\"\n");
        stub.close();
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    // The stub folder comes first on PATH, so the lookup finds it before any real xdg-open.
    qputenv("PATH", (root + "/bin:/usr/bin:/bin").toUtf8());
    // The mount point holds a blank, $(…) and backticks. Only a shell would run the touch or the
    // echo, so the pwned file must not appear.
    const QString mountPoint = "/media/marie/Clé $(touch " + root + "/pwned); echo `x`";

    SystemProgramStarter starter;
    const auto opened = openInFileManager(starter, "", mountPoint);
    // PATH is restored before the first ASSERT, which could otherwise return early and leave the
    // test PATH in place for later tests.
    qputenv("PATH", oldPath);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->program, root + "/bin/xdg-open");

    QElapsedTimer waited;
    waited.start();
    // The stub runs as a detached process, so the test polls for the record for up to ten seconds.
    while (!QFile::exists(record) && waited.elapsed() < 10000)
        QTest::qWait(10);
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Exactly one line is expected, with the whole mount point unchanged inside the brackets.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "<" + mountPoint + ">\n");
    EXPECT_FALSE(QFile::exists(root + "/pwned"));

    // A PATH naming a folder that does not exist finds no candidate, so nothing can start.
    qputenv("PATH", (root + "/empty").toUtf8());
    EXPECT_FALSE(openInFileManager(starter, "", "/"));
    qputenv("PATH", oldPath);
}

struct WindowFixture
{
    ListedDrives drives;
    ScriptedStarter starter;
    // Each fixture starts from the same four drives. Tests that add or remove drives change only
    // their own copy.
    WindowFixture() { drives.listed = SomeDrives; }
};

TEST(DriveOpenWindow, DesignedControls)
{
    WindowFixture f;
    Fenetre window({f.drives, f.starter}, "/home/marie", "GNOME");
    window.show();
    EXPECT_EQ(window.objectName(), "Fenetre");
    EXPECT_EQ(window.windowTitle(), "DriveOpen");
    EXPECT_EQ(window.size(), twipsSize(6225, 2475));
    // The flags set by the constructor must leave out the minimize and maximize buttons.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);

    const struct
    {
        const char *name;
        const char *text;
        QRect place;
    } controls[] = {
        {"Label2", "Sélectionnez le lecteur à explorer puis cliquez sur \"Ok\".", twipsRect(1080, 1680, 4095, 255)},
        {"Label1", "Lecteur :", twipsRect(1080, 1230, 735, 225)}, // one line of the suite font
        {"Drive1", "", twipsRect(1800, 1200, 2055, 315)},
        {"Command2", "&Ok", twipsRect(3960, 1200, 1215, 315)},
        {"Command1", "&Fermer", twipsRect(4920, 2040, 1215, 345)},
        {"Image1", "", twipsRect(0, 0, 6225, 1125)},
    };
    for (const auto &c : controls) {
        SCOPED_TRACE(c.name);
        auto *widget = window.findChild<QWidget *>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.place);
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
        }
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(c.text));
        }
    }
    EXPECT_TRUE(window.findChild<QLabel *>("Label2")->alignment() & Qt::AlignHCenter);
    auto *separator = window.findChild<QWidget *>("Image2");
    ASSERT_NE(separator, nullptr);
    // The separator must lie entirely between the Ok row and the Fermer button.
    EXPECT_LT(separator->geometry().bottom(), window.command1()->geometry().top());
    EXPECT_GT(separator->geometry().top(), window.command2()->geometry().bottom());
    EXPECT_EQ(window.drive1()->count(), 4);
    // The constructor gives the drive combo the focus, and the tab chain then leads to Ok.
    EXPECT_EQ(window.focusWidget(), window.drive1()) << "first in the tab order";
    EXPECT_EQ(window.drive1()->nextInFocusChain(), window.command2());
}

TEST(DriveOpenWindow, StartsOnTheDriveOfTheWorkingFolder)
{
    const struct
    {
        const char *folder;
        const char *entry;
    } cases[] = {
        {"/home/marie/Documents", "/home [Maison]"},
        {"/media/marie/CLÉ USB", "/media/marie/CLÉ USB [CLÉ USB]"},
        {"/tmp", "/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        WindowFixture f;
        Fenetre window({f.drives, f.starter}, QString::fromUtf8(c.folder), "");
        EXPECT_EQ(window.drive1()->currentText(), QString::fromUtf8(c.entry));
        // The tooltip must already hold the entry at start-up, which relies on fillDriveList
        // setting it explicitly.
        EXPECT_EQ(window.drive1()->toolTip(), QString::fromUtf8(c.entry));
    }
}

// The closed list keeps its designed width and may cut a long entry; the control still gives the
// whole entry as its tooltip and, to a screen reader, as its value,
// whichever entry is chosen.
TEST(DriveOpenWindow, ALongEntryIsWholeInTheTooltipAndTheAccessibleValue)
{
    WindowFixture f;
    f.drives.listed.append({"/media/root/Clé USB de Marie-Hélène Dupont", "Mes photos d'été 2005", "vfat"});
    Fenetre window({f.drives, f.starter}, "/media/root/Clé USB de Marie-Hélène Dupont/DCIM", "");
    window.show();
    const QString whole = "/media/root/Clé USB de Marie-Hélène Dupont [Mes photos d'été 2005]";
    QComboBox *drive = window.drive1();
    EXPECT_EQ(drive->geometry(), twipsRect(1800, 1200, 2055, 315));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(drive);
    ASSERT_NE(accessible, nullptr);
    // The index goes to the long entry, then the first, then back again, so every step is a real
    // change. Each step must update both the tooltip, through the currentTextChanged connection,
    // and the accessible value.
    for (int index : {drive->findText(whole), 0, drive->findText(whole)}) {
        ASSERT_GE(index, 0);
        drive->setCurrentIndex(index);
        EXPECT_EQ(drive->toolTip(), drive->itemText(index));
        EXPECT_EQ(accessible->text(QAccessible::Value), drive->itemText(index));
    }
    EXPECT_EQ(drive->currentText(), whole);
}

TEST(DriveOpenWindow, OkOpensTheChosenDriveEachTimeAndTheWindowStays)
{
    WindowFixture f;
    f.starter.installed = {"xdg-open", "nautilus"};
    Fenetre window({f.drives, f.starter}, "/home/marie", "GNOME");
    window.show();
    window.drive1()->setCurrentIndex(2);
    QTest::mouseClick(window.command2(), Qt::LeftButton);
    QTest::mouseClick(window.command2(), Qt::LeftButton);
    // Both clicks start the same program on the same drive. Nothing changes the selection or
    // closes the window between them.
    EXPECT_EQ(f.starter.started, QStringList({"/usr/bin/nautilus|/media/marie/CLÉ USB",
                                              "/usr/bin/nautilus|/media/marie/CLÉ USB"}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.drive1()->currentIndex(), 2);

    window.drive1()->setCurrentIndex(0);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Alt+O is the access key of "&Ok". The short wait lets the key event reach the button before
    // the count is checked.
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QTest::qWait(250);
    EXPECT_EQ(f.starter.started.size(), 3);
    // With the first entry selected, the third start gets "/" as its single argument.
    EXPECT_EQ(f.starter.started.last(), "/usr/bin/nautilus|/");
}

TEST(DriveOpenWindow, EnterPressesTheButtonThatHasTheFocus)
{
    // EnterPressesButtons is expected to make Return and Enter press the focused button. Here that
    // starts the file manager on Ok and closes the window on Fermer.
    EnterPressesButtons::install(); // as every program does at start
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        SCOPED_TRACE(key);
        WindowFixture f;
        f.starter.installed = {"xdg-open"};
        Fenetre window({f.drives, f.starter}, "/", "");
        window.show();
        window.command2()->setFocus();
        QTest::keyClick(window.command2(), Qt::Key(key));
        EXPECT_EQ(f.starter.started, QStringList({"/usr/bin/xdg-open|/"}));
        EXPECT_TRUE(window.isVisible());
        window.command1()->setFocus();
        QTest::keyClick(window.command1(), Qt::Key(key));
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(DriveOpenWindow, FailuresStaySilentAndTheWindowUsable)
{
    const struct
    {
        const char *what;
        QList<MountedDrive> drives;
        QSet<QString> installed;
        QSet<QString> failing;
    } cases[] = {
        {"no file manager", SomeDrives, {}, {}},
        {"file manager fails to start", SomeDrives, {"xdg-open"}, {"xdg-open"}},
        {"no drive could be read", {}, {"xdg-open"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ListedDrives drives;
        drives.listed = c.drives;
        ScriptedStarter starter;
        starter.installed = c.installed;
        starter.failing = c.failing;
        Fenetre window({drives, starter}, "/home", "");
        window.show();
        const int before = window.drive1()->currentIndex();
        QTest::mouseClick(window.command2(), Qt::LeftButton);
        // A silent failure means no modal dialog and no other visible top-level window. The window
        // must stay shown, enabled and on the same selection.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QWidget *shown : QApplication::topLevelWidgets())
            EXPECT_TRUE(shown == &window || !shown->isVisible()) << shown->objectName().toStdString();
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(window.drive1()->currentIndex(), before);
        if (c.drives.isEmpty()) {
            // With no drives the selection is empty, so the empty mount point starts no program.
            EXPECT_TRUE(starter.started.isEmpty());
        }
        QTest::mouseClick(window.command1(), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(DriveOpenWindow, DropDownReadsTheDrivesAgainAndKeepsTheChoice)
{
    WindowFixture f;
    Fenetre window({f.drives, f.starter}, "/", "");
    window.show();
    window.drive1()->setCurrentIndex(1);
    const int reads = f.drives.reads;

    // A medium plugged in meanwhile shows up; the chosen drive stays chosen.
    f.drives.listed.insert(2, {"/media/marie/DVD", "VACANCES", "iso9660"});
    window.drive1()->showPopup();
    // Opening the drop-down must cost exactly one more read through the beforePopup hook.
    EXPECT_EQ(f.drives.reads, reads + 1);
    EXPECT_EQ(window.drive1()->count(), 5);
    EXPECT_EQ(window.drive1()->itemText(2), "/media/marie/DVD [VACANCES]");
    EXPECT_EQ(window.drive1()->currentText(), "/home [Maison]");
    const QFontMetrics metrics(window.drive1()->view()->font());
    // The popup must be at least as wide as the longest entry, which fillDriveList ensures through
    // the view's minimum width.
    EXPECT_GE(window.drive1()->view()->minimumWidth(), metrics.horizontalAdvance("/mnt/partage [//serveur/partage]"));
    window.drive1()->hidePopup();

    // The chosen drive removed: the list falls back on the drive of the working folder.
    f.drives.listed.removeAt(1);
    window.refreshDrives();
    EXPECT_EQ(window.drive1()->currentText(), "/");
}

TEST(DriveOpenWindow, RenderedWithEveryCaptionWhole)
{
    // The test renders the window in every desktop font. For each font it saves a screenshot and
    // expects no cut captions, no accessible name differing from its caption, and a window that
    // fits that font's screen.
    for (const velmora::test::DesktopFont &font : velmora::test::desktopFonts()) {
        SCOPED_TRACE(font.name());
        const velmora::test::DesktopFontScope scope(font);
        WindowFixture f;
        Fenetre window({f.drives, f.starter}, "/media/marie/CLÉ USB", "");
        window.show();
        QTest::qWait(20);
        velmora::test::saveScreenshot(&window, velmora::test::screenshotName("driveopen", font));
        EXPECT_TRUE(velmora::test::captionsCutOff(&window).isEmpty())
            << velmora::test::captionsCutOff(&window).join(", ").toStdString();
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(&window), QStringList());
        EXPECT_EQ(velmora::test::windowNotFitting(&window, font.screen), QString());
    }
}

} // namespace
