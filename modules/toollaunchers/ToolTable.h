#pragma once
// The nine one-shot tool launchers share one source and differ only by the entry of this table: the
// program's name, the command line and failure message of the system tool it stands for, and the
// desktop tools that do the same job here, in order of preference (GNOME, KDE Plasma, Xfce, LXQt,
// MATE, then tools that serve any desktop). The first of them found in PATH is started; the tools of
// the running desktop are tried before the others.

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::tools {

struct ToolCandidate
{
    QString desktop;     // "GNOME", "KDE", "XFCE", "LXQt", "MATE", or empty for any desktop
    QString commandLine; // "%h" stands for the user's home folder
    // A tool that does nothing without its folder (xdg-open): a home folder that cannot travel as
    // one word reaches it as a file address ("file:///home/marie%20dupont") instead of being left out.
    bool needsFolder = false;
};

struct ToolLauncher
{
    QString name;               // program name, window caption and message caption
    QString systemCommandLine;  // the command line of the original system tool
    QString failureMessage;
    QList<ToolCandidate> candidates;
};

[[nodiscard]] const QList<ToolLauncher> &toolLaunchers();
[[nodiscard]] const ToolLauncher *toolLauncher(const QString &name);

// The candidates in the order they are tried under the given desktop (the value of
// XDG_CURRENT_DESKTOP, a colon-separated list), "%h" replaced by the home folder.
[[nodiscard]] QStringList candidateCommandLines(const ToolLauncher &tool, const QString &currentDesktop,
                                                const QString &homeFolder);

// The program a command line starts: its first blank-separated word.
[[nodiscard]] QString programOf(const QString &commandLine);

} // namespace velmora::tools
