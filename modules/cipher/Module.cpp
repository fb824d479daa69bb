#include "Module.h"

#include "AtomicFile.h"
#include "KeyStream.h"
#include "SourceFile.h"
#include "WindowsText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::cipher {

namespace {

// Large enough that a system call costs nothing beside the work on its bytes, small enough that the
// block and its key stream stay in the processor's cache.
constexpr qint64 BlockSize = 256 * 1024;
// Progress is reported in steps of about one hundredth of the work.
constexpr qint64 ProgressSteps = 100;

// A file descriptor closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads up to size bytes, fewer only at the end of the file; -1 on an error.
qint64 readFully(int fd, char *buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, std::size_t(size - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// Steps the receiver about once per hundredth of the total, and once more at the end.
class CoarseProgress
{
public:
    CoarseProgress(ProgressReceiver *receiver, qint64 maximum)
        : m_receiver(receiver), m_stride(qMax<qint64>(1, maximum / ProgressSteps))
    {
        if (m_receiver)
            m_receiver->setMaximum(maximum);
    }
    void advance(qint64 amount)
    {
        m_pending += amount;
        if (m_pending >= m_stride)
            flush();
    }
    void flush()
    {
        if (m_receiver && m_pending > 0)
            m_receiver->step(m_pending);
        m_pending = 0;
    }
    void reset()
    {
        flush();
        if (m_receiver)
            m_receiver->reset();
    }

private:
    ProgressReceiver *m_receiver;
    qint64 m_stride;
    qint64 m_pending = 0;
};

CipherResult failure(CipherFailure kind, QString detail)
{
    return {kind, std::move(detail)};
}

CipherResult transformFile(const QString &source, const QString &destination, const QByteArray &key,
                           ProgressReceiver *progress, KeyStream::Direction direction)
{
    if (key.isEmpty())
        return failure(CipherFailure::NoKey, QStringLiteral("Aucune clé"));
    SourceFile in(source);
    if (!in.isOpen())
        return failure(CipherFailure::SourceUnreadable, in.errorText());

    // The destination is replaced through a file beside it; even so, the source is never its target.
    struct stat destinationStat
    {
    };
    if (::stat(QFile::encodeName(destination).constData(), &destinationStat) == 0 &&
        destinationStat.st_dev == in.identity().st_dev && destinationStat.st_ino == in.identity().st_ino)
        return failure(CipherFailure::SameFile, QStringLiteral("La source et la destination sont un même fichier"));

    AtomicWriter out;
    if (!out.open(destination))
        return failure(CipherFailure::DestinationUnwritable, out.errorText());

    // One pass: each block is read, transformed in place and written to the file beside the
    // destination. A byte 255 met on the way ends an encryption; the writer then discards its
    // file, and the destination stays as it was.
    const bool encrypt = direction == KeyStream::Direction::Encrypt;
    KeyStream stream(key, direction, BlockSize);
    std::unique_ptr<unsigned char[]> block(new unsigned char[BlockSize]);
    CoarseProgress steps(progress, key.size() + in.size());
    steps.advance(key.size()); // the key sum, one step per key character
    for (;;) {
        if (progress && progress->cancelled())
            return failure(CipherFailure::Cancelled, QStringLiteral("Interrompu"));
        const qint64 got = in.readNext(block.get(), BlockSize);
        if (got < 0)
            return failure(CipherFailure::SourceUnreadable, in.errorText());
        if (got == 0)
            break;
        const bool seen255 = stream.apply(block.get(), block.get(), got);
        if (encrypt && seen255)
            return failure(CipherFailure::SourceHoldsByte255,
                           QStringLiteral("« %1 » contient des octets de valeur 255").arg(source));
        if (!out.write(reinterpret_cast<const char *>(block.get()), got))
            return failure(CipherFailure::DestinationUnwritable, out.errorText());
        steps.advance(got);
    }
    if (!out.commit())
        return failure(CipherFailure::DestinationUnwritable, out.errorText());
    steps.reset();
    return {};
}

QString canonicalPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // A file still to be created: its folder resolved, its own name as given.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return folder + u'/' + info.fileName();
    return info.absoluteFilePath();
}

} // namespace

CipherResult EncryptFile(const QString &source, const QString &destination, const QByteArray &key,
                         ProgressReceiver *progress)
{
    return transformFile(source, destination, key, progress, KeyStream::Direction::Encrypt);
}

CipherResult DecryptFile(const QString &source, const QString &destination, const QByteArray &key,
                         ProgressReceiver *progress)
{
    return transformFile(source, destination, key, progress, KeyStream::Direction::Decrypt);
}

TextFileStart ReadTextFileStart(const QString &path, qint64 maxBytes)
{
    TextFileStart start;
    // Not blocking: a named pipe without a writer shows as an empty text instead of holding the window.
    const Descriptor in(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info
    {
    };
    if (in.get() < 0 || ::fstat(in.get(), &info) != 0 || S_ISDIR(info.st_mode))
        return start;
    QByteArray bytes;
    QByteArray block(qMin<qint64>(BlockSize, qMax<qint64>(maxBytes, 1)), Qt::Uninitialized);
    while (bytes.size() < maxBytes) {
        const qint64 got = readFully(in.get(), block.data(), qMin<qint64>(block.size(), maxBytes - bytes.size()));
        if (got < 0)
            return start;
        if (got == 0)
            break;
        bytes.append(block.constData(), got);
    }
    // Whatever lies beyond the start is only counted.
    char probe = 0;
    start.cut = bytes.size() == maxBytes && readFully(in.get(), &probe, 1) == 1;
    start.fileSize = qMax<qint64>(S_ISREG(info.st_mode) ? qint64(info.st_size) : 0, bytes.size() + (start.cut ? 1 : 0));
    start.text = fromWindows1252(bytes);
    return start;
}

QString ReadTextFile(const QString &path)
{
    return ReadTextFileStart(path, std::numeric_limits<qint64>::max()).text;
}

bool WriteTextFile(const QString &path, const QString &text)
{
    const std::optional<QByteArray> bytes = toWindows1252(text);
    return bytes && writeFileAtomically(path, *bytes);
}

bool sameFile(const QString &first, const QString &second)
{
    struct stat a
    {
    }, b{};
    if (::stat(QFile::encodeName(first).constData(), &a) == 0 && ::stat(QFile::encodeName(second).constData(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    return canonicalPath(first) == canonicalPath(second);
}

} // namespace velmora::cipher
