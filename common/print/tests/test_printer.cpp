// The printing layer: placement of printed texts and lines, pages and overflow, the choice of the
// printer through the selection seam, the Qt printer writing a real PDF, and the Qt selection
// dialog offering a PDF file when no printer is installed.
#include "QtPrinter.h"
#include "RecordingPrinter.h"
#include "ScratchEnvironment.h"
#include "ScriptedSeams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// One placed text, with its page counted from 1 as the test cases write them.
struct Placed
{
    int page;
    double x;
    double y;
    QString text;
};

// Keeps only text items, in page order and then item order, so lines and pictures do not shift the
// expected lists.
QList<Placed> textsOf(const QList<PrintedPage> &pages)
{
    QList<Placed> placed;
    for (int p = 0; p < pages.size(); ++p)
        for (const PrintedItem &item : pages[p].items)
            if (item.kind == PrintedItem::Text)
                placed.append({p + 1, item.x, item.y, item.text});
    return placed;
}

void expectPlaced(const QList<Placed> &actual, const QList<Placed> &expected)
{
    // The ASSERT ends the check on a count mismatch, so the loop never indexes past the end of
    // actual.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(actual[i].page, expected[i].page);
        EXPECT_DOUBLE_EQ(actual[i].x, expected[i].x);
        EXPECT_DOUBLE_EQ(actual[i].y, expected[i].y);
        EXPECT_EQ(actual[i].text, expected[i].text);
    }
}

} // namespace

// At 10 points the recording printer's characters are 100 twips wide and its lines 230 high.
TEST(PrinterTest, PrintedTextsMoveThePosition)
{
    // Each case runs its steps on a fresh RecordingPrinter with a 10800 × 15400 twip printable
    // area at 10 points. It checks the placed texts, the final position and the page count.
    struct Case
    {
        const char *name;
        std::function<void(Printer &)> steps;
        QList<Placed> texts;
        double x;
        double y;
        int pages;
    } cases[] = {
        {"one text leaves the position after it",
         [](Printer &p) { p.print("abc"); },
         {{1, 0, 0, "abc"}},
         300,
         0,
         1},
        {"texts follow each other on a line",
         [](Printer &p) {
             p.print("ab");
             p.print("c");
         },
         {{1, 0, 0, "ab"}, {1, 200, 0, "c"}},
         300,
         0,
         1},
        {"CR LF goes to the start of the next line",
         [](Printer &p) { p.print("ab\r\ncd"); },
         {{1, 0, 0, "ab"}, {1, 0, 230, "cd"}},
         200,
         230,
         1},
        {"leading CR LF pairs print empty lines",
         [](Printer &p) {
             // The CR LF drops the x of 500. Two empty lines put "x" at 2 × 230 = 460 in column 0,
             // leaving x at 100.
             p.setCurrentX(500);
             p.print("\r\n\r\nx");
         },
         {{1, 0, 460, "x"}},
         100,
         460,
         1},
        {"a trailing CR LF leaves the position at the next line",
         [](Printer &p) { p.print("x\r\n"); },
         {{1, 0, 0, "x"}},
         0,
         230,
         1},
        {"a moved x places the next text",
         [](Printer &p) {
             p.print("a");
             p.setCurrentX(1314);
             p.print("b");
         },
         {{1, 0, 0, "a"}, {1, 1314, 0, "b"}},
         1414,
         0,
         1},
        {"the font size changes the measures",
         [](Printer &p) {
             // At 8 points, "ab" is 160 wide and lines are 184 high, so after "c" on the second
             // line x is 80.
             p.setFontSize(8);
             p.print("ab\r\nc");
         },
         {{1, 0, 0, "ab"}, {1, 0, 184, "c"}},
         80,
         184,
         1},
        {"a line leaves the position at its end",
         [](Printer &p) {
             // The line leaves the position at y 230, so the following CR LF moves it to 460.
             p.line(0, 230, 10800, 230);
             p.print("\r\nx");
         },
         {{1, 0, 460, "x"}},
         100,
         460,
         1},
        {"a new page starts at the top left",
         [](Printer &p) {
             p.print("a\r\nb");
             p.newPage();
             p.print("c");
         },
         {{1, 0, 0, "a"}, {1, 0, 230, "b"}, {2, 0, 0, "c"}},
         100,
         0,
         2},
        {"a line below the printable area goes to a new page",
         [](Printer &p) {
             // With 229 twips left, a 230-high line would pass 15400. The text goes to the top of
             // page 2 and keeps x at 50, so x ends at 150.
             p.setCurrentY(15400 - 229);
             p.setCurrentX(50);
             p.print("a");
         },
         {{2, 50, 0, "a"}},
         150,
         0,
         2},
        {"a line that just fits stays",
         [](Printer &p) {
             // With exactly 230 left, 15170 + 230 = 15400 still fits on page 1.
             p.setCurrentY(15400 - 230);
             p.print("a");
         },
         {{1, 0, 15400 - 230, "a"}},
         100,
         15400 - 230,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrinter printer;
        c.steps(printer);
        expectPlaced(textsOf(printer.pages()), c.texts);
        EXPECT_DOUBLE_EQ(printer.currentX(), c.x);
        EXPECT_DOUBLE_EQ(printer.currentY(), c.y);
        EXPECT_EQ(printer.page(), c.pages);
    }
}

// Width is that of the widest line and height is line count × 230. For example, "abcd" gives 400,
// and three lines give 690.
TEST(PrinterTest, MeasuresOfTextsOfSeveralLines)
{
    RecordingPrinter printer;
    printer.setFontSize(10);
    EXPECT_DOUBLE_EQ(printer.textWidth("abc"), 300);
    EXPECT_DOUBLE_EQ(printer.textWidth("ab\r\nabcd\r\na"), 400);
    // A lone CR LF has only empty lines, so its width is 0.
    EXPECT_DOUBLE_EQ(printer.textWidth("\r\n"), 0);
    EXPECT_DOUBLE_EQ(printer.textHeight("abc"), 230);
    EXPECT_DOUBLE_EQ(printer.textHeight("a\r\nb\r\nc"), 690);
    // Even an empty text counts as one line high.
    EXPECT_DOUBLE_EQ(printer.textHeight(""), 230);
}

// startPrintJob asks the selection once, with a request built from the current printer. It makes
// current the first installed name that matches the choice without regard to case. A cancelled
// choice gives no job, and an unknown or empty name keeps the current printer.
TEST(PrinterTest, PrinterChoiceFromTheSelectionDialog)
{
    struct Case
    {
        const char *name;
        std::optional<PrinterChoice> answer;
        bool job;
        QStringList madeCurrent;
        QString jobPrinter;
        int copies;
    } cases[] = {
        {"cancelled", std::nullopt, false, {}, {}, 0},
        {"same printer, three copies", PrinterChoice{"Bureau", 3}, true, {"Bureau"}, "Bureau", 3},
        {"name matched without regard to case", PrinterChoice{"LASER-2", 1}, true, {"Laser-2"}, "Laser-2", 1},
        {"first of two equal names", PrinterChoice{"double", 2}, true, {"Double"}, "Double", 2},
        {"unknown name keeps the current printer", PrinterChoice{"Ailleurs", 1}, true, {}, "Bureau", 1},
        {"a file instead of a printer", PrinterChoice{"", 1}, true, {}, "Bureau", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrinterSystem system;
        // "Double" and "DOUBLE" both match "double"; the first in the list wins.
        system.installed = {"Bureau", "Laser-2", "Double", "DOUBLE"};
        // The name, driver, port and paper bin 7 are read back from the request below.
        system.current = {"Bureau", "Pilote PCL", "usb://bureau", 7};
        test::ScriptedPrinterSelection selection;
        selection.answers = {c.answer};
        std::unique_ptr<Printer> job = startPrintJob(nullptr, selection, system);
        ASSERT_EQ(selection.requests.size(), 1);
        const PrinterSelectionRequest &request = selection.requests[0];
        EXPECT_EQ(request.printerName, "Bureau");
        EXPECT_EQ(request.driverName, "Pilote PCL");
        EXPECT_EQ(request.port, "usb://bureau");
        EXPECT_TRUE(request.cancelAsFailure);
        EXPECT_EQ(request.paperBin, 7);
        EXPECT_EQ(request.copies, 1);
        EXPECT_EQ(request.options, 268);
        // A cancelled dialog gives no job and leaves system.jobs empty.
        EXPECT_EQ(job != nullptr, c.job);
        EXPECT_EQ(system.madeCurrent, c.madeCurrent);
        if (!job) {
            EXPECT_TRUE(system.jobs.isEmpty());
            continue;
        }
        // The job takes its copies from the choice.
        EXPECT_EQ(job->copies(), c.copies);
        ASSERT_EQ(system.jobs.size(), 1);
        EXPECT_EQ(system.jobs[0]->printerName, c.jobPrinter);
    }
}

// Even after a choice, startPrintJob returns nullptr when the system cannot start a job.
TEST(PrinterTest, NoJobWhenThePrinterCannotPrint)
{
    RecordingPrinterSystem system;
    system.canStart = false;
    test::ScriptedPrinterSelection selection;
    selection.answers = {PrinterChoice{"", 1}};
    EXPECT_EQ(startPrintJob(nullptr, selection, system), nullptr);
}

namespace {

// Runs pdftotext with -layout and writes to standard output. If the tool cannot run, the text
// comes back empty and the counts fail.
QString pdfText(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Reads the number after "Pages:" in pdfinfo's output; gives -1 when that line is missing.
int pdfPages(const QString &path)
{
    QProcess info;
    info.start("pdfinfo", {path});
    info.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

// Three copies of a two-page document must give six PDF pages, with each text appearing three
// times. This shows that every page is painted once per copy.
TEST(QtPrinterTest, WritesEveryPageOncePerCopyToPdf)
{
    const QString path = test::scratchRoot() + "/copies.pdf";
    QFile::remove(path);
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(path);
    QtPrinter printer(device);
    EXPECT_GT(printer.printableWidth(), 9126 + 1000) << "the widest column fits on the page";
    printer.setFontSize(10);
    // Measures come from the Qt font at a pixel size in twips, so a smaller point size gives a
    // smaller line height.
    const double h10 = printer.lineHeight();
    printer.setFontSize(8);
    EXPECT_LT(printer.lineHeight(), h10);
    EXPECT_GT(printer.textWidth("Opération"), printer.textWidth("Date"));
    printer.setFontSize(10);
    printer.print("Page imprimée le 15/01/2005 à 14:07:52");
    // Draws a rule one 10-point line down, across the whole printable width.
    printer.line(0, h10, printer.printableWidth(), h10);
    printer.print("\r\nDépôt définitif : 12,50 €");
    printer.newPage();
    printer.print("Deuxième page");
    printer.setCopies(3);
    ASSERT_TRUE(printer.endDocument());

    EXPECT_EQ(pdfPages(path), 6);
    const QString text = pdfText(path);
    EXPECT_EQ(text.count("Page imprimée le 15/01/2005 à 14:07:52"), 3) << text.toStdString();
    EXPECT_EQ(text.count("Dépôt définitif : 12,50 €"), 3) << text.toStdString();
    EXPECT_EQ(text.count("Deuxième page"), 3);
}

// Positions are twips from the top left of the printable area, and pdftotext -bbox gives boxes in
// points. Each word should therefore lie at the printable edge plus twips / 20, within one point.
// For example, "Repère" at 2880, 4320 lies 144 and 216 points in.
TEST(QtPrinterTest, WordsLieWhereTheirTwipsPlaceThemOnThePage)
{
    const QString path = test::scratchRoot() + "/positions.pdf";
    QFile::remove(path);
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(path);
    // Read before printing, so the expectations use the margins of the same device.
    const QRectF printable = device.pageLayout().paintRectPoints();
    QtPrinter printer(device);
    struct Word
    {
        QString text;
        double size, x, y; // points, twips, twips
    } words[] = {{"Repère", 10, 2880, 4320}, {"Coin", 9, 0, 0}, {"Marge", 12, 1440, 10000}};
    for (const Word &w : words) {
        printer.setFontSize(w.size);
        printer.setCurrentX(w.x);
        printer.setCurrentY(w.y);
        printer.print(w.text);
    }
    ASSERT_TRUE(printer.endDocument());

    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-bbox", path, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const Word &w : words) {
        SCOPED_TRACE(w.text.toStdString());
        // Captures xMin and yMin of the word element whose text is the word; the text is escaped
        // so it is matched literally.
        const QRegularExpression box(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>%1</word>)re")
                                         .arg(QRegularExpression::escape(w.text)));
        const QRegularExpressionMatch found = box.match(html);
        ASSERT_TRUE(found.hasMatch()) << html.toStdString();
        // The text's top left corner lies at its position, measured from the printable area.
        EXPECT_NEAR(found.captured(1).toDouble(), printable.left() + w.x / 20, 1.0);
        EXPECT_NEAR(found.captured(2).toDouble(), printable.top() + w.y / 20, 1.0);
    }
}

// A picture keeps its shape in the box it is given, is placed at the position, moves the position
// below it and goes to a new page when it would reach below the printable area.
TEST(PrinterTest, PicturesArePlacedAndKept)
{
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    RecordingPrinter printer(std::make_shared<RecordedJob>(), 10800, 15400);
    printer.print("Titre\r\n");
    // A 2:1 picture in an 8000 × 8000 box is 8000 wide and 4000 high. It is placed from y 230,
    // just under the title line, to 4230.
    printer.drawPicture(picture, 8000, 8000); // wider than high: the width decides
    EXPECT_DOUBLE_EQ(printer.currentX(), 0);
    // The position returns to x 0 below the picture.
    EXPECT_DOUBLE_EQ(printer.currentY(), 230 + 4000);
    printer.drawPicture(picture, 30000, 10000); // the height decides: 20000 × 10000, down to 14230
    // A box with a zero side adds no item and leaves the position alone.
    printer.drawPicture(picture, 0, 6000);      // an empty box draws nothing
    printer.drawPicture(picture, 8000, 8000);   // would end at 18230: on a new page
    ASSERT_TRUE(printer.endDocument());

    const QList<PrintedPage> &pages = printer.record()->pages;
    ASSERT_EQ(pages.size(), 2);
    struct Expected
    {
        int page, item;
        double x, y, x2, y2;
    } expected[] = {{0, 1, 0, 230, 8000, 4230}, {0, 2, 0, 4230, 20000, 14230}, {1, 0, 0, 0, 8000, 4000}};
    for (const Expected &e : expected) {
        // The trace id is page × 10 + item: 1, 2, then 10.
        SCOPED_TRACE(e.page * 10 + e.item);
        ASSERT_GT(pages[e.page].items.size(), e.item);
        const PrintedItem &item = pages[e.page].items[e.item];
        EXPECT_EQ(item.kind, PrintedItem::Picture);
        EXPECT_DOUBLE_EQ(item.x, e.x);
        EXPECT_DOUBLE_EQ(item.y, e.y);
        EXPECT_DOUBLE_EQ(item.x2, e.x2);
        EXPECT_DOUBLE_EQ(item.y2, e.y2);
        EXPECT_EQ(item.picture, picture);
    }
    // The first page holds the title and two pictures; the empty box added nothing.
    EXPECT_EQ(pages[0].items.size(), 3);
    EXPECT_EQ(pages[1].items.size(), 1);
}

TEST(QtPrinterTest, PicturesArePaintedIntoThePdf)
{
    const QString path = test::scratchRoot() + "/picture.pdf";
    QFile::remove(path);
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(path);
    QtPrinter printer(device);
    QImage picture(300, 150, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    printer.print("Graphique\r\n");
    printer.drawPicture(picture, 2880, 2880); // two inches wide: 150 pixels an inch
    ASSERT_TRUE(printer.endDocument());

    QProcess pdfimages;
    pdfimages.start("pdfimages", {"-list", path});
    ASSERT_TRUE(pdfimages.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(pdfimages.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // A heading, a rule, then one line per image: page, number, type, width, height, ..., x-ppi, y-ppi.
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    // simplified() collapses runs of spaces, so the fields split on single spaces; fields 12 and
    // 13 are the resolutions.
    const QStringList fields = lines[2].simplified().split(' ');
    ASSERT_GE(fields.size(), 14);
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[3], "300");
    EXPECT_EQ(fields[4], "150");
    EXPECT_NEAR(fields[12].toDouble(), 150, 2);
    EXPECT_NEAR(fields[13].toDouble(), 150, 2);
}

// After abandonDocument() no file exists, and a later endDocument() answers false.
TEST(QtPrinterTest, AbandonedJobSendsNothing)
{
    const QString path = test::scratchRoot() + "/abandoned.pdf";
    QFile::remove(path);
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(path);
    QtPrinter printer(device);
    printer.print("rien");
    printer.abandonDocument();
    EXPECT_FALSE(printer.endDocument());
    EXPECT_FALSE(QFile::exists(path));
}

// Printing into a folder that does not exist is not refused while texts are printed; the failure
// shows when endDocument() answers false.
TEST(QtPrinterTest, UnwritableFileFailsAtTheEnd)
{
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(test::scratchRoot() + "/absent/folder/out.pdf");
    QtPrinter printer(device);
    printer.print("texte");
    EXPECT_FALSE(printer.endDocument());
}

// Runs only where no printer is installed, because only then does the dialog print to a PDF file.
TEST(QtPrinterSelectionTest, WithoutPrinterTheDialogOffersAPdfFile)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    QtPrinterSystem system;
    QtPrinterSelection selection(system);
    selection.setDocumentName("Comptes été");
    // Here the default path is the home folder plus the document name and ".pdf", accents kept.
    const QString expected = QDir::homePath() + "/Comptes été.pdf";
    EXPECT_EQ(selection.defaultPdfPath(), expected);

    struct Case
    {
        const char *name;
        bool accept;
    } cases[] = {{"cancelled", false}, {"accepted", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString seenTitle;
        // The dialog is modal, so the checks run from a zero timer that fires inside its event
        // loop. The timer then ends the dialog by accepting or rejecting it.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // seenTitle receives the output file name the dialog's printer holds when it opens.
            seenTitle = dialog->printer()->outputFileName();
            EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
            EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
            // With its options shown, the dialog offers printer and copies, no page range; a range
            // set on the printer anyway prints every page.
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text().contains("Options"))
                    button->click();
            QCoreApplication::processEvents();
            auto *copies = dialog->findChild<QSpinBox *>("copies");
            ASSERT_NE(copies, nullptr);
            EXPECT_TRUE(copies->isVisibleTo(dialog));
            for (QSpinBox *box : dialog->findChildren<QSpinBox *>())
                if (box != copies) {
                    EXPECT_FALSE(box->isVisibleTo(dialog) && box->isEnabled()) << box->objectName().toStdString();
                }
            for (QRadioButton *option : dialog->findChildren<QRadioButton *>())
                if (option->text().contains("Pages", Qt::CaseInsensitive)) {
                    EXPECT_FALSE(option->isVisibleTo(dialog)) << option->text().toStdString();
                }
            // Sets a page range from inside the dialog. Whether the dialog is accepted or
            // cancelled, the printer must come back printing all pages with fromPage 0.
            dialog->printer()->setPrintRange(QPrinter::PageRange);
            dialog->printer()->setFromTo(2, 2);
            if (c.accept)
                dialog->accept();
            else
                dialog->reject();
        });
        PrinterSelectionRequest request;
        request.options = PrintDialogOptions;
        const std::optional<PrinterChoice> choice = selection.choose(nullptr, request);
        EXPECT_EQ(seenTitle, expected);
        EXPECT_EQ(choice.has_value(), c.accept);
        EXPECT_EQ(system.printer().printRange(), QPrinter::AllPages);
        EXPECT_EQ(system.printer().fromPage(), 0);
        if (choice) {
            // A PDF file is chosen with an empty printer name and one copy.
            EXPECT_EQ(choice->printerName, "");
            EXPECT_EQ(choice->copies, 1);
        }
    }
    // The job started after the dialogs writes a PDF to the default path.
    std::unique_ptr<Printer> job = system.startJob();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(system.printer().outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(system.printer().outputFileName(), expected);
}
