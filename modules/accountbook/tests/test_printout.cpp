// The printed book: the page head and the rows at their places, 70 rows a page, the title of an
// unnamed book, the moment of each page head, and a real PDF read back.
#include "AccountBookPrintout.h"
#include "BookFixtures.h"
#include "QtPrinter.h"
#include "RecordingPrinter.h"
#include "SuiteIdentity.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::accountbook;

namespace {

// The recording printer's line heights: 23 twips a point.
constexpr double H10 = 230, H9 = 207, H8 = 184;
// Checks how printAccountBook lays out an account book, first on a recording printer and then on a
// real PDF device. The expected page heads and rows are lists of positioned texts in twips from
// the top left of the page. They use the same line heights as the recording printer, and
// expectPage compares each recorded page with such a list, item by item and in order. A shared
// counting clock gives each page head its own time, one minute after the one before. The heads
// therefore show that the clock is read once a page, in page order. The PDF test reads the file
// back with pdftotext, so that program must be findable on the path.
constexpr double Rule = H10; // the bottom of a one-line header printed at the top
// This is the first time the clock gives. pageHead writes the date 15/01/2005 as fixed text, so it
// must stay in step with this value.
const QDateTime FirstHead(QDate(2005, 1, 15), QTime(14, 7, 52));

// One text that a page should hold: its position in twips, its font size in points and its exact
// string.
struct Expected
{
    double x;
    double y;
    double size;
    QString text;
};

// Rows are numbered from 1, so row n has the description "Opération n" and the balance "n". This
// lets a page's rows be checked by their number alone.
std::unique_ptr<AccountBook> bookOf(int rows)
{
    auto book = std::make_unique<AccountBook>();
    std::vector<OperationRow> content;
    for (int i = 1; i <= rows; ++i)
        content.push_back({"03/01/2005", QString("Opération %1").arg(i), "+ 1", QString::number(i)});
    book->replaceRows(content);
    return book;
}

// Each page head one minute after the one before.
std::function<QDateTime()> minuteClock()
{
    // The counter lives in a shared_ptr, so every copy of the returned std::function shares one
    // count. The increment comes after the read, so the first call gives FirstHead itself
    // (14:07:52) and the second gives 14:08:52.
    auto calls = std::make_shared<int>(0);
    return [calls] { return FirstHead.addSecs(60 * (*calls)++); };
}

// With Rule at 230, the title sits two 9-point lines lower at 644, the page number at 1058, and
// the column titles two 8-point lines further down at 1426. The x values are the four column
// starts, which rowOnPage reuses.
QList<Expected> pageHead(const QString &time, const QString &title, int page)
{
    return {
        {0, 0, 10, "Page imprimée le 15/01/2005 à " + time + " par Velmora Kestrel " + suiteNotice()},
        {0, Rule + 2 * H9, 9, "Carnet de comptes Velmora : " + title},
        {0, Rule + 4 * H9, 9, "Page : " + QString::number(page)},
        {0, Rule + 4 * H9 + 2 * H8, 8, "Date"},
        {1314, Rule + 4 * H9 + 2 * H8, 8, "Description"},
        {7092, Rule + 4 * H9 + 2 * H8, 8, "Opération"},
        {9126, Rule + 4 * H9 + 2 * H8, 8, "Solde"},
    };
}

// k counts from 1 again on each page. Row 1 sits at 230 + 828 + 4 × 184 = 1794, which is two
// 8-point lines under the column titles at 1426.
QList<Expected> rowOnPage(int number, int k)
{
    const double y = Rule + 4 * H9 + (3 + k) * H8;
    return {{0, y, 8, "03/01/2005"},
            {1314, y, 8, QString("Opération %1").arg(number)},
            {7092, y, 8, "+ 1"},
            {9126, y, 8, QString::number(number)}};
}

void expectPage(const PrintedPage &page, const QList<Expected> &texts)
{
    QList<PrintedItem> printed;
    int lines = 0;
    // Every item that is not text is treated as a line and must be the rule from (0, Rule) to
    // (10800, Rule).
    for (const PrintedItem &item : page.items) {
        if (item.kind == PrintedItem::Text)
            printed.append(item);
        else {
            ++lines;
            EXPECT_DOUBLE_EQ(item.x, 0);
            EXPECT_DOUBLE_EQ(item.y, Rule);
            EXPECT_DOUBLE_EQ(item.x2, 10800);
            EXPECT_DOUBLE_EQ(item.y2, Rule);
        }
    }
    EXPECT_EQ(lines, 1) << "one rule under the header";
    // This is an ASSERT, so a size mismatch stops the test before the indexed loop below can read
    // past the end of printed.
    ASSERT_EQ(printed.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].text.toStdString());
        EXPECT_EQ(printed[i].text, texts[i].text);
        EXPECT_DOUBLE_EQ(printed[i].x, texts[i].x);
        EXPECT_DOUBLE_EQ(printed[i].y, texts[i].y);
        EXPECT_DOUBLE_EQ(printed[i].fontSize, texts[i].size);
    }
}

} // namespace

TEST(PrintoutTest, PagesOfSeventyRowsUnderTheirHeads)
{
    // rowsPerPage gives the number of rows expected on each page, and its size is the expected
    // page count. At 70 rows a page, 71 rows leave one row on page two and 141 leave one on page
    // three.
    struct Case
    {
        const char *name;
        int rows;
        QString title;
        QList<int> rowsPerPage;
    } cases[] = {
        {"one row, unnamed", 1, "", {1}},
        {"seventy rows on one page", 70, "Comptes été.ccp", {70}},
        {"seventy-one rows, one row on page two", 71, "Comptes été.ccp", {70, 1}},
        {"three pages", 141, "b.ccp", {70, 70, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto book = bookOf(c.rows);
        RecordingPrinter printer;
        ASSERT_TRUE(printAccountBook(printer, *book, c.title, minuteClock()));
        // ended shows that the printer was told the document is finished, not only that pages were
        // drawn.
        EXPECT_TRUE(printer.record()->ended);
        ASSERT_EQ(printer.pages().size(), c.rowsPerPage.size());
        // number runs across pages, so the first row of page 2 is row 71.
        int number = 1;
        for (int p = 0; p < c.rowsPerPage.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            // The head of page p is expected at 14:(07+p):52, following minuteClock's one-minute
            // step.
            const QString time = QTime(14, 7 + p, 52).toString("HH:mm:ss");
            // An empty title is printed as "Sans nom".
            QList<Expected> texts = pageHead(time, c.title.isEmpty() ? "Sans nom" : c.title, p + 1);
            for (int k = 1; k <= c.rowsPerPage[p]; ++k)
                texts += rowOnPage(number++, k);
            expectPage(printer.pages()[p], texts);
        }
    }
}

TEST(PrintoutTest, LongTextsAreNeitherCutNorWrapped)
{
    auto book = std::make_unique<AccountBook>();
    const QString longText(120, u'x');
    book->replaceRows({{"03/01/2005", longText, "+ 1", "1"}});
    RecordingPrinter printer;
    ASSERT_TRUE(printAccountBook(printer, *book, "b.ccp"));
    const QList<PrintedItem> &items = printer.pages()[0].items;
    // The whole 120-character string is matched exactly, which shows the description was not cut.
    const auto description =
        std::find_if(items.begin(), items.end(), [&](const PrintedItem &i) { return i.text == longText; });
    ASSERT_NE(description, items.end());
    // This relies on a row's four texts being recorded in column order. The operation that follows
    // the description must keep its column and the same y, which shows the description did not
    // wrap onto another line.
    const auto operation = description + 1;
    EXPECT_EQ(operation->text, "+ 1");
    EXPECT_DOUBLE_EQ(operation->x, 7092);
    EXPECT_DOUBLE_EQ(operation->y, description->y);
}

TEST(PrintoutTest, RefusedDocumentIsAbandoned)
{
    auto book = bookOf(3);
    RecordingPrinter printer;
    // The recording printer refuses to end the document. printAccountBook must then report
    // failure, and the record must show that the document was abandoned.
    printer.endResult = false;
    EXPECT_FALSE(printAccountBook(printer, *book, ""));
    EXPECT_TRUE(printer.record()->abandoned);
}

TEST(PrintoutTest, RealPdfHoldsThePrintedBook)
{
    // The accented file name checks that a non-ASCII path reaches the PDF writer intact.
    const QString path = velmora::accountbook::test::freshFolder("pdf") + "/Comptes été.pdf";
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(path);
    QtPrinter printer(device);
    auto book = bookOf(71);
    ASSERT_TRUE(printAccountBook(printer, *book, "Comptes été.ccp", minuteClock()));

    QProcess pdftotext;
    // -layout keeps each printed row on one text line with spaces between the columns, and "-"
    // sends the text to standard output.
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    // waitForFinished returns false if pdftotext could not be started or runs past 30 seconds, and
    // the test then fails.
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // pdftotext ends every page with a form feed, and SkipEmptyParts drops the empty piece after
    // the last one.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    EXPECT_TRUE(pages[0].contains("Page imprimée le 15/01/2005 à 14:07:52 par Velmora Kestrel"))
        << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains("Page imprimée le 15/01/2005 à 14:08:52 par Velmora Kestrel"));
    EXPECT_TRUE(pages[0].contains("Carnet de comptes Velmora : Comptes été.ccp"));
    EXPECT_TRUE(pages[0].contains("Page : 1"));
    EXPECT_TRUE(pages[1].contains("Page : 2"));
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Date +Description +Opération +Solde")));
    // " +" accepts any run of spaces the layout puts between columns. "\\+ ?1" accepts the amount
    // whether or not text extraction keeps the space after the sign.
    EXPECT_TRUE(pages[0].contains(QRegularExpression("03/01/2005 +Opération 70 +\\+ ?1 +70")));
    // With 70 rows a page, row 71 must appear only on page 2.
    EXPECT_FALSE(pages[0].contains("Opération 71"));
    EXPECT_TRUE(pages[1].contains(QRegularExpression("03/01/2005 +Opération 71 +\\+ ?1 +71")));
}
