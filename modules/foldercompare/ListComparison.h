#pragma once
// The comparison of the two built lists: the counts first, then entry by entry, by position, the
// date, size and name as case-sensitive texts; the first difference ends it.
#include "FolderEntry.h"

#include <QList>

namespace velmora::folderlens {

enum class ComparisonVerdict { DifferentCounts, DifferentEntries, Identical };

[[nodiscard]] ComparisonVerdict compareLists(const QList<FolderEntry> &first, const QList<FolderEntry> &second);
// The sentence the message box shows for a verdict.
[[nodiscard]] QString verdictText(ComparisonVerdict verdict);

inline const QString ComparisonTitle = QStringLiteral("Résultat de la comparaison");

} // namespace velmora::folderlens
