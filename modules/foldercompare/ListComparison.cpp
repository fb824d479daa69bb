/*
 * Decides whether two built lists are the same and words the verdict: compareLists checks the
 * counts, then each row's date, size and name texts at the same position, and verdictText turns
 * the result into the message box sentence.
 */
#include "ListComparison.h"

namespace velmora::folderlens {

ComparisonVerdict compareLists(const QList<FolderEntry> &first, const QList<FolderEntry> &second)
{
    if (first.size() != second.size())
        return ComparisonVerdict::DifferentCounts;
    for (qsizetype i = 0; i < first.size(); ++i) {
        const FolderEntry &a = first.at(i);
        const FolderEntry &b = second.at(i);
        // Rows are compared by position, so the same files listed in another order count as
        // different.
        if (a.date != b.date || a.size != b.size || a.name != b.name)
            return ComparisonVerdict::DifferentEntries;
    }
    return ComparisonVerdict::Identical;
}

QString verdictText(ComparisonVerdict verdict)
{
    switch (verdict) {
    case ComparisonVerdict::DifferentCounts:
        return QStringLiteral("Le contenu du premier répertoire est différent de celui du second.");
    case ComparisonVerdict::DifferentEntries:
        return QStringLiteral("Le contenu du premier répertoire est différent de celui du second répertoire.");
    case ComparisonVerdict::Identical:
        break;
    }
    return QStringLiteral("Le contenu des deux répertoires est identique.");
}

} // namespace velmora::folderlens
