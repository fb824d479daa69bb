/*
 * Writes a jacket either over the files of an opened jacket or into a new folder named after the
 * title. The description is written first, then the picture is copied, or an old picture is
 * removed. keepAlive and reuseExistingFolder are callbacks the caller may set.
 */
#include "JacketCommand.h"

#include "Copie.h"
#include "FilmFile.h"
#include "JacketName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora::jacket {

namespace {

// lstat does not follow links, so a dangling symlink still counts as something there.
bool anythingAt(const QString &path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

JacketPaths jacketPaths(const QString &destinationFolder, const QString &name)
{
    // destinationFolder must end with a separator. For example, "/films/" and "Alien" give
    // "/films/Alien/Alien.film".
    const QString folder = destinationFolder + name + u'/';
    return {folder, folder + name + QStringLiteral(".film"), folder + name + QStringLiteral(".jpg")};
}

// Every line break is removed without putting a space in its place: "a\r\nb" becomes "ab".
QString joinedSummary(const QString &summary)
{
    QString joined = summary;
    joined.remove(QStringLiteral("\r\n"));
    joined.remove(u'\r');
    joined.remove(u'\n');
    joined.remove(QChar(QChar::LineSeparator));
    joined.remove(QChar(QChar::ParagraphSeparator));
    return joined;
}

JacketOutcome JacketCommand::createOrModify(const JacketRecord &record, const QString &destinationFolder,
                                            const JacketState &state) const
{
    if (state.IsOpenedJacket) {
        // For an opened jacket the picture file is replaced only when a new one was chosen;
        // otherwise it is kept.
        if (!writeFilmFile(state.OpenedJacketFile, record))
            return JacketOutcome::Failed;
        if (!state.ChosenPicture.isEmpty() && !Copie(state.ChosenPicture, state.OpenedJacketPicture, keepAlive))
            return JacketOutcome::Failed;
        return JacketOutcome::Written;
    }

    const QString name = jacketName(record.title);
    if (name.isEmpty())
        return JacketOutcome::NoName;
    const JacketPaths paths = jacketPaths(destinationFolder, name);
    if (QFileInfo(paths.folder).isDir()) {
        // An existing folder is reused only when the callback is set and agrees.
        if (!reuseExistingFolder || !reuseExistingFolder(name))
            return JacketOutcome::Declined;
    } else if (!QDir().mkpath(paths.folder)) {
        return JacketOutcome::Failed;
    }
    if (!writeFilmFile(paths.description, record))
        return JacketOutcome::Failed;
    if (!state.ChosenPicture.isEmpty())
        return Copie(state.ChosenPicture, paths.picture, keepAlive) ? JacketOutcome::Written : JacketOutcome::Failed;
    // With no picture chosen, a picture left in a reused folder is unlinked; a missing one is no
    // failure.
    if (anythingAt(paths.picture) && ::unlink(QFile::encodeName(paths.picture).constData()) != 0)
        return JacketOutcome::Failed;
    return JacketOutcome::Written;
}

} // namespace velmora::jacket
