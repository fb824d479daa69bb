/*
 * Starts the cleaner. prepareProgramStart may end the program with an exit code before any
 * QApplication exists. Otherwise the window is built on the recent documents list, the system
 * temporary folder and the trash, with the real modal dialog as its confirmation.
 */
#include "Fenetre.h"
#include "ProgramStart.h"
#include "QtCleaningConfirmation.h"
#include "RecentDocuments.h"
#include "SuiteApplication.h"
#include "TempFolder.h"
#include "Trash.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const velmora::ProgramStart start = velmora::prepareProgramStart(argc, argv, QStringLiteral("SweepSys"));
    if (start.exitCode)
        return *start.exitCode;
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, QStringLiteral("SweepSys"));
    velmora::FreedesktopRecentDocuments recent;
    velmora::SystemTempFolder temp;
    velmora::FreedesktopTrash trash;
    velmora::cleaner::QtCleaningConfirmation confirmation;
    velmora::cleaner::Fenetre window({recent, temp, trash}, confirmation);
    window.show();
    return app.exec();
}
