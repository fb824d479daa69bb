/*
 * Holds the fixed table of tool launchers and turns one entry into the ordered command lines to
 * try. toolLaunchers builds the table once, on first call, and hands out a reference to it.
 * toolLauncher finds an entry in that table by exact name. candidateCommandLines puts the running
 * desktop's candidates first, fills in "%h" from the home folder and drops repeated lines.
 * programOf gives a line's first word, the program to look for.
 */
#include "ToolTable.h"

#include <QUrl>

namespace velmora::tools {

namespace {

// Shared failure texts: the panel entries use the module one, the plain programs the other.
const QString ModuleFailure = QStringLiteral("Impossible d'exécuter le module.");
const QString ProgramFailure = QStringLiteral("Impossible d'exécuter le programme.");

// Order within each list is the fallback order. Entries with an empty desktop never match a
// desktop, so they always come after those of the running one. A command listed twice
// (pavucontrol) is left to the de-duplication in candidateCommandLines.
QList<ToolLauncher> buildTable()
{
    return {
        {QStringLiteral("SoundPanelRun"), QStringLiteral("Rundll32.exe Shell32,Control_RunDLL mmsys.cpl"),
         ModuleFailure,
         {{"GNOME", "gnome-control-center sound"},
          {"KDE", "systemsettings kcm_pulseaudio"},
          {"XFCE", "pavucontrol"},
          {"LXQt", "pavucontrol-qt"},
          {"MATE", "mate-volume-control"},
          {"", "pavucontrol"},
          {"", "pavucontrol-qt"}}},
        {QStringLiteral("DisplayPanelRun"), QStringLiteral("Rundll32.exe Shell32,Control_RunDLL desk.cpl"),
         ModuleFailure,
         {{"GNOME", "gnome-control-center display"},
          {"KDE", "systemsettings kcm_kscreen"},
          {"XFCE", "xfce4-display-settings"},
          {"LXQt", "lxqt-config-monitor"},
          {"MATE", "mate-display-properties"},
          {"", "arandr"}}},
        {QStringLiteral("DxDiagRun"), QStringLiteral("Dxdiag.exe"), ProgramFailure,
         {{"GNOME", "gnome-system-monitor --show-resources-tab"},
          {"KDE", "kinfocenter"},
          {"", "hardinfo2"},
          {"", "hardinfo"},
          {"", "lshw-gtk"}}},
        {QStringLiteral("ClockPanelRun"), QStringLiteral("Rundll32.exe Shell32,Control_RunDLL timedate.cpl"),
         ModuleFailure,
         {{"GNOME", "gnome-control-center datetime"},
          {"KDE", "systemsettings kcm_clock"},
          {"XFCE", "time-admin"},
          {"MATE", "time-admin"},
          {"", "time-admin"}}},
        {QStringLiteral("ControlPanelRun"), QStringLiteral("Rundll32.exe Shell32,Control_RunDLL"), ModuleFailure,
         {{"GNOME", "gnome-control-center"},
          {"KDE", "systemsettings"},
          {"XFCE", "xfce4-settings-manager"},
          {"LXQt", "lxqt-config"},
          {"MATE", "mate-control-center"}}},
        {QStringLiteral("WinverRun"), QStringLiteral("Winver.exe"), ProgramFailure,
         {{"GNOME", "gnome-control-center info-overview"},
          {"KDE", "kinfocenter"},
          {"XFCE", "xfce4-about"},
          {"LXQt", "lxqt-about"},
          {"MATE", "mate-about"}}},
        {QStringLiteral("ExplorerRun"), QStringLiteral("Explorer.exe"), ProgramFailure,
         {{"GNOME", "nautilus %h"},
          {"KDE", "dolphin %h"},
          {"XFCE", "thunar %h"},
          {"LXQt", "pcmanfm-qt %h"},
          {"MATE", "caja %h"},
          {"", "nemo %h"},
          {"", "pcmanfm %h"},
          {"", "xdg-open %h", true}}},
        {QStringLiteral("SystemPanelRun"), QStringLiteral("Rundll32.exe Shell32,Control_RunDLL sysdm.cpl"),
         ModuleFailure,
         {{"GNOME", "gnome-system-monitor"},
          {"KDE", "plasma-systemmonitor"},
          {"XFCE", "xfce4-taskmanager"},
          {"LXQt", "qps"},
          {"MATE", "mate-system-monitor"}}},
        {QStringLiteral("CleanMgrRun"), QStringLiteral("Cleanmgr.exe"), ProgramFailure,
         {{"GNOME", "baobab"},
          {"KDE", "filelight"},
          {"MATE", "mate-disk-usage-analyzer"},
          {"", "qdirstat"},
          {"", "bleachbit"},
          {"", "baobab"}}},
    };
}

bool belongsTo(const ToolCandidate &candidate, const QStringList &desktops)
{
    // An empty desktop never matches, and the comparison ignores case, so "kde" matches "KDE".
    return !candidate.desktop.isEmpty() && desktops.contains(candidate.desktop, Qt::CaseInsensitive);
}

} // namespace

const QList<ToolLauncher> &toolLaunchers()
{
    // A function-local static is built once, on first call, and is thread-safe under C++11, so
    // references and pointers into it stay valid for the life of the program.
    static const QList<ToolLauncher> table = buildTable();
    return table;
}

const ToolLauncher *toolLauncher(const QString &name)
{
    // Exact, case-sensitive match. An unknown name gives nullptr, which main turns into exit code
    // 1.
    for (const ToolLauncher &tool : toolLaunchers())
        if (tool.name == name)
            return &tool;
    return nullptr;
}

QStringList candidateCommandLines(const ToolLauncher &tool, const QString &currentDesktop, const QString &homeFolder)
{
    // "ubuntu:GNOME" gives ["ubuntu", "GNOME"], so GNOME candidates lead. An empty value gives no
    // desktops, and table order stands.
    const QStringList desktops = currentDesktop.split(u':', Qt::SkipEmptyParts);
    QList<const ToolCandidate *> ordered;
    for (const ToolCandidate &candidate : tool.candidates)
        if (belongsTo(candidate, desktops))
            ordered.append(&candidate);
    // The second pass appends the rest in table order, a stable partition. ExplorerRun under XFCE
    // gives thunar, then nautilus, dolphin and so on.
    for (const ToolCandidate &candidate : tool.candidates)
        if (!belongsTo(candidate, desktops))
            ordered.append(&candidate);

    // A home folder with blanks cannot travel on a blank-separated command line: a file manager
    // then opens on its own default place, which is the home folder as well; a tool that needs its
    // folder gets it as a file address, whose blanks are escaped.
    const bool homeFits = !homeFolder.isEmpty() && !homeFolder.contains(u' ') && !homeFolder.contains(u'\t');
    const QString homeAddress =
        homeFolder.isEmpty() ? QString() : QUrl::fromLocalFile(homeFolder).toString(QUrl::FullyEncoded);
    QStringList lines;
    for (const ToolCandidate *candidate : ordered) {
        QString line = candidate->commandLine;
        if (line.contains(QLatin1String("%h"))) {
            // Removing " %h" together with its blank gives "nautilus", not "nautilus " with a
            // trailing blank.
            if (homeFits)
                line.replace(QLatin1String("%h"), homeFolder);
            else if (!candidate->needsFolder)
                line.remove(QLatin1String(" %h"));
            else if (!homeAddress.isEmpty())
                line.replace(QLatin1String("%h"), homeAddress);
            else
                continue; // no folder to give it
        }
        // De-duplication runs after substitution, and the first copy keeps its place. With
        // SoundPanelRun under XFCE, the XFCE pavucontrol stays first and the later any-desktop
        // copy is dropped.
        if (!lines.contains(line))
            lines.append(line);
    }
    return lines;
}

QString programOf(const QString &commandLine)
{
    // SectionSkipEmpty skips leading and doubled blanks: "gnome-control-center  sound" gives
    // "gnome-control-center".
    return commandLine.section(u' ', 0, 0, QString::SectionSkipEmpty);
}

} // namespace velmora::tools
