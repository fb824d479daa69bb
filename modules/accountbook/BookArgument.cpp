#include "BookArgument.h"

#include "AccountBookFile.h"
#include "MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace velmora::accountbook {

namespace {

// Why open() refused a file that is there.
QString openFailure(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Vous n'avez pas le droit de lire ce fichier.");
    case ENOENT:
        return QStringLiteral("Ce fichier n'existe pas.");
    default:
        return QStringLiteral("Le système refuse de l'ouvrir (%1).")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace

QString bookArgumentProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        if (info.isSymLink())
            return QStringLiteral("C'est un lien vers « %1 », qui n'existe pas.").arg(info.symLinkTarget());
        if (!info.absoluteDir().exists())
            return QStringLiteral("Le dossier « %1 » n'existe pas.").arg(info.absolutePath());
        return QStringLiteral("Ce fichier n'existe pas.");
    }
    if (info.isDir())
        return QStringLiteral("C'est un dossier, pas un fichier.");
    if (!info.isFile())
        return QStringLiteral("Ce n'est pas un fichier ordinaire (un tube ou un périphérique, par exemple).");
    // Opened as the read will open it; O_NONBLOCK so that a file turned into a pipe meanwhile cannot
    // hold the program.
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return openFailure(errno);
    ::close(descriptor);
    if (info.size() > LargestBook)
        return QStringLiteral("Il est trop volumineux pour être un carnet de comptes (plus de %1 Mo).")
            .arg(LargestBook / (1024 * 1024));
    return {};
}

QString bookArgumentMessage(const QString &path, const QString &problem)
{
    return errorText(QStringLiteral("Impossible d'ouvrir le fichier : ") + path +
                     QStringLiteral(".\r\n\r\n") + problem);
}

} // namespace velmora::accountbook
