// The start-up of DriveOpen and KeyFeeder against a bare Qt Widgets program that shows one empty
// window. Built three times: as each module's start (suite set-up, window built and shown, then the
// program ends) and as the timer that runs them side by side with the bare program, in turns, and
// prints the medians and their ratios.
#if defined(VELMORA_BENCH_SHOW_DRIVEOPEN) || defined(VELMORA_BENCH_SHOW_KEYFEEDER)

#include "SuiteApplication.h"
#include <QApplication>
#include <QTimer>

#ifdef VELMORA_BENCH_SHOW_DRIVEOPEN
#include "Fenetre.h"
#include "FileManagerStart.h"
#include "MountedDrives.h"
#include <QDir>
#else
#include "DragAndClipboard.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
#ifdef VELMORA_BENCH_SHOW_DRIVEOPEN
    velmora::initSuiteApplication(app, QStringLiteral("DriveOpen"));
    velmora::LinuxMountedDrives drives;
    velmora::SystemProgramStarter programs;
    velmora::driveopen::Fenetre window({drives, programs}, QDir::currentPath(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
#else
    velmora::initSuiteApplication(app, QStringLiteral("KeyFeeder"));
    velmora::QtMessageBoxes messages;
    velmora::QtClipboard clipboard;
    velmora::QtDragSource drags;
    velmora::keyfeeder::MainWindow window({messages, clipboard, drags});
#endif
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

#else

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

using velmora::bench::median;
using velmora::bench::runMilliseconds;

namespace {

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    struct Program
    {
        const char *name;
        const char *figure;
        QString path;
        std::vector<double> times;
    } programs[] = {
        {"bare", "drives_bare_qt_startup_ms", QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_bare"), {}},
        {"label", "drives_label_qt_startup_ms", QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_label"), {}},
        {"DriveOpen", "driveopen_startup_ms", QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_driveopen"), {}},
        {"KeyFeeder", "keyfeeder_startup_ms", QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_keyfeeder"), {}},
    };
    for (Program &program : programs)
        runMilliseconds(program.path); // warm the page cache
    for (int round = 0; round < 31; ++round)
        for (Program &program : programs)
            program.times.push_back(runMilliseconds(program.path));

    // Against the label window, the median of the ratios of the runs of one round.
    const double bare = median(programs[0].times);
    const std::vector<double> &label = programs[1].times;
    for (const Program &program : programs) {
        if (&program == &programs[0] || &program == &programs[1])
            continue;
        const double ms = median(program.times);
        std::vector<double> labelRatios;
        for (size_t round = 0; round < program.times.size(); ++round)
            labelRatios.push_back(program.times[round] / label[round]);
        std::printf("%s: %.1f\n", program.figure, ms);
        std::printf("module_startup_vs_bare_qt_%s: %.2f\n", program.name, ms / bare);
        std::printf("module_startup_vs_label_qt_%s: %.2f\n", program.name, median(labelRatios));
    }
    std::printf("%s: %.1f\n", programs[0].figure, bare);
    std::printf("%s: %.1f\n", programs[1].figure, median(label));
    std::fflush(stdout);
    return 0;
}

#endif
