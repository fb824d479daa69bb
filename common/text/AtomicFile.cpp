/*
 * Saves a file by writing a temporary file beside it and renaming that file over the target, so
 * readers see either the whole former file or the whole new one. AtomicWriter is used as open(),
 * any number of write() calls, then commit(). cancel(), the destructor and every failure close the
 * temporary file and remove it. open() resolves the target and records its mode, owner and group,
 * and commit() reads them again before giving them to the temporary file. Every failure goes
 * through fail(), which stores a French message with the system's error text.
 */
#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// A name already taken is retried with fresh random letters up to NameAttempts times. Each ::write
// asks for at most 1 GiB, so larger blocks take several passes of the loop in write().
constexpr int NameAttempts = 100;
constexpr qint64 LargestWrite = qint64(1) << 30;

QString shown(const QByteArray &path)
{
    return QFile::decodeName(path);
}

// For example, "/home/a/f.txt" gives "/home/a", "/f.txt" gives "/" and a bare name gives ".";
// open() only passes absolute paths.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

// The temporary file lives in the target's own folder so that rename() stays within one file
// system, where it replaces the target in one step. For example, folder "/" gives
// "/.velmora-save-", then ten random letters or digits, then ".tmp".
QByteArray temporaryName(const QByteArray &folder)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = folder;
    if (!name.endsWith('/'))
        name += '/';
    name += ".velmora-save-";
    for (int i = 0; i < 10; ++i)
        name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    name += ".tmp";
    return name;
}

void syncFolder(const QByteArray &folder)
{
    // O_DIRECTORY makes the open fail on anything but a folder; syncing the folder writes its
    // entries, and so the renamed name, to disk.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // the rename is done; a folder that cannot be synced changes nothing for the caller
    ::close(fd);
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *errorText)
{
    AtomicWriter writer;
    // The steps short-circuit, so a failed step stops the rest, and the writer's destructor then
    // removes the temporary file. On success errorText is empty, because open() cleared it.
    const bool written = writer.open(path) && writer.write(data.constData(), data.size()) && writer.commit();
    if (errorText)
        *errorText = writer.errorText();
    return written;
}

AtomicWriter::~AtomicWriter()
{
    cancel();
}

bool AtomicWriter::open(const QString &path)
{
    cancel();
    m_error.clear();
    if (path.isEmpty())
        return fail(QStringLiteral("Aucun nom de fichier"), ENOENT);

    QFileInfo info(path);
    QString target = info.absoluteFilePath();
    // exists() follows the link, so only a link to an existing file is resolved. canonicalFilePath
    // resolves every link in the chain, so the file at the end is replaced and the link is kept.
    if (info.isSymLink() && info.exists())
        target = info.canonicalFilePath();
    m_target = QFile::encodeName(target);

    struct stat existing
    {
    };
    m_targetExisted = ::stat(m_target.constData(), &existing) == 0;
    // errno is read only when stat failed; ENOENT just means a new file, while any other error
    // stops here.
    if (const int error = errno; !m_targetExisted && error != ENOENT)
        return fail(QStringLiteral("Impossible d'accéder à « %1 »").arg(target), error);
    if (m_targetExisted) {
        if (S_ISDIR(existing.st_mode))
            return fail(QStringLiteral("« %1 » est un dossier").arg(target), EISDIR);
        if (!S_ISREG(existing.st_mode))
            return fail(QStringLiteral("« %1 » n'est pas un fichier ordinaire").arg(target), EINVAL);
        // AT_EACCESS checks with the effective user and group, the ids that a later write is
        // checked with.
        if (::faccessat(AT_FDCWD, m_target.constData(), W_OK, AT_EACCESS) != 0) {
            const int error = errno;
            return fail(QStringLiteral("Impossible d'écrire « %1 »").arg(target), error);
        }
        m_targetMode = existing.st_mode & 07777;
        m_targetOwner = existing.st_uid;
        m_targetGroup = existing.st_gid;
    }

    // Over an existing file the temporary one is private until commit() gives it the former
    // file's mode; a new file is created with the default mode straight away.
    const mode_t creationMode = m_targetExisted ? 0600 : 0666;
    const QByteArray folder = folderOf(m_target);
    // O_EXCL fails with EEXIST when the name is already taken, which leads to another random name;
    // any other error stops at once. The creation mode is reduced by the umask.
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray name = temporaryName(folder);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, creationMode);
        if (fd >= 0) {
            m_fd = fd;
            m_temporary = name;
            return true;
        }
        if (const int error = errno; error != EEXIST)
            return fail(QStringLiteral("Impossible de créer un fichier dans le dossier « %1 »").arg(shown(folder)),
                        error);
    }
    return fail(QStringLiteral("Impossible de créer un fichier dans le dossier « %1 »").arg(shown(folder)), EEXIST);
}

bool AtomicWriter::write(const char *data, qint64 size)
{
    if (m_fd < 0) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Aucun fichier n'est ouvert en écriture.");
        return false;
    }
    // ::write may write fewer bytes than asked, so the loop carries on from where it stopped;
    // EINTR retries the same block.
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, std::size_t(qMin(size, LargestWrite)));
        if (written < 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            return fail(QStringLiteral("Impossible d'écrire « %1 »").arg(shown(m_target)), error);
        }
        data += written;
        size -= written;
    }
    return true;
}

bool AtomicWriter::commit()
{
    if (m_fd < 0) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Aucun fichier n'est ouvert en écriture.");
        return false;
    }

    // The former file may have appeared, gone or changed since open().
    struct stat current
    {
    };
    // Only a regular file at the target replaces the values from open(); if the target has gone,
    // those values are kept.
    if (::stat(m_target.constData(), &current) == 0 && S_ISREG(current.st_mode)) {
        m_targetExisted = true;
        m_targetMode = current.st_mode & 07777;
        m_targetOwner = current.st_uid;
        m_targetGroup = current.st_gid;
    }
    if (m_targetExisted) {
        struct stat mine
        {
        };
        if (::fstat(m_fd, &mine) == 0 && (mine.st_uid != m_targetOwner || mine.st_gid != m_targetGroup)) {
            // Only the owner or root may hand the file over; anyone else keeps their own ownership.
            [[maybe_unused]] const int ignored = ::fchown(m_fd, m_targetOwner, m_targetGroup);
        }
        if (::fchmod(m_fd, m_targetMode) != 0) {
            const int error = errno;
            return fail(QStringLiteral("Impossible de fixer les droits de « %1 »").arg(shown(m_target)), error);
        }
    }

    // The data reach the disk before the rename, so the target never names a file whose contents
    // are still only in memory.
    if (::fsync(m_fd) != 0) {
        const int error = errno;
        return fail(QStringLiteral("Impossible d'écrire « %1 »").arg(shown(m_target)), error);
    }
    const int fd = m_fd;
    // m_fd is reset before close(), so cancel() does not close the descriptor again when close()
    // fails.
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        discardTemporary();
        return fail(QStringLiteral("Impossible d'écrire « %1 »").arg(shown(m_target)), error);
    }
    if (::rename(m_temporary.constData(), m_target.constData()) != 0) {
        const int error = errno;
        discardTemporary();
        return fail(QStringLiteral("Impossible de remplacer « %1 »").arg(shown(m_target)), error);
    }
    // Clearing the name keeps the destructor's cancel() from unlinking a path that no longer
    // belongs to this writer.
    m_temporary.clear();
    syncFolder(folderOf(m_target));
    return true;
}

void AtomicWriter::cancel()
{
    // A second call does nothing, so open(), fail() and the destructor can all call it.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    discardTemporary();
}

bool AtomicWriter::fail(const QString &what, int error)
{
    // Always returns false, so callers can return fail(...) directly; the call also removes the
    // temporary file.
    m_error = what + QStringLiteral(" : ") + qt_error_string(error);
    cancel();
    return false;
}

void AtomicWriter::discardTemporary()
{
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

} // namespace velmora
