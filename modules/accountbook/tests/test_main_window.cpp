// Ledgerly's main window: its layout and menus, the file commands through the states of a book
// (new, named, changed), the save question and its answers, failed saves and reads, deletion,
// printing, and what the user sees.
#include "AccountBookFile.h"
#include "ImportWindow.h"
#include "Twips.h"
#include "WidgetChecks.h"
#include "WindowFixture.h"

#include <QHeaderView>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace velmora;
using namespace velmora::accountbook;
using namespace velmora::accountbook::test;

namespace {

// Every save question in SaveQuestionBeforeABookIsDiscarded is compared with this text, along with
// its caption and its Yes/No/Cancel buttons, so a wording change must be made here too.
const QString SaveQuestion =
    "Voulez-vous enregistrer les modifications apportées au carnet de compte en cours d'édition ?";

} // namespace

// A freshly made fixture window has no name, no path, no changes and disabled items. Its sizes are
// given in twips and turned into pixels by twips, twipsSize and twipsRect, so the expectations
// follow whatever scale those helpers apply.
TEST_F(WindowTest, StartsEmptyAndUnnamedWithItsDesignedLayout)
{
    EXPECT_EQ(window->windowTitle(), "Ledgerly");
    EXPECT_EQ(window->client()->size(), twipsSize(9510, 6540));
    EXPECT_TRUE(window->bookTitle().isEmpty());
    EXPECT_TRUE(window->bookPath().isEmpty());
    EXPECT_FALSE(window->modified());
    EXPECT_FALSE(itemsEnabled());
    EXPECT_EQ(window->listView()->geometry(), twipsRect(120, 1200, 9255, 4695));
    const QHeaderView *header = window->listView()->header();
    // Each column is a fraction of the list's 9255-twip width. For example, Description is 0.4 ×
    // 9255 = 3702 twips. The four fractions add up to 0.85, and only these four sections are
    // checked.
    const double fractions[] = {0.1, 0.4, 0.15, 0.2};
    const QStringList captions = {"Date", "Description", "Opération", "Solde"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(header->sectionSize(c), twips(9255 * fractions[c]));
        // Captions come from the book model's horizontal header data, not from the view, so the
        // model is what names the columns.
        EXPECT_EQ(window->book().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]);
    }

    // One row per menu item: the object name used to look up the action, the expected caption in
    // UTF-8 (several hold accented letters) and the expected shortcut. An empty QKeySequence means
    // the item must have no shortcut at all.
    struct Item
    {
        const char *name;
        const char *caption;
        QKeySequence shortcut;
    } items[] = {
        {"miNew", "&Nouveau", QKeySequence("Ctrl+N")},
        {"miOpen", "&Ouvrir...", QKeySequence("Ctrl+O")},
        {"miSave", "&Enregistrer", QKeySequence()},
        {"miSaveAs", "&Enregistrer sous...", QKeySequence("Ctrl+E")},
        {"miPrint", "&Imprimer", QKeySequence("Ctrl+I")},
        {"miClose", "&Fermer", QKeySequence("Ctrl+F")},
        {"miDeleteOperation", "&Supprimer l'opération...", QKeySequence(Qt::Key_Delete)},
        {"miAddition", "&Ajout...", QKeySequence(Qt::Key_F5)},
        {"miWithdrawal", "&Retrait...", QKeySequence(Qt::Key_F6)},
        {"miImport", "I&mporter un relevé...", QKeySequence()},
        {"miExportCsv", "E&xporter (CSV)...", QKeySequence()},
        {"miChart", "&Graphique...", QKeySequence(Qt::Key_F7)},
    };
    // SCOPED_TRACE tags any failure with the item's name. A missing action ends the whole test at
    // the ASSERT, before its text is read through a null pointer.
    for (const Item &item : items) {
        SCOPED_TRACE(item.name);
        QAction *action = window->action(item.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption));
        EXPECT_EQ(action->shortcut(), item.shortcut);
    }
    // Menu titles are compared in bar order, so adding or moving a menu changes this list.
    QStringList menus;
    for (QAction *menu : window->menuBar()->actions())
        menus.append(menu->text());
    EXPECT_EQ(menus, QStringList({"&Fichier", "&Edition", "&Opérations", "&Affichage"}));
}

// Key presses go to the active window, so the window is made active before the helper is asked
// which menus their own access key fails to open; an empty list is expected.
TEST_F(WindowTest, MenuAccessKeysWinOverTheCloseButtons)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(velmora::test::menusNotOpenedByTheirAccessKey(window.get()), QStringList());
}

// Within one menu, two items marking the same letter make that letter pick neither: it only moves
// between them. Every item but the two "&Enregistrer" items, whose captions are given as they
// stand, has a letter of its own, and so has every menu of the bar.
TEST_F(WindowTest, EveryMenuGivesEachItemItsOwnAccessKey)
{
    // Returns the lowercased letter after the first single '&'. A doubled "&&" is an escaped
    // ampersand and is skipped by the extra ++i. A '&' in last place is ignored because the loop
    // stops one short of the end. With no marker it returns a null QChar. For example, "I&mporter"
    // gives 'm' and "A&&B" gives null.
    const auto accessKey = [](const QString &caption) {
        for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] != u'&')
                continue;
            if (caption[i + 1] != u'&')
                return caption[i + 1].toLower();
            ++i;
        }
        return QChar();
    };
    // Groups the captions of one menu's non-separator actions by access key. It reports each key
    // that no caption marks (the null key, printed as "none") or that more than one caption marks.
    // Each report reads as "where: key caption | caption". QMap keeps keys in sorted order, so the
    // report order is stable.
    const auto sharedKeys = [&](const QString &where, const QList<QAction *> &actions) {
        QMap<QChar, QStringList> byKey;
        for (const QAction *action : actions)
            if (!action->isSeparator())
                byKey[accessKey(action->text())].append(action->text());
        QStringList shared;
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            if (it.key().isNull() || it.value().size() > 1)
                shared.append(where + ": " + (it.key().isNull() ? QString("none") : QString(it.key())) + " " +
                              it.value().join(" | "));
        return shared;
    };
    // The bar's own titles are checked first, then each menu in bar order. ASSERT_NE stops the
    // test if a bar entry has no menu, before its actions are read.
    QStringList shared = sharedKeys("bar", window->menuBar()->actions());
    for (const QAction *title : window->menuBar()->actions()) {
        ASSERT_NE(title->menu(), nullptr);
        shared += sharedKeys(title->text(), title->menu()->actions());
    }
    // The only clash allowed is the shared 'e' of the two Enregistrer items in the file menu; any
    // other clash or unmarked item adds an entry and fails.
    EXPECT_EQ(shared, QStringList({"&Fichier: e &Enregistrer | &Enregistrer sous..."}));

    // The import item's own letter picks it from the open menu.
    QMenu *file = window->findChild<QMenu *>("miFile");
    // The import item must mark 'm', so pressing M in the open menu picks it rather than cycling
    // between items.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(accessKey(window->action("miImport")->text()), u'm');
    bool imported = false;
    // runImport replaces the import dialog's run; if it were ever called, imported would show it.
    // The nullopt file answer cancels the file dialog that comes first, so runImport must stay
    // uncalled.
    window->runImport = [&](ImportWindow &) { imported = true; };
    files.answers = {std::nullopt};
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The menu is popped up at the window's corner and must be on screen before the key is sent.
    // The 50 ms wait lets the triggered action run before the recorded file-dialog calls are
    // counted.
    file->popup(window->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    QTest::keyClick(file, Qt::Key_M);
    QTest::qWait(50);
    ASSERT_EQ(files.calls.size(), 1);
    EXPECT_EQ(files.calls[0].request.title, "Importer un relevé...");
    EXPECT_FALSE(imported) << "the file dialog was cancelled";
}

TEST_F(WindowTest, FunctionKeysOpenTheTwinDialogs)
{
    QStringList opened;
    // runDialog stands in for showing an operation dialog. It records "objectName:windowTitle", so
    // the order of the list proves F5 opened the addition dialog before F6 opened the withdrawal
    // one.
    window->runDialog = [&](OperationWindow &dialog) {
        opened.append(dialog.objectName() + ":" + dialog.windowTitle());
    };
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F5);
    QTest::keyClick(window.get(), Qt::Key_F6);
    EXPECT_EQ(opened, QStringList({"AdditionWindow:Ajout...", "WithdrawalWindow:Retrait..."}));
}

// The book's state before the command. Empty has no rows. NewWithEntries has one unsaved row and
// no name. Named is saved once as livre.ccp. NamedChanged is saved once and then given a second
// row.
enum class Start { Empty, NewWithEntries, Named, NamedChanged };
enum class Command { New, Close, Open };

TEST_F(WindowTest, SaveQuestionBeforeABookIsDiscarded)
{
    // One case per command and starting state. answers feeds the save question, fileAnswers feeds
    // the save or open dialog in order, and questions and dialogs count what was shown. discarded
    // says whether the book was emptied, closed or replaced. saved is the file the command itself
    // wrote.
    struct Case
    {
        const char *name;
        Start start;
        Command command;
        QList<MessageAnswer> answers;
        QList<std::optional<QString>> fileAnswers; // save dialog or open dialog answers, in order
        int questions;
        QStringList dialogs; // the kinds of file dialogs shown
        bool discarded;      // emptied, closed or replaced
        QString saved;       // the file written by the command ("" none)
    } cases[] = {
        {"new book closed, Yes asks for a file",
         Start::NewWithEntries,
         Command::Close,
         {MessageAnswer::Yes},
         {"nouveau.ccp"},
         1,
         {"save"},
         true,
         "nouveau.ccp"},
        {"Yes then a cancelled save dialog still closes",
         Start::NewWithEntries,
         Command::Close,
         {MessageAnswer::Yes},
         {std::nullopt},
         1,
         {"save"},
         true,
         ""},
        {"No closes without saving",
         Start::NewWithEntries,
         Command::Close,
         {MessageAnswer::No},
         {},
         1,
         {},
         true,
         ""},
        {"Cancel keeps the window",
         Start::NewWithEntries,
         Command::Close,
         {MessageAnswer::Cancel},
         {},
         1,
         {},
         false,
         ""},
        {"named and changed, New saves in place",
         Start::NamedChanged,
         Command::New,
         {MessageAnswer::Yes},
         {},
         1,
         {},
         true,
         "livre.ccp"},
        {"New with Cancel keeps everything",
         Start::NamedChanged,
         Command::New,
         {MessageAnswer::Cancel},
         {},
         1,
         {},
         false,
         ""},
        {"New with No empties the book",
         Start::NewWithEntries,
         Command::New,
         {MessageAnswer::No},
         {},
         1,
         {},
         true,
         ""},
        {"closing a saved book asks nothing", Start::Named, Command::Close, {}, {}, 0, {}, true, ""},
        {"New on an empty book asks nothing", Start::Empty, Command::New, {}, {}, 0, {}, true, ""},
        {"Open with Cancel shows no open dialog",
         Start::NamedChanged,
         Command::Open,
         {MessageAnswer::Cancel},
         {},
         1,
         {},
         false,
         ""},
        {"Open with No replaces the book",
         Start::NamedChanged,
         Command::Open,
         {MessageAnswer::No},
         {"autre.ccp"},
         1,
         {"open"},
         true,
         ""},
        {"Open with Yes saves first",
         Start::NamedChanged,
         Command::Open,
         {MessageAnswer::Yes},
         {"autre.ccp"},
         1,
         {"open"},
         true,
         "livre.ccp"},
        {"Open of a saved book asks nothing",
         Start::Named,
         Command::Open,
         {},
         {"autre.ccp"},
         0,
         {"open"},
         true,
         ""},
    };
    // Each case gets a new folder, window and message and file recorders, so counts and files
    // never carry over. autre.ccp holds ExampleBytes so that the Open cases have a readable book
    // to load.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = freshFolder("question");
        writeBytes(folder + "/autre.ccp", ExampleBytes);
        window = makeWindow();
        messages = {};
        files = {};
        if (c.start != Start::Empty)
            enter(true, "02/01/2005", "100", "premier");
        // The book is named by Save As, then livre.ccp is deleted. Any livre.ccp found afterwards
        // can only come from the command under test, and the "no file written" check relies on
        // that.
        if (c.start == Start::Named || c.start == Start::NamedChanged) {
            files.answers = {folder + "/livre.ccp"};
            window->saveAsCommand();
            QFile::remove(folder + "/livre.ccp");
        }
        if (c.start == Start::NamedChanged)
            enter(false, "03/01/2005", "5", "second");
        // The row count and title before the command are kept for the cases that must leave the
        // book untouched. The setup's messages and file calls are cleared, so only the command's
        // own are counted.
        const int rowsBefore = window->book().count();
        const QString titleBefore = window->bookTitle();
        messages.shown.clear();
        files.calls.clear();
        messages.answers = c.answers;
        // A relative answer becomes a path in this case's folder. nullopt stays as it is and
        // stands for a cancelled dialog; for example, "nouveau.ccp" becomes folder +
        // "/nouveau.ccp".
        for (const std::optional<QString> &answer : c.fileAnswers)
            files.answers.append(answer ? std::optional<QString>(folder + "/" + *answer) : std::nullopt);

        // Only Close reports through a return value, and close() returns whether the window
        // accepted closing. The other commands are judged by the book's state afterwards.
        bool closed = false;
        switch (c.command) {
        case Command::New:
            window->newCommand();
            break;
        case Command::Close:
            closed = window->close();
            break;
        case Command::Open:
            window->openCommand();
            break;
        }

        // All questions shown must be the save question with its caption and three buttons,
        // whatever the answer given.
        EXPECT_EQ(questions(), c.questions);
        for (const MessageRequest &request : messages.shown) {
            EXPECT_EQ(request.text, SaveQuestion);
            EXPECT_EQ(request.caption, "Ledgerly");
            EXPECT_EQ(request.buttons, MessageButtons::YesNoCancel);
        }
        QStringList dialogs;
        for (const auto &call : files.calls)
            dialogs.append(call.kind);
        EXPECT_EQ(dialogs, c.dialogs);
        // Every save dialog shown, whichever command led to it, proposes "Carnet de comptes" as
        // the initial file name.
        for (const auto &call : files.calls) {
            if (call.kind == "save") {
                EXPECT_EQ(call.request.initialName, "Carnet de comptes");
            }
        }
        // With no file expected, the folder must hold only the autre.ccp written for the case,
        // because livre.ccp was removed during setup.
        if (c.saved.isEmpty()) {
            EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"autre.ccp"});
        } else {
            // A written file must read back whole with exactly as many rows as the book had before
            // the command. In the Open with Yes case, this shows the old book was saved before
            // autre.ccp replaced it.
            AccountBook written;
            ASSERT_EQ(readAccountBook(folder + "/" + c.saved, written), ReadOutcome::Read);
            EXPECT_EQ(written.count(), rowsBefore);
        }
        switch (c.command) {
        case Command::Close:
            EXPECT_EQ(closed, c.discarded);
            EXPECT_EQ(window->isVisible(), !c.discarded);
            break;
        // A discarded book after New is empty, unnamed and unmodified, and its items are disabled.
        // A kept one keeps its rows, its title and its modified flag.
        case Command::New:
            EXPECT_EQ(window->book().count(), c.discarded ? 0 : rowsBefore);
            EXPECT_EQ(window->bookTitle(), c.discarded ? QString() : titleBefore);
            EXPECT_EQ(window->modified(), !c.discarded);
            EXPECT_EQ(itemsEnabled(), !c.discarded);
            break;
        // After an Open that replaced the book, its title is autre.ccp and the rows are
        // ExampleBytes' rows, among them "Salaire". It is unmodified, since nothing has changed
        // since the read.
        case Command::Open:
            EXPECT_EQ(window->bookTitle(), c.discarded ? "autre.ccp" : titleBefore);
            EXPECT_EQ(descriptions().contains("Salaire"), c.discarded);
            EXPECT_EQ(window->modified(), !c.discarded);
            break;
        }
    }
}

TEST_F(WindowTest, OpenSetsTheBookFromWhatTheReadGave)
{
    // The header line that starts every book file; the cases add a count line and rows after it.
    const QByteArray header = "\"Carnet de comptes Velmora\"\r\n";
    // rows lists the descriptions expected after the open. For a wrong header or an empty file,
    // the former book stays, still named ancien.ccp and modified. For a count larger than the
    // rows, the row read ("lu") is kept but the book is unnamed and modified. For a count that is
    // no number, the book is empty, unnamed and unmodified.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString message; // "%1" stands for the path
        QStringList rows;
        bool named; // the opened file's name, or: unnamed (damaged) / unchanged (refused)
        bool unchanged;
        bool modified;
    } cases[] = {
        {"a book", ExampleBytes, "", {"Salaire", "Loyer \"janvier\"", "Aucune"}, true, false, false},
        {"an empty book", header + "0\r\n", "", {}, true, false, false},
        {"a wrong header",
         "\"Carnet de comptes velmora\"\r\n0\r\n",
         "Impossible d'ouvrir le fichier : %1.\r\n\r\nCe n'est pas un carnet de comptes Velmora ou celui-ci "
         "est endommagé.",
         {"avant", "ajout"},
         false,
         true,
         true},
        {"an empty file",
         "",
         "Erreur :\r\n\r\nUne erreur s'est produite lors de l'ouverture du carnet de comptes.",
         {"avant", "ajout"},
         false,
         true,
         true},
        {"a count larger than the rows",
         header + "2\r\n\"03/01/2005\"\r\n\"lu\"\r\n\"+ 1\"\r\n\"1\"\r\n",
         "Erreur :\r\n\r\nUne erreur s'est produite lors de l'ouverture du carnet de comptes.",
         {"lu"},
         false,
         false,
         true},
        {"a count that is no number",
         header + "x\r\n",
         "Erreur :\r\n\r\nUne erreur s'est produite lors de l'ouverture du carnet de comptes.",
         {},
         false,
         false,
         false},
    };
    // The path's name holds "é", so the title check also covers a non-ASCII file name.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = freshFolder("open");
        const QString former = folder + "/ancien.ccp";
        const QString path = folder + "/Relevé.ccp";
        writeBytes(path, c.bytes);
        window = makeWindow();
        messages = {};
        files = {};
        // A named book with unsaved changes, kept by answering No to the save question.
        enter(true, "01/01/2005", "7", "avant");
        // ancien.ccp is written with one row, and then a second row leaves the book changed.
        // Answering No lets the open go ahead without saving it.
        files.answers = {former};
        window->saveAsCommand();
        const QByteArray formerBytes = readBytes(former);
        enter(false, "02/01/2005", "1", "ajout");
        ASSERT_TRUE(window->modified());
        messages.answers = {MessageAnswer::No};
        files.answers = {path};
        window->openCommand();

        // Two file dialogs are recorded, the Save As from setup and then the open. Only the open's
        // request is checked.
        ASSERT_EQ(files.calls.size(), 2);
        const FileDialogRequest &request = files.calls.last().request;
        EXPECT_EQ(request.title, "Ouvrir...");
        EXPECT_EQ(request.filter, "Carnets de comptes Velmora (*.ccp)|*.ccp");
        EXPECT_EQ(request.initialName, "");
        EXPECT_EQ(request.flags, 6148u);
        // Only messages with the error icon are collected, so other messages shown during the
        // command are not compared. Each error must carry the program caption and a lone Ok
        // button.
        QStringList shown;
        for (const MessageRequest &m : messages.shown)
            if (m.icon == MessageIcon::Error) {
                shown.append(m.text);
                EXPECT_EQ(m.caption, "Ledgerly");
                EXPECT_EQ(m.buttons, MessageButtons::Ok);
            }
        EXPECT_EQ(shown,
                  c.message.isEmpty() ? QStringList() : QStringList{QString(c.message).replace("%1", path)});
        EXPECT_EQ(descriptions(), c.rows);
        // The title follows from the two flags in order. A named result gives "Relevé.ccp", an
        // unchanged one keeps "ancien.ccp", and otherwise the book is unnamed.
        EXPECT_EQ(window->bookTitle(), c.named ? "Relevé.ccp" : c.unchanged ? "ancien.ccp" : "");
        EXPECT_EQ(window->bookPath(), c.named ? path : c.unchanged ? former : "");
        EXPECT_EQ(window->modified(), c.modified);
        // Items are enabled exactly when the book has rows, and the last row is then selected. For
        // example, ExampleBytes' three rows leave row 2 selected.
        EXPECT_EQ(itemsEnabled(), !c.rows.isEmpty());
        if (!c.rows.isEmpty()) {
            EXPECT_EQ(window->selectedRow(), c.rows.size() - 1);
        }

        // A later save never writes into the file that could not be read whole.
        const QByteArray opened = readBytes(path);
        files.calls.clear();
        files.answers = {std::nullopt};
        window->saveCommand();
        EXPECT_EQ(files.calls.size(), c.named || c.unchanged ? 0 : 1);
        EXPECT_EQ(readBytes(path), opened);
        // A book left as it was still belongs to ancien.ccp. Save rewrites that file, which now
        // holds the extra "ajout" row, so its bytes differ from those saved during setup.
        if (c.unchanged) {
            EXPECT_NE(readBytes(former), formerBytes) << "the unchanged book saves into its own file";
        }
    }
}

TEST_F(WindowTest, SaveAsNamesTheBookAndSaveWritesThereWithoutADialog)
{
    const QString folder = freshFolder("saveas");
    enter(true, "03/01/2005", "1500", "Salaire");
    enter(false, "05/01/2005", "450,5", "Loyer \"janvier\"");
    enter(false, "10/01/2005", "20,25", "");
    EXPECT_TRUE(window->modified());
    EXPECT_TRUE(itemsEnabled());

    // The name is used as given, with no ".ccp" added, so both the file and the title are "sans
    // extension".
    files.answers = {folder + "/sans extension"};
    window->saveAsCommand();
    ASSERT_EQ(files.calls.size(), 1);
    const FileDialogRequest &request = files.calls[0].request;
    EXPECT_EQ(files.calls[0].kind, "save");
    EXPECT_EQ(request.title, "Enregistrer sous...");
    EXPECT_EQ(request.initialName, "Carnet de comptes");
    EXPECT_EQ(request.filter, "Carnets de comptes Velmora (*.ccp)|*.ccp");
    EXPECT_EQ(request.flags, 34818u);
    EXPECT_EQ(readBytes(folder + "/sans extension"), ExampleBytes);
    EXPECT_EQ(window->bookTitle(), "sans extension");
    EXPECT_FALSE(window->modified());

    // Once named, Save writes in place. The dialog count stays at one, and the file reads back
    // with the fourth row.
    enter(true, "11/01/2005", "1", "de plus");
    window->saveCommand();
    EXPECT_EQ(files.calls.size(), 1) << "no dialog for a named book";
    EXPECT_FALSE(window->modified());
    AccountBook written;
    ASSERT_EQ(readAccountBook(folder + "/sans extension", written), ReadOutcome::Read);
    EXPECT_EQ(written.count(), 4);

    // A Save As cancelled by nullopt leaves the name as it was, and the file as well.
    files.answers = {std::nullopt};
    window->saveAsCommand();
    EXPECT_EQ(window->bookTitle(), "sans extension") << "a cancelled dialog changes nothing";
}

TEST_F(WindowTest, FailedSavesKeepTheChangesAndTheFormerFile)
{
    const QString folder = freshFolder("failed");
    const QString path = folder + "/Comptes.ccp";
    writeBytes(path, ExampleBytes);
    files.answers = {path};
    window->openCommand();
    // The 300 rows are inserted through the book itself, which bypasses the window's entry
    // handling. The book is marked modified by hand so that every command has changes to save.
    for (int i = 0; i < 300; ++i)
        window->book().insertOperation("11/01/2005", QString("Opération %1").arg(i), "+ 1");
    window->SetModified(true);
    const QString writeError =
        "Erreur :\r\n\r\nUne erreur s'est produite lors de l'enregistrement du carnet de comptes.";

    // Each case is one way of trying to save. stillOpen is true in every case, because a failed
    // save must also stop a close.
    struct Case
    {
        const char *name;
        std::function<void()> command;
        QList<MessageAnswer> answers;
        bool stillOpen;
    } cases[] = {
        {"Save", [&] { window->saveCommand(); }, {}, true},
        {"Save as the same file",
         [&] {
             files.answers = {path};
             window->saveAsCommand();
         },
         {},
         true},
        {"Save as another file",
         [&] {
             files.answers = {folder + "/autre.ccp"};
             window->saveAsCommand();
         },
         {},
         true},
        {"Yes to the question on closing", [&] { window->close(); }, {MessageAnswer::Yes}, true},
        {"Yes to the question on New", [&] { window->newCommand(); }, {MessageAnswer::Yes}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        messages.answers = c.answers;
        {
            // Each command runs inside a FileSizeLimit scope of 2048, which ends at the closing
            // brace, before the checks run.
            FileSizeLimit limit(2048);
            c.command();
        }
        QStringList errors;
        for (const MessageRequest &m : messages.shown)
            if (m.icon == MessageIcon::Error)
                errors.append(m.text);
        // Exactly one write error per command. The former file keeps ExampleBytes, no autre.ccp
        // appears, and the book keeps its name, its path, its changes and 3 + 300 = 303 rows.
        EXPECT_EQ(errors, QStringList{writeError});
        EXPECT_EQ(readBytes(path), ExampleBytes);
        EXPECT_FALSE(QFile::exists(folder + "/autre.ccp"));
        EXPECT_TRUE(window->modified());
        EXPECT_EQ(window->bookTitle(), "Comptes.ccp");
        EXPECT_EQ(window->bookPath(), path);
        EXPECT_EQ(window->book().count(), 303);
        EXPECT_EQ(window->isVisible(), c.stillOpen);
    }
}

TEST_F(WindowTest, DeleteRemovesTheSelectedRow)
{
    // Nothing to delete.
    window->deleteCommand();
    QTest::keyClick(window->listView(), Qt::Key_Delete);
    EXPECT_EQ(window->book().count(), 0);
    EXPECT_FALSE(window->modified());

    const QString folder = freshFolder("delete");
    const QString path = folder + "/b.ccp";
    enter(true, "01/01/2005", "100", "a");
    enter(false, "02/01/2005", "10", "b");
    enter(true, "03/01/2005", "1", "c");
    files.answers = {path};
    window->saveAsCommand();
    const QByteArray saved = readBytes(path);

    // With rows but no selection, Delete removes nothing.
    window->listView()->clearSelection();
    window->deleteCommand();
    EXPECT_EQ(window->book().count(), 3) << "no selected row, nothing deleted";

    // Deleting row 1 ("b", a withdrawal of 10) raises the balance of "c" to 100 + 1 = 101. The
    // selection stays at index 1, which is now "c".
    window->selectRow(1);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->listView()->setFocus();
    QTest::keyClick(window->listView(), Qt::Key_Delete);
    EXPECT_EQ(descriptions(), QStringList({"a", "c"}));
    EXPECT_EQ(window->book().row(1).balance, "101");
    EXPECT_TRUE(window->modified());
    EXPECT_TRUE(itemsEnabled());
    EXPECT_EQ(window->selectedRow(), 1);

    // The first of these deletes removes "c", and the second removes the last remaining row. A
    // book emptied this way counts as unmodified, so closing asks nothing and leaves the saved
    // file untouched.
    window->deleteCommand();
    window->deleteCommand();
    EXPECT_EQ(window->book().count(), 0);
    EXPECT_FALSE(window->modified()) << "an emptied book is not marked modified";
    EXPECT_FALSE(itemsEnabled());
    messages.shown.clear();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(questions(), 0);
    EXPECT_EQ(readBytes(path), saved);
}

// Holding Delete: the first press deletes the selected row and selects the next, the keyboard's
// repeats delete nothing more; a new press deletes the next row.
TEST_F(WindowTest, HeldDeleteDeletesOneRow)
{
    for (const char *description : {"a", "b", "c", "d"})
        enter(true, "01/01/2005", "1", description);
    window->selectRow(1);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget *list = window->listView();
    list->setFocus();
    // Sends a first press that is not auto-repeated. Then, for each repeat, it sends a release and
    // press pair flagged as auto-repeat, the way a held key arrives, and ends with a plain
    // release.
    const auto hold = [list](int repeats) {
        QTest::simulateEvent(list, true, Qt::Key_Delete, Qt::NoModifier, QString(), false);
        for (int i = 0; i < repeats; ++i) {
            QTest::simulateEvent(list, false, Qt::Key_Delete, Qt::NoModifier, QString(), true);
            QTest::simulateEvent(list, true, Qt::Key_Delete, Qt::NoModifier, QString(), true);
        }
        QTest::simulateEvent(list, false, Qt::Key_Delete, Qt::NoModifier, QString(), false);
    };
    // Ten repeats after the first press delete only "b", leaving "c" selected at index 1. A single
    // press with no repeats then deletes "c".
    hold(10);
    EXPECT_EQ(descriptions(), QStringList({"a", "c", "d"}));
    EXPECT_EQ(window->selectedRow(), 1);
    hold(0);
    EXPECT_EQ(descriptions(), QStringList({"a", "d"}));
    EXPECT_EQ(window->action("miDeleteOperation")->shortcut(), QKeySequence(Qt::Key_Delete));
}

TEST_F(WindowTest, PrintGoesThroughThePrinterChoice)
{
    // Recording printers stand in for real ones. installed lists the printers offered, and current
    // is the printer the dialog starts on.
    printers.installed = {"Bureau", "Laser"};
    printers.current = {"Bureau", "PCL", "usb", 0};
    enter(true, "03/01/2005", "1500", "Salaire");

    // A nullopt dialog answer cancels printing, so no job is made and no message is shown.
    printerDialog.answers = {std::nullopt};
    window->printCommand();
    EXPECT_TRUE(printers.jobs.isEmpty()) << "cancelled: nothing printed";
    EXPECT_TRUE(messages.shown.isEmpty());

    // The choice "laser" is written in lowercase, but the job is made on the installed "Laser".
    // The job goes out with 3 copies and ends normally.
    printerDialog.answers = {PrinterChoice{"laser", 3}};
    window->printCommand();
    ASSERT_EQ(printers.jobs.size(), 1);
    const RecordedJob &job = *printers.jobs[0];
    EXPECT_TRUE(job.ended);
    EXPECT_EQ(job.printerName, "Laser");
    EXPECT_EQ(job.copies, 3);
    QStringList texts;
    for (const PrintedItem &item : job.pages[0].items)
        texts.append(item.text);
    // The page's texts include the book's title, which reads "Sans nom" while the book is unnamed,
    // the printing footer and the row's description.
    EXPECT_TRUE(texts.contains("Carnet de comptes Velmora : Sans nom"));
    EXPECT_TRUE(texts.contains(
        "Page imprimée le 15/01/2005 à 14:07:52 par Velmora Kestrel (© 2005-2026 Velmora Software)"));
    EXPECT_TRUE(texts.contains("Salaire"));

    files.answers = {freshFolder("print") + "/Comptes 2005.ccp"};
    window->saveAsCommand();
    // Two more print commands are run, the first cancelled, so four dialog requests exist in all.
    // Request 2 starts on Laser, the printer chosen earlier. Request 3 offers 1 copy, even though
    // the last printed job had 3.
    printerDialog.answers = {std::nullopt, PrinterChoice{"Laser", 1}};
    window->printCommand();
    window->printCommand();
    ASSERT_EQ(printerDialog.requests.size(), 4);
    EXPECT_EQ(printerDialog.requests[2].printerName, "Laser") << "the chosen printer stays current";
    EXPECT_EQ(printerDialog.requests[3].copies, 1);
    ASSERT_EQ(printers.jobs.size(), 2);
    texts.clear();
    for (const PrintedItem &item : printers.jobs[1]->pages[0].items)
        texts.append(item.text);
    EXPECT_TRUE(texts.contains("Carnet de comptes Velmora : Comptes 2005.ccp"));
    // The job title follows the book's name at the time of printing: "Sans nom" before the Save
    // As, and the file's name after it.
    EXPECT_EQ(printers.jobs[0]->title, "Carnet de comptes Velmora : Sans nom") << "the job's name";
    EXPECT_EQ(printers.jobs[1]->title, "Carnet de comptes Velmora : Comptes 2005.ccp");
    EXPECT_TRUE(messages.shown.isEmpty());

    // A printer that fails abandons the job and says why, with the printer's reason or without.
    struct Failure
    {
        QString reason;
        QString text;
    } failures[] = {{"L'imprimante « Laser » est arrêtée : rien n'a été imprimé.",
                     "L'imprimante « Laser » est arrêtée : rien n'a été imprimé."},
                    {"", "Le document n'a pas été imprimé."}};
    // Each failure is made by an end result of false. The job is abandoned instead of ended, and
    // one error message titled "Imprimer" is shown. It gives the printer's reason when there is
    // one, and a fixed text when the reason is empty.
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.text.toStdString());
        messages.shown.clear();
        printers.endResult = false;
        printers.failureReason = f.reason;
        printerDialog.answers = {PrinterChoice{"Laser", 1}};
        window->printCommand();
        EXPECT_TRUE(printers.jobs.constLast()->abandoned);
        EXPECT_FALSE(printers.jobs.constLast()->ended);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, f.text);
        EXPECT_EQ(messages.shown[0].caption, "Imprimer");
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    }
    // A document sent that still waits in the printer's queue: the user is told where it stands, as
    // information, and the job was ended, not abandoned.
    messages.shown.clear();
    // The end succeeds, but the printers report a notice. The job ends normally, and the notice is
    // shown as information with a lone Ok button. The notice is cleared afterwards so that later
    // prints show nothing.
    printers.endResult = true;
    printers.failureReason.clear();
    printers.noticeText = "Le document attend dans la file de l'imprimante « Laser » : il n'est pas encore imprimé "
                          "et le sera dès qu'elle sera prête.";
    printerDialog.answers = {PrinterChoice{"Laser", 1}};
    window->printCommand();
    EXPECT_TRUE(printers.jobs.constLast()->ended);
    EXPECT_FALSE(printers.jobs.constLast()->abandoned);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, printers.noticeText);
    EXPECT_EQ(messages.shown[0].caption, "Imprimer");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    printers.noticeText.clear();

    // No job can start (no printer at all): the command ends, as a cancelled dialog does.
    messages.shown.clear();
    // With no job able to start, the job count stays the same and no message is shown. The window
    // stays open, as it does after a cancelled dialog.
    const qsizetype jobs = printers.jobs.size();
    printers.canStart = false;
    printerDialog.answers = {PrinterChoice{"Laser", 1}};
    window->printCommand();
    EXPECT_EQ(printers.jobs.size(), jobs);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowTest, EveryCaptionShowsWhole)
{
    // For each desktop font, a new main window gets three rows. Nothing in it may be cut off or
    // carry an accessible name that differs from its caption, and it must fit the font's screen.
    // Screenshots are saved for each font.
    for (const velmora::test::DesktopFont &font : velmora::test::desktopFonts()) {
        SCOPED_TRACE(font.name());
        const velmora::test::DesktopFontScope scope(font);
        window = makeWindow();
        enter(true, "03/01/2005", "1500", "Salaire de janvier");
        enter(false, "05/01/2005", "450,5", "Loyer \"janvier\"");
        enter(false, "10/01/2005", "20,25", "");
        QApplication::processEvents();
        EXPECT_EQ(velmora::test::captionsCutOff(window.get()), QStringList());
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(window.get()), QStringList());
        velmora::test::saveScreenshot(window.get(), velmora::test::screenshotName("Ledgerly_MainWindow", font));

        // Both operation dialogs are built on the current window and each is shown in turn, so
        // they are checked against the same font and screen as the main window.
        AdditionWindow addition(*window);
        WithdrawalWindow withdrawal(*window);
        for (OperationWindow *dialog :
             {static_cast<OperationWindow *>(&addition), static_cast<OperationWindow *>(&withdrawal)}) {
            SCOPED_TRACE(dialog->objectName().toStdString());
            dialog->show();
            QApplication::processEvents();
            EXPECT_EQ(velmora::test::captionsCutOff(dialog), QStringList());
            EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(dialog), QStringList());
            velmora::test::saveScreenshot(dialog, velmora::test::screenshotName("Ledgerly_" + dialog->objectName(), font));
            EXPECT_EQ(velmora::test::windowNotFitting(dialog, font.screen), QString());
            dialog->close();
        }
        EXPECT_EQ(velmora::test::windowNotFitting(window.get(), font.screen), QString());
    }
}

// Dates stand whole in their column at every desktop font, and also when the list's font is larger
// or wider than the interface scale planned for: the scale is capped so that windows fit a small or
// scaled screen (1920 x 1080 at twice the size), and a desktop may give another font family.
TEST_F(WindowTest, DatesShowWholeAtEveryFont)
{
    // family and points override the application font after the desktop font is set. An empty
    // family or a size of 0 keeps the suite's font.
    struct Case
    {
        std::string name;
        velmora::test::DesktopFont desktop;
        QString family; // empty: the suite's font
        double points;  // 0: the suite's size
    };
    std::vector<Case> cases;
    for (const velmora::test::DesktopFont &font : velmora::test::desktopFonts())
        cases.push_back({font.name(), font, {}, 0});
    cases.push_back({"a wider family", {8.25, {}}, "DejaVu Sans", 8.25});
    cases.push_back({"16 points on a capped scale", {16, {960, 540}}, {}, 16});
    cases.push_back({"a wider family at 14 points on a capped scale", {14, {960, 540}}, "DejaVu Sans", 14});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const velmora::test::DesktopFontScope scope(c.desktop);
        // The font is set only when a case asks for it, so the plain desktop cases run on the
        // suite's font.
        if (!c.family.isEmpty() || c.points > 0) {
            QFont font = QApplication::font();
            if (!c.family.isEmpty())
                font.setFamily(c.family);
            if (c.points > 0)
                font.setPointSizeF(c.points);
            QApplication::setFont(font);
        }
        window = makeWindow();
        // Dates whose digits are the widest of common fonts, and the widest day and month.
        enter(true, "28/08/2008", "1500", "Salaire");
        enter(false, "30/12/2008", "12,5", "Frais");
        QApplication::processEvents();
        const QTreeView *list = window->listView();
        for (int row = 0; row < window->book().count(); ++row) {
            const QModelIndex index = window->book().index(row, 0);
            const QString date = index.data().toString();
            // The room the list's item delegate asks for to draw the date whole, margins included.
            EXPECT_GE(list->header()->sectionSize(0), list->sizeHintForIndex(index).width())
                << date.toStdString();
            EXPECT_GE(list->visualRect(index).width(), QFontMetrics(list->font()).horizontalAdvance(date))
                << date.toStdString();
        }
        // Only with the 8.25-point desktop font and the suite's family must the date column stay
        // at its designed tenth: 0.1 × 9255 = 925.5 twips.
        if (c.desktop.points == 8.25 && c.family.isEmpty()) {
            EXPECT_EQ(list->header()->sectionSize(0), twips(925.5)) << "the designed tenth when dates fit it";
        }
    }
}

TEST_F(WindowTest, EndOfTheDesktopSessionPassesTheClosingCheck)
{
    // sessionMayEnd receives a callback that asks leave to interact. asked records whether the
    // window called it, sessionMayEnd is the returned value, and closed and saved describe the
    // window and fin.ccp afterwards.
    struct Case
    {
        const char *name;
        bool changed;
        bool interactionAllowed;
        QList<MessageAnswer> answers;
        bool asked; // the session was asked for leave to interact
        int questions;
        bool sessionMayEnd;
        bool closed;
        bool saved;
    } cases[] = {
        {"nothing to save", false, true, {}, false, 0, true, false, false},
        {"no leave to ask", true, false, {}, true, 0, true, false, false},
        {"Cancel keeps the window and stops the session's end",
         true,
         true,
         {MessageAnswer::Cancel},
         true,
         1,
         false,
         false,
         false},
        {"No closes without saving", true, true, {MessageAnswer::No}, true, 1, true, true, false},
        {"Yes saves, then closes", true, true, {MessageAnswer::Yes}, true, 1, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = freshFolder("session");
        window = makeWindow();
        messages = {};
        files = {};
        enter(true, "03/01/2005", "1500", "Salaire");
        // In the unchanged case the row is saved to avant.ccp first, so the book has no changes
        // left to ask about.
        if (!c.changed) {
            files.answers = {folder + "/avant.ccp"};
            window->saveAsCommand();
        }
        messages.answers = c.answers;
        // The file answer is always given, so any save dialog that appears would write fin.ccp.
        // The saved check therefore shows whether a save happened.
        files.answers = {folder + "/fin.ccp"};
        bool asked = false;
        const bool mayEnd = window->sessionMayEnd([&] {
            asked = true;
            return c.interactionAllowed;
        });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(questions(), c.questions);
        EXPECT_EQ(mayEnd, c.sessionMayEnd);
        EXPECT_EQ(window->isVisible(), !c.closed);
        EXPECT_EQ(QFile::exists(folder + "/fin.ccp"), c.saved);
    }
}

TEST_F(WindowTest, EveryWayOfClosingAsksAboutUnsavedChanges)
{
    // Each case is one way of closing the window, all of which must lead to the same save
    // question.
    struct Case
    {
        const char *name;
        std::function<void()> close;
    } cases[] = {
        {"menu item", [&] { window->action("miClose")->trigger(); }},
        {"Ctrl+F", [&] { QTest::keyClick(window->listView(), Qt::Key_F, Qt::ControlModifier); }},
        {"button", [&] { window->findChild<QPushButton *>("bClose")->click(); }},
        {"close box", [&] { window->close(); }},
        {"end of the desktop session", [&] { (void)window->sessionMayEnd([] { return true; }); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window = makeWindow();
        messages = {};
        enter(true, "03/01/2005", "1500", "Salaire");
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The first attempt answers Cancel and keeps the window. The second answers No and closes
        // it. The question count adds up across both attempts, since messages is reset only once
        // per case.
        messages.answers = {MessageAnswer::Cancel, MessageAnswer::No};
        c.close();
        EXPECT_EQ(questions(), 1);
        EXPECT_TRUE(window->isVisible()) << "Cancel keeps the window";
        c.close();
        EXPECT_EQ(questions(), 2);
        EXPECT_FALSE(window->isVisible()) << "No closes it";
    }
}
