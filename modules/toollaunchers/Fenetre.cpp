/*
 * Starts the first available tool command and reports failure otherwise. load walks the candidate
 * command lines for the tool, desktop and home folder in order, skipping those whose program is
 * absent. The first present one is started, and xdg-open is judged by its opener result. If that
 * start fails, no later candidate is tried and the failure message is shown.
 */
#include "Fenetre.h"

#include "MessageBoxes.h"
#include "ProcessRunner.h"

namespace velmora::tools {

Fenetre::Fenetre(const ToolLauncher &tool, MessageBoxes &messages, ProcessRunner &processes, QWidget *parent)
    : QWidget(parent), m_tool(tool), m_messages(messages), m_processes(processes)
{
    setObjectName(QStringLiteral("Fenetre"));
    setWindowTitle(tool.name);
}

QString Fenetre::load(const QString &currentDesktop, const QString &homeFolder)
{
    for (const QString &line : candidateCommandLines(m_tool, currentDesktop, homeFolder)) {
        // A missing program only skips to the next candidate line.
        if (!m_processes.programExists(programOf(line)))
            continue;
        // xdg-open starts and then may find no file manager: its verdict decides.
        const bool opener = programOf(line) == QLatin1String("xdg-open");
        if (opener ? m_processes.startOpener(line) : m_processes.shellAndWait(line, false, 1))
            return line;
        // The first present program decides: after a failed start no other candidate is tried.
        break;
    }
    m_messages.show(nullptr, {m_tool.failureMessage, m_tool.name, MessageIcon::Error, MessageButtons::Ok,
                              MessageAnswer::Ok});
    // An empty text tells the caller that the failure message was shown.
    return {};
}

} // namespace velmora::tools
