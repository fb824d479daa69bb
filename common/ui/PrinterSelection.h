#pragma once
// The seam for the printer selection dialog. The request carries what the programs set before
// showing it (the current printer's name, driver, port and paper bin, the copies, the option flags,
// and whether a cancellation counts as a failure); the answer is the chosen printer's name and
// number of copies, or nothing when the user cancels.
#include <QString>
#include <optional>

class QWidget;

namespace velmora {

struct PrinterSelectionRequest
{
    QString printerName;
    QString driverName;
    QString port;
    bool cancelAsFailure = true;
    int paperBin = 0;
    int copies = 1;
    int options = 0; // 268: no page range, no selection
};

struct PrinterChoice
{
    QString printerName;
    int copies = 1;
};

class PrinterSelection
{
public:
    virtual ~PrinterSelection() = default;
    [[nodiscard]] virtual std::optional<PrinterChoice> choose(QWidget *owner, const PrinterSelectionRequest &request) = 0;
};

} // namespace velmora
