#pragma once
// What of the temporary folder is spared, and why: entries touched in the last 24 hours (a folder
// by the newest entry inside it, a file or link by its modification or access), those a running
// process holds, those of another user, and what the system keeps there or cannot be looked into
// (sockets, pipes, device nodes, the X and services' folders, another file system mounted inside,
// the root or the home folder, an unreadable folder).
#include "TempFolder.h"

#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>

namespace velmora::cleaner {

enum class SpareReason { Fresh, InUse, OtherUser, Protected };
inline constexpr int SpareReasonCount = 4;

class SparingRules
{
public:
    // Entries younger than a day are fresh.
    static constexpr std::time_t FreshSeconds = 24 * 60 * 60;

    // The rules at the moment `now`, for the user `owner`, with the files held at that moment.
    SparingRules(std::time_t now, uid_t owner, FileIdentities inUse);
    // The rules at this moment, for the user running the program, with what processes now hold.
    [[nodiscard]] static SparingRules now(const TempFolder &temp);

    // A file, link or special file by its modification or access time.
    [[nodiscard]] bool isFresh(const struct stat &st) const;
    // A time (a folder's own modification, the newest entry inside it) after the limit.
    [[nodiscard]] bool isFresh(const struct timespec &time) const;
    [[nodiscard]] bool isOwn(const struct stat &st) const { return st.st_uid == m_owner; }
    [[nodiscard]] bool isInUse(const struct stat &st) const;
    // Sockets, pipes and device nodes stay.
    [[nodiscard]] static bool isSpecial(const struct stat &st);

private:
    std::time_t m_limit;
    uid_t m_owner;
    FileIdentities m_inUse;
};

// The later of two times.
[[nodiscard]] struct timespec later(const struct timespec &a, const struct timespec &b);

} // namespace velmora::cleaner
