// The suite's benchmarks. Each figure is printed as "name: value"; ratios are measured side by side
// in one run, so that the machine's speed cancels out.
#include "ModuleCatalogue.h"

#include "BenchSupport.h"
#include "VirtualDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <unistd.h>

using velmora::bench::median;
using velmora::bench::runMilliseconds;

namespace {

// A launcher folder whose Modules folder holds `count` copies of the built modules, taken in turn.
// With a cycle, file i is the same module as file i % cycle: folders of one cycle and of different
// sizes then hold the same mix of modules, and only their sizes differ. The files are on disk before
// the measures begin.
QString makeSuiteFolder(const QString &root, int count, int cycle = 0)
{
    const QString folder = root + QStringLiteral("/suite-%1-%2").arg(count).arg(cycle);
    QDir().mkpath(folder + QStringLiteral("/Modules"));
    const QStringList sources = QDir(QStringLiteral(VELMORA_MODULES_DIR)).entryList({QStringLiteral("*.exe")}, QDir::Files);
    for (int i = 0; i < count && !sources.isEmpty(); ++i) {
        const QString &name = sources[(cycle > 0 ? i % cycle : i) % sources.size()];
        const QString target = folder + QStringLiteral("/Modules/Module %1 %2").arg(i, 3, 10, QLatin1Char('0')).arg(name);
        QFile::copy(QStringLiteral(VELMORA_MODULES_DIR "/") + name, target);
    }
    ::sync();
    return folder;
}

// The launcher's start with the suite's modules (20 files), run in turns with the bare Qt program
// and with the bare program whose window shows one label: the yardstick, since every window of the
// suite shows text and the empty window loads no font. What the start does per module is measured
// by the catalogue's figures.
void launcherStartup(const QString &root)
{
    const QString folder = makeSuiteFolder(root, 20);
    const QString bare = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_bare");
    const QString label = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_label");
    const QString launcher = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_launcher");
    runMilliseconds(bare, {});
    runMilliseconds(label, {});
    runMilliseconds(launcher, {folder});
    // Runs in turns; each ratio is the median of the ratios of neighbouring runs.
    std::vector<double> bareTimes, labelTimes, launcherTimes, ratios, labelRatios;
    for (int i = 0; i < 31; ++i) {
        bareTimes.push_back(runMilliseconds(bare, {}));
        labelTimes.push_back(runMilliseconds(label, {}));
        launcherTimes.push_back(runMilliseconds(launcher, {folder}));
        ratios.push_back(launcherTimes.back() / bareTimes.back());
        labelRatios.push_back(launcherTimes.back() / labelTimes.back());
    }
    std::printf("launcher_startup_ms: %.1f\n", median(launcherTimes));
    std::printf("bare_qt_startup_ms: %.1f\n", median(bareTimes));
    std::printf("label_qt_startup_ms: %.1f\n", median(labelTimes));
    std::printf("launcher_startup_vs_bare_qt: %.2f\n", median(ratios));
    std::printf("launcher_startup_vs_label_qt: %.2f\n", median(labelRatios));
    std::fflush(stdout);
}

// The launcher's start-up on a real X display (Xvfb) under Qt's GTK platform theme, with the
// desktop font at 16 points (the interface scale near 2: every window, font and measure twice as
// large) against the same at 8 points (below the designed size: scale 1). Runs in turns after one of
// each to warm the caches; the ratio is the median of the ratios of neighbouring runs. Each run says
// which font it got: a run that did not get the desktop's size prints the reason and no figure.
void launcherAtDesktopFonts(const QString &root)
{
    velmora::bench::VirtualDisplay display(QSize(1920, 1080));
    if (!display.isRunning()) {
        std::fprintf(stderr, "launcher_startup_at_16pt_vs_8pt: %s\n", qPrintable(display.errorText()));
        return;
    }
    const QString folder = makeSuiteFolder(root, 20);
    const QString launcher = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_launcher");
    const auto environmentAt = [&](int points) {
        // GTK's settings as a desktop writes them; the suite keeps its own family, takes the size.
        const QString config = root + QStringLiteral("/config-%1pt").arg(points);
        QDir().mkpath(config + QStringLiteral("/gtk-3.0"));
        QFile settings(config + QStringLiteral("/gtk-3.0/settings.ini"));
        if (settings.open(QIODevice::WriteOnly))
            settings.write(QStringLiteral("[Settings]\ngtk-font-name=DejaVu Sans %1\n").arg(points).toUtf8());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        // No session bus for GTK to look for (no accessibility bridge, settings in memory).
        environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + root + QStringLiteral("/no-bus"));
        for (const char *name : {"WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "QT_SCALE_FACTOR", "QT_FONT_DPI",
                                 "QT_SCREEN_SCALE_FACTORS", "QT_STYLE_OVERRIDE"})
            environment.remove(QString::fromLatin1(name));
        return environment;
    };
    const QProcessEnvironment small = environmentAt(8);
    const QProcessEnvironment large = environmentAt(16);
    // The milliseconds of one start, or a negative value when it did not get the expected font.
    const auto timedRun = [&](const QProcessEnvironment &environment, double expectedPoints) {
        QByteArray output;
        const double ms = runMilliseconds(launcher, {folder}, &output, environment);
        for (const QByteArray &line : output.split('\n'))
            if (line.startsWith("font: ")) {
                const double points = line.mid(6).trimmed().toDouble();
                if (std::abs(points - expectedPoints) < 0.01)
                    return ms;
                std::fprintf(stderr, "launcher_startup_at_16pt_vs_8pt: font of %.2f points, expected %.2f\n", points,
                             expectedPoints);
                return -1.0;
            }
        std::fprintf(stderr, "launcher_startup_at_16pt_vs_8pt: the launcher said no font\n");
        return -1.0;
    };
    if (timedRun(small, 8.25) < 0 || timedRun(large, 16) < 0)
        return;
    std::vector<double> smallTimes, largeTimes, ratios;
    for (int i = 0; i < 21; ++i) {
        const double s = timedRun(small, 8.25);
        const double l = timedRun(large, 16);
        if (s < 0 || l < 0)
            return;
        smallTimes.push_back(s);
        largeTimes.push_back(l);
        ratios.push_back(l / s);
    }
    std::printf("launcher_startup_at_8pt_ms: %.1f\n", median(smallTimes));
    std::printf("launcher_startup_at_16pt_ms: %.1f\n", median(largeTimes));
    std::printf("launcher_startup_at_16pt_vs_8pt: %.2f\n", median(ratios));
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
// The large folder is ten times the small one's modules: with the seventeen modules of the suite
// taken in turn instead, the small folder held a different mix (some modules twice, others once),
// and the modules' unequal costs moved the ratio away from the number of files.
void catalogueScaling(const QString &root)
{
    velmora::launcher::ModuleCatalogue small(makeSuiteFolder(root, 30, 30));
    velmora::launcher::ModuleCatalogue large(makeSuiteFolder(root, 300, 30));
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
    if (only.isEmpty() || only.contains(QStringLiteral("desktop-font")))
        launcherAtDesktopFonts(root.path());
    if (only.isEmpty() || only.contains(QStringLiteral("catalogue")))
        catalogueScaling(root.path());
    return 0;
}
