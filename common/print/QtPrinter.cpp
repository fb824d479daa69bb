#include "QtPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QEvent>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace velmora {

namespace {

constexpr double TwipsPerInch = 1440;
constexpr double TwipsPerPoint = 20;
constexpr double RuleWidth = 10; // twips

QRectF printableInches(const QPrinter &printer)
{
    return printer.pageLayout().paintRect(QPageLayout::Inch);
}

} // namespace

QtPrinter::QtPrinter(QPrinter &printer) : m_printer(printer) {}

QFont QtPrinter::fontFor(double points)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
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
    return QFontMetricsF(fontFor(fontSize)).horizontalAdvance(line);
}

double QtPrinter::lineHeightFor(double fontSize) const
{
    return QFontMetricsF(fontFor(fontSize)).lineSpacing();
}

bool QtPrinter::endDocument()
{
    if (m_done)
        return false;
    m_done = true;
    const int copies = this->copies();
    const bool printerCopies = m_printer.supportsMultipleCopies();
    m_printer.setCopyCount(printerCopies ? copies : 1);
    const int passes = printerCopies ? 1 : copies;

    QPainter painter;
    if (!painter.begin(&m_printer))
        return false;
    const double scale = m_printer.resolution() / TwipsPerInch;
    painter.scale(scale, scale);
    QPen rule(Qt::black);
    rule.setWidthF(RuleWidth);
    bool first = true;
    for (int pass = 0; pass < passes; ++pass) {
        for (const PrintedPage &page : pages()) {
            if (!first && !m_printer.newPage()) {
                painter.end();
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
                painter.drawText(QPointF(item.x, item.y + QFontMetricsF(font).ascent()), item.text);
            }
        }
    }
    return painter.end();
}

void QtPrinter::abandonDocument()
{
    m_done = true;
    discardPages();
}

QtPrinterSystem::QtPrinterSystem() : m_printer(QPrinter::HighResolution)
{
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (!standard.isNull())
        m_printer.setPrinterName(standard.printerName());
    else if (!QPrinterInfo::availablePrinterNames().isEmpty())
        m_printer.setPrinterName(QPrinterInfo::availablePrinterNames().constFirst());
    else
        m_printer.setOutputFormat(QPrinter::PdfFormat);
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
    description.paperBin = int(m_printer.paperSource());
    return description;
}

void QtPrinterSystem::makeCurrent(const QString &deviceName)
{
    if (m_printer.printerName() != deviceName || m_printer.outputFormat() != QPrinter::NativeFormat)
        m_printer.setPrinterName(deviceName);
}

std::unique_ptr<Printer> QtPrinterSystem::startJob()
{
    if (m_printer.outputFormat() == QPrinter::NativeFormat && m_printer.printerName().isEmpty())
        return nullptr;
    return std::make_unique<QtPrinter>(m_printer);
}

QtPrinterSelection::QtPrinterSelection(QtPrinterSystem &system) : m_system(system) {}

QString QtPrinterSelection::defaultPdfPath() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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
    if (!request.printerName.isEmpty() && installed.contains(request.printerName) &&
        printer.printerName() != request.printerName)
        printer.setPrinterName(request.printerName);
    if (installed.isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QFileInfo output(printer.outputFileName());
        if (printer.outputFileName().isEmpty() || output.isDir())
            printer.setOutputFileName(defaultPdfPath());
    }
    printer.setCopyCount(std::max(1, request.copies));

    QPrintDialog dialog(&printer, owner);
    dialog.setObjectName(QStringLiteral("PrinterDialog"));
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    options |= QAbstractPrintDialog::PrintToFile;
    options.setFlag(QAbstractPrintDialog::PrintPageRange, !(request.options & 0x8));
    options.setFlag(QAbstractPrintDialog::PrintSelection, !(request.options & 0x4));
    options.setFlag(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOptions(options);
    // Qt's dialog offers a page range whatever its options say; the suite's programs print whole
    // documents, so the range is not offered and a range set anyway is ignored.
    KeptHidden keptHidden;
    if (auto *range = dialog.findChild<QWidget *>(QStringLiteral("gbPrintRange"))) {
        range->installEventFilter(&keptHidden);
        range->hide();
    }
    const int accepted = dialog.exec();
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    if (accepted != QDialog::Accepted)
        return std::nullopt;
    PrinterChoice choice;
    choice.printerName = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    choice.copies = std::max(1, printer.copyCount());
    return choice;
}

} // namespace velmora
