/*
 * Starts KeyFeeder. The shared start step may return an exit code, and the program then ends
 * before Qt is set up. Otherwise the window gets the Qt message box, clipboard and drag seams and
 * runs.
 */
#include "DragAndClipboard.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "ProgramStart.h"
#include "SuiteApplication.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const velmora::ProgramStart start =
        velmora::prepareProgramStart(argc, argv, velmora::keyfeeder::ProgramTitle);
    if (start.exitCode)
        return *start.exitCode;
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, velmora::keyfeeder::ProgramTitle);
    velmora::QtMessageBoxes messages;
    velmora::QtClipboard clipboard;
    velmora::QtDragSource drags;
    velmora::keyfeeder::MainWindow window({messages, clipboard, drags});
    window.show();
    return app.exec();
}
