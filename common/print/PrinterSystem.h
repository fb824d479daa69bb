#pragma once
// The program's current printer and the installed printers, and the start of a print job.
#include "Printer.h"

#include <QStringList>
#include <memory>

class QWidget;

namespace velmora {

class MessageBoxes;
class PrinterSelection;

struct PrinterDescription
{
    QString name; // device name
    QString driverName;
    QString port;
    int paperBin = 0;
};

class PrinterSystem
{
public:
    virtual ~PrinterSystem() = default;
    // Device names, in the system's order.
    [[nodiscard]] virtual QStringList installedPrinters() const = 0;
    [[nodiscard]] virtual PrinterDescription currentPrinter() const = 0;
    // Makes an installed printer the current one for every later job.
    virtual void makeCurrent(const QString &deviceName) = 0;
    // A new job on the current printer; nullptr when it cannot print.
    [[nodiscard]] virtual std::unique_ptr<Printer> startJob() = 0;
};

// The option flags given to the printer selection dialog: no page range, no selection (268).
inline constexpr int PrintDialogOptions = 0x100 | 0x8 | 0x4;

// Fills the printer selection request from the current printer (one copy, the options above,
// cancelling counts as failure) and shows it over owner. On a choice, the first installed printer
// whose device name equals the chosen one without regard to case becomes the current printer (none:
// the current printer stays), and a job opens on it with the chosen number of copies. nullptr when
// the user cancelled or no job could start.
[[nodiscard]] std::unique_ptr<Printer> startPrintJob(QWidget *owner, PrinterSelection &selection,
                                                     PrinterSystem &system);

// Tells the user that a document was not printed, with the printer's reason when it gave one
// (caption "Imprimer", error icon, OK).
void reportPrintFailure(QWidget *owner, MessageBoxes &messages, const Printer &printer);
// Tells the user where a sent document stands when the printer has not printed it yet (caption
// "Imprimer", information icon, OK); nothing when the printer has nothing to tell.
void reportPrintNotice(QWidget *owner, MessageBoxes &messages, const Printer &printer);

} // namespace velmora
