// The listing of a side: which names, in which order, their readable text, and the building of
// the entries with sizes and dates read at that moment, up to the failure of a file gone meanwhile.
#include "EntryListModel.h"
#include "FolderListing.h"
#include "ListBuilder.h"
#include "ListComparison.h"
#include "ListingExport.h"
#include "ListingPrintout.h"
#include "ListingFixtures.h"
#include "RecordingPrinter.h"
#include "RegionalText.h"

#include <QSignalSpy>

using namespace velmora::folderlens;
using namespace velmora::folderlens::test;
using velmora::test::freshFolder;
using velmora::test::writeFile;

namespace {

// Keeps only the display text of each listed name, in the listing's order, so a comparison checks
// both the order and the text.
QStringList texts(const QList<ListedName> &names)
{
    QStringList out;
    for (const ListedName &name : names)
        out.append(name.text);
    return out;
}

// Builds the entries of a whole listing with a fresh builder and checks the state it ends in. Done
// is the default. The entries are returned even when another state is expected, so that a partial
// build can be inspected.
QList<FolderEntry> buildAll(const FolderListing &listing, ListBuilder::State expected = ListBuilder::State::Done)
{
    ListBuilder builder(listing);
    QList<FolderEntry> entries;
    EXPECT_EQ(builder.readAll(entries), expected);
    return entries;
}

} // namespace

// The expected order puts the hidden name first and sorts digits as text ("10.txt" before
// "2.txt"). Letters compare without case, and an accented letter sits next to its base letter. On
// a tie such as "B.txt" and "b.txt", the upper case comes first.
TEST(FolderListing, FilesOnlyInOneCaseInsensitiveLocaleOrderWhateverTheCreationOrder)
{
    const QString folder = freshFolder("listing", "ordre");
    // Created in a scrambled order; the file system returns them in its own.
    for (const char *name : {"zèbre", "B.txt", ".caché", "éclair", "a.txt", "Eclair", "Z.txt", "b.txt", "à.txt", "10.txt",
                             "2.txt"})
        writeFile(folder + '/' + QString::fromUtf8(name));
    // Writing a nested file creates the subfolder "dossier". The empty "vide" is another
    // subfolder. Neither may appear among the names of the files.
    writeFile(folder + "/dossier/dedans.txt");
    QDir().mkpath(folder + "/vide");

    const FolderListing listing = FolderListing::read(raw(folder));
    EXPECT_EQ(texts(listing.names()),
              QStringList({".caché", "10.txt", "2.txt", "a.txt", "à.txt", "B.txt", "b.txt", "Eclair", "éclair", "Z.txt",
                           "zèbre"}));
    // Subfolders are listed apart from the files, and an empty one is listed too.
    EXPECT_EQ(texts(FolderListing::subfolders(raw(folder))), QStringList({"dossier", "vide"}));

    // The same names in another order sort alike.
    QList<ListedName> shuffled = listing.names();
    // The names are sorted again from reversed input. Equal results mean that ties such as "B.txt"
    // and "b.txt" do not depend on the order the names arrive in.
    std::reverse(shuffled.begin(), shuffled.end());
    FolderListing::sortNames(shuffled);
    EXPECT_EQ(texts(shuffled), texts(listing.names()));
}

TEST(FolderListing, NamesThatAreNotPlainTextStayOnOneLineAndStillReachTheirFile)
{
    const QString folder = freshFolder("listing", "noms");
    // The names are raw bytes: one holds a newline, one a lone byte that is not valid UTF-8, and
    // one a tab.
    const QByteArray names[] = {"deux\nlignes", QByteArray("latin\xe9", 6), "tab\there", "avec blancs .txt"};
    for (const QByteArray &name : names)
        writeFile(QFile::decodeName(raw(folder) + '/' + name), "1234");

    struct Case
    {
        QByteArray raw;
        QString text;
    } cases[] = {
        {"avec blancs .txt", "avec blancs .txt"},
        {"deux\nlignes", QString("deux") + QChar::ReplacementCharacter + "lignes"},
        {QByteArray("latin\xe9", 6), QString("latin") + QChar::ReplacementCharacter},
        {"tab\there", QString("tab") + QChar::ReplacementCharacter + "here"},
        {"par\xe2\x80\xa8ligne", QString("par") + QChar::ReplacementCharacter + "ligne"},
        // U+202E, U+2067: a name that would show as another one
        {"facture\xe2\x80\xaeqdp.exe", QString("facture") + QChar::ReplacementCharacter + "qdp.exe"},
        {"a\xe2\x81\xa7" "b", QString("a") + QChar::ReplacementCharacter + "b"},
        {"caf\xc3\xa9 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", QString::fromUtf8("café שלום")},
    };
    // Each control character, separator, direction mark or invalid byte becomes exactly one
    // replacement character, even when it spans several bytes. Valid UTF-8, including
    // right-to-left script, is kept as it is.
    for (const Case &c : cases)
        EXPECT_EQ(FolderListing::displayText(c.raw), c.text) << c.raw.constData();

    const FolderListing listing = FolderListing::read(raw(folder));
    // All four odd names are listed, none dropped.
    ASSERT_EQ(listing.count(), 4);
    // Every entry reports the 4 bytes written. This shows that each file was reached through its
    // raw name and not through the altered display text.
    const QList<FolderEntry> entries = buildAll(listing);
    ASSERT_EQ(entries.size(), 4);
    for (const FolderEntry &entry : entries) {
        EXPECT_EQ(entry.size, "4") << entry.name.toStdString();
        EXPECT_FALSE(entry.name.contains(u'\n'));
    }
}

TEST(FolderListing, UnreadableOrMissingFolderListsNothing)
{
    // A missing folder lists nothing and is marked incomplete, and building from it fails. An
    // empty folder also lists nothing but is complete, and its build ends Done.
    const FolderListing missing = FolderListing::read(raw(freshFolder("listing", "rien") + "/absent"));
    EXPECT_EQ(missing.count(), 0);
    EXPECT_FALSE(missing.complete());
    QList<FolderEntry> entries;
    EXPECT_EQ(ListBuilder(missing).readAll(entries), ListBuilder::State::Failed);
    const FolderListing empty = FolderListing::read(raw(freshFolder("listing", "vide")));
    EXPECT_EQ(empty.count(), 0);
    EXPECT_TRUE(empty.complete());
    EXPECT_EQ(ListBuilder(empty).readAll(entries), ListBuilder::State::Done);
    // The root user ignores permission bits, so under effective uid 0 the closed folder could
    // still be read and this case would not hold.
    if (::geteuid() != 0) {
        const QString folder = freshFolder("listing", "ferme");
        writeFile(folder + "/a.txt");
        ::chmod(raw(folder).constData(), 0300);
        // Mode 0300 gives write and search rights but no read right, so the names cannot be read.
        // The listing is then empty and incomplete, like a missing folder.
        const FolderListing closed = FolderListing::read(raw(folder));
        EXPECT_EQ(closed.count(), 0);
        EXPECT_FALSE(closed.complete());
        ::chmod(raw(folder).constData(), 0700);
    }
}

TEST(ListBuilder, SizesAndDatesAsTheListShowsThem)
{
    const QString folder = freshFolder("listing", "entrees");
    makeFile(folder + "/a.txt", 120, at(2005, 3, 1, 9, 15, 0));
    // Exactly midnight is shown as the date alone ("02/03/2005"). One second later, the next file
    // shows the full time.
    makeFile(folder + "/minuit.txt", 0, at(2005, 3, 2, 0, 0, 0));
    makeFile(folder + "/une seconde.txt", 7, at(2005, 3, 2, 0, 0, 1));
    // 3 << 30 = 3221225472 bytes, the size the entry must show in full.
    makeFile(folder + "/grand.iso", 3LL << 30, at(2024, 12, 31, 23, 59, 59)); // sparse, 3 GiB
    // A dangling link must still be listed from the link itself.
    makeLink(folder + "/absent", folder + "/lien mort", at(2010, 6, 5, 14, 7, 52));
    makeLink(folder + "/a.txt", folder + "/lien vers a", at(2011, 1, 2, 3, 4, 5));
    // A FIFO has size 0. Its date is the moment it was made, so the expected value below takes it
    // from the built entry, and the check after that only requires it to be non-empty.
    ASSERT_EQ(::mkfifo(raw(folder + "/tube").constData(), 0600), 0);

    const QList<FolderEntry> entries = buildAll(FolderListing::read(raw(folder)));
    const QList<FolderEntry> expected = {
        {"a.txt", "120", "01/03/2005 09:15:00"},
        {"grand.iso", "3221225472", "31/12/2024 23:59:59"},
        // A link shows itself: the length of the path it holds and its own date; never its target.
        {"lien mort", QString::number((folder + "/absent").toUtf8().size()), "05/06/2010 14:07:52"},
        {"lien vers a", QString::number((folder + "/a.txt").toUtf8().size()), "02/01/2011 03:04:05"},
        {"minuit.txt", "0", "02/03/2005"},
        {"tube", "0", entries.value(5).date},
        {"une seconde.txt", "7", "02/03/2005 00:00:01"},
    };
    EXPECT_EQ(entries, expected);
    EXPECT_FALSE(entries.value(5).date.isEmpty());
}

// Files of 4 GiB and more, sparse, through everything a size goes through: the building, the
// exported bytes, the printed paragraphs and the comparison with a folder whose sizes are the same
// modulo 4 GiB (and, for the second, modulo 2 GiB with the sign bit set).
TEST(ListBuilder, FilesOfFourGiBAndMoreKeepTheirWholeSize)
{
    // FourGiB = 4294967296. So 4294967296 + 4097 = 4294971393, and 4294967296 + 2147483648 + 12345
    // = 6442463289.
    constexpr qint64 FourGiB = 1LL << 32;
    const QDateTime modified = at(2024, 12, 31, 23, 59, 59);
    struct File
    {
        const char *name;
        qint64 size;
        const char *text;
    } files[] = {
        {"quatre Gio.iso", FourGiB + 4097, "4294971393"},
        {"six Gio.img", FourGiB + (1LL << 31) + 12345, "6442463289"},
    };
    const QString big = freshFolder("listing", "plus de 4 Gio");
    const QString small = freshFolder("listing", "modulo 4 Gio");
    QList<FolderEntry> expected;
    for (const File &file : files) {
        makeFile(big + '/' + file.name, file.size, modified);
        // The second folder holds the same names with the sizes reduced modulo 4 GiB: 4097 and
        // 2147495993, the second with bit 31 set.
        makeFile(small + '/' + file.name, file.size % FourGiB, modified);
        expected.append({file.name, file.text, "31/12/2024 23:59:59"});
    }
    const QList<FolderEntry> entries = buildAll(FolderListing::read(raw(big)));
    ASSERT_EQ(entries, expected);

    const ListSection section{folderSummary("/grands", entries.size()), entries};
    // The export date is fixed so that the bytes do not depend on the clock.
    const QByteArray exported = exportBytes({section}, QDateTime(QDate(2005, 3, 25), QTime(14, 7, 52)));
    auto record = std::make_shared<velmora::RecordedJob>();
    velmora::RecordingPrinter printer(record, 10800, 15400);
    ASSERT_TRUE(printListings(printer, {section}, [] { return QDateTime(QDate(2005, 3, 25), QTime(14, 7, 52)); }));
    QStringList printed;
    for (const velmora::PrintedPage &page : record->pages)
        for (const velmora::PrintedItem &item : page.items)
            printed.append(item.text);
    for (const FolderEntry &entry : expected) {
        SCOPED_TRACE(entry.name.toStdString());
        // The exported line says "octet(s)", while the printed paragraph says "octets". The export
        // is checked as Latin-1 bytes and must stand between CRLF pairs, on a line of its own.
        const QString line = entry.name + " (Taille : " + entry.size + " octet(s) | Date de modification : " + entry.date + ")";
        EXPECT_TRUE(exported.contains("\r\n" + line.toLatin1() + "\r\n")) << exported.constData();
        EXPECT_TRUE(printed.contains(entry.name + " (Taille : " + entry.size + " octets | Date de modification : " + entry.date + ")"))
            << printed.join('|').toStdString();
    }

    const QList<FolderEntry> moduloEntries = buildAll(FolderListing::read(raw(small)));
    ASSERT_EQ(moduloEntries.size(), entries.size());
    // The truncated size really reached the second folder, so the comparison below sees sizes that
    // differ only above 32 bits.
    EXPECT_EQ(moduloEntries[0].size, "4097");
    EXPECT_EQ(compareLists(entries, moduloEntries), ComparisonVerdict::DifferentEntries);
    // Rebuilding the large folder gives Identical. The verdict above therefore comes from the
    // sizes alone.
    EXPECT_EQ(compareLists(entries, buildAll(FolderListing::read(raw(big)))), ComparisonVerdict::Identical);
}

TEST(ListBuilder, ProgressInStepsOfAHundredthOverN)
{
    const QString folder = freshFolder("listing", "progression");
    for (int i = 0; i < 3; ++i)
        writeFile(folder + QString("/f%1").arg(i));
    ListBuilder builder(FolderListing::read(raw(folder)));
    QList<FolderEntry> entries;
    // An expired deadline still reads one file per call.
    QList<double> steps;
    // With three files: the first call reads f0 and returns Reading at 100/3. The second reads f1
    // and returns Reading at 200/3. The third reads f2 and returns Done, which ends the loop, so
    // the final progress is appended after it.
    while (builder.readUntil(QDeadlineTimer(0), entries) == ListBuilder::State::Reading)
        steps.append(builder.progress());
    steps.append(builder.progress());
    ASSERT_EQ(steps.size(), 3);
    EXPECT_DOUBLE_EQ(steps[0], 100.0 / 3);
    EXPECT_DOUBLE_EQ(steps[1], 200.0 / 3);
    EXPECT_EQ(steps[2], 100); // clamped, never above

    const QString one = freshFolder("listing", "un");
    writeFile(one + "/seul");
    // With one file, a single read reaches 100.
    ListBuilder single(FolderListing::read(raw(one)));
    QList<FolderEntry> alone;
    EXPECT_EQ(single.readAll(alone), ListBuilder::State::Done);
    EXPECT_EQ(single.progress(), 100);
}

TEST(ListBuilder, FileGoneSinceTheFolderBecameCurrentEndsTheBuildingAtIt)
{
    const QString folder = freshFolder("listing", "disparu");
    for (const char *name : {"a", "b", "c", "d"})
        makeFile(folder + '/' + name, 5, at(2005, 3, 25, 14, 7, 52));
    // The names are read while all four files exist. The changes below happen after that, so the
    // builder works on a stale list.
    const FolderListing listing = FolderListing::read(raw(folder));
    QFile::remove(folder + "/c");
    writeFile(folder + "/b2"); // created after: not in the names read before

    ListBuilder builder(listing);
    QList<FolderEntry> entries;
    // The build stops at the missing "c". It appends an entry for it with an empty size and date
    // and never reaches "d". Two of four files read gives 2 / 4 × 100 = 50.
    EXPECT_EQ(builder.readAll(entries), ListBuilder::State::Failed);
    const QList<FolderEntry> expected = {
        {"a", "5", "25/03/2005 14:07:52"},
        {"b", "5", "25/03/2005 14:07:52"},
        {"c", "", ""},
    };
    EXPECT_EQ(entries, expected);
    EXPECT_DOUBLE_EQ(builder.progress(), 50); // where the two files read left it
}

TEST(EntryListModel, RowsArriveInBatchesAnnouncedOnce)
{
    EntryListModel model;
    // Each recorded signal carries the parent, the first row and the last row. One signal per
    // append shows that a batch is announced once.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.append({{"a", "1", "x"}, {"b", "2", "y"}});
    model.append({{"c", "3", "z"}});
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 1);
    EXPECT_EQ(inserted[1][1].toInt(), 2);
    EXPECT_EQ(model.rowCount(), 3);
    // Column 1 holds the size text.
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "3");
    const QStringList headers = {"Nom", "Taille (en octets)", "Date de modification"};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), headers[c]);
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(EntryTexts, SameTextsAsTheSuitesDateTimeTextUnderSeveralLocales)
{
    // The default locale is saved so it can be restored after the loop changes it.
    const QLocale before;
    for (const QLocale &locale : {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        // The texts object is built after the locale is set, once for each locale.
        EntryTexts texts;
        for (const QDateTime &moment : {at(2005, 3, 25, 14, 7, 52), at(2005, 3, 2, 0, 0, 0), at(1999, 12, 31, 23, 59, 59),
                                        at(2024, 7, 1, 9, 5, 3), at(2024, 7, 1, 0, 0, 1)}) {
            // The moment passes through time_t whole seconds, as a file date would.
            const time_t seconds = moment.toSecsSinceEpoch();
            const QString expected = velmora::dateTimeText(QDateTime::fromSecsSinceEpoch(seconds));
            EXPECT_EQ(texts.dateText(seconds), expected) << locale.name().toStdString();
            // The same while the regional rules are held for a run of files, as the list's building does.
            const velmora::RegionalBatch batch;
            EXPECT_EQ(texts.dateText(seconds), expected) << locale.name().toStdString();
        }
    }
    QLocale::setDefault(before);
    // 3 << 31 = 6442450944: the size is plain digits with no grouping, above 32 bits.
    EXPECT_EQ(EntryTexts::sizeText(3LL << 31), "6442450944");
}
