// The printed listings: wrapForPrinter against a fixed-width measure (a table of the cases that
// matter, and agreement with the plain procedure that measures the whole text on many texts), and
// the pages read back through the recording printer.
#include "ListingPrintout.h"
#include "FileFixtures.h"
#include "QtPrinter.h"
#include "RecordingPrinter.h"

#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::folderlens;

namespace {

const QDateTime Moment(QDate(2005, 3, 25), QTime(14, 7, 52));

// The procedure as first written: the whole text built so far is measured for every character.
QString wrapByWholeText(const Printer &printer, const QString &text)
{
    QString r;
    qsizetype s = -1;
    for (const QChar c : text) {
        if (printer.printableWidth() > printer.textWidth(r + c)) {
            r += c;
            if (c == u' ')
                s = r.size() - 1;
            if (c == u'\r' || c == u'\n')
                s = -1;
        } else if (c == u' ') {
            r += "\r\n";
            s = -1;
        } else if (s < 0) {
            r += "\r\n";
            r += c;
        } else {
            r.replace(s, 1, "\r\n");
            r += c;
            s = -1;
        }
    }
    return r;
}

QStringList texts(const PrintedPage &page)
{
    QStringList out;
    for (const PrintedItem &item : page.items)
        out.append(item.kind == PrintedItem::Line ? QString("<ligne>") : item.text);
    return out;
}

} // namespace

TEST(WrapForPrinter, BreaksWhereTheLineNoLongerFits)
{
    // Ten-point characters of 100 twips on a page 1000 twips wide: nine fit, ten do not.
    RecordingPrinter printer(std::make_shared<RecordedJob>(), 1000);
    printer.setFontSize(10);
    struct Case
    {
        const char *what;
        QString text;
        QString wrapped;
    } cases[] = {
        {"nine characters fit", "abcdefghi", "abcdefghi"},
        {"exactly the width does not", "abcdefghij", "abcdefghi\r\nj"},
        {"break at the last space", "ab cd efghij", "ab cd\r\nefghij"},
        {"a space at the edge gives way", "abcdefghi jk", "abcdefghi\r\njk"},
        {"spaces after the edge", "abcdefghi   jk", "abcdefghi\r\n  jk"},
        {"a word longer than the line", "abcdefghijklmnopqrstuvwxyz", "abcdefghi\r\njklmnopqr\r\nstuvwxyz"},
        {"breaks of the text stay", "abc\r\ndefghijkl", "abc\r\ndefghijkl"},
        {"a break of the text starts a line", "abcdefgh\r\nijklmnopqr", "abcdefgh\r\nijklmnopq\r\nr"},
        {"line ends measure nothing", "abcdefgh\r\n", "abcdefgh\r\n"},
        {"the space before a break of the text", "abc def\r\nghijklmnopq", "abc def\r\nghijklmno\r\npq"},
        {"empty", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wrapForPrinter(printer, c.text), c.wrapped) << c.what;
}

TEST(WrapForPrinter, SameResultAsMeasuringTheWholeText)
{
    QRandomGenerator random(20050325);
    const QString alphabet = "aaaaabbbcde  \r\n";
    for (int round = 0; round < 400; ++round) {
        RecordingPrinter printer(std::make_shared<RecordedJob>(), 300 + random.bounded(2000));
        printer.setFontSize(random.bounded(2) ? 9 : 10);
        QString text;
        const int length = random.bounded(200);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(alphabet.size()));
        ASSERT_EQ(wrapForPrinter(printer, text), wrapByWholeText(printer, text))
            << "width " << printer.printableWidth() << " text " << text.toStdString();
    }
    // A character wider than the page: every later test fails, in both.
    RecordingPrinter narrow(std::make_shared<RecordedJob>(), 50);
    EXPECT_EQ(wrapForPrinter(narrow, "ab c\r\nd"), wrapByWholeText(narrow, "ab c\r\nd"));
}

// Lone CR and LF keep the line open and measure nothing: a text of a million of them is wrapped
// like the short one, the whole in one pass (measuring the line with them in it made each character
// cost as much as all the line ends before it: hours for this text).
TEST(WrapForPrinter, LongRunsOfLoneLineEndsAreWrappedLikeShortOnes)
{
    RecordingPrinter printer(std::make_shared<RecordedJob>(), 1000);
    printer.setFontSize(10);
    const qsizetype many = 1'000'000;
    const QString lf(many, u'\n');
    const QString cr(many, u'\r');
    struct Case
    {
        const char *what;
        QString text;
        QString wrapped;
    } cases[] = {
        {"LF between words that fit", "abc" + lf + "def", "abc" + lf + "def"},
        {"CR between words that fit", "abc" + cr + "def", "abc" + cr + "def"},
        {"the line still ends at the width", "abcdefgh" + lf + "ij", "abcdefgh" + lf + "i\r\nj"},
        {"a space after them gives way", "ab" + cr + "c defghij", "ab" + cr + "c\r\ndefghij"},
        {"a space before them does not", "abc de" + cr + "fghij", "abc de" + cr + "fgh\r\nij"},
        {"then CR LF ends the line", "abcdefgh" + lf + "\r\nijklmnopq", "abcdefgh" + lf + "\r\nijklmnopq"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(wrapForPrinter(printer, c.text) == c.wrapped) << c.what;
}

TEST(ListingPrintout, OneSectionWithItsHeaderRuleSummaryAndEntries)
{
    auto record = std::make_shared<RecordedJob>();
    RecordingPrinter printer(record, 10800, 15400);
    const ListSection section{folderSummary("/home/marie", 1), {{"a.txt", "120", "01/03/2005 09:15:00"}}};
    ASSERT_TRUE(printListings(printer, {section}, [] { return Moment; }));
    ASSERT_TRUE(record->ended);
    ASSERT_EQ(record->pages.size(), 1);
    const QList<PrintedItem> &items = record->pages[0].items;
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].text, "Page imprimée le 25/03/2005 à 14:07:52 par Velmora Kestrel (© 2005-2026 Velmora Software)");
    EXPECT_EQ(items[0].fontSize, 10);
    EXPECT_EQ(items[0].y, 0);
    // The rule under the 10-point line (230 twips high), across the page.
    EXPECT_EQ(items[1].kind, PrintedItem::Line);
    EXPECT_EQ(items[1].y, 230);
    EXPECT_EQ(items[1].x2, 10800);
    EXPECT_EQ(items[1].y2, 230);
    // 9-point lines of 207 twips: the summary right under the rule, an empty line, the entry.
    EXPECT_EQ(items[2].text, "Liste des fichiers du répertoire : /home/marie");
    EXPECT_EQ(items[2].y, 230 + 207);
    EXPECT_EQ(items[2].x, 0);
    EXPECT_EQ(items[3].text, "Nombre de fichiers : 1");
    EXPECT_EQ(items[3].y, 230 + 2 * 207);
    EXPECT_EQ(items[4].text, "a.txt (Taille : 120 octets | Date de modification : 01/03/2005 09:15:00)");
    EXPECT_EQ(items[4].y, 230 + 4 * 207);
    EXPECT_EQ(items[4].fontSize, 9);
}

TEST(ListingPrintout, HeaderOfSeveralLinesMovesTheRuleDown)
{
    auto record = std::make_shared<RecordedJob>();
    // 3000 twips hold 29 ten-point characters (33 of nine points): the header takes 4 lines.
    RecordingPrinter printer(record, 3000, 15400);
    ASSERT_TRUE(printListings(printer, {{folderSummary("/", 0), {}}}, [] { return Moment; }));
    const QStringList printed = texts(record->pages[0]);
    EXPECT_EQ(printed, QStringList({"Page imprimée le 25/03/2005 à", "14:07:52 par Velmora Kestrel", "(© 2005-2026 Velmora",
                                    "Software)", "<ligne>", "Liste des fichiers du répertoire", ": /",
                                    "Nombre de fichiers : 0"}));
    // Printed from the top of its last line, the header leaves k - 1 = 3 empty lines above the rule.
    EXPECT_EQ(record->pages[0].items[4].y, 3 * 230 + 4 * 230);
}

TEST(ListingPrintout, BothSidesEachFromAPageOfItsOwnAndLongListsOverflow)
{
    auto record = std::make_shared<RecordedJob>();
    RecordingPrinter printer(record, 10800, 15400);
    QList<FolderEntry> many;
    for (int i = 0; i < 60; ++i)
        many.append({QString("f%1").arg(i, 2, 10, QChar('0')), "1", "01/03/2005"});
    int heads = 0;
    const auto clock = [&] { return Moment.addSecs(heads++); };
    ASSERT_TRUE(printListings(printer, {{folderSummary("/un", 60), many}, {folderSummary("/deux", 0), {}}}, clock));
    ASSERT_EQ(record->pages.size(), 3);
    // Side 1 overflows onto a second page that carries entry paragraphs only.
    EXPECT_TRUE(texts(record->pages[0]).contains("<ligne>"));
    EXPECT_TRUE(texts(record->pages[0]).first().endsWith("14:07:52 par Velmora Kestrel (© 2005-2026 Velmora Software)"));
    const QStringList second = texts(record->pages[1]);
    EXPECT_FALSE(second.contains("<ligne>"));
    EXPECT_TRUE(second.last().startsWith("f59 (Taille : 1 octets"));
    // Side 2 on its own page, with a header taken again.
    const QStringList third = texts(record->pages[2]);
    EXPECT_EQ(third.size(), 4);
    EXPECT_TRUE(third[0].contains(" à 14:07:53 par "));
    EXPECT_EQ(third[1], "<ligne>");
    EXPECT_EQ(third[2], "Liste des fichiers du répertoire : /deux");
}

TEST(ListingPrintout, FailingPrinterAbandonsTheJob)
{
    auto record = std::make_shared<RecordedJob>();
    RecordingPrinter printer(record);
    printer.endResult = false;
    EXPECT_FALSE(printListings(printer, {{folderSummary("/", 0), {}}}, [] { return Moment; }));
    EXPECT_TRUE(record->abandoned);
}

TEST(ListingPrintout, BothListsOnAPdfFile)
{
    const QString path = velmora::test::freshFolder("impression", "pdf") + "/Listes é.pdf";
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(path);
    QtPrinter printer(device);
    const ListSection first{folderSummary("/home/marie/Été 2005", 1), {{"plage.jpg", "20480", "02/03/2005 18:40:11"}}};
    const ListSection second{folderSummary("/média/clé", 0), {}};
    ASSERT_TRUE(printListings(printer, {first, second}, [] { return Moment; }));

    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Page imprimée le 25/03/2005 à 14:07:52 par Velmora Kestrel")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("Liste des fichiers du répertoire : /home/marie/Été 2005"));
    EXPECT_TRUE(pages[0].contains("plage.jpg (Taille : 20480 octets | Date de modification : 02/03/2005 18:40:11)"));
    EXPECT_TRUE(pages[1].contains("Page imprimée le 25/03/2005"));
    EXPECT_TRUE(pages[1].contains("Nombre de fichiers : 0"));
}
