/*
 * Prints recorded pages through Qt's QPrinter and, for a print server queue, checks the server
 * before and after. endDocument asks for the queue's state and notes the newest job, then paints
 * every page once per pass with the painter scaled to twips. Afterwards it finds the new job by id
 * and title and lets PrintJobFollower decide between failure, notice and success. QtPrinterSystem
 * owns one QPrinter, shared by the selection dialog and by every job it starts, so a choice made
 * in QtPrinterSelection is what the next startJob prints on.
 */
#include "QtPrinter.h"

#include "PrintServerWords.h"
#include "SuiteIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QEvent>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace velmora {

namespace {

constexpr double TwipsPerInch = 1440;
// 1440 twips per inch divided by 72 points per inch.
constexpr double TwipsPerPoint = 20;
// The pen width is in twips because the painter draws in twips.
constexpr double RuleWidth = 10; // twips

QRectF printableInches(const QPrinter &printer)
{
    // Qt's paint rect in inches; the two printable measures turn it into twips.
    return printer.pageLayout().paintRect(QPageLayout::Inch);
}

// A printer takes the paper of its queue's settings (Qt keeps the former paper when the printer
// changes and the new one has it too).
void takeQueuePaper(QPrinter &printer)
{
    // File outputs and an unnamed printer keep their paper.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
    if (info.isNull())
        return;
    const QPageSize paper = info.defaultPageSize();
    // The page size is set only when it differs, so Qt's layout is otherwise left untouched.
    if (paper.isValid() && !paper.isEquivalentTo(printer.pageLayout().pageSize()))
        printer.setPageSize(paper);
}

} // namespace

QtPrinter::QtPrinter(QPrinter &printer, PrintServer *server, PrintJobFollower::Bounds follow)
    : m_printer(printer), m_server(server ? *server : m_desktopServer), m_follow(follow)
{
}

QFont QtPrinter::fontFor(double points)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // With the painter scaled to twips, a pixel is a twip: 10 points gives 200, and the size never
    // drops below 1.
    font.setPixelSize(std::max(1, int(std::lround(points * TwipsPerPoint))));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::PreferOutline));
    return font;
}

double QtPrinter::printableWidth() const
{
    return printableInches(m_printer).width() * TwipsPerInch;
}

double QtPrinter::printableHeight() const
{
    return printableInches(m_printer).height() * TwipsPerInch;
}

double QtPrinter::measureLine(const QString &line, double fontSize) const
{
    // Metrics of a pixel-sized font are in pixels, which here are twips, the unit Printer expects.
    return QFontMetricsF(fontFor(fontSize)).horizontalAdvance(line);
}

double QtPrinter::lineHeightFor(double fontSize) const
{
    return QFontMetricsF(fontFor(fontSize)).lineSpacing();
}

namespace {

QString quoted(const QString &name)
{
    return QStringLiteral("« ") + name + QStringLiteral(" »");
}

// A busy pointer while the print server is asked about the job.
class BusyPointer
{
public:
    BusyPointer()
    {
        if (qGuiApp)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~BusyPointer()
    {
        if (qGuiApp)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

} // namespace

bool QtPrinter::toPrintServer() const
{
    // Only a named native printer is a print server queue; a PDF output writes a file.
    return m_printer.outputFormat() == QPrinter::NativeFormat && !m_printer.printerName().isEmpty();
}

bool QtPrinter::endDocument()
{
    // A document is sent only once: after an end or an abandon, a second call returns false and
    // leaves failure and notice as they were.
    if (m_done)
        return false;
    m_done = true;
    setFailure({});
    setNotice({});
    const int copies = this->copies();
    const QString queue = m_printer.printerName();
    const bool server = toPrintServer();
    // For a file, Qt's answer decides how copies are made; for a queue, the server's answer below
    // replaces it.
    bool printerCopies = m_printer.supportsMultipleCopies();
    int lastJob = 0;
    if (server) {
        // Qt hands the document to the print server without a word on the outcome: the queue is
        // asked first, and the job looked for afterwards.
        const PrintQueueState state = m_server.queueState(queue);
        if (!state.known) {
            // Why: the server does not answer, or does not let this user ask (a queue it does not
            // have says no more than the sentence).
            const PrintServerError error = m_server.lastError();
            setFailure(withServerWord(
                QStringLiteral("L'imprimante %1 est introuvable : rien n'a été imprimé.").arg(quoted(queue)),
                error.status == 0x0406 ? QString() : frenchServerError(error)));
            return false;
        }
        if (!state.accepting) {
            setFailure(withServerWord(
                QStringLiteral("L'imprimante %1 refuse les travaux d'impression : rien n'a été imprimé.").arg(quoted(queue)),
                frenchServerWord(state.message)));
            return false;
        }
        if (state.stopped) {
            setFailure(withServerWord(
                QStringLiteral("L'imprimante %1 est arrêtée : rien n'a été imprimé.").arg(quoted(queue)),
                frenchServerWord(state.message)));
            return false;
        }
        // Qt passes the copies on to every queue; a printer that cannot make them gets the pages
        // once per copy instead.
        printerCopies = state.doesCopies;
        const QList<PrintServerJob> before = m_server.jobs(queue);
        // The list is oldest first, so this is the highest id already there, and the new job must
        // be above it; it is 0 when the queue is empty.
        lastJob = before.isEmpty() ? 0 : before.constLast().id;
    }
    // The job is found again by its name, which the server's list shows: never an empty one.
    const QString jobTitle = title().isEmpty() ? QStringLiteral("Document %1").arg(SuiteName) : title();
    m_printer.setDocName(jobTitle);
    // Example: 3 copies on a printer that cannot make them give a copy count of 1 and 3 passes
    // over the pages.
    m_printer.setCopyCount(printerCopies ? copies : 1);
    const int passes = printerCopies ? 1 : copies;

    QPainter painter;
    if (!painter.begin(&m_printer)) {
        setFailure(QStringLiteral("L'impression n'a pas pu commencer."));
        return false;
    }
    // Device dots per twip: at 1200 dpi, 1200 / 1440, about 0.83.
    const double scale = m_printer.resolution() / TwipsPerInch;
    painter.scale(scale, scale);
    QPen rule(Qt::black);
    rule.setWidthF(RuleWidth);
    bool first = true;
    for (int pass = 0; pass < passes; ++pass) {
        for (const PrintedPage &page : pages()) {
            // A page break comes before every page except the very first, including between
            // passes, so each copy starts on its own sheet.
            if (!first && !m_printer.newPage()) {
                painter.end();
                setFailure(QStringLiteral("L'impression s'est interrompue."));
                return false;
            }
            first = false;
            for (const PrintedItem &item : page.items) {
                if (item.kind == PrintedItem::Line) {
                    painter.setPen(rule);
                    painter.drawLine(QPointF(item.x, item.y), QPointF(item.x2, item.y2));
                    continue;
                }
                if (item.kind == PrintedItem::Picture) {
                    painter.drawImage(QRectF(QPointF(item.x, item.y), QPointF(item.x2, item.y2)), item.picture);
                    continue;
                }
                const QFont font = fontFor(item.fontSize);
                painter.setFont(font);
                painter.setPen(Qt::black);
                // item.y is the top of the line while drawText takes the baseline, hence the added
                // ascent.
                painter.drawText(QPointF(item.x, item.y + QFontMetricsF(font).ascent()), item.text);
            }
        }
    }
    if (!painter.end()) {
        // The failure is worded by output kind: a document not prepared for a queue, or a file not
        // written.
        setFailure(server ? QStringLiteral("Le document n'a pas pu être préparé pour l'imprimante.")
                          : QStringLiteral("Le fichier « %1 » n'a pas pu être écrit.").arg(m_printer.outputFileName()));
        return false;
    }
    if (!server)
        return true;

    // The submission's outcome, then the job it made, followed until the server says how it ended.
    const PrintServerError refused = m_server.lastError();
    const QList<PrintServerJob> after = m_server.jobs(queue);
    const PrintServerJob *job = nullptr;
    // The last match wins: the newest job above the mark with this title.
    for (const PrintServerJob &candidate : after)
        if (candidate.id > lastJob && candidate.title == jobTitle)
            job = &candidate;
    // Even when a job is found, a refused status still counts as not accepted.
    if (refused.failed() || !job) {
        setFailure(withServerWord(
            QStringLiteral("L'imprimante %1 n'a pas accepté le document : rien n'a été imprimé.").arg(quoted(queue)),
            frenchServerError(refused)));
        return false;
    }
    const int jobId = job->id;
    // The busy pointer is held while following and restored on any return from here.
    BusyPointer busy;
    const PrintJobOutcome outcome = PrintJobFollower(m_server, queue, m_follow).follow(jobId);
    switch (outcome.kind) {
    case PrintJobOutcome::Failed:
        setFailure(outcome.text);
        return false;
    case PrintJobOutcome::Waiting:
    case PrintJobOutcome::StillPrinting:
        setNotice(outcome.text);
        break;
    case PrintJobOutcome::Printed:
        break;
    }
    // The job id is kept only when endDocument succeeds, waiting and still printing included.
    m_jobId = jobId;
    return true;
}

void QtPrinter::abandonDocument()
{
    // Marks the job done so that a later endDocument sends nothing; one empty page remains.
    m_done = true;
    discardPages();
}

QtPrinterSystem::QtPrinterSystem() : m_printer(QPrinter::HighResolution)
{
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    // The system's default printer first, else the first installed one, else a PDF file when no
    // printer exists.
    if (!standard.isNull())
        m_printer.setPrinterName(standard.printerName());
    else if (!QPrinterInfo::availablePrinterNames().isEmpty())
        m_printer.setPrinterName(QPrinterInfo::availablePrinterNames().constFirst());
    else
        m_printer.setOutputFormat(QPrinter::PdfFormat);
    takeQueuePaper(m_printer);
}

QStringList QtPrinterSystem::installedPrinters() const
{
    return QPrinterInfo::availablePrinterNames();
}

PrinterDescription QtPrinterSystem::currentPrinter() const
{
    PrinterDescription description;
    description.name = m_printer.printerName();
    if (!description.name.isEmpty())
        description.driverName = QPrinterInfo::printerInfo(description.name).makeAndModel();
    // The paper source enum as an integer; the port stays empty.
    description.paperBin = int(m_printer.paperSource());
    return description;
}

void QtPrinterSystem::makeCurrent(const QString &deviceName)
{
    // Applied also when the name is the same but output goes to a file, so picking the queue again
    // after PDF resets it and takes its paper.
    if (m_printer.printerName() != deviceName || m_printer.outputFormat() != QPrinter::NativeFormat) {
        m_printer.setPrinterName(deviceName);
        takeQueuePaper(m_printer);
    }
}

std::unique_ptr<Printer> QtPrinterSystem::startJob()
{
    // A PDF output can start a job; only a native output without a printer cannot.
    if (m_printer.outputFormat() == QPrinter::NativeFormat && m_printer.printerName().isEmpty())
        return nullptr;
    // Each job refers to the shared QPrinter and gets the system's server and follow bounds.
    return std::make_unique<QtPrinter>(m_printer, m_server, m_follow);
}

QtPrinterSelection::QtPrinterSelection(QtPrinterSystem &system) : m_system(system) {}

QString QtPrinterSelection::defaultPdfPath() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When the documents folder is missing or is not a folder, the PDF goes to the home folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return folder + u'/' + m_documentName + QStringLiteral(".pdf");
}

namespace {

// Hides a widget again each time its dialog shows it.
class KeptHidden : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The hide is queued so that it runs after the current show has finished; the event itself
        // is passed on unchanged.
        if (event->type() == QEvent::Show)
            QMetaObject::invokeMethod(watched, "hide", Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

std::optional<PrinterChoice> QtPrinterSelection::choose(QWidget *owner,
                                                        const PrinterSelectionRequest &request)
{
    QPrinter &printer = m_system.printer();
    const QStringList installed = m_system.installedPrinters();
    // The request's printer is preselected only when it is installed under exactly that name.
    if (!request.printerName.isEmpty() && installed.contains(request.printerName) &&
        printer.printerName() != request.printerName) {
        printer.setPrinterName(request.printerName);
        takeQueuePaper(printer);
    }
    if (installed.isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QFileInfo output(printer.outputFileName());
        // An empty file name or a folder gets the default PDF path.
        if (printer.outputFileName().isEmpty() || output.isDir())
            printer.setOutputFileName(defaultPdfPath());
    }
    printer.setCopyCount(std::max(1, request.copies));

    QPrintDialog dialog(&printer, owner);
    dialog.setObjectName(QStringLiteral("PrinterDialog"));
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    options |= QAbstractPrintDialog::PrintToFile;
    // Flag 0x8 in the request turns off the page range and 0x4 the selection; the current page
    // option is never offered.
    options.setFlag(QAbstractPrintDialog::PrintPageRange, !(request.options & 0x8));
    options.setFlag(QAbstractPrintDialog::PrintSelection, !(request.options & 0x4));
    options.setFlag(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOptions(options);
    // Qt's dialog offers a page range whatever its options say; the suite's programs print whole
    // documents, so the range is not offered and a range set anyway is ignored.
    KeptHidden keptHidden;
    // Qt's range group is found by its object name; when it is absent, nothing is hidden.
    if (auto *range = dialog.findChild<QWidget *>(QStringLiteral("gbPrintRange"))) {
        range->installEventFilter(&keptHidden);
        range->hide();
    }
    const QString shownPrinter = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    const int accepted = dialog.exec();
    // Reset after the dialog, accepted or not, so a range set in it never reaches a job.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    if (accepted != QDialog::Accepted)
        return std::nullopt;
    // A printer changed inside the dialog takes its queue's paper; the one shown at the start
    // keeps its own.
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName() != shownPrinter)
        takeQueuePaper(printer);
    PrinterChoice choice;
    // Empty for a file output, which startPrintJob matches to no installed printer, so this PDF
    // setup stays current.
    choice.printerName = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    choice.copies = std::max(1, printer.copyCount());
    return choice;
}

} // namespace velmora
