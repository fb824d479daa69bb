/*
 * Starts the program. prepareProgramStart() can end it with an exit code before any QApplication
 * exists. Otherwise the platform implementations of drives, message boxes, file dialogs and
 * printers are built and handed to the window, which opens on the current directory.
 */
#include "Fenetre.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "MountedDrives.h"
#include "QtPrinter.h"
#include "ProgramStart.h"
#include "SuiteApplication.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    // The services are declared before the window, so they are destroyed after it and outlive
    // every use it makes of them.
    const velmora::ProgramStart start = velmora::prepareProgramStart(argc, argv, QStringLiteral("FolderLens"));
    if (start.exitCode)
        return *start.exitCode;
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, QStringLiteral("FolderLens"));
    velmora::LinuxMountedDrives drives;
    velmora::QtMessageBoxes messages;
    velmora::QtFileDialogs files;
    velmora::QtPrinterSystem printers;
    velmora::QtPrinterSelection printerDialog(printers);
    printerDialog.setDocumentName(QStringLiteral("Liste"));
    velmora::folderlens::Fenetre window({drives, messages, files, printerDialog, printers}, QDir::currentPath());
    window.show();
    return app.exec();
}
