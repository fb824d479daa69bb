// The rows of two lists matched by name and marked: a table of folder pairs built from disk, the
// words of each mark as the tooltip and a screen reader give them, and the marks in the window
// (after the verdict, moved through with F8 and Maj+F8, gone on a rebuild and on "&Effacer tout");
// then the contents of pairs compared on request, stopped half way, holding the window open.
#include "ContentComparison.h"
#include "EntryListModel.h"
#include "Fenetre.h"
#include "FolderListing.h"
#include "ListBuilder.h"
#include "ListDifferences.h"
#include "ListMarker.h"
#include "ListingFixtures.h"
#include "RecordingPrinter.h"
#include "ScriptedSeams.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <semaphore>

#include <sys/stat.h>

using namespace velmora;
using namespace velmora::folderlens;
using namespace velmora::folderlens::test;
using velmora::test::freshFolder;

namespace {

// The listing is kept beside the built entries because marking needs the listing's raw names as
// well as the entries.
struct BuiltSide
{
    FolderListing listing;
    QList<FolderEntry> entries;
};

// The folder is read by its raw bytes. A build that does not end in Done is reported, but the side
// is still returned.
BuiltSide build(const QString &folder)
{
    BuiltSide side{FolderListing::read(raw(folder)), {}};
    ListBuilder builder(side.listing);
    EXPECT_EQ(builder.readAll(side.entries), ListBuilder::State::Done) << folder.toStdString();
    return side;
}

// Each row as "name" or "name [kinds]", kinds among "seul", "casse", "taille", "date".
QStringList shown(const QList<FolderEntry> &entries, const QList<EntryMark> &marks)
{
    QStringList out;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QStringList kinds;
        // value() gives a default mark when the mark list is shorter than the entries, so such a
        // row shows as its bare name.
        const EntryMark &m = marks.value(i);
        if (m.has(EntryMark::OnlyHere))
            kinds << "seul";
        if (m.has(EntryMark::CaseDiffers))
            kinds << "casse";
        if (m.has(EntryMark::SizeDiffers))
            kinds << "taille";
        if (m.has(EntryMark::DateDiffers))
            kinds << "date";
        out << (kinds.isEmpty() ? entries[i].name : entries[i].name + " [" + kinds.join(' ') + "]");
    }
    return out;
}

// A file in a folder made on the way.
void put(const QString &path, qint64 size, const QDateTime &modified)
{
    // Creates any missing parent folders before making the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    makeFile(path, size, modified);
}

// A single root drive, so the window needs no real mount table.
class FakeDrives final : public MountedDrives
{
public:
    QList<MountedDrive> drives() override { return {{"/", "", "ext4"}}; }
};

} // namespace

// Pairs of folders as a user meets them; positions would pair them wrongly in every case but the
// last rows, names pair them right.
TEST(ListDifferences, FolderPairsMatchedByName)
{
    const QDateTime when = at(2005, 3, 1, 9, 15, 0);
    // 2^32. In the 4 GiB case, 2^32 + 1 and 1 agree in their low 32 bits but must still be marked
    // as a size difference.
    constexpr qint64 FourGiB = 1LL << 32;
    struct File
    {
        QString name;
        qint64 size;
        QDateTime modified;
        // When set, this is a symbolic link to a folder of that name, made beside it, instead of a
        // regular file.
        QString linkTo = {}; // a link to this folder (created beside it) instead of a file
    };
    struct Case
    {
        const char *name;
        QList<File> first, second;
        QStringList expected1, expected2;
    } cases[] = {
        {"un fichier de plus en tête",
         {{"0-nouveau.txt", 5, when}, {"a.txt", 120, when}, {"b.txt", 7, when}},
         {{"a.txt", 120, when}, {"b.txt", 7, when}},
         {"0-nouveau.txt [seul]", "a.txt", "b.txt"},
         {"a.txt", "b.txt"}},
        {"noms qui ne diffèrent que par la casse",
         {{"Lisez-moi.txt", 10, when}, {"photo.JPG", 10, when}},
         {{"LISEZ-MOI.TXT", 10, when}, {"photo.jpg", 11, when}},
         {"Lisez-moi.txt [casse]", "photo.JPG [casse taille]"},
         {"LISEZ-MOI.TXT [casse]", "photo.jpg [casse taille]"}},
        // The exact name wins over one that differs in case; the other stays alone.
        {"nom exact et nom en majuscules",
         {{"a.txt", 1, when}, {"A.txt", 1, when}},
         {{"a.txt", 1, when}},
         {"A.txt [seul]", "a.txt"},
         {"a.txt"}},
        {"même taille, autre date",
         {{"rapport.odt", 2048, when}},
         {{"rapport.odt", 2048, when.addSecs(1)}},
         {"rapport.odt [date]"},
         {"rapport.odt [date]"}},
        {"taille et date",
         {{"rapport.odt", 2048, when}},
         {{"rapport.odt", 2049, when.addDays(1)}},
         {"rapport.odt [taille date]"},
         {"rapport.odt [taille date]"}},
        // A link is listed as itself: the length of the path it holds and its own date.
        {"lien vers un répertoire",
         {{"lien", 0, when, "sous"}, {"même lien", 0, when, "sous"}},
         {{"lien", 0, when, "autre"}, {"même lien", 0, when, "sous"}},
         {"lien [taille]", "même lien"},
         {"lien [taille]", "même lien"}},
        {"fichiers vides",
         {{"vide", 0, when}, {"vide aussi", 0, when}},
         {{"vide", 0, when}, {"vide aussi", 1, when}},
         {"vide", "vide aussi [taille]"},
         {"vide", "vide aussi [taille]"}},
        // Sizes equal modulo 4 GiB still differ.
        {"fichier de 4 Gio et plus",
         {{"disque.img", FourGiB + 1, when}, {"pareil.img", FourGiB, when}},
         {{"disque.img", 1, when}, {"pareil.img", FourGiB, when}},
         {"disque.img [taille]", "pareil.img"},
         {"disque.img [taille]", "pareil.img"}},
        {"tout pareil",
         {{"a", 1, when}, {"b", 2, when}},
         {{"a", 1, when}, {"b", 2, when}},
         {"a", "b"},
         {"a", "b"}},
    };
    // Numbers the cases so that each one gets a fresh folder of its own.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = freshFolder("differences", QString::number(++n));
        for (const auto &[folder, files] : {std::pair{base + "/1", c.first}, std::pair{base + "/2", c.second}}) {
            QDir().mkpath(folder);
            for (const File &file : files) {
                if (file.linkTo.isEmpty()) {
                    makeFile(folder + '/' + file.name, file.size, file.modified);
                } else {
                    // The target folder is created so the link resolves. The listing still takes
                    // the link itself: in the "lien" case the targets "sous" and "autre" differ in
                    // length, which gives a size mark.
                    QDir().mkpath(folder + '/' + file.linkTo);
                    makeLink(file.linkTo, folder + '/' + file.name, file.modified);
                }
            }
        }
        const BuiltSide first = build(base + "/1");
        const BuiltSide second = build(base + "/2");
        // mark() returns one list of marks per side, in the order of that side's entries.
        const auto [marks1, marks2] =
            ListDifferences::mark({first.entries, first.listing.names()}, {second.entries, second.listing.names()});
        EXPECT_EQ(shown(first.entries, marks1), c.expected1);
        EXPECT_EQ(shown(second.entries, marks2), c.expected2);
        // Each matched row points at its match, and back.
        for (qsizetype i = 0; i < marks1.size(); ++i) {
            // Only matched rows are checked: each must point at a row on the other side that
            // points back at it.
            if (marks1[i].other >= 0) {
                EXPECT_EQ(marks2.value(marks1[i].other).other, i);
            }
        }
    }
}

// A file that cannot be read still has a size and a date: it is matched like any other.
TEST(ListDifferences, UnreadableFileIsMatchedByItsSizeAndDate)
{
    const QString base = freshFolder("differences", "illisible");
    put(base + "/1/secret", 3, at(2005, 3, 1));
    put(base + "/2/secret", 3, at(2005, 3, 1));
    put(base + "/2/secret bis", 3, at(2005, 3, 1));
    // Mode 0 makes the first "secret" unreadable. Its listed size and date still equal the other
    // side's, so neither row is marked, while "secret bis" exists only on the second side.
    ASSERT_EQ(::chmod(raw(base + "/1/secret").constData(), 0), 0);
    const BuiltSide first = build(base + "/1");
    const BuiltSide second = build(base + "/2");
    const auto [marks1, marks2] =
        ListDifferences::mark({first.entries, first.listing.names()}, {second.entries, second.listing.names()});
    EXPECT_EQ(shown(first.entries, marks1), QStringList{"secret"});
    EXPECT_EQ(shown(second.entries, marks2), (QStringList{"secret", "secret bis [seul]"}));
}

// Names that are not UTF-8 are matched by their bytes, not by the text that shows them.
TEST(ListDifferences, NamesMatchedByTheirBytes)
{
    // Both sides show the same text, but their raw names differ in the first byte, so the rows
    // must not match. Given identical raw names on both sides, the same rows carry no mark at all.
    const QList<FolderEntry> entries = {{QString(QChar(0xFFFD)) + "x", "1", "d"}};
    const QList<ListedName> names1 = {{QByteArray("\xe9x"), entries[0].name}};
    const QList<ListedName> names2 = {{QByteArray("\xe8x"), entries[0].name}};
    const auto [marks1, marks2] = ListDifferences::mark({entries, names1}, {entries, names2});
    EXPECT_TRUE(marks1[0].has(EntryMark::OnlyHere));
    EXPECT_TRUE(marks2[0].has(EntryMark::OnlyHere));
    const auto [same1, same2] = ListDifferences::mark({entries, names1}, {entries, names1});
    EXPECT_FALSE(same1[0].marked());
}

// The words of each mark, on either side: the tooltip under the name and the text a screen reader
// reads for the name cell.
TEST(EntryListModel, WordsOfEachMarkInTooltipAndAccessibleText)
{
    const FolderEntry other{"LISEZ-MOI.TXT", "1234", "25/03/2005 14:07:52"};
    const QString nbsp(QChar(0x00A0));
    auto mark = [](quint16 kinds, qint64 offset = -1, const QString &reason = {}) {
        EntryMark m;
        m.kinds = kinds;
        // A matched mark points at row 0 of the other side's entry list, which is the single entry
        // "other". An OnlyHere mark points at no row.
        m.other = kinds & EntryMark::OnlyHere ? -1 : 0;
        m.firstDifference = offset;
        m.reason = reason;
        return m;
    };
    struct Case
    {
        EntryMark mark;
        QString side1, side2;
    } cases[] = {
        {mark(EntryMark::OnlyHere), "Absent du second répertoire", "Absent du premier répertoire"},
        {mark(EntryMark::CaseDiffers), "Casse du nom différente : « LISEZ-MOI.TXT » dans le second répertoire",
         "Casse du nom différente : « LISEZ-MOI.TXT » dans le premier répertoire"},
        {mark(EntryMark::SizeDiffers), "Taille différente : 1" + nbsp + "234 octets dans le second répertoire",
         "Taille différente : 1" + nbsp + "234 octets dans le premier répertoire"},
        {mark(EntryMark::DateDiffers), "Date différente : 25/03/2005 14:07:52 dans le second répertoire",
         "Date différente : 25/03/2005 14:07:52 dans le premier répertoire"},
        {mark(EntryMark::SizeDiffers | EntryMark::DateDiffers),
         "Taille et date différentes : 1" + nbsp + "234 octets, 25/03/2005 14:07:52 dans le second répertoire",
         "Taille et date différentes : 1" + nbsp + "234 octets, 25/03/2005 14:07:52 dans le premier répertoire"},
        {mark(EntryMark::CaseDiffers | EntryMark::DateDiffers),
         "Casse du nom différente : « LISEZ-MOI.TXT » dans le second répertoire ; date différente : "
         "25/03/2005 14:07:52 dans le second répertoire",
         "Casse du nom différente : « LISEZ-MOI.TXT » dans le premier répertoire ; date différente : "
         "25/03/2005 14:07:52 dans le premier répertoire"},
        {mark(EntryMark::ContentSame), "Contenu identique", "Contenu identique"},
        {mark(EntryMark::ContentDiffers, 1234567),
         "Contenu différent : premier octet différent à la position 1" + nbsp + "234" + nbsp + "567 (en comptant depuis 0)",
         "Contenu différent : premier octet différent à la position 1" + nbsp + "234" + nbsp + "567 (en comptant depuis 0)"},
        {mark(EntryMark::Unreadable, -1, "accès refusé dans le second répertoire"),
         "Contenu illisible : accès refusé dans le second répertoire",
         "Contenu illisible : accès refusé dans le second répertoire"},
    };
    for (const Case &c : cases) {
        for (const int side : {1, 2}) {
            const QString words = side == 1 ? c.side1 : c.side2;
            SCOPED_TRACE(words.toStdString());
            EntryListModel model;
            // Two rows are added, and only the first is given a mark. The second gets a default
            // mark and must read as its name alone.
            model.append({{"Lisez-moi.txt", "1000", "01/03/2005"}, {"b", "1", "01/03/2005"}});
            // The other side's entries let the words quote the matched entry's name, size and
            // date. The side number decides which folder the words call the other one, "second"
            // from side 1 and "premier" from side 2.
            model.setMarks({c.mark, {}}, {other}, side);
            const QModelIndex name = model.index(0, 0);
            // The name cell's accessible text is "name (words)". Its tooltip is the name, a line
            // feed, then the words. Other columns carry the words alone.
            EXPECT_EQ(model.data(name, Qt::AccessibleTextRole).toString(), "Lisez-moi.txt (" + words + ")");
            EXPECT_EQ(model.data(name, Qt::ToolTipRole).toString(), "Lisez-moi.txt\n" + words);
            EXPECT_EQ(model.data(model.index(0, 1), Qt::ToolTipRole).toString(), words);
            // MarkRole hands the raw kind bits to the delegate, which picks the tint and sign from
            // them.
            EXPECT_EQ(model.data(name, EntryListModel::MarkRole).toInt(), c.mark.kinds);
            // What the list holds stays the name; an unmarked row reads its name alone.
            EXPECT_EQ(model.data(name).toString(), "Lisez-moi.txt");
            EXPECT_EQ(model.data(model.index(1, 0), Qt::AccessibleTextRole).toString(), "b");
            EXPECT_EQ(model.data(model.index(1, 0), Qt::ToolTipRole).toString(), "b");
        }
    }
}

TEST(EntryListModel, MarkedRowsForwardAndBackAndMarksGoWithTheRows)
{
    EntryListModel model;
    model.append({{"a", "", ""}, {"b", "", ""}, {"c", "", ""}, {"d", "", ""}});
    // With no marks, searching from before the first row finds nothing.
    EXPECT_EQ(model.markedRow(-1, true), -1);
    EntryMark only;
    only.kinds = EntryMark::OnlyHere;
    model.setMarks({{}, only, {}, only}, {}, 1);
    struct Step
    {
        int from;
        bool forward;
        int expected;
    } steps[] = {{-1, true, 1}, {1, true, 3}, {3, true, -1}, {4, false, 3}, {3, false, 1}, {1, false, -1}, {2, false, 1}};
    for (const Step &s : steps)
        EXPECT_EQ(model.markedRow(s.from, s.forward), s.expected) << s.from << (s.forward ? " vers le bas" : " vers le haut");
    // Clearing the model also drops the marks, so rows added afterwards start unmarked.
    model.clear();
    model.append({{"a", "", ""}, {"b", "", ""}});
    EXPECT_TRUE(model.marks().isEmpty());
    EXPECT_EQ(model.data(model.index(1, 0), EntryListModel::MarkRole).toInt(), 0);
}

TEST(ListDifferences, SizesGroupedByThousands)
{
    const QString nbsp(QChar(0x00A0));
    const QList<std::pair<QString, QString>> cases = {
        {"0", "0"}, {"999", "999"}, {"1000", "1" + nbsp + "000"}, {"4294967297", "4" + nbsp + "294" + nbsp + "967" + nbsp + "297"},
        {"-12345", "-12" + nbsp + "345"}};
    for (const auto &[digits, grouped] : cases)
        EXPECT_EQ(ListDifferences::groupedSize(digits), grouped) << digits.toStdString();
}

// In the window: the verdict box first, with no mark yet; then both lists marked, F8 and Maj+F8 in
// the focused list, and the marks gone when a list is built again and on "&Effacer tout".
TEST(FolderLensMarks, MarkedAfterTheVerdictAndClearedWithTheLists)
{
    const QString base = freshFolder("differences", "fenetre");
    const QDateTime when = at(2005, 3, 1, 9, 15, 0);
    // The first folder has one more file and a b.txt of another size. The counts differ, so the
    // short verdict is expected, with marks on rows 0 and 2 of the first list.
    put(base + "/1/0-nouveau.txt", 5, when);
    put(base + "/1/a.txt", 120, when);
    put(base + "/1/b.txt", 7, when);
    put(base + "/1/c.txt", 7, when);
    put(base + "/2/a.txt", 120, when);
    put(base + "/2/b.txt", 8, when);
    put(base + "/2/c.txt", 7, when);

    FakeDrives drives;
    velmora::test::ScriptedMessageBoxes messages;
    velmora::test::ScriptedFileDialogs files;
    velmora::test::ScriptedPrinterSelection printerDialog;
    RecordingPrinterSystem printers;
    Fenetre w({drives, messages, files, printerDialog, printers}, base + "/1");
    w.yieldBudgetMs = 0;
    w.show();
    // Points the second list at the second folder before both lists are built.
    w.folderChange(2, raw(base + "/2"));
    w.bCreateList_Click(1);
    w.bCreateList_Click(2);

    EntryListModel *model1 = w.side(1).model;
    EntryListModel *model2 = w.side(2).model;
    bool markedDuringTheBox = true;
    // Records, while the box is on screen, whether any mark exists yet. Marks must appear only
    // after the verdict box is dismissed.
    messages.onShow = [&](const MessageRequest &) {
        markedDuringTheBox = !model1->marks().isEmpty() || !model2->marks().isEmpty();
    };
    w.button("bCompare")->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Le contenu du premier répertoire est différent de celui du second.");
    EXPECT_EQ(messages.shown[0].caption, "Résultat de la comparaison");
    EXPECT_FALSE(markedDuringTheBox);

    EXPECT_EQ(model1->data(model1->index(0, 0), Qt::AccessibleTextRole).toString(),
              "0-nouveau.txt (Absent du second répertoire)");
    EXPECT_EQ(model1->data(model1->index(2, 0), Qt::AccessibleTextRole).toString(),
              "b.txt (Taille différente : 8 octets dans le second répertoire)");
    EXPECT_EQ(model2->data(model2->index(1, 0), Qt::AccessibleTextRole).toString(),
              "b.txt (Taille différente : 7 octets dans le premier répertoire)");
    // On the first side, rows 0 (0-nouveau.txt) and 2 (b.txt) are marked. Rows 1 (a.txt) and 3
    // (c.txt) match exactly.
    EXPECT_EQ(model1->markedRow(-1, true), 0);
    EXPECT_EQ(model1->markedRow(0, true), 2);
    EXPECT_EQ(model1->markedRow(2, true), -1);

    QTableView *list1 = w.side(1).listView;
    QTableView *list2 = w.side(2).listView;
    list1->setFocus();
    list1->setCurrentIndex(model1->index(1, 0));
    // From row 1, F8 goes to the next marked row, 2. Shift+F8 goes back to row 0, and the
    // selection follows the current row.
    QTest::keyClick(list1, Qt::Key_F8);
    EXPECT_EQ(list1->currentIndex().row(), 2);
    QTest::keyClick(list1, Qt::Key_F8); // no marked row further down: the row stays
    EXPECT_EQ(list1->currentIndex().row(), 2);
    QTest::keyClick(list1, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(list1->currentIndex().row(), 0);
    EXPECT_EQ(list1->selectionModel()->selectedRows().value(0).row(), 0);
    QTest::keyClick(list1, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(list1->currentIndex().row(), 0);
    // The keys move in the focused list only.
    list2->setFocus();
    list2->setCurrentIndex(model2->index(0, 0));
    // In the second list b.txt is row 1 and the only marked row, so F8 from row 0 goes there. The
    // first list's current row is left as it was.
    QTest::keyClick(list2, Qt::Key_F8);
    EXPECT_EQ(list2->currentIndex().row(), 1);
    EXPECT_EQ(list1->currentIndex().row(), 0);

    // The menu key opens the lists' menu with the content comparison and its stop.
    QStringList menu;
    // Runs once the popup's event loop is turning. It records each action's text, with disabled
    // ones tagged, then closes the popup so that sendEvent() returns.
    QTimer::singleShot(0, [&] {
        if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : popup->actions())
                menu << action->text() + (action->isEnabled() ? "" : " (grisé)");
            popup->close();
        }
    });
    // A keyboard-reason context-menu event, as the menu key sends, delivered to the second list.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), w.side(2).listView->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.side(2).listView, &menuKey);
    // Stop stays disabled while no content comparison is running.
    EXPECT_EQ(menu, (QStringList{"Comparer le &contenu", "&Arrêter (grisé)"}));

    // Building either list again clears both.
    w.bCreateList_Click(2);
    EXPECT_TRUE(model1->marks().isEmpty());
    EXPECT_EQ(model1->data(model1->index(0, 0), Qt::AccessibleTextRole).toString(), "0-nouveau.txt");
    w.button("bCompare")->click();
    EXPECT_FALSE(model2->marks().isEmpty());
    w.button("bClearAll")->click();
    EXPECT_TRUE(model1->marks().isEmpty());
    EXPECT_TRUE(model2->marks().isEmpty());
    // "Effacer tout" removes both the marks and the rows.
    EXPECT_EQ(model1->rowCount(), 0);
}

namespace {

ContentComparison::Pair pairOf(const QString &base, const QString &name, qint64 size)
{
    // Rows 0 on both sides, the raw paths of the same name under /1 and /2, and the listed size.
    return {0, 0, raw(base + "/1/" + name), raw(base + "/2/" + name), size};
}

QString outcomeText(const std::optional<ContentComparison::Outcome> &outcome)
{
    // An empty outcome means the comparison was stopped before it gave a result.
    if (!outcome)
        return "arrêté";
    switch (outcome->kind) {
    case EntryMark::ContentSame:
        return "identique";
    case EntryMark::ContentDiffers:
        return "différent à " + QString::number(outcome->firstDifference);
    case EntryMark::Unreadable:
        return "illisible : " + outcome->reason;
    }
    // Reached only for a kind outside the three a comparison produces.
    return "?";
}

} // namespace

// Pairs of files of the same listed size, compared byte by byte; the bytes done count the listed
// sizes, whatever the outcome.
TEST(ContentComparison, PairsComparedByteByByte)
{
    const QString base = freshFolder("differences", "contenu");
    QByteArray big(600 * 1024, 'x');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    QByteArray bigOther = big;
    bigOther[300000] = char(bigOther[300000] + 1);
    QByteArray firstByte = big;
    firstByte[0] = char(firstByte[0] + 1);
    struct Case
    {
        QString name;
        QByteArray first, second;
        QString expected;
    } cases[] = {
        {"pareil.bin", big, big, "identique"},
        {"loin.bin", big, bigOther, "différent à 300000"},
        {"premier.bin", big, firstByte, "différent à 0"},
        {"vide", "", "", "identique"},
        // Changed since the lists were built: one side now ends first.
        {"raccourci", "abcdef", "abc", "différent à 3"},
    };
    for (const Case &c : cases) {
        velmora::test::writeFile(base + "/1/" + c.name, c.first);
        velmora::test::writeFile(base + "/2/" + c.name, c.second);
    }
    QDir().mkpath(base + "/1/sous");
    makeLink("sous", base + "/1/lien", at(2005, 3, 1));
    makeLink("sous", base + "/2/lien", at(2005, 3, 1));
    makeLink("sous", base + "/1/autre lien", at(2005, 3, 1));
    makeLink("sus", base + "/2/autre lien", at(2005, 3, 1));
    velmora::test::writeFile(base + "/1/lien ou fichier", "sous");
    makeLink("sous", base + "/2/lien ou fichier", at(2005, 3, 1));
    ASSERT_EQ(::mkfifo(raw(base + "/1/tube").constData(), 0600), 0);
    velmora::test::writeFile(base + "/2/tube", "");
    velmora::test::writeFile(base + "/1/parti", "");

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        std::atomic<bool> stop{false};
        std::atomic<qint64> done{0};
        EXPECT_EQ(outcomeText(ContentComparison::compare(pairOf(base, c.name, c.first.size()), stop, done)), c.expected);
        // The bytes done grow by the listed size of the first side, even when a difference ends
        // the read early. For "raccourci" that is 6, although the second file holds only 3 bytes
        // and the difference is at 3.
        EXPECT_EQ(done.load(), c.first.size());
    }
    // Links are compared by the paths they hold. The targets "sous" and "sus" first differ at
    // offset 1. A link facing a file, a pipe, and a file missing from one side each give an
    // unreadable outcome with its reason.
    const QList<std::pair<QString, QString>> others = {
        {"lien", "identique"},
        {"autre lien", "différent à 1"},
        {"lien ou fichier", "illisible : un lien d'un côté, un fichier de l'autre"},
        // A pipe is never opened for reading: that would wait for a writer.
        {"tube", "illisible : ce n'est pas un fichier ordinaire dans le premier répertoire"},
        {"parti", "illisible : le fichier n'existe plus dans le second répertoire"},
    };
    for (const auto &[name, expected] : others) {
        std::atomic<bool> stop{false};
        std::atomic<qint64> done{0};
        EXPECT_EQ(outcomeText(ContentComparison::compare(pairOf(base, name, 4), stop, done)), expected)
            << name.toStdString();
    }
    // Skipped for root, which can read a file even with mode 0.
    if (::geteuid() != 0) {
        velmora::test::writeFile(base + "/1/secret", "abc");
        velmora::test::writeFile(base + "/2/secret", "abc");
        ASSERT_EQ(::chmod(raw(base + "/2/secret").constData(), 0), 0);
        std::atomic<bool> stop{false};
        std::atomic<qint64> done{0};
        EXPECT_EQ(outcomeText(ContentComparison::compare(pairOf(base, "secret", 3), stop, done)),
                  "illisible : accès refusé dans le second répertoire");
    }
    // With stop already set, compare() returns no outcome at all.
    std::atomic<bool> stopped{true};
    std::atomic<qint64> done{0};
    EXPECT_EQ(outcomeText(ContentComparison::compare(pairOf(base, "pareil.bin", big.size()), stopped, done)), "arrêté");
}

// Stopped half way: the pairs done have their outcome, the others none, and the thread ends.
TEST(ContentComparison, StoppedHalfWayKeepsThePairsDone)
{
    const QString base = freshFolder("differences", "arret");
    QList<ContentComparison::Pair> pairs;
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::number(i);
        velmora::test::writeFile(base + "/1/" + name, QByteArray(1000, 'a'));
        velmora::test::writeFile(base + "/2/" + name, QByteArray(1000, i == 1 ? 'b' : 'a'));
        ContentComparison::Pair pair = pairOf(base, name, 1000);
        pair.row1 = i;
        pair.row2 = 10 + i;
        pairs.append(pair);
    }
    ContentComparison comparison(pairs);
    // beforePair is called with each pair's index before that pair is read. Stopping at index 2
    // leaves exactly pairs 0 and 1 done, so 2000 of the 4000 listed bytes are counted.
    comparison.beforePair = [&](qsizetype index) {
        if (index == 2)
            comparison.stop();
    };
    comparison.start();
    // Processes events and re-checks until the thread has finished or the wait times out.
    QTRY_VERIFY(comparison.finished());
    const QList<ContentComparison::Outcome> outcomes = comparison.takeOutcomes();
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_EQ(outcomes[0].row1, 0);
    EXPECT_EQ(outcomes[0].row2, 10);
    EXPECT_EQ(outcomes[0].kind, EntryMark::ContentSame);
    EXPECT_EQ(outcomes[1].kind, EntryMark::ContentDiffers);
    // Pair 1's second file is all 'b' where the first is all 'a', so the first difference is at 0.
    EXPECT_EQ(outcomes[1].firstDifference, 0);
    EXPECT_EQ(comparison.bytesDone(), 2000);
    EXPECT_EQ(comparison.bytesTotal(), 4000);
    EXPECT_TRUE(comparison.stopped());
}

// In the window: the context menu's command compares the pairs of the same size on a thread; while
// it runs the window refuses to close and no list can be built or emptied; Échap stops it, the
// rows done keep their marks; then the window closes.
TEST(FolderLensMarks, ContentComparisonStoppedByEscapeAndHoldingTheWindowOpen)
{
    const QString base = freshFolder("differences", "fenetre contenu");
    const QDateTime when = at(2005, 3, 1, 9, 15, 0);
    for (const char *side : {"1", "2"}) {
        velmora::test::writeFile(base + '/' + side + "/a.txt", "même contenu");
        // b.txt has the same length on both sides but differs at offset 8. taille.txt differs in
        // size, so it is not compared. That leaves three pairs: a.txt, b.txt and c.txt.
        velmora::test::writeFile(base + '/' + side + "/b.txt", side == QByteArray("1") ? "contenu 1" : "contenu 2");
        velmora::test::writeFile(base + '/' + side + "/c.txt", "encore");
        velmora::test::writeFile(base + '/' + side + "/taille.txt", side == QByteArray("1") ? "court" : "plus long");
        for (const char *name : {"a.txt", "b.txt", "c.txt", "taille.txt"}) {
            // The same date on every file, so only the sizes decide which rows are marked.
            const timespec times[] = {{when.toSecsSinceEpoch(), 0}, {when.toSecsSinceEpoch(), 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, raw(base + '/' + side + '/' + name).constData(), times, 0), 0);
        }
    }

    FakeDrives drives;
    velmora::test::ScriptedMessageBoxes messages;
    velmora::test::ScriptedFileDialogs files;
    velmora::test::ScriptedPrinterSelection printerDialog;
    RecordingPrinterSystem printers;
    Fenetre w({drives, messages, files, printerDialog, printers}, base + "/1");
    w.yieldBudgetMs = 0;
    w.show();
    w.folderChange(2, raw(base + "/2"));
    w.bCreateList_Click(1);
    w.bCreateList_Click(2);
    ListMarker &marker = w.marker();
    // Nothing can be compared before the lists are matched by "Comparer".
    EXPECT_FALSE(marker.compareContentsAction()->isEnabled()); // nothing matched before "&Comparer"
    w.button("bCompare")->click();
    EXPECT_TRUE(marker.compareContentsAction()->isEnabled());
    EXPECT_EQ(marker.compareContentsAction()->text(), "Comparer le &contenu");
    EXPECT_FALSE(marker.stopAction()->isEnabled());
    EXPECT_EQ(marker.pairsToCompare(), 3);

    // The thread waits before the second pair until the test lets it go.
    std::binary_semaphore go{0};
    std::atomic<bool> waiting{false};
    marker.beforePair = [&](qsizetype index) {
        if (index == 1) {
            waiting = true;
            go.acquire();
        }
    };
    marker.compareContentsAction()->trigger();
    EXPECT_TRUE(marker.comparing());
    QTRY_VERIFY(waiting.load());
    // Applies the outcomes received so far to both models, so pair 0 shows as identical.
    marker.collect();
    EntryListModel *model1 = w.side(1).model;
    EntryListModel *model2 = w.side(2).model;
    EXPECT_EQ(model1->data(model1->index(0, 0), Qt::AccessibleTextRole).toString(), "a.txt (Contenu identique)");
    EXPECT_EQ(model2->data(model2->index(0, 0), Qt::AccessibleTextRole).toString(), "a.txt (Contenu identique)");
    const int first = QByteArray("même contenu").size();
    // Progress counts listed bytes. "même contenu" is 13 bytes, with é taking two. The total is 13
    // + 9 + 6 = 28, so the expected value is 13 * 100 / 28 = 46.
    EXPECT_EQ(w.side(1).progressBar->value(), first * 100 / (first + 9 + 6));

    // Closing is refused while a comparison runs, and the buttons that build, empty or close stay
    // disabled.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    for (const char *name : {"bCreateList1", "bCreateList2", "bClose", "bClearAll"})
        EXPECT_FALSE(w.button(name)->isEnabled()) << name;
    EXPECT_TRUE(marker.stopAction()->isEnabled());

    // Escape asks the comparison to stop. The semaphore is then released so the waiting thread can
    // see the stop and end.
    QTest::keyClick(&w, Qt::Key_Escape);
    go.release();
    QTRY_VERIFY(!marker.comparing());
    EXPECT_EQ(model1->data(model1->index(0, 0), Qt::AccessibleTextRole).toString(), "a.txt (Contenu identique)");
    // b.txt was never compared, and its size and date match, so it keeps no mark. taille.txt keeps
    // its size mark, and the progress bar goes back to 0.
    EXPECT_EQ(model1->data(model1->index(1, 0), Qt::AccessibleTextRole).toString(), "b.txt"); // never compared
    EXPECT_EQ(model1->data(model1->index(3, 0), Qt::AccessibleTextRole).toString(),
              "taille.txt (Taille différente : 9 octets dans le second répertoire)");
    EXPECT_EQ(w.side(1).progressBar->value(), 0);
    for (const char *name : {"bCreateList1", "bCreateList2", "bClose", "bClearAll"})
        EXPECT_TRUE(w.button(name)->isEnabled()) << name;

    // Run to its end this time.
    marker.beforePair = nullptr;
    // With no hook this time, the comparison runs over every pair to its end.
    marker.compareContents();
    QTRY_VERIFY(!marker.comparing());
    EXPECT_EQ(model2->data(model2->index(1, 0), Qt::AccessibleTextRole).toString(),
              "b.txt (Contenu différent : premier octet différent à la position 8 (en comptant depuis 0))");
    EXPECT_EQ(model1->data(model1->index(2, 0), Qt::AccessibleTextRole).toString(), "c.txt (Contenu identique)");
    // With no comparison running, the window now closes.
    EXPECT_TRUE(w.close());
}
