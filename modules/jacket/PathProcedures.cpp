/*
 * Splits and trims "/"-separated paths by finding the last "/" or "." in them; none of these
 * procedures touches the file system.
 */
#include "PathProcedures.h"

namespace velmora::jacket {

QString AddBSIfNecessary(QString &path)
{
    if (!path.endsWith(u'/'))
        path.append(u'/');
    return path;
}

QString GetPathFromFullFileName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString SubExt(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A "." before the last "/" lies in a folder name, so "/films.old/Titanic" comes back whole.
    if (dot < 0 || dot < path.lastIndexOf(u'/'))
        return path;
    return path.left(dot);
}

} // namespace velmora::jacket
