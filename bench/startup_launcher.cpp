// The launcher's start-up exactly as the program runs it (suite set-up, catalogue with splash,
// window shown), on the launcher folder given as argument; ends once the window is shown. Prints the
// application font's size ("font: <points>"), by which a run can tell the desktop font it got.
#include "DesktopServices.h"
#include "Kestrel5.h"
#include "MessageBoxes.h"
#include "ProcessRunner.h"
#include "SuiteApplication.h"
#include "SuiteIdentity.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    velmora::initSuiteApplication(app, velmora::SuiteName);
    velmora::QtMessageBoxes messages;
    velmora::SystemProcessRunner processes;
    velmora::SystemDesktopServices desktop;
    velmora::launcher::Kestrel5 window(QString::fromLocal8Bit(argv[1]), {messages, processes, desktop});
    if (!window.load())
        return 1;
    window.show();
    std::printf("font: %g\n", QApplication::font().pointSizeF());
    std::fflush(stdout);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
