#include "DesktopServices.h"
#include "FileDialogs.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "SuiteApplication.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, velmora::jacket::ProgramTitle);
    velmora::QtMessageBoxes messages;
    velmora::QtFileDialogs dialogs;
    velmora::SystemDesktopServices desktop;
    velmora::jacket::MainWindow window({messages, dialogs, desktop});
    window.show();
    // A jacket given as the argument (a double click in the file manager) opens as "Ouvrir une jaquette..."
    // opens it; like that dialog, only an existing file is taken.
    if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1) {
        const QFileInfo file(arguments.at(1));
        if (file.isFile())
            window.openJacketFile(file.absoluteFilePath());
    }
    return app.exec();
}
