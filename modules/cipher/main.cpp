#include "CipherCommand.h"
#include "Fenetre.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "ProgramStart.h"
#include "SuiteApplication.h"

#include <QApplication>
#include <QFileInfo>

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
    // A file given as the argument (a double click on a .cfd file) becomes the source file, as the
    // source file dialog makes it; like that dialog, only an existing file is taken.
    if (!start.file.isEmpty()) {
        const QFileInfo file(start.file);
        if (file.isFile())
            window.setSourceFile(file.absoluteFilePath());
    }
    window.show();
    return app.exec();
}
