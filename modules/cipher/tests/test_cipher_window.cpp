// The cipher window and the display dialog: opening state, file choices, the checks of the two
// commands in order with their messages and focus, the work through the window, the same file
// reached by other spellings, the text-to-file command, "&Effacer tout", the display of a file and
// what a user sees.
#include "CipherFixture.h"
#include "FileFixtures.h"
#include "DisplayDialogBox.h"
#include "Fenetre.h"
#include "FileNameLabel.h"
#include "PassphraseStrength.h"
#include "Module.h"
#include "ScriptedSeams.h"
#include "Twips.h"
#include "WidgetChecks.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::cipher;
using velmora::cipher::test::bytes;
using velmora::cipher::test::contents;
using velmora::cipher::test::ScratchFolder;
using velmora::test::ScriptedFileDialogs;
using velmora::test::ScriptedMessageBoxes;

namespace {

// Pairs of description and pattern, separated by '|'. The .cfd entry comes first, and the dialogs
// open with filter index 1 pointing at it; the age entry is third.
const QString Filter = QStringLiteral("Fichiers à chiffrer/déchiffrer (*.cfd)|*.cfd|Fichiers texte (*.txt)|*.txt|"
                                      "Fichiers chiffrés age (*.age)|*.age");

// Watches a folder for any file opened, created or changed inside it.
class FolderWatch
{
public:
    // A non-blocking descriptor, so touched() drains the waiting events without ever waiting. The
    // mask includes IN_OPEN, so merely reading a file in the folder is seen. A failing init or
    // watch only records a test failure.
    explicit FolderWatch(const QString &folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                    IN_OPEN | IN_CREATE | IN_MODIFY | IN_DELETE | IN_MOVED_TO),
                  0);
    }
    // The watch owns its descriptor and cannot be copied, so the descriptor is closed exactly
    // once.
    ~FolderWatch() { ::close(m_fd); }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // The names of the files touched since the watch began (or since the last call).
    QStringList touched()
    {
        QStringList names;
        // Aligned for inotify_event, because events are read in place by casting into the buffer.
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            // On a non-blocking descriptor, read returns -1 once no event waits, which ends the
            // loop.
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            // Events vary in length: each header is followed by len bytes of name, so the next
            // event starts sizeof(inotify_event) + len further on.
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // Events on the watched folder itself carry no name and are listed as "<le
                // dossier>".
                names.append(event->len ? QFile::decodeName(event->name) : QStringLiteral("<le dossier>"));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int m_fd;
};

class CipherWindowTest : public ::testing::Test
{
protected:
    // The window is built with the scripted message boxes and dialogs. Members are built in
    // declaration order, so messages and dialogs must stay declared before window.
    CipherWindowTest() : window({messages, dialogs})
    {
        // Display requests are recorded rather than shown, so tests check the path that was asked
        // for.
        window.displayFile = [this](const QString &path) { displayed.append(path); };
        window.show();
    }

    // Chooses both files through their dialogs.
    void choose(const QString &source, const QString &destination)
    {
        // Each dialog call takes the next queued answer. The calls log is cleared afterwards, so a
        // test sees only the dialogs opened by its own steps.
        dialogs.answers = {source};
        window.button("bSelectSourceFile")->click();
        dialogs.answers = {destination};
        window.button("bSelectDestinationFile")->click();
        dialogs.calls.clear();
    }

    MessageRequest onlyMessage()
    {
        // Fails unless exactly one message was shown, and empties the list so the next check
        // starts fresh. Every message checked here has the window's caption and a lone Ok button.
        EXPECT_EQ(messages.shown.size(), 1);
        MessageRequest request = messages.shown.value(0);
        messages.shown.clear();
        EXPECT_EQ(request.caption, "CipherPad");
        EXPECT_EQ(request.buttons, MessageButtons::Ok);
        return request;
    }

    ScratchFolder folder = ScratchFolder::forCurrentTest();
    ScriptedMessageBoxes messages;
    ScriptedFileDialogs dialogs;
    Fenetre window;
    QStringList displayed;
};

TEST_F(CipherWindowTest, OpensReadyForTheKey)
{
    EXPECT_EQ(window.windowTitle(), "CipherPad");
    EXPECT_EQ(window.lSourceFileName()->text(), "Aucun");
    EXPECT_EQ(window.lDestinationFileName()->text(), "Aucun");
    EXPECT_FALSE(window.button("bDisplaySourceFile")->isEnabled());
    EXPECT_FALSE(window.button("bDisplayDestinationFile")->isEnabled());
    EXPECT_TRUE(window.tKey()->text().isEmpty());
    EXPECT_TRUE(window.tIn()->toPlainText().isEmpty());
    EXPECT_EQ(window.focusWidget(), window.tKey());

    // The key shows as stars.
    QTest::keyClicks(window.tKey(), "secret");
    EXPECT_EQ(window.tKey()->echoMode(), QLineEdit::Password);
    QStyleOptionFrame option;
    option.initFrom(window.tKey());
    // The password character is taken from the style's hint for this field.
    EXPECT_EQ(window.tKey()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, window.tKey()), '*');
    EXPECT_EQ(window.tKey()->displayText(), "******");

    // Tab runs through the controls in their designed order and comes back to the key.
    const QStringList expected = {"tKey", "tIn", "bEncrypt", "bDecrypt", "bClearAll", "bClose", "bDisplaySourceFile",
                                  "bSelectSourceFile", "bSelectDestinationFile", "bDisplayDestinationFile", "bSave"};
    QStringList order;
    QWidget *widget = window.tKey();
    // Follows nextInFocusChain from the key until it comes back, keeping only widgets that take
    // focus by Tab. Widgets without Tab focus, as labels have by default, are passed over.
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != window.tKey());
    EXPECT_EQ(order, expected);

    EXPECT_EQ(window.tIn()->toolTip(), "Entrez ou collez le texte à enregistrer dans un fichier.");
    EXPECT_EQ(window.tKey()->toolTip(), "Entrez ici la clé de chiffrement/déchiffrement (Remarque : Plus la clé est "
                                        "longue et complexe, plus le chiffrement sera sûr.)");
}

// Every control of both windows at its designed place, with its caption; labels sized to their
// caption are checked by their top left corner only.
TEST_F(CipherWindowTest, DesignedPlacesAndCaptions)
{
    EXPECT_EQ(window.objectName(), "Fenetre");
    // Sizes and places are given in twips and converted by twipsSize and twipsRect. Equal minimum
    // and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(window.size(), twipsSize(9510, 6825));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "a fixed border";
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);

    DisplayDialogBox box(&window);
    EXPECT_EQ(box.objectName(), "DisplayDialogBox");
    EXPECT_EQ(box.size(), twipsSize(9510, 6720));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);

    const struct
    {
        QWidget *root;
        const char *name;
        QString caption; // empty: none to check
        // Geometry is relative to the widget's parent, so the text area's place is measured inside
        // its frame.
        QRect place;
        bool cornerOnly = false;
    } controls[] = {
        {&window, "iHeader", "", twipsRect(-45, 0, 9600, 1125)},
        {&window, "lText", "Texte :", twipsRect(120, 1200, 0, 0), true},
        {&window, "tIn", "", twipsRect(120, 1440, 9240, 1125)},
        {&window, "bSave", "&Enregistrer le texte dans un fichier...", twipsRect(120, 2640, 2895, 345)},
        {&window, "lKey", "Clé de chiffrement/déchiffrement :", twipsRect(120, 3120, 0, 0), true},
        {&window, "tKey", "", twipsRect(120, 3360, 9255, 285)},
        {&window, "lSourceFile", "Fichier source :", twipsRect(120, 3720, 0, 0), true},
        {&window, "lSourceFileName", "Aucun", twipsRect(120, 3960, 9255, 255)},
        {&window, "bSelectSourceFile", "&Sélectionner...", twipsRect(120, 4320, 1215, 345)},
        {&window, "bDisplaySourceFile", "&Afficher...", twipsRect(1440, 4320, 1215, 345)},
        {&window, "lDestinationFile", "Fichier de destination :", twipsRect(120, 4800, 0, 0), true},
        {&window, "lDestinationFileName", "Aucun", twipsRect(120, 5040, 9255, 255)},
        {&window, "bSelectDestinationFile", "&Sélectionner...", twipsRect(120, 5400, 1215, 345)},
        {&window, "bDisplayDestinationFile", "&Afficher...", twipsRect(1440, 5400, 1215, 345)},
        {&window, "pbProgressBar", "", twipsRect(120, 5880, 9255, 255)},
        {&window, "iSeparator", "", twipsRect(-45, 6240, 9600, 30)},
        {&window, "bEncrypt", "&Chiffrer", twipsRect(4200, 6360, 1215, 345)},
        {&window, "bDecrypt", "&Déchiffrer", twipsRect(5520, 6360, 1215, 345)},
        {&window, "bClearAll", "&Effacer tout", twipsRect(6840, 6360, 1215, 345)},
        {&window, "bClose", "&Fermer", twipsRect(8160, 6360, 1215, 345)},
        {&box, "fFrame", "Texte en clair/texte chiffré", twipsRect(120, 120, 9255, 5985)},
        {&box, "tText", "", twipsRect(120, 240, 9015, 5655)}, // inside the frame
        {&box, "bClose", "&Fermer", twipsRect(8160, 6240, 1215, 345)},
    };
    for (const auto &c : controls) {
        SCOPED_TRACE(c.name);
        auto *widget = c.root->findChild<QWidget *>(QString::fromUtf8(c.name));
        ASSERT_NE(widget, nullptr);
        if (c.cornerOnly) {
            EXPECT_EQ(widget->pos(), c.place.topLeft());
        } else {
            EXPECT_EQ(widget->geometry(), c.place);
        }
        // Captions are compared only for labels, buttons and group boxes; other widgets' captions
        // are not read.
        if (const auto *label = qobject_cast<QLabel *>(widget)) {
            EXPECT_EQ(label->text(), c.caption);
        } else if (const auto *button = qobject_cast<QPushButton *>(widget)) {
            EXPECT_EQ(button->text(), c.caption);
        } else if (const auto *frame = qobject_cast<QGroupBox *>(widget)) {
            EXPECT_EQ(frame->title(), c.caption);
        }
    }
    // The text area's parent is the frame, which is why its place above is given within the frame.
    EXPECT_EQ(box.tText()->parentWidget(), box.fFrame());
    EXPECT_EQ(window.pbProgressBar()->minimum(), 0);
    EXPECT_EQ(window.tIn()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box.tText()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// The key field holds one line: a key pasted with its line end (or several lines) keeps only what
// comes before the first line break, as a one-line field does, so that the key typed by hand later
// is the same key.
TEST_F(CipherWindowTest, KeyFieldKeepsOneLine)
{
    const struct
    {
        const char *name;
        QString before;
        int cursor;
        QString inserted;
        QString key;
        int keyCursor;
    } cases[] = {
        {"copied with its line end", "", 0, "secret\r\n", "secret", 6},
        {"unix line end", "", 0, "clé €\n", "clé €", 5},
        {"several lines", "", 0, "première\r\nseconde\r\n", "première", 8},
        {"lone CR", "", 0, "ab\rcd", "ab", 2},
        {"pasted in the middle", "xxyy", 2, "AB\r\nCD", "xxAByy", 4},
        {"line break alone at the start", "clef", 0, "\n", "clef", 0},
        {"no line break", "ab", 2, "cd", "abcd", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own text and cursor, then inserts the string as a paste does.
        window.tKey()->setText(c.before);
        window.tKey()->setCursorPosition(c.cursor);
        window.tKey()->insert(c.inserted);
        EXPECT_EQ(window.tKey()->text(), c.key);
        // The cursor ends just after what was kept. In "pasted in the middle", "AB" goes in at 2
        // and the cursor ends at 4, with "CD" dropped; a lone leading break inserts nothing and
        // leaves it at 0.
        EXPECT_EQ(window.tKey()->cursorPosition(), c.keyCursor);
    }
}

TEST_F(CipherWindowTest, ChoosingFiles)
{
    const struct
    {
        const char *button, *display;
        FileNameLabel *label;
        QString kind, title, initialName;
        quint32 flags;
    } sides[] = {
        {"bSelectSourceFile", "bDisplaySourceFile", window.lSourceFileName(), "open", "Sélection du fichier source...",
         "", 6148},
        {"bSelectDestinationFile", "bDisplayDestinationFile", window.lDestinationFileName(), "save",
         "Sélection du fichier de destination...", "Destination", 34818},
    };
    for (const auto &side : sides) {
        SCOPED_TRACE(side.button);
        // Both name labels are the shared elided-path label.
        EXPECT_NE(dynamic_cast<velmora::ElidedPathLabel *>(side.label), nullptr) << "the suite's shared label";
        dialogs.calls.clear();
        // An empty optional stands for a cancelled dialog.
        dialogs.answers = {std::nullopt};
        window.button(side.button)->click();
        ASSERT_EQ(dialogs.calls.size(), 1);
        const FileDialogRequest &request = dialogs.calls[0].request;
        EXPECT_EQ(dialogs.calls[0].kind, side.kind);
        EXPECT_EQ(request.title, side.title);
        EXPECT_EQ(request.filter, Filter);
        EXPECT_EQ(request.filterIndex, 1);
        EXPECT_EQ(request.initialName, side.initialName);
        EXPECT_EQ(request.flags, side.flags);
        // path() gives the full path, while text() may be shortened, so these checks use path().
        EXPECT_EQ(side.label->path(), "Aucun") << "a cancelled dialog changes nothing";
        EXPECT_FALSE(window.button(side.display)->isEnabled());

        dialogs.answers = {folder.file("Été 2005.cfd")};
        window.button(side.button)->click();
        EXPECT_EQ(side.label->path(), folder.file("Été 2005.cfd"));
        // The accessible description carries the full path too.
        EXPECT_EQ(side.label->accessibleDescription(), folder.file("Été 2005.cfd"));
        EXPECT_TRUE(window.button(side.display)->isEnabled());

        dialogs.answers = {std::nullopt};
        window.button(side.button)->click();
        EXPECT_EQ(side.label->path(), folder.file("Été 2005.cfd")) << "cancelling keeps the earlier choice";
        EXPECT_TRUE(window.button(side.display)->isEnabled());

        // The display button asks the fixture's recorder for the chosen file.
        window.button(side.display)->click();
        EXPECT_EQ(displayed.takeLast(), folder.file("Été 2005.cfd"));

        // A path too long for its label shows shortened in the middle, whole in the tooltip.
        const QString deep = folder.path() + QStringLiteral("/un dossier au nom très long").repeated(8) + "/fin.cfd";
        // The folder name repeated eight times makes the path far wider than the label.
        dialogs.answers = {deep};
        window.button(side.button)->click();
        EXPECT_EQ(side.label->path(), deep);
        EXPECT_TRUE(side.label->text().contains(QChar(0x2026)));
        EXPECT_TRUE(side.label->text().endsWith("fin.cfd"));
        EXPECT_EQ(side.label->toolTip(), deep);
        // However the path is shortened, no caption is cut off.
        EXPECT_TRUE(velmora::test::captionsCutOff(side.label).isEmpty());
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A file named on the command line becomes the source when it can be read; otherwise an error
// message names it and says why, and no source is taken.
TEST_F(CipherWindowTest, AFileFromTheCommandLine)
{
    const QString readable = folder.write("Relevé été.cfd", "octets");
    QDir().mkpath(folder.file("Archives"));
    const QString locked = folder.write("verrouillé.cfd", "secret");
    // Mode 0200 lets the owner write the file but not read it.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0200), 0);
    const struct
    {
        const char *what;
        QString path;
        QString error; // empty: taken as the source
    } cases[] = {
        {"readable", readable, ""},
        {"missing", folder.file("absent.cfd"),
         "Erreur :\r\n\r\nLe fichier « " + folder.file("absent.cfd") + " » ne peut pas être ouvert : il n'existe pas."},
        {"folder", folder.file("Archives"),
         "Erreur :\r\n\r\nLe fichier « " + folder.file("Archives") + " » ne peut pas être ouvert : c'est un dossier."},
        {"unreadable", locked,
         "Erreur :\r\n\r\nLe fichier « " + locked + " » ne peut pas être ouvert : vous n'avez pas le droit de le lire."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // load() brings the window back to its opening state, so each case starts with no source.
        window.load();
        {
            // The call runs while asUser is alive. If effective() is false, the unreadable case is
            // skipped.
            velmora::test::WithoutPermissionOverride asUser;
            if (!asUser.effective() && QString(c.what) == "unreadable")
                continue; // root reads it anyway
            window.openSourceFromCommandLine(c.path);
        }
        if (c.error.isEmpty()) {
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_EQ(window.lSourceFileName()->path(), c.path);
            EXPECT_TRUE(window.button("bDisplaySourceFile")->isEnabled());
        } else {
            const MessageRequest request = onlyMessage();
            EXPECT_EQ(request.text, c.error);
            EXPECT_EQ(request.icon, MessageIcon::Error);
            EXPECT_EQ(window.lSourceFileName()->path(), "Aucun");
            EXPECT_FALSE(window.button("bDisplaySourceFile")->isEnabled());
        }
    }
    // No dialog opens: the command-line path is taken directly.
    EXPECT_TRUE(dialogs.calls.isEmpty());
}

TEST_F(CipherWindowTest, ChecksInTheirOrder)
{
    const QString a = folder.write("a.txt", "a");
    const QString b = folder.file("b.cfd");
    const QString none = "Aucun";
    const struct
    {
        const char *name;
        const char *button;
        QString key, source, destination, message;
        const char *focus;
        // -1 means there is no selection to check.
        int selectedFrom = -1, selectedLength = 0;
    } cases[] = {
        {"nothing at all", "bEncrypt", "", none, none, "Veuillez entrer la clé de chiffrement.", "tKey"},
        {"nothing at all, decryption", "bDecrypt", "", none, none, "Veuillez entrer la clé de déchiffrement.", "tKey"},
        {"empty key comes first whatever the files", "bEncrypt", "", a, b, "Veuillez entrer la clé de chiffrement.",
         "tKey"},
        {"neither file: the source first", "bEncrypt", "clé", none, none, "Veuillez sélectionner le fichier source.",
         "bSelectSourceFile"},
        {"destination missing", "bDecrypt", "clé", a, none, "Veuillez sélectionner le fichier de destination.",
         "bSelectDestinationFile"},
        {"source missing", "bEncrypt", "clé", none, b, "Veuillez sélectionner le fichier source.", "bSelectSourceFile"},
        {"same caption", "bEncrypt", "clé", a, a, "Le fichier source doit être différent du fichier de destination.",
         "bSelectSourceFile"},
        {"same caption, decryption", "bDecrypt", "clé", b, b,
         "Le fichier source doit être différent du fichier de destination.", "bSelectSourceFile"},
        {"key character outside the code page", "bEncrypt", "clé✓", none, none,
         "Le 4e caractère de la clé de chiffrement ne peut pas être utilisé.\r\n\r\nVeuillez n'utiliser que des "
         "lettres, des chiffres et des signes de l'alphabet latin occidental.",
         "tKey", 3, 1},
        {"first character, two code units", "bDecrypt", QStringLiteral("😀é"), a, b,
         "Le 1er caractère de la clé de déchiffrement ne peut pas être utilisé.\r\n\r\nVeuillez n'utiliser que des "
         "lettres, des chiffres et des signes de l'alphabet latin occidental.",
         "tKey", 0, 2},
    };
    // The character case with neither file chosen still gets the key message, so the key's
    // characters are checked before the files. The emoji is one character made of two UTF-16 code
    // units, so both are selected.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.load();
        if (c.source != none) {
            dialogs.answers = {c.source};
            window.button("bSelectSourceFile")->click();
        }
        if (c.destination != none) {
            dialogs.answers = {c.destination};
            window.button("bSelectDestinationFile")->click();
        }
        window.tKey()->setText(c.key);
        // Focus is put on bClose first, so the focus check shows that the command moved it.
        window.button("bClose")->setFocus();
        window.button(c.button)->click();
        const MessageRequest message = onlyMessage();
        EXPECT_EQ(message.text, c.message);
        EXPECT_EQ(message.icon, MessageIcon::Information);
        EXPECT_EQ(window.focusWidget()->objectName(), c.focus);
        if (c.selectedFrom >= 0) {
            EXPECT_EQ(window.tKey()->selectionStart(), c.selectedFrom);
            EXPECT_EQ(window.tKey()->selectionLength(), c.selectedLength);
        }
        // No check creates the destination or changes the source.
        EXPECT_FALSE(QFileInfo::exists(b));
        EXPECT_EQ(contents(a), "a");
    }
}

// The same file reached by another spelling is refused at the fourth check, before any file of the
// folder is opened.
TEST_F(CipherWindowTest, SameFileThroughOtherSpellingsIsRefusedBeforeAnyFileIsOpened)
{
    const QByteArray plain = "Texte à protéger";
    const QString source = folder.write("source.txt", plain);
    ASSERT_EQ(::symlink("source.txt", QFile::encodeName(folder.file("lien.cfd")).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(folder.file("dur.cfd")).constData()), 0);
    // The ".." case leaves the scratch folder and comes back into it by name.
    const struct
    {
        const char *name;
        QString source, destination;
    } cases[] = {
        {"symbolic link as destination", source, folder.file("lien.cfd")},
        {"symbolic link as source", folder.file("lien.cfd"), source},
        {"hard link", source, folder.file("dur.cfd")},
        {"./", source, folder.path() + "/./source.txt"},
        {"..", folder.path() + "/../" + QFileInfo(folder.path()).fileName() + "/source.txt", source},
    };
    for (const auto &c : cases) {
        for (const char *button : {"bEncrypt", "bDecrypt"}) {
            SCOPED_TRACE(std::string(c.name) + " " + button);
            choose(c.source, c.destination);
            window.tKey()->setText("clé");
            // The watch starts after the files are chosen and just before the click, so it sees
            // only the command's own file accesses.
            FolderWatch watch(folder.path());
            window.button(button)->click();
            // An empty list means the refusal came without opening, creating or changing any file
            // in the folder.
            EXPECT_EQ(watch.touched(), QStringList());
            const MessageRequest message = onlyMessage();
            EXPECT_EQ(message.text, "Le fichier source doit être différent du fichier de destination.");
            EXPECT_EQ(message.icon, MessageIcon::Information);
            EXPECT_EQ(window.focusWidget(), window.button("bSelectSourceFile"));
            EXPECT_EQ(contents(source), plain);
        }
    }
}

TEST_F(CipherWindowTest, EncryptsAndDecryptsThroughTheWindow)
{
    // 32 bytes × 60,000 = 1,920,000 bytes, enough for many progress reports.
    const QByteArray plain = QByteArray("Rendez-vous \xE0 midi, quai n\xB0 3.\r\n").repeated(60000);
    const QString source = folder.write("message.txt", plain);
    const QString encrypted = folder.file("message.cfd");
    const QString decrypted = folder.file("message déchiffré.txt");
    QList<int> shownValues;
    // Every value the bar takes is recorded, which shows that it moved during the work and ended
    // at 0.
    QObject::connect(window.pbProgressBar(), &QProgressBar::valueChanged, [&](int value) { shownValues.append(value); });
    // The text box has no part in file encryption and must keep its text.
    window.tIn()->setPlainText("texte gardé");

    choose(source, encrypted);
    window.tKey()->setText("Clé €");
    window.button("bEncrypt")->click();
    MessageRequest message = onlyMessage();
    EXPECT_EQ(message.text, "Le chiffrement a été réalisé avec succès.");
    EXPECT_EQ(message.icon, MessageIcon::Information);
    // The engine, called directly with the key's code-page bytes, gives the expected file. The
    // window must turn "Clé €" into these same bytes.
    ASSERT_TRUE(EncryptFile(source, folder.file("attendu.cfd"), "Cl\xE9 \x80", nullptr));
    EXPECT_TRUE(contents(encrypted) == contents(folder.file("attendu.cfd")));
    EXPECT_EQ(window.pbProgressBar()->value(), 0);
    EXPECT_GE(shownValues.size(), 3) << "the bar moves while the work runs";
    EXPECT_EQ(shownValues.last(), 0);
    // The bar reached its maximum.
    EXPECT_EQ(*std::max_element(shownValues.begin(), shownValues.end()), window.pbProgressBar()->maximum());

    // Decryption reuses the key still in the field.
    choose(encrypted, decrypted);
    window.button("bDecrypt")->click();
    message = onlyMessage();
    EXPECT_EQ(message.text, "Le déchiffrement a été réalisé avec succès.");
    EXPECT_EQ(contents(decrypted), plain);

    // Nothing the user entered changes.
    EXPECT_EQ(window.tKey()->text(), "Clé €");
    EXPECT_EQ(window.tIn()->toPlainText(), "texte gardé");
    EXPECT_EQ(window.lSourceFileName()->path(), encrypted);
    EXPECT_EQ(window.lDestinationFileName()->path(), decrypted);
}

TEST_F(CipherWindowTest, FailuresAndTheByte255)
{
    const QString former = folder.write("destination.cfd", "ancienne destination");
    // One byte 255 among text bytes, so encryption must refuse this source.
    const QString withByte255 = folder.write("café.txt", "Caf\xE9 \xFF");
    const struct
    {
        const char *name;
        const char *button;
        QString source, destination;
        QString message;
    } cases[] = {
        {"byte 255", "bEncrypt", withByte255, former,
         "Erreur :\r\n\r\nLe fichier source contient des octets (de valeur 255) que ce chiffrement ne peut pas "
         "restituer.\r\nLe fichier n'a pas été chiffré et le fichier de destination n'a pas été modifié."},
        {"missing source", "bEncrypt", folder.file("disparu.txt"), former,
         "Erreur :\r\n\r\nUne erreur s'est produite lors du chiffrement."},
        {"missing source, decryption", "bDecrypt", folder.file("disparu.cfd"), former,
         "Erreur :\r\n\r\nUne erreur s'est produite lors du déchiffrement."},
        {"destination folder gone", "bEncrypt", former, folder.file("parti/d.cfd"),
         "Erreur :\r\n\r\nUne erreur s'est produite lors du chiffrement."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        choose(c.source, c.destination);
        window.tKey()->setText("clé");
        window.button(c.button)->click();
        const MessageRequest message = onlyMessage();
        EXPECT_EQ(message.text, c.message);
        EXPECT_EQ(message.icon, MessageIcon::Error);
        EXPECT_EQ(contents(former), "ancienne destination");
        // Only the two starting files remain: no temporary or output file is left.
        EXPECT_EQ(folder.entries(), (QStringList{"café.txt", "destination.cfd"}));
        // The bar is back at 0 after each failure.
        EXPECT_EQ(window.pbProgressBar()->value(), 0);
    }
}

TEST_F(CipherWindowTest, StoringTheText)
{
    // The scripted dialog returns this file, so its bytes after each case show whether the save
    // wrote.
    const QString former = folder.write("Source", "ancien");
    const struct
    {
        const char *name;
        // Enters the case's text into the text box, either by key clicks or by insertion.
        std::function<void(QPlainTextEdit *)> type;
        std::optional<QString> chosen;
        bool dialogOpens;
        QString message;
        MessageIcon icon;
        QByteArray written; // what the chosen file holds afterwards
    } cases[] = {
        {"empty text: no dialog", [](QPlainTextEdit *) {}, former, false,
         "Veuillez entrer le texte à enregistrer dans un fichier.", MessageIcon::Information, "ancien"},
        {"cancelled dialog", [](QPlainTextEdit *t) { QTest::keyClicks(t, "abc"); }, std::nullopt, true, QString(),
         MessageIcon::None, "ancien"},
        {"typed lines end with CR LF",
         [](QPlainTextEdit *t) {
             QTest::keyClicks(t, "Ligne 1");
             // Return starts a new line, which toPlainText holds as a line feed and the save
             // writes as CR LF.
             QTest::keyClick(t, Qt::Key_Return);
             QTest::keyClicks(t, "Ligne 2");
             QTest::keyClick(t, Qt::Key_Return);
         },
         former, true, "Le texte a été enregistré dans un fichier avec succès.", MessageIcon::Information,
         "Ligne 1\r\nLigne 2\r\n"},
        {"pasted accents, euro and no-break space",
         [](QPlainTextEdit *t) { t->insertPlainText(QStringLiteral("Été\n12\u00A0€ œuvre ÿ")); }, former, true,
         "Le texte a été enregistré dans un fichier avec succès.", MessageIcon::Information,
         "\xC9t\xE9\r\n12\xA0\x80 \x9Cuvre \xFF"},
        {"pasted Windows and Mac line ends: one break each",
         [](QPlainTextEdit *t) { t->insertPlainText(QStringLiteral("un\r\ndeux\rtrois\nquatre")); }, former, true,
         "Le texte a été enregistré dans un fichier avec succès.", MessageIcon::Information,
         "un\r\ndeux\r\ntrois\r\nquatre"},
        {"unwritable place", [](QPlainTextEdit *t) { QTest::keyClicks(t, "abc"); }, folder.file("absent/Source"), true,
         "Erreur :\r\n\r\nUne erreur s'est produite lors de l'enregistrement du texte dans un fichier.",
         MessageIcon::Error, "ancien"},
        {"character outside the code page: no dialog",
         [](QPlainTextEdit *t) { t->insertPlainText(QStringLiteral("Fait\nC'est ✓ !")); }, former, false,
         "Le texte contient un caractère qui ne peut pas être enregistré dans un fichier texte : « ✓ ».\r\n\r\n"
         "Veuillez le remplacer ou le supprimer.",
         MessageIcon::Information, "ancien"},
    };
    // The final checks after the loop rely on the check-mark case coming last.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // "Source" is restored and the window reset before each case, so each starts from "ancien"
        // and an empty text box.
        folder.write("Source", "ancien");
        window.load();
        c.type(window.tIn());
        // The text as shown is kept, so the test can check it is still there after the save.
        const QString typed = window.tIn()->toPlainText();
        dialogs.calls.clear();
        dialogs.answers = {c.chosen};
        window.button("bSave")->click();
        ASSERT_EQ(dialogs.calls.size(), c.dialogOpens ? 1 : 0);
        if (c.dialogOpens) {
            const FileDialogRequest &request = dialogs.calls[0].request;
            EXPECT_EQ(dialogs.calls[0].kind, "save");
            EXPECT_EQ(request.title, "Enregistrer sous...");
            EXPECT_EQ(request.filter, Filter);
            EXPECT_EQ(request.initialName, "Source");
            EXPECT_EQ(request.flags, 34818u);
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown.isEmpty());
        } else {
            const MessageRequest message = onlyMessage();
            EXPECT_EQ(message.text, c.message);
            EXPECT_EQ(message.icon, c.icon);
        }
        // A refused or cancelled save leaves "ancien" in the file.
        EXPECT_EQ(contents(former), c.written);
        EXPECT_EQ(window.tIn()->toPlainText(), typed) << "the text stays";
        EXPECT_EQ(window.lSourceFileName()->path(), "Aucun") << "the file is not chosen as source";
    }
    // The character that stops the save is selected for the user.
    EXPECT_EQ(window.focusWidget(), window.tIn());
    EXPECT_EQ(window.tIn()->textCursor().selectedText(), "✓");
    // The saves left no other file.
    EXPECT_EQ(folder.entries(), QStringList{"Source"});
}

TEST_F(CipherWindowTest, ClearAllBringsBackTheOpeningState)
{
    choose(folder.write("a.txt", "a"), folder.file("b.cfd"));
    window.tKey()->setText("clé");
    window.tIn()->setPlainText("texte");
    // The bar is set by hand to show that clearing leaves it alone.
    window.pbProgressBar()->setValue(40);
    // Focus goes to bClose first, so focus on the key afterwards shows that clearing moved it.
    window.button("bClose")->setFocus();
    window.button("bClearAll")->click();
    EXPECT_EQ(window.lSourceFileName()->path(), "Aucun");
    EXPECT_EQ(window.lDestinationFileName()->text(), "Aucun");
    EXPECT_FALSE(window.button("bDisplaySourceFile")->isEnabled());
    EXPECT_FALSE(window.button("bDisplayDestinationFile")->isEnabled());
    EXPECT_TRUE(window.tKey()->text().isEmpty());
    EXPECT_TRUE(window.tIn()->toPlainText().isEmpty());
    EXPECT_EQ(window.focusWidget(), window.tKey());
    EXPECT_EQ(window.pbProgressBar()->value(), 40) << "the progress bar is not touched";
    EXPECT_TRUE(messages.shown.isEmpty());

    // Closing hides the window.
    window.button("bClose")->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CipherWindowTest, DisplayShowsBytesAsWindowsCharacters)
{
    QByteArray high;
    // Bytes 0x80 to 0xFE; 0xFF is not included.
    for (int b = 0x80; b <= 0xFE; ++b)
        high.append(char(b));
    // The bytes 0x80 to 0x9F map to the characters listed, and 0xA0 to 0xFE map to the characters
    // of the same code.
    QString expectedHigh = QString::fromUtf8("€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ");
    for (int c = 0xA0; c <= 0xFE; ++c)
        expectedHigh.append(QChar(c));
    const struct
    {
        const char *name;
        QString path;
        QString shown;
    } cases[] = {
        {"bytes 0x80 to 0xFE", folder.write("haut.cfd", high), expectedHigh},
        {"text with its lines", folder.write("lignes.txt", "Un\r\nDeux\r\n\r\nTrois"), "Un\nDeux\n\nTrois"},
        {"lone CR and LF end lines too", folder.write("mixte.txt", "a\rb\nc"), "a\nb\nc"},
        {"file not yet written", folder.file("pas encore.cfd"), ""},
        {"a folder", folder.path(), ""},
    };
    // One box serves every case, so each load must replace the text of the one before.
    DisplayDialogBox box;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        box.load(c.path);
        // toRawText marks line ends with paragraph separators; they are turned into '\n' for the
        // comparison.
        EXPECT_EQ(box.tText()->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'), c.shown);
        // Files shown whole carry no cut notice.
        EXPECT_FALSE(box.lCutNotice()->isVisibleTo(&box));
    }
    EXPECT_TRUE(box.tText()->isReadOnly());
    EXPECT_TRUE(box.tText()->textInteractionFlags() & Qt::TextSelectableByKeyboard) << "the user can select and copy";
    EXPECT_EQ(box.windowTitle(), "Affichage du texte en clair/texte chiffré");
    EXPECT_EQ(box.fFrame()->title(), "Texte en clair/texte chiffré");

    // A file too large to show whole: its start, and a plain word about the rest.
    const QString large = folder.write("grand.cfd", QByteArray("\x80\xE9", 2).repeated(2000));
    // A limit of 1000 bytes out of 4000 shows the first 500 pairs, "€é" × 500.
    box.load(large, 1000);
    EXPECT_EQ(box.tText()->toPlainText(), QStringLiteral("€é").repeated(500));
    EXPECT_TRUE(box.lCutNotice()->isVisibleTo(&box));
    // Numbers are grouped with a narrow no-break space.
    EXPECT_EQ(box.lCutNotice()->text(), QStringLiteral("Fichier trop long pour être affiché en entier : seuls les "
                                                       "1\u202F000 premiers octets (sur 4\u202F000) sont affichés."));
    box.load(folder.file("haut.cfd"), 1000);
    EXPECT_FALSE(box.lCutNotice()->isVisibleTo(&box)) << "the word goes with the next file";

    // A long stretch without blanks is wrapped anywhere: wrapping it at word boundaries would
    // freeze the window for seconds.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QTextOption::WrapMode mode;
    } wraps[] = {
        {"text", QByteArray("Des mots ordinaires. ").repeated(2000), QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"one long stretch", QByteArray("x ") + QByteArray(20000, 'a') + " x", QTextOption::WrapAnywhere},
    };
    for (const auto &w : wraps) {
        SCOPED_TRACE(w.name);
        // mots.txt is rewritten for each wrap case and loaded anew.
        box.load(folder.write("mots.txt", w.bytes));
        EXPECT_EQ(box.tText()->wordWrapMode(), w.mode);
    }
}

// The window and its display box at every desktop font size: every caption whole.
TEST(CipherWindowLook, WhatAUserSees)
{
    ScratchFolder folder = ScratchFolder::forCurrentTest();
    const QString source = folder.write("Lettre à Élodie.txt", "x");
    const QString shown = folder.write("grand.cfd", QByteArray("Caf\xE9 cr\xE8me \x80\r\n").repeated(400));
    // For each desktop font, a new window is built and filled while that font is in force, so its
    // layout uses that font.
    for (const velmora::test::DesktopFont &font : velmora::test::desktopFonts()) {
        SCOPED_TRACE(font.name());
        const velmora::test::DesktopFontScope scope(font);
        ScriptedMessageBoxes messages;
        ScriptedFileDialogs dialogs;
        Fenetre window({messages, dialogs});
        window.show();
        dialogs.answers = {source};
        window.button("bSelectSourceFile")->click();
        dialogs.answers = {folder.file("Lettre à Élodie.cfd")};
        window.button("bSelectDestinationFile")->click();
        window.tIn()->setPlainText("Rendez-vous à la gare à midi.");
        window.tKey()->setText("clé");
        window.pbProgressBar()->setValue(35);
        // The short wait lets pending layout and paint events run before the screenshot and the
        // checks.
        QTest::qWait(20);
        velmora::test::saveScreenshot(&window, velmora::test::screenshotName("cipher-window", font));
        EXPECT_TRUE(velmora::test::captionsCutOff(&window).isEmpty())
            << velmora::test::captionsCutOff(&window).join(", ").toStdString();
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(&window), QStringList());
        EXPECT_EQ(velmora::test::windowNotFitting(&window, font.screen), QString());

        DisplayDialogBox box(&window);
        // 14 bytes × 400 = 5,600, above the 4,096 shown, so the box appears with its cut notice.
        box.load(shown, 4096);
        box.show();
        QTest::qWait(20);
        velmora::test::saveScreenshot(&box, velmora::test::screenshotName("cipher-display", font));
        EXPECT_TRUE(velmora::test::captionsCutOff(&box).isEmpty())
            << velmora::test::captionsCutOff(&box).join(", ").toStdString();
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(&box), QStringList());
        EXPECT_EQ(velmora::test::windowNotFitting(&box, font.screen), QString());
        box.bClose()->click();
        EXPECT_FALSE(box.isVisible());
        // Fermer closes the box as accepted.
        EXPECT_EQ(box.result(), QDialog::Accepted);
    }
}

// The strong format through the window: chosen by the destination's name on encryption and by the
// source's first bytes on decryption, any character in the passphrase, its exact messages, the work
// on a worker thread (the bar busy during the key derivation, the window answering, "A&rrêter"),
// and every failure leaving the destination as it was.
QByteArray flipped(QByteArray bytes, qsizetype at)
{
    // XOR with 0x20 flips a single bit of the byte at `at`.
    bytes[at] = char(bytes[at] ^ 0x20);
    return bytes;
}

class CipherAgeWindowTest : public CipherWindowTest
{
protected:
    // The passphrase shared by the strong-format tests.
    const QString strong = QStringLiteral("Saucisson ∑ sec du Jura, 7 tranches !");
};

TEST_F(CipherAgeWindowTest, ATypedNameGetsTheExtensionOfTheAgeEntryOnly)
{
    const struct
    {
        const char *name;
        // One-based index of the filter entry the user picked: 1 is the .cfd entry, 2 the text
        // entry and 3 the age entry in Filter.
        int selectedFilter;
        QString typed, chosen;
    } cases[] = {
        {"age entry, no extension", 3, "secret", "secret.age"},
        {"age entry, an extension typed", 3, "secret.txt", "secret.txt"},
        {".cfd entry, no extension", 1, "secret", "secret"},
        {"text entry, no extension", 2, "secret", "secret"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.selectedFilters = {c.selectedFilter};
        dialogs.answers = {folder.file(c.typed)};
        window.button("bSelectDestinationFile")->click();
        EXPECT_EQ(window.lDestinationFileName()->path(), folder.file(c.chosen));
        // The user's choice of entry does not change the entry the dialog opens with.
        EXPECT_EQ(dialogs.calls.last().request.filterIndex, 1) << "the .cfd entry stays the first one selected";
    }
}

TEST_F(CipherAgeWindowTest, EncryptsAndDecryptsInTheStrongFormat)
{
    // 21 bytes × 100,000 = 2,100,000 bytes.
    const QByteArray plain = QByteArray("Rendez-vous \xE0 midi.\r\n").repeated(100000);
    const QString source = folder.write("message.txt", plain);
    const QString sealed = folder.file("message.age");
    const QString back = folder.file("message déchiffré.txt");
    // The bar as the window shows it while the work runs (the window answers its timers meanwhile).
    QList<int> maximums;
    QTimer watch;
    // Every 5 ms the timer records the bar's maximum whenever it changes. The timer fires only if
    // the window's event loop runs while the work goes on.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (maximums.isEmpty() || maximums.last() != window.pbProgressBar()->maximum())
            maximums.append(window.pbProgressBar()->maximum());
    });
    watch.start(5);
    QList<int> shownValues;
    QObject::connect(window.pbProgressBar(), &QProgressBar::valueChanged, [&](int value) { shownValues.append(value); });

    choose(source, sealed);
    window.tKey()->setText(strong); // "∑" has no Windows-1252 byte: the strong format takes it
    window.button("bEncrypt")->click();
    MessageRequest message = onlyMessage();
    EXPECT_EQ(message.text, "Le chiffrement a été réalisé avec succès.");
    // The file starts with the age format's header line and a scrypt stanza, the form used for a
    // passphrase.
    EXPECT_TRUE(contents(sealed).startsWith("age-encryption.org/v1\n-> scrypt "));
    watch.stop();
    // With a maximum of 0 a QProgressBar shows a busy bar, which is seen while the key is derived.
    EXPECT_TRUE(maximums.contains(0)) << "a busy bar while the key is derived";
    EXPECT_GT(window.pbProgressBar()->maximum(), 0);
    EXPECT_EQ(*std::max_element(shownValues.begin(), shownValues.end()), window.pbProgressBar()->maximum());
    EXPECT_EQ(window.pbProgressBar()->value(), 0);

    // Decryption recognises the file by its start, whatever its name.
    const QString renamed = folder.file("sans extension");
    // Renamed with no extension, which shows that decryption does not rely on the name.
    ASSERT_TRUE(QFile::rename(sealed, renamed));
    choose(renamed, back);
    window.button("bDecrypt")->click();
    message = onlyMessage();
    EXPECT_EQ(message.text, "Le déchiffrement a été réalisé avec succès.");
    EXPECT_TRUE(contents(back) == plain);
    EXPECT_EQ(window.tKey()->text(), strong);
    // After the work, the commands come back and the stop button is hidden.
    EXPECT_TRUE(window.button("bEncrypt")->isEnabled());
    EXPECT_FALSE(window.button("bStop")->isVisible());
}

TEST_F(CipherAgeWindowTest, RefusalsSayWhyAndLeaveTheDestination)
{
    const QString source = folder.write("plain.txt", QByteArray(3 * 65536, 'x')); // three full chunks
    const QString sealed = folder.file("sealed.age");
    choose(source, sealed);
    window.tKey()->setText(strong);
    window.button("bEncrypt")->click();
    ASSERT_EQ(onlyMessage().text, "Le chiffrement a été réalisé avec succès.");
    const QByteArray good = contents(sealed);
    const QString unchanged = "\r\n\r\nLe fichier de destination n'a pas été modifié.";

    // The wrong passphrase drops the "∑ " of the right one. The flip lands 5000 bytes before the
    // end, inside the last chunk. The cut removes 65,536 + 16 bytes, one chunk with its 16-byte
    // tag, so the file ends on a chunk edge yet lacks its last chunk.
    const struct
    {
        const char *name;
        QByteArray file;
        QString key;
        QString message;
        bool focusOnKey = false;
    } cases[] = {
        {"wrong passphrase", good, "Saucisson sec du Jura, 7 tranches !",
         "Erreur :\r\n\r\nMot de passe incorrect : la clé de déchiffrement saisie n'est pas celle qui a servi à "
         "chiffrer ce fichier." + unchanged,
         true},
        {"changed", flipped(good, good.size() - 5000), strong,
         "Erreur :\r\n\r\nLe contenu de ce fichier chiffré a été modifié ou coupé : il ne correspond plus à ce qui "
         "a été chiffré." + unchanged},
        {"cut after a chunk", good.left(good.size() - 65536 - 16), strong,
         "Erreur :\r\n\r\nCe fichier chiffré est incomplet : il a été coupé avant sa fin." + unchanged},
        {"lengthened", good + "\n", strong,
         "Erreur :\r\n\r\nCe fichier chiffré a été modifié : des données ont été ajoutées après sa fin." + unchanged},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The broken file and a fresh destination are written for each case.
        const QString broken = folder.write("broken.age", c.file);
        const QString destination = folder.write("destination.txt", "ancien contenu");
        const QStringList before = folder.entries();
        choose(broken, destination);
        window.tKey()->setText(c.key);
        // Focus is put on bEncrypt before bDecrypt is clicked, so focus ends on the key only if
        // the refusal moves it.
        window.button("bEncrypt")->setFocus();
        window.button("bDecrypt")->click();
        const MessageRequest message = onlyMessage();
        EXPECT_EQ(message.text, c.message);
        EXPECT_EQ(message.icon, MessageIcon::Error);
        EXPECT_EQ(contents(destination), "ancien contenu");
        EXPECT_EQ(folder.entries(), before);
        if (c.focusOnKey) {
            EXPECT_EQ(window.focusWidget(), window.tKey());
        }
    }
}

TEST_F(CipherAgeWindowTest, AWeakPassphraseIsPointedOutBeforeEncrypting)
{
    const QString source = folder.write("plain.txt", "secret");
    const QString sealed = folder.file("sealed.age");
    const QString former = folder.write("former.cfd", "ancien");
    // The expected question is built from the same strength estimate, so its time text matches
    // whatever that estimate gives.
    const PassphraseStrength weak(QStringLiteral("soleil2024"));
    ASSERT_TRUE(weak.weak());
    const QString question = "Ce mot de passe est faible : un programme qui devine les mots de passe le trouverait en " +
                             weak.timeToGuessText() +
                             " environ.\r\n\r\nVoulez-vous quand même chiffrer le fichier avec ce mot de passe ?";

    // "Non": back to the key, all of it selected, nothing written.
    choose(source, sealed);
    window.tKey()->setText("soleil2024");
    // The scripted box answers No to the question.
    messages.answers = {MessageAnswer::No};
    window.button("bEncrypt")->click();
    ASSERT_EQ(messages.shown.size(), 1);
    MessageRequest message = messages.shown.takeFirst();
    EXPECT_EQ(message.text, question);
    EXPECT_EQ(message.icon, MessageIcon::Exclamation);
    EXPECT_EQ(message.buttons, MessageButtons::YesNo);
    EXPECT_EQ(message.defaultButton, MessageAnswer::No);
    // Answering No writes nothing.
    EXPECT_FALSE(QFile::exists(sealed));
    EXPECT_EQ(window.focusWidget(), window.tKey());
    EXPECT_EQ(window.tKey()->selectedText(), "soleil2024");

    // "Oui": encrypted all the same.
    messages.answers = {MessageAnswer::Yes};
    window.button("bEncrypt")->click();
    // This time both the question and the success message are shown.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].text, "Le chiffrement a été réalisé avec succès.");
    messages.shown.clear();
    EXPECT_TRUE(contents(sealed).startsWith("age-encryption.org/v1\n"));

    // The .cfd format keeps its behaviour: no question.
    choose(source, former);
    // The same weak key goes to a .cfd destination with no question.
    window.button("bEncrypt")->click();
    EXPECT_EQ(onlyMessage().text, "Le chiffrement a été réalisé avec succès.");
}

TEST_F(CipherAgeWindowTest, StoppedWorkLeavesTheDestinationAsItWas)
{
    // A 48 MiB source for both formats.
    const QString big = folder.write("grand.bin", QByteArray(48 * 1024 * 1024, 'a'));
    const struct
    {
        const char *name;
        QString destination;
        QString key;
    } cases[] = {
        {"strong format", "destination.age", strong},
        {".cfd", "destination.cfd", "clé €"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString destination = folder.write(c.destination, "ancien contenu");
        const QStringList before = folder.entries();
        choose(big, destination);
        window.tKey()->setText(c.key);
        bool sawWork = false;
        // Once the work runs, the window answers: "A&rrêter" is there, with the focus, and stops it
        // (pressed first, while the work surely runs; the window stays as it is until the work ends).
        QTimer::singleShot(0, &window, [&] {
            // The zero-delay timer fires on a later pass of the window's event loop. sawWork
            // records whether the work was running at that moment.
            sawWork = window.isWorking();
            window.button("bStop")->click();
            EXPECT_TRUE(window.isWorking());
            EXPECT_TRUE(window.button("bStop")->isVisible());
            EXPECT_EQ(window.focusWidget(), window.button("bStop"));
            EXPECT_FALSE(window.button("bEncrypt")->isEnabled());
            EXPECT_FALSE(window.tKey()->isEnabled());
            EXPECT_TRUE(velmora::test::captionsCutOff(&window).isEmpty());
            velmora::test::saveScreenshot(&window, QStringLiteral("cipher-window-working"));
        });
        // The click returns only after the work has ended and its message has been shown, so the
        // checks below see the final state.
        window.button("bEncrypt")->click();
        EXPECT_TRUE(sawWork);
        const MessageRequest message = onlyMessage();
        EXPECT_EQ(message.text, "Le chiffrement a été interrompu.\r\n\r\nLe fichier de destination n'a pas été modifié.");
        EXPECT_EQ(message.icon, MessageIcon::Information);
        EXPECT_EQ(contents(destination), "ancien contenu");
        // The stopped work left no temporary file.
        EXPECT_EQ(folder.entries(), before);
        EXPECT_TRUE(window.button("bEncrypt")->isEnabled());
        EXPECT_FALSE(window.button("bStop")->isVisible());
    }
}

TEST_F(CipherAgeWindowTest, ClosingTheWindowStopsTheWorkFirst)
{
    const QString big = folder.write("grand.bin", QByteArray(48 * 1024 * 1024, 'a'));
    const QString destination = folder.write("destination.age", "ancien contenu");
    const QStringList before = folder.entries();
    choose(big, destination);
    window.tKey()->setText(strong);
    // close() returns false while the work runs: the window does not close until the work has
    // stopped.
    QTimer::singleShot(0, &window, [&] { EXPECT_FALSE(window.close()) << "the work stops before the window closes"; });
    window.button("bEncrypt")->click();
    // Once the click returns, the window is hidden: it closed after the work stopped.
    EXPECT_FALSE(window.isVisible());
    // Stopping the work by closing the window shows no message.
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(contents(destination), "ancien contenu");
    EXPECT_EQ(folder.entries(), before);
}

} // namespace
