// The suite's UI kit: real message boxes as a user sees them (French buttons, icon, default and
// escape buttons), dialog filters, twips, the banner and the French translations.
#include "DialogKeyGuard.h"
#include "ElidedPathLabel.h"
#include "EnterPressesButtons.h"
#include "FileDialogs.h"
#include "FileFixtures.h"
#include "InterfaceScale.h"
#include "MessageBoxes.h"
#include "OneLineValidator.h"
#include "SuiteApplication.h"
#include "SuiteFont.h"
#include "SuiteIdentity.h"
#include "SuiteStyle.h"
#include "SuiteWidgets.h"
#include "Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QDir>
#include <QAccessible>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Shows a box through the seam while `inspect` looks at it and closes it.
MessageAnswer showAndInspect(const MessageRequest &request, const std::function<void(QMessageBox *)> &inspect)
{
    QTimer::singleShot(0, [inspect] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        inspect(box);
    });
    QtMessageBoxes boxes;
    return boxes.show(nullptr, request);
}

QStringList buttonTexts(QMessageBox *box)
{
    QStringList texts;
    for (QAbstractButton *button : box->findChild<QDialogButtonBox *>()->buttons())
        texts.append(button->text());
    texts.sort();
    return texts;
}

TEST(MessageBoxes, ErrorBoxAsTheUserSeesIt)
{
    const MessageRequest request{errorText("Impossible d'exécuter le module."), "Velmora Kestrel", MessageIcon::Error,
                                 MessageButtons::Ok, MessageAnswer::Ok};
    EXPECT_EQ(request.text, "Erreur :\r\n\r\nImpossible d'exécuter le module.");
    const MessageAnswer answer = showAndInspect(request, [](QMessageBox *box) {
        EXPECT_EQ(box->windowTitle(), "Velmora Kestrel");
        EXPECT_EQ(box->text(), "Erreur :\n\nImpossible d'exécuter le module.");
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(buttonTexts(box), QStringList({"OK"}));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(answer, MessageAnswer::Ok);
}

TEST(MessageBoxes, QuestionButtonsDefaultAndEscape)
{
    struct Case
    {
        MessageButtons buttons;
        MessageAnswer defaultButton;
        int key;
        MessageAnswer expected;
        QStringList texts;
    } cases[] = {
        {MessageButtons::YesNoCancel, MessageAnswer::Yes, Qt::Key_Return, MessageAnswer::Yes, {"&Non", "&Oui", "Annuler"}},
        {MessageButtons::YesNoCancel, MessageAnswer::Yes, Qt::Key_Escape, MessageAnswer::Cancel, {"&Non", "&Oui", "Annuler"}},
        {MessageButtons::YesNo, MessageAnswer::No, Qt::Key_Return, MessageAnswer::No, {"&Non", "&Oui"}},
        {MessageButtons::OkCancel, MessageAnswer::Ok, Qt::Key_Escape, MessageAnswer::Cancel, {"Annuler", "OK"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.texts.join(",").toStdString() + " key " + std::to_string(c.key));
        const MessageRequest request{"Voulez-vous enregistrer ?", "Ledgerly", MessageIcon::Question, c.buttons,
                                     c.defaultButton};
        const int key = c.key;
        const QStringList texts = c.texts;
        const MessageAnswer answer = showAndInspect(request, [key, texts](QMessageBox *box) {
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(buttonTexts(box), texts);
            QTest::keyClick(box, Qt::Key(key));
        });
        EXPECT_EQ(answer, c.expected);
    }
}

// Buttons that say what they do: their own captions, with their access key, named for screen
// readers, the preselected one and Escape still the cancelling one.
TEST(MessageBoxes, ButtonsWithTheirOwnCaptions)
{
    struct Case
    {
        const char *what;
        std::function<void(QMessageBox *)> press;
        MessageAnswer expected;
    } cases[] = {
        {"the button to save",
         [](QMessageBox *box) {
             for (QAbstractButton *button : box->buttons())
                 if (button->text() != "Annuler")
                     button->click();
         },
         MessageAnswer::Ok},
        {"Enter on the preselected button", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); },
         MessageAnswer::Cancel},
        {"Escape", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }, MessageAnswer::Cancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MessageRequest request{"Enregistrer ?", "Ledgerly", MessageIcon::Exclamation, MessageButtons::OkCancel,
                               MessageAnswer::Cancel};
        request.okCaption = QString::fromUtf8("&Enregistrer quand même");
        request.cancelCaption = "Annuler";
        const auto press = c.press;
        const MessageAnswer answer = showAndInspect(request, [press](QMessageBox *box) {
            EXPECT_EQ(buttonTexts(box), QStringList({QString::fromUtf8("&Enregistrer quand même"), "Annuler"}));
            QAbstractButton *save = box->buttons().at(0)->text() == "Annuler" ? box->buttons().at(1) : box->buttons().at(0);
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(save);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8("Enregistrer quand même"));
            EXPECT_EQ(save->shortcut(), QKeySequence(Qt::ALT | Qt::Key_E));
            EXPECT_EQ(box->defaultButton()->text(), "Annuler");
            press(box);
        });
        EXPECT_EQ(answer, c.expected);
    }
}

TEST(FileDialogs, ClassicFiltersBecomeQtFilters)
{
    EXPECT_EQ(qtFilter("Comptes (*.ccp)|*.ccp|Tous les fichiers (*.*)|*.*"),
              "Comptes (*.ccp);;Tous les fichiers (*.*)");
    EXPECT_EQ(qtFilter("Textes|*.txt;*.text"), "Textes (*.txt *.text)");
    EXPECT_EQ(qtFilter(""), "");
    EXPECT_EQ(FileDialogFlags::Open, 6148u);
    EXPECT_EQ(FileDialogFlags::Save, 34818u);
}

// The real dialogs behind the seam, once per kind: what they open on, which filter is chosen, what
// an acceptance gives and what a cancellation gives.
TEST(FileDialogs, RealDialogsOpenOnTheRequestAndAnswerIt)
{
    const QString folder = test::freshFolder("dialogs", "Mes fichiers é");
    test::writeFile(folder + "/Relevé.cfd");
    const QString filter = "Fichiers texte (*.txt)|*.txt|Fichiers chiffrés (*.cfd)|*.cfd|Tous les fichiers (*.*)|*.*";
    enum Kind { Open, Save, Folder };
    struct Case
    {
        const char *name;
        Kind kind;
        int filterIndex;
        QString initialName;
        QString selectedFilter;
        bool accept;
        std::optional<QString> answer;
    } cases[] = {
        {"open, second filter", Open, 2, "Relevé.cfd", "Fichiers chiffrés (*.cfd)", true, folder + "/Relevé.cfd"},
        {"open cancelled", Open, 1, "Relevé.cfd", "Fichiers texte (*.txt)", false, std::nullopt},
        {"save, third filter", Save, 3, "Nouveau.cfd", "Tous les fichiers (*.*)", true, folder + "/Nouveau.cfd"},
        {"save cancelled", Save, 2, "Nouveau.cfd", "Fichiers chiffrés (*.cfd)", false, std::nullopt},
        {"folder", Folder, 0, {}, {}, true, folder},
        {"folder cancelled", Folder, 0, {}, {}, false, std::nullopt},
    };
    QtFileDialogs dialogs;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            EXPECT_EQ(dialog->windowTitle(), "Titre é");
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder).canonicalPath());
            if (c.kind != Folder) {
                EXPECT_EQ(dialog->selectedNameFilter(), c.selectedFilter);
                ASSERT_EQ(dialog->selectedFiles().size(), 1);
                EXPECT_EQ(QFileInfo(dialog->selectedFiles().first()).fileName(), c.initialName);
            }
            if (c.accept)
                static_cast<QDialog *>(dialog)->accept();
            else
                dialog->reject();
        });
        FileDialogRequest request{"Titre é", filter, c.filterIndex, c.initialName, folder,
                                  c.kind == Open ? FileDialogFlags::Open : FileDialogFlags::Save};
        std::optional<QString> answer;
        switch (c.kind) {
        case Open:
            answer = dialogs.openFile(nullptr, request);
            break;
        case Save:
            answer = dialogs.saveFile(nullptr, request);
            break;
        case Folder:
            answer = dialogs.browseForFolder(nullptr, "Titre é", folder);
            break;
        }
        EXPECT_TRUE(seen);
        ASSERT_EQ(answer.has_value(), c.answer.has_value());
        if (answer) {
            EXPECT_EQ(*answer, *c.answer);
        }
    }
}

// An open dialog for an existing file refuses a name that names no file, as a desktop's own dialog
// could hand it over, says why, and opens again; a cancellation then gives nothing.
TEST(FileDialogs, AnOpenDialogRefusesANameThatNamesNoFile)
{
    const QString folder = test::freshFolder("dialogs", "Refus é");
    test::writeFile(folder + "/Relevé.cfd");
    QDir().mkpath(folder + "/Sous-dossier");
    const struct
    {
        const char *what;
        QString typed;
        QString warning;
    } cases[] = {
        {"missing", "absent.cfd",
         "Le fichier « " + folder + "/absent.cfd » ne peut pas être ouvert : il n'existe pas.\nVérifiez le nom du fichier."},
        {"folder", "Sous-dossier",
         "Le fichier « " + folder + "/Sous-dossier » ne peut pas être ouvert : c'est un dossier.\nVérifiez le nom du fichier."},
    };
    QtFileDialogs dialogs;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList seen;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                seen.append("box: " + box->text());
                box->accept();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                seen.append("dialog");
                if (seen.size() == 1) {
                    // Typed and accepted as a dialog that checks nothing would accept it (typed,
                    // not picked from the list, which Qt's dialog fills in its own time).
                    auto *typed = dialog->findChild<QLineEdit *>("fileNameEdit");
                    ASSERT_NE(typed, nullptr);
                    typed->setText(c.typed);
                    static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
                } else {
                    dialog->reject();
                }
            }
        });
        driver.start(10);
        const std::optional<QString> answer = dialogs.openFile(
            nullptr, {"Sélection du fichier source...", "Tous les fichiers (*.*)|*.*", 1, "", folder,
                      FileDialogFlags::Open});
        driver.stop();
        EXPECT_EQ(answer, std::nullopt);
        EXPECT_EQ(seen, QStringList({"dialog", "box: " + c.warning, "dialog"}));
    }
}

// A save dialog gives a name typed without extension the extension of the filter entry selected
// when it is accepted (the one the user switched to, not the first), and leaves other names alone.
TEST(FileDialogs, SaveDialogsAddTheExtensionOfTheSelectedEntry)
{
    const QString folder = test::freshFolder("dialogs", "Extensions");
    const QString filter = "Fichiers chiffrés (*.cfd)|*.cfd|Fichiers texte (*.txt)|*.txt|Fichiers age (*.age)|*.age";
    const QStringList suffixes = {QString(), QString(), "age"};
    const struct
    {
        const char *name;
        int entryChosen; // 0-based, in the dialog's list
        QString typed, answer;
    } cases[] = {
        {"switched to the age entry", 2, "secret", "secret.age"},
        {"age entry, extension typed", 2, "secret.txt", "secret.txt"},
        {"first entry kept", 0, "secret", "secret"},
        {"switched to the text entry", 1, "secret", "secret"},
    };
    QtFileDialogs dialogs;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
            ASSERT_NE(types, nullptr);
            // As a user's choice in the list does it.
            types->setCurrentIndex(c.entryChosen);
            emit types->activated(c.entryChosen);
            dialog->selectFile(c.typed);
            static_cast<QDialog *>(dialog)->accept();
        });
        FileDialogRequest request{"Titre", filter, 1, "Destination", folder, FileDialogFlags::Save, suffixes};
        EXPECT_EQ(dialogs.saveFile(nullptr, request), std::optional<QString>(folder + u'/' + c.answer));
    }

    // The same rule for a name given by a test's scripted dialog.
    FileDialogRequest request{"Titre", filter, 1, "Destination", folder, FileDialogFlags::Save, suffixes};
    EXPECT_EQ(withDefaultSuffix("/d/secret", request, 3), "/d/secret.age");
    EXPECT_EQ(withDefaultSuffix("/d/secret", request, 1), "/d/secret");
    EXPECT_EQ(withDefaultSuffix("/d/secret.bin", request, 3), "/d/secret.bin");
    EXPECT_EQ(withDefaultSuffix("/d.x/secret", request, 3), "/d.x/secret.age");
}

// The interface scale follows the desktop's font, never shrinks a window, and keeps the largest
// window inside the screen's free area.
TEST(InterfaceScale, FollowsTheDesktopFontWithinTheScreen)
{
    const QSize wide(3840, 2100);
    const QSize small(1366, 736);
    struct Case
    {
        const char *name;
        std::optional<double> points;
        QSize area;
        double expected;
    };
    const double smallCap = (736.0 - WindowFrameHeight) * TwipsPerPixel / LargestWindowHeightTwips;
    for (const Case &c : {Case{"no desktop font", std::nullopt, wide, 1.0},
                          Case{"designed size", 8.25, wide, 1.0},
                          Case{"smaller font", 7.0, wide, 1.0},
                          Case{"zero size", 0.0, wide, 1.0},
                          Case{"11 pt", 11.0, wide, 11 / 8.25},
                          Case{"16 pt", 16.0, wide, 16 / 8.25},
                          Case{"16 pt, unknown screen", 16.0, QSize(), 16 / 8.25},
                          Case{"16 pt on 1366x768", 16.0, small, smallCap},
                          Case{"11 pt on 1366x768", 11.0, small, 11 / 8.25},
                          Case{"16 pt on a tiny screen", 16.0, QSize(640, 480), 1.0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(scaleForDesktopFont(c.points, c.area), c.expected);
    }
    // The largest window at the capped scale, with its frame, fits 1366 x 768 with a panel.
    const double scale = scaleForDesktopFont(16.0, small);
    EXPECT_LE(std::lround(LargestWindowHeightTwips * scale / TwipsPerPixel) + WindowFrameHeight, 736);
    EXPECT_LE(std::lround(LargestWindowWidthTwips * scale / TwipsPerPixel) + WindowFrameWidth, 1366);
}

// The offscreen platform configures no font: the designed geometry and font stand; a set scale
// moves every twips measure and the suite font together.
TEST(InterfaceScale, TwipsAndFontFollowTheScale)
{
    EXPECT_EQ(desktopFontPoints(), std::nullopt);
    applyDesktopFontScale();
    EXPECT_EQ(interfaceScale(), 1.0);
    EXPECT_EQ(twips(1440), 96);
    EXPECT_DOUBLE_EQ(suiteFont().pointSizeF(), 8.25);
    setInterfaceScale(16 / 8.25);
    EXPECT_EQ(twips(1440), 186);
    EXPECT_EQ(twipsRect(120, 240, 1215, 345), QRect(16, 31, 157, 45));
    EXPECT_DOUBLE_EQ(suiteFont().pointSizeF(), 16.0);
    EXPECT_EQ(suiteFont().family(), "Liberation Sans");
    EXPECT_NEAR(pixelsToTwips(twips(9000)), 9000, 8);
    setInterfaceScale(0.5);
    EXPECT_EQ(interfaceScale(), 1.0) << "never below the designed size";
    setInterfaceScale(1.0);
}

// Pictures shown larger than designed, on a dense screen or at a large desktop font, come from their
// versions drawn at twice the size.
TEST(InterfaceScale, LargerPicturesFromTheirDoubleSizeVersions)
{
    struct Case
    {
        const char *resource;
        double density;
        const char *expected;
    };
    for (const Case &c : {Case{":/velmora/pictures/banner.png", 1.0, ":/velmora/pictures/banner.png"},
                          Case{":/velmora/pictures/banner.png", 1.25, ":/velmora/pictures/banner@2x.png"},
                          Case{":/velmora/pictures/logo.png", 2.0, ":/velmora/pictures/logo@2x.png"},
                          Case{":/velmora/pictures/splash.ppm", 1.5, ":/velmora/pictures/splash.ppm"},
                          Case{":/velmora/pictures/none.png", 2.0, ":/velmora/pictures/none.png"}}) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(sharpestPicture(c.resource, c.density), c.expected);
    }
}

TEST(UiKit, TwipsBannerAndTranslations)
{
    EXPECT_EQ(twips(9480), 632);
    EXPECT_EQ(twips(113), 8);
    EXPECT_EQ(twipsRect(240, 360, 9015, 5775), QRect(16, 24, 601, 385));
    // Every picture of the suite loads, the splash included (its pixels are used as stored).
    const struct
    {
        const char *resource;
        QSize size;
    } pictures[] = {{":/velmora/pictures/splash.ppm", {640, 256}},
                    {":/velmora/pictures/splash@2x.jpg", {1280, 512}},
                    {":/velmora/pictures/banner.png", {1000, 75}},
                    {":/velmora/pictures/logo.png", {36, 36}},
                    {":/velmora/pictures/separator.png", {64, 2}}};
    for (const auto &picture : pictures) {
        SCOPED_TRACE(picture.resource);
        const QImage pixmap = loadPicture(picture.resource);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), picture.size);
    }
    // Both splash pictures show the same colours (the channels are read in their order).
    const QImage once = loadPicture(":/velmora/pictures/splash.ppm");
    const QImage twice(":/velmora/pictures/splash@2x.jpg");
    for (QPoint at : {QPoint(100, 60), QPoint(500, 120), QPoint(320, 240)}) {
        const QColor a = once.pixelColor(at), b = twice.pixelColor(at * 2);
        EXPECT_LE(qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()), 40)
            << a.name().toStdString() << " " << b.name().toStdString();
    }
    HeaderBanner banner;
    EXPECT_EQ(banner.toolTip(), "Velmora Kestrel (https://www.velmora.example/kestrel/)");
    EXPECT_TRUE(WebSiteAddress.contains(".example/"));

    // The menu bar's overflow arrows are drawn by the suite's style; other icons stay the platform's.
    SuiteStyle style;
    EXPECT_FALSE(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).isNull());
    EXPECT_FALSE(style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).pixmap(16).isNull());
    EXPECT_FALSE(style.standardIcon(QStyle::SP_MessageBoxCritical).isNull());

    // Qt's own buttons speak French once the translations are loaded.
    ASSERT_TRUE(loadQtFrenchTranslations(*qApp));
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Annuler");
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), "&Oui");
}

// Enter (either key) presses the focused button of a window without a default button, once, as Space
// does; it leaves alone a button without the focus or disabled, a text box, a key with a modifier,
// and a dialog's auto-default button, which Qt presses itself (so that it is not pressed twice).
TEST(UiKit, EnterPressesTheFocusedButton)
{
    EnterPressesButtons::install();
    QWidget window;
    auto *first = new QPushButton(QStringLiteral("&Fermer"), &window);
    auto *second = new QPushButton(QStringLiteral("&Imprimer"), &window);
    auto *field = new QLineEdit(&window);
    first->setAutoDefault(false);
    second->setAutoDefault(false);
    second->move(0, 40);
    field->move(0, 80);
    int firstClicks = 0, secondClicks = 0;
    QObject::connect(first, &QPushButton::clicked, [&] { ++firstClicks; });
    QObject::connect(second, &QPushButton::clicked, [&] { ++secondClicks; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto press = [](QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(target, key, modifiers);
    };

    second->setFocus();
    press(second, Qt::Key_Return);
    EXPECT_EQ(secondClicks, 1);
    press(second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(secondClicks, 2);
    EXPECT_EQ(firstClicks, 0);
    press(second, Qt::Key_Return, Qt::ControlModifier);
    second->setEnabled(false);
    press(second, Qt::Key_Return);
    EXPECT_EQ(secondClicks, 2);
    field->setFocus();
    press(field, Qt::Key_Return);
    EXPECT_EQ(firstClicks + secondClicks, 2);

    QDialog dialog;
    auto *ok = new QPushButton(QStringLiteral("&Ok"), &dialog);
    ok->setAutoDefault(true);
    int okClicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ok->setFocus();
    press(ok, Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);
}

// The elided-path label that the file name of CipherPad and the destination folder of CoverSmith
// share: a path that does not fit is shortened in its middle and given whole by the tooltip (under
// the hint, when there is one), by path() and by the accessible description.
TEST(UiKit, ElidedPathLabelShowsAShortenedPathAndGivesItWhole)
{
    const QString shortPath = QStringLiteral("/home/marie");
    const QString longPath = QStringLiteral("/home/marie/Mes documents/Mes jaquettes/Films d'été/"
                                            "Les Vacances de Monsieur Hulot (1953)/jaquette.film");
    const QString hint = QStringLiteral("Répertoire de destination.");
    struct Case
    {
        const char *what;
        QString path;
        QString hint;
        bool shortened;
        QString toolTip;
    } cases[] = {
        {"short, no hint", shortPath, {}, false, {}},
        {"short, with a hint", shortPath, hint, false, hint},
        {"long, no hint", longPath, {}, true, longPath},
        {"long, with a hint", longPath, hint, true, hint + "\n\n" + longPath},
        {"none", "Aucun", {}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ElidedPathLabel label;
        label.resize(200, 20);
        label.show();
        label.setHint(c.hint);
        label.setPath(c.path);
        EXPECT_EQ(label.path(), c.path);
        EXPECT_EQ(label.text() != c.path, c.shortened);
        if (c.shortened) {
            EXPECT_TRUE(label.text().contains(QChar(0x2026))) << label.text().toStdString();
            EXPECT_TRUE(label.text().startsWith("/home/")) << "shortened in its middle";
            EXPECT_TRUE(label.text().endsWith(".film"));
        }
        EXPECT_EQ(label.toolTip(), c.toolTip);
        EXPECT_EQ(label.accessibleDescription(), c.path);
        // Wide enough, the whole path shows again.
        label.resize(2000, 20);
        EXPECT_EQ(label.text(), c.path);
        EXPECT_EQ(label.toolTip(), c.hint);
    }
}

// A one-line field that holds a line break put there whole (a line read from a file) keeps it and
// every character around it while the user types; what a paste brings stays cut at its first line
// break, with the text after the insertion point kept.
TEST(UiKit, TypingInAOneLineFieldThatHoldsALineBreakDropsNothing)
{
    struct Case
    {
        const char *what;
        QString held;
        int cursor;
        QString typed;  // typed key by key
        QString pasted; // then inserted at once
        QString result;
    } cases[] = {
        {"typing at the end, after a lone LF", "abc\ndef", 7, "XY", "", "abc\ndefXY"},
        {"typing before the LF", "abc\ndef", 2, "XY", "", "abXYc\ndef"},
        {"typing right after the LF", "abc\ndef", 4, "X", "", "abc\nXdef"},
        {"typing at the start, a lone CR further on", "abc\rdef", 0, "X", "", "Xabc\rdef"},
        {"typing between two LF", "a\n\nb", 2, "X", "", "a\nX\nb"},
        {"a paste is cut at its own line break", "abc\ndef", 7, "", "1\n2", "abc\ndef1"},
        {"a paste before the held LF", "abc\ndef", 1, "", "1\r\n2", "a1bc\ndef"},
        {"a paste of a line break next to the held one", "a\nb", 1, "", "\n", "a\nb"},
        {"a field without a break", "abcdef", 3, "X", "1\n2", "abcX1def"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto *line = new QLineEdit(&window);
        line->setValidator(new OneLineValidator(line));
        auto *combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->setValidator(new OneLineValidator(combo));
        window.show();
        for (QLineEdit *field : {line, combo->lineEdit()}) {
            // As a window sets a line read from a file: whole, past the guard.
            const QValidator *guard = field->validator();
            field->setValidator(nullptr);
            field->setText(c.held);
            field->setValidator(guard);
            ASSERT_EQ(field->text(), c.held);
            field->setFocus();
            field->setCursorPosition(c.cursor);
            if (!c.typed.isEmpty())
                QTest::keyClicks(field, c.typed);
            if (!c.pasted.isEmpty())
                field->insert(c.pasted);
            EXPECT_EQ(field->text(), c.result);
        }
    }
}

// A held key arrives as one press followed by auto-repeated releases and presses, then a last
// release. Whatever presses the button (this filter, the button itself as a dialog's auto-default
// one, the dialog for its default button, Space), the whole hold presses it once.
TEST(UiKit, HeldEnterOrSpacePressesAButtonOnce)
{
    EnterPressesButtons::install();
    const auto hold = [](QWidget *target, Qt::Key key, const QString &text, int repeats) {
        QTest::simulateEvent(target, true, key, Qt::NoModifier, text, false);
        for (int i = 0; i < repeats; ++i) {
            QTest::simulateEvent(target, false, key, Qt::NoModifier, text, true);
            QTest::simulateEvent(target, true, key, Qt::NoModifier, text, true);
        }
        QTest::simulateEvent(target, false, key, Qt::NoModifier, text, false);
    };
    enum class Place { Window, AutoDefaultInDialog, DefaultOfDialogFromAField };
    struct Case
    {
        const char *what;
        Place place;
        Qt::Key key;
        QString text;
    } cases[] = {
        {"Enter on a window's button", Place::Window, Qt::Key_Return, "\r"},
        {"keypad Enter on a window's button", Place::Window, Qt::Key_Enter, "\r"},
        {"Space on a window's button", Place::Window, Qt::Key_Space, " "},
        {"Enter on a dialog's auto-default button", Place::AutoDefaultInDialog, Qt::Key_Return, "\r"},
        {"Space on a dialog's auto-default button", Place::AutoDefaultInDialog, Qt::Key_Space, " "},
        {"Enter in a dialog's field presses its default button", Place::DefaultOfDialogFromAField, Qt::Key_Return,
         "\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> window(c.place == Place::Window ? new QWidget : new QDialog);
        auto *button = new QPushButton(QStringLiteral("&Exporter..."), window.get());
        auto *field = new QLineEdit(window.get());
        field->move(0, 40);
        button->setAutoDefault(c.place != Place::Window);
        button->setDefault(c.place == Place::DefaultOfDialogFromAField);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QWidget *target = c.place == Place::DefaultOfDialogFromAField ? static_cast<QWidget *>(field) : button;
        target->setFocus();
        hold(target, c.key, c.text, 5);
        EXPECT_EQ(clicks, 1);
        hold(target, c.key, c.text, 0); // a second press of its own does press again
        EXPECT_EQ(clicks, 2);
    }
}

// Key events as the window system hands them over, with their repeat mark and their time.
void sendKey(QWidget *target, QEvent::Type type, Qt::Key key, bool autoRepeat, quint64 timestamp)
{
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    QKeyEvent event(type, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, text, autoRepeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(target, &event);
}

// How the keyboard repeats a held key.
enum class Repeats {
    None,              // the key was not down when the dialog appeared
    Marked,            // release and press pairs marked as repeats
    PressesOnly,       // fresh presses without releases
    InstantPairs,      // release and press pairs at the same instant, unmarked (Xvfb)
    ReleasedElsewhere, // marked repeats, then the key let go while another program had the keyboard
    PairsAcrossAFlicker, // instant pairs, the keyboard taken away for an instant between two halves
    ReleaseUnheard,    // no repeat, and the release went to a window that the dialog blocks
};

void loseTheKeyboardForAnInstant()
{
    QApplicationStateChangeEvent away(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &away);
    QApplicationStateChangeEvent back(Qt::ApplicationActive);
    QApplication::sendEvent(qApp, &back);
}

// Holds `key` down on `window`, runs `open` (which shows a modal thing and returns once it is
// answered), and meanwhile sends the key's repeats to it: they must leave it open. A release and a
// new press of the key then answer it.
void holdKeyIntoDialog(QWidget *window, Qt::Key key, Repeats repeats, const std::function<void()> &open)
{
    if (repeats != Repeats::None)
        sendKey(window, QEvent::KeyPress, key, false, 1000);
    bool openAfterRepeats = false;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        const auto target = [modal] { return modal->focusWidget() ? modal->focusWidget() : modal; };
        for (int i = 1; i <= 5; ++i) {
            const quint64 at = 1000 + 40 * quint64(i);
            switch (repeats) {
            case Repeats::None:
                break;
            case Repeats::Marked:
                sendKey(target(), QEvent::KeyRelease, key, true, at);
                sendKey(target(), QEvent::KeyPress, key, true, at);
                break;
            case Repeats::PressesOnly:
                // The first after the keyboard's wait before it repeats.
                sendKey(target(), QEvent::KeyPress, key, false, at + 620);
                break;
            case Repeats::ReleaseUnheard:
                break;
            case Repeats::InstantPairs:
                sendKey(target(), QEvent::KeyRelease, key, false, at);
                sendKey(target(), QEvent::KeyPress, key, false, at + 1);
                break;
            case Repeats::ReleasedElsewhere:
                sendKey(target(), QEvent::KeyPress, key, true, at);
                if (i == 5) {
                    loseTheKeyboardForAnInstant();
                    sendKey(target(), QEvent::KeyPress, key, true, at + 20);
                }
                break;
            case Repeats::PairsAcrossAFlicker:
                sendKey(target(), QEvent::KeyRelease, key, false, at);
                if (i == 3)
                    loseTheKeyboardForAnInstant();
                sendKey(target(), QEvent::KeyPress, key, false, at + 1);
                if (i == 4) {
                    loseTheKeyboardForAnInstant();
                    sendKey(target(), QEvent::KeyPress, key, false, at + 30);
                }
                break;
            }
        }
        openAfterRepeats = modal->isVisible() && QApplication::activeModalWidget() == modal;
        if (repeats != Repeats::None && repeats != Repeats::ReleasedElsewhere && repeats != Repeats::ReleaseUnheard)
            sendKey(target(), QEvent::KeyRelease, key, false, 2000);
        sendKey(target(), QEvent::KeyPress, key, false, 2300);
        sendKey(target(), QEvent::KeyRelease, key, false, 2400);
        answered = !modal->isVisible();
        if (modal->isVisible())
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    });
    open();
    EXPECT_TRUE(openAfterRepeats);
    EXPECT_TRUE(answered);
}

// A dialog, a message box or a file dialog that appears while a key is held acts neither on the
// key's repeats, however the keyboard sends them, nor on its release; a new press after the release
// answers it. A key that was not down when it appeared acts at once.
TEST(DialogKeyGuard, AKeyHeldAsADialogAppearsActsOnlyAfterItsRelease)
{
    EnterPressesButtons::install();
    DialogKeyGuard::install();
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString folder = test::freshFolder("held-keys", "Listes é");

    enum class Kind { Dialog, MessageBox, SaveDialog };
    struct Case
    {
        const char *what;
        Kind kind;
        Qt::Key key;
        Repeats repeats;
    } cases[] = {
        {"dialog, Enter repeats marked", Kind::Dialog, Qt::Key_Return, Repeats::Marked},
        {"dialog, Enter repeats as presses", Kind::Dialog, Qt::Key_Return, Repeats::PressesOnly},
        {"dialog, Enter repeats as instant pairs", Kind::Dialog, Qt::Key_Return, Repeats::InstantPairs},
        {"dialog, keypad Enter repeats as presses", Kind::Dialog, Qt::Key_Enter, Repeats::PressesOnly},
        {"dialog, Space on its button, instant pairs", Kind::Dialog, Qt::Key_Space, Repeats::InstantPairs},
        {"dialog, Enter not held", Kind::Dialog, Qt::Key_Return, Repeats::None},
        {"dialog, Enter let go unheard", Kind::Dialog, Qt::Key_Return, Repeats::ReleaseUnheard},
        {"dialog, Enter let go in another program", Kind::Dialog, Qt::Key_Return, Repeats::ReleasedElsewhere},
        {"dialog, Enter repeats as instant pairs, keyboard lost for an instant", Kind::Dialog, Qt::Key_Return,
         Repeats::PairsAcrossAFlicker},
        {"message box, Enter repeats as instant pairs, keyboard lost for an instant", Kind::MessageBox,
         Qt::Key_Return, Repeats::PairsAcrossAFlicker},
        {"message box, Enter repeats marked", Kind::MessageBox, Qt::Key_Return, Repeats::Marked},
        {"message box, Enter repeats as instant pairs", Kind::MessageBox, Qt::Key_Return, Repeats::InstantPairs},
        {"message box, Enter not held", Kind::MessageBox, Qt::Key_Return, Repeats::None},
        {"save dialog, Enter repeats as presses", Kind::SaveDialog, Qt::Key_Return, Repeats::PressesOnly},
        {"save dialog, Enter repeats as instant pairs", Kind::SaveDialog, Qt::Key_Return, Repeats::InstantPairs},
        {"save dialog, Enter not held", Kind::SaveDialog, Qt::Key_Return, Repeats::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        holdKeyIntoDialog(&window, c.key, c.repeats, [&] {
            switch (c.kind) {
            case Kind::Dialog: {
                QDialog dialog(&window);
                auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
                ok->setDefault(true);
                QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
                ok->setFocus();
                EXPECT_EQ(dialog.exec(), QDialog::Accepted);
                break;
            }
            case Kind::MessageBox: {
                QtMessageBoxes boxes;
                const MessageRequest request{"Voulez-vous continuer ?", "KeyFeeder", MessageIcon::Question,
                                             MessageButtons::YesNo, MessageAnswer::Yes};
                EXPECT_EQ(boxes.show(&window, request), MessageAnswer::Yes);
                break;
            }
            case Kind::SaveDialog: {
                QtFileDialogs dialogs;
                const FileDialogRequest request{"Exporter la liste", "Fichiers texte (*.txt)|*.txt", 1, "Liste",
                                                folder, FileDialogFlags::Save};
                EXPECT_EQ(dialogs.saveFile(&window, request), std::optional<QString>(folder + "/Liste"));
                break;
            }
            }
        });
    }
}

// Boxes shown one after the other, each by the answer to the one before: the press that answers a
// box is held into the next one, so a held Enter answers one box, never the whole series.
TEST(DialogKeyGuard, AHeldEnterAnswersOneBoxOfASeries)
{
    DialogKeyGuard::install();
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    sendKey(&window, QEvent::KeyPress, Qt::Key_Return, false, 100);
    QtMessageBoxes boxes;
    QList<bool> openAfterRepeats, answeredByThePress;
    quint64 now = 1000;
    for (int part = 1; part <= 4; ++part) {
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            for (int i = 0; i < 10; ++i, now += 40) {
                sendKey(box, QEvent::KeyRelease, Qt::Key_Return, false, now);
                sendKey(box, QEvent::KeyPress, Qt::Key_Return, false, now);
            }
            openAfterRepeats.append(box->isVisible());
            sendKey(box, QEvent::KeyRelease, Qt::Key_Return, false, now += 200);
            // Pressed again and held into the next box.
            sendKey(box, QEvent::KeyPress, Qt::Key_Return, false, now += 200);
            answeredByThePress.append(!box->isVisible());
            if (box->isVisible())
                QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        });
        boxes.show(&window, {QStringLiteral("Partie %1").arg(part), "KeyFeeder", MessageIcon::Information});
    }
    sendKey(&window, QEvent::KeyRelease, Qt::Key_Return, false, now += 100);
    EXPECT_EQ(openAfterRepeats, QList<bool>({true, true, true, true}));
    EXPECT_EQ(answeredByThePress, QList<bool>({true, true, true, true}));

    // Presses a second apart whose releases go unheard (they reach the window that the next box
    // blocks) still answer a box each.
    answeredByThePress.clear();
    for (int part = 1; part <= 3; ++part) {
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            sendKey(box, QEvent::KeyPress, Qt::Key_Return, false, now += 1200);
            answeredByThePress.append(!box->isVisible());
            if (box->isVisible())
                QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        });
        boxes.show(&window, {QStringLiteral("Partie %1").arg(part), "KeyFeeder", MessageIcon::Information});
    }
    sendKey(&window, QEvent::KeyRelease, Qt::Key_Return, false, now += 100);
    EXPECT_EQ(answeredByThePress, QList<bool>({true, true, true}));

    // Where every repeat comes marked (Wayland), a press with no mark answers its box however soon
    // it follows the press before, its release unheard; marked repeats still answer nothing.
    DialogKeyGuard *guard = DialogKeyGuard::installed();
    ASSERT_NE(guard, nullptr);
    guard->setRepeatsAlwaysMarked(true);
    answeredByThePress.clear();
    openAfterRepeats.clear();
    sendKey(&window, QEvent::KeyPress, Qt::Key_Return, false, now += 100);
    for (int part = 1; part <= 3; ++part) {
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            for (int i = 0; i < 5; ++i)
                sendKey(box, QEvent::KeyPress, Qt::Key_Return, true, now += 30);
            openAfterRepeats.append(box->isVisible());
            sendKey(box, QEvent::KeyPress, Qt::Key_Return, false, now += 150);
            answeredByThePress.append(!box->isVisible());
            if (box->isVisible())
                QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        });
        boxes.show(&window, {QStringLiteral("Partie %1").arg(part), "KeyFeeder", MessageIcon::Information});
    }
    sendKey(&window, QEvent::KeyRelease, Qt::Key_Return, false, now += 100);
    guard->setRepeatsAlwaysMarked(false);
    EXPECT_EQ(openAfterRepeats, QList<bool>({true, true, true}));
    EXPECT_EQ(answeredByThePress, QList<bool>({true, true, true}));
}

} // namespace
