// KeyFeeder: the split rules, the message of a copy-and-paste run and the clipboard after it (read
// back: a part the clipboard does not hold is never confirmed), the drag-and-drop run (copy drop,
// refused drop, closing and a new start while a part waits), and the window as a user sees it.
#include "EnterPressesButtons.h"
#include "DragDropRun.h"
#include "KeySplit.h"
#include "MainWindow.h"
#include "ScriptedDrags.h"
#include "ScriptedSeams.h"
#include "Twips.h"
#include "WidgetChecks.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

using namespace velmora;
using namespace velmora::keyfeeder;
using velmora::keyfeeder::test::PlayedDragSource;
using velmora::test::ScriptedClipboard;
using velmora::test::ScriptedMessageBoxes;

namespace {

// Each case splits the key at the separator that separatorOf picks for the option. Parts are kept
// exactly as they lie: empty parts at either end or between two separators remain, blanks are not
// trimmed and matching is case-sensitive. An empty key gives no part, even when the separator is
// empty too.
TEST(KeySplit, PartsOfAKey)
{
    const struct
    {
        const char *what;
        const char *key;
        SeparatorOption option;
        const char *other;
        QStringList parts;
    } cases[] = {
        {"three groups", "ABCDE-FGHIJ-KLMNO", SeparatorOption::Dash, "", {"ABCDE", "FGHIJ", "KLMNO"}},
        {"trailing blank", "ABC DEF ", SeparatorOption::Space, "", {"ABC", "DEF", ""}},
        {"leading separator", "-ABC", SeparatorOption::Dash, "", {"", "ABC"}},
        {"two separators in a row", "AB--CD", SeparatorOption::Dash, "", {"AB", "", "CD"}},
        {"separator alone", "-", SeparatorOption::Dash, "", {"", ""}},
        {"no separator in the key", "ABCDE", SeparatorOption::Dash, "", {"ABCDE"}},
        {"other separator empty", "AB-CD EF", SeparatorOption::Other, "", {"AB-CD EF"}},
        {"other separator", "AB/CD/EF", SeparatorOption::Other, "/", {"AB", "CD", "EF"}},
        {"exact case", "AxBXc", SeparatorOption::Other, "x", {"A", "BXc"}},
        {"accented separator", "aébéc", SeparatorOption::Other, "é", {"a", "b", "c"}},
        {"nothing trimmed", " ab-CD ", SeparatorOption::Dash, "", {" ab", "CD "}},
        {"dash kept with the blank separator", "AB-CD EF", SeparatorOption::Space, "", {"AB-CD", "EF"}},
        {"empty key", "", SeparatorOption::Dash, "", {}},
        {"empty key, empty separator", "", SeparatorOption::Other, "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The key and the Other text are decoded from UTF-8, so "é" acts as one character. With
        // Other and an empty field the separator is empty and the key comes back whole as its only
        // part, as "AB-CD EF" does.
        EXPECT_EQ(splitKey(QString::fromUtf8(c.key), separatorOf(c.option, QString::fromUtf8(c.other))), c.parts);
    }
    // Dash and Space ignore whatever the Other field holds: separatorOf gives "-" and " " even
    // with "x" typed there.
    EXPECT_EQ(separatorOf(SeparatorOption::Dash, "x"), "-");
    EXPECT_EQ(separatorOf(SeparatorOption::Space, "x"), " ");
}

// keepOneLine drops the text from the first line break up to the cursor, the end of what was
// inserted, and keeps what follows the cursor. For example, in "xxAB\r\nCDyy" with the cursor at
// 8, the break starts at 4, so "\r\nCD" goes, "yy" stays and the cursor moves to 4. When the break
// lies after the cursor, the break and everything after it go, and the cursor ends after the kept
// text.
TEST(KeySplit, KeyFieldKeepsOneLine)
{
    const struct
    {
        const char *what;
        const char *text; // the field's text after the edit
        int cursor;       // the end of what was inserted
        const char *kept;
        int keptCursor;
    } cases[] = {
        {"no line break", "AB-CD", 5, "AB-CD", 5},
        {"copied with its line end", "AB-CD\r\n", 7, "AB-CD", 5},
        {"unix line end", "AB-CD\n", 6, "AB-CD", 5},
        {"several lines pasted", "AB-CD\r\nEF-GH\r\n", 14, "AB-CD", 5},
        {"old mac line end", "AB-CD\rEF", 8, "AB-CD", 5},
        {"pasted in the middle", "xxAB\r\nCDyy", 8, "xxAByy", 4},
        {"line end pasted at the start", "\nABC", 1, "ABC", 0},
        {"line break after the cursor", "AB\nCD", 1, "AB", 2},
        {"blank kept before the line end", "AB CD \n", 7, "AB CD ", 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // keepOneLine updates the cursor through its reference, so the copy is checked after the
        // call.
        int cursor = c.cursor;
        EXPECT_EQ(keepOneLine(QString::fromUtf8(c.text), cursor), QString::fromUtf8(c.kept));
        EXPECT_EQ(cursor, c.keptCursor);
    }
}

TEST(KeySplit, ClipboardMessage)
{
    // The part sits between two blank lines made of Windows line ends, before the request to paste
    // and click "Ok".
    EXPECT_EQ(clipboardMessage("FGHIJ"),
              "La partie de la clé suivante a été placée dans le presse-papiers : \r\n\r\nFGHIJ\r\n\r\n"
              "Veuillez la coller dans le champ d'enregistrement adéquat de votre logiciel et cliquer sur "
              "\"Ok\" pour continuer.");
    // An empty part still gets its message: the four line ends simply run together around nothing.
    EXPECT_TRUE(clipboardMessage("").contains(" : \r\n\r\n\r\n\r\nVeuillez"));
}

// The run as a plain state machine: each step is an event, then the part on offer ("" when idle).
TEST(DragDropRun, EventSequences)
{
    // StaleCopyDrop takes a ticket, starts a fresh run and only then ends the drag with a copy.
    // This is the drag of an earlier run, which must not move the new run on.
    enum Event { CopyDrop, Refused, Close, Restart, Stop, StaleCopyDrop };
    const struct
    {
        const char *what;
        QStringList parts;
        QList<Event> events;
        QStringList offered; // after start, then after each event
    } cases[] = {
        {"copy drops walk through the parts", {"A", "B", "C"}, {CopyDrop, CopyDrop, CopyDrop}, {"A", "B", "C", ""}},
        {"refused drop keeps the part", {"A", "B"}, {Refused, CopyDrop, Refused, CopyDrop}, {"A", "A", "B", "B", ""}},
        {"closing ends the run", {"A", "B"}, {Close, CopyDrop}, {"A", "", ""}},
        {"new start replaces the run", {"A", "B"}, {CopyDrop, Restart, CopyDrop}, {"A", "B", "A", "B"}},
        {"stop ends the run", {"A", "B"}, {Stop, CopyDrop}, {"A", "", ""}},
        {"drag of an earlier run", {"A", "B"}, {StaleCopyDrop, CopyDrop}, {"A", "A", "B"}},
        {"empty last part is offered", {"A", ""}, {CopyDrop, Refused, CopyDrop}, {"A", "", "", ""}},
        {"no part", {}, {CopyDrop}, {"", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DragDropRun run;
        run.start(c.parts);
        // The offered list starts with the part on offer right after start and then gains one
        // entry per event, so it always has one entry more than the events.
        QStringList offered{run.partOnOffer()};
        QList<bool> waiting{run.isWaiting()};
        for (Event event : c.events) {
            switch (event) {
            case CopyDrop:
                // dragStarted hands out a ticket that dragEnded takes back. A completed copy drop
                // moves to the next part, and a refused drop leaves the part on offer. For
                // example, with {"A","B"} the events refused, copy, refused, copy offer A, A, B, B
                // and then nothing.
                run.dragEnded(run.dragStarted(), true);
                break;
            case Refused:
                run.dragEnded(run.dragStarted(), false);
                break;
            case Close:
                // Both close and stop end the run, so a later copy drop finds nothing to move on
                // from and the run stays idle.
                run.close();
                break;
            case Restart:
                run.start(c.parts);
                break;
            case Stop:
                run.stop();
                break;
            case StaleCopyDrop: {
                const DragDropRun::Ticket ticket = run.dragStarted();
                // The restart comes after the ticket was taken, so the copy drop ending this drag
                // belongs to the replaced run and the new run still offers "A".
                run.start(c.parts);
                run.dragEnded(ticket, true);
                break;
            }
            }
            offered.append(run.partOnOffer());
        }
        EXPECT_EQ(offered, c.offered);
    }
    // The closing flag holds until the next run starts.
    DragDropRun run;
    run.start({"A"});
    run.close();
    EXPECT_TRUE(run.isClosing());
    // close also ends the wait, the same as stop does.
    EXPECT_FALSE(run.isWaiting());
    run.start({"A"});
    EXPECT_FALSE(run.isClosing());
    EXPECT_TRUE(run.isWaiting());
    // An empty part waits like any other.
    run.start({""});
    EXPECT_TRUE(run.isWaiting());
    EXPECT_EQ(run.partIndex(), 0);
}

// Builds the window on scripted seams: the message boxes record each box and answer from a script,
// the clipboard counts sets and clears, and the drags play a script of drops. The seams are
// declared before the window, so they already exist when it takes references to them, and they are
// destroyed after it.
struct KeyFeederFixture
{
    ScriptedMessageBoxes messages;
    ScriptedClipboard clipboard;
    PlayedDragSource drags;
    MainWindow window{{messages, clipboard, drags}};

    // The window is shown, so the checks on isVisible after a close and on where the focus starts
    // have a real window to test.
    KeyFeederFixture() { window.show(); }

    // The separator stays at its default, the dash, unless a test clicks another option.
    void dragMode(const QString &key)
    {
        window.tKey()->setText(key);
        window.obDragAndDrop()->setChecked(true);
    }
    // The played drag source returns at once, so a press and release is one whole drag with its
    // scripted outcome.
    void pressLabel(Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(window.lKeyPartToDragAndDrop(), button);
        QTest::mouseRelease(window.lKeyPartToDragAndDrop(), button);
    }
    // The part on offer, which a screen reader reads as the label's name.
    QString offered() const
    {
        // The check against the accessible name runs only when the label has text. An empty label
        // comes back as "" unchecked, which is also what an idle run shows.
        QLabel *label = window.lKeyPartToDragAndDrop();
        if (!label->text().isEmpty()) {
            EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), label->text());
        }
        return label->text();
    }
    bool labelEnabled() const { return window.lKeyPartToDragAndDrop()->isEnabled(); }
};

TEST(KeyFeederWindow, DesignedControlsAndStartState)
{
    // The manual takes three lines of the suite font: its frame is one line taller than designed,
    // and what lies below it moves down by as much; "&Copier/Coller" is as wide as its sibling.
    const int G = 105;
    KeyFeederFixture f;
    MainWindow &w = f.window;
    EXPECT_EQ(w.objectName(), "MainWindow");
    EXPECT_EQ(w.windowTitle(), "KeyFeeder");
    // The window's designed size in twips, with the height grown by G.
    EXPECT_EQ(w.size(), twipsSize(6225, 4545 + G));
    // Neither minimize nor maximize is offered in the title bar.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);

    // Places are relative to each control's parent. obDash at 0,0 sits at the origin of its option
    // panel, and lManual sits at 120,240 inside fManual.
    const struct
    {
        const char *name;
        const char *caption;
        QRect place;
    } controls[] = {
        {"iHeader", "", twipsRect(0, 0, 6225, 1125)},
        {"fManual", "&Mode d'emploi", twipsRect(120, 1200, 6015, 735 + G)},
        {"lManual",
         "Collez la clé de votre logiciel dans le champ \"Clé\", puis sélectionnez le séparateur et le mode de "
         "travail. Ensuite, cliquez sur \"Démarrer\" pour commencer.",
         twipsRect(120, 240, 5775, 495 + G)},
        {"fKey", "&Clé", twipsRect(120, 2040 + G, 6015, 615)},
        {"obDash", "\"-\"", twipsRect(0, 0, 495, 255)},
        {"obSpace", "\" \"", twipsRect(0, 250, 495, 255)},
        {"obOther", "Autre :", twipsRect(0, 510, 800, 255)},
        {"tSeparator", "", twipsRect(840, 480, 255, 285)},
        {"fKeyPartToDragAndDropText", "&Partie de la clé à glisser/déposer", twipsRect(3510, 3240 + G, 2625, 615)},
        {"iSeparator", "", twipsRect(-45, 3960 + G, 6315, 30)},
        {"Start", "&Démarrer", twipsRect(3600, 4080 + G, 1230, 345)},
        {"bClose", "&Fermer", twipsRect(4920, 4080 + G, 1215, 345)},
    };
    for (const auto &c : controls) {
        SCOPED_TRACE(c.name);
        auto *widget = w.findChild<QWidget *>(c.name);
        ASSERT_NE(widget, nullptr);
        QString caption;
        // The caption is read according to the widget's kind. A label or button gives its text, a
        // group box gives its title and a field gives its text, so tSeparator's "" means the field
        // starts empty. Any other kind keeps an empty caption.
        if (auto *label = qobject_cast<QLabel *>(widget))
            caption = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            caption = button->text();
        else if (auto *box = qobject_cast<QGroupBox *>(widget))
            caption = box->title();
        else if (auto *field = qobject_cast<QLineEdit *>(widget))
            caption = field->text();
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(widget->geometry(), c.place);
    }
    // The key field, the working modes and the part on offer keep their designed left and width, and
    // sit inside their frames' borders, as the style draws them, rather than on them.
    for (QWidget *widget : {static_cast<QWidget *>(w.tKey()), w.obCopyAndPaste()->parentWidget(),
                            w.obDash()->parentWidget(), static_cast<QWidget *>(w.lKeyPartToDragAndDrop())}) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_EQ(widget->x(), twips(120));
    }
    // Frames too low for their option buttons as the style draws them grow upwards, by a few pixels.
    for (const auto &[name, caption, designed] :
         {std::tuple{"fSeparator", "&Séparateur", twipsRect(120, 2760 + G, 1335, 1095)},
          std::tuple{"fWorkingMode", "&Mode de travail", twipsRect(1560, 3120 + G, 1845, 735)}}) {
        SCOPED_TRACE(name);
        auto *frame = w.findChild<QGroupBox *>(name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->title(), QString::fromUtf8(caption));
        EXPECT_EQ(frame->x(), designed.x());
        EXPECT_EQ(frame->width(), designed.width());
        EXPECT_EQ(frame->geometry().bottom(), designed.bottom());
        EXPECT_LE(frame->y(), designed.y());
        EXPECT_GE(frame->y(), designed.y() - twips(120));
    }
    EXPECT_EQ(w.tKey()->size(), twipsSize(5775, 285));
    EXPECT_EQ(w.lKeyPartToDragAndDrop()->size(), twipsSize(2385, 255));
    // The copy-and-paste option sits at its panel's origin, and drag and drop lies wholly below
    // it, so the two never overlap.
    EXPECT_EQ(w.obCopyAndPaste()->pos(), QPoint(0, 0));
    EXPECT_LT(w.obCopyAndPaste()->geometry().bottom(), w.obDragAndDrop()->y());
    EXPECT_EQ(velmora::test::controlsOnTheirFrameBorder(&w), QStringList());
    EXPECT_EQ(w.obDash()->parentWidget()->objectName(), "pSeparator");
    EXPECT_EQ(w.obDragAndDrop()->parentWidget()->objectName(), "pWorkingMode");
    EXPECT_EQ(w.lKeyPartToDragAndDrop()->parentWidget()->objectName(), "fKeyPartToDragAndDropText");
    // Start state: dash and copy-and-paste are checked, the one-character separator field is
    // disabled, and the label is disabled but framed. The focus is on the key field, ready for a
    // paste.
    EXPECT_TRUE(w.obDash()->isChecked());
    EXPECT_TRUE(w.obCopyAndPaste()->isChecked());
    EXPECT_FALSE(w.tSeparator()->isEnabled());
    EXPECT_EQ(w.tSeparator()->maxLength(), 1);
    EXPECT_FALSE(f.labelEnabled());
    EXPECT_NE(w.lKeyPartToDragAndDrop()->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(w.focusWidget(), w.tKey());
}

// Only Other enables the separator field, and separatorOption follows whichever button was clicked
// last.
TEST(KeyFeederWindow, SeparatorOptionsEnableTheOtherField)
{
    KeyFeederFixture f;
    MainWindow &w = f.window;
    QTest::mouseClick(w.obOther(), Qt::LeftButton);
    EXPECT_TRUE(w.tSeparator()->isEnabled());
    // maxLength 1 keeps the first typed character only, so "/x" leaves "/".
    QTest::keyClicks(w.tSeparator(), "/x");
    EXPECT_EQ(w.tSeparator()->text(), "/") << "one character at most";
    EXPECT_EQ(w.separatorOption(), SeparatorOption::Other);
    QTest::mouseClick(w.obSpace(), Qt::LeftButton);
    EXPECT_FALSE(w.tSeparator()->isEnabled());
    EXPECT_EQ(w.tSeparator()->text(), "/") << "its text stays while disabled";
    EXPECT_EQ(w.separatorOption(), SeparatorOption::Space);
    QTest::mouseClick(w.obOther(), Qt::LeftButton);
    // Going through Other and then to Dash disables the field again.
    QTest::mouseClick(w.obDash(), Qt::LeftButton);
    EXPECT_FALSE(w.tSeparator()->isEnabled());
    EXPECT_EQ(w.separatorOption(), SeparatorOption::Dash);
}

// Each part gets one information box with Ok alone. onShow records what the clipboard holds while
// each box is up, and that must be the box's own part.
TEST(KeyFeederWindow, CopyAndPasteRunOneBoxPerPartLastPartStaysOnTheClipboard)
{
    const struct
    {
        const char *what;
        const char *key;
        const char *option; // the separator option to click
        QStringList parts;
    } cases[] = {
        {"three groups", "AAAAA-BBBBB-CCCCC", "obDash", {"AAAAA", "BBBBB", "CCCCC"}},
        {"trailing blank gives an empty last part", "AAA BBB ", "obSpace", {"AAA", "BBB", ""}},
        {"empty other separator: the whole key", "AB-CD", "obOther", {"AB-CD"}},
        {"empty key: no box", "", "obDash", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        KeyFeederFixture f;
        // The clipboard starts with "avant", so a run with no part can be seen to leave it
        // untouched.
        f.clipboard.text = "avant";
        f.window.tKey()->setText(QString::fromUtf8(c.key));
        QTest::mouseClick(f.window.findChild<QRadioButton *>(c.option), Qt::LeftButton);
        QStringList onClipboardAtEachBox;
        f.messages.onShow = [&](const MessageRequest &) { onClipboardAtEachBox.append(f.clipboard.text); };
        QTest::mouseClick(f.window.start(), Qt::LeftButton);

        // An empty key shows no box and makes no set or clear, so the counts below are 0.
        ASSERT_EQ(f.messages.shown.size(), c.parts.size());
        for (qsizetype i = 0; i < c.parts.size(); ++i) {
            const MessageRequest &box = f.messages.shown[i];
            EXPECT_EQ(box.text, clipboardMessage(c.parts[i]));
            EXPECT_EQ(box.caption, "KeyFeeder");
            EXPECT_EQ(box.icon, MessageIcon::Information);
            EXPECT_EQ(box.buttons, MessageButtons::Ok);
        }
        EXPECT_EQ(onClipboardAtEachBox, c.parts);
        EXPECT_EQ(f.clipboard.sets, c.parts.size()) << "each part is put on the clipboard once";
        EXPECT_EQ(f.clipboard.clears, c.parts.size()) << "the clipboard is cleared before each part";
        // After the run the last part stays on the clipboard. With no part, "avant" remains.
        EXPECT_EQ(f.clipboard.text, c.parts.isEmpty() ? QString("avant") : c.parts.last());
        // A copy-and-paste run never enables the label and never starts a drag.
        EXPECT_FALSE(f.labelEnabled());
        EXPECT_TRUE(f.drags.dragged.isEmpty());
    }
}

// The clipboard is read back after each copy: a part it does not hold is never confirmed. The
// error box offers to try again ("Ok") or to end the run ("Annuler").
TEST(KeyFeederWindow, CopyAndPasteRunSaysWhenTheClipboardDoesNotHoldThePart)
{
    enum Box { Confirmed, Failed };
    const struct
    {
        const char *what;
        int refusals;  // how many times the clipboard refuses "BBBBB" (-1: always)
        bool loses;    // the clipboard loses every text
        QList<MessageAnswer> answers;
        QList<QPair<Box, QString>> boxes;
        QString heldAtTheEnd;
    } cases[] = {
        {"refused, the user ends the run", -1, false, {MessageAnswer::Ok, MessageAnswer::Cancel},
         {{Confirmed, "AAAAA"}, {Failed, "BBBBB"}}, "AAAAA"},
        {"refused once, trying again succeeds", 1, false, {},
         {{Confirmed, "AAAAA"}, {Failed, "BBBBB"}, {Confirmed, "BBBBB"}, {Confirmed, "CCCCC"}}, "CCCCC"},
        {"refused twice, then ended", -1, false, {MessageAnswer::Ok, MessageAnswer::Ok, MessageAnswer::Cancel},
         {{Confirmed, "AAAAA"}, {Failed, "BBBBB"}, {Failed, "BBBBB"}}, "AAAAA"},
        {"every text lost: no part is confirmed", 0, true, {MessageAnswer::Cancel}, {{Failed, "AAAAA"}}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        KeyFeederFixture f;
        // The count is copied, because the refusal rule counts it down per case.
        int refusals = c.refusals;
        // While "BBBBB" is refused, the clipboard keeps the former part: the clear is refused too.
        f.clipboard.refuses = [&](const QString &text) {
            if (refusals == 0)
                return false;
            if (text.isEmpty())
                return f.clipboard.text == "AAAAA";
            if (text != "BBBBB")
                return false;
            if (refusals > 0)
                --refusals;
            return true;
        };
        f.clipboard.loses = c.loses;
        f.messages.answers = c.answers;
        f.window.tKey()->setText("AAAAA-BBBBB-CCCCC");
        QTest::mouseClick(f.window.start(), Qt::LeftButton);

        // A confirmed part shows an information box with Ok. A failed copy shows an error box with
        // Ok and Annuler, with Ok as its default button.
        ASSERT_EQ(f.messages.shown.size(), c.boxes.size());
        for (qsizetype i = 0; i < c.boxes.size(); ++i) {
            SCOPED_TRACE(i);
            const MessageRequest &box = f.messages.shown[i];
            EXPECT_EQ(box.caption, "KeyFeeder");
            if (c.boxes[i].first == Confirmed) {
                EXPECT_EQ(box.text, clipboardMessage(c.boxes[i].second));
                EXPECT_EQ(box.icon, MessageIcon::Information);
                EXPECT_EQ(box.buttons, MessageButtons::Ok);
            } else {
                EXPECT_EQ(box.text, clipboardFailureMessage(c.boxes[i].second));
                EXPECT_EQ(box.icon, MessageIcon::Error);
                EXPECT_EQ(box.buttons, MessageButtons::OkCancel);
                EXPECT_EQ(box.defaultButton, MessageAnswer::Ok);
            }
        }
        // What the clipboard ends up holding: "AAAAA" when "BBBBB" is refused and the run ends,
        // and "" when every text is lost.
        EXPECT_EQ(f.clipboard.heldText(), c.heldAtTheEnd);
    }
    EXPECT_EQ(clipboardFailureMessage("BBBBB"),
              "La partie de la clé suivante n'a pas pu être placée dans le presse-papiers : \r\n\r\nBBBBB\r\n\r\n"
              "Cliquez sur \"Ok\" pour réessayer ou sur \"Annuler\" pour arrêter.");
    {
        SCOPED_TRACE("closing the window while the error box is open ends the run");
        KeyFeederFixture f;
        f.clipboard.loses = true;
        f.window.tKey()->setText("AAAAA-BBBBB");
        // The window closes while the first error box is up. The run then ends without a second
        // try, even though no answer says Annuler.
        f.messages.onShow = [&](const MessageRequest &) { f.window.close(); };
        QTest::mouseClick(f.window.start(), Qt::LeftButton);
        ASSERT_EQ(f.messages.shown.size(), 1);
        EXPECT_EQ(f.messages.shown[0].text, clipboardFailureMessage("AAAAA"));
        EXPECT_EQ(f.clipboard.sets, 1) << "no further try once the window closes";
    }
}

TEST(KeyFeederWindow, EnterPressesTheButtonThatHasTheFocus)
{
    EnterPressesButtons::install(); // as every program does at start
    // With the key "AB-CD", each key ends the run in the field with no box, shows two boxes on
    // Démarrer, and closes the window on Fermer.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        SCOPED_TRACE(key);
        KeyFeederFixture f;
        f.window.tKey()->setText("AB-CD");
        QTest::keyClick(f.window.tKey(), Qt::Key(key));
        EXPECT_TRUE(f.messages.shown.isEmpty()) << "Enter in the key field starts nothing";
        f.window.start()->setFocus();
        QTest::keyClick(f.window.start(), Qt::Key(key));
        EXPECT_EQ(f.messages.shown.size(), 2);
        f.window.bClose()->setFocus();
        QTest::keyClick(f.window.bClose(), Qt::Key(key));
        EXPECT_FALSE(f.window.isVisible());
    }
}

TEST(KeyFeederWindow, KeyPastedWithItsLineEndGivesPartsWithoutLineBreaks)
{
    KeyFeederFixture f;
    // The line end pasted after the key is dropped as it is inserted.
    f.window.tKey()->insert(QStringLiteral("AAAAA-BBBBB-CCCCC\r\n"));
    EXPECT_EQ(f.window.tKey()->text(), "AAAAA-BBBBB-CCCCC") << "the key field is one line";
    f.window.tKey()->setCursorPosition(5);
    // Inserted at position 5, "\r\nZZ" makes "AAAAA\r\nZZ-BBBBB-CCCCC" with the cursor at 9. The
    // break at 5 and the "ZZ" after it up to the cursor are dropped, so the key is back as it was.
    f.window.tKey()->insert(QStringLiteral("\r\nZZ"));
    EXPECT_EQ(f.window.tKey()->text(), "AAAAA-BBBBB-CCCCC");
    QTest::mouseClick(f.window.start(), Qt::LeftButton);
    ASSERT_EQ(f.messages.shown.size(), 3);
    EXPECT_EQ(f.messages.shown[2].text, clipboardMessage("CCCCC"));
    EXPECT_EQ(f.clipboard.text, "CCCCC") << "the last part carries no line end";
}

TEST(KeyFeederWindow, DragRunMovesOnOnlyAfterACopyDrop)
{
    KeyFeederFixture f;
    f.dragMode("AAAAA-BBBBB-CCCCC");
    // Drops in order: copy, refused, refused, copy, copy. The two refusals keep "BBBBB" on offer
    // across three drags.
    f.drags.drops = {{true, {}}, {false, {}}, {false, {}}, {true, {}}, {true, {}}};
    QTest::mouseClick(f.window.start(), Qt::LeftButton);
    // The click has returned: the run waits without holding the event loop.
    EXPECT_TRUE(f.window.run().isWaiting());
    EXPECT_EQ(f.offered(), "AAAAA");
    EXPECT_TRUE(f.labelEnabled());

    // The right button is pressed while a part waits, yet nothing is dragged.
    f.pressLabel(Qt::RightButton);
    EXPECT_TRUE(f.drags.dragged.isEmpty()) << "only the left button drags";

    QStringList offered;
    for (int i = 0; i < 5; ++i) {
        f.pressLabel();
        offered.append(f.offered());
    }
    EXPECT_EQ(f.drags.dragged, QStringList({"AAAAA", "BBBBB", "BBBBB", "BBBBB", "CCCCC"}));
    EXPECT_EQ(offered, QStringList({"BBBBB", "BBBBB", "BBBBB", "CCCCC", ""}));
    // Once the last part is dropped, the run is idle and the label is disabled. A drag run shows
    // no box and never clears the clipboard.
    EXPECT_FALSE(f.labelEnabled());
    EXPECT_FALSE(f.window.run().isWaiting());

    f.pressLabel();
    EXPECT_EQ(f.drags.dragged.size(), 5) << "a disabled label does not drag";
    EXPECT_TRUE(f.messages.shown.isEmpty());
    EXPECT_EQ(f.clipboard.clears, 0);
}

TEST(KeyFeederWindow, DragRunEdgeParts)
{
    {
        SCOPED_TRACE("empty key: the label stays empty and disabled at once");
        KeyFeederFixture f;
        // With no part, the run ends as soon as it starts.
        f.dragMode("");
        QTest::mouseClick(f.window.start(), Qt::LeftButton);
        EXPECT_EQ(f.offered(), "");
        EXPECT_FALSE(f.labelEnabled());
    }
    {
        SCOPED_TRACE("an empty last part is offered like the others");
        KeyFeederFixture f;
        // With the blank separator, "AB " gives "AB" and an empty last part, which enables the
        // label and is dragged like any other.
        f.dragMode("AB ");
        QTest::mouseClick(f.window.obSpace(), Qt::LeftButton);
        f.drags.drops = {{true, {}}, {true, {}}};
        QTest::mouseClick(f.window.start(), Qt::LeftButton);
        f.pressLabel();
        EXPECT_EQ(f.offered(), "");
        EXPECT_TRUE(f.labelEnabled());
        f.pressLabel();
        EXPECT_EQ(f.drags.dragged, QStringList({"AB", ""}));
        EXPECT_FALSE(f.labelEnabled());
    }
    {
        SCOPED_TRACE("a part is shown as typed, markup and ampersands included");
        KeyFeederFixture f;
        f.dragMode("<b>A&B</b>");
        QTest::mouseClick(f.window.start(), Qt::LeftButton);
        EXPECT_EQ(f.offered(), "<b>A&B</b>");
        // Plain text format shows "<b>" and "&" as typed rather than as markup or a mnemonic.
        EXPECT_EQ(f.window.lKeyPartToDragAndDrop()->textFormat(), Qt::PlainText);
    }
}

TEST(KeyFeederWindow, ClosingWhileAPartWaitsEndsTheRunWithoutAWord)
{
    {
        SCOPED_TRACE("close box while waiting");
        KeyFeederFixture f;
        f.dragMode("AAA-BBB");
        QTest::mouseClick(f.window.start(), Qt::LeftButton);
        ASSERT_TRUE(f.window.run().isWaiting());
        // Fermer closes the window, which ends the waiting run and marks it as closing. No box
        // asks for anything.
        QTest::mouseClick(f.window.bClose(), Qt::LeftButton);
        EXPECT_FALSE(f.window.isVisible());
        EXPECT_FALSE(f.window.run().isWaiting());
        EXPECT_TRUE(f.window.run().isClosing());
        EXPECT_TRUE(f.messages.shown.isEmpty());
    }
    {
        SCOPED_TRACE("window closed while a drag is in the air, then the drop completes");
        KeyFeederFixture f;
        f.dragMode("AAA-BBB");
        // The drag's callback closes the window while the part is out. The copy drop that then
        // completes neither moves the run on nor shows anything.
        f.drags.drops = {{true, [&] { f.window.close(); }}};
        QTest::mouseClick(f.window.start(), Qt::LeftButton);
        f.pressLabel();
        EXPECT_FALSE(f.window.isVisible());
        EXPECT_FALSE(f.window.run().isWaiting());
        EXPECT_EQ(f.drags.dragged, QStringList({"AAA"}));
        EXPECT_TRUE(f.messages.shown.isEmpty());
    }
    {
        SCOPED_TRACE("closing during a copy-and-paste run shows no further box");
        KeyFeederFixture f;
        f.window.tKey()->setText("AAA-BBB-CCC");
        // The first box closes the window, so "AAA" stays on the clipboard and no further part is
        // copied.
        f.messages.onShow = [&](const MessageRequest &) { f.window.close(); };
        QTest::mouseClick(f.window.start(), Qt::LeftButton);
        EXPECT_EQ(f.messages.shown.size(), 1);
        EXPECT_EQ(f.clipboard.text, "AAA");
    }
}

TEST(KeyFeederWindow, StartWhileAPartWaitsReplacesTheRun)
{
    {
        SCOPED_TRACE("a new drag run starts over");
        KeyFeederFixture f;
        f.dragMode("AAA-BBB-CCC");
        f.drags.drops = {{true, {}}};
        QTest::mouseClick(f.window.start(), Qt::LeftButton);
        f.pressLabel();
        EXPECT_EQ(f.offered(), "BBB");
        // The key is changed and Démarrer clicked while "BBB" waits. The new run starts from "XX",
        // and after "YY" the first run's parts are not offered again.
        f.window.tKey()->setText("XX-YY");
        QTest::mouseClick(f.window.start(), Qt::LeftButton);
        EXPECT_EQ(f.offered(), "XX");
        f.drags.drops = {{true, {}}, {true, {}}};
        f.pressLabel();
        f.pressLabel();
        EXPECT_EQ(f.drags.dragged, QStringList({"AAA", "XX", "YY"}));
        EXPECT_FALSE(f.labelEnabled()) << "the first run does not resume once the second ends";
    }
    {
        SCOPED_TRACE("start clicked while a drag is in the air: the old drag's drop does not count");
        KeyFeederFixture f;
        f.dragMode("AAA-BBB");
        // Clicking Démarrer during the drag starts a new run. The old drag's copy drop carries the
        // earlier ticket and is ignored, so "AAA" stays on offer and the label stays enabled.
        f.drags.drops = {{true, [&] { f.window.start()->click(); }}};
        QTest::mouseClick(f.window.start(), Qt::LeftButton);
        f.pressLabel();
        EXPECT_EQ(f.offered(), "AAA");
        EXPECT_TRUE(f.labelEnabled());
    }
    {
        SCOPED_TRACE("a copy-and-paste run ends the waiting drag run");
        KeyFeederFixture f;
        f.dragMode("AAA-BBB");
        QTest::mouseClick(f.window.start(), Qt::LeftButton);
        // Switching to copy-and-paste and starting ends the waiting drag run before the first box,
        // so the label is already disabled while the boxes are up.
        QTest::mouseClick(f.window.obCopyAndPaste(), Qt::LeftButton);
        bool labelDuringBox = true;
        f.messages.onShow = [&](const MessageRequest &) { labelDuringBox = f.labelEnabled(); };
        QTest::mouseClick(f.window.start(), Qt::LeftButton);
        EXPECT_EQ(f.messages.shown.size(), 2);
        EXPECT_FALSE(labelDuringBox);
        EXPECT_EQ(f.offered(), "");
        EXPECT_FALSE(f.window.run().isWaiting());
    }
}

TEST(KeyFeederWindow, RenderedWithEveryCaptionWhole)
{
    // For each desktop font, the window is checked at start and again during a five-part drag run:
    // no caption is cut off, accessible names match captions, no control sits on a frame border,
    // and the window fits the font's screen.
    for (const velmora::test::DesktopFont &font : velmora::test::desktopFonts()) {
        SCOPED_TRACE(font.name());
        const velmora::test::DesktopFontScope scope(font);
        KeyFeederFixture f;
        // A short wait lets pending events be processed before the screenshot and the checks.
        QTest::qWait(20);
        velmora::test::saveScreenshot(&f.window, velmora::test::screenshotName("keyfeeder", font));
        EXPECT_TRUE(velmora::test::captionsCutOff(&f.window).isEmpty())
            << velmora::test::captionsCutOff(&f.window).join(", ").toStdString();
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(&f.window), QStringList());

        f.dragMode("ABCDE-FGHIJ-KLMNO-PQRST-UVWXY");
        QTest::mouseClick(f.window.obOther(), Qt::LeftButton);
        // Other with "-" typed splits like Dash, but through the Other field, so the enabled
        // separator field is rendered too.
        QTest::keyClicks(f.window.tSeparator(), "-");
        QTest::mouseClick(f.window.start(), Qt::LeftButton);
        QTest::qWait(20);
        velmora::test::saveScreenshot(&f.window, velmora::test::screenshotName("keyfeeder-drag", font));
        EXPECT_TRUE(velmora::test::captionsCutOff(&f.window).isEmpty())
            << velmora::test::captionsCutOff(&f.window).join(", ").toStdString();
        EXPECT_EQ(velmora::test::controlsOnTheirFrameBorder(&f.window), QStringList());
        EXPECT_EQ(velmora::test::windowNotFitting(&f.window, font.screen), QString());
    }
}

} // namespace
