#include "CipherCommand.h"
#include "Fenetre.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "ProgramStart.h"
#include "SuiteApplication.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const velmora::ProgramStart start =
        velmora::prepareProgramStart(argc, argv, velmora::cipher::ProgramTitle);
    if (start.exitCode)
        return *start.exitCode;
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, velmora::cipher::ProgramTitle);
    velmora::QtMessageBoxes messages;
    velmora::QtFileDialogs dialogs;
    velmora::cipher::Fenetre window({messages, dialogs});
    window.show();
    // A file given as the argument (a double click on a .cfd file) becomes the source file, as the
    // source file dialog makes it; one that cannot be read is refused, and the message says why.
    if (!start.file.isEmpty())
        window.openSourceFromCommandLine(start.file);
    return app.exec();
}
