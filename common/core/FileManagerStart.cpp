/*
 * Opens a folder or a web address by starting a desktop program found in PATH, through the
 * ProgramStarter seam so tests can script it. fileManagerCandidates builds the order to try,
 * openInFileManager walks it until one program starts, and openInBrowser tries two openers in
 * turn. The system starter forwards to ExecuteFichier for PATH lookup and opener verdicts, and to
 * QProcess for detached starts.
 */
#include "FileManagerStart.h"

#include "ExecuteFichier.h"

#include <QProcess>
#include <QUrl>

namespace velmora {

namespace {

struct DesktopFileManager
{
    const char *desktop;
    const char *program;
};

// Each desktop's own file manager; Cinnamon and Budgie keep the ones they ship with.
constexpr DesktopFileManager DesktopFileManagers[] = {
    {"GNOME", "nautilus"}, {"KDE", "dolphin"},   {"XFCE", "thunar"},    {"LXQt", "pcmanfm-qt"},
    {"MATE", "caja"},      {"X-Cinnamon", "nemo"}, {"Cinnamon", "nemo"}, {"LXDE", "pcmanfm"},
    {"Budgie", "nautilus"}, {"Pantheon", "io.elementary.files"},
};

// When the desktop's own is missing: the user's choice of file manager, then any other.
const char *const Others[] = {"xdg-open", "nautilus", "dolphin", "thunar", "pcmanfm-qt", "caja", "nemo", "pcmanfm"};

} // namespace

QString SystemProgramStarter::findProgram(const QString &name) const
{
    return ExecuteFichier::findInPath(name);
}

bool SystemProgramStarter::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool SystemProgramStarter::startOpener(const QString &program, const QStringList &arguments)
{
    return ExecuteFichier::RunOpener(program, arguments);
}

QStringList fileManagerCandidates(const QString &currentDesktop)
{
    QStringList candidates;
    // Order follows the desktop list first, then the table, ignoring case and skipping repeats:
    // for "ubuntu:GNOME", ubuntu matches no row, GNOME's row gives its program, and the Others
    // follow without that program again.
    for (const QString &desktop : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        for (const DesktopFileManager &known : DesktopFileManagers) {
            const QString program = QString::fromLatin1(known.program);
            if (desktop.compare(QLatin1String(known.desktop), Qt::CaseInsensitive) == 0 && !candidates.contains(program))
                candidates.append(program);
        }
    }
    for (const char *other : Others) {
        const QString program = QString::fromLatin1(other);
        if (!candidates.contains(program))
            candidates.append(program);
    }
    return candidates;
}

std::optional<StartedFileManager> openInFileManager(ProgramStarter &starter, const QString &currentDesktop,
                                                    const QString &folder)
{
    if (folder.isEmpty())
        return std::nullopt;
    for (const QString &candidate : fileManagerCandidates(currentDesktop)) {
        const QString program = starter.findProgram(candidate);
        if (program.isEmpty())
            continue;
        const QStringList arguments{folder};
        // Only xdg-open is watched for its verdict; any other file manager counts as opened once
        // it starts, so a failure after starting is not seen here.
        const bool opener = candidate == QLatin1String("xdg-open");
        if (opener ? starter.startOpener(program, arguments) : starter.startDetached(program, arguments))
            return StartedFileManager{program, arguments};
    }
    return std::nullopt;
}

bool openInBrowser(ProgramStarter &starter, const QString &address)
{
    // StrictMode refuses an address with invalid characters instead of correcting it; anything not
    // http or https is refused before any program runs.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return false;
    // The opener gets the fully percent-encoded text as one argument; gio needs its open
    // subcommand before it.
    const QString text = url.toString(QUrl::FullyEncoded);
    const struct
    {
        const char *program;
        QStringList arguments;
    } openers[] = {{"xdg-open", {text}}, {"gio", {QStringLiteral("open"), text}}};
    for (const auto &opener : openers) {
        const QString program = starter.findProgram(QString::fromLatin1(opener.program));
        if (!program.isEmpty() && starter.startOpener(program, opener.arguments))
            return true;
    }
    return false;
}

} // namespace velmora
