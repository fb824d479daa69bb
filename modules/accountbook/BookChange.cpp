/*
 * Records one undoable edit of an AccountBook as the indices of rows to take out and the rows to
 * enter, and replays it through the book's own clear, delete, insert and restore calls. The
 * constructor snapshots the rows to take out, so it must run while the book still holds them. redo
 * takes rows out first and then enters, keeping the positions the book returns in m_addedAt; undo
 * walks the same steps backwards. The selection helpers read those stored positions, and the free
 * functions build the French menu texts for each kind of change.
 */
#include "BookChange.h"

#include <algorithm>

namespace velmora::accountbook {

BookChange::BookChange(AccountBook &book, const QString &text, std::vector<int> removed,
                       std::vector<OperationRow> added, std::vector<qint64> days, std::vector<double> amounts)
    : QUndoCommand(text), m_book(book), m_removedAt(std::move(removed)), m_added(std::move(added)),
      m_addedDays(std::move(days)), m_addedAmounts(std::move(amounts))
{
    // Sorted and deduplicated so that a repeated index is taken out only once, and so that undo,
    // restoring in ascending order, puts each row back before any later one: removed {5, 2, 2}
    // becomes {2, 5}.
    std::sort(m_removedAt.begin(), m_removedAt.end());
    m_removedAt.erase(std::unique(m_removedAt.begin(), m_removedAt.end()), m_removedAt.end());
    m_removed.reserve(m_removedAt.size());
    // The removed rows are copied now, in the same order as m_removedAt, because undo needs their
    // texts after redo has taken them out.
    for (const int index : m_removedAt)
        m_removed.push_back(book.row(index));
    // True only when every row of a non-empty book is named, so redo can clear the book in one
    // call; an empty list never counts as taking out all rows.
    m_removedAll = !m_removedAt.empty() && int(m_removedAt.size()) == book.count();
    // Kept for undo after a clear, which hands it back to restoreRows.
    m_wasOrdered = book.ordered();
    // The entered rows' balance texts are emptied before they are stored; a single row passes only
    // its date, description and operation to insertOperation.
    for (OperationRow &row : m_added)
        row.balance.clear();
}

void BookChange::redo()
{
    // A full removal clears the book, a single one uses deleteOperation, and several use one
    // deleteOperations call with the ascending indices.
    if (m_removedAll)
        m_book.clear();
    else if (m_removedAt.size() == 1)
        m_book.deleteOperation(m_removedAt.front());
    else if (!m_removedAt.empty())
        m_book.deleteOperations(m_removedAt);
    // m_addedAt is reassigned on every redo, so undo always takes out the rows at the places the
    // latest redo gave them.
    if (m_added.size() == 1)
        m_addedAt = {m_book.insertOperation(m_added.front().date, m_added.front().description,
                                            m_added.front().operation)};
    else if (!m_added.empty())
        m_addedAt = m_book.insertOperations(m_added, m_addedDays, m_addedAmounts);
}

void BookChange::undo()
{
    // The entered rows go first, so the book is back to its state right after removal and the
    // saved indices of the removed rows fit again.
    if (m_addedAt.size() == 1)
        m_book.deleteOperation(m_addedAt.front());
    else if (!m_addedAt.empty())
        m_book.deleteOperations(m_addedAt);
    // After a clear, all rows come back in one call together with the saved ordered flag.
    if (m_removedAll) {
        m_book.restoreRows(m_removed, m_wasOrdered);
        return;
    }
    // Ascending order matters: restoring index 2 before 5 leaves each row at its old place.
    for (std::size_t k = 0; k < m_removedAt.size(); ++k)
        m_book.restoreOperation(m_removedAt[k], m_removed[k]);
}

int BookChange::rowAfterRedo() const
{
    // The entered row nearest the top, whatever order the book gave them.
    if (!m_addedAt.empty())
        return *std::min_element(m_addedAt.begin(), m_addedAt.end());
    if (m_removedAt.empty())
        return -1;
    // The place of the first removed row, moved up when it now lies past the end: removing row 4
    // of 5 gives 3; an emptied book gives -1.
    return std::min(m_removedAt.front(), m_book.count() - 1);
}

int BookChange::rowAfterUndo() const
{
    if (!m_removedAt.empty())
        return m_removedAt.front();
    if (m_addedAt.empty())
        return -1;
    // As in rowAfterRedo, clamped to the last row, and -1 when the book is empty after undo.
    return std::min(*std::min_element(m_addedAt.begin(), m_addedAt.end()), m_book.count() - 1);
}

QString entryChangeText(const OperationRow &row)
{
    // Only a leading '+' marks a deposit; any other text, an empty one included, is named as a
    // withdrawal.
    const bool deposit = row.operation.startsWith(u'+');
    return (deposit ? QStringLiteral("l'ajout de « %1 »") : QStringLiteral("le retrait de « %1 »"))
        .arg(row.description);
}

QString deletionChangeText(const OperationRow &row)
{
    return QStringLiteral("la suppression de « %1 »").arg(row.description);
}

QString modificationChangeText(const OperationRow &row)
{
    return QStringLiteral("la modification de « %1 »").arg(row.description);
}

QString importChangeText(int rows)
{
    // Singular text for one row, otherwise the count in the plural form, e.g. "l'import de 3
    // opérations".
    return rows == 1 ? QStringLiteral("l'import d'une opération") : QStringLiteral("l'import de %1 opérations").arg(rows);
}

QString newBookChangeText()
{
    return QStringLiteral("« Nouveau »");
}

} // namespace velmora::accountbook
