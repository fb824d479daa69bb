#include "StatementImport.h"

#include "RegionalText.h"
#include "WindowsText.h"

#include <algorithm>
#include <cmath>
#include <compare>

namespace velmora::accountbook {

OperationRow statementRow(const StatementOperation &operation, const QString &dateText)
{
    const bool deposit = operation.amount >= 0;
    return enteredRow(dateText, operation.text, deposit ? DepositSign : WithdrawalSign,
                      std::fabs(operation.amount));
}

double statementRowAmount(const StatementOperation &operation, const OperationRow &row)
{
    // The row's text holds the amount rounded as it is written; below 1E+12 it reads back exactly,
    // with the sign of the row (a withdrawal of nothing is -0, as its text reads).
    const double rounded = roundHalfEven2(std::fabs(operation.amount));
    if (std::isfinite(rounded) && rounded < 1e12)
        return operation.amount >= 0 ? rounded : -rounded;
    return signedAmount(row.operation).value_or(std::nan(""));
}

OperationRow statementRow(const StatementOperation &operation)
{
    return statementRow(operation, shortDateText(operation.date));
}

namespace {

// The day and the signed amount in cents: operations that differ there are different.
struct Key
{
    qint64 day;
    qint64 cents;
    friend auto operator<=>(const Key &, const Key &) = default;
};

qint64 centsOf(double amount)
{
    return std::llround(roundHalfEven2(amount) * 100);
}

QString withoutBlanks(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (QChar ch : text)
        if (!ch.isSpace())
            plain.append(ch);
    return plain;
}

bool sameText(const QString &a, const QString &b)
{
    return withoutBlanks(a).compare(withoutBlanks(b), Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<bool> operationsInBook(const AccountBook &book, const std::vector<StatementOperation> &operations)
{
    const RegionalBatch batch;
    std::vector<bool> found(operations.size(), false);
    // The statement's operations by day and amount (the keys the book's rows are looked up by; the
    // statement's amounts are the ones the rows would hold, rounded as the entry rounds them), in
    // key order and, within a key, in statement order.
    std::vector<std::pair<Key, std::size_t>> wanted;
    wanted.reserve(operations.size());
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const StatementOperation &operation = operations[i];
        if (!std::isfinite(operation.amount) || std::fabs(operation.amount) > 1e15)
            continue;
        const double rounded = roundHalfEven2(std::fabs(operation.amount));
        wanted.push_back(
            {Key{operation.date.toJulianDay(), std::llround(rounded * 100) * (operation.amount < 0 ? -1 : 1)},
             i});
    }
    if (wanted.empty())
        return found;
    std::sort(wanted.begin(), wanted.end());
    const std::vector<qint64> &days = book.days();
    const std::vector<double> &amounts = book.amounts();
    for (std::size_t r = 0; r < std::size_t(book.count()); ++r) {
        const double amount = amounts[r];
        if (days[r] == AccountBook::Unconverted || !std::isfinite(amount) || std::fabs(amount) > 1e15)
            continue;
        const Key key{days[r], centsOf(amount)};
        // This row stands for the first operation of the same text not yet matched.
        for (auto it = std::lower_bound(wanted.begin(), wanted.end(), std::pair{key, std::size_t(0)});
             it != wanted.end() && it->first == key; ++it) {
            const std::size_t i = it->second;
            if (found[i])
                continue;
            const QString &text = operations[i].text;
            if (sameText(text.isEmpty() ? QStringLiteral("Aucune") : text, book.description(int(r)))) {
                found[i] = true;
                break;
            }
        }
    }
    return found;
}

QStringList charactersWindows1252Lacks(const QString &text)
{
    QStringList lacking;
    if (toWindows1252(text))
        return lacking;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!toWindows1252(character) && !lacking.contains(character))
            lacking.append(character);
        i += length - 1;
    }
    return lacking;
}

int firstDateTheBookCannotWrite(const std::vector<StatementOperation> &operations)
{
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const std::optional<QDate> back = parseDate(shortDateText(operations[i].date));
        if (!back || *back != operations[i].date)
            return int(i);
    }
    return -1;
}

} // namespace velmora::accountbook
