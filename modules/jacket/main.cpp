#include "DesktopServices.h"
#include "FileDialogs.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "SuiteApplication.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, velmora::jacket::ProgramTitle);
    velmora::QtMessageBoxes messages;
    velmora::QtFileDialogs dialogs;
    velmora::SystemDesktopServices desktop;
    velmora::jacket::MainWindow window({messages, dialogs, desktop});
    window.show();
    return app.exec();
}
