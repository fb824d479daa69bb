// SweepSys and MemGauge benchmarks. Built three times:
//  - VELMORA_SWEEP_ROLE 1 and 2: the program's own start-up of SweepSys or MemGauge (suite set-up,
//    services, window shown), ending once the window is shown. MemGauge given "realtime <seconds>"
//    instead moves its slider to the real-time setting, as a user would, and runs that long, then
//    prints the CPU time it used from that moment and the time that passed.
//  - VELMORA_SWEEP_ROLE 0: velmora_bench_sweep, which runs them and prints the figures.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#if VELMORA_SWEEP_ROLE == 1
#include "Fenetre.h"
#include "RecentDocuments.h"
#include "SuiteApplication.h"
#include "TempFolder.h"
#include "Trash.h"

#include <QApplication>

// Role 1 builds SweepSys's window from the recent-documents, temporary-folder and trash services,
// shows it and quits from a zero-delay timer once the event loop runs, so the process's run time
// covers its start-up.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, QStringLiteral("SweepSys"));
    velmora::FreedesktopRecentDocuments recent;
    velmora::SystemTempFolder temp;
    velmora::FreedesktopTrash trash;
    velmora::cleaner::Fenetre window({recent, temp, trash});
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

#elif VELMORA_SWEEP_ROLE == 2
#include "Fenetre.h"
#include "MemoryStatus.h"
#include "SuiteApplication.h"

#include <QApplication>
#include <QSlider>

namespace {
// User plus system CPU time of this process so far, in seconds, with seconds and microseconds
// summed apart; e.g. 1 s 600000 µs user and 0 s 500000 µs system give 1 + 1.1 = 2.1.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, QStringLiteral("MemGauge"));
    velmora::LinuxMemoryStatus status;
    velmora::memory::Fenetre window(status);
    window.show();
    const QStringList arguments = app.arguments();
    // Without "realtime <seconds>", MemGauge only shows its window and quits, like role 1.
    if (arguments.size() < 3 || arguments[1] != QLatin1String("realtime")) {
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return app.exec();
    }
    // The seconds may be fractional: "2.5" gives 2500 ms. A non-number gives 0, so the run quits
    // almost at once.
    const int milliseconds = int(arguments[2].toDouble() * 1000);
    double cpuStart = 0;
    QElapsedTimer wall;
    // The slider is set and both clocks start inside the event loop, after the window is set up,
    // so the figures leave start-up out.
    QTimer::singleShot(0, &app, [&] {
        window.slider1()->setValue(0);
        cpuStart = cpuSeconds();
        wall.start();
        QTimer::singleShot(milliseconds, &app, &QCoreApplication::quit);
    });
    const int code = app.exec();
    // The output is CPU seconds, then elapsed seconds, separated by one blank, which is the form
    // memGaugeRealTime splits.
    std::printf("%.6f %.6f\n", cpuSeconds() - cpuStart, wall.nsecsElapsed() / 1e9);
    return code;
}

#else

using velmora::bench::median;
using velmora::bench::runMilliseconds;

namespace {

void moduleStartups()
{
    const QString bare = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_bare");
    const QString label = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_label");
    const struct
    {
        const char *name;
        QString program;
    } modules[] = {{"SweepSys", QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_SweepSys")},
                   {"MemGauge", QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_MemGauge")}};
    // These first runs are discarded, so every measured run follows an earlier run of the same
    // program.
    runMilliseconds(bare);
    runMilliseconds(label);
    for (const auto &module : modules)
        runMilliseconds(module.program);
    // Against the label window, the median of the ratios of the runs of one round.
    std::vector<double> bareTimes, labelTimes;
    std::vector<std::vector<double>> moduleTimes(std::size(modules)), labelRatios(std::size(modules));
    for (int i = 0; i < 31; ++i) {
        bareTimes.push_back(runMilliseconds(bare));
        labelTimes.push_back(runMilliseconds(label));
        for (size_t m = 0; m < std::size(modules); ++m) {
            moduleTimes[m].push_back(runMilliseconds(modules[m].program));
            // The ratio is taken within the round, against the label run just before, so slow
            // changes over the rounds weigh on both sides alike. For example, 120 ms against 100
            // ms gives 1.20.
            labelRatios[m].push_back(moduleTimes[m].back() / labelTimes.back());
        }
    }
    const double b = median(bareTimes);
    std::printf("sweep_bare_qt_startup_ms: %.1f\n", b);
    std::printf("sweep_label_qt_startup_ms: %.1f\n", median(labelTimes));
    for (size_t m = 0; m < std::size(modules); ++m) {
        const double t = median(moduleTimes[m]);
        std::printf("startup_ms_%s: %.1f\n", modules[m].name, t);
        // The bare-window ratio divides two medians. The label ratio is the median of the
        // per-round ratios.
        std::printf("module_startup_vs_bare_qt_%s: %.2f\n", modules[m].name, t / b);
        std::printf("module_startup_vs_label_qt_%s: %.2f\n", modules[m].name, median(labelRatios[m]));
    }
    std::fflush(stdout);
}

// Runs MemGauge for 10 seconds at the real-time setting and prints its CPU use as a share of
// elapsed time. For example, 0.35 s of CPU over 10.01 s gives 3.5.
void memGaugeRealTime()
{
    QByteArray output;
    runMilliseconds(QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_MemGauge"), {QStringLiteral("realtime"), QStringLiteral("10")},
                    &output);
    const QList<QByteArray> figures = output.trimmed().split(' ');
    bool cpuOk = false, wallOk = false;
    const double cpu = figures.value(0).toDouble(&cpuOk);
    const double wall = figures.size() > 1 ? figures[1].toDouble(&wallOk) : 0;
    // Both figures must parse and the elapsed time must be positive before it is used as a
    // divisor. A missing second field leaves wallOk false.
    if (!cpuOk || !wallOk || wall <= 0) {
        std::fprintf(stderr, "MemGauge real-time run printed no figures\n");
        return;
    }
    std::printf("memgauge_realtime_cpu_percent: %.1f\n", 100 * cpu / wall);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The arguments after the program's name pick the parts to run. With none, both run; "startup"
    // and "memgauge" each select one.
    const QStringList only = app.arguments().mid(1);
    if (only.isEmpty() || only.contains(QStringLiteral("startup")))
        moduleStartups();
    if (only.isEmpty() || only.contains(QStringLiteral("memgauge")))
        memGaugeRealTime();
    return 0;
}

#endif
