#include "ScriptedSeams.h"

namespace velmora::test {

MessageAnswer ScriptedMessageBoxes::show(QWidget *, const MessageRequest &request)
{
    shown.append(request);
    if (onShow)
        onShow(request);
    if (!answers.isEmpty())
        return answers.takeFirst();
    return request.defaultButton;
}

bool ScriptedProcessRunner::shellAndWait(const QString &commandLine, bool waitFlag, qint32 windowStyle)
{
    calls.append({commandLine, waitFlag, windowStyle});
    return result(commandLine);
}

bool ScriptedProcessRunner::programExists(const QString &name) const
{
    return existingPrograms.contains(name);
}

bool ScriptedDesktopServices::openAddress(const QString &address)
{
    addresses.append(address);
    return result;
}

bool ScriptedDesktopServices::openFolder(const QString &path)
{
    folders.append(path);
    return result;
}

} // namespace velmora::test
