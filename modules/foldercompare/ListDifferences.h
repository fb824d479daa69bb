#pragma once
// The rows of the two built lists matched by name and marked with what differs.
//
// A row is matched first with the row of the other side whose name has exactly the same bytes on
// the file system; the rows left over are then matched with a name of the other side that differs
// from theirs in case only (in listing order when several do). Matched rows are marked with the
// differences of their size and date texts; a row with no match is only on its own side.
//
// The words of a mark (tooltip and screen reader) name the difference and the other side's value,
// as "Taille différente : 1 234 octets dans le second répertoire".
#include "EntryMark.h"
#include "FolderEntry.h"
#include "FolderListing.h"

#include <QList>

#include <utility>

namespace velmora::folderlens {

class ListDifferences
{
public:
    // A side's list: its entries and the names its listing gave, in the same order (a list whose
    // building failed may have fewer entries than names). A row without a listed name is matched
    // by the UTF-8 bytes of its text.
    struct Side
    {
        const QList<FolderEntry> &entries;
        const QList<ListedName> &names;
    };

    // The marks of the rows of both sides, row for row.
    [[nodiscard]] static std::pair<QList<EntryMark>, QList<EntryMark>> mark(const Side &first, const Side &second);

    // The words of a mark of a row of side `side` (1 or 2); `other` is the matched entry of the
    // other side (null when there is none). Empty for a row without mark.
    [[nodiscard]] static QString describe(const EntryMark &mark, const FolderEntry *other, int side);

    // A size in bytes grouped by thousands with no-break spaces ("1 234"), as a person reads it.
    [[nodiscard]] static QString groupedSize(const QString &digits);
    // The reason a file could not be read, in French, from the system's error number.
    [[nodiscard]] static QString readFailure(int error);
};

} // namespace velmora::folderlens
