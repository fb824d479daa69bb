/*
 * Holds the moment before which an entry counts as old (one day before `now`), the user whose
 * entries may go, and the device and inode pairs of the files processes hold. It answers, for each
 * stat, whether the entry is fresh, its own, held or special. later() picks the newer of two
 * timestamps.
 */
#include "SparingRules.h"

#include <unistd.h>

namespace velmora::cleaner {

SparingRules::SparingRules(std::time_t now, uid_t owner, FileIdentities inUse)
    : m_limit(now - FreshSeconds), m_owner(owner), m_inUse(std::move(inUse))
{}

SparingRules SparingRules::now(const TempFolder &temp)
{
    return SparingRules(std::time(nullptr), ::geteuid(), temp.filesInUse());
}

bool SparingRules::isFresh(const struct timespec &time) const
{
    // Whole seconds only, so a time exactly at the limit still counts as fresh.
    return time.tv_sec >= m_limit;
}

bool SparingRules::isFresh(const struct stat &st) const
{
    return isFresh(st.st_mtim) || isFresh(st.st_atim);
}

bool SparingRules::isInUse(const struct stat &st) const
{
    return m_inUse.count({quint64(st.st_dev), quint64(st.st_ino)}) != 0;
}

bool SparingRules::isSpecial(const struct stat &st)
{
    return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode);
}

struct timespec later(const struct timespec &a, const struct timespec &b)
{
    if (a.tv_sec != b.tv_sec)
        return a.tv_sec > b.tv_sec ? a : b;
    return a.tv_nsec >= b.tv_nsec ? a : b;
}

} // namespace velmora::cleaner
