/*
 * Builds the default jacket folder under the documents folder or, failing that, the home folder,
 * and creates it when it is missing.
 */
#include "SpecialFolders.h"

#include "PathProcedures.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velmora::jacket {

QString SpecialFolders::personalFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString SpecialFolders::defaultDestinationFolder()
{
    QString folder = personalFolder();
    // Puts exactly one "/" between the personal folder and the name, so a folder "/h" gives
    // "/h/Mes jaquettes/".
    AddBSIfNecessary(folder);
    folder += DefaultJacketFolderName + u'/';
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    return folder;
}

} // namespace velmora::jacket
