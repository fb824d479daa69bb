// The figures of the balance chart: one point per date with the balance after its last row, and
// per month the deposits and withdrawals by their effect on the balance and the balance at its end.
#include "BalanceHistory.h"
#include "BookFixtures.h"

using namespace velmora::accountbook;

namespace velmora::accountbook {
// Lets gtest print points in failure messages as date and balance.
inline void PrintTo(const BalancePoint &p, std::ostream *out)
{
    *out << p.date.toString("dd/MM/yyyy").toStdString() << " " << p.balance;
}
inline void PrintTo(const MonthFigures &m, std::ostream *out)
{
    *out << m.month.toString("MM/yyyy").toStdString() << " +" << m.deposits << " -" << m.withdrawals << " = "
         << m.balance;
}
} // namespace velmora::accountbook

TEST(BalanceHistoryTest, PointsPerDateAndFiguresPerMonth)
{
    struct Case
    {
        const char *name;
        std::vector<OperationRow> rows; // balances recomputed when the last field is empty
        // One point per date after its last row: 1500 then 1300 on 03/01, +50 to 1350 on 28/01,
        // -20 and -0 to 1330 on 02/02, +0.1 and +0.2 to 1330.3 on 15/04.
        std::vector<BalancePoint> points;
        // January sums 1500 + 50 = 1550 in deposits and 200 in withdrawals; no figures appear for
        // March, which has no rows.
        std::vector<MonthFigures> months;
        // In the last case rows b (bad date), c (bad amount) and d (balance "?") are left out,
        // giving 3, and January's deposits are 10 + 1 = 11.
        int leftOut;
    } cases[] = {
        {"empty book", {}, {}, {}, 0},
        {"one row", {{"03/01/2005", "a", "+ 1500", ""}}, {{QDate(2005, 1, 3), 1500}}, {{QDate(2005, 1, 1), 1500, 0, 1500}}, 0},
        {"dates of several rows, negative amounts, a month without rows",
         {{"03/01/2005", "a", "+ 1500", ""},
          {"3/1/2005", "b", "- 200", ""},   // another spelling of the same date
          {"28/01/2005", "c", "- -50", ""}, // a withdrawal of a negative amount adds to the balance
          {"02/02/2005", "d", "+ -20", ""}, // a deposit of a negative amount takes from it
          {"02/02/2005", "e", "- 0", ""},
          {"15/04/2005", "f", "+ 0,1", ""},
          {"15/04/2005", "g", "+ 0,2", ""}},
         {{QDate(2005, 1, 3), 1300}, {QDate(2005, 1, 28), 1350}, {QDate(2005, 2, 2), 1330}, {QDate(2005, 4, 15), 1330.3}},
         {{QDate(2005, 1, 1), 1550, 200, 1350}, {QDate(2005, 2, 1), 0, 20, 1330}, {QDate(2005, 4, 1), 0.3, 0, 1330.3}},
         0},
        {"same month of another year",
         {{"31/12/2004", "a", "+ 10", ""}, {"01/01/2005", "b", "+ 5", ""}, {"01/01/2006", "c", "- 1", ""}},
         {{QDate(2004, 12, 31), 10}, {QDate(2005, 1, 1), 15}, {QDate(2006, 1, 1), 14}},
         {{QDate(2004, 12, 1), 10, 0, 10}, {QDate(2005, 1, 1), 5, 0, 15}, {QDate(2006, 1, 1), 0, 1, 14}},
         0},
        {"rows of a book read part way are left out",
         {{"03/01/2005", "a", "+ 10", "10"},
          {"xx/01/2005", "b", "+ 5", "15"},
          {"04/01/2005", "c", "+ abc", "15"},
          {"04/01/2005", "d", "+ 1", "?"},
          {"05/01/2005", "e", "+ 1", "16"}},
         {{QDate(2005, 1, 3), 10}, {QDate(2005, 1, 5), 16}},
         {{QDate(2005, 1, 1), 11, 0, 16}},
         3},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        // When the last balance is filled, the rows stand as a book read from its file, bad
        // balances included.
        const bool recompute = !c.rows.empty() && c.rows.back().balance.isEmpty();
        AccountBook book;
        book.replaceRows(c.rows);
        if (recompute) {
            // An ASSERT here stops the whole test, not only the current case.
            ASSERT_TRUE(book.recomputeBalances(0));
        }
        const BalanceHistory history = balanceHistory(book);
        EXPECT_EQ(history.points, c.points);
        EXPECT_EQ(history.months, c.months);
        EXPECT_EQ(history.rowsLeftOut, c.leftOut);
    }
}

TEST(BalanceHistoryTest, TheMonthAxisSaysWhichMonthsItShows)
{
    // Twenty months, 01/2004 to 08/2005.
    std::vector<MonthFigures> months;
    for (int m = 0; m < 20; ++m)
        months.push_back({QDate(2004, 1, 1).addMonths(m), 0, 0, 0});
    const std::vector<MonthFigures> one = {months.front()};
    // The text names the range with how many of the total are shown, says "les N mois" when all
    // are, uses the singular for one, shows just the month when the list holds one, and is empty
    // for bounds outside the list.
    struct Case
    {
        const std::vector<MonthFigures> *months;
        int first, last;
        const char *text;
    } cases[] = {
        {&months, 12, 19, "01/2005 à 08/2005 : 8 mois affichés sur 20"},
        {&months, 0, 19, "01/2004 à 08/2005 : les 20 mois"},
        {&months, 3, 3, "04/2004 : 1 mois affiché sur 20"},
        {&one, 0, 0, "01/2004"},
        {&months, 5, 20, ""},
        {&months, 0, -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shownMonthsText(*c.months, c.first, c.last), QString::fromUtf8(c.text));
    }
    // An empty list gives a null QString.
    EXPECT_EQ(shownMonthsText({}, 0, -1), QString());
}
