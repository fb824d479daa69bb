/*
 * WindowTest builds a shown MainWindow over scripted message boxes, file dialogs and printer
 * selection plus a recording printer system, with its clock fixed. run replaces the window's
 * runDialog so the deposit or withdrawal dialog is shown and then driven by the test's steps in
 * place of a user; enter uses it to type a full operation and confirm it. The remaining helpers
 * read the window's menu state, its book's descriptions and the questions asked.
 */
#pragma once
// A Ledgerly main window over scripted seams, with a way to enter operations through its dialogs.
#include "AdditionWindow.h"
#include "BookFixtures.h"
#include "MainWindow.h"
#include "RecordingPrinter.h"
#include "ScriptedSeams.h"
#include "WithdrawalWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

namespace velmora::accountbook::test {

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override { window = makeWindow(); }

    std::unique_ptr<MainWindow> makeWindow()
    {
        auto w = std::make_unique<MainWindow>(MainWindow::Services{messages, files, printerDialog, printers});
        // A fixed clock of 15/01/2005 14:07:52 makes today's date predictable.
        w->clock = [] { return QDateTime(QDate(2005, 1, 15), QTime(14, 7, 52)); };
        w->show();
        return w;
    }

    // A deposit or withdrawal dialog as the window opens it, run by the test's own steps.
    void run(bool deposit, const std::function<void(OperationWindow &)> &steps)
    {
        window->runDialog = [&](OperationWindow &dialog) {
            dialog.show();
            steps(dialog);
        };
        if (deposit)
            window->additionCommand();
        else
            window->withdrawalCommand();
    }

    // Enters an operation through the deposit or withdrawal dialog, as a user types it.
    void enter(bool deposit, const QString &date, const QString &amount, const QString &description = "op")
    {
        run(deposit, [&](OperationWindow &dialog) {
            // click emits clicked, so applyTodaysDate enables and clears the date box before it is
            // typed into.
            dialog.cTodaysDate()->click();
            dialog.tDate()->setText(date);
            dialog.tAmount()->setText(amount);
            dialog.tDescription()->setText(description);
            dialog.okCommand();
            // okCommand accepts and hides the dialog only when the entry passes every check.
            EXPECT_FALSE(dialog.isVisible()) << "the entry was refused";
        });
    }

    bool itemsEnabled() const
    {
        // The four file items must share one enabled state; Save's is returned.
        const bool save = window->action("miSave")->isEnabled();
        EXPECT_EQ(window->action("miSaveAs")->isEnabled(), save);
        EXPECT_EQ(window->action("miPrint")->isEnabled(), save);
        EXPECT_EQ(window->action("miExportCsv")->isEnabled(), save);
        return save;
    }

    QStringList descriptions() const
    {
        QStringList texts;
        for (const OperationRow &row : window->book().rows())
            texts.append(row.description);
        return texts;
    }

    int questions() const
    {
        int count = 0;
        // Only messages with the question icon are counted.
        for (const MessageRequest &request : messages.shown)
            count += request.icon == MessageIcon::Question;
        return count;
    }

    velmora::test::ScriptedMessageBoxes messages;
    velmora::test::ScriptedFileDialogs files;
    velmora::test::ScriptedPrinterSelection printerDialog;
    RecordingPrinterSystem printers;
    std::unique_ptr<MainWindow> window;
};

} // namespace velmora::accountbook::test
