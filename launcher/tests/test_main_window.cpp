// The launcher's main window: start-up outcomes, the launch rule, failed launches, the menus and
// the resize rule, with scripted message boxes, process starts and desktop.
#include "DesktopServices.h"
#include "FileFixtures.h"
#include "Kestrel5.h"
#include "LauncherFixture.h"
#include "ProcessRunner.h"
#include "ScriptedSeams.h"
#include "SplashWindow.h"
#include "Twips.h"
#include "WidgetChecks.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

using namespace velmora;
using namespace velmora::launcher;
using velmora::launcher::test::LauncherFolder;
using velmora::test::ScriptedDesktopServices;
using velmora::test::ScriptedMessageBoxes;
using velmora::test::ScriptedProcessRunner;

namespace {

// Advice ends every start-up error message: three line breaks, then the reinstall sentence.
const QString Advice = QStringLiteral("\r\n\r\n\r\nVeuillez désinstaller, puis réinstaller Velmora Kestrel pour "
                                      "résoudre le problème.");

// The scripted seams are shared by every window a test opens, so what they record builds up across
// windows until the test clears it.
class MainWindowTest : public ::testing::Test
{
protected:
    // Builds a window on the scripted seams, with the About box replaced by a counter so that no
    // modal box blocks the test, then loads it and checks the outcome. The window is shown only
    // when it loaded, and it is returned either way so that a failed start can still be inspected.
    std::unique_ptr<Kestrel5> open(const LauncherFolder &folder, bool expectLoaded = true)
    {
        auto window = std::make_unique<Kestrel5>(folder.root(), Kestrel5::Services{messages, processes, desktop});
        window->showAboutBox = [this] { ++aboutBoxes; };
        const bool loaded = window->load();
        EXPECT_EQ(loaded, expectLoaded);
        if (loaded)
            window->show();
        return window;
    }

    // Sorted, the three items are Compte courant, DxDiagRun and WinverRun. WinverRun is copied
    // from a program without an icon, so one item gets the blank picture.
    static LauncherFolder threeModules(const char *name)
    {
        LauncherFolder folder(name);
        folder.addModule("Compte courant.exe");
        folder.addModule("DxDiagRun.exe");
        folder.addModule("WinverRun.exe", false);
        return folder;
    }

    ScriptedMessageBoxes messages;
    ScriptedProcessRunner processes;
    ScriptedDesktopServices desktop;
    int aboutBoxes = 0;
};

TEST_F(MainWindowTest, StartupOutcomes)
{
    // Each case prepares a folder and names the one message load() must show before it refuses to
    // open.
    struct Case
    {
        const char *name;
        std::function<void(const LauncherFolder &)> prepare;
        QString message;
    } cases[] = {
        {"no Modules folder", [](const LauncherFolder &) {},
         "Erreur :\r\n\r\nImpossible de trouver le répertoire contenant les modules." + Advice},
        {"empty Modules folder", [](const LauncherFolder &f) { f.makeModulesFolder(); },
         "Erreur :\r\n\r\nAucun module n'a été trouvé." + Advice},
        {"only other files",
         [](const LauncherFolder &f) {
             f.addFile("lisezmoi.txt");
             f.addFile("setup.EXE.old");
             // A folder whose name ends in .exe is not a module, so this folder still counts as
             // having none.
             QDir().mkpath(f.modules() + "/dossier.exe");
         },
         "Erreur :\r\n\r\nAucun module n'a été trouvé." + Advice},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The record is cleared for each case, because the fixture's seams outlive every window.
        messages.shown.clear();
        // Each case gets its own folder, named after the case with blanks replaced by underscores.
        LauncherFolder folder(QString::fromUtf8(c.name).replace(' ', '_'));
        c.prepare(folder);
        auto window = open(folder, false);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, c.message);
        EXPECT_EQ(messages.shown[0].caption, "Velmora Kestrel");
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->splash(), nullptr) << "no splash is left behind";
        // No top-level window may be visible, which also catches a splash left open by a failed
        // start.
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, OpensWithFirstItemSelectedInLargeIcons)
{
    const LauncherFolder folder = threeModules("opens");
    bool splashSeen = false;
    QTimer probe;
    // The same zero-interval probe as in the splash tests catches the splash while load() runs.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "SplashWindow" && w->isVisible())
                splashSeen = true;
    });
    probe.start(0);
    auto window = open(folder);
    probe.stop();
    EXPECT_TRUE(splashSeen) << "the splash is shown while the catalogue is built";
    EXPECT_EQ(window->splash(), nullptr) << "and closed afterwards";
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(window->windowTitle(), "Velmora Kestrel");
    EXPECT_EQ(window->listView()->count(), 3);
    EXPECT_EQ(window->listView()->itemText(0), "Compte courant");
    EXPECT_EQ(window->listView()->selectedRow(), 0);
    EXPECT_EQ(window->listView()->mode(), ModuleListView::LargeIcons);
    EXPECT_TRUE(window->action("miIcons")->isChecked());
    // Before any event, the launch rule has seen no button (0) and no item click.
    EXPECT_EQ(window->lastMouseButton(), 0);
    EXPECT_FALSE(window->itemClicked());
    // The client area starts at its designed size of 9480 by 6390 twips.
    EXPECT_EQ(window->client()->size(), twipsSize(9480, 6390));
}

// Raw events played straight into the window's handlers, in the order the list view reports them.
enum Event { ItemClickLeft, ItemClickRight, LeftRelease, RightRelease, MiddleRelease, DoubleClick, Enter };

TEST_F(MainWindowTest, LaunchRule)
{
    const LauncherFolder folder = threeModules("rule");
    auto window = open(folder);
    // Mouse buttons are passed as 1 for left, 2 for right and 4 for middle, and Enter as character
    // code 13. A right release pops up the view menu, so the menu is hidden each time to leave the
    // next event free.
    auto play = [&](Event e) {
        switch (e) {
        case ItemClickLeft:
            window->ListView_ItemClick();
            window->ListView_MouseUp(1, Qt::NoModifier, {});
            break;
        case ItemClickRight:
            window->ListView_ItemClick();
            window->ListView_MouseUp(2, Qt::NoModifier, {});
            window->viewMenu()->hide();
            break;
        case LeftRelease:
            window->ListView_MouseUp(1, Qt::NoModifier, {});
            break;
        case RightRelease:
            window->ListView_MouseUp(2, Qt::NoModifier, {});
            window->viewMenu()->hide();
            break;
        case MiddleRelease:
            window->ListView_MouseUp(4, Qt::NoModifier, {});
            break;
        case DoubleClick:
            window->ListView_DblClick();
            break;
        case Enter:
            window->ListView_KeyPress(13);
            break;
        }
    };
    struct Case
    {
        const char *name;
        QList<Event> events;
        int launches;
    } cases[] = {
        {"double click before any click", {DoubleClick}, 0},
        {"left click then double click", {ItemClickLeft, DoubleClick}, 1},
        {"Enter without the mouse", {Enter}, 1},
        {"Enter twice", {Enter, Enter}, 2},
        {"second double click needs a new click", {ItemClickLeft, DoubleClick, DoubleClick}, 1},
        {"release on the empty area after a launch", {ItemClickLeft, DoubleClick, LeftRelease, DoubleClick}, 1},
        {"two full double clicks", {ItemClickLeft, DoubleClick, ItemClickLeft, DoubleClick}, 2},
        {"right-button double click", {ItemClickRight, DoubleClick}, 0},
        {"right release after the click", {ItemClickLeft, RightRelease, DoubleClick}, 0},
        {"middle button", {ItemClickLeft, MiddleRelease, DoubleClick}, 0},
        {"left release without item click", {LeftRelease, DoubleClick}, 0},
        {"other keys do nothing", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, so no click state carries over from the case before.
        window.reset();
        window = open(folder);
        processes.calls.clear();
        for (Event e : c.events)
            play(e);
        // An ordinary key after every case must launch nothing; the case with no events tests this
        // alone.
        window->ListView_KeyPress('a');
        EXPECT_EQ(processes.calls.size(), c.launches);
        // After a double click, the state is back to the right button (2) with no item click,
        // whether or not anything was launched.
        if (!c.events.isEmpty() && c.events.last() == DoubleClick) {
            EXPECT_EQ(window->lastMouseButton(), 2);
            EXPECT_FALSE(window->itemClicked());
        }
    }
    processes.calls.clear();
    play(ItemClickLeft);
    play(DoubleClick);
    ASSERT_EQ(processes.calls.size(), 1);
    // The command line is the Modules folder path and the file name joined as they are, blanks
    // included and unquoted. The launch does not wait and asks for window style 1.
    EXPECT_EQ(processes.calls[0].commandLine, folder.root() + "/Modules/Compte courant.exe");
    EXPECT_FALSE(processes.calls[0].waitFlag);
    EXPECT_EQ(processes.calls[0].windowStyle, 1);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(window->isVisible()) << "the launcher stays open after a launch";
}

TEST_F(MainWindowTest, RealMouseAndKeyEventsFollowTheRule)
{
    const LauncherFolder folder = threeModules("mouse");
    auto window = open(folder);
    for (const char *action : {"miIcons", "miSmallIcons", "miList", "miDetails"}) {
        SCOPED_TRACE(action);
        // Each mode shows its own view, so the rule is checked through the real viewport of each.
        window->action(action)->trigger();
        QAbstractItemView *view = window->listView()->currentView();
        // The centre of the second item's cell, DxDiagRun, in the current view's coordinates.
        const QPoint second = view->visualRect(view->model()->index(1, 0)).center();
        processes.calls.clear();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second);
        ASSERT_EQ(processes.calls.size(), 1);
        EXPECT_EQ(processes.calls[0].commandLine, folder.root() + "/Modules/DxDiagRun.exe");
        // Module launches set exactPath.
        EXPECT_TRUE(processes.calls[0].exactPath);

        // A right-button double click starts nothing.
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, second);
        // The right-button click pops up the view menu; hiding it keeps the menu from taking the
        // events that follow.
        window->viewMenu()->hide();
        QTest::mouseDClick(view->viewport(), Qt::RightButton, {}, second);
        window->viewMenu()->hide();
        EXPECT_EQ(processes.calls.size(), 1);

        // Enter starts the item chosen by a single click, then the one the arrow keys moved to.
        const QPoint first = view->visualRect(view->model()->index(0, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first);
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_EQ(processes.calls.size(), 2);
        EXPECT_EQ(processes.calls[1].commandLine, folder.root() + "/Modules/Compte courant.exe");
        QTest::keyClick(view, Qt::Key_End);
        // Key_End moves to the last item, WinverRun, and the keypad Enter key launches it just as
        // Return did.
        QTest::keyClick(view, Qt::Key_Enter);
        ASSERT_EQ(processes.calls.size(), 3);
        EXPECT_EQ(processes.calls[2].commandLine, folder.root() + "/Modules/WinverRun.exe");
    }
}

TEST_F(MainWindowTest, EveryNameFitsItsCellInTheSmallIconAndListViews)
{
    // Eight modules, with names from one letter to a long name with blanks, so the cell width
    // depends on the widest name.
    LauncherFolder folder("names");
    for (const char *name : {"CleanMgrRun.exe", "ClockPanelRun.exe", "ControlPanelRun.exe", "DisplayPanelRun.exe",
                             "MemGauge.exe", "SystemPanelRun.exe", "Un module au nom très long.exe", "X.exe"})
        folder.addModule(QString::fromUtf8(name));
    auto window = open(folder);
    window->resize(900, 500);
    const auto expectEveryNameFits = [&] {
        // Mode and font changes lay out the view later, so pending events are processed before the
        // widths are measured.
        QCoreApplication::processEvents();
        auto *view = qobject_cast<QListView *>(window->listView()->currentView());
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->model()->rowCount(), 8);
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            const QString text = index.data().toString();
            // A cell must be at least the icon width plus the advance of its text.
            const int needed = view->iconSize().width() + view->fontMetrics().horizontalAdvance(text);
            EXPECT_GE(view->visualRect(index).width(), needed) << text.toStdString();
        }
    };
    for (const char *action : {"miSmallIcons", "miList"}) {
        SCOPED_TRACE(action);
        window->action(action)->trigger();
        expectEveryNameFits();
    }
    {
        SCOPED_TRACE("a larger font while the list mode shows");
        QFont larger = window->font();
        // Doubling the font while the list mode shows checks that the cells widen after a font
        // change, not only after a mode change.
        larger.setPointSizeF(larger.pointSizeF() * 2);
        window->setFont(larger);
        expectEveryNameFits();
    }
    {
        SCOPED_TRACE("the catalogue rebuilt while the small-icon mode shows");
        window->action("miSmallIcons")->trigger();
        // A failing launch makes the window rebuild the catalogue, which refills the list while
        // the small-icon mode shows; the names must fit their cells again after it.
        processes.result = [](const QString &) { return false; };
        window->listView()->selectRow(0);
        window->ListView_KeyPress(13);
        ASSERT_EQ(messages.shown.size(), 1) << "a failed launch rebuilds the catalogue";
        expectEveryNameFits();
    }
}

TEST_F(MainWindowTest, FailedLaunchRebuildsTheCatalogue)
{
    LauncherFolder folder = threeModules("failed");
    auto window = open(folder);
    // The module was deleted after start-up.
    QFile::remove(folder.modules() + "/DxDiagRun.exe");
    // The scripted runner reports failure, as happens for the deleted module.
    processes.result = [](const QString &) { return false; };
    QString listAtMessage;
    // onShow runs while the message is up and records what row 1 shows at that moment.
    messages.onShow = [&](const MessageRequest &) { listAtMessage = window->listView()->itemText(1); };
    window->listView()->selectRow(1);
    window->ListView_KeyPress(13);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Erreur :\r\n\r\nImpossible d'exécuter le module.");
    EXPECT_EQ(messages.shown[0].caption, "Velmora Kestrel");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(listAtMessage, "DxDiagRun") << "the message comes before the rebuild";
    EXPECT_EQ(window->listView()->count(), 2);
    EXPECT_EQ(window->listView()->itemText(1), "WinverRun");
    // After the rebuild, the first item is selected and the click state is reset, as after a
    // double click.
    EXPECT_EQ(window->listView()->selectedRow(), 0);
    EXPECT_EQ(window->lastMouseButton(), 2);
    EXPECT_FALSE(window->itemClicked());

    // When the whole folder has gone, the list stays empty and nothing more is said.
    QDir(folder.modules()).removeRecursively();
    window->ListView_KeyPress(13);
    // Only the launch error is added; the empty rebuild shows no start-up message of its own.
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(window->listView()->count(), 0);
    window->ListView_KeyPress(13);
    EXPECT_EQ(messages.shown.size(), 2) << "an empty list launches nothing";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, PlantedProgramsNeverStartInsteadOfTheSuitesOwn)
{
    // In a suite folder whose path holds blanks, programs planted at shorter prefixes of the
    // module's and the update program's paths; the module cannot run and the update program is
    // missing, so both commands take their failure path with the real process runner.
    LauncherFolder folder("Velmora Kestrel Essai");
    // Any planted script that runs appends its own path to this marker file, one level above the
    // suite folder.
    const QString marker = folder.root() + "/../planted-ran";
    QFile::remove(marker);
    const auto plant = [&](const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes $0 to the marker, whose path is put in single quotes.
        file.write(QStringLiteral("#!/bin/sh\necho \"$0\" >> '%1'\n").arg(marker).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // Velmora is the path of the update program in the suite folder, cut at its first blank.
    plant(folder.root() + "/../Velmora");
    const QString module = folder.addModule("Sans droit.exe", false);
    // Without execute permission the module cannot run, so the real runner fails on it.
    QFile::setPermissions(module, QFile::ReadOwner | QFile::WriteOwner);
    // Sans is the module's path cut at its first blank.
    plant(folder.modules() + "/Sans");

    // The real process runner replaces the scripted one, so both command lines reach the system.
    SystemProcessRunner system;
    Kestrel5 window(folder.root(), Kestrel5::Services{messages, system, desktop});
    window.showAboutBox = [] {};
    ASSERT_TRUE(window.load());
    window.show();
    ASSERT_EQ(window.listView()->itemText(0), "Sans droit");
    window.ListView_KeyPress(13);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Erreur :\r\n\r\nImpossible d'exécuter le module.");

    window.action("Update")->trigger();
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].text,
              "Erreur :\r\n\r\nImpossible d'exécuter le système de mise à jour automatique par Internet.");
    EXPECT_TRUE(window.isVisible());
    // The wait leaves time for any started process to write the marker before the test checks that
    // the marker is absent.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(marker)) << "a planted program ran";
}

TEST_F(MainWindowTest, NoSelectionLaunchesNothing)
{
    const LauncherFolder folder = threeModules("noselection");
    auto window = open(folder);
    // Clearing the selection in the current view empties the one selection both views share.
    window->listView()->currentView()->selectionModel()->clearSelection();
    window->ListView_KeyPress(13);
    EXPECT_TRUE(processes.calls.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
    // Enter still resets the click state to the right button, even with nothing selected.
    EXPECT_EQ(window->lastMouseButton(), 2);
}

TEST_F(MainWindowTest, UpdateWebSiteAboutAndQuit)
{
    const LauncherFolder folder = threeModules("commands");
    {
        auto window = open(folder);
        // With failure scripted, the update command shows its error and the launcher stays open.
        processes.result = [](const QString &) { return false; };
        window->action("Update")->trigger();
        ASSERT_EQ(processes.calls.size(), 1);
        // The update program is looked for in the launcher folder itself, not in Modules.
        EXPECT_EQ(processes.calls[0].commandLine, folder.root() + "/Velmora Skyloft.exe");
        EXPECT_FALSE(processes.calls[0].waitFlag);
        EXPECT_EQ(processes.calls[0].windowStyle, 1);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text,
                  "Erreur :\r\n\r\nImpossible d'exécuter le système de mise à jour automatique par Internet.");
        EXPECT_EQ(messages.shown[0].caption, "Velmora Kestrel");
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
        EXPECT_TRUE(window->isVisible());

        processes.result = [](const QString &) { return true; };
        window->action("Update")->trigger();
        EXPECT_FALSE(window->isVisible()) << "a started update closes the launcher";
        EXPECT_EQ(messages.shown.size(), 1);
    }
    {
        auto window = open(folder);
        // desktop.addresses records each address asked for, and desktop.result decides whether
        // opening succeeds.
        desktop.result = false;
        window->action("GoOnOfficialWebSite")->trigger();
        EXPECT_EQ(desktop.addresses, QStringList({"https://www.velmora.example/kestrel/"}));
        // The index is 1 because the shared record still holds the update error from the first
        // window.
        ASSERT_EQ(messages.shown.size(), 2) << "a web site that does not open is said";
        EXPECT_EQ(messages.shown[1].text, "Erreur :\r\n\r\nImpossible d'ouvrir l'adresse "
                                          "\"https://www.velmora.example/kestrel/\" dans le navigateur Web.");
        desktop.result = true;
        window->action("GoOnOfficialWebSite")->trigger();
        EXPECT_EQ(messages.shown.size(), 2);
        window->action("HelpAbout")->trigger();
        // HelpAbout calls the showAboutBox hook that open() replaced with a counter, so no modal
        // box appears.
        EXPECT_EQ(aboutBoxes, 1);
        window->action("Quit")->trigger();
        EXPECT_FALSE(window->isVisible());
    }
}

// The web-site command through the real openers: with none on PATH, or an xdg-open that finds no
// browser, the launcher says so in its error form; an xdg-open that opens leaves nothing to say.
TEST_F(MainWindowTest, AWebSiteThatDoesNotOpenIsSaid)
{
    const LauncherFolder folder = threeModules("website");
    using Opener = velmora::test::OpenerOnPath;
    for (const Opener::Kind kind : {Opener::None, Opener::Failing, Opener::Opening}) {
        SCOPED_TRACE(Opener::name(kind));
        // For each kind, an opener of that kind is set up in a bin folder beside the suite folder,
        // for the lifetime of opener.
        const Opener opener(folder.root() + "/../bin", kind);
        // A new message record for each kind, so every check starts from zero.
        ScriptedMessageBoxes shown;
        SystemDesktopServices system;
        // Processes stay scripted; only the desktop services are the real ones.
        Kestrel5 window(folder.root(), Kestrel5::Services{shown, processes, system});
        window.showAboutBox = [] {};
        ASSERT_TRUE(window.load());
        window.show();
        window.action("GoOnOfficialWebSite")->trigger();
        if (kind == Opener::Opening) {
            EXPECT_TRUE(shown.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(shown.shown.size(), 1);
        EXPECT_EQ(shown.shown[0].text, "Erreur :\r\n\r\nImpossible d'ouvrir l'adresse "
                                       "\"https://www.velmora.example/kestrel/\" dans le navigateur Web.");
        EXPECT_EQ(shown.shown[0].caption, "Velmora Kestrel");
        EXPECT_EQ(shown.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(shown.shown[0].buttons, MessageButtons::Ok);
        EXPECT_TRUE(window.isVisible());
    }
}

TEST_F(MainWindowTest, MenusAndViewModes)
{
    const LauncherFolder folder = threeModules("views");
    auto window = open(folder);
    // The window is activated and waited for before access keys are tried on its menus.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(velmora::test::menusNotOpenedByTheirAccessKey(window.get()), QStringList());
    QStringList menus;
    for (QAction *menu : window->menuBar()->actions()) {
        QStringList items;
        for (QAction *item : menu->menu()->actions())
            items.append(item->isSeparator() ? "-" : item->text());
        // Each menu is written as its title followed by its items in brackets, with a dash for a
        // separator, so one list compares the whole menu bar.
        menus.append(menu->text() + " [" + items.join(" | ") + "]");
    }
    EXPECT_EQ(menus, QStringList({"&Fichier [&Quitter]",
                                  "&Affichage [&Icônes | &Petites icônes | &Liste | &Détails]",
                                  "&Aide [&Accéder au site Web officiel... | &Mettre Velmora Kestrel à jour... | - | "
                                  "&Aide à propos de...]"}));

    const char *items[] = {"miIcons", "miSmallIcons", "miList", "miDetails"};
    // The modes come in a mixed order with one repeat, and after every change exactly one item may
    // be ticked.
    for (int mode : {3, 1, 2, 0, 2}) {
        SCOPED_TRACE(mode);
        window->action(items[mode])->trigger();
        // mode() is compared with the int because the Mode values equal the items' indices in the
        // array.
        EXPECT_EQ(window->listView()->mode(), mode);
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(window->action(items[other])->isChecked(), other == mode) << items[other];
    }
    window->action("miDetails")->trigger();
    // After the details mode has been shown, its tree is a child of the list view.
    auto *header = window->listView()->findChild<QTreeView *>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->model()->headerData(0, Qt::Horizontal).toString(), "Module");
    EXPECT_EQ(header->model()->headerData(1, Qt::Horizontal).toString(), "Date de dernière modification");

    // A right-button release opens the view menu, with the check mark on the current mode.
    QAbstractItemView *view = window->listView()->currentView();
    // A right click opens the view menu with the tick on details and records button 2. A left
    // click after the menu is hidden leaves it closed and records 1.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(window->viewMenu()->isVisible());
    EXPECT_TRUE(window->action("miDetails")->isChecked());
    EXPECT_EQ(window->lastMouseButton(), 2);
    window->viewMenu()->hide();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(window->viewMenu()->isVisible());
    EXPECT_EQ(window->lastMouseButton(), 1);
}

TEST_F(MainWindowTest, ResizeKeepsMarginsAndSplitsColumns)
{
    const LauncherFolder folder = threeModules("resize");
    auto window = open(folder);
    // The last two sizes are smaller than the margins, so every width and height below is clamped
    // at 0.
    for (QSize client : {QSize(632, 426), QSize(900, 700), QSize(401, 333), QSize(30, 20), QSize(1, 1)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(client.width()).arg(client.height()).toStdString());
        window->client()->resize(client);
        const double w = pixelsToTwips(client.width());
        const double h = pixelsToTwips(client.height());
        // The frame sits 113 and 125 twips from the corner and is 250 twips narrower and shorter
        // than the client.
        EXPECT_EQ(window->frame()->geometry(),
                  QRect(twips(113), twips(125), qMax(0, twips(w - 250)), qMax(0, twips(h - 250))));
        // The list view starts at 240, 360 twips and is 500 twips narrower and 625 twips shorter
        // than the client.
        EXPECT_EQ(window->listView()->geometry(),
                  QRect(twips(240), twips(360), qMax(0, twips(w - 500)), qMax(0, twips(h - 625))));
        // Each column gets half the list width less 350 twips. If a pixel is 15 twips, a 632-pixel
        // client is 9480 twips wide, and each column is (9480 - 500) / 2 - 350 = 4140 twips.
        const int column = qMax(0, twips((w - 500) / 2 - 350));
        EXPECT_EQ(window->listView()->columnWidth(0), column);
        EXPECT_EQ(window->listView()->columnWidth(1), column);
    }
    window->client()->resize(twipsSize(9480, 6390));
    // For a 9480 by 6390 twips client, the frame is 9230 by 6140 twips, 250 less each way.
    EXPECT_EQ(window->frame()->geometry(), twipsRect(113, 125, 9230, 6140));
}

} // namespace
