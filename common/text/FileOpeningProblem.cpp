/*
 * Tells in French why a file cannot be read. fileOpeningProblem checks the path with stat(),
 * refuses anything that is not a regular file, then opens the file and reads one byte; each errno
 * met on the way becomes a phrase through fileErrorReason. fileNotOpenedMessage wraps such a
 * phrase in a full sentence with the path.
 */
#include "FileOpeningProblem.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

using namespace Qt::StringLiterals;

QString fileErrorReason(int errorNumber)
{
    // EACCES and EPERM give the same reason; an errno that is not listed is shown by its number,
    // for example 28 gives "(erreur n° 28)".
    switch (errorNumber) {
    case ENOENT:
        return u"il n'existe pas"_s;
    case EISDIR:
        return u"c'est un dossier"_s;
    case EACCES:
    case EPERM:
        return u"vous n'avez pas le droit de le lire"_s;
    case ENOTDIR:
        return u"un élément de son chemin n'est pas un dossier"_s;
    case ENAMETOOLONG:
        return u"son chemin est trop long"_s;
    case ELOOP:
        return u"son chemin passe par trop de liens symboliques"_s;
    case EIO:
        return u"le disque a renvoyé une erreur pendant sa lecture"_s;
    case ENXIO:
    case ENODEV:
        return u"le périphérique qui le porte n'est pas disponible"_s;
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return u"le système manque de ressources pour l'ouvrir"_s;
    default:
        return u"le système a refusé de le lire (erreur n° %1)"_s.arg(errorNumber);
    }
}

QString fileOpeningProblem(const QString &path)
{
    if (path.isEmpty())
        return fileErrorReason(ENOENT);
    const QByteArray name = QFile::encodeName(path);
    struct stat info{};
    if (::stat(name.constData(), &info) != 0) {
        const int error = errno;
        // stat() follows links, so ENOENT for a link means its target is missing, and QFileInfo
        // tells the link itself apart. Missing folders are checked only when the entry is not a
        // link.
        if (error == ENOENT) {
            // Nothing there: a link that leads nowhere, or a folder of the path that is missing, says
            // more than "it does not exist".
            const QFileInfo entry(path);
            if (entry.isSymLink())
                return u"c'est un lien vers « %1 », qui n'existe pas"_s.arg(entry.symLinkTarget());
            if (!entry.absoluteDir().exists())
                return u"le dossier « %1 » n'existe pas"_s.arg(entry.absolutePath());
        }
        return fileErrorReason(error);
    }
    if (S_ISDIR(info.st_mode))
        return fileErrorReason(EISDIR);
    if (!S_ISREG(info.st_mode))
        return u"ce n'est pas un fichier ordinaire"_s;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fileErrorReason(errno);
    char byte;
    ssize_t got;
    // Reading one byte at offset 0 shows whether reading fails after a successful open. An empty
    // file reads 0 bytes and counts as readable, and EINTR retries the read.
    do
        got = ::pread(fd, &byte, 1, 0);
    while (got < 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    return got < 0 ? fileErrorReason(error) : QString();
}

QString fileNotOpenedMessage(const QString &path, const QString &reason)
{
    return u"Le fichier « %1 » ne peut pas être ouvert : %2."_s.arg(path, reason);
}

} // namespace velmora
