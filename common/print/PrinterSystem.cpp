/*
 * Runs the printer choice for a new job and tells the user how a sent document fared, working only
 * through the selection dialog, printer system and message box interfaces it is given.
 */
#include "PrinterSystem.h"

#include "MessageBoxes.h"
#include "PrinterSelection.h"

namespace velmora {

std::unique_ptr<Printer> startPrintJob(QWidget *owner, PrinterSelection &selection, PrinterSystem &system)
{
    const PrinterDescription current = system.currentPrinter();
    PrinterSelectionRequest request;
    request.printerName = current.name;
    request.driverName = current.driverName;
    request.port = current.port;
    request.cancelAsFailure = true;
    request.paperBin = current.paperBin;
    request.copies = 1;
    request.options = PrintDialogOptions;
    const std::optional<PrinterChoice> choice = selection.choose(owner, request);
    if (!choice)
        return nullptr;

    // Names are compared in upper case, so "office" selects "Office"; an empty choice, as
    // QtPrinterSelection gives for a file output, matches no installed name, and the current
    // printer stays.
    const QString wanted = choice->printerName.toUpper();
    for (const QString &name : system.installedPrinters()) {
        if (name.toUpper() == wanted) {
            system.makeCurrent(name);
            break;
        }
    }
    // The job opens on whatever printer is current now, so a chosen name missing from the
    // installed list still prints on the former printer.
    std::unique_ptr<Printer> job = system.startJob();
    if (job)
        job->setCopies(choice->copies);
    return job;
}

void reportPrintFailure(QWidget *owner, MessageBoxes &messages, const Printer &printer)
{
    MessageRequest request;
    // Without a reason from the printer, the generic sentence is shown.
    request.text = printer.failure().isEmpty() ? QStringLiteral("Le document n'a pas été imprimé.") : printer.failure();
    request.caption = QStringLiteral("Imprimer");
    request.icon = MessageIcon::Error;
    request.buttons = MessageButtons::Ok;
    messages.show(owner, request);
}

void reportPrintNotice(QWidget *owner, MessageBoxes &messages, const Printer &printer)
{
    if (printer.notice().isEmpty())
        return;
    MessageRequest request;
    request.text = printer.notice();
    request.caption = QStringLiteral("Imprimer");
    request.icon = MessageIcon::Information;
    request.buttons = MessageButtons::Ok;
    messages.show(owner, request);
}

} // namespace velmora
