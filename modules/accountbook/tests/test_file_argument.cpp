// A book given as Ledgerly's argument (a double click in the file manager) opens exactly as
// "&Ouvrir..." opens the same file: same rows, title, path, state and messages, good file or bad.
#include "WindowFixture.h"

#include <QFileInfo>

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
        {"no such file", std::nullopt, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = freshFolder("argument") + "/Relevé d'épargne.ccp";
        if (c.bytes)
            writeBytes(path, *c.bytes);

        window = makeWindow();
        messages = {};
        window->openFile(path);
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
