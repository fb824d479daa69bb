/*
 * Builds a side's list one file at a time: readUntil calls readOne for each next name until the
 * last one, a failure or the deadline, and readAll runs it with no deadline; an empty listing is
 * settled as Done or Failed in the constructor.
 */
#include "ListBuilder.h"

#include "RegionalText.h"

#include <sys/stat.h>

namespace velmora::folderlens {

ListBuilder::ListBuilder(FolderListing listing) : m_listing(std::move(listing))
{
    const qsizetype n = m_listing.count();
    // With 4 names the step is 25, so the fourth file read brings progress to 100.
    m_step = n > 0 ? 100.0 / double(n) : 0;
    if (n == 0)
        m_state = m_listing.complete() ? State::Done : State::Failed;
}

bool ListBuilder::readOne(QList<FolderEntry> &entries)
{
    const ListedName &name = m_listing.names().at(m_next++);
    // The entry goes in before lstat, so a file that fails still ends the list with its name and
    // empty size and date.
    entries.append(FolderEntry{name.text, {}, {}});
    struct stat st;
    const QByteArray path = FolderListing::childPath(m_listing.folder(), name.raw);
    if (::lstat(path.constData(), &st) != 0)
        return false;
    FolderEntry &entry = entries.last();
    entry.size = EntryTexts::sizeText(qint64(st.st_size));
    entry.date = m_texts.dateText(st.st_mtim.tv_sec);
    m_progress = m_progress + m_step > 100 ? 100 : m_progress + m_step;
    return true;
}

ListBuilder::State ListBuilder::readUntil(const QDeadlineTimer &deadline, QList<FolderEntry> &entries)
{
    // The regional rules are looked up once for the whole run of files, not once per date.
    const RegionalBatch regional;
    while (m_state == State::Reading) {
        if (!readOne(entries))
            m_state = State::Failed;
        else if (m_next == m_listing.count())
            m_state = m_listing.complete() ? State::Done : State::Failed;
        else if (deadline.hasExpired())
            break;
    }
    return m_state;
}

ListBuilder::State ListBuilder::readAll(QList<FolderEntry> &entries)
{
    return readUntil(QDeadlineTimer(QDeadlineTimer::Forever), entries);
}

} // namespace velmora::folderlens
