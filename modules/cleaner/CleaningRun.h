#pragma once
// The cleaning run: the three operations in the order of the window (recent documents, temporary
// folder, trash), each only when ticked, each announced by the running status and closed by
// "Terminé.". The status texts use CR LF line breaks.
#include <QString>
#include <functional>

namespace velmora {
class RecentDocuments;
class TempFolder;
class Trash;
} // namespace velmora

namespace velmora::cleaner {

[[nodiscard]] QString statusAtStart();
[[nodiscard]] QString statusRunning();
[[nodiscard]] QString statusDone();

struct Operations
{
    bool recentDocuments = true;
    bool temporaryFolder = true;
    bool recycleBin = true;
};

struct CleanerServices
{
    RecentDocuments &recent;
    TempFolder &temp;
    Trash &trash;
};

// `showStatus` receives every new status text and lets the window repaint; with nothing ticked it
// is never called.
void runCleaning(const Operations &operations, const CleanerServices &services,
                 const std::function<void(const QString &)> &showStatus);

} // namespace velmora::cleaner
