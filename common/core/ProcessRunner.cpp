/*
 * Binds the process runner seam to ExecuteFichier. Command lines, exact paths without arguments
 * and PATH checks pass straight through. An opener's command line is resolved first, and gives
 * false before any start when its program cannot be resolved.
 */
#include "ProcessRunner.h"

#include "ExecuteFichier.h"

namespace velmora {

bool SystemProcessRunner::shellAndWait(const QString &commandLine, bool waitFlag, qint32 windowStyle)
{
    return ExecuteFichier::ShellAndWait(commandLine, waitFlag, windowStyle);
}

bool SystemProcessRunner::startProgram(const QString &path, bool waitFlag, qint32 windowStyle)
{
    return ExecuteFichier::RunProgram(path, {}, waitFlag, windowStyle);
}

bool SystemProcessRunner::programExists(const QString &name) const
{
    return !ExecuteFichier::findInPath(name).isEmpty();
}

bool SystemProcessRunner::startOpener(const QString &commandLine)
{
    const std::optional<ExecuteFichier::ResolvedCommand> command =
        ExecuteFichier::resolveCommandLine(commandLine);
    return command && ExecuteFichier::RunOpener(command->program, command->arguments);
}

} // namespace velmora
