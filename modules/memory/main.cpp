#include "Fenetre.h"
#include "MemoryStatus.h"
#include "SuiteApplication.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, QStringLiteral("MemGauge"));
    velmora::LinuxMemoryStatus status;
    velmora::memory::Fenetre window(status);
    window.show();
    return app.exec();
}
