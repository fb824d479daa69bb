// CoverSmith's jacket without a window: the jacket name, the .film file against reference files,
// the reader's line ends and bounds, the picture copy (identity, atomic replacement, a source that
// changes length), the capitals, the path procedures, the default destination and the picture box
// size.
#include "Copie.h"
#include "CoverPicture.h"
#include "FileFixtures.h"
#include "FilmFile.h"
#include "FitPicture.h"
#include "FrenchCapitals.h"
#include "JacketName.h"
#include "PathProcedures.h"
#include "SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora::jacket;
using velmora::test::freshFolder;
using velmora::test::readFile;
using velmora::test::writeFile;

namespace {

QString fixture(const char *name)
{
    return QString::fromUtf8(VELMORA_JACKET_FIXTURES) + u'/' + QString::fromUtf8(name);
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(1234);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// The record of fixtures/reference.film, with characters that Windows-1252 lacks.
JacketRecord referenceRecord()
{
    JacketRecord record;
    record.title = "Le voyage : retour";
    record.directors = "Jean-Luc Marchand/Aïcha Benali";
    record.year = "1995";
    record.nationalities = "Français/Belge";
    record.genres = "Comédie dramatique";
    record.duration = "1H34";
    record.actors = "Louis Garnier ;Claire Dumont ;Paul Vernet";
    record.summary = "Un été à Paris… « l’œuvre » — 5 € 日本 🎬";
    record.distributor = "Studio Ÿ";
    return record;
}

TEST(JacketName, ForbiddenCharactersOuterSpacesAndDots)
{
    const struct
    {
        const char *title;
        const char *name;
    } cases[] = {
        {"  Le voyage : retour  ", "Le voyage  retour"},
        {"Star Wars: Episode IV", "Star Wars Episode IV"},
        {"L'été \"chaud\" <1>|2*/3\\4?", "L'été chaud 1234"},
        {"??", ""},
        {" ? : | ", ""},
        {"", ""},
        {"   ", ""},
        // Dots only would name the destination itself or its parent.
        {".", ""},
        {"..", ""},
        {" .. ", ""},
        {"...", ""},
        {"./..", ""},
        {"?.?", ""},
        {"M.A.S.H.", "M.A.S.H."},
        {".Hack", ".Hack"},
        {"\tTab ", "\tTab"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(jacketName(QString::fromUtf8(c.title)), QString::fromUtf8(c.name));
    }
    EXPECT_EQ(trimSpaces("  a b  "), "a b");
    EXPECT_EQ(trimSpaces("\t a \n"), "\t a \n");
}

TEST(FilmFile, NineLinesByteForByteAgainstTheReferenceFiles)
{
    EXPECT_EQ(filmFileBytes(referenceRecord()), readFile(fixture("reference.film")));

    JacketRecord titleOnly;
    titleOnly.title = "Titre";
    EXPECT_EQ(filmFileBytes(titleOnly), QByteArray("Titre\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));
    EXPECT_EQ(filmFileBytes(JacketRecord()), QByteArray("\r\n").repeated(9));

    const QString folder = freshFolder("jacket-core", "film écrit");
    const QString path = folder + "/Le voyage  retour.film";
    writeFile(path, "ancien contenu bien plus long que le nouveau, qui le remplace entièrement\r\n");
    ASSERT_TRUE(writeFilmFile(path, referenceRecord()));
    EXPECT_EQ(readFile(path), readFile(fixture("reference.film")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"Le voyage  retour.film"}));
}

// The same jacket with the line ends of this system's editors (LF), and with all three kinds mixed:
// read alike, and written back with CR LF, byte for byte the reference file.
TEST(FilmFile, ReadBackGivesTheFieldsWithQuestionMarksForWhatTheCodePageLacks)
{
    JacketRecord expected = referenceRecord();
    expected.summary = "Un été à Paris… « l’œuvre » — 5 € ?? ?";
    const QString folder = freshFolder("jacket-core", "relu");
    for (const char *name : {"reference.film", "reference-lf.film", "reference-mixed.film"}) {
        SCOPED_TRACE(name);
        JacketRecord read;
        EXPECT_EQ(ReadJacketFile(fixture(name), read), 9);
        EXPECT_EQ(read, expected);
        ASSERT_TRUE(writeFilmFile(folder + "/Le voyage  retour.film", read));
        EXPECT_EQ(readFile(folder + "/Le voyage  retour.film"), readFile(fixture("reference.film")));
    }
    EXPECT_NE(readFile(fixture("reference-lf.film")), readFile(fixture("reference.film")));
    EXPECT_FALSE(readFile(fixture("reference-lf.film")).contains('\r'));
}

TEST(FilmFile, AShortFileFillsWhatItHasAndLeavesTheRest)
{
    JacketRecord read;
    read.summary = "déjà là";
    EXPECT_EQ(ReadJacketFile(fixture("five-lines.film"), read), 5);
    EXPECT_EQ(read.title, "Été 85");
    EXPECT_EQ(read.directors, "François Ozanne"); // ended by a lone CR
    EXPECT_EQ(read.year, "1985");                 // ended by a lone LF
    EXPECT_EQ(read.nationalities, "Français/Belge");
    EXPECT_EQ(read.genres, "Drame"); // ended by the end of the file
    EXPECT_EQ(read.duration, "");
    EXPECT_EQ(read.summary, "déjà là");

    JacketRecord untouched;
    untouched.title = "gardé";
    EXPECT_EQ(ReadJacketFile(fixture("absent.film"), untouched), 0);
    EXPECT_EQ(untouched.title, "gardé");
}

TEST(FilmFile, LineEnds)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        int lines;
        QStringList fields;
    } cases[] = {
        {"empty file", "", 0, {}},
        {"no line end", "a", 1, {"a"}},
        {"CR LF at the end", "a\r\n", 1, {"a"}},
        {"lone CR at the end", "a\r", 1, {"a"}},
        {"CR then CR LF", "a\r\r\nb", 3, {"a", "", "b"}},
        {"LF then CR", "a\n\rb", 3, {"a", "", "b"}},
        {"lone LF", "a\nb", 2, {"a", "b"}},
        {"LF at the end", "a\n", 1, {"a"}},
        {"LF LF", "a\n\nb", 3, {"a", "", "b"}},
        {"CR LF then LF", "a\r\n\nb", 3, {"a", "", "b"}},
        {"nine LF lines and more", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", 9, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"empty lines", "\r\n\r\nc\r\n", 3, {"", "", "c"}},
        {"lines after the ninth", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n", 9,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"Windows-1252 bytes", "\x80\x81\x9C\xE9\xFF", 1, {"€\u0081œéÿ"}},
        {"NUL bytes", QByteArray("a\0b", 3), 1, {QString("a") + QChar(u'\0') + "b"}},
    };
    const QString folder = freshFolder("jacket-core", "fins de ligne");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder + "/cas.film";
        QFile::remove(path);
        writeFile(path, c.bytes);
        JacketRecord read;
        EXPECT_EQ(ReadJacketFile(path, read), c.lines);
        for (int line = 0; line < c.fields.size(); ++line)
            EXPECT_EQ(read.field(line), c.fields.at(line)) << "line " << line + 1;
    }
}

// A huge file without a line end is read in bounded memory: a line keeps its first LongestLine bytes
// and reading stops after LargestRead bytes, whatever the file's length (a sparse file of 8 GiB).
TEST(FilmFile, HugeAndBinaryFilesOpenInBoundedMemory)
{
    const QString folder = freshFolder("jacket-core", "énorme");
    const QString huge = folder + "/énorme.film";
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(8) << 30));
    }
    JacketRecord read;
    EXPECT_EQ(ReadJacketFile(huge, read), 1);
    EXPECT_EQ(read.title.size(), LongestLine);
    QFile::remove(huge);

    // A CR LF that falls across the reader's blocks still ends one line.
    const QString split = folder + "/coupé.film";
    writeFile(split, QByteArray(64 * 1024 - 1, 'x') + "\r\n" + "suite\r\n");
    JacketRecord splitRead;
    EXPECT_EQ(ReadJacketFile(split, splitRead), 2);
    EXPECT_EQ(splitRead.directors, "suite");

    const QString binary = folder + "/binaire.film";
    writeFile(binary, randomBytes(4 << 20));
    JacketRecord binaryRead;
    EXPECT_EQ(ReadJacketFile(binary, binaryRead), 9);
    for (int line = 0; line < JacketRecord::FieldCount; ++line)
        EXPECT_LE(binaryRead.field(line).size(), LongestLine);
}

// A pipe named like a jacket or a picture is refused at once: opening it waited for a writer and
// froze the window. A read still waiting after ten seconds is freed by a writer of the test's own.
TEST(FilmFile, APipeIsNoJacketAndNoPicture)
{
    const QString folder = freshFolder("jacket-core", "tube");
    const QString pipe = folder + "/tube.film";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const auto answersAtOnce = [&pipe](auto read) {
        auto reading = std::async(std::launch::async, read);
        const bool answered = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!answered)
            ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY));
        return answered;
    };
    EXPECT_TRUE(answersAtOnce([&] {
        JacketRecord read;
        EXPECT_EQ(ReadJacketFile(pipe, read), 0);
    }));
    EXPECT_TRUE(answersAtOnce([&] { EXPECT_FALSE(CoverPicture::load(pipe)); }));
}

TEST(Copie, CopiesByteForByteInBlocksAndKeepsTheWindowAlive)
{
    const QString folder = freshFolder("jacket-core", "copie");
    const QByteArray content = randomBytes(3 * CopyBlockSize + 17);
    writeFile(folder + "/source image.jpg", content);
    writeFile(folder + "/destination.jpg", "ancienne image");
    int keptAlive = 0;
    ASSERT_TRUE(Copie(folder + "/source image.jpg", folder + "/destination.jpg", [&] { ++keptAlive; }, 0));
    EXPECT_EQ(readFile(folder + "/destination.jpg"), content);
    EXPECT_EQ(keptAlive, 4) << "once after each block";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";

    ASSERT_TRUE(Copie(folder + "/source image.jpg", folder + "/nouvelle.jpg"));
    EXPECT_EQ(readFile(folder + "/nouvelle.jpg"), content);

    writeFile(folder + "/vide.jpg", "");
    ASSERT_TRUE(Copie(folder + "/vide.jpg", folder + "/nouvelle.jpg"));
    EXPECT_EQ(readFile(folder + "/nouvelle.jpg"), "");
}

TEST(Copie, NoSourceFails)
{
    const QString folder = freshFolder("jacket-core", "sans source");
    writeFile(folder + "/destination.jpg", "gardée");
    ASSERT_TRUE(QDir().mkpath(folder + "/dossier.jpg"));
    for (const QString &source : {QString(), folder + "/absente.jpg", folder + "/dossier.jpg"}) {
        SCOPED_TRACE(source.toStdString());
        EXPECT_FALSE(Copie(source, folder + "/destination.jpg"));
        EXPECT_EQ(readFile(folder + "/destination.jpg"), "gardée");
    }
}

// The file reached through a link, a hard link or another spelling is the source itself: nothing is
// copied and nothing is emptied (compared as texts, these paths differ and the picture was lost).
TEST(Copie, TheSameFileThroughAnotherPathIsLeftWhole)
{
    const QString folder = freshFolder("jacket-core", "même fichier");
    const QByteArray picture = randomBytes(100000);
    writeFile(folder + "/Film/Film.jpg", picture);
    ASSERT_EQ(::symlink(QFile::encodeName(folder + "/Film/Film.jpg").constData(),
                        QFile::encodeName(folder + "/lien.jpg").constData()),
              0);
    ASSERT_EQ(::link(QFile::encodeName(folder + "/Film/Film.jpg").constData(),
                     QFile::encodeName(folder + "/dur.jpg").constData()),
              0);
    const QString spellings[] = {folder + "/lien.jpg", folder + "/dur.jpg", folder + "/Film/../Film/./Film.jpg"};
    for (const QString &other : spellings) {
        SCOPED_TRACE(other.toStdString());
        EXPECT_TRUE(sameFile(other, folder + "/Film/Film.jpg"));
        EXPECT_TRUE(Copie(other, folder + "/Film/Film.jpg"));
        EXPECT_EQ(readFile(folder + "/Film/Film.jpg"), picture);
        EXPECT_TRUE(Copie(folder + "/Film/Film.jpg", other));
        EXPECT_EQ(readFile(folder + "/Film/Film.jpg"), picture);
    }
    EXPECT_FALSE(sameFile(folder + "/Film/Film.jpg", folder + "/absent.jpg"));
    EXPECT_TRUE(QFileInfo(folder + "/lien.jpg").isSymLink());
}

// The copy runs to the end of the source: a source that shrinks or grows meanwhile ends the copy
// with what it holds by then (a copy that waited for the lengths to match never ended).
TEST(Copie, ASourceThatChangesLengthDuringTheCopy)
{
    const QString folder = freshFolder("jacket-core", "source changeante");
    const QString source = folder + "/source.jpg";
    const QString destination = folder + "/copie.jpg";
    const QByteArray content = randomBytes(3 * CopyBlockSize);

    writeFile(source, content);
    int calls = 0;
    ASSERT_TRUE(Copie(source, destination, [&] {
        if (calls++ == 0) {
            ASSERT_TRUE(QFile::resize(source, CopyBlockSize + CopyBlockSize / 2));
        }
    }, 0));
    EXPECT_EQ(readFile(destination), content.left(CopyBlockSize + CopyBlockSize / 2));

    QFile::remove(source);
    writeFile(source, content);
    calls = 0;
    ASSERT_TRUE(Copie(source, destination, [&] {
        if (calls++ < 2) {
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("+ajout");
        }
    }, 0));
    EXPECT_EQ(readFile(destination), content + "+ajout+ajout");
}

// A write that fails part way (a full disk) leaves the former destination whole and no temporary
// file beside it.
TEST(Copie, AFailedWriteLeavesTheFormerDestinationWhole)
{
    const QString folder = freshFolder("jacket-core", "disque plein");
    writeFile(folder + "/source.jpg", randomBytes(2 * CopyBlockSize));
    const QByteArray former = randomBytes(1000);
    writeFile(folder + "/Film.jpg", former);
    {
        velmora::test::FileSizeLimit limit(CopyBlockSize);
        EXPECT_FALSE(Copie(folder + "/source.jpg", folder + "/Film.jpg"));
    }
    EXPECT_EQ(readFile(folder + "/Film.jpg"), former);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"Film.jpg", "source.jpg"}));
}

TEST(FrenchCapitals, AccentsKeptNothingElseChanges)
{
    const struct
    {
        const char *text;
        const char *capitals;
    } cases[] = {
        {"été à paris", "ÉTÉ À PARIS"},
        {"l'œuvre de ÿves, ça !", "L'ŒUVRE DE ŸVES, ÇA !"},
        {"  deux  espaces : 1995 ", "  DEUX  ESPACES : 1995 "},
        {"noël où l'ïle", "NOËL OÙ L'ÏLE"},
        {"déjà EN CAPITALES", "DÉJÀ EN CAPITALES"},
        {"four à µ-ondes", "FOUR À µ-ONDES"}, // its capital is not in Windows-1252
        {"straße", "STRASSE"},
        {"idée 🎬", "IDÉE 🎬"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toFrenchCapitals(QString::fromUtf8(c.text)), QString::fromUtf8(c.capitals));
    }
}

TEST(PathProcedures, OnSlashSeparatedPaths)
{
    const struct
    {
        const char *path;
        const char *withSlash;
        const char *folder;
        const char *withoutExtension;
    } cases[] = {
        {"/home/marie/Mes jaquettes", "/home/marie/Mes jaquettes/", "/home/marie/", "/home/marie/Mes jaquettes"},
        {"/home/marie/X/X.film", "/home/marie/X/X.film/", "/home/marie/X/", "/home/marie/X/X"},
        {"/films/Le 5e élément.film", "/films/Le 5e élément.film/", "/films/", "/films/Le 5e élément"},
        {"/films/M.A.S.H./M.A.S.H..film", "/films/M.A.S.H./M.A.S.H..film/", "/films/M.A.S.H./",
         "/films/M.A.S.H./M.A.S.H."},
        {"/films.old/Titanic", "/films.old/Titanic/", "/films.old/", "/films.old/Titanic"},
        {"/", "/", "/", "/"},
        {"", "/", "", ""},
        {"X.film", "X.film/", "", "X"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(AddBSIfNecessary(path), QString::fromUtf8(c.withSlash));
        EXPECT_EQ(path, QString::fromUtf8(c.withSlash)) << "the argument changes as well";
        EXPECT_EQ(GetPathFromFullFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder));
        EXPECT_EQ(SubExt(QString::fromUtf8(c.path)), QString::fromUtf8(c.withoutExtension));
    }
}

TEST(SpecialFolders, MesJaquettesInTheDocumentsFolderElseTheHomeFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(QDir::homePath())) << "the scratch home";
    QDir(documents).removeRecursively();
    QDir(QDir::homePath() + "/Mes jaquettes").removeRecursively();

    EXPECT_EQ(SpecialFolders::personalFolder(), QDir::homePath());
    EXPECT_EQ(SpecialFolders::defaultDestinationFolder(), QDir::homePath() + "/Mes jaquettes/");
    EXPECT_TRUE(QFileInfo(QDir::homePath() + "/Mes jaquettes").isDir());

    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(SpecialFolders::defaultDestinationFolder(), documents + "/Mes jaquettes/");
    EXPECT_TRUE(QFileInfo(documents + "/Mes jaquettes").isDir());
    QDir(QDir::homePath() + "/Mes jaquettes").removeRecursively();
}

TEST(FitPicture, TheBoxKeepsThePictureProportions)
{
    const struct
    {
        const char *what;
        QSizeF picture;
        QSizeF box;
    } cases[] = {
        {"landscape", {400, 300}, {1695, 1271.25}},
        {"portrait", {300, 600}, {1327.5, 2655}},
        {"square", {500, 500}, {1695, 1695}},
        {"exactly the box", {1695, 2655}, {1695, 2655}},
        {"placeholder", {110, 150}, {1695, 1695 * 150.0 / 110}},
        {"tall strip", {10, 1000}, {26.55, 2655}},
        {"empty", {0, 0}, {1695, 2655}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QSizeF box = FitPicture(c.picture);
        EXPECT_DOUBLE_EQ(box.width(), c.box.width());
        EXPECT_DOUBLE_EQ(box.height(), c.box.height());
    }
}

// On a dense screen or at a large desktop font the placeholder is drawn with as many pixels as it
// is shown with, at its designed size in pixels of the design.
TEST(CoverPictureTest, PlaceholderDrawnAtTheDensityItIsShownAt)
{
    for (const double density : {1.0, 1.5, 2.0, 3.88}) {
        SCOPED_TRACE(density);
        const QImage picture = CoverPicture::placeholder(density);
        EXPECT_EQ(picture.size(), QSize(int(std::lround(110 * density)), int(std::lround(150 * density))));
        EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), density);
        EXPECT_EQ(QColor(picture.pixel(2, 2)), QColor(Qt::black));
        // The gold words are drawn across the middle row.
        int gold = 0;
        for (int x = 0; x < picture.width(); ++x)
            gold += picture.pixelColor(x, picture.height() / 2).red() > 0x80 ? 1 : 0;
        EXPECT_GT(gold, 0);
    }
    EXPECT_EQ(CoverPicture::placeholder(0.5).size(), QSize(110, 150)) << "never fewer pixels than designed";
}

} // namespace
