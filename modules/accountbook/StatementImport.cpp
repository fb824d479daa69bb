#include "StatementImport.h"

#include "RegionalText.h"
#include "WindowsText.h"

#include <cmath>
#include <map>
#include <tuple>

namespace velmora::accountbook {

OperationRow statementRow(const StatementOperation &operation)
{
    const bool deposit = operation.amount >= 0;
    return enteredRow(shortDateText(operation.date), operation.text, deposit ? DepositSign : WithdrawalSign,
                      std::fabs(operation.amount));
}

namespace {

using Key = std::tuple<qint64, qint64, QString>;

std::optional<Key> keyOf(const OperationRow &row)
{
    const std::optional<QDate> date = parseDate(row.date);
    const std::optional<double> amount = signedAmount(row.operation);
    if (!date || !amount || !std::isfinite(*amount) || std::fabs(*amount) > 1e15)
        return std::nullopt;
    QString text;
    text.reserve(row.description.size());
    for (QChar ch : row.description)
        if (!ch.isSpace())
            text.append(ch);
    return Key{date->toJulianDay(), std::llround(roundHalfEven2(*amount) * 100), text.toCaseFolded()};
}

} // namespace

std::vector<bool> operationsInBook(const AccountBook &book, const std::vector<StatementOperation> &operations)
{
    std::map<Key, int> held;
    for (const OperationRow &row : book.rows())
        if (const std::optional<Key> key = keyOf(row))
            ++held[*key];
    std::vector<bool> found;
    found.reserve(operations.size());
    for (const StatementOperation &operation : operations) {
        const std::optional<Key> key = keyOf(statementRow(operation));
        auto it = key ? held.find(*key) : held.end();
        const bool there = it != held.end() && it->second > 0;
        if (there)
            --it->second;
        found.push_back(there);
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
