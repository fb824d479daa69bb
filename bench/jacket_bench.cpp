// The jacket picture copy against `dd bs=1M conv=fsync`: a 100 MB file, in the page cache, copied
// onto the disk of the temporary folder by Copie (which flushes its result before it renames it
// into place) and by dd in turn, seven rounds in one run; each figure takes the quickest round, and
// the figure is dd's time over Copie's. Copie runs as in the window, its keep-alive called on its
// time budget. Then the .film text of a jacket whose pasted summary holds a million characters that
// Windows-1252 lacks (each written as "?").
//
// The same source, built with VELMORA_BENCH_SHOW_COVERSMITH, is CoverSmith's start as its program
// runs it (suite set-up, window built and shown, then the program ends), timed beside the bare Qt
// program and the window with one label.
#ifdef VELMORA_BENCH_SHOW_COVERSMITH

#include "DesktopServices.h"
#include "FileDialogs.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "SuiteApplication.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, velmora::jacket::ProgramTitle);
    velmora::QtMessageBoxes messages;
    velmora::QtFileDialogs dialogs;
    velmora::SystemDesktopServices desktop;
    velmora::jacket::MainWindow window({messages, dialogs, desktop});
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

#else

#include "BenchSupport.h"
#include "Copie.h"
#include "FilmFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using velmora::bench::median;
using velmora::bench::runMilliseconds;
using velmora::bench::quickest;
using velmora::bench::sameContents;
using velmora::bench::timedOnSettledSystem;
using velmora::bench::writeGeneratedFile;

namespace {

constexpr qint64 FileSize = 100 * 1000 * 1000;
constexpr int Rounds = 7;


void startup()
{
    const QString bare = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_bare");
    const QString label = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_label");
    const QString coverSmith = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_CoverSmith");
    runMilliseconds(bare); // into the page cache
    runMilliseconds(label);
    runMilliseconds(coverSmith);
    // Against the label window, the median of the ratios of neighbouring runs.
    std::vector<double> bareTimes, labelTimes, coverSmithTimes, labelRatios;
    for (int round = 0; round < 31; ++round) {
        bareTimes.push_back(runMilliseconds(bare));
        labelTimes.push_back(runMilliseconds(label));
        coverSmithTimes.push_back(runMilliseconds(coverSmith));
        labelRatios.push_back(coverSmithTimes.back() / labelTimes.back());
    }
    const double b = median(bareTimes);
    const double c = median(coverSmithTimes);
    std::printf("coversmith_bare_qt_startup_ms: %.1f\n", b);
    std::printf("coversmith_label_qt_startup_ms: %.1f\n", median(labelTimes));
    std::printf("startup_ms_CoverSmith: %.1f\n", c);
    std::printf("module_startup_vs_bare_qt_CoverSmith: %.2f\n", c / b);
    std::printf("module_startup_vs_label_qt_CoverSmith: %.2f\n", median(labelRatios));
    std::fflush(stdout);
}

void foreignSummary()
{
    velmora::jacket::JacketRecord record;
    record.title = QStringLiteral("Летний сад");
    record.summary = QString(1000 * 1000, QChar(0x0416));
    QElapsedTimer timer;
    timer.start();
    const QByteArray bytes = velmora::jacket::filmFileBytes(record);
    const double milliseconds = timer.nsecsElapsed() / 1e6;
    if (!bytes.contains(QByteArray(1000 * 1000, '?')))
        std::fprintf(stderr, "jacket bench: the summary is not written as question marks\n");
    std::printf("coversmith_film_1m_foreign_chars_ms: %.1f\n", milliseconds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/velmora-bench-jacket-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "jacket bench: no temporary folder\n");
        return 1;
    }
    const QString source = folder.filePath(QStringLiteral("affiche source.jpg"));
    const QString copied = folder.filePath(QStringLiteral("Jaquette.jpg"));
    const QString dd = folder.filePath(QStringLiteral("dd.jpg"));
    if (!writeGeneratedFile(source, FileSize)) {
        std::fprintf(stderr, "jacket bench: cannot write %s\n", qPrintable(source));
        return 1;
    }
    sameContents(source, source); // into the page cache

    std::vector<double> copies, dds;
    bool failed = false;
    for (int round = 0; round < Rounds && !failed; ++round) {
        dds.push_back(timedOnSettledSystem(dd, [&] {
            return QProcess::execute(QStringLiteral("dd"), {QStringLiteral("if=") + source, QStringLiteral("of=") + dd,
                                                            QStringLiteral("bs=1M"), QStringLiteral("conv=fsync"),
                                                            QStringLiteral("status=none")}) == 0;
        }));
        copies.push_back(timedOnSettledSystem(copied, [&] {
            return velmora::jacket::Copie(source, copied, [] { QCoreApplication::processEvents(); });
        }));
        failed = dds.back() < 0 || copies.back() < 0;
    }
    if (!failed && !sameContents(source, copied)) {
        std::fprintf(stderr, "jacket bench: the copy differs from the source\n");
        failed = true;
    }
    folder.remove();
    if (failed) {
        std::fprintf(stderr, "jacket bench: a copy failed\n");
        return 1;
    }
    // CoverSmith creates "Mes jaquettes" in the documents folder at start: it starts in a home of
    // its own here, not in the home of whoever runs the benchmarks.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/velmora-bench-jacket-home-XXXXXX"));
    if (home.isValid()) {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    }
    const double ddSeconds = *std::min_element(dds.begin(), dds.end());
    const double copySeconds = *std::min_element(copies.begin(), copies.end());
    std::printf("coversmith_copy_100mb_vs_dd: %.2f\n", ddSeconds / copySeconds);
    std::printf("coversmith_copy_mb_per_s: %.0f\n", double(FileSize) / 1e6 / copySeconds);
    std::printf("coversmith_dd_mb_per_s: %.0f\n", double(FileSize) / 1e6 / ddSeconds);
    std::fflush(stdout);
    foreignSummary();
    startup();
    return 0;
}

#endif
