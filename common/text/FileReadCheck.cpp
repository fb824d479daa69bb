/*
 * of() sorts a path into one Problem and a French sentence naming it, using stat() and a trial
 * open. A readable file keeps the default None and an empty reason.
 */
#include "FileReadCheck.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

QString cannotBeRead(const QString &path, int error)
{
    if (error == EACCES || error == EPERM)
        return QStringLiteral("Le fichier « %1 » ne peut pas être lu : vous n'avez pas le droit de le lire.").arg(path);
    return QStringLiteral("Le fichier « %1 » ne peut pas être lu (%2).").arg(path, qt_error_string(error));
}

} // namespace

FileReadCheck FileReadCheck::of(const QString &path)
{
    FileReadCheck check;
    // fail sets both fields and returns a copy, so each branch ends in one return.
    const auto fail = [&check](Problem problem, const QString &reason) {
        check.m_problem = problem;
        check.m_reason = reason;
        return check;
    };
    if (path.isEmpty())
        return fail(Problem::Missing, QStringLiteral("Aucun nom de fichier n'a été donné."));
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {
    };
    if (::stat(name.constData(), &status) != 0) {
        const int error = errno;
        // ENOTDIR, a part of the path that is not a folder, counts as Missing too; any other stat
        // error is Unreadable.
        if (error == ENOENT || error == ENOTDIR)
            return fail(Problem::Missing, QStringLiteral("Le fichier « %1 » n'existe pas.").arg(path));
        return fail(Problem::Unreadable, cannotBeRead(path, error));
    }
    if (S_ISDIR(status.st_mode))
        return fail(Problem::Folder, QStringLiteral("« %1 » est un dossier, et non un fichier.").arg(path));
    if (!S_ISREG(status.st_mode))
        return fail(Problem::NotAFile, QStringLiteral("« %1 » n'est pas un fichier ordinaire.").arg(path));
    // Not blocking, should the file have become a pipe in the meantime.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // The file is only opened and closed again, and nothing is read. A failed open with EACCES or
    // EPERM gives the permission sentence; any other error gives the system's text.
    if (fd < 0)
        return fail(Problem::Unreadable, cannotBeRead(path, errno));
    ::close(fd);
    return check;
}

} // namespace velmora
