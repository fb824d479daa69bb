// A book given as Ledgerly's argument (a double click in the file manager) opens exactly as
// "&Ouvrir..." opens the same file: same rows, title, path, state and messages, good file or bad.
// A path that names no file that can be read is refused with the path and the reason, the book on
// screen left as it was.
#include "AccountBookFile.h"
#include "ProgramStart.h"
#include "WindowFixture.h"

#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::accountbook;
using namespace velmora::accountbook::test;

namespace {

struct Outcome
{
    QStringList rows;
    QString title;
    QString path;
    bool modified = false;
    int selectedRow = -1;
    bool itemsEnabled = false;
    QStringList messages; // caption, icon and text of each box
};

} // namespace

class FileArgumentTest : public WindowTest
{
protected:
    Outcome outcome()
    {
        Outcome o;
        for (const OperationRow &row : window->book().rows())
            o.rows.append(row.date + " " + row.description + " " + row.operation + " " + row.balance);
        o.title = window->bookTitle();
        o.path = window->bookPath();
        o.modified = window->modified();
        o.selectedRow = window->selectedRow();
        o.itemsEnabled = itemsEnabled();
        for (const MessageRequest &request : messages.shown)
            o.messages.append(request.caption + " " + QString::number(int(request.icon)) + " " + request.text);
        return o;
    }
};

TEST_F(FileArgumentTest, OpensTheBookAsTheOpenCommandDoes)
{
    const QByteArray header = "\"Carnet de comptes Velmora\"\r\n";
    struct Case
    {
        const char *name;
        std::optional<QByteArray> bytes; // none: no such file
        int rows;
        bool message;
    } cases[] = {
        {"a book", ExampleBytes, 3, false},
        {"an empty book", header + "0\r\n", 0, false},
        {"not a book", QByteArray("\"Carnet de comptes velmora\"\r\n0\r\n"), 0, true},
        {"a damaged book", header + "2\r\n\"03/01/2005\"\r\n\"lu\"\r\n\"+ 1\"\r\n\"1\"\r\n", 1, true},
        {"an empty file", QByteArray(), 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = freshFolder("argument") + "/Relevé d'épargne.ccp";
        if (c.bytes)
            writeBytes(path, *c.bytes);

        window = makeWindow();
        messages = {};
        window->openArgument(path);
        const Outcome byArgument = outcome();

        window = makeWindow();
        messages = {};
        files = {};
        files.answers = {path};
        window->openCommand();
        const Outcome byCommand = outcome();

        EXPECT_EQ(byArgument.rows, byCommand.rows);
        EXPECT_EQ(byArgument.rows.size(), c.rows);
        EXPECT_EQ(byArgument.title, byCommand.title);
        EXPECT_EQ(byArgument.path, byCommand.path);
        EXPECT_EQ(byArgument.modified, byCommand.modified);
        EXPECT_EQ(byArgument.selectedRow, byCommand.selectedRow);
        EXPECT_EQ(byArgument.itemsEnabled, byCommand.itemsEnabled);
        EXPECT_EQ(byArgument.messages, byCommand.messages);
        EXPECT_EQ(byArgument.messages.size(), c.message ? 1 : 0);
        if (!c.message) {
            EXPECT_EQ(byArgument.title, "Relevé d'épargne.ccp");
            EXPECT_EQ(byArgument.path, path);
        }
    }
}

TEST_F(FileArgumentTest, NoReadableFileIsRefusedWithItsPathAndReason)
{
    const QString folder = freshFolder("argument-refused");
    const QString book = folder + "/Relevé d'épargne.ccp";
    writeBytes(book, ExampleBytes);
    QDir().mkpath(folder + "/Carnets.ccp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/tube.ccp").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(folder + "/parti.ccp", folder + "/lien.ccp"));
    const QString locked = folder + "/verrouillé.ccp";
    writeBytes(locked, ExampleBytes);
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // The superuser reads any file: the refusal of a locked file is then not there to see.
    const bool lockedReadable = ::access(QFile::encodeName(locked).constData(), R_OK) == 0;
    // Larger than any book, without taking the room: a file with a hole.
    const QString huge = folder + "/énorme.ccp";
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(LargestBook + 1));
    }

    struct Case
    {
        const char *name;
        QString path;
        QString reason;
    } cases[] = {
        {"no such file", folder + "/absent.ccp", "il n'existe pas"},
        {"no such folder", folder + "/Archives/2005.ccp",
         "le dossier « " + folder + "/Archives » n'existe pas"},
        {"a folder", folder + "/Carnets.ccp", "c'est un dossier"},
        {"a pipe", folder + "/tube.ccp", "ce n'est pas un fichier ordinaire"},
        {"a device", "/dev/null", "ce n'est pas un fichier ordinaire"},
        {"a link to nothing", folder + "/lien.ccp",
         "c'est un lien vers « " + folder + "/parti.ccp », qui n'existe pas"},
        {"a file the user may not read", locked, "vous n'avez pas le droit de le lire"},
        {"a file too large to be a book", huge,
         "il est trop volumineux pour être un carnet de comptes (plus de 256 Mo)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (lockedReadable && c.path == locked)
            continue;
        // A book is open when the argument comes: it stays as it was, unchanged and unmarked.
        window = makeWindow();
        window->openFile(book);
        messages = {};
        const Outcome before = outcome();
        ASSERT_EQ(before.rows.size(), 3);

        window->openArgument(c.path);
        ASSERT_EQ(messages.shown.size(), 1);
        const MessageRequest &shown = messages.shown[0];
        EXPECT_EQ(shown.text,
                  "Erreur :\r\n\r\nLe fichier « " + c.path + " » ne peut pas être ouvert : " + c.reason + ".");
        EXPECT_EQ(shown.icon, MessageIcon::Error);
        EXPECT_EQ(shown.caption, "Ledgerly");
        EXPECT_EQ(shown.buttons, MessageButtons::Ok);
        messages = {};
        const Outcome after = outcome();
        EXPECT_EQ(after.rows, before.rows);
        EXPECT_EQ(after.title, "Relevé d'épargne.ccp");
        EXPECT_EQ(after.path, book);
        EXPECT_FALSE(after.modified);
        EXPECT_TRUE(after.itemsEnabled);
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(huge);
}

// The command line names the book as the windows do: a "carnet de comptes", never a "livre".
TEST(LedgerlyCommandLine, HelpNamesTheBookAsTheWindowsDo)
{
    const SuiteProgram *program = suiteProgram("Ledgerly");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->descriptionFr, "Gestionnaire de carnets de comptes : dépôts, retraits et solde.");
    EXPECT_EQ(program->fileDescriptionFr, "Le carnet de comptes (.ccp) à ouvrir.");
}
