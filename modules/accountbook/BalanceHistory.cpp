#include "BalanceHistory.h"

#include "RegionalText.h"

namespace velmora::accountbook {

// Builds the balance chart's figures in one pass over the rows in book order, with a RegionalBatch
// held for the whole pass. It then rounds each month's sums to the cent. shownMonthsText turns a
// range of those months into the caption of the month axis.
BalanceHistory balanceHistory(const AccountBook &book)
{
    const RegionalBatch batch;
    BalanceHistory history;
    history.points.reserve(std::size_t(book.count()));
    // Rows of one date usually follow each other with the same date text: it is converted once.
    QString lastDateText;
    std::optional<QDate> lastDate;
    for (const OperationRow &row : book.rows()) {
        // The text is read again when it changes, or when the previous text did not convert; a row
        // whose date fails is then left out below.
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
        // Only a repeat of the previous point's date merges into that point. Each later row of the
        // date overwrites the balance, so the point keeps the balance of that date's last row.
        if (!history.points.empty() && history.points.back().date == date)
            history.points.back().balance = *balance;
        else
            history.points.push_back({date, *balance});

        const QDate month(date.year(), date.month(), 1);
        if (history.months.empty() || history.months.back().month != month)
            history.months.push_back({month, 0, 0, 0});
        MonthFigures &figures = history.months.back();
        // A zero amount adds to neither sum. A signed amount of -12.50 adds 12.50 to withdrawals.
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

QString shownMonthsText(const std::vector<MonthFigures> &months, int first, int last)
{
    const int count = int(months.size());
    // Empty months, or a range reaching outside them or running backwards, give an empty text.
    if (count == 0 || first < 0 || last < first || last >= count)
        return QString();
    const auto caption = [&](int k) { return months[std::size_t(k)].month.toString(QStringLiteral("MM/yyyy")); };
    const int shown = last - first + 1;
    // With a single month the caption stands alone, for example "03/2005".
    if (count == 1)
        return caption(0);
    if (shown == count)
        return QStringLiteral("%1 à %2 : les %3 mois").arg(caption(first), caption(last)).arg(count);
    if (shown == 1)
        return QStringLiteral("%1 : 1 mois affiché sur %2").arg(caption(first)).arg(count);
    // For example, months 2 to 4 of 8 give "03/2005 à 05/2005 : 3 mois affichés sur 8".
    return QStringLiteral("%1 à %2 : %3 mois affichés sur %4")
        .arg(caption(first), caption(last))
        .arg(shown)
        .arg(count);
}

} // namespace velmora::accountbook
