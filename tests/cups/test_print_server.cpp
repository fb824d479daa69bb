// Printing through a real print server: the private cupsd of print-server.sh, reached through Qt's
// own CUPS support (its printer list, its print dialog and its print engine). Every queue writes the
// PDF it receives into the server's folder, which is read back with pdftotext -bbox: each printed
// text lies where its twips place it on the queue's paper. The server's job list gives the job's
// title, state and copies.
#include "AccountBookFile.h"
#include "AccountBookPrintout.h"
#include "FileFixtures.h"
#include "ListingPrintout.h"
#include "MainWindow.h"
#include "PrintQueue.h"
#include "QtPrinter.h"
#include "ScratchEnvironment.h"
#include "ScriptedSeams.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

const QDateTime Moment(QDate(2005, 3, 25), QTime(14, 7, 52));

// Before main(): the test main points CUPS_SERVER at this program's server.
const bool g_ownServer = [] {
    ::setenv("VELMORA_PRINT_SERVER", VELMORA_PRINT_SERVER_DIR "/cups.sock", 1);
    return true;
}();

// The server's folder, once the fixture has started it.
QString serverFolder()
{
    const QString folder = QStringLiteral(VELMORA_PRINT_SERVER_DIR);
    return QFileInfo::exists(folder + "/cups.sock") ? folder : QString();
}

QString outputOf(const QString &queue)
{
    return serverFolder() + "/out/" + queue + ".pdf";
}

struct Word
{
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct PdfPage
{
    double width = 0, height = 0;
    QList<Word> words;
};

QString unescaped(QString text)
{
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'").replace("&amp;", "&");
}

// Every page of a PDF with its size and its words' boxes, in points from the top-left corner.
QList<PdfPage> pdfPages(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-bbox", path, "-"});
    pdftotext.waitForFinished(60000);
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression item(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<PdfPage> pages;
    for (const QRegularExpressionMatch &m : item.globalMatch(html)) {
        if (!m.captured(1).isEmpty()) {
            pages.append({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (!pages.isEmpty()) {
            pages.last().words.append({m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(),
                                       m.captured(6).toDouble(), unescaped(m.captured(7))});
        }
    }
    return pages;
}

int lastJobId(const QString &queue)
{
    const QList<PrintServerJob> jobs = printServerJobs(queue);
    return jobs.isEmpty() ? 0 : jobs.constLast().id;
}

// The job of that title made after job number `after`, once the server has finished it.
PrintServerJob finishedJob(const QString &queue, const QString &title, int after)
{
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        for (const PrintServerJob &job : printServerJobs(queue)) {
            if (job.id > after && job.title == title) {
                const PrintServerJob details = printServerJob(job.id);
                if (details.state >= 7) // canceled, aborted or completed
                    return details;
            }
        }
        QThread::msleep(50);
    }
    return {};
}

// The pages that a Qt printer on a PDF file of the same page layout places, text by text.
QList<PrintedPage> placedOn(const QPageLayout &layout, const std::function<bool(Printer &)> &print)
{
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(test::scratchRoot() + "/expected.pdf");
    device.setPageLayout(layout);
    QtPrinter printer(device);
    EXPECT_TRUE(print(printer));
    return printer.pages();
}

// Each copy of each page holds every printed text at its place (its first word's top-left corner,
// measured from the printable area, within a point), and no word reaches out of the printable area.
void expectAtTheirPlaces(const QList<PdfPage> &pdf, const QList<PrintedPage> &printed, const QPageLayout &layout,
                         int copies)
{
    ASSERT_EQ(pdf.size(), printed.size() * copies);
    const QRectF paper = layout.fullRectPoints();
    const QRectF printable = layout.paintRectPoints();
    for (int copy = 0; copy < copies; ++copy) {
        for (qsizetype p = 0; p < printed.size(); ++p) {
            SCOPED_TRACE(QString("copy %1, page %2").arg(copy + 1).arg(p + 1).toStdString());
            const PdfPage &page = pdf[copy * printed.size() + p];
            EXPECT_NEAR(page.width, paper.width(), 1.0);
            EXPECT_NEAR(page.height, paper.height(), 1.0);
            for (const PrintedItem &item : printed[p].items) {
                const QString first = item.text.split(' ', Qt::SkipEmptyParts).value(0);
                if (item.kind != PrintedItem::Text || first.isEmpty())
                    continue;
                const double x = printable.left() + item.x / 20;
                const double y = printable.top() + item.y / 20;
                const bool found = std::any_of(page.words.begin(), page.words.end(), [&](const Word &w) {
                    return w.text == first && std::abs(w.xMin - x) <= 1.0 && std::abs(w.yMin - y) <= 1.0;
                });
                EXPECT_TRUE(found) << item.text.toStdString() << " at " << x << ", " << y;
            }
            for (const Word &w : page.words) {
                EXPECT_GE(w.xMin, printable.left() - 1) << w.text.toStdString();
                EXPECT_LE(w.xMax, printable.right() + 1) << w.text.toStdString();
                EXPECT_GE(w.yMin, printable.top() - 1) << w.text.toStdString();
                EXPECT_LE(w.yMax, printable.bottom() + 1) << w.text.toStdString();
            }
        }
    }
}

std::vector<accountbook::OperationRow> rowsOf(int count)
{
    std::vector<accountbook::OperationRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({"03/01/2005", QString("Opération n° %1 été").arg(i), i % 2 ? "+ 12,50" : "- 7,25",
                        QString("%1,00").arg(i * 5)});
    return rows;
}

// cupsdisable, cupsenable, cupsreject, cupsaccept and lpadmin live in /usr/sbin, which an ordinary
// user's PATH may lack.
int queueCommand(const QString &command, const QStringList &arguments)
{
    QString program = QStandardPaths::findExecutable(command);
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(command, {"/usr/sbin", "/sbin"});
    return program.isEmpty() ? -1 : QProcess::execute(program, arguments);
}

int queueCommand(const QString &command, const QString &queue)
{
    return queueCommand(command, QStringList{queue});
}

struct Ledgerly
{
    test::ScriptedMessageBoxes messages;
    test::ScriptedFileDialogs files;
    test::ScriptedPrinterSelection selection;
    QtPrinterSystem printers;
    std::unique_ptr<accountbook::MainWindow> window;

    // A book of `rows` rows opened from "Relevé été.ccp".
    explicit Ledgerly(int rows)
    {
        window = std::make_unique<accountbook::MainWindow>(
            accountbook::MainWindow::Services{messages, files, selection, printers});
        window->clock = [] { return Moment; };
        accountbook::AccountBook book;
        book.replaceRows(rowsOf(rows));
        const QString path = test::freshFolder("impression", "serveur") + "/Relevé été.ccp";
        EXPECT_TRUE(accountbook::writeAccountBook(path, book));
        window->openFile(path);
        EXPECT_EQ(window->book().count(), rows);
    }
};

} // namespace

TEST(PrintServerTest, TheSelectionListsTheQueuesAndThePaperFollowsTheChosenOne)
{
    ASSERT_FALSE(serverFolder().isEmpty()) << "the private print server is not running";
    QtPrinterSystem system;
    const QStringList queues = system.installedPrinters();
    for (const char *queue : {"Velmora_PDF", "Velmora_Letter", "Velmora_SansCopies", "Velmora_Arretee", "Velmora_Refus"})
        EXPECT_TRUE(queues.contains(queue)) << queue << " in " << queues.join(", ").toStdString();
    EXPECT_EQ(system.currentPrinter().name, "Velmora_PDF") << "the server's default queue";
    EXPECT_EQ(system.printer().pageLayout().pageSize().id(), QPageSize::A4);

    QtPrinterSelection selection(system);
    struct Case
    {
        QString queue;
        int copies;
        QPageSize::PageSizeId paper;
    } cases[] = {{"Velmora_Letter", 2, QPageSize::Letter},
                 {"Velmora_SansCopies", 3, QPageSize::A4},
                 {"Velmora_Letter", 1, QPageSize::Letter}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        QStringList listed;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto *printers = dialog->findChild<QComboBox *>("printers");
            ASSERT_NE(printers, nullptr);
            for (int i = 0; i < printers->count(); ++i)
                listed.append(printers->itemText(i));
            printers->setCurrentIndex(printers->findText(c.queue));
            auto *copies = dialog->findChild<QSpinBox *>("copies");
            ASSERT_NE(copies, nullptr);
            copies->setValue(c.copies);
            dialog->accept();
        });
        PrinterSelectionRequest request;
        request.printerName = system.currentPrinter().name;
        request.options = PrintDialogOptions;
        const std::optional<PrinterChoice> choice = selection.choose(nullptr, request);
        EXPECT_TRUE(listed.contains("Velmora_PDF")) << listed.join(", ").toStdString();
        EXPECT_TRUE(listed.contains(c.queue));
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->printerName, c.queue);
        EXPECT_EQ(choice->copies, c.copies);
        EXPECT_EQ(system.printer().pageLayout().pageSize().id(), c.paper);
    }
}

TEST(PrintServerTest, LedgerlyBookOfThreePagesOnEachKindOfQueue)
{
    ASSERT_FALSE(serverFolder().isEmpty()) << "the private print server is not running";
    struct Case
    {
        QString queue;
        int copies;
        QPageSize::PageSizeId paper;
        int jobCopies; // what the server is asked for
        int pdfCopies; // what the queue's file holds
    } cases[] = {
        {"Velmora_PDF", 1, QPageSize::A4, 1, 1},
        {"Velmora_Letter", 1, QPageSize::Letter, 1, 1},
        // The printer makes the copies: one job of copies=2, the document once.
        {"Velmora_PDF", 2, QPageSize::A4, 2, 1},
        {"Velmora_Letter", 2, QPageSize::Letter, 2, 1},
        // The printer cannot: the program sends every page twice.
        {"Velmora_SansCopies", 2, QPageSize::A4, 1, 2},
    };
    const QString title = "Carnet de comptes Velmora : Relevé été.ccp";
    for (const Case &c : cases) {
        SCOPED_TRACE((c.queue + QString(", %1 copies").arg(c.copies)).toStdString());
        Ledgerly ledgerly(150);
        QFile::remove(outputOf(c.queue));
        const int before = lastJobId(c.queue);
        ledgerly.selection.answers = {PrinterChoice{c.queue.toLower(), c.copies}};
        ledgerly.window->printCommand();
        EXPECT_TRUE(ledgerly.messages.shown.isEmpty()) << ledgerly.messages.shown.value(0).text.toStdString();

        const PrintServerJob job = finishedJob(c.queue, title, before);
        ASSERT_NE(job.id, 0) << "no job named after the book on " << c.queue.toStdString();
        EXPECT_EQ(job.state, 9) << "completed";
        EXPECT_EQ(std::max(1, job.copies), c.jobCopies);
        const QPageLayout layout = ledgerly.printers.printer().pageLayout();
        EXPECT_EQ(layout.pageSize().id(), c.paper);
        const QList<PrintedPage> expected = placedOn(layout, [&](Printer &printer) {
            return accountbook::printAccountBook(printer, ledgerly.window->book(), "Relevé été.ccp", [] { return Moment; });
        });
        ASSERT_EQ(expected.size(), 3);
        expectAtTheirPlaces(pdfPages(outputOf(c.queue)), expected, layout, c.pdfCopies);
    }
}

TEST(PrintServerTest, FolderLensListingsOfBothSides)
{
    ASSERT_FALSE(serverFolder().isEmpty()) << "the private print server is not running";
    using namespace velmora::folderlens;
    QList<FolderEntry> many;
    for (int i = 1; i <= 40; ++i)
        many.append({QString("photo d'été %1.jpg").arg(i), QString::number(i * 1024), "02/03/2005 18:40:11"});
    many.append({QString("un nom de fichier très long ").repeated(8) + ".txt", "7", "03/03/2005 09:00:00"});
    const QList<ListSection> sections = {{folderSummary("/home/marie/Été 2005", many.size()), many},
                                         {folderSummary("/média/clé", 1), {{"lisez-moi.txt", "12", "01/01/2005 00:00:00"}}}};
    const QString title = "Listes des fichiers des répertoires : /home/marie/Été 2005 et /média/clé";
    EXPECT_EQ(printTitle(sections), title);

    struct Case
    {
        QString queue;
        int copies;
        int pdfCopies;
    } cases[] = {{"Velmora_Letter", 1, 1}, {"Velmora_SansCopies", 2, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        QtPrinterSystem printers;
        test::ScriptedPrinterSelection selection;
        selection.answers = {PrinterChoice{c.queue, c.copies}};
        QFile::remove(outputOf(c.queue));
        const int before = lastJobId(c.queue);
        std::unique_ptr<Printer> job = startPrintJob(nullptr, selection, printers);
        ASSERT_NE(job, nullptr);
        job->setTitle(printTitle(sections));
        ASSERT_TRUE(printListings(*job, sections, [] { return Moment; })) << job->failure().toStdString();
        EXPECT_NE(static_cast<QtPrinter &>(*job).jobId(), 0);

        const PrintServerJob done = finishedJob(c.queue, title, before);
        ASSERT_NE(done.id, 0);
        EXPECT_EQ(done.id, static_cast<QtPrinter &>(*job).jobId());
        EXPECT_EQ(done.state, 9);
        const QPageLayout layout = printers.printer().pageLayout();
        const QList<PrintedPage> expected =
            placedOn(layout, [&](Printer &printer) { return printListings(printer, sections, [] { return Moment; }); });
        ASSERT_GE(expected.size(), 3) << "the long list runs on a second page, the other side has a page of its own";
        expectAtTheirPlaces(pdfPages(outputOf(c.queue)), expected, layout, c.pdfCopies);
    }
}

TEST(PrintServerTest, StoppedOrRejectingQueueTellsTheUserAndPrintsNothing)
{
    ASSERT_FALSE(serverFolder().isEmpty()) << "the private print server is not running";
    struct Case
    {
        QString queue;
        QString message;
    } cases[] = {
        {"Velmora_Arretee", "L'imprimante « Velmora_Arretee » est arrêtée : rien n'a été imprimé. (Arrêtée pour les tests)"},
        {"Velmora_Refus",
         "L'imprimante « Velmora_Refus » refuse les travaux d'impression : rien n'a été imprimé. (Refuse les travaux pour les tests)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        Ledgerly ledgerly(3);
        const QList<PrintServerJob> before = printServerJobs(c.queue);
        ledgerly.selection.answers = {PrinterChoice{c.queue, 1}};
        ledgerly.window->printCommand();
        ASSERT_EQ(ledgerly.messages.shown.size(), 1);
        EXPECT_EQ(ledgerly.messages.shown[0].text, c.message);
        EXPECT_EQ(ledgerly.messages.shown[0].caption, "Imprimer");
        EXPECT_EQ(ledgerly.messages.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(printServerJobs(c.queue).size(), before.size()) << "no job left waiting";
        EXPECT_FALSE(QFile::exists(outputOf(c.queue)));
    }

    // A queue stopped, then made to refuse jobs, while the program runs, each time without a reason
    // of the administrator's: the server's own English word ("Paused", "Rejecting Jobs") is said in
    // French. Then the queue takes jobs again.
    const QString queue = "Velmora_PDF";
    struct Change
    {
        const char *command;
        const char *undo;
        QString message;
    } changes[] = {
        {"cupsdisable", "cupsenable", "L'imprimante « Velmora_PDF » est arrêtée : rien n'a été imprimé. (mise en pause)"},
        {"cupsreject", "cupsaccept",
         "L'imprimante « Velmora_PDF » refuse les travaux d'impression : rien n'a été imprimé. (refuse les travaux)"},
    };
    Ledgerly ledgerly(3);
    for (const Change &change : changes) {
        SCOPED_TRACE(change.command);
        ledgerly.messages.shown.clear();
        ASSERT_EQ(queueCommand(change.command, queue), 0);
        ledgerly.selection.answers = {PrinterChoice{queue, 1}};
        ledgerly.window->printCommand();
        ASSERT_EQ(queueCommand(change.undo, queue), 0);
        ASSERT_EQ(ledgerly.messages.shown.size(), 1);
        EXPECT_EQ(ledgerly.messages.shown[0].text, change.message);
    }
    const int before = lastJobId(queue);
    ledgerly.messages.shown.clear();
    ledgerly.selection.answers = {PrinterChoice{queue, 1}};
    ledgerly.window->printCommand();
    EXPECT_TRUE(ledgerly.messages.shown.isEmpty());
    EXPECT_EQ(finishedJob(queue, "Carnet de comptes Velmora : Relevé été.ccp", before).state, 9);
}

TEST(PrintServerTest, AnUntitledDocumentIsNamedAndFoundOnTheServer)
{
    ASSERT_FALSE(serverFolder().isEmpty()) << "the private print server is not running";
    QtPrinterSystem system;
    system.makeCurrent("Velmora_PDF");
    std::unique_ptr<Printer> job = system.startJob();
    ASSERT_NE(job, nullptr);
    job->print("Sans titre");
    const int before = lastJobId("Velmora_PDF");
    ASSERT_TRUE(job->endDocument()) << job->failure().toStdString();
    const PrintServerJob done = finishedJob("Velmora_PDF", "Document Velmora Kestrel", before);
    EXPECT_EQ(done.id, static_cast<QtPrinter &>(*job).jobId());
    EXPECT_EQ(done.state, 9);
}

// Queues whose jobs never print: the server takes each document, then stops it (a file device in a
// missing folder) or aborts it (a failing backend). Each print is a failure told in French, and no
// job of the program is left on the queue to hold later ones back.
TEST(PrintServerTest, AJobThatTheServerStopsOrAbortsIsAFailure)
{
    ASSERT_FALSE(serverFolder().isEmpty()) << "the private print server is not running";
    struct Case
    {
        QString queue;
        QString message;
        int endState; // what became of the job on the server
    } cases[] = {
        {"Velmora_SansDossier",
         "L'imprimante « Velmora_SansDossier » a arrêté le document en cours d'impression : il n'a pas été imprimé et "
         "a été retiré de sa file.",
         7},
        {"Velmora_Panne",
         "L'imprimante « Velmora_Panne » a abandonné le document : il n'a pas été imprimé. (le programme d'envoi à "
         "l'imprimante n'a pas pu être lancé : fichier ou dossier introuvable)",
         8},
    };
    const QString title = "Carnet de comptes Velmora : Relevé été.ccp";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        const int before = lastJobId(c.queue);
        Ledgerly ledgerly(3);
        for (int attempt = 1; attempt <= 3; ++attempt) {
            SCOPED_TRACE(attempt);
            ledgerly.messages.shown.clear();
            ledgerly.selection.answers = {PrinterChoice{c.queue, 1}};
            ledgerly.window->printCommand();
            ASSERT_EQ(ledgerly.messages.shown.size(), 1) << "a failure is told, never taken for a success";
            EXPECT_EQ(ledgerly.messages.shown[0].text, c.message);
            EXPECT_EQ(ledgerly.messages.shown[0].caption, "Imprimer");
            EXPECT_EQ(ledgerly.messages.shown[0].icon, MessageIcon::Error);
        }
        int jobs = 0;
        for (const PrintServerJob &job : printServerJobs(c.queue)) {
            if (job.id <= before)
                continue;
            ++jobs;
            EXPECT_EQ(job.title, title);
            EXPECT_EQ(printServerJob(job.id).state, c.endState) << "job " << job.id;
        }
        EXPECT_EQ(jobs, 3) << "each print was one job";

        // FolderLens's listings on the same queue: the printout fails with the same words.
        using namespace velmora::folderlens;
        const QList<ListSection> sections = {{folderSummary("/home/marie/Été 2005", 1), {{"a.txt", "12", "01/01/2005"}}}};
        QtPrinterSystem printers;
        test::ScriptedPrinterSelection selection;
        selection.answers = {PrinterChoice{c.queue, 1}};
        std::unique_ptr<Printer> job = startPrintJob(nullptr, selection, printers);
        ASSERT_NE(job, nullptr);
        job->setTitle(printTitle(sections));
        EXPECT_FALSE(printListings(*job, sections, [] { return Moment; }));
        EXPECT_EQ(job->failure(), c.message);
    }
}

// A printer that is not connected: the server keeps the job processing and tries again later, and
// a second job waits behind it. Neither is a failure nor a success: the user is told where each
// document stands, in French, once the follower stops looking.
TEST(PrintServerTest, APrinterThatIsNotConnectedKeepsTheDocumentsInItsQueue)
{
    ASSERT_FALSE(serverFolder().isEmpty()) << "the private print server is not running";
    const QString queue = "Velmora_Debranchee";
    const int before = lastJobId(queue);
    Ledgerly ledgerly(3);
    ledgerly.printers.setFollowBounds({100, 1500, 4000});

    ledgerly.selection.answers = {PrinterChoice{queue, 1}};
    ledgerly.window->printCommand();
    ASSERT_EQ(ledgerly.messages.shown.size(), 1);
    const QString printing = ledgerly.messages.shown[0].text;
    EXPECT_TRUE(printing.startsWith("L'imprimante « Velmora_Debranchee » n'a pas fini d'imprimer le document : il reste "
                                    "dans sa file jusqu'à la fin de l'impression."))
        << printing.toStdString();
    EXPECT_FALSE(printing.contains("Printer") || printing.contains("retry")) << printing.toStdString();
    EXPECT_EQ(ledgerly.messages.shown[0].icon, MessageIcon::Information);

    ledgerly.messages.shown.clear();
    ledgerly.selection.answers = {PrinterChoice{queue, 1}};
    ledgerly.window->printCommand();
    ASSERT_EQ(ledgerly.messages.shown.size(), 1);
    const QString waiting = ledgerly.messages.shown[0].text;
    EXPECT_TRUE(waiting.startsWith("Le document attend dans la file de l'imprimante « Velmora_Debranchee » : il n'est "
                                   "pas encore imprimé et le sera dès qu'elle sera prête."))
        << waiting.toStdString();
    EXPECT_EQ(ledgerly.messages.shown[0].icon, MessageIcon::Information);

    // Both documents are still on the server; they are taken away so that the server stops trying.
    int left = 0;
    for (const PrintServerJob &job : printServerJobs(queue)) {
        if (job.id <= before)
            continue;
        ++left;
        const int state = printServerJob(job.id).state;
        EXPECT_TRUE(state >= IppJobPending && state <= IppJobProcessing) << "job " << job.id << ": " << state;
        EXPECT_TRUE(cancelPrintServerJob(job.id)) << job.id;
        EXPECT_EQ(printServerJob(job.id).state, IppJobCanceled);
    }
    EXPECT_EQ(left, 2);
}

// A queue taken away by the administrator after the user chose it: the print says so in French.
TEST(PrintServerTest, AQueueRemovedAfterTheChoiceIsNotFound)
{
    ASSERT_FALSE(serverFolder().isEmpty()) << "the private print server is not running";
    const QString queue = "Velmora_Ephemere";
    ASSERT_EQ(queueCommand("lpadmin", {"-p", queue, "-E", "-v", "file:///dev/null"}), 0);
    QtPrinterSystem system;
    system.makeCurrent(queue);
    std::unique_ptr<Printer> job = system.startJob();
    ASSERT_NE(job, nullptr);
    job->print("Relevé");
    ASSERT_EQ(queueCommand("lpadmin", {"-x", queue}), 0);
    EXPECT_FALSE(job->endDocument());
    EXPECT_EQ(job->failure(), "L'imprimante « Velmora_Ephemere » est introuvable : rien n'a été imprimé.");
}
