/*
 * Copies a regular file into a destination through an AtomicWriter, one block at a time, and
 * compares two paths by device and inode. FileDescriptor closes the source descriptor on every
 * return path. Copie first checks that the source is a regular file. It succeeds at once when the
 * destination already is that file. Otherwise it streams reads into the writer, calls keepAlive
 * between blocks, and commits only once a read reaches the end of the file.
 */
#include "Copie.h"

#include "AtomicFile.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::jacket {

namespace {

// Owns one descriptor and closes it unless it is negative. Copying is deleted so that only one
// owner ever closes it.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

// An empty path gives false before any stat. stat follows links, so a symlink and its target
// compare equal.
bool sameFile(const QString &first, const QString &second)
{
    if (first.isEmpty() || second.isEmpty())
        return false;
    struct stat a{};
    struct stat b{};
    return ::stat(QFile::encodeName(first).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool Copie(const QString &Fichiersource, const QString &Fichierdedestination, const std::function<void()> &keepAlive,
           int keepAliveMs)
{
    if (Fichiersource.isEmpty() || Fichierdedestination.isEmpty())
        return false;
    const FileDescriptor source(::open(QFile::encodeName(Fichiersource).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat sourceInfo{};
    // S_ISREG turns away directories, pipes and devices even though open succeeded on them.
    if (source.get() < 0 || ::fstat(source.get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
        return false;

    struct stat destinationInfo{};
    // The device and inode are compared before the writer opens, so copying a file onto itself
    // writes nothing.
    if (::stat(QFile::encodeName(Fichierdedestination).constData(), &destinationInfo) == 0 &&
        destinationInfo.st_dev == sourceInfo.st_dev && destinationInfo.st_ino == sourceInfo.st_ino)
        return true; // that very file: it already holds the picture

    ::posix_fadvise(source.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    AtomicWriter destination;
    if (!destination.open(Fichierdedestination))
        return false;

    const std::unique_ptr<char[]> block(new char[CopyBlockSize]);
    QElapsedTimer sinceKeepAlive;
    sinceKeepAlive.start();
    for (;;) {
        // Reading stops only on a zero-byte read, so the copy takes whatever the source holds at
        // that moment.
        const ssize_t got = ::read(source.get(), block.get(), CopyBlockSize);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false; // the writer's temporary file goes with it
        }
        if (got == 0)
            break;
        if (!destination.write(block.get(), got))
            return false;
        // The elapsed time is checked only after a whole block is written. With 1 MiB blocks,
        // keepAlive runs at most once per block, even when a block takes longer than keepAliveMs.
        if (keepAlive && sinceKeepAlive.elapsed() >= keepAliveMs) {
            keepAlive();
            sinceKeepAlive.restart();
        }
    }
    return destination.commit();
}

} // namespace velmora::jacket
