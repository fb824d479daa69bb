#include "BalanceHistory.h"

#include "RegionalText.h"

namespace velmora::accountbook {

BalanceHistory balanceHistory(const AccountBook &book)
{
    const RegionalBatch batch;
    BalanceHistory history;
    history.points.reserve(std::size_t(book.count()));
    // Rows of one date usually follow each other with the same date text: it is converted once.
    QString lastDateText;
    std::optional<QDate> lastDate;
    for (const OperationRow &row : book.rows()) {
        if (row.date != lastDateText || !lastDate) {
            lastDateText = row.date;
            lastDate = parseDate(row.date);
        }
        const std::optional<double> amount = signedAmount(row.operation);
        const std::optional<double> balance = parseNumber(row.balance);
        if (!lastDate || !amount || !balance) {
            ++history.rowsLeftOut;
            continue;
        }
        const QDate date = *lastDate;
        if (!history.points.empty() && history.points.back().date == date)
            history.points.back().balance = *balance;
        else
            history.points.push_back({date, *balance});

        const QDate month(date.year(), date.month(), 1);
        if (history.months.empty() || history.months.back().month != month)
            history.months.push_back({month, 0, 0, 0});
        MonthFigures &figures = history.months.back();
        if (*amount > 0)
            figures.deposits += *amount;
        else if (*amount < 0)
            figures.withdrawals -= *amount;
        figures.balance = *balance;
    }
    // Sums of two-decimal amounts, given to the cent.
    for (MonthFigures &figures : history.months) {
        figures.deposits = roundHalfEven2(figures.deposits);
        figures.withdrawals = roundHalfEven2(figures.withdrawals);
    }
    return history;
}

} // namespace velmora::accountbook
