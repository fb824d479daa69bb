// The .ccp file: the example book byte for byte both ways, the layouts the field reader accepts,
// the reader's refusals and failures with what stays in the book, and saves that fail.
#include "AccountBookFile.h"
#include "BookFixtures.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace velmora::accountbook;
using namespace velmora::accountbook::test;

namespace {

// A single row placed in a book before a read. It shows whether the read replaced the book's rows
// or left them untouched.
const std::vector<OperationRow> Sentinel = {{"01/01/2000", "avant", "+ 1", "1"}};

std::unique_ptr<AccountBook> bookWith(const std::vector<OperationRow> &rows)
{
    // replaceRows stores the rows as given. The sentinel's balance is neither sorted nor
    // recomputed before the read.
    auto book = std::make_unique<AccountBook>();
    book->replaceRows(rows);
    return book;
}

} // namespace

TEST(AccountBookFileTest, ExampleBookIsWrittenByteForByteAndReadBack)
{
    // Entered as the entry dialogs enter it.
    AccountBook entered;
    // Entered in date order, so each row is appended and balanced as it comes: 1500, then 1049,5,
    // then 1029,25.
    entered.insertOperation("03/01/2005", "Salaire", "+ 1500");
    entered.insertOperation("05/01/2005", "Loyer \"janvier\"", "- 450,5");
    entered.insertOperation("10/01/2005", "Aucune", "- 20,25");
    EXPECT_EQ(accountBookBytes(entered), ExampleBytes);

    // The file name holds a space and an accented letter, so writing and reading go through a path
    // that plain ASCII would not test.
    const QString path = freshFolder("example") + "/Comptes été.ccp";
    ASSERT_TRUE(writeAccountBook(path, entered));
    EXPECT_EQ(readBytes(path), ExampleBytes);

    auto read = bookWith(Sentinel);
    // A successful read replaces the sentinel row entirely with the file's rows.
    EXPECT_EQ(readAccountBook(path, *read), ReadOutcome::Read);
    EXPECT_EQ(read->rows(), ExampleRows);
}

// A double quote inside a text is written as %QUOTATION_MARK% and read back as a quote. The same
// sequence typed by the user is written unchanged, so it also reads back as a quote and is not
// round-tripped. Texts are stored in Windows-1252: é as \xe9, œ as \x9c and € as \x80. Characters
// the code page lacks are written as "?".
TEST(AccountBookFileTest, TextsRoundTrip)
{
    struct Case
    {
        const char *name;
        QString description;
        QByteArray stored;
        QString readBack;
    } cases[] = {
        {"double quotes", "dit \"oui\"", "\"dit %QUOTATION_MARK%oui%QUOTATION_MARK%\"", "dit \"oui\""},
        {"the escape typed by the user", "a%QUOTATION_MARK%b", "\"a%QUOTATION_MARK%b\"", "a\"b"},
        {"commas", "un, deux, trois", "\"un, deux, trois\"", "un, deux, trois"},
        {"blanks kept", "   ", "\"   \"", "   "},
        {"Windows-1252 letters", "Dépôt œuvre 12 €", "\"D\xe9p\xf4t \x9cuvre 12 \x80\"", "Dépôt œuvre 12 €"},
        {"characters the code page lacks", "Ω 😀 ok", "\"? ? ok\"", "? ? ok"},
    };
    const QString folder = freshFolder("texts");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AccountBook book;
        book.insertOperation("03/01/2005", c.description, "+ 1");
        const QByteArray bytes = accountBookBytes(book);
        // The description occupies a line of its own, in quotes and between CRLF line ends.
        EXPECT_TRUE(bytes.contains("\r\n" + c.stored + "\r\n")) << bytes.toStdString();
        const QString path = folder + "/book.ccp";
        ASSERT_TRUE(writeAccountBook(path, book));
        AccountBook read;
        ASSERT_EQ(readAccountBook(path, read), ReadOutcome::Read);
        ASSERT_EQ(read.count(), 1);
        EXPECT_EQ(read.row(0).description, c.readBack);
    }
}

TEST(AccountBookFileTest, RowsReadBehaveAsTextsOfTheirOwn)
{
    AccountBook written;
    written.insertOperation("05/01/2005", "Loyer \"janvier\"", "- 450,5");
    // The empty description is entered out of order and is placed first by date. Its balance of
    // 1500,25 makes row 1's balance 1500,25 - 450,5 = 1049,75.
    written.insertOperation("03/01/2005", "", "+ 1500,25");
    written.insertOperation("10/01/2005", "Aucune", "- 20,25");
    const QString path = freshFolder("own-texts") + "/livre.ccp";
    ASSERT_TRUE(writeAccountBook(path, written));

    const QLocale french;
    AccountBook read;
    ASSERT_EQ(readAccountBook(path, read), ReadOutcome::Read);
    {
        // The balances were computed under French settings: so they are written, whenever they
        // are first shown.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The balance is shown with the decimal comma it was computed with, even though the
        // settings now use a point.
        EXPECT_EQ(read.data(read.index(1, AccountBook::BalanceColumn), Qt::DisplayRole).toString(), "1049,75");
        EXPECT_EQ(read.rows(), written.rows());
        QLocale::setDefault(french);
    }
    for (int r = 0; r < read.count(); ++r) {
        SCOPED_TRACE(r);
        OperationRow row = read.row(r);
        const OperationRow before = row;
        // Each text read from the file must be terminated right after its last character, as
        // QString's utf16() is expected to be.
        for (const QString *text : {&row.date, &row.description, &row.operation, &row.balance})
            EXPECT_EQ(text->utf16()[text->size()], 0) << "each text ends where it should";
        row.date += "!";
        row.description.prepend("[");
        row.operation.append(QStringLiteral(" et encore"));
        // The row returned is a copy: editing its texts must not reach the book.
        EXPECT_EQ(read.row(r), before) << "the book's own row is left as it was";
        EXPECT_EQ(row.date, before.date + "!");
        EXPECT_EQ(row.description, "[" + before.description);
        EXPECT_EQ(row.operation, before.operation + " et encore");
    }
    // A text whose neighbours are gone still grows in place without harm; one whose neighbours
    // live is copied out first.
    QString solo = read.row(1).description;
    // The book is cleared while solo still holds its description, so the text must outlive the
    // rows it was read with.
    read.clear();
    solo += "abc";
    EXPECT_EQ(solo, "Loyer \"janvier\"abc");
    EXPECT_EQ(solo.utf16()[solo.size()], 0);
    solo += QString(300, u'y'); // past the buffer's end: moved to a larger one
    EXPECT_EQ(solo, "Loyer \"janvier\"abc" + QString(300, u'y'));
    // After growing, the text is edited at its front: six characters are removed and "Bail " is
    // prepended.
    solo.remove(0, 6);
    solo.prepend("Bail ");
    EXPECT_EQ(solo, "Bail \"janvier\"abc" + QString(300, u'y'));
    ASSERT_EQ(readAccountBook(path, read), ReadOutcome::Read);
    // This time another row's date and this row's operation are held alongside the description,
    // all read from the same file.
    QString alone = read.row(1).description;
    const QString date = read.row(2).date;
    const QString operation = read.row(1).operation;
    read.clear();
    alone += "abc";
    EXPECT_EQ(alone, "Loyer \"janvier\"abc");
    EXPECT_EQ(alone.utf16()[alone.size()], 0);
    // Growing the description must not overwrite the operation text still held beside it.
    EXPECT_EQ(operation, "- 450,5") << "a text still shared is not written over";
    EXPECT_EQ(date, "10/01/2005");
    alone += QString(200, u'x');
    EXPECT_EQ(alone, "Loyer \"janvier\"abc" + QString(200, u'x'));
}

// Books of 63, 64, 65 and 130 rows must read back equal to what was written. Dates cycle through 1
// to 28 February 2006. Every seventh description is empty, and the others hold quotes and up to
// four é. Every third row deposits and the rest withdraw r × 1,25.
TEST(AccountBookFileTest, LongBooksReadBackWholeAndCutOnesKeepTheirFirstRows)
{
    const QString folder = freshFolder("long-books");
    for (const int rows : {63, 64, 65, 130}) {
        SCOPED_TRACE(rows);
        std::vector<OperationRow> entered;
        for (int r = 0; r < rows; ++r)
            entered.push_back(enteredRow(QStringLiteral("%1/02/2006").arg(1 + r % 28, 2, 10, QLatin1Char('0')),
                                         r % 7 ? QStringLiteral("Achat n° %1 \"%2\"").arg(r).arg(QString(r % 5, u'é'))
                                               : QString(),
                                         r % 3 ? WithdrawalSign : DepositSign, r * 1.25));
        AccountBook written;
        written.insertOperations(entered);
        const QString path = folder + QStringLiteral("/livre-%1.ccp").arg(rows);
        ASSERT_TRUE(writeAccountBook(path, written));
        AccountBook read;
        ASSERT_EQ(readAccountBook(path, read), ReadOutcome::Read);
        EXPECT_EQ(read.rows(), written.rows());

        // Cut in the description of the last row: every row before it is kept, and its date.
        QByteArray bytes = readBytes(path);
        qsizetype lineStart = 0;
        // The loop skips 2 header lines, 4 lines for each full row, and 1 for the last date,
        // landing on the last description. For 63 rows that is 2 + 248 + 1 = 251 lines.
        for (int line = 0; line < 2 + 4 * (rows - 1) + 1; ++line) // up to the last description
            lineStart = bytes.indexOf("\r\n", lineStart) + 2;
        // Three bytes survive: the opening quote and two characters of the last description, so
        // the file ends inside a quoted field.
        bytes.truncate(lineStart + 3);
        writeBytes(path, bytes);
        ASSERT_EQ(readAccountBook(path, read), ReadOutcome::Damaged);
        // A damaged read keeps every row it reached, including the cut one with its date.
        ASSERT_EQ(read.count(), rows);
        for (int r = 0; r + 1 < rows; ++r)
            ASSERT_EQ(read.row(r).description, written.rows()[std::size_t(r)].description) << r;
        EXPECT_EQ(read.row(rows - 1).date, written.rows().back().date);
    }
}

TEST(AccountBookFileTest, ACutRowKeepsItsUnescapedDescription)
{
    const QString path = freshFolder("cut-escaped") + "/livre.ccp";
    // The second row ends inside its quoted operation, after a complete description that holds
    // escaped quotes.
    writeBytes(path, "\"Carnet de comptes Velmora\"\r\n2\r\n"
                     "\"03/01/2005\"\r\n\"Salaire\"\r\n\"+ 1500\"\r\n\"1500\"\r\n"
                     "\"05/01/2005\"\r\n\"Loyer %QUOTATION_MARK%janvier%QUOTATION_MARK%\"\r\n\"- 450,5");
    AccountBook book;
    ASSERT_EQ(readAccountBook(path, book), ReadOutcome::Damaged);
    ASSERT_EQ(book.count(), 2);
    EXPECT_EQ(book.row(0), (OperationRow{"03/01/2005", "Salaire", "+ 1500", "1500"}));
    EXPECT_EQ(book.row(1).date, "05/01/2005");
    // The complete description is unescaped even though its row is cut. The operation cut inside
    // its quotes is read as empty.
    EXPECT_EQ(book.row(1).description, "Loyer \"janvier\"");
    EXPECT_TRUE(book.row(1).operation.isEmpty());
}

TEST(AccountBookFileTest, BalancesOfABookReadFollowItsRowsThroughChanges)
{
    // A damaged amount stops the balances: the rows after it keep the ones the file stores.
    const QString path = freshFolder("balances-follow") + "/livre.ccp";
    // The file stores wrong balances on purpose: the read recomputes 1 and 3 up to "- deux", and
    // the rows from there on keep 77, 88 and 99.
    writeBytes(path, "\"Carnet de comptes Velmora\"\r\n5\r\n"
                     "\"01/01/2005\"\r\n\"a\"\r\n\"+ 1\"\r\n\"0\"\r\n"
                     "\"02/01/2005\"\r\n\"b\"\r\n\"+ 2\"\r\n\"0\"\r\n"
                     "\"03/01/2005\"\r\n\"c\"\r\n\"- deux\"\r\n\"77\"\r\n"
                     "\"04/01/2005\"\r\n\"d\"\r\n\"+ 4\"\r\n\"88\"\r\n"
                     "\"05/01/2005\"\r\n\"e\"\r\n\"+ 5\"\r\n\"99\"\r\n");
    const auto balances = [](const AccountBook &book) {
        QStringList texts;
        for (int r = 0; r < book.count(); ++r)
            texts.append(book.data(book.index(r, AccountBook::BalanceColumn), Qt::DisplayRole).toString());
        return texts;
    };
    // Each change made on the book as read, before any balance is shown.
    struct Step
    {
        const char *name;
        std::function<void(AccountBook &)> change;
        QStringList expected;
    } steps[] = {
        {"read", [](AccountBook &) {}, {"1", "3", "77", "88", "99"}},
        {"first row deleted", [](AccountBook &book) { book.deleteOperation(0); }, {"2", "77", "88", "99"}},
        {"damaged row deleted", [](AccountBook &book) { book.deleteOperation(2); }, {"1", "3", "7", "12"}},
        {"row inserted first", [](AccountBook &book) { book.insertOperation("01/01/2005", "f", "+ 10"); },
         {"1", "11", "13", "77", "88", "99"}},
        {"rows inserted on both sides of the damaged one",
         [](AccountBook &book) {
             // g lands after b with 3 + 100 = 103. h lands last, behind the damaged row, and gets
             // an empty balance.
             book.insertOperations(
                 {enteredRow("02/01/2005", "g", DepositSign, 100), enteredRow("06/01/2005", "h", DepositSign, 1)});
         },
         {"1", "3", "103", "77", "88", "99", ""}},
        {"deleted, then inserted",
         [](AccountBook &book) {
             // b is removed and i is placed after a with 1 - 5 = -4. The damaged row still stops
             // the balancing.
             book.deleteOperation(1);
             book.insertOperation("01/01/2005", "i", "- 5");
         },
         {"1", "-4", "77", "88", "99"}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        AccountBook book;
        ASSERT_EQ(readAccountBook(path, book), ReadOutcome::Damaged);
        step.change(book);
        EXPECT_EQ(balances(book), step.expected);
        // The saved file has 2 header lines plus 4 lines per row, so every row is written,
        // including one with an empty balance.
        EXPECT_EQ(accountBookBytes(book).count("\r\n"), 2 + 4 * qsizetype(step.expected.size()));
    }
}

TEST(AccountBookFileTest, EmptyBookIsTwoLines)
{
    AccountBook empty;
    // Only the header line and a count of 0 are written.
    EXPECT_EQ(accountBookBytes(empty), "\"Carnet de comptes Velmora\"\r\n0\r\n");
    const QString path = freshFolder("empty") + "/vide.ccp";
    ASSERT_TRUE(writeAccountBook(path, empty));
    auto read = bookWith(Sentinel);
    // Reading an empty book succeeds and empties the book, removing the sentinel.
    EXPECT_EQ(readAccountBook(path, *read), ReadOutcome::Read);
    EXPECT_EQ(read->count(), 0);
}

// The reader splits fields at commas and at CR, LF or CRLF line ends. It skips leading blanks and
// ignores anything after a closing quote. Unquoted fields are also accepted. The stored balance
// ("0", "9", empty, "1") never survives: each case reads back a recomputed 1500.
TEST(AccountBookFileTest, LayoutsThatSplitIntoTheSameFieldsReadAlike)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"fields on one line separated by commas",
         "\"Carnet de comptes Velmora\",1,\"03/01/2005\",\"Salaire\",\"+ 1500\",\"0\""},
        {"LF line ends",
         "\"Carnet de comptes Velmora\"\n1\n\"03/01/2005\"\n\"Salaire\"\n\"+ 1500\"\n\"0\"\n"},
        {"CR line ends",
         "\"Carnet de comptes Velmora\"\r1\r\"03/01/2005\"\r\"Salaire\"\r\"+ 1500\"\r\"0\"\r"},
        {"leading spaces and junk after closing quotes",
         "  \"Carnet de comptes Velmora\" x\r\n   1\r\n \"03/01/2005\"zz\r\n\"Salaire\",\"+ 1500\"\r\n9"},
        {"unquoted texts", "\"Carnet de comptes Velmora\"\r\n1\r\n03/01/2005\r\nSalaire\r\n+ 1500\r\n\r\n"},
        {"fields after the last row ignored",
         "\"Carnet de comptes Velmora\"\r\n1\r\n\"03/01/2005\"\r\n\"Salaire\"\r\n\"+ "
         "1500\"\r\n\"1\"\r\n\"extra\""},
    };
    const QString path = freshFolder("layouts") + "/book.ccp";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.bytes);
        AccountBook read;
        // Reading stops after the number of rows the count gives, so a trailing "extra" field is
        // not an error.
        ASSERT_EQ(readAccountBook(path, read), ReadOutcome::Read);
        EXPECT_EQ(read.rows(), std::vector<OperationRow>({{"03/01/2005", "Salaire", "+ 1500", "1500"}}));
    }
}

// Beside the plain dd/MM/yyyy dates and amounts with a decimal comma that the program writes, a
// file may hold any spelling the regional reading accepts: each one sorts and balances as its
// value, and a spelling that is almost plain but not accepted still fails the read.
TEST(AccountBookFileTest, EverySpellingTheRegionalReadingAcceptsSortsAndBalancesByItsValue)
{
    // Sorted by value, the rows run c (3 Jan), b (4 Jan), a, d and e (all 5 Jan, in file order),
    // then f and g (1 Feb). The balances are 0,5, 0,5 - 100 = -99,5, +1500,5 = 1401, +7 = 1408, +2
    // = 1410, +1000 = 2410 and -2 = 2408.
    const QByteArray bytes = "\"Carnet de comptes Velmora\"\r\n7\r\n"
                             "\" 5-1-05\"\r\n\"a\"\r\n\"+ 1 500,5\"\r\n\"0\"\r\n"
                             "\"04.01.2005\"\r\n\"b\"\r\n\"- 1E+2\"\r\n\"0\"\r\n"
                             "\"3/1/2005\"\r\n\"c\"\r\n\"+ ,5\"\r\n\"0\"\r\n"
                             "\"05/01/2005\"\r\n\"d\"\r\n\"+ 007\"\r\n\"0\"\r\n"
                             "\"5/1/2005 \"\r\n\"e\"\r\n\"- \xa0-2\"\r\n\"0\"\r\n"
                             "\"1/2/05\"\r\n\"f\"\r\n\"+ 1\xa0" "000\"\r\n\"0\"\r\n"
                             "\"01/02/2005\"\r\n\"g\"\r\n\"- 2,\"\r\n\"0\"\r\n";
    const QString path = freshFolder("spellings") + "/book.ccp";
    writeBytes(path, bytes);
    AccountBook read;
    ASSERT_EQ(readAccountBook(path, read), ReadOutcome::Read);
    // The byte \xa0 in the file is read as U+00A0, and the date and operation texts are kept
    // exactly as spelled.
    EXPECT_EQ(read.rows(), std::vector<OperationRow>({
                               {"3/1/2005", "c", "+ ,5", "0,5"},
                               {"04.01.2005", "b", "- 1E+2", "-99,5"},
                               {" 5-1-05", "a", "+ 1 500,5", "1401"},
                               {"05/01/2005", "d", "+ 007", "1408"},
                               {"5/1/2005 ", "e", "- \u00A0-2", "1410"},
                               {"1/2/05", "f", "+ 1\u00A0000", "2410"},
                               {"01/02/2005", "g", "- 2,", "2408"},
                           }));

    // Nearly plain, refused by the full reading as well: the read fails.
    const char *refused[][2] = {
        {"03/01/2005", "+ 12,5,"}, {"03/01/2005", "+ 1,5.5"}, {"03/01/2005", "+ 12 50"},
        {"3/1/2005/", "+ 1"},      {"03/01-2005", "+ 1"},     {"03/01/20055", "+ 1"},
        {"31/02/2005", "+ 1"},     {"03/01/2005", "+ -"},     {"03/01/2005", "+ 1e"},
    };
    // Each refused spelling makes the read damaged. The row stays as read, and its stored balance
    // "7" is not recomputed.
    for (const auto &row : refused) {
        SCOPED_TRACE(std::string(row[0]) + " " + row[1]);
        writeBytes(path, QByteArray("\"Carnet de comptes Velmora\"\r\n1\r\n\"") + row[0] + "\"\r\n\"x\"\r\n\"" +
                             row[1] + "\"\r\n\"7\"\r\n");
        AccountBook damaged;
        EXPECT_EQ(readAccountBook(path, damaged), ReadOutcome::Damaged);
        EXPECT_EQ(damaged.rows(), std::vector<OperationRow>({{row[0], "x", row[1], "7"}}));
    }
}

// A header that is not exactly the expected text gives NotABook. A missing, empty or blank file,
// or an unclosed header quote, gives Unreadable. In both cases the sentinel stays. A damaged read
// replaces the rows with what it got. When every date converts, the rows are sorted and their
// balances recomputed up to an amount that does not convert. When a date does not convert, only
// the rows before it are sorted and the stored balances stay.
TEST(AccountBookFileTest, ReadRefusalsAndFailuresKeepWhatTheyShould)
{
    const QByteArray header = "\"Carnet de comptes Velmora\"\r\n";
    const QByteArray row1 = "\"05/01/2005\"\r\n\"b\"\r\n\"- 5\"\r\n\"99\"\r\n";
    const QByteArray row2 = "\"03/01/2005\"\r\n\"a\"\r\n\"+ 10\"\r\n\"98\"\r\n";
    struct Case
    {
        const char *name;
        QByteArray bytes; // "<absent>" for no file at all
        ReadOutcome outcome;
        std::vector<OperationRow> rows;
    } cases[] = {
        {"header in another case", "\"carnet de comptes Velmora\"\r\n0\r\n", ReadOutcome::NotABook, Sentinel},
        {"header with a trailing blank", "\"Carnet de comptes Velmora \"\r\n0\r\n", ReadOutcome::NotABook,
         Sentinel},
        {"not a book at all", "PK\x03\x04 binaire, sans guillemets", ReadOutcome::NotABook, Sentinel},
        {"missing file", "<absent>", ReadOutcome::Unreadable, Sentinel},
        {"empty file", "", ReadOutcome::Unreadable, Sentinel},
        {"blanks only", "   ", ReadOutcome::Unreadable, Sentinel},
        {"unclosed header quote", "\"Carnet de comptes Velmora", ReadOutcome::Unreadable, Sentinel},
        {"header alone", header, ReadOutcome::Damaged, {}},
        {"count not a number", header + "trois\r\n" + row1, ReadOutcome::Damaged, {}},
        {"count beyond 32 bits", header + "4294967297\r\n" + row1, ReadOutcome::Damaged, {}},
        {"count larger than the rows",
         header + "3\r\n" + row1 + row2,
         ReadOutcome::Damaged,
         {{"05/01/2005", "b", "- 5", "99"}, {"03/01/2005", "a", "+ 10", "98"}}},
        {"row cut after its description",
         header + "2\r\n" + row1 + "\"03/01/2005\"\r\n\"a\"\r\n",
         ReadOutcome::Damaged,
         {{"05/01/2005", "b", "- 5", "99"}, {"03/01/2005", "a", "", ""}}},
        {"row cut inside a quoted field",
         header + "1\r\n\"05/01/2005\"\r\n\"b",
         ReadOutcome::Damaged,
         {{"05/01/2005", "", "", ""}}},
        {"date that does not convert",
         header + "3\r\n" + row1 + row2 + "\"31/02/2005\"\r\n\"c\"\r\n\"+ 1\"\r\n\"0\"\r\n",
         ReadOutcome::Damaged,
         {{"03/01/2005", "a", "+ 10", "98"},
          {"05/01/2005", "b", "- 5", "99"},
          {"31/02/2005", "c", "+ 1", "0"}}},
        {"amount that does not convert",
         header + "3\r\n" + row1 + row2 + "\"06/01/2005\"\r\n\"c\"\r\n\"+ 1x5\"\r\n\"0\"\r\n",
         ReadOutcome::Damaged,
         {{"03/01/2005", "a", "+ 10", "10"},
          {"05/01/2005", "b", "- 5", "5"},
          {"06/01/2005", "c", "+ 1x5", "0"}}},
        {"rows out of order with an amount that does not convert",
         header + "4\r\n\"10/01/2005\"\r\n\"d\"\r\n\"+ 1\"\r\n\"11\"\r\n" +
             "\"06/01/2005\"\r\n\"c\"\r\n\"+ 1x\"\r\n\"77\"\r\n" + row1 + row2,
         ReadOutcome::Damaged,
         {{"03/01/2005", "a", "+ 10", "10"},
          {"05/01/2005", "b", "- 5", "5"},
          {"06/01/2005", "c", "+ 1x", "77"},
          {"10/01/2005", "d", "+ 1", "11"}}},
        {"operation shorter than two characters",
         header + "1\r\n\"05/01/2005\"\r\n\"b\"\r\n\"+\"\r\n\"0\"\r\n",
         ReadOutcome::Damaged,
         {{"05/01/2005", "b", "+", "0"}}},
        {"balance beyond the double range",
         header + "3\r\n\"01/01/2005\"\r\n\"a\"\r\n\"+ 1E+308\"\r\n\"7\"\r\n"
                  "\"02/01/2005\"\r\n\"b\"\r\n\"+ 1E+308\"\r\n\"8\"\r\n"
                  "\"03/01/2005\"\r\n\"c\"\r\n\"+ 1\"\r\n\"9\"\r\n",
         ReadOutcome::Damaged,
         {{"01/01/2005", "a", "+ 1E+308", "1E+308"},
          {"02/01/2005", "b", "+ 1E+308", "8"},
          {"03/01/2005", "c", "+ 1", "9"}}},
        {"negative count", header + "-2\r\n" + row1, ReadOutcome::Read, {}},
        {"count smaller than the rows",
         header + "1\r\n" + row1 + row2,
         ReadOutcome::Read,
         {{"05/01/2005", "b", "- 5", "-5"}}},
        {"rows out of order and wrong balances",
         header + "2\r\n" + row1 + row2,
         ReadOutcome::Read,
         {{"03/01/2005", "a", "+ 10", "10"}, {"05/01/2005", "b", "- 5", "5"}}},
    };
    const QString path = freshFolder("failures") + "/Relevé.ccp";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The file from the previous case is removed, so that the "<absent>" case finds no file.
        QFile::remove(path);
        if (c.bytes != "<absent>")
            writeBytes(path, c.bytes);
        auto book = bookWith(Sentinel);
        // The sentinel shows which outcomes replace the book's rows and which leave them as they
        // were.
        EXPECT_EQ(readAccountBook(path, *book), c.outcome);
        EXPECT_EQ(book->rows(), c.rows);
    }
}

TEST(AccountBookFileTest, BooksOfTheOtherDecimalMarkReadWhenTheyReadOnlyUnderIt)
{
    // A book written under the settings of the other decimal mark (comma or point) reads when every
    // amount and balance reads under that mark alone; its texts are then those of today's
    // settings, and so is the file written back. A file that reads under neither mark, or under
    // both with different values, is damaged and keeps its rows as read.
    const QLocale french(QLocale::French, QLocale::France);
    // A count smaller than the rows present reads only that many rows. A negative count reads
    // none, and both cases count as a successful read.
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QByteArray header = "\"Carnet de comptes Velmora\"\r\n";
    const auto row = [](const char *date, const char *operation, const char *balance) {
        return QByteArray("\"") + date + "\"\r\n\"x\"\r\n\"" + operation + "\"\r\n\"" + balance + "\"\r\n";
    };
    struct Case
    {
        const char *name;
        QLocale today;
        QByteArray bytes;
        ReadOutcome outcome;
        std::vector<OperationRow> rows;
    } cases[] = {
        {"French book under American settings", american, ExampleBytes, ReadOutcome::Read,
         {{"03/01/2005", "Salaire", "+ 1500", "1500"},
          {"05/01/2005", "Loyer \"janvier\"", "- 450.5", "1049.5"},
          {"10/01/2005", "Aucune", "- 20.25", "1029.25"}}},
        {"American book under French settings", french,
         header + "2\r\n" + row("03/01/2005", "+ 12.5", "12.5") + row("04/01/2005", "- 0.25", "12.25"),
         ReadOutcome::Read,
         {{"03/01/2005", "x", "+ 12,5", "12,5"}, {"04/01/2005", "x", "- 0,25", "12,25"}}},
        {"only a balance tells the mark", french,
         header + "2\r\n" + row("03/01/2005", "+ 12", "12") + row("04/01/2005", "- 1", "11.0"),
         ReadOutcome::Read,
         {{"03/01/2005", "x", "+ 12", "12"}, {"04/01/2005", "x", "- 1", "11"}}},
        {"whole amounts read under both alike", american,
         header + "2\r\n" + row("03/01/2005", "+ 12", "12") + row("04/01/2005", "- 2", "10"),
         ReadOutcome::Read,
         {{"03/01/2005", "x", "+ 12", "12"}, {"04/01/2005", "x", "- 2", "10"}}},
        {"both marks in one file", french,
         header + "2\r\n" + row("04/01/2005", "+ 12,5", "12,5") + row("03/01/2005", "- 0.25", "12,25"),
         ReadOutcome::Damaged,
         {{"03/01/2005", "x", "- 0.25", "12,25"}, {"04/01/2005", "x", "+ 12,5", "12,5"}}},
        {"read under both with other values", american,
         header + "2\r\n" + row("04/01/2005", "+ 1,500", "1,500") + row("03/01/2005", "- 2", "7"),
         ReadOutcome::Damaged,
         {{"04/01/2005", "x", "+ 1,500", "1,500"}, {"03/01/2005", "x", "- 2", "7"}}},
    };
    const QString path = freshFolder("decimal-marks") + "/livre.ccp";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.bytes);
        // Today's settings cover the first read, the write, and the second read of what was
        // written. The settings are set back to French before any expectation, so later cases and
        // tests still start under French settings.
        QLocale::setDefault(c.today);
        AccountBook book;
        const ReadOutcome outcome = readAccountBook(path, book);
        const std::vector<OperationRow> rows = book.rows();
        const QByteArray written = accountBookBytes(book);
        AccountBook again;
        const QString pathAgain = path + ".encore";
        writeBytes(pathAgain, written);
        const ReadOutcome outcomeAgain = readAccountBook(pathAgain, again);
        const std::vector<OperationRow> rowsAgain = again.rows();
        QLocale::setDefault(french);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(rows, c.rows);
        // Only books that read successfully are checked again. Their texts, converted to today's
        // mark, must read back unchanged.
        if (c.outcome == ReadOutcome::Read) {
            EXPECT_EQ(outcomeAgain, ReadOutcome::Read) << "written back under today's settings";
            EXPECT_EQ(rowsAgain, c.rows);
        }
    }
}

TEST(AccountBookFileTest, DoubleQuoteReadInAnUnquotedOperationIsNotWrittenBack)
{
    // An unquoted operation may hold a double quote after its sign; the amount starts at its third
    // character either way. Saved as it stands, the quote would cut the field and spoil the file.
    const QString folder = freshFolder("quote-in-operation");
    // The first operation is unquoted, "+\"15". The second row's sign is ";" and its balance field
    // is an unquoted 0 followed by a quote.
    writeBytes(folder + "/lu.ccp", "\"Carnet de comptes Velmora\"\r\n2\r\n"
                                   "\"03/01/2005\"\r\n\"a\"\r\n+\"15\r\n\"0\"\r\n"
                                   "\"04/01/2005\"\r\n\"b\"\r\n;\"5\r\n0\"\r\n");
    AccountBook read;
    ASSERT_EQ(readAccountBook(folder + "/lu.ccp", read), ReadOutcome::Read);
    // ";" withdraws like any sign other than "+", so the balances are 15 and 15 - 5 = 10.
    ASSERT_EQ(read.rows(), (std::vector<OperationRow>{{"03/01/2005", "a", "+\"15", "15"},
                                                      {"04/01/2005", "b", ";\"5", "10"}}));
    ASSERT_TRUE(writeAccountBook(folder + "/ecrit.ccp", read));
    AccountBook again;
    EXPECT_EQ(readAccountBook(folder + "/ecrit.ccp", again), ReadOutcome::Read);
    // On saving, the quote after each sign is replaced by a blank, so the amount still starts at
    // the third character and the file reads back.
    EXPECT_EQ(again.rows(), (std::vector<OperationRow>{{"03/01/2005", "a", "+ 15", "15"},
                                                       {"04/01/2005", "b", "; 5", "10"}}));
}

TEST(AccountBookFileTest, BookLargerThanTheBoundIsRefusedUnread)
{
    // A sparse file: a valid header, then holes up to one byte past the bound.
    const QString path = freshFolder("too-large") + "/Énorme.ccp";
    writeBytes(path, "\"Carnet de comptes Velmora\"\r\n0\r\n");
    {
        QFile file(path);
        // Resizing the file extends it to LargestBook + 1 bytes past the short header.
        ASSERT_TRUE(file.resize(LargestBook + 1));
    }
    auto book = bookWith(Sentinel);
    // The size alone leads to refusal: the book keeps its sentinel row.
    EXPECT_EQ(readAccountBook(path, *book), ReadOutcome::Unreadable);
    EXPECT_EQ(book->rows(), Sentinel);
    // The oversized file is removed so it does not remain in the test folder.
    QFile::remove(path);
}

// Neither waits nor reads without end: a named pipe with no writer, a device that never ends, a folder.
TEST(AccountBookFileTest, WhatIsNotAFileIsRefusedUnread)
{
    const QString folder = freshFolder("not-a-file");
    const QString pipe = folder + "/tube.ccp";
    // The pipe is created with no writer, so a reader that opened and waited on it would never
    // return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A named pipe, a device that never ends and a folder must each give Unreadable, and the
    // sentinel must stay in the book.
    for (const QString &path : {pipe, QStringLiteral("/dev/zero"), folder}) {
        SCOPED_TRACE(path.toStdString());
        auto book = bookWith(Sentinel);
        EXPECT_EQ(readAccountBook(path, *book), ReadOutcome::Unreadable);
        EXPECT_EQ(book->rows(), Sentinel);
    }
}

TEST(AccountBookFileTest, MessagesOfTheFile)
{
    // The path is inserted as given, and the lines are separated by CRLF.
    EXPECT_EQ(notABookMessage("/home/a/b.ccp"),
              "Impossible d'ouvrir le fichier : /home/a/b.ccp.\r\n\r\n"
              "Ce n'est pas un carnet de comptes Velmora ou celui-ci est endommagé.");
    EXPECT_EQ(readErrorMessage(),
              "Erreur :\r\n\r\nUne erreur s'est produite lors de l'ouverture du carnet de comptes.");
    EXPECT_EQ(writeErrorMessage(),
              "Erreur :\r\n\r\nUne erreur s'est produite lors de l'enregistrement du carnet de comptes.");
}

// The 2000-row book is far larger than 4096 bytes, so under the scoped FileSizeLimit(4096) its
// save fails.
TEST(AccountBookFileTest, FailedSaveLeavesTheFormerFileWhole)
{
    const QString folder = freshFolder("failed-save");
    const QString path = folder + "/Comptes.ccp";
    writeBytes(path, ExampleBytes);
    AccountBook big;
    for (int i = 0; i < 2000; ++i)
        big.insertOperation("03/01/2005", QString("Opération numéro %1").arg(i), "+ 1");
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(writeAccountBook(path, big));
    }
    // The failed save leaves the former file byte for byte, and the check for hidden files shows
    // no partial file left beside it.
    EXPECT_EQ(readBytes(path), ExampleBytes);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Comptes.ccp"})
        << "nothing left beside";
    // A save fails when the folder does not exist, and also when the path names a folder.
    EXPECT_FALSE(writeAccountBook(folder + "/absent/Comptes.ccp", big));
    EXPECT_FALSE(writeAccountBook(folder, big)) << "a folder is no book";
}
