// The book's rules: balances and their rounding, the date order kept by the sort and by insertions,
// and deletions.
#include "AccountBook.h"
#include "BookFixtures.h"
#include "RegionalText.h"

#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace velmora::accountbook;

namespace {

// A book whose rows were entered in this order (dates in order, balances computed).
void enter(AccountBook &book, const QList<std::pair<QString, QString>> &operations)
{
    for (const auto &[date, operation] : operations)
        book.insertOperation(date, QStringLiteral("op"), operation);
}

QStringList column(const AccountBook &book, QString OperationRow::*field)
{
    QStringList texts;
    for (const OperationRow &row : book.rows())
        texts.append(row.*field);
    return texts;
}

} // namespace

// Each case starts from an empty book and gives every row the same date, so each entry lands last
// and the balances follow entry order. The sum is rounded to hundredths at every row, with halves
// going to the even neighbour. For example, 0,125 + 0,125 gives 0,12 and then 0,12 + 0,125 =
// 0,245, which gives 0,24 rather than 0,25. In the first case, 0,1 + 0,2 is not exactly 0,3 in
// binary, yet the rounded balance is "0,3", and taking 0,3 away from it leaves "0".
TEST(AccountBookTest, BalancesRoundHalvesToTheEvenNeighbourAtEachRow)
{
    struct Case
    {
        const char *name;
        QStringList operations;
        QStringList balances;
    } cases[] = {
        {"tenths summed in binary", {"+ 0,1", "+ 0,2", "- 0,3"}, {"0,1", "0,3", "0"}},
        {"half of an even hundredth goes down", {"+ 0,125"}, {"0,12"}},
        {"half of an odd hundredth goes up", {"+ 0,375"}, {"0,38"}},
        {"0,625 goes down", {"+ 0,625"}, {"0,62"}},
        {"12,345 as computed is not above the half", {"+ 12,345"}, {"12,34"}},
        {"rounded at each row, not at the end", {"+ 0,125", "+ 0,125"}, {"0,12", "0,24"}},
        {"withdrawal below zero", {"+ 10", "- 25"}, {"10", "-15"}},
        {"negative withdrawal raises the balance", {"+ 10", "- -5"}, {"10", "15"}},
        {"any other sign withdraws", {"+ 10", "* 4"}, {"10", "6"}},
        {"zero deposit", {"+ 0"}, {"0"}},
        {"whole values without decimals", {"+ 1500", "- 450,5", "- 20,25"}, {"1500", "1049,5", "1029,25"}},
        {"grouped amount", {"+ 1 500,5"}, {"1500,5"}},
        {"exponent form from 1E+15", {"+ 999999999999999", "+ 1"}, {"999999999999999", "1E+15"}},
        {"exponent form read back", {"+ 1E+15", "+ 5E+14"}, {"1E+15", "1,5E+15"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AccountBook book;
        for (const QString &operation : c.operations)
            book.insertOperation("01/02/2005", "op", operation);
        // Balances are French texts with a decimal comma, no grouping and no trailing zeros, and
        // they switch to exponent form from 1E+15. A grouped amount such as "1 500,5" is still
        // read as its value.
        EXPECT_EQ(column(book, &OperationRow::balance), c.balances);
    }
}

// The first character is only a sign: "+" deposits and any other character withdraws. The amount
// is read from the third character on, so "+12" reads "2" and "x 3" gives -3. Under the comma
// settings these tests use, "+ 1.5" does not convert, and an operation with fewer than three
// characters has no amount.
TEST(AccountBookTest, SignedAmountOfOperationTexts)
{
    struct Case
    {
        QString operation;
        std::optional<double> amount;
    } cases[] = {
        {"+ 12,5", 12.5},        {"- 12,5", -12.5},   {"- -5", 5},        {"x 3", -3},
        {"+ ", std::nullopt},    {"+", std::nullopt}, {"", std::nullopt}, {"+ 1.5", std::nullopt},
        {"+ abc", std::nullopt}, {"+12", 2}, // the amount is what follows the first two characters
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation.toStdString());
        EXPECT_EQ(signedAmount(c.operation), c.amount);
    }
}

// The book starts with rows dated 03, 05, 05, 10 and 10 January and balances 100, 90, 70, 71 and
// 73. A new row goes after every row whose date is on or before its own. "5-1-05" reads as the
// same day as 05/01/2005, so it lands at position 3 like that date.
TEST(AccountBookTest, InsertionPlacesByDateAfterRowsOfTheSameDate)
{
    struct Case
    {
        const char *name;
        QString date;
        int position;
    } cases[] = {
        {"before every row", "01/01/2005", 0},  {"after the rows of its date", "05/01/2005", 3},
        {"between two dates", "07/01/2005", 3}, {"after the last rows of the same date", "10/01/2005", 5},
        {"after every row", "11/01/2005", 5},   {"two-digit year and other separators", "5-1-05", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AccountBook book;
        enter(book, {{"03/01/2005", "+ 100"},
                     {"05/01/2005", "- 10"},
                     {"05/01/2005", "- 20"},
                     {"10/01/2005", "+ 1"},
                     {"10/01/2005", "+ 2"}});
        // The insertion must be announced as exactly one rowsInserted signal, whatever position it
        // takes.
        QSignalSpy inserted(&book, &QAbstractItemModel::rowsInserted);
        EXPECT_EQ(book.insertOperation(c.date, "nouvelle", "+ 1000"), c.position);
        EXPECT_EQ(inserted.count(), 1);
        // The date text is kept exactly as typed, so "5-1-05" is not rewritten into dd/MM/yyyy.
        EXPECT_EQ(book.row(c.position).date, c.date) << "stored as typed";
        QStringList expected = {"100", "90", "70", "71", "73"};
        // Rows at and after the insertion point each gain the deposit of 1000. For position 3, the
        // old balances 71 and 73 become 1071 and 1073.
        for (int r = c.position; r < expected.size(); ++r)
            expected[r] = velmora::numberText(expected[r].toDouble() + 1000);
        // The new row's balance is the balance of the row before it plus 1000, or 1000 at the top.
        // At position 3 this is 70 + 1000, which gives 100, 90, 70, 1070, 1071, 1073.
        expected.insert(c.position,
                        velmora::numberText((c.position ? expected[c.position - 1].toDouble() : 0) + 1000));
        EXPECT_EQ(column(book, &OperationRow::balance), expected);
    }
}

// The book keeps each row's day and amount from one change to the next: after any sequence of
// changes they are the texts' own conversions under the locale of the moment, and the balances are
// those a book holding the same rows would compute afresh.
TEST(AccountBookTest, KeptDaysAndAmountsFollowEveryChange)
{
    // Balances are compared where the last change balanced every row its conversions reach.
    const auto checkAgainstTexts = [](const AccountBook &book, const char *step, bool balanced = true) {
        SCOPED_TRACE(step);
        // There is one kept day and one kept amount per row, so a change that forgets to update
        // either list shows up here as a size mismatch.
        ASSERT_EQ(book.days().size(), book.rows().size());
        ASSERT_EQ(book.amounts().size(), book.rows().size());
        for (int r = 0; r < book.count(); ++r) {
            const std::optional<QDate> date = velmora::parseDate(book.row(r).date);
            // A date that does not convert under the current settings must be kept as
            // AccountBook::Unconverted, not as a stale day.
            EXPECT_EQ(book.days()[std::size_t(r)], date ? date->toJulianDay() : AccountBook::Unconverted) << r;
            const std::optional<double> amount = signedAmount(book.row(r).operation);
            const double kept = book.amounts()[std::size_t(r)];
            // An amount that does not convert is kept as NaN. NaN never equals itself, so
            // std::isnan is checked instead.
            EXPECT_TRUE(amount ? kept == *amount : std::isnan(kept)) << r;
        }
        if (!balanced)
            return;
        // The balances are cleared and then computed afresh on a new book from row 0. This gives
        // the expected column without depending on anything the book kept.
        std::vector<OperationRow> rows = book.rows();
        for (OperationRow &row : rows)
            row.balance.clear();
        AccountBook fresh;
        fresh.replaceRows(rows);
        (void)fresh.recomputeBalances(0);
        EXPECT_EQ(column(book, &OperationRow::balance), column(fresh, &OperationRow::balance));
    };

    AccountBook book;
    enter(book, {{"03/01/2005", "+ 100"}, {"05/01/2005", "- 10,5"}, {"10/01/2005", "+ 1"}});
    checkAgainstTexts(book, "entered");
    // The three rows are inserted in one call, each at the place its date gives. The result is
    // 01(b), 03, 04(a), 05, 10 and 10(c).
    book.insertOperations({enteredRow("04/01/2005", "a", DepositSign, 7.25),
                           enteredRow("01/01/2005", "b", WithdrawalSign, 3),
                           enteredRow("10/01/2005", "c", DepositSign, 0.1)});
    checkAgainstTexts(book, "inserted together");
    // This removes the row dated 04/01 (a). Its removal must also drop its kept day and amount.
    book.deleteOperation(2);
    checkAgainstTexts(book, "deleted");
    book.insertOperation("06/01/2005", "d", "- 2");
    checkAgainstTexts(book, "inserted alone");
    // "deux" does not convert, so the balances stop at this row and are not compared with a fresh
    // computation.
    book.insertOperation("07/01/2005", "damaged", "- deux");
    checkAgainstTexts(book, "a row whose amount does not convert", false);
    // After the inserts the rows are 01, 03, 05, 06, 07(damaged), 10 and 10(c). With seven rows,
    // count() - 3 is 4, which is the damaged row.
    book.deleteOperation(book.count() - 3);
    checkAgainstTexts(book, "the damaged row deleted");
    {
        // The same texts read under other settings: 04/01 is the fourth of January no more.
        const QLocale french;
        // Under American settings "- 10,5" no longer converts and dd/MM dates read as MM/dd. The
        // kept values must follow those new readings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        checkAgainstTexts(book, "under other settings", false);
        // "1/20/2005" converts only with the month first. Under the French settings restored below
        // it has no day.
        book.insertOperations({enteredRow("1/20/2005", "e", DepositSign, 5)});
        checkAgainstTexts(book, "inserted under other settings", false);
        QLocale::setDefault(french);
    }
    checkAgainstTexts(book, "back under French settings", false);
    // The row is found by its text because under French settings its date does not fix its
    // position.
    const auto other = std::find_if(book.rows().begin(), book.rows().end(),
                                    [](const OperationRow &row) { return row.date == "1/20/2005"; });
    ASSERT_NE(other, book.rows().end());
    book.deleteOperation(int(other - book.rows().begin()));
    checkAgainstTexts(book, "the row of other settings deleted", false);
    // replaceRows takes the reversed rows as given, without sorting or balancing them.
    std::vector<OperationRow> rows = book.rows();
    std::reverse(rows.begin(), rows.end());
    book.replaceRows(rows);
    checkAgainstTexts(book, "rows replaced", false);
    // Once the damaged row and the 1/20 row are gone, every date and amount converts, so the sort
    // and the balancing both finish.
    ASSERT_TRUE(book.sortAndBalance());
    checkAgainstTexts(book, "sorted and balanced");
    // Clearing must empty the kept days and amounts along with the rows.
    book.clear();
    checkAgainstTexts(book, "cleared");
}

// The rows are +100, -10 and +1, with balances 100, 90 and 91. Removing row 0 leaves -10 and -9.
// An index past the end changes nothing.
TEST(AccountBookTest, DeletionBalancesTheRowsThatFollow)
{
    struct Case
    {
        const char *name;
        int row;
        QStringList operations;
        QStringList balances;
    } cases[] = {
        {"first row", 0, {"- 10", "+ 1"}, {"-10", "-9"}},
        {"middle row", 1, {"+ 100", "+ 1"}, {"100", "101"}},
        {"last row recomputes nothing", 2, {"+ 100", "- 10"}, {"100", "90"}},
        {"beyond the last row", 3, {"+ 100", "- 10", "+ 1"}, {"100", "90", "91"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AccountBook book;
        enter(book, {{"01/01/2005", "+ 100"}, {"02/01/2005", "- 10"}, {"03/01/2005", "+ 1"}});
        book.deleteOperation(c.row);
        EXPECT_EQ(column(book, &OperationRow::operation), c.operations);
        EXPECT_EQ(column(book, &OperationRow::balance), c.balances);
    }
}

// The case runs the sort only; its result is true only when every date converts. Equal days keep
// their file order, so "1/1/05" stays after the earlier 01/01/2005 row. Two-digit years 30 and 29
// read as 1930 and 2029.
TEST(AccountBookTest, SortIsStableAndStopsAtADateThatDoesNotConvert)
{
    struct Case
    {
        const char *name;
        QStringList dates;
        bool sorted;
        QStringList order; // descriptions after the sort
    } cases[] = {
        {"already in order", {"01/01/2005", "02/01/2005"}, true, {"0", "1"}},
        {"reversed", {"03/01/2005", "02/01/2005", "01/01/2005"}, true, {"2", "1", "0"}},
        {"equal dates keep their order",
         {"05/01/2005", "01/01/2005", "05/01/2005", "1/1/05"},
         true,
         {"1", "3", "0", "2"}},
        {"years before and after 2000",
         {"01/01/2029", "01/01/1930", "01/01/30", "01/01/29"},
         true,
         {"1", "2", "0", "3"}},
        {"rows before a bad date are sorted, the rest stay",
         {"03/01/2005", "01/01/2005", "31/02/2005", "02/01/2005"},
         false,
         {"1", "0", "2", "3"}},
        {"a bad first date moves nothing", {"hier", "02/01/2005", "01/01/2005"}, false, {"0", "1", "2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AccountBook book;
        std::vector<OperationRow> rows;
        rows.reserve(c.dates.size());
        for (int i = 0; i < c.dates.size(); ++i)
            rows.push_back({c.dates[i], QString::number(i), "+ 1", "x"});
        book.replaceRows(rows);
        EXPECT_EQ(book.sortByDate(), c.sorted);
        EXPECT_EQ(column(book, &OperationRow::description), c.order);
    }
}

// Row 0 is balanced to 10, then "+ x" stops the pass and the rows from there on keep "old".
TEST(AccountBookTest, RecomputationStopsAtATextThatDoesNotConvert)
{
    AccountBook book;
    book.replaceRows({{"01/01/2005", "a", "+ 10", "old"},
                      {"02/01/2005", "b", "+ x", "old"},
                      {"03/01/2005", "c", "+ 1", "old"}});
    EXPECT_FALSE(book.recomputeBalances(0));
    EXPECT_EQ(column(book, &OperationRow::balance), QStringList({"10", "old", "old"}));
    // Starting at row 2 needs row 1's balance. That balance is "old", which does not convert, so
    // nothing is computed.
    EXPECT_FALSE(book.recomputeBalances(2)) << "the balance before row 3 does not convert";
    EXPECT_TRUE(book.recomputeBalances(3)) << "a start beyond the last row does nothing";

    // A sum beyond the double range has no number text: that row and those after it keep theirs.
    book.replaceRows({{"01/01/2005", "a", "+ 1E+308", "old"},
                      {"02/01/2005", "b", "+ 1E+308", "old"},
                      {"03/01/2005", "c", "+ 1", "old"}});
    // 1E+308 + 1E+308 overflows the double range, so row 1 gets no number text, and row 2 is not
    // reached.
    EXPECT_FALSE(book.recomputeBalances(0));
    EXPECT_EQ(column(book, &OperationRow::balance), QStringList({"1E+308", "old", "old"}));
    book.replaceRows({{"01/01/2005", "a", "+ 1E+308", "1E+308"}});
    // The new row lands after the 01/01 row, but its balance of 1E+308 + 1E+308 overflows, so it
    // is left empty.
    EXPECT_EQ(book.insertOperation("04/01/2005", "d", "+ 1E+308"), 1);
    EXPECT_EQ(book.row(1).balance, "") << "an entry whose balance overflows gets none";
}

TEST(AccountBookTest, EntriesIntoARowsLeftByADamagedFileAreKept)
{
    // Rows out of order with a date that does not convert: an entry still finds a place and the
    // balances stop at the damaged row.
    AccountBook book;
    book.replaceRows({{"05/01/2005", "a", "+ 10", "10"},
                      {"01/01/2005", "b", "+ 1", "11"},
                      {"bad", "c", "+ 1", "12"},
                      {"09/01/2005", "d", "+ 1", "13"}});
    // 03/01 is placed before the first row dated 05/01, even though the rows after it are out of
    // order. Its balance starts from zero.
    EXPECT_EQ(book.insertOperation("03/01/2005", "new", "+ 5"), 0);
    EXPECT_EQ(book.row(0).balance, "5");
    // A date after every convertible date goes to the end, which is index 5 once the earlier entry
    // makes five rows.
    EXPECT_EQ(book.insertOperation("20/01/2005", "end", "+ 5"), 5);
}

// The book is a read-only table with four columns whose headers are French captions, and each cell
// shows the row's stored text.
TEST(AccountBookTest, ListModelShowsTheFourTexts)
{
    AccountBook book;
    book.insertOperation("03/01/2005", "Salaire", "+ 1500");
    ASSERT_EQ(book.rowCount(), 1);
    ASSERT_EQ(book.columnCount(), 4);
    const QStringList captions = {"Date", "Description", "Opération", "Solde"};
    const QStringList texts = {"03/01/2005", "Salaire", "+ 1500", "1500"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(book.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]);
        EXPECT_EQ(book.data(book.index(0, c), Qt::DisplayRole).toString(), texts[c]);
        EXPECT_FALSE(book.flags(book.index(0, c)) & Qt::ItemIsEditable);
    }
}
