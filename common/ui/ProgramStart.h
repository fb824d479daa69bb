#pragma once
// What every program of the suite does before it creates its QApplication:
//
// - The command line. "--help" ("-h") and "--version" ("-v") print the usage or the version on
//   standard output and end the program with 0, without a window and without a display. An
//   unknown option or an argument too many prints the reason and the usage on standard error and
//   ends it with UsageError. Ledgerly, CoverSmith and CipherPad take one FILE (what a double click
//   in the file manager gives them); an option is never taken as a file, and "--" ends the options,
//   so "-- -x.ccp" names the file "-x.ccp". Qt's own options for every program ("-platform",
//   "-style"...) are accepted and left to QApplication. Texts are French when the user's messages
//   locale is (LC_ALL, else LC_MESSAGES, else LANG, starting with "fr"), English otherwise; Qt's own
//   words of the usage come from qtbase_fr.
// - No display. When Qt finds no display to open (no DISPLAY nor WAYLAND_DISPLAY, or one that does
//   not answer), the program says so in French and in English on standard error and ends with 1,
//   instead of Qt's abort. Qt's warnings written while it looked for a display are kept back until
//   a display is found, then passed on; after a failure they are dropped, the two lines say it all.
// - The desktop file name, so that docks and task switchers match windows to their desktop entries.
#include <QList>
#include <QString>
#include <optional>

namespace velmora {

inline constexpr int UsageError = 2;
inline constexpr int NoDisplayError = 1;

// A program of the suite as the command line and the desktop know it.
struct SuiteProgram
{
    QString name;            // program name and title ("Velmora Kestrel", "Ledgerly", "ExplorerRun")
    QString desktopFileName; // desktop entry without ".desktop"
    QString descriptionFr, descriptionEn;
    // The file a program opens from its command line: the name shown in the usage and its
    // description; empty for programs that take no argument.
    QString fileNameFr, fileNameEn, fileDescriptionFr, fileDescriptionEn;

    [[nodiscard]] bool takesFile() const { return !fileNameFr.isEmpty(); }
};

// Every program of the suite: the launcher, the eight windowed modules, the nine tool launchers.
[[nodiscard]] const QList<SuiteProgram> &suitePrograms();
[[nodiscard]] const SuiteProgram *suiteProgram(const QString &name);

// Whether messages go out in French under this environment (LC_ALL, LC_MESSAGES, LANG: the first
// one set and not empty decides).
[[nodiscard]] bool frenchMessages();

// The two lines that say no display was found, French then English, each ended by a line feed.
[[nodiscard]] QString noDisplayMessage(const QString &programName);

struct ProgramStart
{
    std::optional<int> exitCode; // set: the program ends at once with this code
    QString file;                // the FILE argument, as given; empty when none
};

// Reads the command line of the program named programName (one of suitePrograms()), sets the
// desktop file name and installs the no-display guard. argc and argv are left holding the program
// and Qt's own options only, for QApplication.
[[nodiscard]] ProgramStart prepareProgramStart(int &argc, char **argv, const QString &programName);

} // namespace velmora
