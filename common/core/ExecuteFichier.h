#pragma once
// The suite's process runner. The launcher starts its modules and the update program with it, and
// each tool launcher starts its desktop tool with it.
//
// A command line is one text: the program and its arguments, handed over without added quoting and
// never given to a shell. Module paths often hold blanks ("/opt/Velmora Kestrel/Modules/Compte
// courant.exe"), so the line is read as the longest blank-separated prefix that names an executable
// file (".exe" appended when missing, a bare name looked up in PATH), then shorter prefixes; the rest
// of the line is the arguments, split at blanks. Trying the longest prefix first means a planted file
// "/opt/Velmora" cannot capture "/opt/Velmora Kestrel/Modules/X.exe".
//
// With the wait flag, the call polls the started process (a 1 ms wait, then the caller's pending
// events) until it ends, without a thread, so the caller's window keeps painting and reacting.
// The window style is the way the new program's main window is first shown; 1 asks for a normal
// window with the focus, which is what the desktop gives every newly started program on Linux.

#include <QString>
#include <QStringList>
#include <optional>

namespace ExécuteFichier {

inline constexpr qint32 SYNCHRONIZE = 1048576;
inline constexpr int PollTimeoutMs = 1;
inline constexpr int WAIT_TIMEOUT = 258;

struct ResolvedCommand
{
    QString program; // absolute or cwd-relative path of an existing executable file
    QStringList arguments;
};

// How a command line is split into the program and its arguments; nullopt when no prefix of the
// line names an executable file.
[[nodiscard]] std::optional<ResolvedCommand> resolveCommandLine(const QString &commandLine);

// The executable file that a bare program name (no '/') names in PATH, or an empty text.
[[nodiscard]] QString findInPath(const QString &name);

// Starts the command line; true when the process started (and, with the wait flag, has ended).
// Never shows anything and never throws.
[[nodiscard]] bool ShellAndWait(const QString &commandLine, bool waitFlag, qint32 windowStyle);

} // namespace ExécuteFichier
