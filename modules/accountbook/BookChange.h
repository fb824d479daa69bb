#pragma once
// One change of the account book as the undo history keeps it: rows taken out at their places,
// then rows entered by date (placed and balanced as the entry dialogs place them). An entry takes
// nothing out; a deletion enters nothing; a change of an operation does both; an import enters
// several rows at once; "Nouveau" takes every row out. Undoing takes the entered rows out again and
// puts the others back where they were, so the book's texts are again exactly what they were.
#include "AccountBook.h"

#include <QUndoCommand>
#include <vector>

namespace velmora::accountbook {

class BookChange final : public QUndoCommand
{
public:
    // text: what the menu names after "Annuler" and "Rétablir" ("la suppression de « Loyer »").
    // days and amounts, when given, are those of the added rows (AccountBook::insertOperations).
    BookChange(AccountBook &book, const QString &text, std::vector<int> removed, std::vector<OperationRow> added,
               std::vector<qint64> days = {}, std::vector<double> amounts = {});

    void redo() override;
    void undo() override;

    // The row to select after redo (the first entered, else where the first was taken out) and
    // after undo (the first put back, else where the first entered one was).
    [[nodiscard]] int rowAfterRedo() const;
    [[nodiscard]] int rowAfterUndo() const;

private:
    AccountBook &m_book;
    std::vector<int> m_removedAt; // ascending
    std::vector<OperationRow> m_removed;
    std::vector<OperationRow> m_added;
    std::vector<qint64> m_addedDays;
    std::vector<double> m_addedAmounts;
    std::vector<int> m_addedAt;
    bool m_removedAll = false;
    bool m_wasOrdered = true;
};

// The menu texts of the changes.
[[nodiscard]] QString entryChangeText(const OperationRow &row);
[[nodiscard]] QString deletionChangeText(const OperationRow &row);
[[nodiscard]] QString modificationChangeText(const OperationRow &row);
[[nodiscard]] QString importChangeText(int rows);
[[nodiscard]] QString newBookChangeText();

} // namespace velmora::accountbook
