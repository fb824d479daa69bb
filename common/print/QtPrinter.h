#pragma once
// The current printer of a program over QPrinter: installed printers from QPrinterInfo, jobs
// painted with QPainter, and the printer selection over QPrintDialog.
//
// Texts are set in the printer's typeface (the suite's sans serif, unhinted, without ligatures) at
// a pixel size in twips, so that measures taken before the job starts hold on every device. When no
// printer is installed the current printer writes a PDF file, which the selection dialog offers.
#include "CupsPrintServer.h"
#include "PrintJobFollower.h"
#include "PrinterSelection.h"
#include "PrinterSystem.h"

#include <QFont>
#include <QPrinter>

namespace velmora {

class QtPrinter final : public Printer
{
public:
    // server: the print server of the printer's queues, the desktop's when nullptr.
    explicit QtPrinter(QPrinter &printer, PrintServer *server = nullptr, PrintJobFollower::Bounds follow = {});

    [[nodiscard]] double printableWidth() const override;
    [[nodiscard]] double printableHeight() const override;
    // Paints every page once per copy (or lets the printer make the copies when it can). On a queue
    // of the print server, a queue that is stopped or rejects jobs gets nothing, and the job the
    // server takes is followed (PrintJobFollower): the document counts as printed once the server
    // has completed it, failure() says why a job that stopped or was aborted did not print, and
    // notice() where a job stands that still waits or prints when the follower stops looking.
    [[nodiscard]] bool endDocument() override;
    // The print server's number of the job that endDocument() made; 0 for a PDF file or a failure.
    [[nodiscard]] int jobId() const { return m_jobId; }
    void abandonDocument() override;

    // The font of a size in points, at a pixel size in twips.
    [[nodiscard]] static QFont fontFor(double points);

protected:
    [[nodiscard]] double measureLine(const QString &line, double fontSize) const override;
    [[nodiscard]] double lineHeightFor(double fontSize) const override;

private:
    [[nodiscard]] bool toPrintServer() const;

    QPrinter &m_printer;
    CupsPrintServer m_desktopServer;
    PrintServer &m_server;
    PrintJobFollower::Bounds m_follow;
    bool m_done = false;
    int m_jobId = 0;
};

class QtPrinterSystem final : public PrinterSystem
{
public:
    QtPrinterSystem();

    [[nodiscard]] QStringList installedPrinters() const override;
    [[nodiscard]] PrinterDescription currentPrinter() const override;
    void makeCurrent(const QString &deviceName) override;
    [[nodiscard]] std::unique_ptr<Printer> startJob() override;

    [[nodiscard]] QPrinter &printer() { return m_printer; }

    // The print server of the jobs to come (nullptr: the desktop's), and how long they are followed.
    void setPrintServer(PrintServer *server) { m_server = server; }
    void setFollowBounds(PrintJobFollower::Bounds bounds) { m_follow = bounds; }

private:
    QPrinter m_printer;
    PrintServer *m_server = nullptr;
    PrintJobFollower::Bounds m_follow;
};

// QPrintDialog on the current printer of a QtPrinterSystem. The chosen printer's name and copies are
// read back; a cancelled dialog gives nothing and leaves the current printer as it was. Without an
// installed printer the dialog prints to a PDF file, named after the document in the user's
// documents folder unless a file was chosen before.
class QtPrinterSelection final : public PrinterSelection
{
public:
    explicit QtPrinterSelection(QtPrinterSystem &system);

    // The name of the PDF file offered first (without ".pdf").
    void setDocumentName(const QString &name) { m_documentName = name; }
    [[nodiscard]] QString defaultPdfPath() const;

    [[nodiscard]] std::optional<PrinterChoice> choose(QWidget *owner,
                                                      const PrinterSelectionRequest &request) override;

private:
    QtPrinterSystem &m_system;
    QString m_documentName = QStringLiteral("Document");
};

} // namespace velmora
