// Characters that a book's Windows-1252 file cannot keep: signalled while the description is typed
// or pasted, asked about when the operation is entered, and asked about again before any save for
// the texts the user has not accepted yet (rows that came in another way, as an import brings them).
// The answer decides what is written: nothing, or "?" exactly where the characters were.
#include "AccountBookFile.h"
#include "BookCharacters.h"
#include "LostCharactersSign.h"
#include "WindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace velmora;
using namespace velmora::accountbook;
using namespace velmora::accountbook::test;

namespace {

// Types text key by key as a user would, one key per character (a surrogate pair is one key).
void type(QWidget *box, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

QAction *signOf(QLineEdit *box)
{
    return box->findChild<QAction *>("lostCharactersSign");
}

const QString Polish = QString::fromUtf8("Łódź 😀");
const QString EntryQuestion = QString::fromUtf8(
    "Le carnet de comptes ne peut pas enregistrer certains caractères de la description :\r\n\r\n"
    "« Ł », « ź », « 😀 » dans Description\r\n\r\n"
    "Ils seraient enregistrés sous la forme « ? ». Voulez-vous garder ce texte ou le corriger ?");

// The bytes of a book whose rows are those given, as the writer stores them.
QByteArray bytesOf(const std::vector<OperationRow> &rows)
{
    AccountBook book;
    book.replaceRows(rows);
    return accountBookBytes(book);
}

} // namespace

class LostCharactersTest : public WindowTest
{
protected:
    // Rows that enter the book as an import puts them there: through the book's insertion and the
    // window's handling of a new entry, without the dialogs' question.
    void insertDirectly(const QString &date, const QString &description)
    {
        window->operationEntered(window->book().insertOperation(date, description, "+ 1"));
    }
};

TEST_F(LostCharactersTest, TypedDescriptionIsSignalledAskedAboutAndKeptOnlyWhenAccepted)
{
    const QString folder = freshFolder("lost-typed");
    for (bool deposit : {true, false}) {
        SCOPED_TRACE(deposit ? "deposit" : "withdrawal");
        messages.shown.clear();
        run(deposit, [&](OperationWindow &d) {
            QTest::keyClicks(d.tAmount(), "12");
            d.tDescription()->setFocus();
            QTest::keyClicks(d.tDescription(), "ok ");
            EXPECT_FALSE(signOf(d.tDescription())->isVisible()) << "plain text shows no sign";
            EXPECT_EQ(d.tDescription()->accessibleDescription(), "");
            type(d.tDescription(), Polish);
            ASSERT_EQ(d.tDescription()->text(), "ok " + Polish);

            // A sign at once, seen and read by a screen reader; no box while typing.
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_TRUE(signOf(d.tDescription())->isVisible());
            const QString warning = QString::fromUtf8(
                "Attention : les caractères « Ł », « ź », « 😀 » n'existent pas dans le jeu de caractères du "
                "fichier (Windows-1252) ; ils seront enregistrés sous la forme « ? ».");
            EXPECT_EQ(d.tDescription()->toolTip(), warning);
            EXPECT_EQ(d.tDescription()->accessibleDescription(), warning);

            // "&Corriger": the dialog stays, nothing entered, the first such character selected.
            messages.answers = {MessageAnswer::Cancel};
            d.okCommand();
            ASSERT_EQ(messages.shown.size(), 1);
            const MessageRequest &asked = messages.shown.last();
            EXPECT_EQ(asked.text, EntryQuestion);
            EXPECT_EQ(asked.caption, "Ledgerly");
            EXPECT_EQ(asked.icon, MessageIcon::Exclamation);
            EXPECT_EQ(asked.buttons, MessageButtons::OkCancel);
            EXPECT_EQ(asked.defaultButton, MessageAnswer::Cancel);
            EXPECT_EQ(asked.okCaption, "&Garder le texte");
            EXPECT_EQ(asked.cancelCaption, "&Corriger");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget(), d.tDescription());
            EXPECT_EQ(d.tDescription()->selectedText(), QString::fromUtf8("Ł"));
            EXPECT_EQ(d.tDescription()->text(), "ok " + Polish) << "the text is the user's to correct";
            EXPECT_EQ(window->book().count(), deposit ? 0 : 1);

            // "&Garder le texte": entered as typed.
            messages.answers = {MessageAnswer::Ok};
            d.okCommand();
            EXPECT_EQ(messages.shown.size(), 2);
            EXPECT_FALSE(d.isVisible());
        });
    }
    ASSERT_EQ(window->book().count(), 2);
    EXPECT_EQ(window->book().row(0).description, "ok " + Polish);
    EXPECT_EQ(window->book().row(1).description, "ok " + Polish);
    EXPECT_TRUE(window->modified());

    // Accepted at entry: the save asks nothing more, and "?" stands exactly where each character was.
    messages.shown.clear();
    files.answers = {folder + "/Comptes.ccp"};
    window->saveAsCommand();
    EXPECT_TRUE(messages.shown.isEmpty());
    const QString today = window->book().row(0).date;
    const QByteArray date = "\"" + today.toLatin1() + "\"\r\n";
    EXPECT_EQ(readBytes(folder + "/Comptes.ccp"), "\"Carnet de comptes Velmora\"\r\n2\r\n" + date +
                                                      "\"ok ?\xF3"
                                                      "d? ?\"\r\n\"+ 12\"\r\n\"12\"\r\n" +
                                                      date +
                                                      "\"ok ?\xF3"
                                                      "d? ?\"\r\n\"- 12\"\r\n\"0\"\r\n");
    EXPECT_FALSE(window->modified());
}

TEST_F(LostCharactersTest, PastedDescriptionIsCaughtAndCanBeCorrected)
{
    run(true, [&](OperationWindow &d) {
        QTest::keyClicks(d.tAmount(), "5");
        d.tDescription()->setFocus();
        QGuiApplication::clipboard()->setText(QString::fromUtf8("Żubrówka 日本"));
        ASSERT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Żubrówka 日本"));
        QTest::keyClick(d.tDescription(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(d.tDescription()->text(), QString::fromUtf8("Żubrówka 日本"));
        EXPECT_TRUE(signOf(d.tDescription())->isVisible());
        EXPECT_TRUE(
            d.tDescription()->accessibleDescription().contains(QString::fromUtf8("« Ż », « 日 », « 本 »")));

        messages.answers = {MessageAnswer::Cancel};
        d.okCommand();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(
            messages.shown[0].text.contains(QString::fromUtf8("« Ż », « 日 », « 本 » dans Description")));
        EXPECT_TRUE(d.isVisible());

        // Corrected: the sign goes, the hint (none here) is back, and "&Ok" asks nothing.
        d.tDescription()->setText(QString::fromUtf8("Zubrówka"));
        EXPECT_FALSE(signOf(d.tDescription())->isVisible());
        EXPECT_EQ(d.tDescription()->toolTip(), "");
        EXPECT_EQ(d.tDescription()->accessibleDescription(), "");
        d.okCommand();
        EXPECT_EQ(messages.shown.size(), 1);
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(window->book().count(), 1);
    EXPECT_EQ(window->book().row(0).description, QString::fromUtf8("Zubrówka"));
}

TEST_F(LostCharactersTest, TextTheCodePageHoldsAsksNothing)
{
    const QString folder = freshFolder("lost-none");
    const QString texts[] = {QString::fromUtf8("Dépôt œuvre Œil 12 € Ÿ ÿ « » — …"), "", "   ",
                             QString::fromUtf8("Loyer \"janvier\", à 5 %")};
    for (const QString &text : texts) {
        run(true, [&](OperationWindow &d) {
            d.tAmount()->setText("1");
            d.tDescription()->setFocus();
            type(d.tDescription(), text);
            EXPECT_FALSE(signOf(d.tDescription())->isVisible());
            d.okCommand();
            EXPECT_FALSE(d.isVisible());
        });
    }
    files.answers = {folder + "/Comptes.ccp"};
    window->saveAsCommand();
    EXPECT_TRUE(messages.shown.isEmpty());
    const QByteArray bytes = readBytes(folder + "/Comptes.ccp");
    EXPECT_TRUE(bytes.contains("\"D\xE9p\xF4t \x9Cuvre \x8Cil 12 \x80 \x9F \xFF \xAB \xBB \x97 \x85\"\r\n"));
    EXPECT_EQ(bytes, accountBookBytes(window->book()));
    EXPECT_FALSE(bytes.contains('?'));
}

// Rows that came in without the dialogs' question (an import) are asked about before the save, the
// places listed briefly; Annuler writes nothing and keeps the changes, "&Enregistrer quand même"
// writes "?" exactly where the characters were, and is not asked again for the same texts.
TEST_F(LostCharactersTest, RowsEnteredOtherwiseAreAskedAboutBeforeTheSave)
{
    const QString folder = freshFolder("lost-import");
    const QString path = folder + "/Relevé.ccp";
    insertDirectly("02/01/2005", "Salaire");
    for (int day = 3; day <= 9; ++day)
        insertDirectly(QStringLiteral("%1/01/2005").arg(day, 2, 10, QLatin1Char('0')),
                       QString::fromUtf8("Virement Gdańsk n°%1").arg(day));
    insertDirectly("10/01/2005", QString::fromUtf8("Café ☕"));
    ASSERT_EQ(window->book().count(), 9);
    EXPECT_TRUE(window->modified());
    window->selectRow(8);

    const QString question = QString::fromUtf8(
        "Le carnet de comptes contient des caractères que son fichier ne peut pas enregistrer :\r\n\r\n"
        "« ń » dans Description, ligne 2 (03/01/2005)\r\n"
        "« ń » dans Description, ligne 3 (04/01/2005)\r\n"
        "« ń » dans Description, ligne 4 (05/01/2005)\r\n"
        "« ń » dans Description, ligne 5 (06/01/2005)\r\n"
        "« ń » dans Description, ligne 6 (07/01/2005)\r\n"
        "et 3 autres\r\n\r\n"
        "Si vous enregistrez quand même, chacun de ces caractères sera remplacé par « ? » dans le fichier. "
        "Choisissez Annuler pour corriger le carnet avant de l'enregistrer : la première ligne concernée "
        "sera sélectionnée.");

    // Both save commands ask, before any file dialog; Annuler writes nothing.
    for (auto save : {&MainWindow::saveAsCommand, &MainWindow::saveCommand}) {
        messages.shown.clear();
        messages.answers = {MessageAnswer::Cancel};
        files.answers = {path};
        (window.get()->*save)();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, question);
        EXPECT_EQ(messages.shown[0].caption, "Ledgerly");
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::OkCancel);
        EXPECT_EQ(messages.shown[0].defaultButton, MessageAnswer::Cancel);
        EXPECT_EQ(messages.shown[0].okCaption, "&Enregistrer quand même");
        EXPECT_EQ(messages.shown[0].cancelCaption, "Annuler");
        EXPECT_TRUE(files.calls.isEmpty());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(window->modified());
        EXPECT_EQ(window->bookTitle(), "");
        EXPECT_EQ(window->selectedRow(), 1) << "the first row to correct is selected";
    }

    messages.shown.clear();
    messages.answers = {MessageAnswer::Ok};
    files.answers = {path};
    window->saveAsCommand();
    EXPECT_EQ(messages.shown.size(), 1);
    std::vector<OperationRow> expected = window->book().rows();
    for (OperationRow &row : expected)
        row.description.replace(QString::fromUtf8("ń"), "?").replace(QString::fromUtf8("☕"), "?");
    EXPECT_EQ(readBytes(path), bytesOf(expected));
    EXPECT_TRUE(readBytes(path).contains("\"Virement Gda?sk n\xB0"
                                         "3\"\r\n"));
    EXPECT_TRUE(readBytes(path).contains("\"Caf\xE9 ?\"\r\n"));
    EXPECT_FALSE(window->modified());

    // Accepted: the next save of the same texts asks nothing; a new text does.
    insertDirectly("11/01/2005", "de plus");
    window->saveCommand();
    EXPECT_EQ(messages.shown.size(), 1);
    insertDirectly("12/01/2005", QString::fromUtf8("Ärger € Š ž ż"));
    messages.answers = {MessageAnswer::Cancel};
    window->saveCommand();
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[1].text.contains(
        QString::fromUtf8(":\r\n\r\n« ż » dans Description, ligne 11 (12/01/2005)\r\n\r\nSi vous")));
    EXPECT_TRUE(window->modified());
}

// The save run by the save question: Annuler to the characters' question keeps the window and the
// changes, as the book is to be corrected; the file on disk stays as it was.
TEST_F(LostCharactersTest, SaveQuestionThenCorrectionKeepsTheWindowOpen)
{
    const QString folder = freshFolder("lost-close");
    const QString path = folder + "/Comptes.ccp";
    writeBytes(path, ExampleBytes);
    window->openFile(path);
    ASSERT_EQ(window->book().count(), 3);
    insertDirectly("11/01/2005", QString::fromUtf8("Gdańsk"));

    messages.answers = {MessageAnswer::Yes, MessageAnswer::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].okCaption, "&Enregistrer quand même");
    EXPECT_EQ(readBytes(path), ExampleBytes);
    EXPECT_TRUE(window->modified());

    messages.answers = {MessageAnswer::Yes, MessageAnswer::Cancel};
    window->newCommand();
    EXPECT_EQ(window->book().count(), 4) << "New keeps the book the user chose to correct";

    messages.answers = {MessageAnswer::Yes, MessageAnswer::Ok};
    EXPECT_TRUE(window->close());
    QByteArray expected = ExampleBytes;
    expected.replace("\"\r\n3\r\n", "\"\r\n4\r\n");
    expected += "\"11/01/2005\"\r\n\"Gda?sk\"\r\n\"+ 1\"\r\n\"1030,25\"\r\n";
    EXPECT_EQ(readBytes(path), expected);
}
