#pragma once
// The building of a side's list: for each listed name, in listing order, an entry with the file's
// size and date read now (the link's own for a symbolic link, which is never followed), and the
// progress in steps of 100 / N, clamped at 100.
//
// The builder reads on until a deadline passes and then hands back what it read, so that the
// window adds the new rows at once and lets the event loop run on a time budget rather than after
// each file. A file that can no longer be read (deleted or moved away since the folder became
// current, or refused) ends the building: its entry comes last, with empty size and date. A folder
// that could not be read (wholly or in part) fails the building once the names it gave are read.
#include "EntryTexts.h"
#include "FolderEntry.h"
#include "FolderListing.h"

#include <QDeadlineTimer>
#include <QList>

namespace velmora::folderlens {

class ListBuilder
{
public:
    enum class State { Reading, Done, Failed };

    explicit ListBuilder(FolderListing listing);

    // Appends the entries read before the deadline passes (at least one while any is left).
    State readUntil(const QDeadlineTimer &deadline, QList<FolderEntry> &entries);
    // Reads to the end.
    State readAll(QList<FolderEntry> &entries);

    [[nodiscard]] State state() const { return m_state; }
    // 0 to 100, as the progress bar has it after the files read so far.
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] qsizetype done() const { return m_next; }
    [[nodiscard]] const FolderListing &listing() const { return m_listing; }

private:
    bool readOne(QList<FolderEntry> &entries);

    FolderListing m_listing;
    EntryTexts m_texts;
    qsizetype m_next = 0;
    double m_step = 0;
    double m_progress = 0;
    State m_state = State::Reading;
};

} // namespace velmora::folderlens
