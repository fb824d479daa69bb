#include "Module.h"

#include "AtomicFile.h"
#include "WindowsText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

enum class Direction { Encrypt, Decrypt };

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
qint64 readFully(int fd, char *buffer, qint64 size, qint64 offset = -1)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = offset < 0 ? ::read(fd, buffer + done, std::size_t(size - done))
                                       : ::pread(fd, buffer + done, std::size_t(size - done), offset + done);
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

QString systemError(const QString &what, const QString &path, int error)
{
    return what.arg(path) + QStringLiteral(" : ") + qt_error_string(error);
}

// The amount added (modulo 255) to every byte, laid out for one period of the key walk and then
// repeated, so that any block can be taken from it in one piece whatever the phase it starts at.
class KeyStream
{
public:
    KeyStream(const QByteArray &key, Direction direction)
    {
        const qint64 length = key.size();
        qint64 sum = 0; // at most 255 × L: no overflow for any key a text field holds
        for (const char c : key)
            sum += static_cast<unsigned char>(c);
        m_period = length == 1 ? 1 : 2 * (length - 1);
        m_bytes.reset(new unsigned char[std::size_t(m_period + BlockSize)]);
        for (qint64 phase = 0; phase < m_period; ++phase) {
            // Positions 1, 2, …, L, then L−1, …, 2 (0-based here).
            const qint64 position = phase < length ? phase : 2 * length - 2 - phase;
            const qint64 code = static_cast<unsigned char>(key.at(position));
            const qint64 forward = (code + sum) % 255;
            m_bytes[std::size_t(phase)] =
                static_cast<unsigned char>(direction == Direction::Encrypt ? forward : (255 - forward) % 255);
        }
        for (qint64 i = m_period; i < m_period + BlockSize; ++i)
            m_bytes[std::size_t(i)] = m_bytes[std::size_t(i - m_period)];
    }

    // Transforms one block in place, continuing the walk where the previous block left it.
    void apply(unsigned char *data, qint64 size)
    {
        const unsigned char *stream = m_bytes.get() + m_phase;
        for (qint64 i = 0; i < size; ++i) {
            // (b + t) mod 255 in byte arithmetic: when b + t reaches 255, b + t − 255 is the byte
            // sum plus one, modulo 256. Written so, the loop runs on 16 or 32 bytes at a time.
            const unsigned char b = data[i];
            const unsigned char t = stream[i];
            data[i] = static_cast<unsigned char>(b + t + (b >= static_cast<unsigned char>(255 - t)));
        }
        m_phase = (m_phase + size) % m_period;
    }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    qint64 m_period = 1;
    qint64 m_phase = 0;
};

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
                           ProgressReceiver *progress, Direction direction)
{
    if (key.isEmpty())
        return failure(CipherFailure::NoKey, QStringLiteral("Aucune clé"));

    const QByteArray sourceName = QFile::encodeName(source);
    const Descriptor in(::open(sourceName.constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return failure(CipherFailure::SourceUnreadable,
                       systemError(QStringLiteral("Impossible d'ouvrir « %1 »"), source, errno));
    struct stat sourceStat
    {
    };
    if (::fstat(in.get(), &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode))
        return failure(CipherFailure::SourceUnreadable,
                       QStringLiteral("« %1 » n'est pas un fichier ordinaire").arg(source));

    // The destination is replaced through a file beside it; even so, the source is never its target.
    struct stat destinationStat
    {
    };
    if (::stat(QFile::encodeName(destination).constData(), &destinationStat) == 0 &&
        destinationStat.st_dev == sourceStat.st_dev && destinationStat.st_ino == sourceStat.st_ino)
        return failure(CipherFailure::SameFile, QStringLiteral("La source et la destination sont un même fichier"));

    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    std::unique_ptr<unsigned char[]> block(new unsigned char[BlockSize]);
    char *const bytes = reinterpret_cast<char *>(block.get());

    if (direction == Direction::Encrypt) {
        // A byte 255 would come back as 0: look for one before anything is written.
        for (qint64 offset = 0;;) {
            const qint64 got = readFully(in.get(), bytes, BlockSize, offset);
            if (got < 0)
                return failure(CipherFailure::SourceUnreadable,
                               systemError(QStringLiteral("Impossible de lire « %1 »"), source, errno));
            if (std::memchr(bytes, 0xFF, std::size_t(got)))
                return failure(CipherFailure::SourceHoldsByte255,
                               QStringLiteral("« %1 » contient des octets de valeur 255").arg(source));
            if (got < BlockSize)
                break;
            offset += got;
        }
    }

    AtomicWriter out;
    if (!out.open(destination))
        return failure(CipherFailure::DestinationUnwritable, out.errorText());

    KeyStream stream(key, direction);
    CoarseProgress steps(progress, key.size() + qint64(sourceStat.st_size));
    steps.advance(key.size()); // the key sum, one step per key character
    for (;;) {
        const qint64 got = readFully(in.get(), bytes, BlockSize);
        if (got < 0)
            return failure(CipherFailure::SourceUnreadable,
                           systemError(QStringLiteral("Impossible de lire « %1 »"), source, errno));
        if (got == 0)
            break;
        // The file may have changed since it was searched.
        if (direction == Direction::Encrypt && std::memchr(bytes, 0xFF, std::size_t(got)))
            return failure(CipherFailure::SourceHoldsByte255,
                           QStringLiteral("« %1 » contient des octets de valeur 255").arg(source));
        stream.apply(block.get(), got);
        if (!out.write(bytes, got))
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

qint32 Mod255(qint32 value)
{
    return value % 255;
}

CipherResult EncryptFile(const QString &source, const QString &destination, const QByteArray &key,
                         ProgressReceiver *progress)
{
    return transformFile(source, destination, key, progress, Direction::Encrypt);
}

CipherResult DecryptFile(const QString &source, const QString &destination, const QByteArray &key,
                         ProgressReceiver *progress)
{
    return transformFile(source, destination, key, progress, Direction::Decrypt);
}

TextFileStart ReadTextFileStart(const QString &path, qint64 maxBytes)
{
    TextFileStart start;
    const Descriptor in(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes;
    QByteArray block(BlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0)
            return {};
        if (got == 0)
            break;
        bytes.append(block.constData(), got);
    }
    return fromWindows1252(bytes);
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
