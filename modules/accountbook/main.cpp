#include "FileDialogs.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "ProgramStart.h"
#include "QtPrinter.h"
#include "SuiteApplication.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// The printer dialog offers a PDF file named after the book when no printer is installed.
class BookPrinterSelection final : public velmora::PrinterSelection
{
public:
    explicit BookPrinterSelection(velmora::QtPrinterSelection &dialog) : m_dialog(dialog) {}
    const velmora::accountbook::MainWindow *window = nullptr;

    std::optional<velmora::PrinterChoice> choose(QWidget *owner,
                                                 const velmora::PrinterSelectionRequest &request) override
    {
        const QString title = window ? QFileInfo(window->bookTitle()).completeBaseName() : QString();
        m_dialog.setDocumentName(title.isEmpty() ? QStringLiteral("Carnet de comptes") : title);
        return m_dialog.choose(owner, request);
    }

private:
    velmora::QtPrinterSelection &m_dialog;
};

} // namespace

int main(int argc, char *argv[])
{
    const velmora::ProgramStart start =
        velmora::prepareProgramStart(argc, argv, velmora::accountbook::ProgramTitle);
    if (start.exitCode)
        return *start.exitCode;
    QApplication app(argc, argv);
    velmora::initSuiteApplication(app, velmora::accountbook::ProgramTitle);
    velmora::QtMessageBoxes messages;
    velmora::QtFileDialogs files;
    velmora::QtPrinterSystem printers;
    velmora::QtPrinterSelection printerDialog(printers);
    BookPrinterSelection bookPrinterDialog(printerDialog);
    velmora::accountbook::MainWindow window({messages, files, bookPrinterDialog, printers});
    bookPrinterDialog.window = &window;
    window.show();
    // A book given as the argument (a double click in the file manager) opens as "&Ouvrir..." opens it,
    // once it is known to be a file that can be read.
    if (!start.file.isEmpty())
        window.openArgument(QFileInfo(start.file).absoluteFilePath());
    return app.exec();
}
