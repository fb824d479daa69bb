#pragma once
// The cleaning run: the three operations in the order of the window (recent documents, temporary
// folder, trash), each only when ticked, each announced by the running status and closed by
// "Terminé.". The run removes what its preview gathered (CleaningPreview) and nothing gathered
// later. The status texts use CR LF line breaks.
#include <QString>
#include <functional>

namespace velmora {
class RecentDocuments;
class TempFolder;
class Trash;
} // namespace velmora

namespace velmora::cleaner {

struct CleaningPreview;

[[nodiscard]] QString statusAtStart();
[[nodiscard]] QString statusRunning();
[[nodiscard]] QString statusDone();

struct Operations
{
    bool recentDocuments = true;
    bool temporaryFolder = true;
    bool recycleBin = true;

    [[nodiscard]] bool any() const { return recentDocuments || temporaryFolder || recycleBin; }
};

struct CleanerServices
{
    RecentDocuments &recent;
    TempFolder &temp;
    Trash &trash;
};

// Runs the operations ticked in the preview. `showStatus` receives every new status text and lets
// the window repaint; with nothing ticked it is never called.
void runCleaning(const CleaningPreview &preview, const CleanerServices &services,
                 const std::function<void(const QString &)> &showStatus);

} // namespace velmora::cleaner
