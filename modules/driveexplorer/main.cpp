/*
 * Starts DriveOpen. prepareProgramStart may end the process with an exit code before any
 * QApplication exists. Otherwise the window is built on the real mounted drives and process
 * starter, the current directory, and XDG_CURRENT_DESKTOP.
 */
#include "FileManagerStart.h"
#include "Fenetre.h"
#include "MountedDrives.h"
#include "ProgramStart.h"
#include "SuiteApplication.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    const velmora::ProgramStart start = velmora::prepareProgramStart(argc, argv, QStringLiteral("DriveOpen"));
    if (start.exitCode)
        return *start.exitCode;
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, QStringLiteral("DriveOpen"));
    velmora::LinuxMountedDrives drives;
    velmora::SystemProgramStarter programs;
    velmora::driveopen::Fenetre window({drives, programs}, QDir::currentPath(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    window.show();
    return app.exec();
}
