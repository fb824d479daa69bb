#pragma once
// The figures of the balance chart, taken from the book in one pass over its rows in book order:
// the balance after each date (the balance text of that date's last row) and, per month that holds
// operations, the sums of its deposits and of its withdrawals and the balance at its end.
//
// Deposits and withdrawals are counted by their effect on the balance: a signed amount above zero
// is a deposit, one below zero a withdrawal, both summed as positive magnitudes; so a withdrawal of
// a negative amount counts as a deposit, and a month's deposits less its withdrawals is always the
// change of its balance. A row whose date, amount or balance does not convert (a book read only
// part way) is left out and counted.
#include "AccountBook.h"

#include <QDate>
#include <vector>

namespace velmora::accountbook {

struct BalancePoint
{
    QDate date;
    double balance = 0;
    friend bool operator==(const BalancePoint &, const BalancePoint &) = default;
};

struct MonthFigures
{
    QDate month; // its first day
    double deposits = 0;
    double withdrawals = 0;
    double balance = 0; // after its last operation
    friend bool operator==(const MonthFigures &, const MonthFigures &) = default;
};

struct BalanceHistory
{
    std::vector<BalancePoint> points; // one per date, in book order
    std::vector<MonthFigures> months; // one per month holding operations, in book order
    int rowsLeftOut = 0;
};

[[nodiscard]] BalanceHistory balanceHistory(const AccountBook &book);

// What the month axis says it shows: the first and last month of months[first..last] as "MM/yyyy",
// and how many of all the months that is ("01/2005 à 08/2005 : 8 mois sur 20"); the whole when
// every month is shown ("01/2004 à 08/2005 : les 20 mois"). Empty for no month.
[[nodiscard]] QString shownMonthsText(const std::vector<MonthFigures> &months, int first, int last);

} // namespace velmora::accountbook
