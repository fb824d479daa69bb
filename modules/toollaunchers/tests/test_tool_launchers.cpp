// The nine tool launchers: their table, the choice of the desktop tool, the start and the one
// failure message, against scripted seams and against a PATH of stub programs.
#include "Fenetre.h"
#include "FileFixtures.h"
#include "ProcessRunner.h"
#include "ScratchEnvironment.h"
#include "ScriptedSeams.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::tools;
using velmora::test::ScriptedMessageBoxes;
using velmora::test::ScriptedProcessRunner;

namespace {

TEST(ToolLaunchers, TableKeepsTheSystemCommandLinesAndMessages)
{
    const QString module = "Impossible d'exécuter le module.";
    const QString program = "Impossible d'exécuter le programme.";
    const QList<QStringList> expected = {
        {"SoundPanelRun", "Rundll32.exe Shell32,Control_RunDLL mmsys.cpl", module},
        {"DisplayPanelRun", "Rundll32.exe Shell32,Control_RunDLL desk.cpl", module},
        {"DxDiagRun", "Dxdiag.exe", program},
        {"ClockPanelRun", "Rundll32.exe Shell32,Control_RunDLL timedate.cpl", module},
        {"ControlPanelRun", "Rundll32.exe Shell32,Control_RunDLL", module},
        {"WinverRun", "Winver.exe", program},
        {"ExplorerRun", "Explorer.exe", program},
        {"SystemPanelRun", "Rundll32.exe Shell32,Control_RunDLL sysdm.cpl", module},
        {"CleanMgrRun", "Cleanmgr.exe", program},
    };
    ASSERT_EQ(toolLaunchers().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const ToolLauncher &tool = toolLaunchers()[i];
        SCOPED_TRACE(tool.name.toStdString());
        EXPECT_EQ(QStringList({tool.name, tool.systemCommandLine, tool.failureMessage}), expected[i]);
        EXPECT_EQ(toolLauncher(tool.name), &tool);
        // Every tool has a choice for each of the big desktops or one that serves any desktop.
        QStringList desktops;
        for (const ToolCandidate &c : tool.candidates)
            desktops.append(c.desktop);
        EXPECT_TRUE(desktops.contains("GNOME") || desktops.contains(""));
        EXPECT_TRUE(desktops.contains("KDE") || desktops.contains(""));
    }
    EXPECT_EQ(toolLauncher("Inconnu"), nullptr);
}

TEST(ToolLaunchers, RunningDesktopComesFirstAndHomeFolderIsPassed)
{
    const ToolLauncher &explorer = *toolLauncher("ExplorerRun");
    EXPECT_EQ(candidateCommandLines(explorer, "", "/home/marie").first(), "nautilus /home/marie");
    EXPECT_EQ(candidateCommandLines(explorer, "KDE", "/home/marie").first(), "dolphin /home/marie");
    EXPECT_EQ(candidateCommandLines(explorer, "ubuntu:GNOME", "/home/marie").first(), "nautilus /home/marie");
    EXPECT_EQ(candidateCommandLines(explorer, "XFCE", "/home/marie").mid(0, 2),
              QStringList({"thunar /home/marie", "nautilus /home/marie"}));
    EXPECT_EQ(candidateCommandLines(explorer, "", "/home/marie").last(), "xdg-open /home/marie");
    // A home folder with blanks cannot travel on the line: the file manager opens on its default.
    EXPECT_EQ(candidateCommandLines(explorer, "", "/home/marie dupont").first(), "nautilus");
    // xdg-open does nothing without its folder: it gets the folder as a file address, which
    // travels as one word; with no home folder at all it is not tried.
    const struct
    {
        const char *home;
        const char *line; // empty: xdg-open is not tried
    } xdgOpen[] = {
        {"/home/marie", "xdg-open /home/marie"},
        {"/home/marie dupont", "xdg-open file:///home/marie%20dupont"},
        {"/home/marie\tdupont/é", "xdg-open file:///home/marie%09dupont/%C3%A9"},
        {"", ""},
    };
    for (const auto &c : xdgOpen) {
        SCOPED_TRACE(c.home);
        const QStringList lines = candidateCommandLines(explorer, "", QString::fromUtf8(c.home));
        const QStringList xdg = lines.filter(QRegularExpression("^xdg-open"));
        EXPECT_EQ(xdg, QString(c.line).isEmpty() ? QStringList() : QStringList({QString::fromUtf8(c.line)}));
        EXPECT_EQ(lines.first(), QString(c.home).isEmpty() || QString(c.home).contains(QRegularExpression("[ \t]"))
                                     ? QStringLiteral("nautilus")
                                     : "nautilus " + QString::fromUtf8(c.home));
    }
    // A candidate listed twice is tried once.
    const QStringList sound = candidateCommandLines(*toolLauncher("SoundPanelRun"), "XFCE", "/h");
    EXPECT_EQ(sound.count("pavucontrol"), 1);
    EXPECT_EQ(sound.first(), "pavucontrol");
    EXPECT_EQ(programOf("gnome-control-center  sound"), "gnome-control-center");
}

TEST(ToolLaunchers, StartsTheFirstToolFoundOrShowsTheOneMessage)
{
    struct Case
    {
        const char *tool;
        const char *desktop;
        QSet<QString> installed;
        const char *started; // empty: the failure message
        bool startFails;
    } cases[] = {
        {"ControlPanelRun", "", {"systemsettings", "lxqt-config"}, "systemsettings", false},
        {"ControlPanelRun", "LXQt", {"systemsettings", "lxqt-config"}, "lxqt-config", false},
        {"SoundPanelRun", "GNOME", {"gnome-control-center"}, "gnome-control-center sound", false},
        {"CleanMgrRun", "", {}, "", false},
        {"WinverRun", "", {"kinfocenter"}, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " under '" + c.desktop + "'");
        const ToolLauncher &tool = *toolLauncher(c.tool);
        ScriptedMessageBoxes messages;
        ScriptedProcessRunner processes;
        processes.existingPrograms = c.installed;
        const bool fails = c.startFails;
        processes.result = [fails](const QString &) { return !fails; };
        Fenetre window(tool, messages, processes);
        const QString started = window.load(c.desktop, "/home/marie");
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), tool.name);
        EXPECT_EQ(started, QString::fromUtf8(c.started));
        if (!QString(c.started).isEmpty() || c.startFails) {
            ASSERT_EQ(processes.calls.size(), 1);
            EXPECT_FALSE(processes.calls[0].waitFlag);
            EXPECT_EQ(processes.calls[0].windowStyle, 1);
        } else {
            EXPECT_TRUE(processes.calls.isEmpty());
        }
        if (started.isEmpty()) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text, tool.failureMessage);
            EXPECT_EQ(messages.shown[0].caption, tool.name);
            EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
            EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
        }
    }
}

// ExplorerRun through the real process runner: with no file manager nor opener on PATH, or an
// xdg-open that finds no file manager, its one message; an xdg-open that opens leaves nothing to say.
TEST(ToolLaunchers, ExplorerRunWithNoFileManagerSaysSo)
{
    using Opener = velmora::test::OpenerOnPath;
    const QString dir = velmora::test::scratchRoot() + "/explorer-openers";
    for (const Opener::Kind kind : {Opener::None, Opener::Failing, Opener::Opening}) {
        SCOPED_TRACE(Opener::name(kind));
        const Opener opener(dir + "/bin", kind);
        const ToolLauncher &tool = *toolLauncher("ExplorerRun");
        ScriptedMessageBoxes messages;
        SystemProcessRunner processes;
        Fenetre window(tool, messages, processes);
        const QString started = window.load("", dir + "/home");
        if (kind == Opener::Opening) {
            // A home folder with blanks (a clone in such a folder) travels as a file address.
            const QString home = dir + "/home";
            EXPECT_EQ(started, "xdg-open " + (home.contains(' ') ? QUrl::fromLocalFile(home).toString(QUrl::FullyEncoded) : home));
            EXPECT_TRUE(messages.shown.isEmpty());
            continue;
        }
        EXPECT_EQ(started, "");
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, "Impossible d'exécuter le programme.");
        EXPECT_EQ(messages.shown[0].caption, "ExplorerRun");
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    }
}

// The built programs, run for real against a PATH that holds only stub tools.
TEST(ToolLaunchers, BuiltProgramsStartTheirStubTool)
{
    const QString dir = velmora::test::scratchRoot() + "/tool-stubs";
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + "/bin");
    QFile stub(dir + "/bin/baobab");
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write(QStringLiteral("#!/bin/sh\necho \"$0 $*\" > '%1/started'\n").arg(dir).toUtf8());
    stub.close();
    stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", dir + "/bin:/usr/bin:/bin");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("XDG_CURRENT_DESKTOP");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VELMORA_MODULES_DIR "/CleanMgrRun.exe"), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(dir + "/started") && timer.elapsed() < 10000)
        QThread::msleep(20);
    QFile started(dir + "/started");
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll().trimmed(), (dir + "/bin/baobab").toUtf8());
}

} // namespace
