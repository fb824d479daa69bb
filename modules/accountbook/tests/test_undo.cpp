// Changing an operation, and the undo history: sequences of changes undone and redone step by step
// give back exactly the book of each step, the menu items name what they undo, the modified flag
// follows the saved state, and opening a book clears the history.
#include "AccountBookFile.h"
#include "BankStatement.h"
#include "WindowFixture.h"

#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QUndoStack>

namespace velmora::accountbook::test {
namespace {

// Tests the undo history of the account book window through the shared window fixture. The
// table-driven test builds a fresh window for each case and runs its steps: entries, deletions,
// changes, an import or New. It records the book after every step, undoes back to the start and
// redoes to the end, and compares each result with the recorded snapshot. Other tests check the
// wording and shortcuts of the undo and redo items, and that Enter on the list opens the change
// dialog filled from the row. The last checks that the modified flag follows the saved position in
// the history and that opening a file empties the history. modify() and remove() select the row
// first because the window's commands act on the current selection.
class UndoTest : public WindowTest
{
protected:
    // Changes the selected row through the dialog that made it, typing over its boxes.
    void modify(int row, const QString &date, const QString &amount, const QString &description)
    {
        window->selectRow(row);
        // The hook captures the arguments by reference, so it is only valid while modify() runs;
        // modifyCommand() is expected to call it then. okCommand() closes the dialog only when the
        // typed values are taken, which the check below relies on.
        window->runDialog = [&](OperationWindow &dialog) {
            dialog.show();
            dialog.tDate()->setText(date);
            dialog.tAmount()->setText(amount);
            dialog.tDescription()->setText(description);
            dialog.okCommand();
            EXPECT_FALSE(dialog.isVisible()) << "the change was refused";
        };
        window->modifyCommand();
    }

    void remove(int row)
    {
        // deleteCommand() removes the selected row directly; the last test shows that it asks no
        // confirmation.
        window->selectRow(row);
        window->deleteCommand();
    }
};

TEST_F(UndoTest, SequencesUndoneAndRedoneGiveBackTheBookOfEachStep)
{
    using Step = std::function<void()>;
    // Each factory returns a deferred Step, so the case table can be built before any window
    // exists; [=] copies the string-literal pointers and the row numbers into the closure.
    const auto deposit = [this](const char *date, const char *amount, const char *text) -> Step {
        return [=, this] { enter(true, date, amount, text); };
    };
    const auto withdrawal = [this](const char *date, const char *amount, const char *text) -> Step {
        return [=, this] { enter(false, date, amount, text); };
    };
    const auto removal = [this](int row) -> Step { return [=, this] { remove(row); }; };
    // Worked case: Salaire 1500 on 03/01 moved to 12/01 with 1000,125 is shown as "+ 1000,12" and
    // balances -470,75 + 1000,125 = 529,37. The case after it types "4" over a withdrawal and gets
    // "- 4", so the sign comes from the row.
    const auto change = [this](int row, const char *date, const char *amount, const char *text) -> Step {
        return [=, this] { modify(row, date, amount, text); };
    };
    // The import adds three rows, and the empty description is shown as "Aucune". In its case the
    // book holds 01/01, 03/01, 04/01 and 20/01 after the import, so removal(2) deletes the 04/01
    // "CB Café" row.
    const Step import = [this] {
        window->importOperations({{QDate(2005, 1, 4), "CB Café", -12.5},
                                    {QDate(2005, 1, 1), "Virement", 40},
                                    {QDate(2005, 1, 20), "", -1}});
    };
    const Step fresh = [this] { window->newCommand(); };
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        // Only the rows after the final step are compared with this; the intermediate states are
        // checked against the recorded snapshots by the undo and redo walks.
        std::vector<OperationRow> book; // after every step
    } cases[] = {
        {"entries out of date order",
         {deposit("05/01/2005", "100", "a"), withdrawal("03/01/2005", "30", "b")},
         {{"03/01/2005", "b", "- 30", "-30"}, {"05/01/2005", "a", "+ 100", "70"}}},
        {"deleting the first and the last rows",
         {deposit("03/01/2005", "1500", "Salaire"), withdrawal("05/01/2005", "450,5", "Loyer"),
          withdrawal("10/01/2005", "20,25", "Aucune"), removal(0), removal(1)},
         {{"05/01/2005", "Loyer", "- 450,5", "-450,5"}}},
        {"a change moves the row by date and balances from the earlier place",
         {deposit("03/01/2005", "1500", "Salaire"), withdrawal("05/01/2005", "450,5", "Loyer"),
          withdrawal("10/01/2005", "20,25", "Courses"), change(0, "12/01/2005", "1000,125", "Salaire")},
         {{"05/01/2005", "Loyer", "- 450,5", "-450,5"},
          {"10/01/2005", "Courses", "- 20,25", "-470,75"},
          {"12/01/2005", "Salaire", "+ 1000,12", "529,37"}}},
        {"a withdrawal changed stays a withdrawal",
         {deposit("03/01/2005", "10", "a"), withdrawal("04/01/2005", "3", "b"), change(1, "02/01/2005", "4", "c")},
         {{"02/01/2005", "c", "- 4", "-4"}, {"03/01/2005", "a", "+ 10", "6"}}},
        {"an import is one step among entries",
         {deposit("03/01/2005", "100", "a"), import, removal(2)},
         {{"01/01/2005", "Virement", "+ 40", "40"},
          {"03/01/2005", "a", "+ 100", "140"},
          {"20/01/2005", "Aucune", "- 1", "139"}}},
        {"New empties the book, as one step",
         {deposit("03/01/2005", "100", "a"), withdrawal("04/01/2005", "1", "b"), fresh, deposit("09/01/2005", "5", "c")},
         {{"09/01/2005", "c", "+ 5", "5"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so no case inherits another's history or modified state.
        window = makeWindow();
        // Answers No to as many as two message boxes that the steps of a case may raise.
        messages.answers = {MessageAnswer::No, MessageAnswer::No};
        // states[0] is the book before any step and states[k] the book after step k, so there are
        // steps + 1 snapshots.
        std::vector<std::vector<OperationRow>> states = {window->book().rows()};
        for (const Step &step : c.steps) {
            step();
            states.push_back(window->book().rows());
        }
        EXPECT_EQ(states.back(), c.book);
        QUndoStack &history = window->history();
        // There is one history entry for each step: an import of three rows is one entry, and so
        // is New.
        ASSERT_EQ(history.count(), int(c.steps.size()));
        // k is unsigned and stops at 1, so the loop never wraps below zero; undoing step k must
        // give back states[k - 1] exactly.
        for (std::size_t k = states.size() - 1; k > 0; --k) {
            window->undoCommand();
            EXPECT_EQ(window->book().rows(), states[k - 1]) << "undone back to step " << k - 1;
        }
        EXPECT_FALSE(window->action("miUndo")->isEnabled());
        // With everything undone the book is back to the empty start, which does not count as
        // modified.
        EXPECT_FALSE(window->modified()) << "an empty new book";
        for (std::size_t k = 1; k < states.size(); ++k) {
            window->redoCommand();
            EXPECT_EQ(window->book().rows(), states[k]) << "redone up to step " << k;
        }
        EXPECT_FALSE(window->action("miRedo")->isEnabled());
        // Every case ends with at least one row, so Save is expected to be enabled after the full
        // redo.
        EXPECT_EQ(window->action("miSave")->isEnabled(), !c.book.empty());
    }
}

TEST_F(UndoTest, ItemsNameWhatTheyUndoWithTheirKeys)
{
    QAction *undo = window->action("miUndo");
    QAction *redo = window->action("miRedo");
    QAction *modifyItem = window->action("miModifyOperation");
    EXPECT_EQ(undo->text(), "&Annuler");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), "&Rétablir");
    EXPECT_EQ(modifyItem->text(), "&Modifier l'opération...");
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(redo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    EXPECT_TRUE(modifyItem->shortcuts().contains(QKeySequence(Qt::Key_Return)));

    enter(true, "03/01/2005", "1500", "Salaire");
    enter(false, "05/01/2005", "450,5", "Loyer");
    // The undo text quotes the kind of the last command and its description.
    EXPECT_EQ(undo->text(), "&Annuler le retrait de « Loyer »");
    remove(1);
    EXPECT_EQ(undo->text(), "&Annuler la suppression de « Loyer »");
    modify(0, "03/01/2005", "1600", "Salaire");
    EXPECT_EQ(undo->text(), "&Annuler la modification de « Salaire »");
    window->importOperations({{QDate(2005, 1, 4), "a", 1}, {QDate(2005, 1, 5), "b", 2}});
    // An import is named by how many operations it brought.
    EXPECT_EQ(undo->text(), "&Annuler l'import de 2 opérations");
    window->activateWindow();
    // Key clicks only reach the window's shortcuts once it is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z undoes the import, taking the book from 3 rows back to the one Salaire row.
    EXPECT_EQ(window->book().count(), 1);
    EXPECT_EQ(redo->text(), "&Rétablir l'import de 2 opérations");
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->book().count(), 3);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z and then Ctrl+Y end back at 3 rows, so either redo shortcut works.
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->book().count(), 3);
}

TEST_F(UndoTest, TheChangeDialogOpensOnTheRowAndKeepsLongTexts)
{
    const QString longText(70, u'x');
    // The row is put straight into the book, so the history stays empty, as the count check
    // further down shows.
    window->book().insertOperation("03/01/2005", longText, "- 12,5");
    window->operationEntered(0);
    window->selectRow(0);
    QString caption, date, amount, description;
    bool todayChecked = true;
    // The texts are read before show(), so they are what the dialog was filled with from the row.
    window->runDialog = [&](OperationWindow &dialog) {
        caption = dialog.windowTitle();
        date = dialog.tDate()->text();
        amount = dialog.tAmount()->text();
        description = dialog.tDescription()->text();
        todayChecked = dialog.cTodaysDate()->isChecked();
        dialog.show();
        // show() must not replace the row's date, for example with today's.
        EXPECT_EQ(dialog.tDate()->text(), date) << "showing the dialog keeps the row's date";
        dialog.bCancel()->click();
    };
    // Enter on the list opens it as the menu item does.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->listView()->setFocus();
    QTest::keyClick(window->listView(), Qt::Key_Return);
    // The row's amount is negative, so the dialog opens as a withdrawal and shows the amount
    // without its sign.
    EXPECT_EQ(caption, "Retrait...");
    EXPECT_EQ(date, "03/01/2005");
    EXPECT_EQ(amount, "12,5");
    EXPECT_EQ(description, longText) << "a description longer than the box is not cut";
    EXPECT_FALSE(todayChecked);
    EXPECT_EQ(window->history().count(), 0) << "Annuler changes nothing";

    // Away from the list, Enter belongs to the focused button: it does not open the change dialog.
    caption.clear();
    // caption was cleared just before, so a non-empty caption after this click means the dialog
    // opened.
    auto *closeButton = window->findChild<QPushButton *>("bClose");
    ASSERT_NE(closeButton, nullptr);
    closeButton->setFocus();
    QTest::keyClick(closeButton, Qt::Key_Return);
    EXPECT_TRUE(caption.isEmpty()) << "the change dialog opened from the Fermer button";
}

TEST_F(UndoTest, ModifiedFlagFollowsTheSavedStateAndOpeningClearsTheHistory)
{
    const QString folder = freshFolder("undo-saved");
    // From here the history runs as follows: index 1 is saved, index 2 adds Loyer, and indexes 3
    // and 4 are the two deletions.
    enter(true, "03/01/2005", "1500", "Salaire");
    files.answers = {folder + "/livre.ccp"};
    window->saveAsCommand();
    ASSERT_FALSE(window->modified());
    enter(false, "05/01/2005", "10", "Loyer");
    EXPECT_TRUE(window->modified());
    window->undoCommand();
    EXPECT_FALSE(window->modified()) << "back at the saved state";
    window->undoCommand();
    // At index 0 the book is empty, and an empty book is not reported as modified, even though it
    // differs from the saved position.
    EXPECT_FALSE(window->modified()) << "an empty book";
    window->redoCommand();
    EXPECT_FALSE(window->modified()) << "the saved state again";
    window->redoCommand();
    EXPECT_TRUE(window->modified());
    remove(1);
    remove(0);
    // Index 4 is an empty book again, so the flag is clear even away from the saved position.
    EXPECT_FALSE(window->modified()) << "deleting the last row leaves nothing to save";
    window->undoCommand();
    EXPECT_TRUE(window->modified()) << "a row back, the history elsewhere than where it was saved";
    EXPECT_TRUE(window->action("miSave")->isEnabled());
    window->undoCommand();
    // Two more undos lead from index 3 to index 1, the saved state, with one row.
    window->undoCommand();
    EXPECT_EQ(window->book().count(), 1);
    EXPECT_FALSE(window->modified()) << "the saved state again";

    writeBytes(folder + "/autre.ccp", ExampleBytes);
    files.answers = {folder + "/autre.ccp"};
    // A No queued for any message box that Open may raise.
    messages.answers = {MessageAnswer::No};
    window->openCommand();
    ASSERT_EQ(window->book().count(), 3);
    // Opening leaves no entry to undo, so undo cannot go back into the previous book.
    EXPECT_EQ(window->history().count(), 0);
    EXPECT_FALSE(window->action("miUndo")->isEnabled());
    EXPECT_FALSE(window->modified());
    // Delete still asks nothing, and comes back.
    messages.shown.clear();
    remove(2);
    EXPECT_TRUE(messages.shown.isEmpty());
    window->undoCommand();
    // Undoing the deletion gives back the opened rows exactly, and the history returns to its
    // opened position, so the book is not modified.
    EXPECT_EQ(window->book().rows(), ExampleRows);
    EXPECT_FALSE(window->modified());
}

} // namespace
} // namespace velmora::accountbook::test
