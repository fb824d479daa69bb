/*
 * Starts the launcher. prepareProgramStart can end the program before any Qt object exists.
 * Otherwise the application is set up and the real message-box, process and desktop services go to
 * the Kestrel5 window. The event loop runs only when load() succeeds.
 */
#include "DesktopServices.h"
#include "Kestrel5.h"
#include "MessageBoxes.h"
#include "ProcessRunner.h"
#include "ProgramStart.h"
#include "SuiteApplication.h"
#include "SuiteIdentity.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const velmora::ProgramStart start = velmora::prepareProgramStart(argc, argv, velmora::SuiteName);
    if (start.exitCode)
        return *start.exitCode;
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, velmora::SuiteName);
    velmora::QtMessageBoxes messages;
    velmora::SystemProcessRunner processes;
    velmora::SystemDesktopServices desktop;
    velmora::launcher::Kestrel5 window(QApplication::applicationDirPath(), {messages, processes, desktop});
    if (!window.load())
        return 0;
    window.show();
    return app.exec();
}
