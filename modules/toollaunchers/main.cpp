/*
 * Starts the one launcher named at build time. It looks up its table entry, connects a window to
 * real message boxes and processes, and lets load pick and start a desktop tool.
 */
#include "Fenetre.h"
#include "MessageBoxes.h"
#include "ProcessRunner.h"
#include "ProgramStart.h"
#include "SuiteApplication.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    const velmora::ProgramStart start = velmora::prepareProgramStart(argc, argv, QStringLiteral(VELMORA_TOOL_NAME));
    if (start.exitCode)
        return *start.exitCode;
    QApplication app(argc, argv);
    const velmora::tools::ToolLauncher *tool = velmora::tools::toolLauncher(QStringLiteral(VELMORA_TOOL_NAME));
    if (!tool)
        return 1;
    velmora::initSuiteApplication(app, tool->name);
    velmora::QtMessageBoxes messages;
    velmora::SystemProcessRunner processes;
    velmora::tools::Fenetre window(*tool, messages, processes);
    // No event loop runs. main returns 0 whether or not a tool started; a failure is shown as a
    // message box.
    window.load(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), QDir::homePath());
    return 0;
}
