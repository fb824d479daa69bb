#pragma once
// What a cleaning run would remove, gathered before anything is removed, and the question built
// from it: for each ticked operation, the recent documents named, the entries of the temporary
// folder that go (and those spared, by reason), the items of the trash. The run then removes what
// was gathered and nothing more.
#include "CleaningConfirmation.h"
#include "CleaningRun.h"
#include "TemporaryPlan.h"
#include "Trash.h"

#include <QList>
#include <optional>

namespace velmora::cleaner {

struct CleaningPreview
{
    Operations operations;
    qsizetype recentDocuments = 0;
    TemporaryPlan temporary; // empty unless the temporary folder is ticked
    QList<TrashItem> trashItems;

    [[nodiscard]] qint64 trashBytes() const;
    // Nothing to remove for any ticked operation.
    [[nodiscard]] bool isEmpty() const;
};

// Gathers what the ticked operations would remove; nothing is changed.
[[nodiscard]] CleaningPreview gatherPreview(const Operations &operations, const CleanerServices &services);

[[nodiscard]] ConfirmationRequest confirmationRequest(const CleaningPreview &preview);

// The status text when there is nothing to remove.
[[nodiscard]] QString statusNothingToClean(const CleaningPreview &preview);

} // namespace velmora::cleaner
