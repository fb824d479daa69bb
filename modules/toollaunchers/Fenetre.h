#pragma once
// The one window of a tool launcher. It is never shown: at load it starts the desktop tool that
// stands for its system tool, without waiting, shows its failure message when none starts, and the
// program ends.
#include "ToolTable.h"

#include <QWidget>

namespace velmora {
class MessageBoxes;
class ProcessRunner;
} // namespace velmora

namespace velmora::tools {

class Fenetre : public QWidget
{
    // No Q_OBJECT: the meta-object compiler does not read accented class names, and the window
    // declares no signal or slot of its own.
public:
    Fenetre(const ToolLauncher &tool, MessageBoxes &messages, ProcessRunner &processes,
            QWidget *parent = nullptr);

    // Does all the work; returns the command line that was started, or an empty text after the
    // failure message.
    QString load(const QString &currentDesktop, const QString &homeFolder);

private:
    const ToolLauncher &m_tool;
    MessageBoxes &m_messages;
    ProcessRunner &m_processes;
};

} // namespace velmora::tools
