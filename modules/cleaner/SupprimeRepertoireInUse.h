#pragma once
// The best-effort removal of what the temporary folder holds. On Linux that folder is shared by
// every user and by the system, and a file in use can be deleted, so the removal keeps to these
// rules (SparingRules, TemporaryPlan): a symbolic link is removed as a link, never followed; only
// the entries of the user running the program go (for root too: nothing of another user); the
// system's entries (X and ICE socket folders, services' private folders), sockets, pipes and
// device nodes stay; so do the files and folders that a running process holds, and what was
// modified or opened in the last 24 hours (a folder by the newest entry inside it). The folder
// itself is never removed, nor a root or the home folder emptied.
#include "TempFolder.h"
#include "TemporaryPlan.h"

#include <QString>

namespace velmora::cleaner {

// Gathers and removes at once. False when the folder cannot be listed (or is refused); what could
// be removed is gone.
[[nodiscard]] bool SupprimeRepertoireInUse(const QString &folder, const FileIdentities &inUse);

// The temporary-folder operation: removes what `plan` listed, each entry looked at again under the
// rules of this moment, and creates the folder again, empty, when it does not exist at the end.
void cleanTemporaryFolder(const TempFolder &temp, const TemporaryPlan &plan);
// Gathers the plan and carries it out at once.
void cleanTemporaryFolder(const TempFolder &temp);

} // namespace velmora::cleaner
