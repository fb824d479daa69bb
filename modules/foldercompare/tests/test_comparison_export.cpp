// The comparison of two built lists, and the exported files byte for byte against reference files,
// including a write that fails part way.
#include "FileFixtures.h"
#include "ListComparison.h"
#include "ListingExport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace velmora::folderlens;
using velmora::test::freshFolder;
using velmora::test::readFile;
using velmora::test::writeFile;

namespace {

// The folder of reference files is given by a compile-time definition.
const QString Fixtures = QStringLiteral(VELMORA_FOLDERLENS_FIXTURES);
// A fixed moment, so the dated header of each export matches the reference bytes.
const QDateTime Moment(QDate(2005, 3, 25), QTime(14, 7, 52));

const QList<FolderEntry> TwoFiles = {{"a.txt", "120", "01/03/2005 09:15:00"}, {"b.doc", "20480", "02/03/2005 18:40:11"}};

ListSection documents()
{
    return {folderSummary("/home/marie/Mes Documents", 2), TwoFiles};
}

} // namespace

TEST(ListComparison, VerdictsWordForWord)
{
    // There are two verdict texts for differing lists. The shorter one is used when the counts
    // differ. The longer one is used when the counts match but some entry differs.
    const QString counts = "Le contenu du premier répertoire est différent de celui du second.";
    const QString entries = "Le contenu du premier répertoire est différent de celui du second répertoire.";
    const QString same = "Le contenu des deux répertoires est identique.";
    const FolderEntry a{"a.txt", "120", "01/03/2005 09:15:00"};
    const FolderEntry b{"b.doc", "20480", "02/03/2005 18:40:11"};
    struct Case
    {
        const char *what;
        QList<FolderEntry> first;
        QList<FolderEntry> second;
        QString verdict;
    } cases[] = {
        {"two empty lists", {}, {}, same},
        {"same entries", {a, b}, {a, b}, same},
        {"one more file", {a, b}, {a}, counts},
        {"one more file, the rest differing too", {a}, {b, a}, counts},
        {"a second apart", {a, b}, {a, {"b.doc", "20480", "02/03/2005 18:40:12"}}, entries},
        {"another size", {a}, {{"a.txt", "121", "01/03/2005 09:15:00"}}, entries},
        {"case of a name", {a}, {{"A.txt", "120", "01/03/2005 09:15:00"}}, entries},
        {"one name missing on each side", {a, b}, {b, {"c", "1", "x"}}, entries},
    };
    // The "one more file, the rest differing too" case shows that a count mismatch gives the
    // shorter verdict even when the entries differ as well.
    for (const Case &c : cases)
        EXPECT_EQ(verdictText(compareLists(c.first, c.second)), c.verdict) << c.what;
    EXPECT_EQ(ComparisonTitle, "Résultat de la comparaison");
}

TEST(ListingExport, FilesMatchTheReferencesByteForByte)
{
    // 3221225472 bytes is more than fits in a signed 32-bit number. The second name mixes
    // non-Latin letters with a replacement character and has a date without a time.
    const ListSection usb{folderSummary("/médias/Clé USB", 2),
                          {{"Cœur à 5 €.txt", "3221225472", "31/12/2024 23:59:59"},
                           {QString("日本") + QChar::ReplacementCharacter + ".txt", "0", "02/03/2005"}}};
    struct Case
    {
        const char *reference;
        QList<ListSection> sections;
    } cases[] = {
        {"export-une-liste.txt", {documents()}},
        {"export-deux-listes.txt", {documents(), usb}},
        {"export-liste-vide.txt", {{folderSummary("/", 0), {}}}},
    };
    const QString folder = freshFolder("export", "références");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reference);
        const QString path = folder + "/" + c.reference;
        // A longer old content must be wholly replaced, with no leftover tail after the new bytes.
        writeFile(path, "un ancien contenu plus long que rien"); // replaced entirely
        ASSERT_TRUE(writeExport(path, c.sections, Moment));
        EXPECT_EQ(readFile(path), readFile(Fixtures + "/" + c.reference));
    }
}

TEST(ListingExport, FailedWriteLeavesTheFormerFileAndNothingBesideIt)
{
    const QString folder = freshFolder("export", "échec");
    const QString path = folder + "/Liste.txt";
    writeFile(path, "ancienne liste\r\n");
    QList<FolderEntry> many;
    for (int i = 0; i < 2000; ++i)
        many.append({QString("fichier %1.txt").arg(i), "1", "01/03/2005"});
    {
        // Writes are capped at 4096 bytes while the limit object lives. Two thousand entry lines
        // go past that cap, so the write fails part way.
        velmora::test::FileSizeLimit limit(4096);
        EXPECT_FALSE(writeExport(path, {{folderSummary("/tmp", many.size()), many}}, Moment));
    }
    // After the failure the former file is unchanged, and no other file is left in the folder.
    EXPECT_EQ(readFile(path), "ancienne liste\r\n");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Liste.txt"});
    // A path whose parent folder does not exist also makes writeExport() return false.
    EXPECT_FALSE(writeExport(folder + "/absent/Liste.txt", {documents()}, Moment));
}
