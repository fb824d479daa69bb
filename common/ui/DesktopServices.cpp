/*
 * The system side of the desktop seam: each call makes a new SystemProgramStarter and hands it to
 * the starting helpers. A folder counts as opened when openInFileManager returns any value.
 */
#include "DesktopServices.h"

#include "FileManagerStart.h"

namespace velmora {

QString addressNotOpenedText(const QString &address)
{
    return QStringLiteral("Impossible d'ouvrir l'adresse \"%1\" dans le navigateur Web.").arg(address);
}

bool SystemDesktopServices::openAddress(const QString &address)
{
    SystemProgramStarter programs;
    return openInBrowser(programs, address);
}

bool SystemDesktopServices::openFolder(const QString &path)
{
    SystemProgramStarter programs;
    return openInFileManager(programs, qEnvironmentVariable("XDG_CURRENT_DESKTOP"), path).has_value();
}

} // namespace velmora
