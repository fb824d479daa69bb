// The file cipher against a plain user-space copy: a 512 MiB file, read from the page cache, is
// encrypted, decrypted and copied by `dd bs=1M` in turn, seven rounds in one run; each figure takes
// the quickest round. The files live in a temporary folder in memory (/dev/shm) when there is room,
// so that the figures measure the work on the bytes rather than the disk of the moment; elsewhere
// the copy is flushed to disk (conv=fsync) as the cipher flushes its result before it renames it
// into place. The folder is removed as soon as the rounds are over.
//
// The same source, built with VELMORA_BENCH_SHOW_CIPHERPAD, is CipherPad's start as its program
// runs it (suite set-up, window built and shown, then the program ends), timed beside the bare Qt
// program and the window with one label.
#ifdef VELMORA_BENCH_SHOW_CIPHERPAD

#include "CipherCommand.h"
#include "Fenetre.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "SuiteApplication.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, velmora::cipher::ProgramTitle);
    velmora::QtMessageBoxes messages;
    velmora::QtFileDialogs dialogs;
    velmora::cipher::Fenetre window({messages, dialogs});
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

#else

#include "Module.h"

#include <QByteArray>
#include "BenchSupport.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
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

constexpr qint64 FileSize = qint64(512) << 20;
constexpr int Rounds = 7;

class QuietProgress final : public velmora::cipher::ProgressReceiver
{
public:
    void setMaximum(qint64) override {}
    void step(qint64 amount) override { done += amount; }
    void reset() override {}
    qint64 done = 0;
};


void startup()
{
    const QString bare = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_bare");
    const QString label = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_label");
    const QString cipherPad = QStringLiteral(VELMORA_BENCH_DIR "/bench_startup_CipherPad");
    runMilliseconds(bare); // into the page cache
    runMilliseconds(label);
    runMilliseconds(cipherPad);
    // Against the label window, the median of the ratios of neighbouring runs.
    std::vector<double> bareTimes, labelTimes, cipherPadTimes, labelRatios;
    for (int round = 0; round < 31; ++round) {
        bareTimes.push_back(runMilliseconds(bare));
        labelTimes.push_back(runMilliseconds(label));
        cipherPadTimes.push_back(runMilliseconds(cipherPad));
        labelRatios.push_back(cipherPadTimes.back() / labelTimes.back());
    }
    const double b = median(bareTimes);
    const double c = median(cipherPadTimes);
    std::printf("cipher_bare_qt_startup_ms: %.1f\n", b);
    std::printf("cipher_label_qt_startup_ms: %.1f\n", median(labelTimes));
    std::printf("startup_ms_CipherPad: %.1f\n", c);
    std::printf("module_startup_vs_bare_qt_CipherPad: %.2f\n", c / b);
    std::printf("module_startup_vs_label_qt_CipherPad: %.2f\n", median(labelRatios));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::signal(SIGPIPE, SIG_IGN); // a reader that goes away early must not leave the files behind
    const QStorageInfo memory(QStringLiteral("/dev/shm"));
    const bool inMemory = memory.isValid() && memory.isReady() && memory.fileSystemType() == "tmpfs" &&
                          memory.bytesAvailable() > 5 * FileSize;
    QTemporaryDir folder((inMemory ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
                         QStringLiteral("/velmora-bench-cipher-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "cipher bench: no temporary folder\n");
        return 1;
    }
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    const QString encrypted = folder.filePath(QStringLiteral("chiffré.cfd"));
    const QString decrypted = folder.filePath(QStringLiteral("déchiffré.bin"));
    const QString copy = folder.filePath(QStringLiteral("copie.bin"));
    if (!writeGeneratedFile(source, FileSize, true)) {
        std::fprintf(stderr, "cipher bench: cannot write %s\n", qPrintable(source));
        return 1;
    }
    // Into the page cache.
    sameContents(source, source);

    const QByteArray key = "Une cl\xE9 de chiffrement assez longue, \x80 compris";
    std::vector<double> copies, encryptions, decryptions;
    bool failed = false;
    for (int round = 0; round < Rounds && !failed; ++round) {
        copies.push_back(timedOnSettledSystem(copy, [&] {
            return QProcess::execute(QStringLiteral("dd"), {QStringLiteral("if=") + source, QStringLiteral("of=") + copy,
                                                            QStringLiteral("bs=1M"), QStringLiteral("conv=fsync"),
                                                            QStringLiteral("status=none")}) == 0;
        }));
        QuietProgress progress;
        encryptions.push_back(timedOnSettledSystem(encrypted, [&] {
            return bool(velmora::cipher::EncryptFile(source, encrypted, key, &progress));
        }));
        decryptions.push_back(timedOnSettledSystem(decrypted, [&] {
            return bool(velmora::cipher::DecryptFile(encrypted, decrypted, key, &progress));
        }));
        failed = copies.back() < 0 || encryptions.back() < 0 || decryptions.back() < 0;
    }
    if (!failed && !sameContents(source, decrypted)) {
        std::fprintf(stderr, "cipher bench: the decrypted file differs from the source\n");
        failed = true;
    }
    // Two gigabytes freed before anything else is done.
    folder.remove();
    if (failed)
        return 1;
    const double copySeconds = quickest(copies);
    const double encryptSeconds = quickest(encryptions);
    const double decryptSeconds = quickest(decryptions);
    const double megabytes = double(FileSize) / 1e6;
    std::printf("cipher_encrypt_vs_copy: %.2f\n", copySeconds / encryptSeconds);
    std::printf("cipher_decrypt_vs_copy: %.2f\n", copySeconds / decryptSeconds);
    std::printf("cipher_mb_per_s: %.0f\n", megabytes / std::max(encryptSeconds, decryptSeconds));
    std::printf("cipher_copy_mb_per_s: %.0f\n", megabytes / copySeconds);
    // Memory stays constant whatever the file's length: the peak of this whole process, which has
    // worked through 512 MiB files several times, source pages mapped and let go as it went.
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("cipher_peak_rss_mib: %.1f\n", usage.ru_maxrss / 1024.0);
    std::fflush(stdout);
    startup();
    return 0;
}

#endif
