/*
 * Test doubles for message boxes, process launching, desktop opening, file dialogs and printer
 * choice. Each one records every request in a public list and takes its answer from the front of a
 * queue the test fills. Because answers are consumed in the order they are asked for, a test
 * queues them in the order the code under test will show its dialogs.
 */
#include "ScriptedSeams.h"

namespace velmora::test {

MessageAnswer ScriptedMessageBoxes::show(QWidget *, const MessageRequest &request)
{
    // The request is recorded before onShow runs, so the callback already sees it in the shown
    // list and can still queue an answer before one is taken.
    shown.append(request);
    if (onShow)
        onShow(request);
    if (!answers.isEmpty())
        return answers.takeFirst();
    // When no answers are queued, the box acts as if the user accepted its default button.
    return request.defaultButton;
}

bool ScriptedProcessRunner::shellAndWait(const QString &commandLine, bool waitFlag, qint32 windowStyle)
{
    calls.append({commandLine, waitFlag, windowStyle});
    return result(commandLine);
}

bool ScriptedProcessRunner::startProgram(const QString &path, bool waitFlag, qint32 windowStyle)
{
    // The fourth field set to true marks a program start, which tells it apart from a shell
    // command line.
    calls.append({path, waitFlag, windowStyle, true});
    return result(path);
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

std::optional<QString> ScriptedFileDialogs::next()
{
    return answers.isEmpty() ? std::nullopt : answers.takeFirst();
}

std::optional<QString> ScriptedFileDialogs::openFile(QWidget *, const FileDialogRequest &request)
{
    calls.append({QStringLiteral("open"), request});
    return next();
}

std::optional<QString> ScriptedFileDialogs::saveFile(QWidget *, const FileDialogRequest &request)
{
    calls.append({QStringLiteral("save"), request});
    // The filter queue is read before the name queue, so a cancelled save still uses up one queued
    // filter.
    const int filter = selectedFilters.isEmpty() ? request.filterIndex : selectedFilters.takeFirst();
    const std::optional<QString> typed = next();
    if (!typed)
        return typed;
    return withDefaultSuffix(*typed, request, filter);
}

std::optional<QString> ScriptedFileDialogs::browseForFolder(QWidget *, const QString &title, const QString &initialFolder)
{
    // The folder browser records a request that carries only its title and initial folder.
    FileDialogRequest request;
    request.title = title;
    request.initialFolder = initialFolder;
    calls.append({QStringLiteral("folder"), request});
    return next();
}

std::optional<PrinterChoice> ScriptedPrinterSelection::choose(QWidget *, const PrinterSelectionRequest &request)
{
    requests.append(request);
    return answers.isEmpty() ? std::nullopt : answers.takeFirst();
}

} // namespace velmora::test
