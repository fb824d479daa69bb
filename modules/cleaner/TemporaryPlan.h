#pragma once
// What the cleaning of the temporary folder would remove, gathered without changing anything, and
// the removal of exactly that. The folder is walked through open folder handles, links never
// followed; each entry goes or is spared under SparingRules. A folder goes whole when nothing in
// it is spared; otherwise it stays and what goes inside it is listed on its own.
//
// The removal takes the listed entries alone and looks at each again first: an entry replaced or
// changed (a file's status change time moved), become fresh, held or given to another user since is
// spared, and what appeared since is never
// seen, so the folder holding it stays too.
#include "SparingRules.h"

#include <QList>
#include <QString>
#include <array>
#include <string>
#include <vector>

namespace velmora::cleaner {

// An entry that goes, as the confirmation lists it.
struct PlannedEntry
{
    QString path; // under the temporary folder, with '/' after a folder's name
    qint64 bytes = 0;
    bool link = false;
    friend bool operator==(const PlannedEntry &, const PlannedEntry &) = default;
};

class TemporaryPlan
{
public:
    TemporaryPlan() = default;

    // Looks through `folder` (ending with '/'); a folder reached through a link is looked through
    // where it leads. The root and the home folder are never taken.
    [[nodiscard]] static TemporaryPlan gather(const QString &folder, const SparingRules &rules);

    [[nodiscard]] const QString &folder() const { return m_folder; }
    // False when the folder could not be opened and listed (or is refused).
    [[nodiscard]] bool listed() const { return m_listed; }
    [[nodiscard]] const QList<PlannedEntry> &entries() const { return m_entries; }
    [[nodiscard]] qint64 totalBytes() const { return m_totalBytes; }
    [[nodiscard]] qsizetype spared(SpareReason reason) const { return m_spared[size_t(reason)]; }
    [[nodiscard]] qsizetype sparedTotal() const;
    [[nodiscard]] bool hasLinks() const;

    // Removes the listed entries still found as listed and not spared under `rules` (taken at the
    // moment of the removal). False when the folder cannot be opened again as the one listed.
    [[nodiscard]] bool carryOut(const SparingRules &rules) const;

    // A node of the listing: an entry that goes, or a folder that holds some.
    struct Node
    {
        std::string name;
        quint64 device = 0;
        quint64 inode = 0;
        mode_t type = 0;
        struct timespec changed
        {
        };                 // the status change of a file or link: renamed, replaced, chmod
        bool whole = true; // a folder removed itself once emptied
        std::vector<Node> children;
    };

private:
    QString m_folder;
    bool m_listed = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    std::vector<Node> m_nodes;
    QList<PlannedEntry> m_entries;
    qint64 m_totalBytes = 0;
    std::array<qsizetype, SpareReasonCount> m_spared{};

    friend class TemporaryGathering;
};

} // namespace velmora::cleaner
