#include "DesktopServices.h"
#include "FileDialogs.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "ProgramStart.h"
#include "SuiteApplication.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    const velmora::ProgramStart start =
        velmora::prepareProgramStart(argc, argv, velmora::jacket::ProgramTitle);
    if (start.exitCode)
        return *start.exitCode;
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, velmora::jacket::ProgramTitle);
    velmora::QtMessageBoxes messages;
    velmora::QtFileDialogs dialogs;
    velmora::SystemDesktopServices desktop;
    velmora::jacket::MainWindow window({messages, dialogs, desktop});
    window.show();
    // A jacket given as the argument (a double click in the file manager) opens as "Ouvrir une jaquette..."
    // opens it; a path that is missing, a folder or unreadable is named in a message with the reason,
    // and the window stays open, empty.
    if (!start.file.isEmpty())
        window.openJacketFile(QFileInfo(start.file).absoluteFilePath());
    return app.exec();
}
