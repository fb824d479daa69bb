/*
 * Fills a shared RecordedJob from the base Printer's pages, copies and title when the document
 * ends, is abandoned, or the printer is destroyed. RecordingPrinterSystem gives each started job a
 * fresh record and passes on the answers a test set for endDocument(). The fixed-pitch measures
 * make expected positions easy to work out by hand.
 */
#include "RecordingPrinter.h"

namespace velmora {

RecordingPrinter::RecordingPrinter(std::shared_ptr<RecordedJob> record, double width, double height)
    : m_record(std::move(record)), m_width(width), m_height(height)
{
}

RecordingPrinter::~RecordingPrinter()
{
    keep();
}

bool RecordingPrinter::endDocument()
{
    // keep() must run before ended is set, because keep() skips the copy once ended is true.
    keep();
    m_record->ended = endResult;
    if (!endResult)
        setFailure(failureReason);
    else
        setNotice(noticeText);
    return endResult;
}

void RecordingPrinter::abandonDocument()
{
    keep();
    m_record->abandoned = true;
}

void RecordingPrinter::keep()
{
    // This guard freezes the record after an end or an abandon, so the destructor's later keep()
    // cannot overwrite it.
    if (m_record->ended || m_record->abandoned)
        return; // the document as it was at its end
    m_record->pages = pages();
    m_record->copies = copies();
    m_record->title = title();
}

double RecordingPrinter::measureLine(const QString &line, double fontSize) const
{
    // At 10 points, "abc" measures 3 × 10 × 10 = 300 twips.
    return double(line.size()) * fontSize * 10;
}

double RecordingPrinter::lineHeightFor(double fontSize) const
{
    // At 10 points a line is 230 twips high; at 8 points it is 184.
    return fontSize * 23;
}

void RecordingPrinterSystem::makeCurrent(const QString &deviceName)
{
    madeCurrent.append(deviceName);
    current.name = deviceName;
}

std::unique_ptr<Printer> RecordingPrinterSystem::startJob()
{
    if (!canStart)
        return nullptr;
    // The record is shared, so it outlives the printer handed to the caller, and jobs keeps it for
    // the test to read.
    auto record = std::make_shared<RecordedJob>();
    record->printerName = current.name;
    jobs.append(record);
    auto printer = std::make_unique<RecordingPrinter>(record);
    printer->endResult = endResult;
    printer->failureReason = failureReason;
    printer->noticeText = noticeText;
    return printer;
}

} // namespace velmora
