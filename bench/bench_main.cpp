// The suite's benchmarks. Each figure is printed as "name: value"; ratios are measured side by side
// in one run, so that the machine's speed cancels out.
#include "ModuleCatalogue.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using velmora::bench::median;
using velmora::bench::runMilliseconds;

namespace {

// A launcher folder whose Modules folder holds `count` copies of the built modules.
QString makeSuiteFolder(const QString &root, int count)
{
    const QString folder = root + QStringLiteral("/suite-%1").arg(count);
    QDir().mkpath(folder + QStringLiteral("/Modules"));
    const QStringList sources = QDir(QStringLiteral(VELMORA_MODULES_DIR)).entryList({QStringLiteral("*.exe")}, QDir::Files);
    for (int i = 0; i < count && !sources.isEmpty(); ++i) {
        const QString source = QStringLiteral(VELMORA_MODULES_DIR "/") + sources[i % sources.size()];
        const QString target = folder + QStringLiteral("/Modules/Module %1 %2").arg(i, 3, 10, QLatin1Char('0')).arg(sources[i % sources.size()]);
        QFile::copy(source, target);
    }
    return folder;
}

void launcherStartup(const QString &root)
{
    const QString folder = makeSuiteFolder(root, 20);
    const QString bare = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_bare");
    const QString launcher = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_launcher");
    runMilliseconds(bare, {});
    runMilliseconds(launcher, {folder});
    // Runs in turns; the ratio is the median of the ratios of neighbouring runs.
    std::vector<double> bareTimes, launcherTimes, ratios;
    for (int i = 0; i < 31; ++i) {
        bareTimes.push_back(runMilliseconds(bare, {}));
        launcherTimes.push_back(runMilliseconds(launcher, {folder}));
        ratios.push_back(launcherTimes.back() / bareTimes.back());
    }
    std::printf("launcher_startup_ms: %.1f\n", median(launcherTimes));
    std::printf("bare_qt_startup_ms: %.1f\n", median(bareTimes));
    std::printf("launcher_startup_vs_bare_qt: %.2f\n", median(ratios));
    std::fflush(stdout);
}

double buildMilliseconds(velmora::launcher::ModuleCatalogue &catalogue, int builds)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < builds; ++i)
        (void)catalogue.BuildModuleList();
    return timer.nsecsElapsed() / 1e6 / builds;
}

// The two sizes are measured in turns, each sample of the small folder over ten builds, and the
// ratio is the median of the ratios of neighbouring samples, so that the machine's drifts cancel.
void catalogueScaling(const QString &root)
{
    velmora::launcher::ModuleCatalogue small(makeSuiteFolder(root, 30));
    velmora::launcher::ModuleCatalogue large(makeSuiteFolder(root, 300));
    buildMilliseconds(small, 10);
    buildMilliseconds(large, 3);
    std::vector<double> smallTimes, largeTimes, ratios;
    for (int i = 0; i < 31; ++i) {
        const double s = buildMilliseconds(small, 10);
        const double l = buildMilliseconds(large, 1);
        smallTimes.push_back(s);
        largeTimes.push_back(l);
        ratios.push_back(l / s);
    }
    std::printf("catalogue_30_ms: %.3f\n", median(smallTimes));
    std::printf("catalogue_300_ms: %.2f\n", median(largeTimes));
    std::printf("catalogue_300_vs_30: %.2f\n", median(ratios));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    const QStringList only = app.arguments().mid(1);
    if (only.isEmpty() || only.contains(QStringLiteral("launcher")))
        launcherStartup(root.path());
    if (only.isEmpty() || only.contains(QStringLiteral("catalogue")))
        catalogueScaling(root.path());
    return 0;
}
