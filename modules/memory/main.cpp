/*
 * Runs the program's shared start checks, which may end it with an exit code. Otherwise it opens
 * the memory window on the Linux memory status and runs the event loop.
 */
#include "Fenetre.h"
#include "MemoryStatus.h"
#include "ProgramStart.h"
#include "SuiteApplication.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const velmora::ProgramStart start = velmora::prepareProgramStart(argc, argv, QStringLiteral("MemGauge"));
    // The start checks run before QApplication exists.
    if (start.exitCode)
        return *start.exitCode;
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, QStringLiteral("MemGauge"));
    velmora::LinuxMemoryStatus status;
    velmora::memory::Fenetre window(status);
    window.show();
    return app.exec();
}
