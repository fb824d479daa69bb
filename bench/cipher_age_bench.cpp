// CipherPad's strong format against the reference command-line tool: one 256 MiB file is encrypted
// and decrypted by both with the same passphrase and the same work factor (2^18, scrypt included in
// every figure), three rounds in one run, each figure taking the quickest round; the tool is driven
// through a pseudo-terminal, as a user runs it. The encryption of the payload is also set beside a
// `dd bs=1M conv=fsync` copy of the file: there the key derivation is left out (a work factor of 2^1),
// since at 2^18 it alone lasts longer than the copy of 256 MiB. The files live in memory (/dev/shm)
// when there is room.
//
//   cipher_age_encrypt_vs_age_cli: CipherPad's time over the tool's (target at most 1.0)
//   cipher_age_decrypt_vs_age_cli: the same for decryption
//   cipher_age_encrypt_vs_dd:      the copy's time over CipherPad's payload encryption (target at
//                                  least 0.5)
#include "AgeCommandLine.h"
#include "AgeFile.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

using velmora::bench::quickest;
using velmora::bench::sameContents;
using velmora::bench::timedOnSettledSystem;
using velmora::bench::writeGeneratedFile;
using namespace velmora::cipher;

namespace {

constexpr qint64 FileSize = qint64(256) << 20;
constexpr int Rounds = 3;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    if (test::ageProgram().isEmpty()) {
        std::fprintf(stderr, "cipher age bench: the 'age' program is not installed\n");
        return 1;
    }
    const QStorageInfo memory(QStringLiteral("/dev/shm"));
    const bool inMemory = memory.isValid() && memory.isReady() && memory.fileSystemType() == "tmpfs" &&
                          memory.bytesAvailable() > 6 * FileSize;
    QTemporaryDir folder((inMemory ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
                         QStringLiteral("/velmora-bench-cipher-age-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "cipher age bench: no temporary folder\n");
        return 1;
    }
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    const QString ours = folder.filePath(QStringLiteral("cipherpad.age"));
    const QString theirs = folder.filePath(QStringLiteral("outil.age"));
    const QString back = folder.filePath(QStringLiteral("retour.bin"));
    const QString copy = folder.filePath(QStringLiteral("copie.bin"));
    if (!writeGeneratedFile(source, FileSize)) {
        std::fprintf(stderr, "cipher age bench: cannot write %s\n", qPrintable(source));
        return 1;
    }
    sameContents(source, source); // into the page cache

    const QString passphrase = QStringLiteral("une phrase de passe assez longue, été compris");
    const QByteArray typed = passphrase.toUtf8();
    std::vector<double> copies, streamEncryptions, ourEncryptions, theirEncryptions, ourDecryptions, theirDecryptions;
    bool failed = false;
    for (int round = 0; round < Rounds && !failed; ++round) {
        copies.push_back(timedOnSettledSystem(copy, [&] {
            return QProcess::execute(QStringLiteral("dd"), {QStringLiteral("if=") + source, QStringLiteral("of=") + copy,
                                                            QStringLiteral("bs=1M"), QStringLiteral("conv=fsync"),
                                                            QStringLiteral("status=none")}) == 0;
        }));
        streamEncryptions.push_back(
            timedOnSettledSystem(ours, [&] { return bool(AgeFile::encrypt(source, ours, passphrase, {}, 1)); }));
        ourEncryptions.push_back(
            timedOnSettledSystem(ours, [&] { return bool(AgeFile::encrypt(source, ours, passphrase)); }));
        theirEncryptions.push_back(timedOnSettledSystem(theirs, [&] {
            return test::runAge({QStringLiteral("-p"), QStringLiteral("-o"), theirs, source}, typed).exitCode == 0;
        }));
        // Each decrypts the other's file: both read what both write.
        ourDecryptions.push_back(
            timedOnSettledSystem(back, [&] { return bool(AgeFile::decrypt(theirs, back, passphrase)); }));
        theirDecryptions.push_back(timedOnSettledSystem(back, [&] {
            return test::runAge({QStringLiteral("-d"), QStringLiteral("-o"), back, ours}, typed).exitCode == 0;
        }));
        for (const double seconds :
             {copies.back(), streamEncryptions.back(), ourEncryptions.back(), theirEncryptions.back(), ourDecryptions.back(), theirDecryptions.back()})
            failed = failed || seconds < 0;
    }
    if (!failed && !sameContents(source, back)) {
        std::fprintf(stderr, "cipher age bench: the decrypted file differs from the source\n");
        failed = true;
    }
    folder.remove();
    if (failed) {
        std::fprintf(stderr, "cipher age bench: a run failed\n");
        return 1;
    }
    std::printf("cipher_age_encrypt_vs_age_cli: %.2f\n", quickest(ourEncryptions) / quickest(theirEncryptions));
    std::printf("cipher_age_decrypt_vs_age_cli: %.2f\n", quickest(ourDecryptions) / quickest(theirDecryptions));
    std::printf("cipher_age_encrypt_vs_dd: %.2f\n", quickest(copies) / quickest(streamEncryptions));
    std::printf("cipher_age_copy_s: %.3f\n", quickest(copies));
    std::printf("cipher_age_payload_encrypt_s: %.3f\n", quickest(streamEncryptions));
    std::printf("cipher_age_encrypt_s: %.3f\n", quickest(ourEncryptions));
    std::printf("cipher_age_cli_encrypt_s: %.3f\n", quickest(theirEncryptions));
    std::printf("cipher_age_decrypt_s: %.3f\n", quickest(ourDecryptions));
    std::printf("cipher_age_cli_decrypt_s: %.3f\n", quickest(theirDecryptions));
    std::fflush(stdout);
    return 0;
}
