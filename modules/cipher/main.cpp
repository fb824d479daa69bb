#include "CipherCommand.h"
#include "Fenetre.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "SuiteApplication.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, velmora::cipher::ProgramTitle);
    velmora::QtMessageBoxes messages;
    velmora::QtFileDialogs dialogs;
    velmora::cipher::Fenetre window({messages, dialogs});
    window.show();
    return app.exec();
}
