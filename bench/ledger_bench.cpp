// Ledgerly's figures: the time to open a 100,000-row account book into the main window against a
// 10,000-row one (both stored out of date order), and against merely reading and splitting the
// same file's fields. Each time is the quickest of fifteen runs in this one process.
//
// Then the balance chart of that 100,000-row book: the time from opening its window to its first
// frame drawn, against opening the book from its file (the quickest of each).
//
// Then, in that book with 1,000 changes on its undo history, one entry against the undo of it.
//
// Then the same window with assistive technology on: a 20,000-row book opened by a program of its
// own with an accessibility bus and Qt's AT-SPI bridge (AccessibilityBus), against the same program
// on the same display without them. Each run is a fresh program that opens the book once, as a
// user does; the figure is the ratio of the medians.
//
// And printing: a 20,000-row book (286 pages) sent to a queue of a print server until the server
// holds the job, against the same book written to a PDF file; each the quickest of five runs.
// bench/run starts a private server (tests/cups/print-server.sh) and names it in CUPS_SERVER.
#include "AccessibilityBus.h"
#include "AccountBookFile.h"
#include "BankStatement.h"
#include "BenchSupport.h"
#include "ChartWindow.h"
#include "FileDialogs.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "AccountBookPrintout.h"
#include "PrintQueue.h"
#include "PrinterSelection.h"
#include "QtPrinter.h"
#include "RecordingPrinter.h"
#include "RegionalText.h"
#include "StatementImport.h"
#include "WindowsText.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmora;
using namespace velmora::accountbook;
using velmora::bench::quickest;

namespace {

class SilentMessages final : public MessageBoxes
{
public:
    MessageAnswer show(QWidget *, const MessageRequest &request) override
    {
        ++shown;
        return request.defaultButton;
    }
    int shown = 0;
};

class FixedFile final : public FileDialogs
{
public:
    std::optional<QString> openFile(QWidget *parent, const FileDialogRequest &) override
    {
        if (modal) {
            // As the file dialog does: a modal window over the main one, then gone.
            QDialog dialog(parent);
            dialog.setWindowTitle(QStringLiteral("Ouvrir..."));
            QTimer::singleShot(1500, &dialog, &QDialog::accept);
            dialog.exec();
        }
        return path;
    }
    std::optional<QString> saveFile(QWidget *, const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> browseForFolder(QWidget *, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString path;
    bool modal = false;
};

class NoPrinter final : public PrinterSelection
{
public:
    std::optional<PrinterChoice> choose(QWidget *, const PrinterSelectionRequest &) override
    {
        return std::nullopt;
    }
};

// Ledgerly's main window over silent seams: no message shown, the file dialog answering `files.path`.
struct BenchWindow
{
    SilentMessages messages;
    FixedFile files;
    NoPrinter printerDialog;
    RecordingPrinterSystem printers;
    MainWindow window{{messages, files, printerDialog, printers}};
};

// A book of `rows` operations over 25 years, stored in no particular date order, with wrong
// balances (the reader recomputes them).
QString makeBook(const QString &folder, int rows)
{
    std::vector<OperationRow> content;
    content.reserve(std::size_t(rows));
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    const QDate first(2000, 1, 1);
    for (int i = 0; i < rows; ++i) {
        const QDate date = first.addDays(qint64(next() % 9131));
        const double amount = double(next() % 500000) / 100;
        content.push_back({shortDateText(date), QStringLiteral("Opération n° %1, réglée").arg(i),
                           (next() % 3 ? QStringLiteral("- ") : QStringLiteral("+ ")) + numberText(amount),
                           QStringLiteral("0")});
    }
    AccountBook book;
    book.replaceRows(std::move(content));
    QString path = folder + QStringLiteral("/livre-%1.ccp").arg(rows);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(accountBookBytes(book)) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return path;
}

double openMilliseconds(MainWindow &window, FixedFile &files, const QString &path)
{
    window.newCommand();
    QApplication::processEvents();
    files.path = path;
    QElapsedTimer timer;
    timer.start();
    window.openCommand();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Reading the file and splitting it into its fields, nothing more.
double readMilliseconds(const QString &path, qsizetype *fields)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QString text = fromWindows1252(file.readAll());
    FieldReader reader(text);
    QString field;
    qsizetype count = 0;
    while (reader.next(field))
        ++count;
    *fields = count;
    return double(timer.nsecsElapsed()) / 1e6;
}

void windowOpening(const QString &folder)
{
    const QString small = makeBook(folder, 10000);
    const QString large = makeBook(folder, 100000);

    BenchWindow ledger;
    MainWindow &window = ledger.window;
    FixedFile &files = ledger.files;
    window.show();
    QApplication::processEvents();

    // Each size in its own series, so that the large book's memory does not weigh on the small one.
    std::vector<double> smallTimes, largeTimes, readTimes;
    openMilliseconds(window, files, small);
    for (int i = 0; i < 15; ++i)
        smallTimes.push_back(openMilliseconds(window, files, small));
    openMilliseconds(window, files, large);
    for (int i = 0; i < 15; ++i)
        largeTimes.push_back(openMilliseconds(window, files, large));
    qsizetype fields = 0;
    for (int i = 0; i < 15; ++i)
        readTimes.push_back(readMilliseconds(large, &fields));
    if (ledger.messages.shown != 0 || window.book().count() != 100000 || fields != 2 + 4 * 100000)
        std::fprintf(stderr, "the benchmark books did not open cleanly\n");

    // The chart window on the large book, made anew each time, until its first frame is drawn.
    std::vector<double> chartTimes;
    int points = 0;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto *chart = new ChartWindow(window.book(),
                                      {ledger.messages, ledger.files, ledger.printerDialog, ledger.printers},
                                      [] { return QString(); }, &window);
        chart->show();
        const QPixmap frame = chart->grab();
        chartTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        points = int(chart->history().points.size());
        if (frame.isNull())
            std::fprintf(stderr, "the chart window drew nothing\n");
        delete chart;
        QApplication::processEvents();
    }
    if (points < 1000)
        std::fprintf(stderr, "the chart of the large book holds %d points only\n", points);

    // One entry into the large book with 1,000 changes already on its history, against the undo of
    // that entry; each the quickest of fifteen.
    for (int i = 0; i < 1000; ++i)
        window.enterRow(enteredRow(shortDateText(QDate(1985, 1, 1).addDays(i * 9)), QStringLiteral("Changement"),
                                   DepositSign, 1 + i));
    std::vector<double> entryTimes, undoTimes;
    for (int i = 0; i < 15; ++i) {
        const OperationRow row =
            enteredRow(shortDateText(QDate(1995, 6, 15)), QStringLiteral("Entrée"), WithdrawalSign, 12.5);
        QElapsedTimer timer;
        timer.start();
        window.operationEntered(window.enterRow(row));
        entryTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        window.undoCommand();
        undoTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    if (window.history().count() < 1000)
        std::fprintf(stderr, "the history holds %d changes only\n", window.history().count());

    const double s = quickest(smallTimes);
    const double l = quickest(largeTimes);
    const double r = quickest(readTimes);
    const double c = quickest(chartTimes);
    std::printf("ledger_open_10k_ms: %.1f\n", s);
    std::printf("ledger_open_100k_ms: %.1f\n", l);
    std::printf("ledger_read_100k_ms: %.1f\n", r);
    std::printf("ledger_open_100k_vs_10k: %.2f\n", l / s);
    std::printf("ledger_open_100k_vs_read: %.2f\n", l / r);
    std::printf("ledger_chart_100k_ms: %.1f\n", c);
    std::printf("ledger_chart_100k_vs_open_100k: %.2f\n", c / l);
    const double e = quickest(entryTimes);
    const double u = quickest(undoTimes);
    std::printf("ledger_entry_100k_ms: %.2f\n", e);
    std::printf("ledger_undo_100k_ms: %.2f\n", u);
    std::printf("ledger_undo_vs_entry_100k: %.2f\n", u / e);
    std::fflush(stdout);
}

// The child run by printAccessibleAgainstPlain(): the window settled, then the book opened once.
int openOnce(const QString &path)
{
    applyRegionalDefault();
    BenchWindow ledger;
    MainWindow &window = ledger.window;
    FixedFile &files = ledger.files;
    velmora::bench::settleShownWindow(window);
    files.path = path;
    QElapsedTimer timer;
    timer.start();
    window.openCommand();
    QApplication::processEvents();
    velmora::bench::printChildRun(double(timer.nsecsElapsed()) / 1e6, window.book().count());
    return 0;
}

// For trying the window by hand with a screen reader or another assistive tool running:
//     velmora_bench_ledger --make-book FOLDER 20000
//     velmora_bench_ledger --open-and-stay BOOK SECONDS
// The window settled, the book opened once through a modal window standing for the file dialog,
// then the event loop kept running for `seconds`: prints the time of the open and the longest time
// the window went without answering afterwards (a heartbeat every 10 ms), which is when the tool's
// questions about the new rows are answered.
int openAndStay(QApplication &app, const QString &path, int seconds)
{
    applyRegionalDefault();
    BenchWindow ledger;
    MainWindow &window = ledger.window;
    FixedFile &files = ledger.files;
    velmora::bench::settleShownWindow(window, 2000);
    files.path = path;
    files.modal = true;
    QElapsedTimer timer;
    timer.start();
    window.openCommand();
    app.processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    qint64 last = timer.elapsed();
    qint64 longest = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = timer.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    heartbeat.start(10);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("open_ms: %.1f\nlongest_stall_ms: %lld\naccessible: %d\nrows: %d\n", ms, longest,
                int(QAccessible::isActive()), window.book().count());
    std::fflush(stdout);
    return 0;
}

// The time to print the book, in ms; 0 when the printer failed.
double printMilliseconds(Printer &printer, const AccountBook &book)
{
    QElapsedTimer timer;
    timer.start();
    printer.setTitle(printTitle(QStringLiteral("banc.ccp")));
    if (!printAccountBook(printer, book, QStringLiteral("banc.ccp")))
        return 0;
    return double(timer.nsecsElapsed()) / 1e6;
}

void printing(const QString &folder)
{
    const QString queue = QStringLiteral("Velmora_PDF");
    QtPrinterSystem system;
    if (!system.installedPrinters().contains(queue)) {
        std::fprintf(stderr, "ledger_print: no queue %s on the print server (CUPS_SERVER=%s)\n", qPrintable(queue),
                     qgetenv("CUPS_SERVER").constData());
        return;
    }
    system.makeCurrent(queue);
    // The hand-over to the queue is timed: the job is looked at once, not followed to its end (the
    // server's own work on it is not the program's).
    system.setFollowBounds({250, 0, 0});
    AccountBook book;
    if (readAccountBook(makeBook(folder, 20000), book) != ReadOutcome::Read) {
        std::fprintf(stderr, "ledger_print: the book did not open\n");
        return;
    }
    std::vector<double> queueTimes, pdfTimes;
    int pages = 0;
    for (int i = 0; i < 6; ++i) {
        std::unique_ptr<Printer> job = system.startJob();
        const double ms = job ? printMilliseconds(*job, book) : 0;
        if (ms == 0) {
            std::fprintf(stderr, "ledger_print: the queue refused the book: %s\n", job ? qPrintable(job->failure()) : "");
            return;
        }
        pages = job->page();
        if (i > 0)
            queueTimes.push_back(ms);
        // The server turns the job into its file before the next run starts (not timed).
        const int id = static_cast<QtPrinter &>(*job).jobId();
        QElapsedTimer wait;
        wait.start();
        while (printServerJob(id).state < 7 && wait.elapsed() < 120000)
            QThread::msleep(20);

        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(folder + QStringLiteral("/banc.pdf"));
        device.setPageLayout(system.printer().pageLayout());
        QtPrinter file(device);
        const double pdfMs = printMilliseconds(file, book);
        if (i > 0)
            pdfTimes.push_back(pdfMs);
    }
    const double q = quickest(queueTimes);
    const double f = quickest(pdfTimes);
    std::printf("ledger_print_%d_pages_to_queue_ms: %.1f\n", pages, q);
    std::printf("ledger_print_%d_pages_to_pdf_ms: %.1f\n", pages, f);
    std::printf("ledger_print_%d_pages_to_queue_vs_pdf: %.2f\n", pages, f > 0 ? q / f : 0.0);
    std::fflush(stdout);
}

// Bank statements of `rows` operations over the same 25 years as the books, in each format.
QString makeStatement(const QString &folder, int rows, StatementFormat format)
{
    quint32 seed = 777;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    QByteArray bytes;
    const QDate first(2000, 1, 1);
    if (format == StatementFormat::Csv)
        bytes += *toWindows1252(QStringLiteral("Date opération;Date valeur;Libellé;Montant\r\n"));
    else if (format == StatementFormat::Qif)
        bytes += "!Type:Bank\r\n";
    else
        bytes += "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                 "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
                 "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>EUR"
                 "<BANKACCTFROM><BANKID>30004<ACCTID>0001234567<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n<BANKTRANLIST>"
                 "<DTSTART>20000101<DTEND>20250101\r\n";
    for (int i = 0; i < rows; ++i) {
        const QDate date = first.addDays(qint64(next() % 9131));
        const qint64 cents = qint64(next() % 500000) * (next() % 3 ? -1 : 1);
        const QString text = QStringLiteral("CB CAFÉ DE LA GARE n° %1").arg(i);
        const QString comma = QStringLiteral("%1%2,%3")
                                  .arg(cents < 0 ? QStringLiteral("-") : QString())
                                  .arg(std::abs(cents) / 100)
                                  .arg(std::abs(cents) % 100, 2, 10, QLatin1Char('0'));
        if (format == StatementFormat::Csv) {
            bytes += *toWindows1252(date.toString(QStringLiteral("dd/MM/yyyy")) + u';' +
                                    date.toString(QStringLiteral("dd/MM/yyyy")) + u';' + text + u';' + comma +
                                    QStringLiteral("\r\n"));
        } else if (format == StatementFormat::Qif) {
            bytes += *toWindows1252(QStringLiteral("D%1\r\nT%2\r\nP%3\r\n^\r\n")
                                        .arg(date.toString(QStringLiteral("dd/MM/yyyy")), comma, text));
        } else {
            bytes += *toWindows1252(QStringLiteral("<STMTTRN><TRNTYPE>POS<DTPOSTED>%1<TRNAMT>%2<FITID>%3<NAME>%4"
                                                   "</STMTTRN>\r\n")
                                        .arg(date.toString(QStringLiteral("yyyyMMdd")),
                                             QString(comma).replace(u',', u'.'))
                                        .arg(i)
                                        .arg(text));
        }
    }
    if (format == StatementFormat::Ofx)
        bytes += "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1>\r\n</OFX>\r\n";
    const char *suffix = format == StatementFormat::Csv ? "csv" : format == StatementFormat::Qif ? "qif" : "ofx";
    QString path = folder + QStringLiteral("/releve-%1.%2").arg(rows).arg(QLatin1String(suffix));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return path;
}

// Importing a statement into the book the window holds: the file read and parsed, the operations
// the book already holds found, then the bulk insert and the window's update.
double importMilliseconds(MainWindow &window, const QString &statement, int *imported)
{
    QElapsedTimer timer;
    timer.start();
    const StatementFile file = readStatementFile(statement);
    const std::vector<bool> there = operationsInBook(window.book(), file.result.operations);
    std::vector<StatementOperation> ticked;
    ticked.reserve(file.result.operations.size());
    for (std::size_t i = 0; i < there.size(); ++i)
        if (!there[i])
            ticked.push_back(file.result.operations[i]);
    window.importOperations(ticked);
    QApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    *imported = file.result.ok() ? int(ticked.size()) : -1;
    return ms;
}

// Importing a 10,000-operation statement into a 10,000-row book against opening that book; each
// time is the quickest of nine runs, each import into the book freshly opened.
void statementImport(const QString &folder)
{
    const QString book = makeBook(folder, 10000);
    BenchWindow ledger;
    MainWindow &window = ledger.window;
    FixedFile &files = ledger.files;
    window.show();
    QApplication::processEvents();
    std::vector<double> openTimes;
    openMilliseconds(window, files, book);
    for (int i = 0; i < 9; ++i)
        openTimes.push_back(openMilliseconds(window, files, book));
    const double open = quickest(openTimes);
    for (const auto &[format, name] : {std::pair{StatementFormat::Csv, "import_10k"},
                                       std::pair{StatementFormat::Ofx, "import_10k_ofx"},
                                       std::pair{StatementFormat::Qif, "import_10k_qif"}}) {
        const QString statement = makeStatement(folder, 10000, format);
        std::vector<double> times;
        int imported = 0;
        for (int i = 0; i < 9; ++i) {
            window.SetModified(false); // the imported rows are never saved into the book's file
            openMilliseconds(window, files, book);
            times.push_back(importMilliseconds(window, statement, &imported));
            if (imported != 10000 || window.book().count() != 20000)
                std::fprintf(stderr, "the %s statement did not import whole (%d rows)\n", name, imported);
        }
        const double ms = quickest(times);
        std::printf("ledger_%s_ms: %.1f\n", name, ms);
        std::printf("ledger_%s_vs_open_10k: %.2f\n", name, ms / open);
    }
    window.newCommand();
    window.SetModified(false);
    std::fflush(stdout);
}

void accessibleOpening(const QString &folder)
{
    const QString book = makeBook(folder, 20000);
    velmora::bench::printAccessibleAgainstPlain("ledger_open_20k", {QStringLiteral("--open-once"), book}, 20000, 7);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--open-once") == 0) {
        QApplication app(argc, argv);
        return openOnce(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 4 && qstrcmp(argv[1], "--open-and-stay") == 0) {
        QApplication app(argc, argv);
        return openAndStay(app, QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    if (argc == 4 && qstrcmp(argv[1], "--make-book") == 0) {
        QCoreApplication app(argc, argv);
        applyRegionalDefault();
        const QString made = makeBook(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
        std::printf("%s\n", qPrintable(made));
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applyRegionalDefault();
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    // Arguments, when given, name the parts to run: "ledger" (the window alone), "ledger_import" (a
    // bank statement imported), "ledger_a11y", "ledger_print".
    const QStringList only = app.arguments().mid(1);
    if (only.isEmpty() || only.contains(QStringLiteral("ledger")))
        windowOpening(folder.path());
    if (only.isEmpty() || only.contains(QStringLiteral("ledger_import")))
        statementImport(folder.path());
    if (only.isEmpty() || only.contains(QStringLiteral("ledger_a11y")))
        accessibleOpening(folder.path());
    if (only.isEmpty() || only.contains(QStringLiteral("ledger_print")))
        printing(folder.path());
    return 0;
}
