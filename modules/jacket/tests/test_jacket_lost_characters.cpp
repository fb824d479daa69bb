// Characters that a .film file (Windows-1252) cannot keep: each field signals them as they are typed
// or pasted, and the create command names them by field and asks before writing them as "?". The
// answer decides what is written: nothing, or "?" exactly where the characters were.
#include "FileFixtures.h"
#include "MainWindow.h"
#include "ScriptedSeams.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::jacket;
using velmora::test::readFile;
using velmora::test::writeFile;

namespace {

// Each successful create shows this text; the tests compare the last shown message, or the only
// one, to it.
const QString SuccessMessage = QStringLiteral("La jaquette a été créée/modifiée avec succès.");
// A lost-characters question is QuestionStart, then one line per field joined by CR LF (for
// example "« ł » dans Acteurs"), then QuestionEnd.
const QString QuestionStart = QString::fromUtf8(
    "La jaquette contient des caractères que son fichier .film (Windows-1252) ne peut pas enregistrer :\r\n\r\n");
const QString QuestionEnd = QString::fromUtf8(
    "\r\n\r\nSi vous enregistrez quand même, chacun de ces caractères sera remplacé par « ? » dans le fichier. "
    "Choisissez Annuler pour corriger le texte avant d'enregistrer.");

// The default destination for new jackets; the trailing slash lets a jacket's folder name be
// appended directly.
QString jacketsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Mes jaquettes/";
}

// Types text key by key as a user would, one key per character (a surrogate pair is one key).
void type(QWidget *field, const QString &text)
{
    // Each key event carries the text of one character, so the field's typing path sees "😀" (two
    // UTF-16 units) as a single key; adding length - 1 here, plus the loop's ++i, steps over both
    // units.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

// The text goes through the clipboard and Ctrl+V so that the field's own paste handling runs; the
// assertion stops this helper, not the test, when the clipboard did not take the text.
void paste(QWidget *field, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    ASSERT_EQ(QGuiApplication::clipboard()->text(), text);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// False both when the field has no action of that name and when it has one that is hidden.
bool signShown(QLineEdit *field)
{
    const auto *sign = field->findChild<QAction *>("lostCharactersSign");
    return sign && sign->isVisible();
}

// The scripted seams are declared before the window so they are built first and are destroyed
// after it; the window is given all three.
struct Window
{
    test::ScriptedMessageBoxes messages;
    test::ScriptedFileDialogs dialogs;
    test::ScriptedDesktopServices desktop;
    MainWindow window{{messages, dialogs, desktop}};

    // A missing child records a non-fatal failure naming it, and null is returned.
    template<typename T = QWidget>
    T *child(const char *name) const
    {
        auto *found = window.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit *line(const char *name) const { return child<QLineEdit>(name); }
    QComboBox *list(const char *name) const { return child<QComboBox>(name); }
    QPlainTextEdit *summary() const { return child<QPlainTextEdit>("tbSummary"); }
};

// The documents folder exists and holds no jackets before the window looks for it.
struct EmptyJacketsFolder
{
    // mkpath makes every parent exist, then the jackets folder itself is removed, so the window
    // finds no earlier jackets.
    EmptyJacketsFolder()
    {
        QDir().mkpath(jacketsFolder());
        QDir(jacketsFolder()).removeRecursively();
    }
};

class JacketLostCharacters : public ::testing::Test
{
protected:
    // The window is shown because the tests give fields focus and send them key events.
    void SetUp() override { w.window.show(); }
    // Declared before w, so the folder is emptied before the window is constructed.
    EmptyJacketsFolder emptied;
    Window w;
};

} // namespace

TEST_F(JacketLostCharacters, TypedAndPastedCharactersAreSignalledThenNamedByFieldBeforeWriting)
{
    const QString directorsHint =
        QString::fromUtf8("S'il y a plusieurs réalisateurs, séparez-les par le caractère suivant : /");
    QLineEdit *directors = w.line("tbDirectors");
    w.line("tbTitle")->setText(QString::fromUtf8("Amélie"));
    directors->setFocus();
    // Typed key by key, so the sign must appear while typing, not only on setText.
    type(directors, QString::fromUtf8("Łukasz Żuławski"));
    ASSERT_EQ(directors->text(), QString::fromUtf8("Łukasz Żuławski"));
    // Pasted into the combo box's own line edit, which is what the user edits.
    paste(w.list("cbNationalities")->lineEdit(), QString::fromUtf8("Polonais/Ślązak"));
    ASSERT_EQ(w.list("cbNationalities")->currentText(), QString::fromUtf8("Polonais/Ślązak"));
    paste(w.summary(), QString::fromUtf8("Nowa Huta 😀"));
    ASSERT_EQ(w.summary()->toPlainText(), QString::fromUtf8("Nowa Huta 😀"));

    // A sign at once, after each field's own hint; no box while typing or pasting.
    EXPECT_TRUE(w.messages.shown.isEmpty());
    EXPECT_TRUE(signShown(directors));
    EXPECT_FALSE(signShown(w.line("tbTitle")));
    // Each lost character is named once, in the order it first appears in the field.
    const QString warning = QString::fromUtf8(
        "Attention : les caractères « Ł », « Ż », « ł » n'existent pas dans le jeu de caractères du fichier "
        "(Windows-1252) ; ils seront enregistrés sous la forme « ? ».");
    // The warning follows the field's own hint after a blank line, in both the tooltip and the
    // accessible description.
    EXPECT_EQ(directors->toolTip(), directorsHint + "\n\n" + warning);
    EXPECT_EQ(directors->accessibleDescription(), directorsHint + "\n\n" + warning);
    EXPECT_TRUE(w.list("cbNationalities")->accessibleDescription().endsWith(
        QString::fromUtf8("les caractères « Ś », « ą » n'existent pas dans le jeu de caractères du fichier "
                          "(Windows-1252) ; ils seront enregistrés sous la forme « ? »."))) << w.list("cbNationalities")->accessibleDescription().toStdString();
    EXPECT_TRUE(w.summary()->accessibleDescription().startsWith(QString::fromUtf8("Résumé du film\n\nAttention")));

    // Annuler: nothing written, the focus on the first character to correct.
    const QString question = QuestionStart +
                             QString::fromUtf8("« Ł », « Ż », « ł » dans Réalisateur(s)\r\n"
                                               "« Ś », « ą » dans Nationalité(s)\r\n"
                                               "« 😀 » dans Résumé") +
                             QuestionEnd;
    // With Cancel nothing is written, and the focus goes to the first field with a lost character,
    // that character selected.
    w.messages.answers = {MessageAnswer::Cancel};
    w.window.createJacket();
    ASSERT_EQ(w.messages.shown.size(), 1);
    const MessageRequest &asked = w.messages.shown[0];
    EXPECT_EQ(asked.text, question);
    EXPECT_EQ(asked.caption, "CoverSmith");
    EXPECT_EQ(asked.icon, MessageIcon::Exclamation);
    EXPECT_EQ(asked.buttons, MessageButtons::OkCancel);
    EXPECT_EQ(asked.defaultButton, MessageAnswer::Cancel);
    EXPECT_EQ(asked.okCaption, QString::fromUtf8("&Enregistrer quand même"));
    EXPECT_EQ(asked.cancelCaption, "Annuler");
    EXPECT_FALSE(QFileInfo::exists(jacketsFolder() + QString::fromUtf8("Amélie")));
    EXPECT_EQ(w.window.focusWidget(), directors);
    EXPECT_EQ(directors->selectedText(), QString::fromUtf8("Ł"));

    // Enregistrer quand même: "?" exactly where each character was.
    w.messages.answers = {MessageAnswer::Ok};
    w.window.createJacket();
    // Three messages so far: the first question, the same question again, then the success.
    ASSERT_EQ(w.messages.shown.size(), 3);
    EXPECT_EQ(w.messages.shown[1].text, question);
    EXPECT_EQ(w.messages.shown[2].text, SuccessMessage);
    const QString film = w.window.destinationFolder() + QString::fromUtf8("Amélie/Amélie.film");
    EXPECT_EQ(w.window.destinationFolder(), jacketsFolder());
    // Nine fields each end in CR LF, empty ones as empty lines; é becomes 0xE9 and each lost
    // character becomes one "?", the emoji too, although it is two UTF-16 units.
    EXPECT_EQ(readFile(film), QByteArray("Am\xE9lie\r\n?ukasz ?u?awski\r\n\r\nPolonais/?l?zak\r\n\r\n\r\n\r\n"
                                         "Nowa Huta ?\r\n\r\n"));

    // Accepted texts are not asked about again; a changed field is, alone.
    w.messages.answers = {MessageAnswer::Yes};
    // The same texts ask nothing about characters; Yes answers the only question shown, the one
    // about the existing folder.
    w.window.createJacket();
    ASSERT_EQ(w.messages.shown.size(), 5);
    EXPECT_EQ(w.messages.shown[3].buttons, MessageButtons::YesNo) << "the existing folder's question, no other";
    EXPECT_EQ(w.messages.shown[4].text, SuccessMessage);
    // The cursor moves to the end without selecting, so the typed text is appended.
    directors->end(false);
    type(directors, QString::fromUtf8(" / Kieślowski"));
    w.messages.answers = {MessageAnswer::Cancel};
    // Only the changed field is asked about, and it names all of its lost characters, the accepted
    // ones included.
    w.window.createJacket();
    ASSERT_EQ(w.messages.shown.size(), 6);
    EXPECT_EQ(w.messages.shown[5].text,
              QuestionStart + QString::fromUtf8("« Ł », « Ż », « ł », « ś » dans Réalisateur(s)") + QuestionEnd);

    // Corrected, the hint is back as it was, and creating asks nothing about characters.
    directors->setText("Lukasz Zulawski");
    w.list("cbNationalities")->setEditText("Polonais");
    w.summary()->setPlainText("Nowa Huta");
    EXPECT_FALSE(signShown(directors));
    EXPECT_EQ(directors->toolTip(), directorsHint);
    EXPECT_EQ(directors->accessibleDescription(), directorsHint);
    EXPECT_EQ(w.summary()->toolTip(), QString::fromUtf8("Résumé du film"));
    w.messages.answers = {MessageAnswer::Yes};
    w.window.createJacket();
    // Two more messages: the existing folder's question, then the success.
    ASSERT_EQ(w.messages.shown.size(), 8);
    EXPECT_EQ(w.messages.shown[7].text, SuccessMessage);
    EXPECT_EQ(readFile(film), QByteArray("Am\xE9lie\r\nLukasz Zulawski\r\n\r\nPolonais\r\n\r\n\r\n\r\nNowa Huta\r\n\r\n"));
}

TEST_F(JacketLostCharacters, FieldsTheCodePageHoldsAskNothing)
{
    // Every character here has a place in Windows-1252, several in its 0x80–0x9F range (€, —, …,
    // ™, Œ, Ÿ), so no field shows a sign and no question is asked.
    w.line("tbTitle")->setText(QString::fromUtf8("Œuvre « été »"));
    type(w.line("tbDirectors"), QString::fromUtf8("Noël Ÿvain"));
    w.line("tbYear")->setText("1995");
    w.list("cbGenres")->setEditText(QString::fromUtf8("Comédie"));
    w.line("tbDuration")->setText("1H34");
    w.list("cbNationalities")->setEditText(QString::fromUtf8("Français/Tchèque"));
    w.line("tbActors")->setText(QString::fromUtf8("Zoé ;Björn ;Ñico"));
    w.summary()->setPlainText(QString::fromUtf8("Un film à 5 € — ou plus…"));
    w.line("tbDistributor")->setText(QString::fromUtf8("Ætna™"));
    // Only the line edits are checked; the combo boxes and the summary are not QLineEdit.
    for (const char *name : {"tbTitle", "tbDirectors", "tbYear", "tbDuration", "tbActors", "tbDistributor"})
        EXPECT_FALSE(signShown(w.line(name))) << name;
    // No answers are scripted, so any question would change the count; the success message must be
    // the only one shown.
    w.window.createJacket();
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text, SuccessMessage);
    EXPECT_EQ(readFile(jacketsFolder() + QString::fromUtf8("Œuvre « été »/Œuvre « été ».film")),
              QByteArray("\x8Cuvre \xAB \xE9t\xE9 \xBB\r\nNo\xEBl \x9Fvain\r\n1995\r\nFran\xE7" "ais/Tch\xE8que\r\n"
                         "Com\xE9" "die\r\n1H34\r\nZo\xE9 ;Bj\xF6rn ;\xD1ico\r\nUn film \xE0 5 \x80 \x97 ou plus\x85\r\n"
                         "\xC6tna\x99\r\n"));
}

TEST_F(JacketLostCharacters, AnOpenedJacketIsLeftWholeUntilTheUserAccepts)
{
    const QString film = jacketsFolder() + "X/X.film";
    // A jacket already written in Windows-1252: é as 0xE9, and the fields after the year empty.
    const QByteArray former = "X\r\nR\xE9" "al\r\n1985\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    writeFile(film, former);
    // openJacket takes its path from the scripted file dialog.
    w.dialogs.answers = {film};
    w.window.openJacket();
    ASSERT_EQ(w.line("tbDirectors")->text(), QString::fromUtf8("Réal"));
    EXPECT_FALSE(signShown(w.line("tbDirectors")));

    w.line("tbActors")->setFocus();
    type(w.line("tbActors"), QString::fromUtf8("Bogusław Linda"));
    w.messages.answers = {MessageAnswer::Cancel};
    w.window.createJacket();
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text, QuestionStart + QString::fromUtf8("« ł » dans Acteurs") + QuestionEnd);
    // Cancel leaves the opened file exactly as it was read.
    EXPECT_EQ(readFile(film), former);
    EXPECT_EQ(w.line("tbActors")->selectedText(), QString::fromUtf8("ł"));

    w.messages.answers = {MessageAnswer::Ok};
    w.window.createJacket();
    // Actors is the seventh line; only its lost ł becomes "?", and the rest of the file is written
    // again unchanged.
    EXPECT_EQ(readFile(film), QByteArray("X\r\nR\xE9" "al\r\n1985\r\n\r\n\r\n\r\nBogus?aw Linda\r\n\r\n\r\n"));

    // A new jacket forgets what was accepted.
    w.window.newJacket();
    w.line("tbTitle")->setText("Y");
    w.line("tbActors")->setText(QString::fromUtf8("Bogusław Linda"));
    w.messages.answers = {MessageAnswer::Cancel};
    w.window.createJacket();
    EXPECT_EQ(w.messages.shown.last().text, QuestionStart + QString::fromUtf8("« ł » dans Acteurs") + QuestionEnd);
}
