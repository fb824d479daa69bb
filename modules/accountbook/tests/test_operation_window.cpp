// The deposit and withdrawal dialogs: their opening state, the amount as it becomes an operation
// text, the two checks in order with their messages and focus, the keys, the check box, and
// cancelling.
#include "RegionalText.h"
#include "Twips.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace velmora;
using namespace velmora::accountbook;
using namespace velmora::accountbook::test;

namespace {

// The refusal texts must match the dialog's messages exactly, since the checks below compare them
// with equality.
const QString InvalidDate = "La date entrée est invalide. Veuillez la corriger.";
const QString InvalidAmount = "Le montant entré est invalide. Veuillez le corriger.";

// Types text into a box key by key, as a user would.
void type(QWidget *box, const QString &text)
{
    // Each character goes in as its own key event rather than through setText, so the box's
    // per-key handling runs, such as the full stop becoming a comma.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The next widget that Tab can reach.
QWidget *nextTabStop(QWidget *widget)
{
    // Follows the focus chain until it meets a widget whose policy includes Tab focus, and stops
    // back at the start so the loop always ends even if no other widget accepts Tab.
    QWidget *next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

} // namespace

// The deposit and withdrawal dialogs, opened by the window.
using DialogTest = WindowTest;

TEST_F(DialogTest, OpensWithTodaysDateAndTheFocusInTheAmount)
{
    // Both dialogs must open the same way; only the title differs.
    for (bool deposit : {true, false}) {
        SCOPED_TRACE(deposit ? "deposit" : "withdrawal");
        run(deposit, [&](OperationWindow &d) {
            EXPECT_EQ(d.windowTitle(), deposit ? "Ajout..." : "Retrait...");
            EXPECT_EQ(d.size(), twipsSize(6225, 3600));
            EXPECT_TRUE(d.isModal());
            EXPECT_TRUE(d.cTodaysDate()->isChecked());
            EXPECT_FALSE(d.tDate()->isEnabled());
            EXPECT_EQ(d.tDate()->text(), shortDateText(QDate::currentDate()));
            EXPECT_EQ(d.tAmount()->text(), "");
            EXPECT_EQ(d.tDescription()->text(), "");
            EXPECT_EQ(d.focusWidget(), d.tAmount());
            EXPECT_EQ(d.tDate()->maxLength(), 10);
            EXPECT_EQ(d.tAmount()->maxLength(), 15);
            EXPECT_EQ(d.tDescription()->maxLength(), 55);
            // Neither button is default, so Enter inside a box is not taken by a button; the Enter
            // test below relies on this to move between boxes.
            for (QPushButton *b : {d.bOk(), d.bCancel()}) {
                EXPECT_FALSE(b->isDefault());
                EXPECT_FALSE(b->autoDefault());
            }
            // Tab order: bCancel, bOk, tDate, tAmount, tDescription, cTodaysDate.
            const QList<QWidget *> chain = {d.bCancel(), d.bOk(),          d.tDate(),
                                            d.tAmount(), d.tDescription(), d.cTodaysDate()};
            // The modulo wraps the last entry to the first, so the order is checked as a ring: Tab
            // from cTodaysDate must come back to bCancel.
            for (qsizetype i = 0; i < chain.size(); ++i)
                EXPECT_EQ(nextTabStop(chain[i]), chain[(i + 1) % chain.size()])
                    << chain[i]->objectName().toStdString();
        });
    }
}

// The two dialogs carry no window icon, though the program has one: neither the widget nor the
// window that the window manager gets holds any.
TEST_F(DialogTest, NoWindowIconThoughTheProgramHasOne)
{
    // The program icon is saved here and put back at the end so later tests see it unchanged. A
    // failing ASSERT inside the lambda leaves only the lambda, so the restore still runs.
    const QIcon before = QApplication::windowIcon();
    QPixmap programIcon(16, 16);
    programIcon.fill(Qt::darkBlue);
    QApplication::setWindowIcon(QIcon(programIcon));
    for (bool deposit : {true, false}) {
        SCOPED_TRACE(deposit ? "deposit" : "withdrawal");
        run(deposit, [&](OperationWindow &d) {
            // What the window manager is handed (_NET_WM_ICON under X11): no picture at any size.
            ASSERT_NE(d.windowHandle(), nullptr);
            // Both the widget's icon and the icon of its QWindow are checked. A null pixmap at
            // each size means no image is supplied at any size.
            for (const QIcon &icon : {d.windowIcon(), d.windowHandle()->icon()}) {
                EXPECT_TRUE(icon.availableSizes().isEmpty());
                for (int size : {16, 32, 48})
                    EXPECT_TRUE(icon.pixmap(size).isNull()) << size;
            }
            EXPECT_FALSE(window->windowIcon().isNull()) << "the book's own window keeps the program's";
        });
    }
    QApplication::setWindowIcon(before);
}

TEST_F(DialogTest, AmountBecomesTheOperationText)
{
    // The expected texts round a half to the even cent (12,345 to 12,34, 0,125 to 0,12, 0,375 to
    // 0,38). They also drop zero decimals (1500,00 to 1500), remove the grouping space, drop a
    // typed plus sign and add a leading zero.
    struct Case
    {
        bool deposit;
        QString typed;
        QString operation;
    } cases[] = {
        {true, "12,345", "+ 12,34"},
        {true, "0,125", "+ 0,12"},
        {true, "0,375", "+ 0,38"},
        {true, "1500,00", "+ 1500"},
        {true, "12.5", "+ 12,5"}, // the full stop comes out as the decimal
                                  // comma
        {true, "1 500,5", "+ 1500,5"},
        {true, "0", "+ 0"},
        {false, "25", "- 25"},
        {false, "-5", "- -5"},
        {true, "+7", "+ 7"},
        {true, ",5", "+ 0,5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A fresh window for each case keeps the book at exactly one row per case.
        window = makeWindow();
        run(c.deposit, [&](OperationWindow &d) {
            type(d.tAmount(), c.typed);
            d.okCommand();
        });
        ASSERT_EQ(window->book().count(), 1);
        EXPECT_EQ(window->book().row(0).operation, c.operation);
        EXPECT_EQ(window->book().row(0).date, shortDateText(QDate::currentDate()));
        // An empty description is stored as "Aucune".
        EXPECT_EQ(window->book().row(0).description, "Aucune");
        EXPECT_TRUE(window->modified());
        // The items are enabled once the book has a row; compare the empty book after cancelling,
        // where they stay disabled.
        EXPECT_TRUE(itemsEnabled());
        EXPECT_EQ(window->selectedRow(), 0);
    }
}

TEST_F(DialogTest, ChecksRefuseTheDateFirstThenTheAmount)
{
    // The date is checked before the amount, so when both are wrong only the date is reported
    // ("x", "y"). Accepted dates are stored exactly as typed, with no reformatting: "3.1.2005"
    // stays "3.1.2005".
    struct Case
    {
        const char *name;
        QString date; // typed with the check box cleared
        QString amount;
        QString message; // "" when accepted
    } cases[] = {
        {"empty date", "", "10", InvalidDate},
        {"day beyond the month", "31/02/2005", "10", InvalidDate},
        {"month beyond twelve", "12/13/2005", "10", InvalidDate},
        {"three-digit year", "03/01/205", "10", InvalidDate},
        {"mixed separators", "03/01-2005", "10", InvalidDate},
        {"words", "hier", "10", InvalidDate},
        {"both wrong: only the date is reported", "x", "y", InvalidDate},
        {"empty amount", "03/01/2005", "", InvalidAmount},
        {"letters", "03/01/2005", "12 euros", InvalidAmount},
        {"two separators", "03/01/2005", "1,2,3", InvalidAmount},
        {"badly grouped", "03/01/2005", "1 50", InvalidAmount},
        {"one-digit day and month", "3/1/2005", "10", ""},
        {"two-digit year", "03/01/05", "10", ""},
        {"dashes", "03-01-2005", "10", ""},
        {"dots", "3.1.2005", "10", ""},
        {"non-breaking space grouping", "03/01/2005", QString("1") + QChar(0x00A0) + "500", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window = makeWindow();
        // Clears the recorded messages so each case counts only its own.
        messages = {};
        bool stillOpen = false;
        QWidget *focus = nullptr;
        run(true, [&](OperationWindow &d) {
            // The box opens checked, so one click clears it and makes the date editable.
            d.cTodaysDate()->click();
            d.tDate()->setText(c.date);
            d.tAmount()->setText(c.amount);
            d.tDescription()->setText("ma description");
            d.okCommand();
            // Visibility and focus are captured while the dialog still exists so they can be
            // checked after run returns.
            stillOpen = d.isVisible();
            focus = d.focusWidget();
            if (!c.message.isEmpty()) {
                EXPECT_EQ(d.tDate()->text(), c.date) << "what was typed stays";
                // After a refusal, focus goes to the box that failed.
                EXPECT_EQ(focus, c.message == InvalidDate ? static_cast<QWidget *>(d.tDate()) : d.tAmount());
            }
        });
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_FALSE(stillOpen);
            ASSERT_EQ(window->book().count(), 1);
            EXPECT_EQ(window->book().row(0).date, c.date) << "stored as typed";
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, c.message);
        EXPECT_EQ(messages.shown[0].caption, "Ledgerly");
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
        EXPECT_TRUE(stillOpen);
        // A refused entry leaves the book empty and unmodified.
        EXPECT_EQ(window->book().count(), 0);
        EXPECT_FALSE(window->modified());
    }
}

TEST_F(DialogTest, EnterMovesOnAndConfirmsFromTheDescription)
{
    run(true, [&](OperationWindow &d) {
        d.cTodaysDate()->click();
        EXPECT_TRUE(d.tDate()->isEnabled());
        EXPECT_EQ(d.focusWidget(), d.tDate());
        type(d.tDate(), "05/01/2005");
        // Return in the date box moves the focus on without checking anything.
        QTest::keyClick(d.tDate(), Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), d.tAmount());
        type(d.tAmount(), "abc");
        // Keypad Enter in the amount box also only moves on, even though "abc" is not a valid
        // amount.
        QTest::keyClick(d.tAmount(), Qt::Key_Enter);
        EXPECT_EQ(d.focusWidget(), d.tDescription());
        QTest::keyClick(d.tDescription(), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << "Enter in the description runs the checks";
        // Return in the description runs the checks. The amount is refused, the dialog stays open,
        // and focus goes back to the amount box.
        EXPECT_EQ(d.focusWidget(), d.tAmount());
        d.tAmount()->clear();
        type(d.tAmount(), "40.25");
        // The full stop is turned into a comma as it is typed, not only when the operation is
        // built.
        EXPECT_EQ(d.tAmount()->text(), "40,25");
        QTest::keyClick(d.tAmount(), Qt::Key_Escape);
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible()) << "Escape does nothing";
        type(d.tDescription(), "Dépôt été");
        QTest::keyClick(d.tDescription(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(window->book().count(), 1);
    // The balance of a single deposit is its amount without the sign prefix.
    EXPECT_EQ(window->book().row(0), (OperationRow{"05/01/2005", "Dépôt été", "+ 40,25", "40,25"}));
    // The only message is the earlier refusal of "abc".
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(DialogTest, CheckBoxPutsTodaysDateBack)
{
    run(true, [&](OperationWindow &d) {
        d.cTodaysDate()->click();
        // Clearing the check box empties the date box instead of keeping today's date.
        EXPECT_EQ(d.tDate()->text(), "");
        type(d.tDate(), "01/01/1999");
        // Checking it again brings today's date back, disables the box and moves the focus to the
        // amount.
        d.cTodaysDate()->click();
        EXPECT_FALSE(d.tDate()->isEnabled());
        EXPECT_EQ(d.tDate()->text(), shortDateText(QDate::currentDate()));
        EXPECT_EQ(d.focusWidget(), d.tAmount());
        // Closes the dialog without entering anything.
        d.reject();
    });
}

TEST_F(DialogTest, DescriptionsAndPlacementInTheBook)
{
    enter(true, "05/01/2005", "10", "a");
    enter(true, "07/01/2005", "10", "b");
    // The withdrawal dated 01/01/2005 is earlier than both deposits, so it is placed first.
    // Running balances: -25, then -15, then -5.
    run(false, [&](OperationWindow &d) {
        d.cTodaysDate()->click();
        d.tDate()->setText("01/01/2005");
        d.tAmount()->setText("25");
        d.tDescription()->setText("   ");
        d.okCommand();
    });
    EXPECT_EQ(descriptions(), QStringList({"   ", "a", "b"}))
        << "blanks are stored unchanged, the row goes first";
    // The balance is written with a bare hyphen and no space, unlike the "- 25" operation text.
    EXPECT_EQ(window->book().row(2).balance, "-5");
    // The new row is selected wherever it lands.
    EXPECT_EQ(window->selectedRow(), 0);
    // With a date equal to row "b", the new row goes after the existing one, at index 3. Its empty
    // description becomes "Aucune".
    enter(false, "07/01/2005", "1", "");
    EXPECT_EQ(descriptions(), QStringList({"   ", "a", "b", "Aucune"}));
    EXPECT_EQ(window->selectedRow(), 3);
}

TEST_F(DialogTest, CancelAndClosingEnterNothing)
{
    for (const char *way : {"Annuler", "close box"}) {
        SCOPED_TRACE(way);
        window = makeWindow();
        run(true, [&](OperationWindow &d) {
            d.tAmount()->setText("12");
            d.tDescription()->setText("rien");
            // The text is compared through std::string because comparing two const char* values
            // would only compare pointers.
            if (std::string(way) == "Annuler")
                d.bCancel()->click();
            else
                d.close();
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(window->book().count(), 0);
        EXPECT_FALSE(window->modified());
        // With no row entered, the items that need a row stay disabled.
        EXPECT_FALSE(itemsEnabled());
    }
}
