/*
 * Runs the engine between two paths: the source is opened as a SourceFile, the destination as an
 * AtomicWriter, and each is wrapped in the ByteInput or ByteOutput that the engine reads and
 * writes. transform holds the shared order of steps: open the source, refuse a destination that is
 * the same file, open the writer, run the engine, then cancel on failure or commit on success. The
 * detail text comes from whichever side failed, and it is empty for failures of the format itself.
 */
#include "AgeFile.h"

#include "AgeScrypt.h"
#include "AtomicFile.h"
#include "SourceFile.h"

#include <QFile>

#include <sys/stat.h>

namespace velmora::cipher {

namespace {

class SourceInput final : public ByteInput
{
public:
    explicit SourceInput(SourceFile &file) : m_file(file) {}
    qint64 read(unsigned char *to, qint64 capacity) override { return m_file.readNext(to, capacity); }
    qint64 size() const override { return m_file.size(); }
    QString errorText() const override { return m_file.errorText(); }

private:
    SourceFile &m_file;
};

class WriterOutput final : public ByteOutput
{
public:
    explicit WriterOutput(AtomicWriter &writer) : m_writer(writer) {}
    bool write(const unsigned char *from, qint64 size) override
    {
        return m_writer.write(reinterpret_cast<const char *>(from), size);
    }

private:
    AtomicWriter &m_writer;
};

// Copies the UTF-8 bytes into SecretBytes and wipes the temporary QByteArray, so the only copy
// this function leaves is the secret one.
SecretBytes utf8(const QString &passphrase)
{
    QByteArray bytes = passphrase.toUtf8();
    SecretBytes secret(bytes.constData(), std::size_t(bytes.size()));
    sodium_memzero(bytes.data(), std::size_t(bytes.size()));
    return secret;
}

template<typename Run>
AgeFileResult transform(const QString &source, const QString &destination, Run run)
{
    SourceFile file(source);
    if (!file.isOpen())
        return {AgeFailure::SourceUnreadable, file.errorText()};
    // Compares device and inode: when the destination already exists and is the source under
    // another path, committing would replace the source with its own transform. A destination that
    // stat cannot see skips this check.
    struct stat destinationStat
    {
    };
    if (::stat(QFile::encodeName(destination).constData(), &destinationStat) == 0 &&
        destinationStat.st_dev == file.identity().st_dev && destinationStat.st_ino == file.identity().st_ino)
        return {AgeFailure::DestinationUnwritable, QStringLiteral("La source et la destination sont un même fichier")};
    AtomicWriter writer;
    if (!writer.open(destination))
        return {AgeFailure::DestinationUnwritable, writer.errorText()};
    SourceInput input(file);
    WriterOutput output(writer);
    const AgeFailure failure = run(input, output);
    // On any failure the writer is cancelled, so the former destination stays and the temporary
    // file goes. Only the two I/O failures carry a text.
    if (failure != AgeFailure::None) {
        writer.cancel();
        if (failure == AgeFailure::SourceUnreadable)
            return {failure, file.errorText()};
        if (failure == AgeFailure::DestinationUnwritable)
            return {failure, writer.errorText()};
        return {failure, {}};
    }
    if (!writer.commit())
        return {AgeFailure::DestinationUnwritable, writer.errorText()};
    return {};
}

} // namespace

AgeFileResult AgeFile::encrypt(const QString &source, const QString &destination, const QString &passphrase,
                               AgeControl control, int logN)
{
    const SecretBytes secret = utf8(passphrase);
    return transform(source, destination, [&](ByteInput &input, ByteOutput &output) {
        return AgeEngine::encrypt(input, output, secret, logN, control);
    });
}

AgeFileResult AgeFile::decrypt(const QString &source, const QString &destination, const QString &passphrase,
                               AgeControl control, int maxLogN)
{
    const SecretBytes secret = utf8(passphrase);
    return transform(source, destination, [&](ByteInput &input, ByteOutput &output) {
        return AgeEngine::decrypt(input, output, secret, maxLogN, control);
    });
}

bool AgeFile::recognise(const QString &path)
{
    SourceFile file(path);
    if (!file.isOpen())
        return false;
    // Only the first 4096 bytes are looked at, and an empty or unreadable file gives false.
    unsigned char start[4096];
    const qint64 got = file.readNext(start, sizeof start);
    return got > 0 && AgeEngine::looksLikeAgeFile({reinterpret_cast<const char *>(start), got});
}

} // namespace velmora::cipher
