#pragma once
// Emptying a folder without ever leaving it. The folder is opened once and everything below it is
// reached relative to open folder handles: a symbolic link is removed as a link and never
// followed, a folder swapped for something else between listing and opening is left alone, no
// other file system mounted inside is entered, and the folder itself is never removed. The file
// system root and the user's home folder are never emptied: refused as the folder, passed over
// when met inside it.
#include "TempFolder.h"

#include <QString>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velmora {

struct RemovalRules
{
    // Leave entries of any other user (and what they hold) in place; when the user is root this
    // also spares what belongs to other users.
    bool ownEntriesOnly = false;
    uid_t owner = 0;
    // Leave sockets, pipes and device nodes in place.
    bool keepSpecialFiles = false;
    // Leave the system's entries of a shared temporary folder (see isSystemTempEntry) in place.
    bool keepSystemEntries = false;
    // Files left in place, and folders kept (emptied as far as possible) because a process holds them.
    const FileIdentities *inUse = nullptr;
};

enum class TopLink
{
    Follow, // the folder may be reached through a link (a TMPDIR that points elsewhere)
    Refuse  // a folder that is a link is not emptied
};

// Removes what `folder` holds as far as the rules allow; failures on single entries are passed
// over. False when the folder cannot be opened and listed, or is refused.
[[nodiscard]] bool emptyFolder(const QString &folder, const RemovalRules &rules, TopLink top = TopLink::Refuse);

// Removes the one entry `name` of `folder` (a folder with all it holds, a link as a link) under the
// rules, provided it is still the file `expected` that was listed: an entry put in its place since
// is left alone. False when nothing was removed at the entry's place.
[[nodiscard]] bool removeListedEntry(const QString &folder, const QString &name, const FileIdentity &expected,
                                     const RemovalRules &rules);

// The names of the entries of the open folder `dir` ("." and ".." left out), in the order the
// system gives them; nothing when it cannot be listed. The handle stays open and unmoved.
[[nodiscard]] std::optional<std::vector<std::string>> entryNames(int dir);

// Entries that the system keeps at the top of the shared temporary folder: the X and ICE socket
// folders, X server locks, services' private folders.
[[nodiscard]] bool isSystemTempEntry(const QString &name);

} // namespace velmora
