#pragma once
// The suite's process runner. The launcher starts its modules and the update program with it, and
// each tool launcher starts its desktop tool with it.
//
// A command line is one text: the program and its arguments, handed over without added quoting and
// never given to a shell. The program is the line's first word, or the text between a leading pair
// of double quotes when its path holds blanks ("\"/opt/Velmora Kestrel/Modules/Compte courant.exe\"").
// A program word holding a "/" names exactly that file; a bare name is looked up in PATH, never in
// the current folder. The rest of the line is the arguments, split at blanks. How the line is split
// depends on its text alone, never on which files exist, so no file planted at a shorter prefix of
// a path ("/opt/Velmora") can ever be started in its place: a program that is missing or cannot run
// is a failure.
//
// Programs that the suite names by their own path (its modules, the update program) are started
// with RunProgram, which takes the path as it is and never splits or looks it up.
//
// With the wait flag, the call polls the started process (a 1 ms wait, then the caller's pending
// events) until it ends, without a thread, so the caller's window keeps painting and reacting.
// The window style is the way the new program's main window is first shown; 1 asks for a normal
// window with the focus, which is what the desktop gives every newly started program on Linux.

#include <QString>
#include <QStringList>
#include <optional>

namespace ExecuteFichier {

inline constexpr qint32 SYNCHRONIZE = 1048576;
inline constexpr int PollTimeoutMs = 1;
inline constexpr int WAIT_TIMEOUT = 258;

struct ResolvedCommand
{
    QString program; // path of an existing executable file
    QStringList arguments;
};

// How a command line is split into the program and its arguments; nullopt when its program is
// missing, is not an executable file, or its opening quote is never closed.
[[nodiscard]] std::optional<ResolvedCommand> resolveCommandLine(const QString &commandLine);

// The executable file that a bare program name (no '/') names in PATH, or an empty text.
[[nodiscard]] QString findInPath(const QString &name);

// Starts the command line; true when the process started (and, with the wait flag, has ended).
// Never shows anything and never throws.
[[nodiscard]] bool ShellAndWait(const QString &commandLine, bool waitFlag, qint32 windowStyle);

// Starts exactly the executable file at the path (which must hold a "/"), with these arguments;
// false when that file is missing or cannot run. Same waiting as ShellAndWait.
[[nodiscard]] bool RunProgram(const QString &program, const QStringList &arguments, bool waitFlag,
                              qint32 windowStyle);

// How long an opener (xdg-open and its like) is watched before it is taken as started.
inline constexpr int OpenerVerdictMs = 3000;

// Starts an opener: a program that hands its argument to the user's own program (file manager,
// browser) and ends with its verdict. True when it ended with success, or still runs after
// OpenerVerdictMs (with no desktop recognised, xdg-open runs the program it chose in front); false
// when it could not start or ended with a failure ("no method available", no browser). The
// caller's pending events, user input aside, are processed while it waits. Never throws.
[[nodiscard]] bool RunOpener(const QString &program, const QStringList &arguments);

} // namespace ExecuteFichier
