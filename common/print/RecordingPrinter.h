#pragma once
// A printer that prints nothing: it keeps the pages of a job with their placed texts and lines, so
// that tests read back positions, fonts, pages and copies. Its font is a fixed-pitch model: every
// character is fontSize × 10 twips wide and a line is fontSize × 23 twips high.
#include "PrinterSystem.h"

#include <QList>
#include <memory>

namespace velmora {

// What became of one job.
struct RecordedJob
{
    QString printerName;
    QList<PrintedPage> pages;
    int copies = 1;
    QString title;
    bool ended = false;
    bool abandoned = false;
};

class RecordingPrinter final : public Printer
{
public:
    explicit RecordingPrinter(std::shared_ptr<RecordedJob> record = std::make_shared<RecordedJob>(),
                              double width = 10800, double height = 15400);
    ~RecordingPrinter() override;

    [[nodiscard]] double printableWidth() const override { return m_width; }
    [[nodiscard]] double printableHeight() const override { return m_height; }
    [[nodiscard]] bool endDocument() override;
    void abandonDocument() override;

    [[nodiscard]] const std::shared_ptr<RecordedJob> &record() const { return m_record; }
    // What endDocument() answers, and the reason it gives when it fails.
    bool endResult = true;
    QString failureReason;
    // What a document that ended well tells the user (still in the printer's queue).
    QString noticeText;

protected:
    [[nodiscard]] double measureLine(const QString &line, double fontSize) const override;
    [[nodiscard]] double lineHeightFor(double fontSize) const override;

private:
    void keep();

    std::shared_ptr<RecordedJob> m_record;
    double m_width;
    double m_height;
};

// Installed printers by name, a current printer, and every job started, kept as RecordedJob.
class RecordingPrinterSystem final : public PrinterSystem
{
public:
    [[nodiscard]] QStringList installedPrinters() const override { return installed; }
    [[nodiscard]] PrinterDescription currentPrinter() const override { return current; }
    void makeCurrent(const QString &deviceName) override;
    [[nodiscard]] std::unique_ptr<Printer> startJob() override;

    QStringList installed;
    PrinterDescription current;
    QStringList madeCurrent;
    QList<std::shared_ptr<RecordedJob>> jobs;
    bool canStart = true;
    bool endResult = true;
    QString failureReason;
    QString noticeText;
};

} // namespace velmora
