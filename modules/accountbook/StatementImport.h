#pragma once
// What importing a bank statement does to the book, apart from its window: the row each statement
// operation becomes, the operations the book already holds, and the characters of a text that the
// book's file cannot store.
#include "AccountBook.h"
#include "BankStatement.h"

#include <vector>

namespace velmora::accountbook {

// The row an entry dialog would make for the operation: the regional short date, the text ("Aucune"
// when empty, never cut), a deposit of the amount when it is zero or more, else a withdrawal of its
// absolute value.
[[nodiscard]] OperationRow statementRow(const StatementOperation &operation);
// The same with the date's regional text already made (shortDateText of the operation's date).
[[nodiscard]] OperationRow statementRow(const StatementOperation &operation, const QString &dateText);
// The signed amount the row's operation text converts to (signedAmount), without reading it.
[[nodiscard]] double statementRowAmount(const StatementOperation &operation, const OperationRow &row);

// For each operation, whether the book already holds it: a row of the same date, the same signed
// amount (to the cent) and the same description once every blank is taken out and case is
// ignored. Each book row stands for one operation only: a statement that lists the same operation
// twice where the book holds it once has one of the two marked.
[[nodiscard]] std::vector<bool> operationsInBook(const AccountBook &book,
                                                 const std::vector<StatementOperation> &operations);

// The characters of the text that Windows-1252 cannot hold, each once, in order of appearance.
[[nodiscard]] QStringList charactersWindows1252Lacks(const QString &text);

// The first operation whose date the book's regional date text does not give back (a locale whose
// short date has a two-digit year cannot write every year); -1 when every one does.
[[nodiscard]] int firstDateTheBookCannotWrite(const std::vector<StatementOperation> &operations);

} // namespace velmora::accountbook
