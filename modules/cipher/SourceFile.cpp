/*
 * Opens and checks the file once, in the constructor, and keeps its stat. Any failure there
 * records a message through fail, which also closes the descriptor so isOpen turns false. readNext
 * then hands out consecutive blocks up to the length seen at open, retrying interrupted reads.
 */
#include "SourceFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace velmora::cipher {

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
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

SourceFile::~SourceFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void SourceFile::fail(const QString &what, int error)
{
    m_error = what.arg(m_path) + QStringLiteral(" : ") + qt_error_string(error);
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

qint64 SourceFile::readNext(unsigned char *to, qint64 capacity)
{
    if (m_fd < 0)
        return -1;
    // Example: size 100, position 96 and capacity 64 give 4; bytes added after the open are never
    // read.
    const qint64 wanted = qMin(capacity, size() - m_position);
    if (wanted <= 0)
        return 0;
    qint64 done = 0;
    while (done < wanted) {
        const ssize_t got = ::read(m_fd, to + done, std::size_t(wanted - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            m_error = QStringLiteral("Impossible de lire « %1 » : ").arg(m_path) + qt_error_string(errno);
            return -1;
        }
        // End of file before the stat length means the file shrank; a short block is never
        // returned.
        if (got == 0) {
            m_error = QStringLiteral("« %1 » a raccourci pendant sa lecture").arg(m_path);
            return -1;
        }
        done += got;
    }
    // Advanced only after the whole block has arrived, so a failed call leaves it where it was.
    m_position += wanted;
    return wanted;
}

} // namespace velmora::cipher
