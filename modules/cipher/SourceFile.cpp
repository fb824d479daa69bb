#include "SourceFile.h"

#include <QFile>

#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace velmora::cipher {

namespace {

// Below this length a mapping costs more than it saves.
constexpr qint64 SmallestMappedFile = qint64(1) << 20;
// The search for a byte 255 lets go of the pages it has read after each stretch of this length.
constexpr qint64 ReleasedStretch = qint64(4) << 20;

// Reads up to size bytes at offset, fewer only at the end of the file; -1 on an error.
qint64 readAt(int fd, unsigned char *buffer, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, buffer + done, std::size_t(size - done), offset + done);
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

// Reading a mapping whose file has shrunk raises SIGBUS on the vanished pages. While a guarded read
// runs on this thread, the handler jumps back to it; any other SIGBUS gets the handler that was
// there before, and strikes again as the faulting instruction runs again.
thread_local sigjmp_buf *t_guardedRead = nullptr;
struct sigaction g_previousBusAction;

void onBusError(int signal, siginfo_t *, void *)
{
    if (sigjmp_buf *guard = t_guardedRead) {
        t_guardedRead = nullptr;
        siglongjmp(*guard, 1);
    }
    ::sigaction(signal, &g_previousBusAction, nullptr);
}

// The handler stays installed while a mapped file is open.
class BusErrorGuard
{
public:
    BusErrorGuard()
    {
        struct sigaction action
        {
        };
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER; // SIGBUS stays unblocked after the jump
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previousBusAction);
    }
    ~BusErrorGuard() { ::sigaction(SIGBUS, &g_previousBusAction, nullptr); }
};

int g_guardUsers = 0;
std::optional<BusErrorGuard> g_guard;

// Each guarded read is a function of its own: nothing of its caller lives in registers across the
// jump, and nothing with a destructor lies between the jump and its target.
bool guardedContains255(const unsigned char *data, qint64 size, bool *found)
{
    sigjmp_buf jump;
    if (sigsetjmp(jump, 0) != 0)
        return false;
    t_guardedRead = &jump;
    *found = std::memchr(data, 0xFF, std::size_t(size)) != nullptr;
    t_guardedRead = nullptr;
    return true;
}

bool guardedApply(KeyStream &stream, const unsigned char *from, unsigned char *to, qint64 size, bool *seen255)
{
    sigjmp_buf jump;
    if (sigsetjmp(jump, 0) != 0)
        return false;
    t_guardedRead = &jump;
    *seen255 = stream.apply(from, to, size);
    t_guardedRead = nullptr;
    return true;
}

} // namespace

SourceFile::SourceFile(const QString &path) : m_path(path)
{
    // Not blocking: a named pipe without a writer would otherwise hold the window forever before it
    // is found not to be a plain file. Plain files read the same either way.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        fail(QStringLiteral("Impossible d'ouvrir « %1 »"), errno);
        return;
    }
    if (::fstat(m_fd, &m_stat) != 0) {
        fail(QStringLiteral("Impossible de lire « %1 »"), errno);
        return;
    }
    if (!S_ISREG(m_stat.st_mode)) {
        fail(QStringLiteral("« %1 » n'est pas un fichier ordinaire"), EINVAL);
        return;
    }
    if (size() >= SmallestMappedFile) {
        void *map = ::mmap(nullptr, std::size_t(size()), PROT_READ, MAP_SHARED, m_fd, 0);
        if (map != MAP_FAILED) {
            ::madvise(map, std::size_t(size()), MADV_SEQUENTIAL);
            m_map = static_cast<const unsigned char *>(map);
            if (g_guardUsers++ == 0)
                g_guard.emplace();
            return;
        }
        // Some file systems cannot map files: they are read like small ones.
    }
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

SourceFile::~SourceFile()
{
    if (m_map) {
        ::munmap(const_cast<unsigned char *>(m_map), std::size_t(size()));
        if (--g_guardUsers == 0)
            g_guard.reset();
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SourceFile::fail(const QString &what, int error)
{
    m_error = what.arg(m_path) + QStringLiteral(" : ") + qt_error_string(error);
    if (m_fd >= 0 && !m_map) {
        ::close(m_fd);
        m_fd = -1;
    }
    return false;
}

void SourceFile::release(qint64 offset, qint64 length)
{
    // The pages of the mapping that have been read are let go, so that the program holds no more of
    // the file than a stretch at a time, whatever its length. The mapping is of a file opened for
    // reading: its data stays in the system's cache and a page let go too early is read again.
    static const qint64 pageSize = ::sysconf(_SC_PAGESIZE);
    const qint64 start = offset - offset % pageSize;
    ::madvise(const_cast<unsigned char *>(m_map + start), std::size_t(offset + length - start), MADV_DONTNEED);
}

std::optional<bool> SourceFile::contains255()
{
    if (m_map) {
        for (qint64 offset = 0; offset < size(); offset += ReleasedStretch) {
            const qint64 length = qMin(ReleasedStretch, size() - offset);
            bool found = false;
            if (!guardedContains255(m_map + offset, length, &found)) {
                m_error = QStringLiteral("« %1 » a raccourci pendant sa lecture").arg(m_path);
                return std::nullopt;
            }
            release(offset, length);
            if (found)
                return true;
        }
        return false;
    }
    constexpr qint64 Block = 256 * 1024;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[Block]);
    for (qint64 offset = 0; offset < size(); offset += Block) {
        const qint64 wanted = qMin(Block, size() - offset);
        const qint64 got = readAt(m_fd, buffer.get(), wanted, offset);
        if (got < 0) {
            m_error = QStringLiteral("Impossible de lire « %1 » : ").arg(m_path) + qt_error_string(errno);
            return std::nullopt;
        }
        if (got < wanted) {
            m_error = QStringLiteral("« %1 » a raccourci pendant sa lecture").arg(m_path);
            return std::nullopt;
        }
        if (std::memchr(buffer.get(), 0xFF, std::size_t(got)))
            return true;
    }
    return false;
}

qint64 SourceFile::transformNext(KeyStream &stream, unsigned char *to, qint64 capacity, bool *seen255)
{
    const qint64 wanted = qMin(capacity, size() - m_position);
    *seen255 = false;
    if (wanted <= 0)
        return 0;
    if (m_map) {
        if (!guardedApply(stream, m_map + m_position, to, wanted, seen255)) {
            m_error = QStringLiteral("« %1 » a raccourci pendant sa lecture").arg(m_path);
            return -1;
        }
        release(m_position, wanted);
    } else {
        const qint64 got = readAt(m_fd, to, wanted, m_position);
        if (got < 0) {
            m_error = QStringLiteral("Impossible de lire « %1 » : ").arg(m_path) + qt_error_string(errno);
            return -1;
        }
        if (got < wanted) {
            m_error = QStringLiteral("« %1 » a raccourci pendant sa lecture").arg(m_path);
            return -1;
        }
        *seen255 = stream.apply(to, to, got);
    }
    m_position += wanted;
    return wanted;
}

} // namespace velmora::cipher
