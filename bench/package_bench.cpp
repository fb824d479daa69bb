// The installed suite. installed_size_kib: the Debian package's Installed-Size. installed_startup_vs_build:
// the median time from the package's command velmora-kestrel (unpacked into a scratch folder) to
// the launcher's window, over the same for the build folder's launcher (target: at most 1.1).
// Both runs carry the window probe, which ends the program once its window is shown.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

bool run(const QString &program, const QStringList &arguments, const QString &folder = QString(),
         QByteArray *output = nullptr)
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    const bool ended = process.waitForFinished(600000);
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed:\n%s%s\n", qPrintable(program), process.readAllStandardOutput().constData(),
                     process.readAllStandardError().constData());
        return false;
    }
    return true;
}

// Milliseconds from the start of the program to its end, which the probe brings once the window is
// shown; -1 when it did not show its window.
double startToWindow(const QString &program)
{
    QProcess process;
    QProcessEnvironment environment = velmora::bench::benchEnvironment();
    // LD_PRELOAD splits at blanks: the probe goes by its name, found through LD_LIBRARY_PATH.
    const QFileInfo probe(QStringLiteral(VELMORA_PROBE));
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), probe.absolutePath());
    environment.insert(QStringLiteral("LD_PRELOAD"), probe.fileName());
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    process.waitForFinished(60000);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (process.exitCode() != 0 || !process.readAllStandardError().contains("probe: window Velmora Kestrel")) {
        std::fprintf(stderr, "%s did not show its window\n", qPrintable(program));
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty()) {
        std::fprintf(stderr, "dpkg-deb missing: no package to measure\n");
        return 0;
    }
    const QString work = QStringLiteral(VELMORA_BENCH_DIR "/package");
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    if (!run(QStringLiteral(VELMORA_CPACK), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), work + "/cpack"},
             QStringLiteral(VELMORA_BUILD_DIR)))
        return 1;
    const QStringList debs = QDir(work + "/cpack").entryList({QStringLiteral("velmora-kestrel_*.deb")}, QDir::Files);
    if (debs.size() != 1)
        return 1;
    const QString deb = work + "/cpack/" + debs.first();
    QByteArray size;
    if (!run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Installed-Size")}, {}, &size) ||
        !run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, work + "/root"}))
        return 1;
    std::printf("installed_size_kib: %s\n", size.constData());
    std::fflush(stdout);

    const QString installed = work + "/root/usr/bin/velmora-kestrel";
    const QString built = QStringLiteral(VELMORA_SUITE_DIR "/Velmora Kestrel");
    startToWindow(installed); // both warm
    startToWindow(built);
    std::vector<double> installedTimes;
    std::vector<double> builtTimes;
    for (int i = 0; i < 15; ++i) {
        const double a = startToWindow(installed);
        const double b = startToWindow(built);
        if (a < 0 || b < 0)
            return 1;
        installedTimes.push_back(a);
        builtTimes.push_back(b);
    }
    const double a = velmora::bench::median(installedTimes);
    const double b = velmora::bench::median(builtTimes);
    std::printf("installed_startup_ms: %.1f\nbuild_startup_ms: %.1f\ninstalled_startup_vs_build: %.2f\n", a, b, a / b);
    return 0;
}
