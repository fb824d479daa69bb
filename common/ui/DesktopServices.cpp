#include "DesktopServices.h"

#include "FileManagerStart.h"

#include <QDesktopServices>
#include <QUrl>

namespace velmora {

bool SystemDesktopServices::openAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return false;
    return QDesktopServices::openUrl(url);
}

bool SystemDesktopServices::openFolder(const QString &path)
{
    SystemProgramStarter programs;
    return openInFileManager(programs, qEnvironmentVariable("XDG_CURRENT_DESKTOP"), path).has_value();
}

} // namespace velmora
