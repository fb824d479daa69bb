#pragma once
// How a folder is opened in the desktop's file manager (DriveOpen on a drive's mount point,
// CoverSmith on a jacket destination), and a web address in the user's browser: the program is
// started as a plain process (no shell, so a folder with blanks or shell characters travels as one
// argument). The file managers of the running desktop come first, then the user's default through
// xdg-open, then the other desktops' file managers; the first one found starts. An address goes to
// xdg-open, else to gio. Openers (xdg-open, gio) are watched for their verdict
// (ExecuteFichier::RunOpener): one that finds no program to hand over to is a failure.
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

// The seam for starting programs: the system's in the program, a scripted one in tests.
class ProgramStarter
{
public:
    virtual ~ProgramStarter() = default;
    // The executable file a bare program name names in PATH, or an empty text.
    [[nodiscard]] virtual QString findProgram(const QString &name) const = 0;
    // Starts the program with these arguments and does not wait; true when it started.
    [[nodiscard]] virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // Starts an opener and waits for its verdict (ExecuteFichier::RunOpener); true when it opened.
    [[nodiscard]] virtual bool startOpener(const QString &program, const QStringList &arguments)
    {
        return startDetached(program, arguments);
    }
};

class SystemProgramStarter final : public ProgramStarter
{
public:
    QString findProgram(const QString &name) const override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
    bool startOpener(const QString &program, const QStringList &arguments) override;
};

// The file managers to try, in order, under the running desktop (XDG_CURRENT_DESKTOP, a
// colon-separated list such as "ubuntu:GNOME").
[[nodiscard]] QStringList fileManagerCandidates(const QString &currentDesktop);

struct StartedFileManager
{
    QString program; // the executable that started
    QStringList arguments;
};

// Starts the first file manager found on the folder; one that is found but fails to start gives
// way to the next. nullopt when none started.
[[nodiscard]] std::optional<StartedFileManager> openInFileManager(ProgramStarter &starter, const QString &currentDesktop,
                                                                  const QString &folder);

// Opens an http or https address in the user's browser; false when the address is of another kind
// or nothing opened it.
[[nodiscard]] bool openInBrowser(ProgramStarter &starter, const QString &address);

} // namespace velmora
