// CoverSmith's window: its controls, lists and menus, the opening state, the Enter chain and the
// summary guard, the enabling rule, the create command through its question and messages (new,
// existing folder, opened jacket, same picture through a link, failed write), opening a jacket,
// the picture choice, the destination commands, the links, the real file manager start and what a
// user sees.
#include "CoverPicture.h"
#include "FileFixtures.h"
#include "FitPicture.h"
#include "FolderLabel.h"
#include "ImageBox.h"
#include "MainWindow.h"
#include "ScriptedSeams.h"
#include "Twips.h"
#include "WidgetChecks.h"
#include "DesktopServices.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace velmora;
using namespace velmora::jacket;
using velmora::test::freshFolder;
using velmora::test::readFile;
using velmora::test::writeFile;

namespace {

// Expected text of the message shown when the title leaves no usable jacket name; the tests
// compare it whole, including the two CR LF pairs before the list of forbidden characters.
const QString TitleMessage = QStringLiteral(
    "Le titre du film doit être constitué d'au moins une lettre (ou un chiffre) et ne peut contenir aucun des "
    "caractères suivants :\r\n\r\n\\/:*?\"<>|");
// Shown when writing the description or the picture fails; only the text is held in these
// constants, and the tests check the icon and caption beside them.
const QString ErrorMessage = QStringLiteral("Une erreur s'est produite lors de la création/modification de la jaquette.");
const QString SuccessMessage = QStringLiteral("La jaquette a été créée/modifiée avec succès.");

// The user's real documents location; the default destination is its "Mes jaquettes" subfolder, so
// these tests create and delete folders there and not only in their own working folder.
QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// A JPEG picture of that size, written into path.
QString jpeg(const QString &path, int width, int height)
{
    // Creates the parent folders first, so callers can name a path in a folder that does not exist
    // yet, such as work + "/photos".
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(0x30, 0x60, 0x90));
    // A failed save is a non-fatal failure and the path is still returned, so the test carries on
    // and fails later, where the file is read.
    EXPECT_TRUE(picture.save(path, "JPG"));
    return path;
}

// One window under test with scripted message boxes, file dialogs and desktop services; the tests
// queue answers into them and read back what was shown, asked or opened.
struct Window
{
    // Declared ahead of window, so the three seams are constructed before it and destroyed after
    // it.
    test::ScriptedMessageBoxes messages;
    test::ScriptedFileDialogs dialogs;
    test::ScriptedDesktopServices desktop;
    MainWindow window{{messages, dialogs, desktop}};

    template<typename T = QWidget>
    T *child(const char *name) const
    {
        // A missing child is a non-fatal failure carrying its object name; nullptr is then
        // returned, and the caller's own ASSERT, where there is one, stops the test.
        auto *found = window.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit *line(const char *name) const { return child<QLineEdit>(name); }
    QComboBox *list(const char *name) const { return child<QComboBox>(name); }
    QPlainTextEdit *summary() const { return child<QPlainTextEdit>("tbSummary"); }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    void showActive()
    {
        window.show();
        window.activateWindow();
        // An ASSERT inside a void helper returns only from the helper, so a window that never
        // becomes active is reported while the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Runs the create command directly, without a click, so the tests need not get the button
    // enabled first.
    void create() { window.createJacket(); }
};

class JacketWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removes the default destination before each test, so a folder left by an earlier test
        // never raises the "existe déjà" question; the documents folder is made first so the
        // removal and the later default have a parent.
        QDir().mkpath(documentsFolder());
        QDir(documentsFolder() + "/Mes jaquettes").removeRecursively();
        // A separate working folder per test, named after the running test, for pictures, stub
        // programs and jackets opened from outside the default destination.
        work = freshFolder("jacket-window", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    QString work;
};

TEST_F(JacketWindow, DesignedControlsCaptionsAndHints)
{
    Window w;
    w.window.show();
    EXPECT_EQ(w.window.objectName(), "MainWindow");
    EXPECT_EQ(w.window.windowTitle(), "CoverSmith");
    // The central area has the designed size, given in twips and converted by the suite's helper.
    EXPECT_EQ(w.window.centralWidget()->size(), twipsSize(9510, 6540));
    // Neither a minimize nor a maximize button is offered.
    EXPECT_FALSE(w.window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.window.windowFlags() & Qt::WindowMaximizeButtonHint);

    // Each control's object name, caption, place and tooltip; a place with an empty size checks
    // only the position.
    const struct
    {
        const char *name;
        const char *caption;
        QRect place; // an empty size: placed only
        const char *hint;
    } controls[] = {
        {"iHead", "", twipsRect(-45, 0, 9600, 1125), "Velmora Kestrel (https://www.velmora.example/kestrel/)"},
        {"lDestDir", "Répertoire de destination :", twipsRect(120, 1200, 0, 0), ""},
        {"bBrowseForDestFolder", "&Parcourir...", twipsRect(120, 1800, 1215, 345),
         "Cliquez ici pour sélectionner le répertoire de destination de la jaquette..."},
        {"bDefaultDestDir", "&Répertoire de destination par défaut...", twipsRect(1440, 1800, 3015, 345),
         "Cliquez ici pour réinitialiser le répertoire de destination à sa valeur par défaut..."},
        {"bOpenDestDir", "&Ouvrir le répertoire de destination", twipsRect(4560, 1800, 2655, 345),
         "Cliquez ici pour ouvrir le répertoire de destination dans l'explorateur Windows..."},
        {"lTitle", "Titre :", twipsRect(120, 2280, 0, 0), ""},
        {"tbTitle", "", twipsRect(120, 2520, 3135, 315), "Titre du film"},
        {"lDirectors", "Réalisateur(s) :", twipsRect(3360, 2280, 0, 0), ""},
        {"tbDirectors", "", twipsRect(3360, 2520, 2175, 315),
         "S'il y a plusieurs réalisateurs, séparez-les par le caractère suivant : /"},
        {"lYear", "Année :", twipsRect(5640, 2280, 0, 0), ""},
        {"tbYear", "", twipsRect(5640, 2520, 615, 315), "Exemple : 1995"},
        {"lGenres", "Genre(s) :", twipsRect(6360, 2280, 0, 0), ""},
        {"cbGenres", "", twipsRect(6360, 2520, 2295, 315), "Exemple : Comédie, Fantastique"},
        {"lDuration", "Durée :", twipsRect(8760, 2280, 0, 0), ""},
        {"tbDuration", "", twipsRect(8760, 2520, 615, 315), "Exemple : 1H34"},
        {"lNationalities", "Nationalité(s) :", twipsRect(120, 3000, 0, 0), ""},
        {"cbNationalities", "", twipsRect(120, 3240, 2175, 315),
         "S'il y a plusieurs nationalités, séparez-les par le caractère suivant : /"},
        {"lActors", "Acteurs :", twipsRect(2400, 3000, 0, 0), ""},
        {"tbActors", "", twipsRect(2400, 3240, 5175, 315), "Exemple : Louis Garnier ;Claire Dumont ;Paul Vernet"},
        {"lSummary", "Résumé :", twipsRect(120, 3720, 0, 0), ""},
        {"tbSummary", "", twipsRect(120, 3960, 7455, 1215), "Résumé du film"},
        {"lImage", "Image :", twipsRect(7680, 3000, 0, 0), ""},
        {"lDistributor", "Distributeur :", twipsRect(120, 5280, 0, 0), ""},
        {"tbDistributor", "", twipsRect(120, 5520, 2295, 315),
         "REMARQUE : Si vous appuyez sur 'entrée' lors de l'édition de ce champ, la boîte de dialogue de sélection "
         "de l'image s'affichera."},
        {"lDescription",
         "Ce module a été créé pour réaliser des jaquettes au format \"MovieCovers\" (compatible avec EncyFilm, ...).",
         twipsRect(2520, 5280, 4695, 495), ""},
        {"lWebSite", "Site Web :", twipsRect(2520, 5640, 0, 0), ""},
        {"iSeparator", "", twipsRect(-45, 6000, 9600, 30), ""},
        {"bNewJacket", "&Nouvelle jaquette...", twipsRect(120, 6120, 2175, 345),
         "Cliquez ici pour effacer le contenu de tous les champs et commencer une nouvelle jaquette..."},
        {"bCreateJacket", "&Créer/modifier la jaquette...", twipsRect(2400, 6120, 2415, 345),
         "Cliquez ici pour créer/modifier la jaquette..."},
        {"bConvertJacketTitle", "&Convertir le titre de la jaquette...", twipsRect(4920, 6120, 3135, 345),
         "Cliquez ici pour convertir le titre de la jaquette au format \"MovieCovers\"..."},
        {"bClose", "&Fermer", twipsRect(8160, 6120, 1215, 345), ""},
    };
    for (const auto &c : controls) {
        SCOPED_TRACE(c.name);
        auto *widget = w.child<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        // Empty size: only the top-left corner is compared; otherwise the whole geometry, size
        // included.
        if (c.place.size().isEmpty()) {
            EXPECT_EQ(widget->pos(), c.place.topLeft());
        } else {
            EXPECT_EQ(widget->geometry(), c.place);
        }
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(c.hint));
        const QString caption = QString::fromUtf8(c.caption);
        // Captions are compared only on labels and push buttons; for line edits and combo boxes
        // the caption entry is empty and nothing reads it.
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            EXPECT_EQ(label->text(), caption);
        }
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            EXPECT_EQ(button->text(), caption);
            // A button's accessible name is its caption without the '&' that marks its access key:
            // "&Parcourir..." gives "Parcourir...".
            EXPECT_EQ(button->accessibleName(), QString(caption).remove(u'&'));
        }
    }
    // Fields that carry no caption still have an accessible name, matching their label's text
    // without the colon.
    EXPECT_EQ(w.child<QWidget>("tbTitle")->accessibleName(), "Titre");
    EXPECT_EQ(w.child<QWidget>("cbGenres")->accessibleName(), "Genre(s)");

    auto *folder = w.child<FolderLabel>("lDestFolder");
    // The destination label must be the shared ElidedPathLabel, checked with dynamic_cast because
    // FolderLabel is the type looked up.
    EXPECT_NE(dynamic_cast<ElidedPathLabel *>(folder), nullptr) << "the suite's shared label";
    EXPECT_EQ(folder->geometry(), twipsRect(120, 1440, 9255, 255));
    // Only the start of the tooltip is fixed; whatever follows it is not compared.
    EXPECT_TRUE(folder->toolTip().startsWith(
        "Répertoire de destination de la jaquette. Par défaut, la jaquette est placée dans le sous-répertoire \"Mes "
        "jaquettes\" de votre dossier personnel : \"Mes documents\"."));
    EXPECT_EQ(w.child<QWidget>("iImage")->pos(), twipsRect(7680, 3240, 0, 0).topLeft());
    EXPECT_EQ(w.child<QWidget>("iImage")->toolTip(),
              "Double-cliquez ici pour sélectionner une image. L'image doit être assez grande. 540 x 740 pixels ou "
              "plus se révèle être un format moyen idéal.");
    auto *link = w.child<QLabel>("lMovieCoversLink");
    EXPECT_EQ(link->text(), MovieCoversAddress);
    EXPECT_EQ(link->pos(), twipsRect(3360, 5640, 0, 0).topLeft());
    // 2175 twips as designed, with its focus frame inside: no extra pixels for it.
    EXPECT_EQ(link->width(), twips(2175));
    // The size hint must fit in that width, so the whole address shows.
    EXPECT_LE(link->sizeHint().width(), link->width()) << "the address shows whole";
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(link->alignment() & Qt::AlignHCenter);
    // The summary's vertical scroll bar shows even while the text is short.
    EXPECT_EQ(w.summary()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(JacketWindow, ListsInTheirOrderAndMenus)
{
    Window w;
    // Both lists whole and in their order: two neighbours swapped are a fault. The nationalities
    // are not re-sorted ("Bhoutanais" comes after "Botswanais").
    const QStringList expectedGenres = {
        "Action", "Animation", "Aventure", "Biographie", "Catastrophe", "Comédie", "Comédie dramatique",
        "Comédie musicale", "Comique", "Court métrage", "Dessin animé", "Documentaire", "Drame",
        "Drame psychologique", "Epouvante", "Erotique", "Espionnage", "Fantastique", "Guerre", "Historique",
        "Horreur", "Karaté", "Manga", "Mélodrame", "Muet", "Musical", "Péplum", "Policier", "Politique", "Romance",
        "Science fiction", "Spectacle", "Suspense", "Téléfilm", "Théâtre", "Thriller", "Western"};
    const QStringList expectedNationalities = {
        "Albanais", "Algérien", "Allemand", "Américain", "Argentin", "Arménien", "Australien", "Autrichien",
        "Bangladais", "Belge", "Béninois", "Bosniaque", "Botswanais", "Bhoutanais", "Brésilien", "Britannique",
        "Bulgare", "Burkinabé", "Cambodgien", "Camerounais", "Canadien", "Chilien", "Chinois", "Colombien", "Cubain",
        "Danois", "Ecossais", "Egyptien", "Espagnol", "Estonien", "Européen", "Finlandais", "Français", "Gabonais",
        "Géorgien", "Grec", "Guinéen", "Haïtien", "Hollandais", "Hong-Kong", "Hongrois", "Indien", "Irakien",
        "Iranien", "Irlandais", "Islandais", "Israélien", "Italien", "Ivoirien", "Jamaïcain", "Japonais", "Kazakh",
        "Kirghiz", "Kurde", "Letton", "Libanais", "Liechtensteinois", "Lituanien", "Luxembourgeois", "Macédonien",
        "Malien", "Maltais", "Marocain", "Mauritanien", "Mexicain", "Néo-Zélandais", "Nord Coréen", "Norvégien",
        "Palestinien", "Péruvien", "Philippin", "Polonais", "Portugais", "Roumain", "Russe", "Sénégalais",
        "Serbo-croate", "Singapourien", "Slovaque", "Soviétique", "Sri Lankais", "Sud Coréen", "Sud-Africain",
        "Suédois", "Suisse", "Tadjik", "Taïwanais", "Tchadien", "Tchèque", "Thaïlandais", "Tunisien", "Turc",
        "Ukrainien", "Uruguayen", "Vénézuélien", "Vietnamien", "Yougoslave"};
    // Collects every item text in index order, so the comparison catches a missing, extra or moved
    // entry.
    const auto items = [](const QComboBox *box) {
        QStringList all;
        for (int i = 0; i < box->count(); ++i)
            all.append(box->itemText(i));
        return all;
    };
    const QComboBox *genres = w.list("cbGenres");
    EXPECT_EQ(items(genres), expectedGenres);
    // The genres list is editable and starts with empty edit text, so no genre is preselected.
    EXPECT_TRUE(genres->isEditable());
    EXPECT_EQ(genres->currentText(), "");

    const QComboBox *nationalities = w.list("cbNationalities");
    // The nationalities are compared the same way; their editability is not checked here.
    EXPECT_EQ(items(nationalities), expectedNationalities);

    const QList<QAction *> menus = w.window.menuBar()->actions();
    // Exactly three menus on the bar, in this order.
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus.at(0)->text(), "&Fichier");
    EXPECT_EQ(menus.at(1)->text(), "&Edition");
    EXPECT_EQ(menus.at(2)->text(), "&Se rendre sur...");
    QStringList fileItems;
    // Separators appear as "-", so their place in the File menu is compared too.
    for (QAction *item : w.window.menu("miFile")->actions())
        fileItems.append(item->isSeparator() ? "-" : item->text());
    EXPECT_EQ(fileItems, QStringList({"&Nouvelle jaquette...", "&Ouvrir une jaquette...",
                                      "&Créer/modifier la jaquette...", "-", "&Fermer"}));
    EXPECT_EQ(w.window.action("miConvertJacketTitle")->text(),
              "&Convertir le titre de la jaquette au format \"MovieCovers\"...");
    EXPECT_EQ(w.window.action("miEncyFilmWebSite")->text(), "&Le site Web d'EncyFilm");
}

// Alt+letter of a menu of the bar opens it, even where a button marks the same letter.
TEST_F(JacketWindow, MenuAccessKeysWinOverTheButtons)
{
    Window w;
    w.showActive();
    w.window.findChild<QLineEdit *>("tbTitle")->setText("Titanic"); // every menu enabled
    // The helper lists the menus that Alt plus their marked letter did not open; an empty list
    // means each one opened.
    EXPECT_EQ(velmora::test::menusNotOpenedByTheirAccessKey(&w.window), QStringList());
}

TEST_F(JacketWindow, OpeningState)
{
    Window w;
    w.showActive();
    // The default destination ends with a slash, and its folder exists once the window is up,
    // though SetUp deleted it.
    EXPECT_EQ(w.window.destinationFolder(), documentsFolder() + "/Mes jaquettes/");
    EXPECT_TRUE(QFileInfo(documentsFolder() + "/Mes jaquettes").isDir());
    EXPECT_FALSE(w.window.state().IsOpenedJacket);
    EXPECT_EQ(w.window.state().ChosenPicture, "");
    // Focus starts in the title field.
    EXPECT_EQ(QApplication::focusWidget(), w.line("tbTitle"));
    // With an empty title the two title buttons, the Edit menu and the create item start disabled,
    // while opening a jacket is available.
    for (const char *name : {"bCreateJacket", "bConvertJacketTitle"})
        EXPECT_FALSE(w.button(name)->isEnabled()) << name;
    EXPECT_FALSE(w.window.menu("miEdit")->menuAction()->isEnabled());
    EXPECT_FALSE(w.window.action("miCreateJacket")->isEnabled());
    EXPECT_TRUE(w.window.action("miOpenJacket")->isEnabled());

    // With no picture chosen, the box shows the placeholder drawn at the interface scale times the
    // device pixel ratio; the 110 × 150 size is checked first, so a size mismatch reads plainly.
    const QImage &shown = w.window.imageBox()->picture();
    EXPECT_EQ(shown.size(), QSize(110, 150));
    EXPECT_EQ(shown, CoverPicture::placeholder(interfaceScale() * w.window.devicePixelRatioF()));
    // The placeholder's pixel at (2, 2) is black.
    EXPECT_EQ(QColor(shown.pixel(2, 2)), QColor(Qt::black));
    // The box size is FitPicture of the placeholder's 110 × 150, converted from twips to pixels on
    // each side.
    const QSizeF box = FitPicture({110, 150});
    EXPECT_EQ(w.window.imageBox()->size(), QSize(twips(box.width()), twips(box.height())));
}

TEST_F(JacketWindow, EnablingRuleAndATitleOfSpaces)
{
    Window w;
    w.showActive();
    QLineEdit *title = w.line("tbTitle");
    // Three spaces are enough to enable the commands: the enabling rule reacts to any text in the
    // title, not to a usable name.
    QTest::keyClicks(title, "   ");
    EXPECT_TRUE(w.button("bCreateJacket")->isEnabled());
    EXPECT_TRUE(w.button("bConvertJacketTitle")->isEnabled());
    EXPECT_TRUE(w.window.menu("miEdit")->menuAction()->isEnabled());
    EXPECT_TRUE(w.window.action("miCreateJacket")->isEnabled());

    // The click reaches the create command, which rejects the blank title with an information box,
    // empties the field and so disables the commands again.
    QTest::mouseClick(w.button("bCreateJacket"), Qt::LeftButton);
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text, TitleMessage);
    EXPECT_EQ(w.messages.shown[0].caption, "CoverSmith");
    EXPECT_EQ(w.messages.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(w.messages.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(title->text(), "");
    EXPECT_FALSE(w.button("bCreateJacket")->isEnabled());
    EXPECT_FALSE(w.window.menu("miEdit")->menuAction()->isEnabled());
    // Nothing was written into the destination.
    EXPECT_EQ(QDir(w.window.destinationFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(JacketWindow, TitlesWithoutAJacketNameWriteNothing)
{
    // None of these titles holds a letter or a digit; two of them are the folder names "." and
    // "..", which would name the destination itself or its parent.
    for (const char *typed : {" ?? ", "..", ".", "<:>"}) {
        SCOPED_TRACE(typed);
        // A fresh window for each title, so the message list starts empty and index 0 is that
        // title's message.
        Window w;
        w.showActive();
        w.line("tbTitle")->setText(QString::fromUtf8(typed));
        w.create();
        ASSERT_EQ(w.messages.shown.size(), 1);
        EXPECT_EQ(w.messages.shown[0].text, TitleMessage);
        EXPECT_EQ(QApplication::focusWidget(), w.line("tbTitle"));
        // After the message, focus is back in the title with its whole text selected, ready to be
        // typed over.
        EXPECT_EQ(w.line("tbTitle")->selectedText(), w.line("tbTitle")->text());
        EXPECT_EQ(QDir(w.window.destinationFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList());
        // The destination ends with '/', so appending ".." names its parent; no file may appear
        // there either, which is where a jacket named ".." would land.
        EXPECT_EQ(QDir(w.window.destinationFolder() + "..").entryList(QDir::Files), QStringList());
    }
}

TEST_F(JacketWindow, EnterWalksTheFieldsAndNeverBreaksTheSummary)
{
    Window w;
    w.showActive();
    // The fields in the order Enter walks them; the last, the distributor, opens the picture
    // dialog instead and is tested below.
    const char *chain[] = {"tbTitle", "tbDirectors", "tbYear", "cbGenres", "tbDuration",
                           "cbNationalities", "tbActors", "tbSummary", "tbDistributor"};
    // The loop stops one short, so each field is paired with the next one.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
        SCOPED_TRACE(chain[i]);
        auto *from = w.child<QWidget>(chain[i]);
        from->setFocus();
        // Keys go to whichever widget has focus, which for an editable combo box is its inner line
        // edit.
        QTest::keyClicks(QApplication::focusWidget(), "ab");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto *to = w.child<QWidget>(chain[i + 1]);
        // So focus may land either on the next field or on the inner edit of the next combo box,
        // whose parent is that combo.
        EXPECT_TRUE(QApplication::focusWidget() == to || QApplication::focusWidget()->parentWidget() == to)
            << QApplication::focusWidget()->objectName().toStdString();
    }
    // Return in the summary moved focus on without adding a line break, so it holds only the typed
    // "ab".
    EXPECT_EQ(w.summary()->toPlainText(), "ab");
    EXPECT_EQ(w.list("cbGenres")->currentText(), "ab");
    // 37 is the length of the genre list above: Return in the editable combo box did not insert
    // "ab" as a new item.
    EXPECT_EQ(w.list("cbGenres")->count(), 37) << "a typed genre is not added to the list";
    // No dialog opened while walking the chain, though Return was pressed in eight fields.
    EXPECT_TRUE(w.dialogs.calls.isEmpty());

    w.summary()->setFocus();
    QTest::keyClicks(w.summary(), "cd");
    // The keypad Enter key behaves the same way: no new line, and focus moves on to the
    // distributor.
    QTest::keyClick(w.summary(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w.summary()->toPlainText(), "abcd");
    EXPECT_EQ(QApplication::focusWidget(), w.line("tbDistributor"));

    // Return in the distributor field opens the picture selection dialog; its request is compared
    // whole, the flags value as it stands.
    QTest::keyClicks(w.line("tbDistributor"), "ab");
    QTest::keyClick(w.line("tbDistributor"), Qt::Key_Return);
    ASSERT_EQ(w.dialogs.calls.size(), 1);
    EXPECT_EQ(w.dialogs.calls[0].kind, "open");
    EXPECT_EQ(w.dialogs.calls[0].request.title, "Sélectionner une image...");
    EXPECT_EQ(w.dialogs.calls[0].request.filter, "Images JPEG (*.jpg)|*.jpg");
    EXPECT_EQ(w.dialogs.calls[0].request.initialName, "");
    EXPECT_EQ(w.dialogs.calls[0].request.flags, 6148u);
    // The field keeps its text: the key only opens the dialog.
    EXPECT_EQ(w.line("tbDistributor")->text(), "ab");
}

TEST_F(JacketWindow, CreatesANewJacketWithItsPictureAndAJoinedSummary)
{
    Window w;
    w.showActive();
    // The picture sits in a folder and under a name with a blank and an accented letter, so such
    // paths must be read and copied as they are.
    const QString picture = jpeg(work + "/photos/affiche été.jpg", 300, 600);
    w.dialogs.answers = {picture};
    w.window.choosePicture();
    EXPECT_EQ(w.window.state().ChosenPicture, picture);
    // A 300 × 600 picture gives a 1327.5 × 2655 twip box: the height is twice the width, as in the
    // picture.
    EXPECT_EQ(w.window.imageBox()->size(), twipsSize(1327.5, 2655));

    // A padded title with a colon; the colon is dropped from the folder and file names, leaving
    // two blanks in "Le voyage  retour", but kept in the title line of the file.
    w.line("tbTitle")->setText("  Le voyage : retour  ");
    w.line("tbYear")->setText("1995");
    w.list("cbGenres")->setEditText("Comédie");
    // The summary mixes a CR LF and an LF line end.
    w.summary()->setPlainText("Première ligne,\r\nseconde ligne\net la fin.");
    w.create();

    const QString folder = documentsFolder() + "/Mes jaquettes/Le voyage  retour/";
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text, SuccessMessage);
    EXPECT_EQ(w.messages.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(w.messages.shown[0].caption, "CoverSmith");
    // Creating trims the blanks around the title in the field itself.
    EXPECT_EQ(w.line("tbTitle")->text(), "Le voyage : retour");
    // Both kinds of line break are removed from the summary without a blank put in their place, so
    // the three lines run together.
    EXPECT_EQ(w.summary()->toPlainText(), "Première ligne,seconde ligneet la fin.");
    // The .film file has nine CR LF-ended lines in this order: title, directors, year,
    // nationalities, genres, duration, actors, summary, distributor; empty fields stay as empty
    // lines, and each accented letter is one byte, \xE9 for é.
    EXPECT_EQ(readFile(folder + "Le voyage  retour.film"),
              QByteArray("Le voyage : retour\r\n\r\n1995\r\n\r\nCom\xE9" "die\r\n\r\n\r\n"
                         "Premi\xE8re ligne,seconde ligneet la fin.\r\n\r\n"));
    // The chosen picture is copied byte for byte under the jacket's name, with a .jpg extension.
    EXPECT_EQ(readFile(folder + "Le voyage  retour.jpg"), readFile(picture));
    EXPECT_FALSE(w.window.state().IsOpenedJacket) << "still a new jacket";

    // Created again: the folder exists, and Yes copies the chosen picture again.
    writeFile(folder + "Le voyage  retour.jpg", "modifiée entre-temps");
    // The queued answer is used by the next question the window asks.
    w.messages.answers = {MessageAnswer::Yes};
    w.create();
    // shown accumulates across the two creations: index 1 is the folder question and index 2 the
    // new success message.
    ASSERT_EQ(w.messages.shown.size(), 3);
    EXPECT_EQ(w.messages.shown[1].text, "Le répertoire \"Le voyage  retour\" existe déjà. Voulez-vous le remplacer ?");
    EXPECT_EQ(w.messages.shown[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(w.messages.shown[1].buttons, MessageButtons::YesNo);
    // No is the preselected button, so a bare Enter on this question keeps the folder.
    EXPECT_EQ(w.messages.shown[1].defaultButton, MessageAnswer::No);
    EXPECT_EQ(w.messages.shown[2].text, SuccessMessage);
    // Yes overwrote the changed copy with the chosen picture again.
    EXPECT_EQ(readFile(folder + "Le voyage  retour.jpg"), readFile(picture));
}

TEST_F(JacketWindow, AnExistingFolderNoTouchesNothingYesDeletesTheFormerPicture)
{
    const QString folder = documentsFolder() + "/Mes jaquettes/Casque d'or/";
    // A folder from an earlier jacket with the same title, holding an extra file that is not part
    // of the jacket.
    writeFile(folder + "Casque d'or.film", "ancienne description\r\n");
    writeFile(folder + "Casque d'or.jpg", "ancienne image");
    writeFile(folder + "notes.txt", "à garder");

    Window w;
    w.showActive();
    w.line("tbTitle")->setText("Casque d'or");
    w.create(); // No, the preselected answer
    // No leaves both jacket files as they were and shows no further message.
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text, "Le répertoire \"Casque d'or\" existe déjà. Voulez-vous le remplacer ?");
    EXPECT_EQ(readFile(folder + "Casque d'or.film"), "ancienne description\r\n");
    EXPECT_EQ(readFile(folder + "Casque d'or.jpg"), "ancienne image");

    w.messages.answers = {MessageAnswer::Yes};
    w.create();
    ASSERT_EQ(w.messages.shown.size(), 3);
    EXPECT_EQ(w.messages.shown[2].text, SuccessMessage);
    // With Yes and nothing filled in but the title, the file is the title line followed by eight
    // empty lines, nine lines in all.
    EXPECT_EQ(readFile(folder + "Casque d'or.film"), QByteArray("Casque d'or\r\n") + QByteArray("\r\n").repeated(8));
    // No picture was chosen, so the former picture is deleted rather than kept.
    EXPECT_FALSE(QFile::exists(folder + "Casque d'or.jpg"));
    // Files that are not the jacket's own survive the replacement.
    EXPECT_EQ(readFile(folder + "notes.txt"), "à garder");
}

TEST_F(JacketWindow, OpensAJacketAndRewritesItInPlaceAfterItsTitleChanged)
{
    const QString folder = documentsFolder() + "/Mes jaquettes/X/";
    // A jacket file in the nine-line layout, its accented letters written as single bytes.
    writeFile(folder + "X.film", "X\r\nR\xE9" "al\xE9\r\n1985\r\nFran\xE7" "ais\r\nDrame\r\n1H30\r\nA ;B\r\nR\xE9sum\xE9\r\nDistrib\r\n");
    jpeg(folder + "X.jpg", 400, 300);

    Window w;
    w.showActive();
    // Text typed before opening, which the opened jacket must replace.
    w.line("tbTitle")->setText("à effacer");
    w.dialogs.answers = {folder + "X.film"};
    w.window.openJacket();
    ASSERT_EQ(w.dialogs.calls.size(), 1);
    EXPECT_EQ(w.dialogs.calls[0].request.title, "Ouvrir une jaquette...");
    EXPECT_EQ(w.dialogs.calls[0].request.filter, "Fichiers FILM (*.film)|*.film");
    EXPECT_EQ(w.dialogs.calls[0].request.flags, 6148u);

    // Each line lands in its field; "Réalé" shows the single bytes read back as é.
    EXPECT_EQ(w.line("tbTitle")->text(), "X");
    EXPECT_EQ(w.line("tbDirectors")->text(), "Réalé");
    EXPECT_EQ(w.list("cbNationalities")->currentText(), "Français");
    EXPECT_EQ(w.summary()->toPlainText(), "Résumé");
    EXPECT_EQ(w.line("tbDistributor")->text(), "Distrib");
    EXPECT_TRUE(w.button("bCreateJacket")->isEnabled());
    // Opening moves the destination to the jacket's own folder and records its file and the .jpg
    // beside it in the state.
    EXPECT_EQ(w.window.destinationFolder(), folder);
    EXPECT_TRUE(w.window.state().IsOpenedJacket);
    EXPECT_EQ(w.window.state().OpenedJacketFile, folder + "X.film");
    EXPECT_EQ(w.window.state().OpenedJacketPicture, folder + "X.jpg");
    EXPECT_EQ(w.window.imageBox()->picture().size(), QSize(400, 300));
    // The 400 × 300 picture gives a 1695 × 1271.25 twip box: 1695 × 300 / 400 = 1271.25.
    EXPECT_EQ(w.window.imageBox()->size(), QSize(twips(1695), twips(1271.25)));

    const QByteArray picture = readFile(folder + "X.jpg");
    w.line("tbTitle")->setText("Y : la suite");
    // For an opened jacket, create asks no question and rewrites X.film in place, though the title
    // now names a different jacket.
    w.create();
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text, SuccessMessage);
    EXPECT_TRUE(readFile(folder + "X.film").startsWith("Y : la suite\r\nR\xE9" "al\xE9\r\n"));
    // The jacket picture is untouched and no file is added: the folder still holds exactly X.film
    // and X.jpg.
    EXPECT_EQ(readFile(folder + "X.jpg"), picture);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"X.film", "X.jpg"}));

    // A new jacket keeps the destination: it goes into a folder inside X.
    w.window.newJacket();
    // A new jacket clears the fields, the picture and the opened state, and disables create again.
    EXPECT_EQ(w.line("tbTitle")->text(), "");
    EXPECT_EQ(w.summary()->toPlainText(), "");
    EXPECT_EQ(w.list("cbGenres")->currentText(), "");
    EXPECT_EQ(w.window.imageBox()->picture(), CoverPicture::placeholder(interfaceScale() * w.window.devicePixelRatioF()));
    EXPECT_FALSE(w.window.state().IsOpenedJacket);
    EXPECT_FALSE(w.button("bCreateJacket")->isEnabled());
    EXPECT_EQ(w.window.destinationFolder(), folder);
    w.line("tbTitle")->setText("Y");
    w.create();
    // Since the destination stayed on X's folder, jacket Y is written into folder/Y/.
    EXPECT_TRUE(QFile::exists(folder + "Y/Y.film"));
}

TEST_F(JacketWindow, OpeningAShortFileOrOneWithoutPictureOrCancelling)
{
    // A file that ends after its fifth line, with no final line end and no picture beside it.
    const QString folder = work + "/jaquettes/Court/";
    writeFile(folder + "Court.film", "Court\r\nQuelqu'un\r\n2001\r\nBelge\r\nDrame");
    Window w;
    w.showActive();
    w.dialogs.answers = {folder + "Court.film"};
    w.window.openJacket();
    EXPECT_EQ(w.line("tbTitle")->text(), "Court");
    EXPECT_EQ(w.list("cbGenres")->currentText(), "Drame");
    // Missing lines leave their fields empty and raise no message.
    EXPECT_EQ(w.line("tbDuration")->text(), "");
    EXPECT_TRUE(w.messages.shown.isEmpty());
    // With no .jpg next to the file, the box shows the placeholder.
    EXPECT_EQ(w.window.imageBox()->picture(), CoverPicture::placeholder(interfaceScale() * w.window.devicePixelRatioF()));
    EXPECT_TRUE(w.window.state().IsOpenedJacket);

    // Cancelled: the fields and the state stay, the box shows the placeholder.
    const QString chosen = jpeg(work + "/affiche.jpg", 200, 200);
    // The only queued answer goes to choosePicture, so the following openJacket finds none left
    // and is cancelled.
    w.dialogs.answers = {chosen};
    w.window.choosePicture();
    EXPECT_EQ(w.window.imageBox()->picture().size(), QSize(200, 200));
    w.window.openJacket();
    EXPECT_EQ(w.line("tbTitle")->text(), "Court");
    EXPECT_TRUE(w.window.state().IsOpenedJacket);
    // After the cancelled open, the chosen picture is still recorded in the state, while the box
    // has gone back to the placeholder.
    EXPECT_EQ(w.window.state().ChosenPicture, chosen);
    EXPECT_EQ(w.window.imageBox()->picture(), CoverPicture::placeholder(interfaceScale() * w.window.devicePixelRatioF()));
}

// A jacket written by an editor of this system (LF line ends, some CR LF left) opens with each line
// in its field and is written back with CR LF.
TEST_F(JacketWindow, AnOpenedJacketWithLfLineEndsIsWrittenBackWithCrLf)
{
    const QString folder = work + "/jaquettes/Brut/";
    // Mixed line ends: LF on most lines, CR LF after the year.
    writeFile(folder + "Brut.film", "Brut\nA/B\n1999\r\nFran\xE7" "ais/Belge\nDrame\n1H30\nX ;Y ;Z\nR\xE9sum\xE9\nD\n");
    Window w;
    w.showActive();
    w.dialogs.answers = {folder + "Brut.film"};
    w.window.openJacket();
    EXPECT_EQ(w.line("tbTitle")->text(), "Brut");
    EXPECT_EQ(w.line("tbDirectors")->text(), "A/B");
    // "Français/Belge" is kept whole as the combo box's edit text.
    EXPECT_EQ(w.list("cbNationalities")->currentText(), "Français/Belge");
    EXPECT_EQ(w.line("tbDistributor")->text(), "D");
    w.create();
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text, SuccessMessage);
    // Every line is written back with CR LF and its content unchanged.
    EXPECT_EQ(readFile(folder + "Brut.film"),
              QByteArray("Brut\r\nA/B\r\n1999\r\nFran\xE7" "ais/Belge\r\nDrame\r\n1H30\r\nX ;Y ;Z\r\nR\xE9sum\xE9\r\nD\r\n"));
}

// The opened jacket's own picture chosen again through a link: that very file, left whole.
TEST_F(JacketWindow, TheSamePictureThroughALinkIsLeftWhole)
{
    const QString folder = work + "/jaquettes/Lien/";
    writeFile(folder + "Lien.film", "Lien\r\n");
    jpeg(folder + "Lien.jpg", 300, 400);
    const QByteArray picture = readFile(folder + "Lien.jpg");
    // A symbolic link in the working folder pointing at the jacket's own picture; the test needs
    // it made, hence the check for 0.
    ASSERT_EQ(::symlink(QFile::encodeName(folder + "Lien.jpg").constData(),
                        QFile::encodeName(work + "/raccourci.jpg").constData()),
              0);

    Window w;
    w.showActive();
    // Two answers in order: the jacket file for the open dialog, then the link for the picture
    // dialog.
    w.dialogs.answers = {folder + "Lien.film", work + "/raccourci.jpg"};
    w.window.openJacket();
    w.window.choosePicture();
    // The state keeps the path as chosen, the link itself.
    EXPECT_EQ(w.window.state().ChosenPicture, work + "/raccourci.jpg");
    w.create();
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text, SuccessMessage);
    // Creating copies the chosen picture onto the jacket picture, which here is the same file; it
    // must still hold its former bytes.
    EXPECT_EQ(readFile(folder + "Lien.jpg"), picture);
}

// A write that fails (a full disk) shows the error and leaves the former files byte-identical.
TEST_F(JacketWindow, AFailedWriteLeavesTheFormerFilesWhole)
{
    const QString folder = work + "/jaquettes/Plein/";
    // A former description of known bytes: the title line and 200 x's.
    const QByteArray formerFilm = "Plein\r\n" + QByteArray(200, 'x') + "\r\n";
    writeFile(folder + "Plein.film", formerFilm);
    jpeg(folder + "Plein.jpg", 50, 50);
    const QByteArray formerPicture = readFile(folder + "Plein.jpg");
    const QString chosen = jpeg(work + "/grande.jpg", 900, 1200);
    // The chosen picture is padded with 300000 zero bytes, so it is larger than either limit used
    // below.
    writeFile(work + "/grande.jpg", readFile(chosen) + QByteArray(300000, '\0'));

    Window w;
    w.showActive();
    w.dialogs.answers = {folder + "Plein.film", chosen};
    w.window.openJacket();
    w.window.choosePicture();
    // 400 é, one byte each in the file, so the description alone goes past the 300-byte limit.
    w.summary()->setPlainText(QString(400, u'é'));
    {
        // The limit object lives only for the one create call, so the checks after it read files
        // freely.
        velmora::test::FileSizeLimit limit(300);
        w.create();
    }
    ASSERT_EQ(w.messages.shown.size(), 1);
    EXPECT_EQ(w.messages.shown[0].text, ErrorMessage);
    EXPECT_EQ(w.messages.shown[0].icon, MessageIcon::Error);
    // The first failure shows the error icon and leaves both former files byte-identical.
    EXPECT_EQ(readFile(folder + "Plein.film"), formerFilm);
    EXPECT_EQ(readFile(folder + "Plein.jpg"), formerPicture);

    // The description fits, the picture does not: the picture stays whole.
    w.summary()->setPlainText("court");
    {
        // 4096 bytes is room for the short description but not for the padded picture.
        velmora::test::FileSizeLimit limit(4096);
        w.create();
    }
    ASSERT_EQ(w.messages.shown.size(), 2);
    EXPECT_EQ(w.messages.shown[1].text, ErrorMessage);
    // The description may have been rewritten; only its first line is checked.
    EXPECT_TRUE(readFile(folder + "Plein.film").startsWith("Plein\r\n"));
    EXPECT_EQ(readFile(folder + "Plein.jpg"), formerPicture);
    // Hidden entries are listed too, so no temporary file may be left beside the two jacket files.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Plein.film", "Plein.jpg"}));
    // The window is still usable after a failed write.
    EXPECT_TRUE(w.window.centralWidget()->isEnabled());
}

TEST_F(JacketWindow, APictureThatCannotBeDecodedChangesNothing)
{
    Window w;
    w.showActive();
    const QString good = jpeg(work + "/bonne.jpg", 400, 300);
    writeFile(work + "/abîmée.jpg", "ceci n'est pas une image");
    // Three answers: a good JPEG, a file with a .jpg name but text inside, and nullopt for a
    // cancelled dialog.
    w.dialogs.answers = {good, work + "/abîmée.jpg", std::nullopt};
    w.window.choosePicture();
    // The box size after the good picture, compared after the other two choices.
    const QSize box = w.window.imageBox()->size();
    w.window.choosePicture();
    w.window.choosePicture();
    // Neither the undecodable file nor the cancel changes the state, the picture or the box, and
    // neither shows a message.
    EXPECT_EQ(w.window.state().ChosenPicture, good);
    EXPECT_EQ(w.window.imageBox()->picture().size(), QSize(400, 300));
    EXPECT_EQ(w.window.imageBox()->size(), box);
    EXPECT_TRUE(w.messages.shown.isEmpty());
}

// A large picture is shown reduced; its box still follows the picture's own proportions (those of
// the reduced picture are a pixel off now and then).
TEST_F(JacketWindow, ALargePictureIsFittedByItsOwnSize)
{
    // 1000 × 1234: width 1695, height 1695 × 1.234 = 2091.63; 1234 × 1000: width 1695, height 1695
    // / 1.234 = 1373.58.
    const struct
    {
        int width;
        int height;
        QSizeF box;
    } cases[] = {
        {1000, 1234, {1695, 2091.63}},
        {1234, 1000, {1695, 1373.58}},
    };
    for (const auto &c : cases) {
        // The width is the one value that tells the two cases apart.
        SCOPED_TRACE(c.width);
        Window w;
        w.showActive();
        // Each case writes its own file, named after its width.
        w.dialogs.answers = {jpeg(work + QString("/grande-%1.jpg").arg(c.width), c.width, c.height)};
        w.window.choosePicture();
        EXPECT_EQ(w.window.imageBox()->size(), twipsSize(c.box.width(), c.box.height()));
    }
}

TEST_F(JacketWindow, ConvertTheTitle)
{
    Window w;
    w.showActive();
    // Leading and trailing blanks, accented letters, an apostrophe and œ.
    w.line("tbTitle")->setText("  été à paris : l'œuvre ");
    QTest::mouseClick(w.button("bConvertJacketTitle"), Qt::LeftButton);
    // Conversion uppercases the accented letters and œ too, keeping blanks and punctuation:
    // nothing is trimmed here.
    EXPECT_EQ(w.line("tbTitle")->text(), "  ÉTÉ À PARIS : L'ŒUVRE ");
    w.line("tbTitle")->setText("noël");
    // The Edit menu item runs the same conversion.
    w.window.action("miConvertJacketTitle")->trigger();
    EXPECT_EQ(w.line("tbTitle")->text(), "NOËL");
    // Converting writes no file.
    EXPECT_TRUE(QDir(w.window.destinationFolder()).isEmpty()) << "nothing written";
}

TEST_F(JacketWindow, DestinationCommandsAndLinks)
{
    Window w;
    w.showActive();
    const QString defaultFolder = w.window.destinationFolder();

    // Three queued answers for three browse calls: a path with no trailing slash, a cancel, and a
    // path already ending with one.
    w.dialogs.answers = {work + "/ailleurs", std::nullopt, work + "/là/"};
    QTest::mouseClick(w.button("bBrowseForDestFolder"), Qt::LeftButton);
    ASSERT_EQ(w.dialogs.calls.size(), 1);
    EXPECT_EQ(w.dialogs.calls[0].kind, "folder");
    EXPECT_EQ(w.dialogs.calls[0].request.title, "Veuillez sélectionner le répertoire de destination :");
    // A trailing slash is added to the chosen folder.
    EXPECT_EQ(w.window.destinationFolder(), work + "/ailleurs/");
    w.window.browseForDestination();
    EXPECT_EQ(w.window.destinationFolder(), work + "/ailleurs/") << "cancelled";
    w.window.browseForDestination();
    // A path ending with a slash gets no second one.
    EXPECT_EQ(w.window.destinationFolder(), work + "/là/");

    QTest::mouseClick(w.button("bOpenDestDir"), Qt::LeftButton);
    // Opening the destination hands the current folder to the desktop service, which records it.
    EXPECT_EQ(w.desktop.folders, QStringList({work + "/là/"}));

    // The default folder is deleted first, so the button must create it again.
    QDir(defaultFolder).removeRecursively();
    QTest::mouseClick(w.button("bDefaultDestDir"), Qt::LeftButton);
    EXPECT_EQ(w.window.destinationFolder(), defaultFolder);
    EXPECT_TRUE(QFileInfo(defaultFolder).isDir());

    auto *link = w.child<QLabel>("lMovieCoversLink");
    // A click and Return on the link each open its own text as the address, and the menu item
    // opens the EncyFilm address, recorded in that order.
    QTest::mouseClick(link, Qt::LeftButton);
    link->setFocus();
    QTest::keyClick(link, Qt::Key_Return);
    w.window.action("miEncyFilmWebSite")->trigger();
    EXPECT_EQ(w.desktop.addresses, QStringList({link->text(), link->text(), EncyFilmAddress}));
    EXPECT_TRUE(link->text().startsWith("https://"));
    EXPECT_TRUE(EncyFilmAddress.startsWith("https://"));

    // The picture box answers the keyboard as well as a double click.
    w.window.imageBox()->setFocus();
    QTest::keyClick(w.window.imageBox(), Qt::Key_Space);
    QTest::mouseDClick(w.window.imageBox(), Qt::LeftButton);
    // Five dialog calls: the three browse requests above plus one each for Space and the double
    // click.
    EXPECT_EQ(w.dialogs.calls.size(), 5);
}

TEST_F(JacketWindow, CloseEndsTheWindow)
{
    Window w;
    w.showActive();
    QTest::mouseClick(w.button("bClose"), Qt::LeftButton);
    EXPECT_FALSE(w.window.isVisible());
    // A second window, since the first one is closed, checks the File menu's close item.
    Window v;
    v.showActive();
    v.window.action("miClose")->trigger();
    EXPECT_FALSE(v.window.isVisible());
}

// A stub file manager first on PATH records its arguments: the folder arrives as one argument,
// blanks and shell characters untouched.
TEST_F(JacketWindow, TheDestinationOpensInTheFileManagerAsOneArgument)
{
    // The stub goes into a folder put first on PATH under the name xdg-open.
    ASSERT_TRUE(QDir().mkpath(work + "/bin"));
    const QString record = work + "/arguments.txt";
    {
        QFile stub(work + "/bin/xdg-open");
        ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
        // The stub prints each argument wrapped in <> on its own line into a .part file, then
        // renames it, so the record appears only once complete.
        stub.write("#!/bin/sh\nfor a in \"$@\"; do printf '<%s>\\n' \"$a\"; done > \"" + record.toUtf8() + ".part\"\n"
                   "mv \"" + record.toUtf8() + ".part\" \"" + record.toUtf8() + "\"\n");
        stub.close();
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    // PATH holds the stub folder and the system folders for the openFolder call only and is
    // restored right after.
    qputenv("PATH", (work + "/bin:/usr/bin:/bin").toUtf8());
    // A folder name with blanks, a $(…) command and backticks; had a shell read it, the touch
    // would have made a marker file in work.
    const QString folder = work + "/Mes jaquettes $(touch " + work + "/pwned); `x`/";
    SystemDesktopServices desktop;
    const bool opened = desktop.openFolder(folder);
    qputenv("PATH", oldPath);
    ASSERT_TRUE(opened);
    QElapsedTimer waited;
    waited.start();
    // The stub runs on its own; the test polls every 10 ms for up to ten seconds until its record
    // appears.
    while (!QFile::exists(record) && waited.elapsed() < 10000)
        QTest::qWait(10);
    // Exactly one argument arrived, the folder text unchanged.
    EXPECT_EQ(QString::fromUtf8(readFile(record)), "<" + folder + ">\n");
    // The marker file was never made, so nothing in the name was run.
    EXPECT_FALSE(QFile::exists(work + "/pwned"));
    // openAddress returns false for file: and javascript: addresses.
    EXPECT_FALSE(desktop.openAddress("file:///etc/passwd"));
    EXPECT_FALSE(desktop.openAddress("javascript:alert(1)"));
}

// Through the real openers: with none on PATH, or an xdg-open that finds no program, the destination
// and both web links say that nothing opened; an xdg-open that opens leaves nothing to say.
TEST_F(JacketWindow, WhatNothingOpensIsSaid)
{
    using Opener = test::OpenerOnPath;
    // Each kind of opener on PATH in turn: none, one that fails, one that opens.
    for (const Opener::Kind kind : {Opener::None, Opener::Failing, Opener::Opening}) {
        SCOPED_TRACE(Opener::name(kind));
        const Opener opener(work + "/bin", kind);
        test::ScriptedMessageBoxes messages;
        test::ScriptedFileDialogs dialogs;
        // The real SystemDesktopServices here, not the scripted one, so each outcome comes from
        // starting the opener on PATH.
        SystemDesktopServices desktop;
        MainWindow window({messages, dialogs, desktop});
        window.show();
        auto *link = window.findChild<QLabel *>("lMovieCoversLink");
        ASSERT_NE(link, nullptr);
        // Three commands in order: open the destination, click the MovieCovers link, trigger the
        // EncyFilm menu item.
        QTest::mouseClick(window.findChild<QPushButton *>("bOpenDestDir"), Qt::LeftButton);
        QTest::mouseClick(link, Qt::LeftButton);
        window.action("miEncyFilmWebSite")->trigger();
        // With an opener that works, no message is shown.
        if (kind == Opener::Opening) {
            EXPECT_TRUE(messages.shown.isEmpty());
            continue;
        }
        // Otherwise one error box per command, in the order they ran, each address quoted in its
        // message.
        const QStringList expected = {
            "Impossible d'ouvrir le répertoire de destination dans le gestionnaire de fichiers.",
            "Impossible d'ouvrir l'adresse \"https://moviecovers.example/\" dans le navigateur Web.",
            "Impossible d'ouvrir l'adresse \"https://www.encyfilm.example/jaquettes.html\" dans le navigateur Web.",
        };
        ASSERT_EQ(messages.shown.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(messages.shown[i].text, expected[i]);
            EXPECT_EQ(messages.shown[i].caption, "CoverSmith");
            EXPECT_EQ(messages.shown[i].icon, MessageIcon::Error);
            EXPECT_EQ(messages.shown[i].buttons, MessageButtons::Ok);
        }
    }
}

TEST_F(JacketWindow, RenderedWithEveryCaptionWhole)
{
    // The window is rendered with each desktop font the suite provides, the scope object holding
    // that font for one pass.
    for (const velmora::test::DesktopFont &font : velmora::test::desktopFonts()) {
        SCOPED_TRACE(font.name());
        const velmora::test::DesktopFontScope scope(font);
        Window w;
        w.showActive();
        // A short wait so the window is painted before the screenshot.
        QTest::qWait(20);
        test::saveScreenshot(&w.window, velmora::test::screenshotName("coversmith", font));
        // No caption may be cut off; the names of any that are go into the failure message.
        EXPECT_TRUE(test::captionsCutOff(&w.window).isEmpty()) << test::captionsCutOff(&w.window).join(", ").toStdString();
        // Every accessible name must match its control's caption.
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(&w.window), QStringList());

        const QString folder = work + "/jaquettes/Le fabuleux destin/";
        writeFile(folder + "Le fabuleux destin.film",
                  "Le fabuleux destin\r\nJ.-P. Jeunesse\r\n2001\r\nFran\xE7" "ais/Allemand\r\nCom\xE9" "die\r\n2H00\r\n"
                  "A ;B ;C\r\nUne jeune serveuse d\xE9" "cide de changer la vie des autres.\r\nUGC\r\n");
        // 540 × 740, the size the picture hint calls an ideal average.
        jpeg(folder + "Le fabuleux destin.jpg", 540, 740);
        w.dialogs.answers = {folder + "Le fabuleux destin.film"};
        // Opening fills every field and loads the picture, so captions are checked again on a full
        // window.
        w.window.openJacket();
        QTest::qWait(20);
        test::saveScreenshot(&w.window, velmora::test::screenshotName("coversmith-opened", font));
        EXPECT_TRUE(test::captionsCutOff(&w.window).isEmpty()) << test::captionsCutOff(&w.window).join(", ").toStdString();
        // The window must fit on that font's screen; the helper returns an empty string when it
        // does.
        EXPECT_EQ(velmora::test::windowNotFitting(&w.window, font.screen), QString());
    }
}

} // namespace
