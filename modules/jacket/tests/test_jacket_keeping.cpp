// CoverSmith keeps what it cannot hold: a .film file with more than the nine fields (lines after the
// ninth, lines longer than a field accepts) is counted when it is read, named when it opens and
// rewritten only after a yes; a file larger than any jacket, missing, a folder or unreadable is
// refused with its path and the reason, and the window keeps what it showed. A file of exactly the
// nine fields is written back byte for byte.
#include "FileFixtures.h"
#include "FileOpeningProblem.h"
#include "FilmFile.h"
#include "MainWindow.h"
#include "ScriptedSeams.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace velmora;
using namespace velmora::jacket;
using velmora::test::freshFolder;
using velmora::test::readFile;
using velmora::test::writeFile;

namespace {

const QString SuccessMessage = QString::fromUtf8("La jaquette a été créée/modifiée avec succès.");

// The text with French grouping of thousands: a narrow no-break space between digits.
QString n(const char *text)
{
    static const QRegularExpression between(QStringLiteral("(?<=\\d) (?=\\d)"));
    return QString::fromUtf8(text).replace(between, QString(QChar(0x202F)));
}

QString noticeFor(const QString &path, const QString &items)
{
    return QString::fromUtf8("Le fichier « ") + path +
           QString::fromUtf8(
               " » a été ouvert, mais il contient ce que la jaquette ne peut pas garder :\r\n\r\n") +
           items +
           QString::fromUtf8(
               "\r\n\r\nCe contenu n'est pas affiché. Avant d'enregistrer la jaquette dans ce fichier, "
               "CoverSmith vous demandera s'il faut le supprimer.");
}

QString questionFor(const QString &path, const QString &items)
{
    return QString::fromUtf8("Le fichier « ") + path +
           QString::fromUtf8(" » contient ce que la jaquette ne peut pas garder :\r\n\r\n") + items +
           QString::fromUtf8("\r\n\r\nEnregistrer la jaquette supprimera ce contenu du fichier. Voulez-vous "
                             "l'enregistrer quand même ?");
}

QString refusalFor(const QString &path, const QString &reason)
{
    return QString::fromUtf8("Le fichier « ") + path + QString::fromUtf8(" » ne peut pas être ouvert : ") +
           reason + u'.';
}

// Nine lines of a jacket, each ended by end.
QByteArray nineLines(const QByteArray &end = "\r\n")
{
    const QList<QByteArray> lines{"Le Cercle",
                                  "Jean-Pierre Mell\xE9",
                                  "1970",
                                  "Fran\xE7"
                                  "ais",
                                  "Policier",
                                  "2H20",
                                  "A ;B ;C",
                                  "R\xE9sum\xE9 du film",
                                  "Distrib"};
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + end;
    return bytes;
}

// count lines "ligne N" ended by CR LF, numbered from 1.
QByteArray numberedLines(int from, int to)
{
    QByteArray bytes;
    for (int i = from; i <= to; ++i)
        bytes += "ligne " + QByteArray::number(i) + "\r\n";
    return bytes;
}

QByteArray withLine(int line, const QByteArray &content)
{
    QList<QByteArray> lines = nineLines().split('\n');
    lines[line] = content + '\r';
    return lines.join('\n');
}

struct Window
{
    test::ScriptedMessageBoxes messages;
    test::ScriptedFileDialogs dialogs;
    test::ScriptedDesktopServices desktop;
    MainWindow window{{messages, dialogs, desktop}};

    QLineEdit *title() const { return window.findChild<QLineEdit *>("tbTitle"); }
    QPlainTextEdit *summary() const { return window.findChild<QPlainTextEdit *>("tbSummary"); }
    QPushButton *createButton() const { return window.findChild<QPushButton *>("bCreateJacket"); }
};

class JacketKeeping : public ::testing::Test
{
protected:
    void SetUp() override
    {
        work = freshFolder("jacket-keeping", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    QString work;
};

} // namespace

// The reader counts what the nine fields cannot hold, whatever the line ends, and a CR LF that falls
// across its blocks is one line end.
TEST_F(JacketKeeping, TheReaderCountsWhatTheFieldsCannotHold)
{
    const QByteArray longSummary(70000, 's');
    const QByteArray acrossBlocks =
        nineLines() + QByteArray(64 * 1024 - nineLines().size() - 1, 'x') + "\r\n";
    ASSERT_EQ(acrossBlocks.at(64 * 1024 - 1), '\r');
    const struct
    {
        const char *what;
        QByteArray bytes;
        qint64 linesBeyond;
        std::array<qint64, JacketRecord::FieldCount> charactersBeyond;
    } cases[] = {
        {"exactly nine lines", nineLines(), 0, {}},
        {"nine LF lines", nineLines("\n"), 0, {}},
        {"nine lone-CR lines", nineLines("\r"), 0, {}},
        {"the ninth without its line end", nineLines().chopped(2), 0, {}},
        {"fewer lines", "Titre\r\n", 0, {}},
        {"an empty line more", nineLines() + "\r\n", 1, {}},
        {"a tenth line without its end", nineLines() + "dix", 1, {}},
        {"10,000 lines", numberedLines(1, 10000), 9991, {}},
        {"LF and lone CR lines beyond", nineLines() + "dix\nonze\rdouze\r\n", 3, {}},
        {"CR LF across the reader's blocks", acrossBlocks, 1, {}},
        {"a summary longer than its field",
         withLine(7, longSummary),
         0,
         {0, 0, 0, 0, 0, 0, 0, 70000 - 65536, 0}},
        {"a title one character too long, then lines",
         withLine(0, QByteArray(65537, 't')) + "x\r\ny\r\n",
         2,
         {1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = work + "/cas.film";
        QFile::remove(path);
        writeFile(path, c.bytes);
        JacketRecord read;
        const FilmReading reading = readFilmFile(path, read);
        EXPECT_TRUE(reading.read()) << reading.problem.toStdString();
        EXPECT_EQ(reading.linesBeyond, c.linesBeyond);
        EXPECT_EQ(reading.charactersBeyond, c.charactersBeyond);
        EXPECT_EQ(reading.keepsEverything(),
                  c.linesBeyond == 0 && c.charactersBeyond == decltype(c.charactersBeyond){});
        // The fields are those ReadJacketFile fills.
        JacketRecord plain;
        EXPECT_EQ(reading.lines, ReadJacketFile(path, plain));
        EXPECT_EQ(read, plain);
    }
}

// Exactly the nine fields, every byte value but the line ends among them, are written back unchanged.
TEST_F(JacketKeeping, NineFieldsRoundTripByteForByte)
{
    QByteArray bytes;
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all += char(b);
    for (int line = 0; line < JacketRecord::FieldCount; ++line)
        bytes += all.mid(line * 28, 28 + (line == 8 ? 30 : 0)) + "\r\n";
    const QString path = work + "/Octets.film";
    writeFile(path, bytes);
    JacketRecord read;
    const FilmReading reading = readFilmFile(path, read);
    ASSERT_TRUE(reading.read());
    EXPECT_TRUE(reading.keepsEverything());
    EXPECT_EQ(filmFileBytes(read), bytes);
}

TEST_F(JacketKeeping, FilesLargerThanAnyJacketAreRefused)
{
    const QString exact = work + "/exact.film";
    // 1 MiB exactly: a title that fills it, then eight empty lines.
    writeFile(exact, QByteArray(LargestFilm - 2 - 8 * 2, 't') + QByteArray("\r\n").repeated(9));
    ASSERT_EQ(QFileInfo(exact).size(), LargestFilm);
    JacketRecord read;
    FilmReading reading = readFilmFile(exact, read);
    EXPECT_TRUE(reading.read()) << "one MiB is still read";
    EXPECT_EQ(reading.charactersBeyond[0], LargestFilm - 18 - LongestLine);

    const QString over = work + "/trop.film";
    writeFile(over, QByteArray(LargestFilm + 1, 'x'));
    reading = readFilmFile(over, read);
    EXPECT_EQ(reading.problem,
              n("il fait 1 048 577 octets, bien plus qu'une jaquette (1 048 576 octets au plus)"));

    const QString sparse = work + "/creux.film";
    {
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(8) << 30));
    }
    reading = readFilmFile(sparse, read);
    EXPECT_EQ(reading.problem,
              n("il fait 8 589 934 592 octets, bien plus qu'une jaquette (1 048 576 octets au plus)"));
    QFile::remove(sparse);
}

// Opened, told, asked: No leaves the file byte for byte, Yes writes the nine fields; a file that
// keeps everything asks nothing.
TEST_F(JacketKeeping, WhatTheJacketCannotHoldIsToldThenDroppedOnlyOnYes)
{
    const QByteArray longSummary(70000, 's');
    const struct
    {
        const char *what;
        QByteArray bytes;
        QString items; // empty: nothing to tell or ask
        QByteArray afterYes;
    } cases[] = {
        {"exactly nine lines", nineLines(), {}, nineLines()},
        {"nine LF lines", nineLines("\n"), {}, nineLines()},
        {"nine lone-CR lines", nineLines("\r"), {}, nineLines()},
        {"the ninth without its line end", nineLines().chopped(2), {}, nineLines()},
        {"10,000 lines", numberedLines(1, 10000), n("- 9 991 lignes après les neuf lignes de la jaquette"),
         numberedLines(1, 9)},
        {"an empty line more", nineLines() + "\r\n",
         QString::fromUtf8("- 1 ligne après les neuf lignes de la jaquette"), nineLines()},
        {"LF lines beyond", nineLines("\n") + "dix\nonze\n",
         QString::fromUtf8("- 2 lignes après les neuf lignes de la jaquette"), nineLines()},
        {"a summary longer than its field", withLine(7, longSummary),
         n("- Résumé : 4 464 caractères au-delà des 65 536 que ce champ peut contenir"),
         withLine(7, longSummary.left(65536))},
        {"a title one character too long, then a line", withLine(0, QByteArray(65537, 't')) + "x",
         n("- Titre : 1 caractère au-delà des 65 536 que ce champ peut contenir\r\n"
           "- 1 ligne après les neuf lignes de la jaquette"),
         withLine(0, QByteArray(65536, 't'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = work + "/Le Cercle/Le Cercle.film";
        writeFile(path, c.bytes);
        Window w;
        w.window.show();
        ASSERT_TRUE(w.window.openJacketFile(path));
        EXPECT_TRUE(w.window.state().IsOpenedJacket);
        if (c.items.isEmpty()) {
            EXPECT_TRUE(w.messages.shown.isEmpty());
        } else {
            ASSERT_EQ(w.messages.shown.size(), 1);
            EXPECT_EQ(w.messages.shown[0].text, noticeFor(path, c.items));
            EXPECT_EQ(w.messages.shown[0].caption, "CoverSmith");
            EXPECT_EQ(w.messages.shown[0].icon, MessageIcon::Exclamation);
            EXPECT_EQ(w.messages.shown[0].buttons, MessageButtons::Ok);

            w.messages.shown.clear();
            w.messages.answers = {MessageAnswer::No};
            w.window.createJacket();
            ASSERT_EQ(w.messages.shown.size(), 1) << "No writes nothing and says no more";
            EXPECT_EQ(w.messages.shown[0].text, questionFor(path, c.items));
            EXPECT_EQ(w.messages.shown[0].icon, MessageIcon::Exclamation);
            EXPECT_EQ(w.messages.shown[0].buttons, MessageButtons::YesNo);
            EXPECT_EQ(w.messages.shown[0].defaultButton, MessageAnswer::No);
            EXPECT_EQ(readFile(path), c.bytes);

            w.messages.shown.clear();
            w.messages.answers = {MessageAnswer::Yes};
        }
        w.window.createJacket();
        ASSERT_FALSE(w.messages.shown.isEmpty());
        EXPECT_EQ(w.messages.shown.last().text, SuccessMessage);
        EXPECT_EQ(w.messages.shown.size(), c.items.isEmpty() ? 1 : 2);
        EXPECT_EQ(readFile(path), c.afterYes);

        // The file now holds the jacket alone: saving again asks nothing.
        w.messages.shown.clear();
        w.window.createJacket();
        ASSERT_EQ(w.messages.shown.size(), 1);
        EXPECT_EQ(w.messages.shown[0].text, SuccessMessage);
        EXPECT_EQ(readFile(path), c.afterYes);
    }
}

// A new jacket, or another jacket opened, forgets what the former file held beyond the nine fields.
TEST_F(JacketKeeping, TheQuestionBelongsToTheFileItWasAbout)
{
    const QString long1 = work + "/Long/Long.film";
    const QString plain = work + "/Simple/Simple.film";
    writeFile(long1, nineLines() + "dix\r\n");
    writeFile(plain, nineLines());
    Window w;
    w.window.show();
    ASSERT_TRUE(w.window.openJacketFile(long1));
    ASSERT_TRUE(w.window.openJacketFile(plain));
    w.messages.shown.clear();
    w.window.createJacket();
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text, SuccessMessage);
    EXPECT_EQ(readFile(long1), nineLines() + "dix\r\n");
}

// A failed rewrite leaves the file whole, and the question stays for the next attempt.
TEST_F(JacketKeeping, AFailedRewriteAsksAgain)
{
    const QString folder = work + "/Lecture seule/";
    const QString path = folder + "Lecture seule.film";
    writeFile(path, nineLines() + "dix\r\n");
    Window w;
    w.window.show();
    ASSERT_TRUE(w.window.openJacketFile(path));
    w.messages.shown.clear();
    w.messages.answers = {MessageAnswer::Yes};
    {
        // The rewrite goes through a file beside the target: a file size limit stops it part way.
        test::FileSizeLimit limit(16);
        w.window.createJacket();
    }
    ASSERT_EQ(w.messages.shown.size(), 2);
    EXPECT_EQ(
        w.messages.shown[1].text,
        QString::fromUtf8("Une erreur s'est produite lors de la création/modification de la jaquette."));
    EXPECT_EQ(readFile(path), nineLines() + "dix\r\n");
    w.messages.shown.clear();
    w.messages.answers = {MessageAnswer::No};
    w.window.createJacket();
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text,
              questionFor(path, QString::fromUtf8("- 1 ligne après les neuf lignes de la jaquette")));
}

// A file refused at opening changes nothing: the jacket on screen, opened or new, stays as it was,
// and its own file is still the one saved.
TEST_F(JacketKeeping, ARefusedFileLeavesTheJacketOnScreen)
{
    const QString mine = work + "/Mien/Mien.film";
    writeFile(mine, nineLines());
    const QString huge = work + "/Énorme/Énorme.film";
    writeFile(huge, QByteArray(LargestFilm + 1, 'x'));
    Window w;
    w.window.show();
    ASSERT_TRUE(w.window.openJacketFile(mine));
    w.title()->setText("Le Cercle rouge");
    w.dialogs.answers = {huge};
    w.window.openJacket();
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text,
              refusalFor(
                  huge, n("il fait 1 048 577 octets, bien plus qu'une jaquette (1 048 576 octets au plus)")));
    EXPECT_EQ(w.messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(w.messages.shown[0].caption, "CoverSmith");
    EXPECT_EQ(w.title()->text(), "Le Cercle rouge");
    EXPECT_EQ(w.window.state().OpenedJacketFile, mine);
    EXPECT_EQ(w.window.destinationFolder(), work + "/Mien/");

    w.messages.shown.clear();
    w.window.createJacket();
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text, SuccessMessage);
    EXPECT_TRUE(readFile(mine).startsWith("Le Cercle rouge\r\n"));
    EXPECT_EQ(QFileInfo(huge).size(), LargestFilm + 1);
}

// A file given on the command line that cannot be opened is named with the reason; the window
// stays empty and usable.
TEST_F(JacketKeeping, ACommandLineFileThatCannotBeOpenedIsSaid)
{
    writeFile(work + "/pas un dossier", "x");
    QDir().mkpath(work + "/Dossier.film");
    const struct
    {
        const char *what;
        QString path;
        QString reason;
    } cases[] = {
        {"missing", work + "/Absente.film", "il n'existe pas"},
        {"under a file", work + "/pas un dossier/X.film",
         QString::fromUtf8("un élément de son chemin n'est pas un dossier")},
        {"a folder", work + "/Dossier.film", "c'est un dossier"},
        // Opens, even for root, and does not read.
        {"unreadable", "/proc/self/mem",
         QString::fromUtf8("le disque a renvoyé une erreur pendant sa lecture")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        w.window.show();
        EXPECT_FALSE(w.window.openJacketFile(c.path));
        ASSERT_EQ(w.messages.shown.size(), 1);
        EXPECT_EQ(w.messages.shown[0].text, refusalFor(c.path, c.reason));
        EXPECT_EQ(w.messages.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(w.messages.shown[0].caption, "CoverSmith");
        EXPECT_FALSE(w.window.state().IsOpenedJacket);
        EXPECT_EQ(w.window.record(), JacketRecord());
        EXPECT_FALSE(w.createButton()->isEnabled());

        // Still usable: a jacket typed in is created.
        w.title()->setText("Nouvelle");
        EXPECT_TRUE(w.createButton()->isEnabled());
    }
}

// Permissions refuse nothing to root, which runs the tests in CI: there this case is skipped (the
// unreadable /proc file above stands for it).
TEST_F(JacketKeeping, ACommandLineFileWithoutReadPermission)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads a file of mode 000";
    const QString path = work + "/Secret.film";
    writeFile(path, nineLines());
    ASSERT_TRUE(QFile::setPermissions(path, {}));
    Window w;
    w.window.show();
    EXPECT_FALSE(w.window.openJacketFile(path));
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text, refusalFor(path, "vous n'avez pas le droit de le lire"));
}
