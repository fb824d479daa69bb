// FolderLens's window: its designed layout and keyboard order, the sides' drives and folders, the
// table of button states through a scripted course (with a failing build), the close refused while
// a list is built, and the comparison, exports and printouts as the window runs them.
#include "Fenetre.h"
#include "FolderTree.h"
#include "ListingFixtures.h"
#include "RecordingPrinter.h"
#include "ScriptedSeams.h"
#include "Twips.h"
#include "WidgetChecks.h"

#include <QSignalSpy>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

using namespace velmora;
using namespace velmora::folderlens;
using namespace velmora::folderlens::test;
using velmora::test::freshFolder;
using velmora::test::readFile;
using velmora::test::writeFile;

namespace {

// A MountedDrives whose drives() hands back whatever the fixture put in list, so each test sets
// the entries of the drive selectors without reading the real mounts.
class FakeDrives final : public MountedDrives
{
public:
    // Returns the list as it stands at the time of the call; open() fills it before the window is
    // built, so the window sees the three drives set there.
    QList<MountedDrive> drives() override { return list; }
    QList<MountedDrive> list;
};

// Each test gets a scratch folder named after it, holding two 120-byte files in "un" with one
// date, plus a fake drive list and scripted message boxes, file dialogs, printer selection and
// printers, all handed to the window through Fenetre::Services in open().
class FolderLensWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is named after the running test, so no two tests share files.
        root = freshFolder("fenetre", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Both files get the same size and date; a folder holding copies of them lists alike
        // unless a test changes one, as ComparesTheListsAsBuilt does with b.doc one second later.
        for (const char *name : {"a.txt", "b.doc"})
            makeFile(root + "/un/" + name, 120, at(2005, 3, 1, 9, 15, 0));
    }

    // Creates the parent folders first, because paths such as root + "/trois/p" name folders that
    // do not exist yet, then leaves the file to the library's makeFile.
    void makeFile(const QString &path, qint64 size, const QDateTime &when)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        velmora::folderlens::test::makeFile(path, size, when);
    }

    // Builds and shows a window whose working folder is the one given, and hands over its
    // ownership. The third drive, "absente", is never created, so it is a drive that cannot be
    // entered; "clé/photos" gives the second drive a subfolder to move to.
    std::unique_ptr<Fenetre> open(const QString &working)
    {
        drives.list = {{"/", "", "ext4"}, {root + "/clé", "CLÉ", "vfat"}, {root + "/absente", "", "vfat"}};
        QDir().mkpath(root + "/clé/photos");
        auto w = std::make_unique<Fenetre>(Fenetre::Services{drives, messages, files, printerDialog, printers}, working);
        // A fixed clock, so the exports carry 25/03/2005 14:07:52 on every run.
        w->clock = [] { return QDateTime(QDate(2005, 3, 25), QTime(14, 7, 52)); };
        w->yieldBudgetMs = 0; // one pass of the event loop per file, so that every moment can be seen
        // Shown, so that focus, the window's activation and isVisible() mean something in the
        // tests.
        w->show();
        return w;
    }

    // The enabled state of the controls of the state table, in its order, as "1" and "0":
    // bCreateList1 bCreateList2 bClose | bClearAll | bPrintList1 bExportList1 | bPrintList2 bExportList2 |
    // bCompare bPrintAll bExportLists1And2 | Drive1 Dir1 | Drive2 Dir2
    static QString states(Fenetre &w)
    {
        // One character per control, "1" when enabled; at load the string reads "111 0 00 00 000
        // 11 11": create and close on, clear and every print, export and comparison off, both
        // drive and folder pairs on.
        QString s;
        const auto add = [&](QWidget *widget) { s += widget->isEnabled() ? u'1' : u'0'; };
        for (const char *name : {"bCreateList1", "bCreateList2", "bClose", "|", "bClearAll", "|", "bPrintList1",
                                 "bExportList1", "|", "bPrintList2", "bExportList2", "|", "bCompare", "bPrintAll",
                                 "bExportLists1And2"}) {
            // The "|" entries are no buttons: each only puts a space between groups of the string.
            if (QString(name) == "|")
                s += u' ';
            else
                add(w.button(name));
        }
        // The drive selectors and folder trees are no buttons, so they are reached through side()
        // rather than button().
        s += u' ';
        add(w.side(1).drive);
        add(w.side(1).dir);
        s += u' ';
        add(w.side(2).drive);
        add(w.side(2).dir);
        return s;
    }

    // Each row of a side's model as "name|size|date", with the strings as the model holds them; a
    // file the building stopped at shows as "r||", with an empty size and date.
    static QStringList names(Fenetre &w, int side)
    {
        QStringList out;
        for (const FolderEntry &entry : w.side(side).model->entries())
            out.append(entry.name + "|" + entry.size + "|" + entry.date);
        return out;
    }

    QString root;
    FakeDrives drives;
    // The scripted services record each request in shown, calls or requests and answer from their
    // answers lists, which a test fills before the click that asks.
    velmora::test::ScriptedMessageBoxes messages;
    velmora::test::ScriptedFileDialogs files;
    velmora::test::ScriptedPrinterSelection printerDialog;
    RecordingPrinterSystem printers;
};

} // namespace

// The columns of a list that cut their header (word-wrapped on the header's lines), a date with its
// time or a name of thirty characters, or that reach where the list cannot scroll, each as
// "column: what".
QStringList columnsCuttingTheirTexts(QTableView *list)
{
    QStringList cut;
    const QHeaderView *header = list->horizontalHeader();
    const QFontMetrics headerMetrics(header->font());
    // The header margin is taken off both sides of a section, and off its top and bottom, before
    // the caption is measured.
    const int margin = list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < 3; ++column) {
        const QString caption = list->model()->headerData(column, Qt::Horizontal).toString();
        const QRect room(0, 0, header->sectionSize(column) - 2 * margin, header->height() - 2 * margin);
        // Measured with word wrap at the section's width and a height of 1000, so the caption may
        // wrap freely and its real height shows whether it still fits between the header's
        // margins.
        const QRect needed = headerMetrics.boundingRect(QRect(0, 0, room.width(), 1000), Qt::TextWordWrap, caption);
        if (needed.width() > room.width() || needed.height() > room.height())
            cut.append(QStringLiteral("%1: header %2").arg(column).arg(caption));
    }
    // A date with its time at its widest, two-digit day, month, hour, minute and second, plus 4
    // px, must fit column 2.
    const QString date = QStringLiteral("28/12/2028 20:48:58");
    if (QFontMetrics(list->font()).horizontalAdvance(date) + 4 > header->sectionSize(2))
        cut.append(QStringLiteral("2: ") + date);
    // Names of thirty characters show whole, the widest letters aside.
    const QFontMetrics values(list->font());
    // The average character width stands for a name's letters: at 7 px each, column 0 needs at
    // least 30 × 7 + 4 = 214 px.
    if (header->sectionSize(0) < 30 * values.averageCharWidth() + 4)
        cut.append(QStringLiteral("0: %1 px for thirty characters").arg(header->sectionSize(0)));
    // What the list cannot show at once is reached by scrolling sideways.
    if (header->length() > list->viewport()->width() + list->horizontalScrollBar()->maximum())
        cut.append(QStringLiteral("all: %1 px, %2 reachable")
                       .arg(header->length())
                       .arg(list->viewport()->width() + list->horizontalScrollBar()->maximum()));
    // An empty list means every check passed; each entry says which column failed and why.
    return cut;
}

// Positions are given in twips and turned into pixels by twipsRect and twipsSize; equal minimum
// and maximum sizes make the window one that cannot be resized.
TEST_F(FolderLensWindow, DesignedLayoutCaptionsAndKeyboardOrder)
{
    auto w = open(root + "/un");
    EXPECT_EQ(w->windowTitle(), "FolderLens");
    EXPECT_EQ(w->size(), twipsSize(9510, 6720));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());

    // One row per widget of the layout: the widget, its object name, its caption (null for
    // controls that have none) and its rectangle in twips.
    struct Place
    {
        QWidget *widget;
        const char *name;
        const char *caption;
        QRect twips;
    } places[] = {
        {w->side(1).frame, "Frame1", "Premier répertoire", twipsRect(120, 1200, 4575, 4695)},
        {w->side(2).frame, "Frame2", "Second répertoire", twipsRect(4793, 1200, 4575, 4695)},
        {w->side(1).drive, "Drive1", nullptr, twipsRect(240, 1440, 1695, 315)},
        {w->button("bCreateList1"), "bCreateList1", "&Créer la liste", twipsRect(2040, 1440, 1215, 315)},
        {w->button("bPrintList1"), "bPrintList1", "&Imprimer", twipsRect(3360, 1440, 1215, 315)},
        {w->button("bExportList1"), "bExportList1", "&Exporter cette liste", twipsRect(240, 1800, 4335, 315)},
        {w->side(1).dir, "Dir1", nullptr, twipsRect(240, 2160, 4335, 765)},
        {w->side(1).text, "Text1", nullptr, twipsRect(240, 3000, 4335, 735)},
        {w->side(1).listView, "ListView1", nullptr, twipsRect(240, 3840, 4335, 1575)},
        {w->side(1).progressBar, "ProgressBar1", nullptr, twipsRect(240, 5520, 4335, 255)},
        {w->side(2).drive, "Drive2", nullptr, twipsRect(4920, 1440, 1695, 315)},
        {w->button("bCreateList2"), "bCreateList2", "&Créer la liste", twipsRect(6720, 1440, 1215, 315)},
        {w->button("bPrintList2"), "bPrintList2", "&Imprimer", twipsRect(8040, 1440, 1215, 315)},
        {w->button("bExportList2"), "bExportList2", "&Exporter cette liste", twipsRect(4920, 1800, 4335, 315)},
        {w->side(2).dir, "Dir2", nullptr, twipsRect(4920, 2160, 4335, 765)},
        {w->side(2).text, "Text2", nullptr, twipsRect(4920, 3000, 4335, 735)},
        {w->side(2).listView, "ListView2", nullptr, twipsRect(4920, 3840, 4335, 1575)},
        {w->side(2).progressBar, "ProgressBar2", nullptr, twipsRect(4913, 5520, 4335, 255)},
        {w->findChild<QGroupBox *>("Frame3"), "Frame3", "Options", twipsRect(120, 6000, 9255, 615)},
        {w->button("bClose"), "bClose", "&Fermer", twipsRect(240, 6240, 1215, 315)},
        {w->button("bCompare"), "bCompare", "&Comparer", twipsRect(1560, 6240, 1215, 315)},
        {w->button("bClearAll"), "bClearAll", "&Effacer tout", twipsRect(2880, 6240, 1215, 315)},
        {w->button("bPrintAll"), "bPrintAll", "&Imprimer tout", twipsRect(4200, 6240, 1215, 315)},
        {w->button("bExportLists1And2"), "bExportLists1And2", "&Exporter les listes du 1er et du 2ème répertoire",
         twipsRect(5520, 6240, 3735, 315)},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.widget, nullptr);
        EXPECT_EQ(p.widget->objectName(), p.name);
        // The origin is mapped to the window, so each rectangle is checked relative to the window
        // and not to the frame that holds the widget.
        EXPECT_EQ(QRect(p.widget->mapTo(w.get(), QPoint(0, 0)), p.widget->size()), p.twips);
        EXPECT_FALSE(p.widget->accessibleName().isEmpty());
        if (auto *b = qobject_cast<QPushButton *>(p.widget)) {
            EXPECT_EQ(b->text(), QString::fromUtf8(p.caption));
            // The accessible name is the caption without its mnemonic marker: "&Fermer" gives
            // "Fermer".
            EXPECT_EQ(b->accessibleName(), QString::fromUtf8(p.caption).remove('&'));
            EXPECT_FALSE(b->isDefault());
            EXPECT_FALSE(b->autoDefault());
        } else if (auto *g = qobject_cast<QGroupBox *>(p.widget)) {
            EXPECT_EQ(g->title(), QString::fromUtf8(p.caption));
            EXPECT_EQ(g->accessibleName(), g->title());
        }
    }

    // Both lists, with their columns as built at load, must cut no header, date or name.
    EXPECT_EQ(columnsCuttingTheirTexts(w->side(1).listView), QStringList());
    EXPECT_EQ(columnsCuttingTheirTexts(w->side(2).listView), QStringList());

    // Keyboard order, from the focus it starts with.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Focus starts on the first drive selector once the window is active.
    EXPECT_EQ(QApplication::focusWidget(), w->side(1).drive);
    const QList<QWidget *> expected = {
        w->side(1).drive,        w->side(1).dir,          w->button("bCreateList1"),      w->button("bPrintList1"),
        w->button("bCreateList2"), w->side(1).text,       w->side(2).text,                w->button("bPrintList2"),
        w->side(2).dir,          w->side(2).drive,        w->button("bClose"),            w->button("bCompare"),
        w->button("bClearAll"),  w->button("bPrintAll"),  w->button("bExportLists1And2"), w->button("bExportList1"),
        w->button("bExportList2"), w->side(1).listView,   w->side(2).listView};
    // Walks the focus chain from Drive1 and keeps the first time each expected widget appears, so
    // inner widgets such as viewports and scroll bars do not count; it stops once as many widgets
    // are collected as expected.
    QList<QWidget *> chain;
    for (QWidget *next = w->side(1).drive; chain.size() < expected.size(); next = next->nextInFocusChain())
        if (expected.contains(next) && !chain.contains(next))
            chain.append(next);
    EXPECT_EQ(chain, expected);
}

TEST_F(FolderLensWindow, TabLeavesAListHoldingEntries)
{
    // Tab goes on to the next control of the keyboard order, never from cell to cell of a list.
    auto w = open(root + "/un");
    // Both lists are built first, so the views hold rows and Tab has cells it could move between.
    w->bCreateList_Click(1);
    w->bCreateList_Click(2);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->side(1).listView->setFocus();
    QTest::keyClick(w->side(1).listView, Qt::Key_Tab);
    // From the first list, Tab goes to the second list rather than to the next cell.
    EXPECT_EQ(QApplication::focusWidget(), w->side(2).listView);
    QTest::keyClick(w->side(2).listView, Qt::Key_Tab);
    // After the last widget of the order, Tab wraps round to Drive1, and Backtab from Drive1 goes
    // back to ListView2.
    EXPECT_EQ(QApplication::focusWidget(), w->side(1).drive);
    QTest::keyClick(w->side(1).drive, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->side(2).listView);
}

TEST_F(FolderLensWindow, WhatAUserSees)
{
    // Each desktop font is set for the duration of its loop pass by the scope object, and every
    // check below runs once per font.
    for (const velmora::test::DesktopFont &font : velmora::test::desktopFonts()) {
        SCOPED_TRACE(font.name());
        const velmora::test::DesktopFontScope scope(font);
        // A long name sorts third, after a.txt and b.doc, and is what the tooltip check reads at
        // row 2.
        makeFile(root + "/un/un nom de fichier assez long pour la colonne.txt", 20480, at(2005, 3, 2, 18, 40, 11));
        auto w = open(root + "/un");
        w->bCreateList_Click(1);
        bool shot = false;
        // Set after side 1 is built, so only side 2's building calls it; the flag makes the
        // "building" screenshot and its check happen on the first pass alone.
        w->yieldToEvents = [&] {
            if (shot)
                return;
            shot = true;
            velmora::test::saveScreenshot(w.get(), velmora::test::screenshotName("folderlens-building", font));
            EXPECT_TRUE(velmora::test::captionsCutOff(w.get()).isEmpty());
        };
        w->bCreateList_Click(2);
        // Proves the building of side 2 gave the event loop at least one pass.
        EXPECT_TRUE(shot);
        const QString path = velmora::test::saveScreenshot(w.get(), velmora::test::screenshotName("folderlens", font));
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_TRUE(velmora::test::captionsCutOff(w.get()).isEmpty()) << velmora::test::captionsCutOff(w.get()).join(", ").toStdString();
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(w.get()), QStringList());
        EXPECT_EQ(columnsCuttingTheirTexts(w->side(1).listView), QStringList());
        // The tooltip carries the whole name even where the column cuts it.
        EXPECT_EQ(w->side(1).model->data(w->side(1).model->index(2, 0), Qt::ToolTipRole).toString(),
                  "un nom de fichier assez long pour la colonne.txt");
        // A name of some thirty characters shows whole, without "…".
        QTableView *list = w->side(1).listView;
        // The text margin is the focus frame's horizontal margin plus one pixel, taken on both
        // sides of the cell.
        const int textMargin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        // This name has thirty-four characters; it must fit column 0 with both margins.
        EXPECT_LE(QFontMetrics(list->font()).horizontalAdvance("Relevé de comptes de mars 2005.pdf") + 2 * textMargin,
                  list->horizontalHeader()->sectionSize(0));
        EXPECT_EQ(velmora::test::windowNotFitting(w.get(), font.screen), QString());
    }
}

TEST_F(FolderLensWindow, StartsInTheWorkingFolderAndFolderChangesRereadTheNames)
{
    QDir().mkpath(root + "/un/sous dossier");
    writeFile(root + "/un/sous dossier/dedans.txt");
    auto w = open(root + "/un");
    Fenetre::Side &side = w->side(1);
    // Folders are compared as raw byte paths, as the listing holds them.
    EXPECT_EQ(side.listing.folder(), raw(root + "/un"));
    EXPECT_EQ(side.drive->currentText(), "/");
    EXPECT_EQ(side.dir->currentFolderItem()->text(0), "un");
    EXPECT_EQ(side.dir->currentItem(), side.dir->currentFolderItem());
    EXPECT_TRUE(side.text->toPlainText().isEmpty());
    EXPECT_EQ(side.model->rowCount(), 0);

    // At once, a list of the working folder; the summary as the exports copy it.
    w->bCreateList_Click(1);
    // The summary kept for the exports ends its lines with "\r\n"; the text box shows the same two
    // lines joined by "\n".
    EXPECT_EQ(side.summary, "Liste des fichiers du répertoire : " + root + "/un\r\nNombre de fichiers : 2");
    EXPECT_EQ(side.text->toPlainText(), "Liste des fichiers du répertoire : " + root + "/un\nNombre de fichiers : 2");
    // Dates show as day/month/year and hour:minute:second, the two files in name order.
    EXPECT_EQ(names(*w, 1), QStringList({"a.txt|120|01/03/2005 09:15:00", "b.doc|120|01/03/2005 09:15:00"}));
    // The progress bar is back at 0 once the building is over.
    EXPECT_EQ(side.progressBar->value(), 0);

    // A single click selects; a double click or Enter opens.
    QTreeWidgetItem *sub = side.dir->currentFolderItem()->child(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->text(0), "sous dossier");
    const QRect rect = side.dir->visualItemRect(sub);
    // A single click only selects: the listing keeps its folder.
    QTest::mouseClick(side.dir->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(side.listing.folder(), raw(root + "/un"));
    // A double click opens the subfolder and rereads its names: one file, dedans.txt.
    QTest::mouseDClick(side.dir->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(side.listing.folder(), raw(root + "/un/sous dossier"));
    EXPECT_EQ(side.listing.count(), 1);
    // The list already built keeps describing its folder.
    EXPECT_EQ(side.model->rowCount(), 2);

    // Enter on the parent goes back up; a file created meanwhile shows only once the folder is opened again.
    writeFile(root + "/un/nouveau.txt");
    // The parent of the open folder's item is selected, then opened with Return from the tree.
    side.dir->setCurrentItem(side.dir->currentFolderItem()->parent());
    side.dir->setFocus();
    QTest::keyClick(side.dir, Qt::Key_Return);
    EXPECT_EQ(side.listing.folder(), raw(root + "/un"));
    // Three names, because the folder is read again when opened: a.txt, b.doc and nouveau.txt.
    EXPECT_EQ(side.listing.count(), 3);
    // The tree leads from the root of the drive.
    EXPECT_EQ(side.dir->topLevelItem(0)->text(0), "/");
}

// Links among the folders of the current one: a link to a folder shows in the tree, marked as a
// link, and Enter on it makes its path current, listing the folder it leads to; a loop, a dangling
// link and a link to a file are no folders. The listing itself never follows a link: each one is
// listed as a file of its own size.
TEST_F(FolderLensWindow, LinksToFoldersCanBeEnteredAndOthersStayHarmless)
{
    const QString here = root + "/liens";
    QDir().mkpath(here + "/dossier");
    QDir().mkpath(root + "/cible/sous-dossier");
    makeFile(root + "/cible/a.txt", 5, at(2005, 3, 1, 9, 15, 0));
    makeFile(root + "/cible/b.txt", 6, at(2005, 3, 1, 9, 15, 0));
    const QDateTime linked = at(2010, 6, 5, 14, 7, 52);
    // The link gets its own date, 05/06/2010 14:07:52, which the listing shows instead of its
    // target's.
    makeLink(root + "/cible", here + "/vers cible", linked);
    // A link to itself; the next two lines make two links that point to each other.
    makeLink(here + "/boucle", here + "/boucle", linked);
    makeLink(here + "/boucle b", here + "/boucle a", linked);
    makeLink(here + "/boucle a", here + "/boucle b", linked);
    makeLink(root + "/absente", here + "/mort", linked);
    makeLink(root + "/cible/a.txt", here + "/vers fichier", linked);
    // A relative link, resolved from the folder that holds it.
    makeLink("..", here + "/vers parent", linked);

    auto w = open(here);
    Fenetre::Side &side = w->side(1);
    // The names of the open folder's subfolders in the tree, each marked " (lien)" when it is a
    // link.
    const auto treeChildren = [&] {
        QStringList out;
        QTreeWidgetItem *current = side.dir->currentFolderItem();
        for (int i = 0; i < current->childCount(); ++i)
            out.append(current->child(i)->text(0) + (FolderTree::isLink(current->child(i)) ? " (lien)" : ""));
        return out;
    };
    // Of the seven links only "vers cible" and "vers parent" lead to folders; "dossier" is a plain
    // folder.
    EXPECT_EQ(treeChildren(), QStringList({"dossier", "vers cible (lien)", "vers parent (lien)"}));
    // The listing as before: every link a file of its own size (the length of the path it holds).
    w->bCreateList_Click(1);
    // A link's size is the byte length of the path it holds: "vers parent" holds "..", so it lists
    // with size 2.
    const auto linkRow = [&](const QString &name, const QString &target) {
        return name + "|" + QString::number(raw(target).size()) + "|05/06/2010 14:07:52";
    };
    // All seven links are listed in name order, none followed, and "dossier" is not a file.
    EXPECT_EQ(names(*w, 1), QStringList({linkRow("boucle", here + "/boucle"), linkRow("boucle a", here + "/boucle b"),
                                         linkRow("boucle b", here + "/boucle a"), linkRow("mort", root + "/absente"),
                                         linkRow("vers cible", root + "/cible"),
                                         linkRow("vers fichier", root + "/cible/a.txt"), linkRow("vers parent", "..")}));

    struct Case
    {
        const char *link;
        bool folder;           // shows in the tree and can be entered
        QString target;        // as its tooltip gives it
        QStringList listed;    // the files listed once entered
        QStringList subfolders;
    } cases[] = {
        {"vers cible", true, root + "/cible", {"a.txt", "b.txt"}, {"sous-dossier"}},
        {"vers parent", true, "..", {}, {"cible", "clé", "liens", "un"}},
        {"boucle", false, {}, {}, {}},
        {"boucle a", false, {}, {}, {}},
        {"mort", false, {}, {}, {}},
        {"vers fichier", false, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        // The path of the link itself, which is what becomes current when the link is entered.
        const QByteArray path = raw(here + "/" + c.link);
        QTreeWidgetItem *item = nullptr;
        for (int i = 0; i < side.dir->currentFolderItem()->childCount(); ++i)
            if (side.dir->currentFolderItem()->child(i)->text(0) == c.link)
                item = side.dir->currentFolderItem()->child(i);
        // Only links to folders are in the tree; for the others the test goes on to the attempt to
        // open them by path.
        ASSERT_EQ(item != nullptr, c.folder);
        if (item) {
            EXPECT_TRUE(FolderTree::isLink(item));
            EXPECT_EQ(item->toolTip(0), "Lien vers " + c.target);
            EXPECT_EQ(item->data(0, Qt::AccessibleDescriptionRole).toString(), "Lien vers " + c.target);
            const QIcon folderIcon = side.dir->style()->standardIcon(QStyle::SP_DirClosedIcon);
            // Icons are compared as 16-pixel images, since QIcon itself cannot be compared.
            EXPECT_EQ(item->icon(0).pixmap(16).toImage(),
                      side.dir->style()->standardIcon(QStyle::SP_DirLinkIcon).pixmap(16).toImage());
            EXPECT_NE(item->icon(0).pixmap(16).toImage(), folderIcon.pixmap(16).toImage());
            side.dir->setCurrentItem(item);
            side.dir->setFocus();
            QTest::keyClick(side.dir, Qt::Key_Return);
            // The link's path is the current folder; what is listed is its target's.
            EXPECT_EQ(side.listing.folder(), path);
            QStringList listed;
            for (const ListedName &name : side.listing.names())
                listed.append(name.text);
            EXPECT_EQ(listed, c.listed);
            EXPECT_TRUE(FolderTree::isLink(side.dir->currentFolderItem()));
            QStringList subfolders;
            for (int i = 0; i < side.dir->currentFolderItem()->childCount(); ++i)
                subfolders.append(side.dir->currentFolderItem()->child(i)->text(0));
            EXPECT_EQ(subfolders, c.subfolders);
            w->bCreateList_Click(1);
            // The summary names the link's path, not its target, and counts the files of the
            // target.
            EXPECT_EQ(side.summary, "Liste des fichiers du répertoire : " + here + "/" + c.link +
                                        "\r\nNombre de fichiers : " + QString::number(c.listed.size()));
            EXPECT_TRUE(w->button("bPrintList1")->isEnabled()) << "the list was built";
        } else {
            // Asked to enter it all the same (a tree shown before the link changed): nothing happens.
            side.dir->onOpen(path);
            EXPECT_EQ(side.listing.folder(), raw(here));
        }
        // No message box is shown for any link, good or bad.
        EXPECT_TRUE(messages.shown.isEmpty());
        // Goes back to the folder of the links so that every case starts from it.
        side.dir->onOpen(raw(here)); // back
        ASSERT_EQ(side.listing.folder(), raw(here));
    }
}

TEST_F(FolderLensWindow, DrivesKeepTheirFolderAndOneThatCannotBeEnteredSendsTheSelectorBack)
{
    auto w = open(root + "/un");
    Fenetre::Side &side = w->side(2);
    // All three drives are offered, "absente" included, even though its folder does not exist.
    ASSERT_EQ(side.drive->count(), 3);
    // A drive with a label shows as "path [label]".
    EXPECT_EQ(side.drive->itemText(1), root + "/clé [CLÉ]");

    // Choosing the second drive opens its root folder.
    w->driveChange(2, 1);
    EXPECT_EQ(side.listing.folder(), raw(root + "/clé"));
    EXPECT_EQ(side.drive->currentIndex(), 1);
    w->folderChange(2, raw(root + "/clé/photos"));

    // Each drive keeps its last folder: back on "/" the side is again in "un", and back on the
    // second drive it is again in "photos".
    w->driveChange(2, 0);
    EXPECT_EQ(side.listing.folder(), raw(root + "/un"));
    w->driveChange(2, 1);
    EXPECT_EQ(side.listing.folder(), raw(root + "/clé/photos"));

    // A drive that is gone: silently back on the drive of the folder still shown.
    side.drive->setCurrentIndex(2);
    // The absent drive cannot be entered, so the selector goes back to index 1 and the folder
    // stays.
    w->driveChange(2, 2);
    EXPECT_EQ(side.drive->currentIndex(), 1);
    EXPECT_EQ(side.listing.folder(), raw(root + "/clé/photos"));
    EXPECT_TRUE(messages.shown.isEmpty());
    // The other side did not move.
    EXPECT_EQ(w->side(1).listing.folder(), raw(root + "/un"));
}

TEST_F(FolderLensWindow, ButtonStatesThroughAScriptedCourse)
{
    // Two source folders: "deux" with one file for side 2, and "trois" with four files for the
    // building that fails.
    makeFile(root + "/deux/c.txt", 1, at(2005, 3, 1));
    for (const char *name : {"p", "q", "r", "s"})
        makeFile(root + "/trois/" + name, 1, at(2005, 3, 1, 0, 0, 0));
    auto w = open(root + "/un");
    w->folderChange(2, raw(root + "/deux"));

    QStringList during;
    // Records the states at each pass of the building, then lets the events run.
    w->yieldToEvents = [&] {
        during.append(states(*w));
        QCoreApplication::processEvents();
    };
    // Takes the states of the last pass and clears the record, so each building is checked on its
    // own; with no pass, value(-1) gives an empty string and the check fails instead of crashing.
    const auto lastDuring = [&] {
        QString s = during.value(during.size() - 1);
        during.clear();
        return s;
    };

    //                           create/close clear side1 side2 both  drive/dir 1, 2
    EXPECT_EQ(states(*w), "111 0 00 00 000 11 11") << "at load";

    w->bCreateList_Click(1);
    // While side 1 is built, everything is off but side 2's drive and folder.
    EXPECT_EQ(lastDuring(), "000 0 00 00 000 00 11") << "while side 1 is built";
    EXPECT_EQ(states(*w), "111 1 11 00 000 11 11") << "side 1 has a list";

    w->bCreateList_Click(2);
    // While side 2 is built, side 1's print and export and its drive and folder stay on.
    EXPECT_EQ(lastDuring(), "000 0 11 00 000 11 00") << "while side 2 is built";
    // Comparison, print all and export of both lists only come on once both sides have a list.
    EXPECT_EQ(states(*w), "111 1 11 11 111 11 11") << "both sides have a list";

    // A file deleted after its folder became current ends the building at it.
    w->folderChange(1, raw(root + "/trois"));
    // The names were read when "trois" became current, so r is still among them and the building
    // stops when it reaches it.
    QFile::remove(root + "/trois/r");
    w->bCreateList_Click(1);
    EXPECT_EQ(lastDuring(), "000 0 00 11 000 00 11") << "while side 1 is built again";
    // After the failed building, side 1 cannot be printed or exported and the comparison is off,
    // while side 2's list stays usable.
    EXPECT_EQ(states(*w), "111 1 00 11 000 11 11") << "after the failed building";
    // p and q were listed; r shows with no size or date, and 2 of 4 files give a progress of 50.
    EXPECT_EQ(names(*w, 1), QStringList({"p|1|01/03/2005", "q|1|01/03/2005", "r||"}));
    EXPECT_EQ(w->side(1).progressBar->value(), 50);
    // The summary still counts the four names read when the folder was opened.
    EXPECT_EQ(w->side(1).summary, "Liste des fichiers du répertoire : " + root + "/trois\r\nNombre de fichiers : 4");
    EXPECT_FALSE(w->listingInProgress());
    EXPECT_TRUE(messages.shown.isEmpty());

    w->button("bClearAll")->click();
    EXPECT_EQ(states(*w), "111 0 00 00 000 11 11") << "after Effacer tout";
    EXPECT_TRUE(w->side(1).text->toPlainText().isEmpty());
    EXPECT_TRUE(w->side(2).summary.isEmpty());
    EXPECT_EQ(w->side(1).model->rowCount(), 0);
    EXPECT_EQ(w->side(2).model->rowCount(), 0);
    // Effacer tout empties both lists and summaries but leaves each side's folder chosen.
    EXPECT_EQ(w->side(1).listing.folder(), raw(root + "/trois")); // the folders stay chosen

    w->bCreateList_Click(2);
    EXPECT_EQ(states(*w), "111 1 00 11 000 11 11") << "side 2 alone: no comparison";
}

TEST_F(FolderLensWindow, FolderThatCannotBeReadFailsTheBuildingRatherThanListingNoFile)
{
    // Gone since it became current (or, for a user other than root, closed to reading): not an
    // empty folder, so it cannot compare as identical with one.
    QDir().mkpath(root + "/vide");
    QStringList unreadable = {root + "/disparu"};
    // The superuser can read a folder whose mode is 0300 (write and search only), so "ferme" is
    // only checked for other users.
    if (::geteuid() != 0) {
        writeFile(root + "/ferme/a.txt");
        ::chmod(raw(root + "/ferme").constData(), 0300);
        unreadable.append(root + "/ferme");
    }
    auto w = open(root + "/vide");
    // Side 2 holds a list of the empty folder, so that an unreadable side 1 listed as empty would
    // turn the comparison on.
    w->bCreateList_Click(2);
    for (const QString &folder : unreadable) {
        SCOPED_TRACE(folder.toStdString());
        w->folderChange(1, raw(folder));
        w->bCreateList_Click(1);
        EXPECT_EQ(w->side(1).summary, "Liste des fichiers du répertoire : " + folder + "\r\nNombre de fichiers : 0");
        // Side 1's print and export and the comparison stay off even though the summary counts
        // zero files.
        EXPECT_EQ(states(*w), "111 1 00 11 000 11 11");
        EXPECT_TRUE(messages.shown.isEmpty());
    }
    ::chmod(raw(root + "/ferme").constData(), 0700);
}

TEST_F(FolderLensWindow, EmptyFolderAndProgressSeenDuringTheBuilding)
{
    QDir().mkpath(root + "/vide");
    for (int i = 0; i < 4; ++i)
        writeFile(root + QString("/quatre/f%1").arg(i));
    auto w = open(root + "/vide");
    w->bCreateList_Click(1);
    EXPECT_EQ(w->side(1).summary, "Liste des fichiers du répertoire : " + root + "/vide\r\nNombre de fichiers : 0");
    // An empty folder still gives a list that can be printed and exported.
    EXPECT_TRUE(w->button("bPrintList1")->isEnabled());
    EXPECT_TRUE(w->button("bExportList1")->isEnabled());

    w->folderChange(2, raw(root + "/quatre"));
    QList<int> progress;
    QList<int> rows;
    // With a budget of 0 ms there is one pass per file, so the four files give progress 25, 50, 75
    // and 100 and rows 1 to 4.
    w->yieldToEvents = [&] {
        progress.append(w->side(2).progressBar->value());
        rows.append(w->side(2).model->rowCount());
    };
    w->bCreateList_Click(2);
    EXPECT_EQ(progress, QList<int>({25, 50, 75, 100}));
    EXPECT_EQ(rows, QList<int>({1, 2, 3, 4}));
    // The bar is reset to 0 after the last file.
    EXPECT_EQ(w->side(2).progressBar->value(), 0);
}

TEST_F(FolderLensWindow, CloseRefusedWhileAListIsBuilt)
{
    auto w = open(root + "/un");
    int refused = 0;
    // At each pass a close request is sent as an event and close() is also called; both must be
    // refused.
    w->yieldToEvents = [&] {
        EXPECT_FALSE(w->button("bClose")->isEnabled());
        // The close box and Alt+F4 both come as a close request.
        QCloseEvent event;
        QApplication::sendEvent(w.get(), &event);
        refused += !event.isAccepted();
        EXPECT_FALSE(w->close());
    };
    w->bCreateList_Click(1);
    // Two refused events, one per pass for the two files of "un".
    EXPECT_EQ(refused, 2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(messages.shown.isEmpty());

    // Once the building is over, Fermer closes the window.
    w->button("bClose")->click();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(FolderLensWindow, ComparesTheListsAsBuilt)
{
    makeFile(root + "/copie/a.txt", 120, at(2005, 3, 1, 9, 15, 0));
    makeFile(root + "/copie/b.doc", 120, at(2005, 3, 1, 9, 15, 1));
    auto w = open(root + "/un");
    // Both sides list "un" first, so the first comparison finds them identical.
    w->bCreateList_Click(1);
    w->bCreateList_Click(2);
    w->button("bCompare")->click();
    // In "copie" b.doc is one second later, so the second comparison finds the lists different.
    w->folderChange(2, raw(root + "/copie"));
    w->bCreateList_Click(2);
    w->button("bCompare")->click();
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].text, "Le contenu des deux répertoires est identique.");
    EXPECT_EQ(messages.shown[1].text, "Le contenu du premier répertoire est différent de celui du second répertoire.");
    for (const MessageRequest &shown : messages.shown) {
        EXPECT_EQ(shown.caption, "Résultat de la comparaison");
        EXPECT_EQ(shown.icon, MessageIcon::Information);
        EXPECT_EQ(shown.buttons, MessageButtons::Ok);
    }
}

TEST_F(FolderLensWindow, ExportsThroughTheSaveDialogAndTheReplaceQuestion)
{
    auto w = open(root + "/un");
    w->bCreateList_Click(1);
    w->bCreateList_Click(2);
    // The path has no extension; the export writes to it exactly as given.
    const QString target = freshFolder("fenetre", "exports") + "/Liste des fichiers";

    // The scripted dialog answers the next save dialog with this path.
    files.answers = {target};
    w->button("bExportList1")->click();
    ASSERT_EQ(files.calls.size(), 1);
    const FileDialogRequest first = files.calls[0].request;
    EXPECT_EQ(first.title, "Exporter");
    EXPECT_EQ(first.filter, "Documents Texte (*.txt)|*.txt");
    EXPECT_EQ(first.flags, 34816u);
    // The first dialog opens on the name "Liste" in the documents folder.
    EXPECT_EQ(first.initialName, "Liste");
    EXPECT_EQ(first.initialFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Used as typed, without ".txt"; no question for a new file.
    EXPECT_TRUE(messages.shown.isEmpty());
    // The file is checked as raw bytes: its first line carries the fixed clock's 25/03/2005
    // 14:07:52, and its lines end in "\r\n".
    const QByteArray one = readFile(target);
    EXPECT_TRUE(one.startsWith("Liste export\xe9" "e le 25/03/2005 \xe0 14:07:52 par Velmora Kestrel"));
    EXPECT_TRUE(one.endsWith("b.doc (Taille : 120 octet(s) | Date de modification : 01/03/2005 09:15:00)\r\n"));

    // The second time the dialog opens on the path chosen before; No keeps the file.
    files.answers = {target};
    messages.answers = {MessageAnswer::No};
    w->button("bExportLists1And2")->click();
    // The second dialog opens on the full path chosen the first time.
    EXPECT_EQ(files.calls[1].request.initialName, target);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, target + " existe déjà. Voulez-vous le remplacer ?");
    EXPECT_EQ(messages.shown[0].caption, "Exporter");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages.shown[0].defaultButton, MessageAnswer::No);
    // Answering No leaves the file as the first export wrote it.
    EXPECT_EQ(readFile(target), one);

    files.answers = {target};
    messages.answers = {MessageAnswer::Yes};
    w->button("bExportLists1And2")->click();
    const QByteArray both = readFile(target);
    EXPECT_TRUE(both.startsWith("Listes export\xe9" "es le "));
    // The export of both lists holds both summaries, each counting two files.
    EXPECT_EQ(both.count("Nombre de fichiers : 2"), 2);

    // Cancelled: nothing written, nothing asked.
    w->button("bExportList2")->click();
    EXPECT_EQ(files.calls.size(), 4);
    // Still two questions: the No and the Yes asked before.
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(readFile(target), both);
}

TEST_F(FolderLensWindow, PrintsThroughThePrinterSelection)
{
    printers.installed = {"Bureau", "Couleur"};
    // The current printer, whose name, port and paper bin open the selection dialog.
    printers.current = {"Bureau", "pilote", "USB001", 7};
    auto w = open(root + "/un");
    w->bCreateList_Click(1);
    w->bCreateList_Click(2);

    // The user's choice is typed in lower case; the printer made current is the installed
    // "Couleur", with its copy count of 3.
    printerDialog.answers = {PrinterChoice{"couleur", 3}};
    w->button("bPrintList2")->click();
    ASSERT_EQ(printerDialog.requests.size(), 1);
    const PrinterSelectionRequest &request = printerDialog.requests[0];
    EXPECT_EQ(request.printerName, "Bureau");
    EXPECT_EQ(request.port, "USB001");
    EXPECT_EQ(request.paperBin, 7);
    EXPECT_EQ(request.copies, 1);
    EXPECT_EQ(request.options, 268);
    EXPECT_TRUE(request.cancelAsFailure);
    EXPECT_EQ(printers.madeCurrent, QStringList{"Couleur"});
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(printers.jobs[0]->copies, 3);
    EXPECT_TRUE(printers.jobs[0]->ended);
    ASSERT_EQ(printers.jobs[0]->pages.size(), 1);
    // The folder line is wrapped to the page (where, depends on the scratch folder's path): its
    // lines give the whole text back.
    const QList<PrintedItem> &items = printers.jobs[0]->pages[0].items;
    QString folderLine;
    // Joins the items from the third one up to the line that starts with "Nombre de fichiers",
    // that is the folder line and the lines it wrapped onto.
    for (qsizetype i = 2; i < items.size() && !items[i].text.startsWith("Nombre de fichiers"); ++i)
        folderLine += items[i].text;
    EXPECT_TRUE(items.value(2).text.startsWith("Liste des fichiers du répertoire :"));
    // Spaces are dropped on both sides, since wrapping may fall at a space and move it.
    EXPECT_EQ(folderLine.simplified().remove(' '), QString("Liste des fichiers du répertoire : " + root + "/un").remove(' '));

    // Cancelled: no job.
    w->button("bPrintAll")->click();
    EXPECT_EQ(printers.jobs.size(), 1);

    printerDialog.answers = {PrinterChoice{"Couleur", 1}};
    w->button("bPrintAll")->click();
    ASSERT_EQ(printers.jobs.size(), 2);
    // Print all gives two pages, one for each list.
    EXPECT_EQ(printers.jobs[1]->pages.size(), 2);
    EXPECT_TRUE(messages.shown.isEmpty());
    // The server's job list names what is printing.
    const QString prefix = "Liste des fichiers du répertoire : ";
    const QString folder1 = w->side(1).summary.section("\r\n", 0, 0);
    const QString folder2 = w->side(2).summary.section("\r\n", 0, 0);
    ASSERT_TRUE(folder1.startsWith(prefix) && folder2.startsWith(prefix));
    // The job's title is the first line of the printed list's summary; print all names both
    // folders.
    EXPECT_EQ(printers.jobs[0]->title, folder2);
    EXPECT_EQ(printers.jobs[1]->title, "Listes des fichiers des répertoires : " + folder1.mid(prefix.size()) + " et " +
                                           folder2.mid(prefix.size()));

    // A printer that fails: the job is abandoned and the user told why.
    printers.endResult = false;
    printers.failureReason = "L'imprimante « Couleur » refuse les travaux d'impression : rien n'a été imprimé.";
    printerDialog.answers = {PrinterChoice{"Couleur", 1}};
    w->button("bPrintList1")->click();
    ASSERT_EQ(printers.jobs.size(), 3);
    EXPECT_TRUE(printers.jobs[2]->abandoned);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, printers.failureReason);
    EXPECT_EQ(messages.shown[0].caption, "Imprimer");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);

    // Sent, but the printer has not finished with it: told as information, the job ended.
    messages.shown.clear();
    // The end succeeds but carries a notice: the job counts as ended and the notice is shown as
    // information.
    printers.endResult = true;
    printers.noticeText = "L'imprimante « Couleur » n'a pas fini d'imprimer le document : il reste dans sa file "
                          "jusqu'à la fin de l'impression.";
    printerDialog.answers = {PrinterChoice{"Couleur", 1}};
    w->button("bPrintAll")->click();
    ASSERT_EQ(printers.jobs.size(), 4);
    EXPECT_TRUE(printers.jobs[3]->ended);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, printers.noticeText);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
}

TEST_F(FolderLensWindow, RowsGoInOncePerPassOfTheEventLoopNotOncePerFile)
{
    // A view, and a screen reader following it, hears of each insertion of rows: a list of
    // thousands of files must arrive in a few insertions.
    for (int i = 0; i < 3000; ++i)
        velmora::folderlens::test::makeFile(root + QString("/un/f%1").arg(i, 4, 10, QChar('0')), 1, at(2005, 3, 1));
    auto w = open(root + "/un");
    // A budget of 20 ms lets many files go in before each pass of the event loop.
    w->yieldBudgetMs = 20;
    int passes = 0;
    w->yieldToEvents = [&] { ++passes; };
    QSignalSpy insertions(w->side(1).model, &QAbstractItemModel::rowsInserted);
    w->bCreateList_Click(1);
    // 3000 files plus a.txt and b.doc.
    EXPECT_EQ(w->side(1).model->rowCount(), 3002);
    EXPECT_GE(passes, 1);
    // One rowsInserted signal per pass, so the rows go in once per pass rather than once per file.
    EXPECT_EQ(insertions.size(), passes);
}
