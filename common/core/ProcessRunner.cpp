#include "ProcessRunner.h"

#include "ExecuteFichier.h"

namespace velmora {

bool SystemProcessRunner::shellAndWait(const QString &commandLine, bool waitFlag, qint32 windowStyle)
{
    return ExécuteFichier::ShellAndWait(commandLine, waitFlag, windowStyle);
}

bool SystemProcessRunner::startProgram(const QString &path, bool waitFlag, qint32 windowStyle)
{
    return ExécuteFichier::RunProgram(path, {}, waitFlag, windowStyle);
}

bool SystemProcessRunner::programExists(const QString &name) const
{
    return !ExécuteFichier::findInPath(name).isEmpty();
}

} // namespace velmora
