// The About box and the splash window: their texts, keys and what a user sees of them.
#include "AboutBox.h"
#include "Kestrel5.h"
#include "LauncherFixture.h"
#include "ScriptedSeams.h"
#include "SplashWindow.h"
#include "Twips.h"
#include "WidgetChecks.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

using namespace velmora;
using namespace velmora::launcher;

namespace {

TEST(AboutBox, Texts)
{
    const AboutTexts texts = aboutTexts(1, 0, 0);
    EXPECT_EQ(texts.productName, "Velmora Kestrel for Microsoft® Windows® 95/98/Me/NT/2000/XP");
    EXPECT_EQ(texts.version, "Version : 1.0.0.0");
    EXPECT_EQ(aboutTexts(2, 3, 7).version, "Version : 2.3.0.7");

    const QString &d = texts.description;
    EXPECT_TRUE(d.startsWith("Licence d'utilisation :\r\nVelmora Kestrel ")) << "the licence sentence opens with the title";
    // The title must appear exactly twice in the description: once opening the licence sentence
    // and once in the acknowledgements sentence checked next.
    EXPECT_EQ(d.count("Velmora Kestrel"), 2);
    EXPECT_TRUE(d.contains("\r\nRemerciements :\r\nUn grand merci à tous ceux qui ont participé de près ou de loin à "
                           "l'élaboration de Velmora Kestrel.\r\n\r\nTesteurs : \r\n"));
    // section() takes what follows the testers heading and cuts it at the next CRLF, so testers
    // holds just that one line of names.
    const QString testers = d.section("Testeurs : \r\n", 1).section("\r\n", 0, 0);
    EXPECT_TRUE(testers.endsWith(", ...")) << testers.toStdString();
    EXPECT_TRUE(d.contains(", ...\r\n\r\nSystème de mise à jour automatique (Velmora Skyloft) :\r\n"));
    // The description ends on its last paragraph, with no trailing line break.
    EXPECT_FALSE(d.endsWith("\r\n"));
    EXPECT_EQ(texts.developer.count("\r\n"), 1) << "the notice has two lines";
}

TEST(AboutBox, WindowShowsTheTextsAndClosesOnEnterAndEscape)
{
    // A fresh box is built for each key, so the second key is tried on a shown window rather than
    // on one the first key already closed.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        Aideaproposde box;
        box.show();
        EXPECT_EQ(box.windowTitle(), "Aide à propos de...");
        EXPECT_EQ(box.size(), twipsSize(6225, 5715));
        EXPECT_EQ(box.version()->text(), "Version : 1.0.0.0");
        EXPECT_TRUE(box.nom()->font().bold());
        EXPECT_EQ(box.ok()->text(), "&Ok");
        EXPECT_EQ(box.findChild<QWidget *>("Image1")->toolTip(),
                  "Velmora Kestrel (https://www.velmora.example/kestrel/)");
        EXPECT_EQ(box.findChild<QWidget *>("Icône")->toolTip(), "Velmora Logo");
        // aboutTexts separates lines with CRLF, but the label on screen must hold no carriage
        // return.
        EXPECT_FALSE(box.description()->text().contains('\r'));
        QTest::keyClick(&box, Qt::Key(key));
        EXPECT_FALSE(box.isVisible()) << key;
    }
}

TEST(Splash, LabelAndPlace)
{
    SplashWindow splash;
    EXPECT_EQ(splash.label()->text(), "Chargement en cours...   Veuillez patienter...");
    EXPECT_EQ(splash.size(), twipsSize(9510, 3825));
    const QRect designed = twipsRect(6360, 3600, 3135, 255);
    // Only the right edge, the top and the height are pinned to the designed twips rectangle. The
    // width is checked only as a minimum, because the constructor widens the label leftwards when
    // the font needs more room for the text.
    EXPECT_EQ(splash.label()->geometry().right(), designed.right());
    EXPECT_EQ(splash.label()->geometry().top(), designed.top());
    EXPECT_EQ(splash.label()->height(), designed.height());
    EXPECT_GE(splash.label()->width(), designed.width());
    EXPECT_TRUE(splash.label()->alignment() & Qt::AlignRight);
    EXPECT_TRUE(splash.windowTitle().isEmpty());
}

// The splash and the About box name the launcher's window as their transient parent, so that a
// desktop that places windows itself puts them over it; the About box still has no owner.
TEST(LauncherWindows, SplashAndAboutBoxHaveTheMainWindowAsTransientParent)
{
    velmora::test::ScriptedMessageBoxes messages;
    velmora::test::ScriptedProcessRunner processes;
    velmora::test::ScriptedDesktopServices desktop;
    launcher::test::LauncherFolder folder("transient");
    folder.addModule("Compte courant.exe");
    // One module is enough for load() to succeed, which shows the splash and then closes it.
    Kestrel5 window(folder.root(), {messages, processes, desktop});

    bool splashSeen = false;
    QWindow *splashParent = nullptr;
    // A zero-interval timer fires whenever load() lets the event loop run, so it can catch the
    // splash while it is visible. The windowHandle() test skips the splash before it has a native
    // window.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "SplashWindow" && w->isVisible() && w->windowHandle()) {
                splashSeen = true;
                splashParent = w->windowHandle()->transientParent();
            }
    });
    probe.start(0);
    // The probe is stopped as soon as load() returns, so it only records what happened during
    // loading.
    ASSERT_TRUE(window.load());
    probe.stop();
    window.show();
    ASSERT_TRUE(splashSeen);
    // The splash's recorded transient parent is compared with this native window of the main
    // window.
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(splashParent, window.windowHandle());

    // The About box as the menu item shows it, modally.
    QString title;
    QWindow *aboutParent = nullptr;
    // aboutOwner starts non-null, so the owner check fails unless the closer really ran and read
    // the box's parent.
    QWidget *aboutOwner = &window;
    QTimer closer;
    // The About box runs modally inside trigger(), so this 10 ms timer fires in its local event
    // loop. On the first modal widget it finds, it stops itself, records the title, transient
    // parent and owner, then presses Escape so that trigger() can return.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        closer.stop();
        title = box->windowTitle();
        aboutParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        aboutOwner = box->parentWidget();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    closer.start(10);
    window.action("HelpAbout")->trigger();
    EXPECT_EQ(title, "Aide à propos de...");
    EXPECT_EQ(aboutParent, window.windowHandle());
    EXPECT_EQ(aboutOwner, nullptr) << "the About box is shown without an owner";
    // After Escape no modal window is left active.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Every window of the launcher rendered to PNG, and no caption cut off by its control, at every
// desktop font size.
TEST(LauncherWindows, RenderedWithEveryCaptionWhole)
{
    velmora::test::ScriptedMessageBoxes messages;
    velmora::test::ScriptedProcessRunner processes;
    velmora::test::ScriptedDesktopServices desktop;
    launcher::test::LauncherFolder folder("render");
    folder.makeModulesFolder();
    // Nine built modules with icons, plus one program without an icon, fill the catalogue; the
    // copy results are not checked.
    for (const char *name : {"SoundPanelRun", "DisplayPanelRun", "DxDiagRun", "ClockPanelRun", "ControlPanelRun",
                             "WinverRun", "ExplorerRun", "SystemPanelRun", "CleanMgrRun"})
        QFile::copy(QStringLiteral(VELMORA_MODULES_DIR "/") + name + ".exe", folder.modules() + "/" + name + ".exe");
    folder.addModule("Compte courant.exe", false);

    // Each pass builds a new launcher under one desktop font, which is kept for the lifetime of
    // scope, so every window is measured at that font.
    for (const velmora::test::DesktopFont &font : velmora::test::desktopFonts()) {
        SCOPED_TRACE(font.name());
        const velmora::test::DesktopFontScope scope(font);
        Kestrel5 window(folder.root(), {messages, processes, desktop});
        ASSERT_TRUE(window.load());
        window.show();
        // The short waits let layout finish, after show() and after each mode change, before each
        // screenshot.
        QTest::qWait(20);
        const char *modes[] = {"miIcons", "miSmallIcons", "miList", "miDetails"};
        for (const char *mode : modes) {
            window.action(mode)->trigger();
            QTest::qWait(10);
            velmora::test::saveScreenshot(&window, velmora::test::screenshotName(QStringLiteral("launcher-") + mode, font));
        }
        // captionsCutOff lists every caption that its control cuts off; on failure the joined list
        // is printed.
        EXPECT_TRUE(velmora::test::captionsCutOff(&window).isEmpty()) << velmora::test::captionsCutOff(&window).join(", ").toStdString();
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(&window), QStringList());
        // The details columns hold the longest date and module name.
        auto *details = window.findChild<QTreeView *>();
        const QFontMetrics metrics(details->font());
        // Column 1 holds the date. It must fit both the header text and the longest date form
        // (day, month, year and time), each with 8 pixels to spare.
        EXPECT_GE(details->columnWidth(1), metrics.horizontalAdvance("Date de dernière modification") + 8);
        EXPECT_GE(details->columnWidth(1), metrics.horizontalAdvance("25/03/2005 14:07:52") + 8);

        Aideaproposde about;
        about.show();
        velmora::test::saveScreenshot(&about, velmora::test::screenshotName("launcher-about", font));
        EXPECT_TRUE(velmora::test::captionsCutOff(&about).isEmpty()) << velmora::test::captionsCutOff(&about).join(", ").toStdString();
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(&about), QStringList());

        SplashWindow splash;
        splash.show();
        velmora::test::saveScreenshot(&splash, velmora::test::screenshotName("launcher-splash", font));
        EXPECT_TRUE(velmora::test::captionsCutOff(&splash).isEmpty()) << velmora::test::captionsCutOff(&splash).join(", ").toStdString();
        // Each of the three windows must fit on the screen that comes with this desktop font.
        EXPECT_EQ(velmora::test::windowNotFitting(&window, font.screen), QString());
        EXPECT_EQ(velmora::test::windowNotFitting(&about, font.screen), QString());
        EXPECT_EQ(velmora::test::windowNotFitting(&splash, font.screen), QString());
    }
}

} // namespace
