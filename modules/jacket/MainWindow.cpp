/*
 * Builds the fixed-size jacket window and runs its commands. The constructor places captions,
 * fields, combos, the picture box and buttons with the twips helpers, then builds the menus and
 * starts as a new jacket. Fields and JacketRecord pass both ways through record and setRecord,
 * while m_state, m_acceptedLosses and m_droppedOnRewrite carry what was opened, chosen or agreed
 * to from one command to the next. createJacket trims and checks the title, joins the summary and
 * asks about lost characters and dropped file content before handing everything to JacketCommand.
 * eventFilter makes Enter walk m_enterChain, and m_busy blocks closing or a second write during a
 * copy.
 */
#include "MainWindow.h"

#include "AccessKeys.h"
#include "CoverPicture.h"
#include "DesktopServices.h"
#include "FileDialogs.h"
#include "FileOpeningProblem.h"
#include "FilmFile.h"
#include "FitPicture.h"
#include "FolderLabel.h"
#include "FrenchCapitals.h"
#include "ImageBox.h"
#include "JacketCommand.h"
#include "JacketName.h"
#include "LinkLabel.h"
#include "LostCharacters.h"
#include "LostCharactersSign.h"
#include "MessageBoxes.h"
#include "OneLineValidator.h"
#include "PathProcedures.h"
#include "SpecialFolders.h"
#include "SuiteWidgets.h"
#include "Twips.h"
#include "WindowsText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

#include <array>

namespace velmora::jacket {

using namespace Qt::StringLiterals;

namespace {

// The notice shown when the title yields no jacket name; it ends with ForbiddenCharacters itself,
// so the list shown is the one jacketName removes.
const QString TitleMessage =
    u"Le titre du film doit être constitué d'au moins une lettre (ou un chiffre) et ne peut contenir aucun des "
    u"caractères suivants :\r\n\r\n"_s +
    ForbiddenCharacters;
const QString ErrorMessage = u"Une erreur s'est produite lors de la création/modification de la jaquette."_s;
const QString SuccessMessage = u"La jaquette a été créée/modifiée avec succès."_s;
// Start and end of the question asked by mayLoseCharacters; the per-field list of lost characters
// goes between them.
const QString LossQuestionStart =
    u"La jaquette contient des caractères que son fichier .film (Windows-1252) ne peut pas enregistrer :"_s;
const QString LossQuestionEnd =
    u"Si vous enregistrez quand même, chacun de ces caractères sera remplacé par « ? » dans le fichier. "
    u"Choisissez Annuler pour corriger le texte avant d'enregistrer."_s;

// One line of text in a field as long as the longest line a .film file gives back.
constexpr int LongestField = int(LongestLine);

} // namespace

// Entries of the genres list, built once on the first call and shared by every window; the combo
// stays editable, so other text may still be typed.
const QStringList &genreList()
{
    static const QStringList genres{
        u"Action"_s, u"Animation"_s, u"Aventure"_s, u"Biographie"_s, u"Catastrophe"_s, u"Comédie"_s,
        u"Comédie dramatique"_s, u"Comédie musicale"_s, u"Comique"_s, u"Court métrage"_s, u"Dessin animé"_s,
        u"Documentaire"_s, u"Drame"_s, u"Drame psychologique"_s, u"Epouvante"_s, u"Erotique"_s,
        u"Espionnage"_s, u"Fantastique"_s, u"Guerre"_s, u"Historique"_s, u"Horreur"_s, u"Karaté"_s,
        u"Manga"_s, u"Mélodrame"_s, u"Muet"_s, u"Musical"_s, u"Péplum"_s, u"Policier"_s, u"Politique"_s,
        u"Romance"_s, u"Science fiction"_s, u"Spectacle"_s, u"Suspense"_s, u"Téléfilm"_s, u"Théâtre"_s,
        u"Thriller"_s, u"Western"_s};
    return genres;
}

// Entries of the nationalities list, built once like genreList; the combo's NoInsert policy keeps
// typed values out of the list.
const QStringList &nationalityList()
{
    static const QStringList nationalities{
        u"Albanais"_s, u"Algérien"_s, u"Allemand"_s, u"Américain"_s, u"Argentin"_s, u"Arménien"_s,
        u"Australien"_s, u"Autrichien"_s, u"Bangladais"_s, u"Belge"_s, u"Béninois"_s, u"Bosniaque"_s,
        u"Botswanais"_s, u"Bhoutanais"_s, u"Brésilien"_s, u"Britannique"_s, u"Bulgare"_s, u"Burkinabé"_s,
        u"Cambodgien"_s, u"Camerounais"_s, u"Canadien"_s, u"Chilien"_s, u"Chinois"_s, u"Colombien"_s,
        u"Cubain"_s, u"Danois"_s, u"Ecossais"_s, u"Egyptien"_s, u"Espagnol"_s, u"Estonien"_s, u"Européen"_s,
        u"Finlandais"_s, u"Français"_s, u"Gabonais"_s, u"Géorgien"_s, u"Grec"_s, u"Guinéen"_s, u"Haïtien"_s,
        u"Hollandais"_s, u"Hong-Kong"_s, u"Hongrois"_s, u"Indien"_s, u"Irakien"_s, u"Iranien"_s,
        u"Irlandais"_s, u"Islandais"_s, u"Israélien"_s, u"Italien"_s, u"Ivoirien"_s, u"Jamaïcain"_s,
        u"Japonais"_s, u"Kazakh"_s, u"Kirghiz"_s, u"Kurde"_s, u"Letton"_s, u"Libanais"_s,
        u"Liechtensteinois"_s, u"Lituanien"_s, u"Luxembourgeois"_s, u"Macédonien"_s, u"Malien"_s,
        u"Maltais"_s, u"Marocain"_s, u"Mauritanien"_s, u"Mexicain"_s, u"Néo-Zélandais"_s, u"Nord Coréen"_s,
        u"Norvégien"_s, u"Palestinien"_s, u"Péruvien"_s, u"Philippin"_s, u"Polonais"_s, u"Portugais"_s,
        u"Roumain"_s, u"Russe"_s, u"Sénégalais"_s, u"Serbo-croate"_s, u"Singapourien"_s, u"Slovaque"_s,
        u"Soviétique"_s, u"Sri Lankais"_s, u"Sud Coréen"_s, u"Sud-Africain"_s, u"Suédois"_s, u"Suisse"_s,
        u"Tadjik"_s, u"Taïwanais"_s, u"Tchadien"_s, u"Tchèque"_s, u"Thaïlandais"_s, u"Tunisien"_s, u"Turc"_s,
        u"Ukrainien"_s, u"Uruguayen"_s, u"Vénézuélien"_s, u"Vietnamien"_s, u"Yougoslave"_s};
    return nationalities;
}

MainWindow::MainWindow(Services services, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_services(services)
{
    setObjectName(u"MainWindow"_s);
    setWindowTitle(ProgramTitle);

    auto *client = new QWidget(this);
    client->setObjectName(u"client"_s);
    setCentralWidget(client);

    // Makes a plain-text caption at a twips position. Its width follows the caption, and its
    // height is the larger of its hint plus two pixels and twips(255), so accents are not clipped
    // under a large font.
    const auto label = [client](const char *name, const QString &caption, double left, double top) {
        auto *l = new QLabel(caption, client);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setAccessibleName(caption);
        // As wide as the caption, one line of the suite font high (with room for its accents).
        l->ensurePolished();
        const QSize fitted = l->sizeHint();
        l->setGeometry(twips(left), twips(top), fitted.width(), qMax(fitted.height() + 2, twips(255)));
        return l;
    };
    // Makes a button whose accessible name is its caption without the access-key marker.
    // autoDefault is off, so Enter does not press a focused button; Space still does.
    const auto button = [client](const char *name, const QString &caption, const QString &hint, const QRect &place) {
        auto *b = new QPushButton(caption, client);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(withoutAccessKey(caption));
        b->setToolTip(hint);
        b->setAccessibleDescription(hint);
        b->setAutoDefault(false);
        b->setGeometry(place);
        return b;
    };
    // Makes a one-line field tied to its caption, which becomes its buddy. Its accessible name is
    // the caption without " :" ("Titre :" gives "Titre"), its length is capped at LongestField,
    // and OneLineValidator guards what is typed or pasted.
    const auto field = [client](const char *name, QLabel *caption, const QString &hint, const QRect &place) {
        auto *t = new QLineEdit(client);
        t->setObjectName(QString::fromLatin1(name));
        t->setAccessibleName(QString(caption->text()).remove(u" :"_s));
        t->setToolTip(hint);
        t->setAccessibleDescription(hint);
        t->setMaxLength(LongestField);
        t->setValidator(new OneLineValidator(t));
        t->setGeometry(place);
        caption->setBuddy(t);
        return t;
    };
    // Makes an editable combo that starts blank: index -1 and an empty edit text mean no entry is
    // preselected, so an untouched combo saves an empty field. Its length cap and validator match
    // those of field.
    const auto list = [client](const char *name, QLabel *caption, const QString &hint, const QStringList &items,
                               const QRect &place) {
        auto *c = new QComboBox(client);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaxVisibleItems(16);
        c->addItems(items);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
        c->setAccessibleName(QString(caption->text()).remove(u" :"_s));
        c->setToolTip(hint);
        c->setAccessibleDescription(hint);
        c->lineEdit()->setMaxLength(LongestField);
        c->setValidator(new OneLineValidator(c));
        c->setGeometry(place);
        caption->setBuddy(c);
        return c;
    };

    auto *head = new HeaderBanner(client);
    head->setObjectName(u"iHead"_s);
    head->setGeometry(twipsRect(-45, 0, 9600, 1125));

    label("lDestDir", u"Répertoire de destination :"_s, 120, 1200);
    m_lDestFolder = new FolderLabel(client);
    m_lDestFolder->setObjectName(u"lDestFolder"_s);
    m_lDestFolder->setAccessibleName(u"Répertoire de destination"_s);
    m_lDestFolder->setGeometry(twipsRect(120, 1440, 9255, 255));
    m_lDestFolder->setHint(u"Répertoire de destination de la jaquette. Par défaut, la jaquette est placée dans le "
                           u"sous-répertoire \"Mes jaquettes\" de votre dossier personnel : \"Mes documents\"."_s);

    QPushButton *browse = button("bBrowseForDestFolder", u"&Parcourir..."_s,
                                 u"Cliquez ici pour sélectionner le répertoire de destination de la jaquette..."_s,
                                 twipsRect(120, 1800, 1215, 345));
    connect(browse, &QPushButton::clicked, this, &MainWindow::browseForDestination);
    QPushButton *defaultFolder =
        button("bDefaultDestDir", u"&Répertoire de destination par défaut..."_s,
               u"Cliquez ici pour réinitialiser le répertoire de destination à sa valeur par défaut..."_s,
               twipsRect(1440, 1800, 3015, 345));
    connect(defaultFolder, &QPushButton::clicked, this, &MainWindow::resetDestination);
    QPushButton *openFolder =
        button("bOpenDestDir", u"&Ouvrir le répertoire de destination"_s,
               u"Cliquez ici pour ouvrir le répertoire de destination dans l'explorateur Windows..."_s,
               twipsRect(4560, 1800, 2655, 345));
    connect(openFolder, &QPushButton::clicked, this, &MainWindow::openDestination);

    m_tbTitle = field("tbTitle", label("lTitle", u"Titre :"_s, 120, 2280), u"Titre du film"_s,
                      twipsRect(120, 2520, 3135, 315));
    m_tbDirectors = field("tbDirectors", label("lDirectors", u"Réalisateur(s) :"_s, 3360, 2280),
                          u"S'il y a plusieurs réalisateurs, séparez-les par le caractère suivant : /"_s,
                          twipsRect(3360, 2520, 2175, 315));
    m_tbYear = field("tbYear", label("lYear", u"Année :"_s, 5640, 2280), u"Exemple : 1995"_s,
                     twipsRect(5640, 2520, 615, 315));
    m_cbGenres = list("cbGenres", label("lGenres", u"Genre(s) :"_s, 6360, 2280), u"Exemple : Comédie, Fantastique"_s,
                      genreList(), twipsRect(6360, 2520, 2295, 315));
    m_tbDuration = field("tbDuration", label("lDuration", u"Durée :"_s, 8760, 2280), u"Exemple : 1H34"_s,
                         twipsRect(8760, 2520, 615, 315));
    m_cbNationalities = list("cbNationalities", label("lNationalities", u"Nationalité(s) :"_s, 120, 3000),
                             u"S'il y a plusieurs nationalités, séparez-les par le caractère suivant : /"_s,
                             nationalityList(), twipsRect(120, 3240, 2175, 315));
    m_tbActors = field("tbActors", label("lActors", u"Acteurs :"_s, 2400, 3000),
                       u"Exemple : Louis Garnier ;Claire Dumont ;Paul Vernet"_s, twipsRect(2400, 3240, 5175, 315));

    QLabel *lSummary = label("lSummary", u"Résumé :"_s, 120, 3720);
    m_tbSummary = new QPlainTextEdit(client);
    m_tbSummary->setObjectName(u"tbSummary"_s);
    m_tbSummary->setAccessibleName(u"Résumé"_s);
    m_tbSummary->setToolTip(u"Résumé du film"_s);
    m_tbSummary->setAccessibleDescription(u"Résumé du film"_s);
    m_tbSummary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tbSummary->setTabChangesFocus(true);
    m_tbSummary->setGeometry(twipsRect(120, 3960, 7455, 1215));
    lSummary->setBuddy(m_tbSummary);

    QLabel *lImage = label("lImage", u"Image :"_s, 7680, 3000);
    m_iImage = new ImageBox(client);
    m_iImage->setObjectName(u"iImage"_s);
    m_iImage->setAccessibleName(u"Image"_s);
    const QString imageHint = u"Double-cliquez ici pour sélectionner une image. L'image doit être assez grande. "
                              u"540 x 740 pixels ou plus se révèle être un format moyen idéal."_s;
    m_iImage->setToolTip(imageHint);
    m_iImage->setAccessibleDescription(imageHint);
    m_iImage->setGeometry(twipsRect(7680, 3240, PictureBoxWidth, PictureBoxHeight));
    m_iImage->chooseRequested = [this] { choosePicture(); };
    lImage->setBuddy(m_iImage);

    m_tbDistributor = field("tbDistributor", label("lDistributor", u"Distributeur :"_s, 120, 5280),
                            u"REMARQUE : Si vous appuyez sur 'entrée' lors de l'édition de ce champ, la boîte de "
                            u"dialogue de sélection de l'image s'affichera."_s,
                            twipsRect(120, 5520, 2295, 315));

    QLabel *description = label("lDescription",
                                u"Ce module a été créé pour réaliser des jaquettes au format \"MovieCovers\" "
                                u"(compatible avec EncyFilm, ...)."_s,
                                2520, 5280);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setGeometry(twipsRect(2520, 5280, 4695, 495));
    label("lWebSite", u"Site Web :"_s, 2520, 5640);
    m_lMovieCoversLink = new LinkLabel(MovieCoversAddress, client);
    m_lMovieCoversLink->setObjectName(u"lMovieCoversLink"_s);
    m_lMovieCoversLink->setToolTip(u"Le site Web de MovieCovers"_s);
    m_lMovieCoversLink->setAccessibleDescription(u"Le site Web de MovieCovers"_s);
    // The designed width, or the address's own when a large font makes it longer, so that it
    // shows whole; the focus frame is drawn inside, never widening the label.
    const QRect linkPlace = twipsRect(3360, 5640, 2175, 255);
    m_lMovieCoversLink->setGeometry(linkPlace.x(), linkPlace.y(),
                                    qMax(linkPlace.width(), m_lMovieCoversLink->sizeHint().width()),
                                    linkPlace.height());
    m_lMovieCoversLink->activated = [this] { openMovieCovers(); };

    auto *separator = new SeparatorLine(client);
    separator->setObjectName(u"iSeparator"_s);
    separator->setGeometry(twipsRect(-45, 6000, 9600, 30));

    QPushButton *newButton =
        button("bNewJacket", u"&Nouvelle jaquette..."_s,
               u"Cliquez ici pour effacer le contenu de tous les champs et commencer une nouvelle jaquette..."_s,
               twipsRect(120, 6120, 2175, 345));
    connect(newButton, &QPushButton::clicked, this, &MainWindow::newJacket);
    m_bCreateJacket = button("bCreateJacket", u"&Créer/modifier la jaquette..."_s,
                             u"Cliquez ici pour créer/modifier la jaquette..."_s, twipsRect(2400, 6120, 2415, 345));
    connect(m_bCreateJacket, &QPushButton::clicked, this, &MainWindow::createJacket);
    m_bConvertJacketTitle =
        button("bConvertJacketTitle", u"&Convertir le titre de la jaquette..."_s,
               u"Cliquez ici pour convertir le titre de la jaquette au format \"MovieCovers\"..."_s,
               twipsRect(4920, 6120, 3135, 345));
    connect(m_bConvertJacketTitle, &QPushButton::clicked, this, &MainWindow::convertTitle);
    QPushButton *close = button("bClose", u"&Fermer"_s, QString(), twipsRect(8160, 6120, 1215, 345));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // Each pair is a field and the one Enter moves to, in window order. The null after the
    // distributor makes Enter open the picture chooser instead, as the distributor's hint says.
    m_enterChain = {{m_tbTitle, m_tbDirectors},         {m_tbDirectors, m_tbYear},
                    {m_tbYear, m_cbGenres},             {m_cbGenres, m_tbDuration},
                    {m_tbDuration, m_cbNationalities},  {m_cbNationalities, m_tbActors},
                    {m_tbActors, m_tbSummary},          {m_tbSummary, m_tbDistributor},
                    {m_tbDistributor, nullptr}};
    // An editable combo's key presses reach its inner line edit, so the filter goes on both the
    // combo and that line edit.
    for (const auto &[from, to] : std::as_const(m_enterChain)) {
        from->installEventFilter(this);
        if (auto *combo = qobject_cast<QComboBox *>(from))
            combo->lineEdit()->installEventFilter(this);
    }
    // The title alone decides whether create and convert are offered, so every edit of it
    // reapplies the rule.
    connect(m_tbTitle, &QLineEdit::textChanged, this, &MainWindow::applyEnablingRule);
    // Each editable text gets its own LostCharactersSign, including each combo's inner line edit
    // and the summary.
    for (QLineEdit *line : {m_tbTitle, m_tbDirectors, m_tbYear, m_tbDuration, m_tbActors, m_tbDistributor})
        new LostCharactersSign(line);
    for (QComboBox *combo : {m_cbGenres, m_cbNationalities})
        new LostCharactersSign(combo->lineEdit(), combo);
    new LostCharactersSign(m_tbSummary);

    // setTabOrder is applied pair by pair along this list, so Tab runs from the first browse
    // button to Fermer and also reaches the picture box and the link.
    const QList<QWidget *> tabOrder{browse,        defaultFolder,      openFolder,   m_tbTitle,  m_tbDirectors,
                                    m_tbYear,      m_cbGenres,         m_tbDuration, m_cbNationalities,
                                    m_tbActors,    m_tbSummary,        m_iImage,     m_tbDistributor,
                                    m_lMovieCoversLink, newButton,     m_bCreateJacket,
                                    m_bConvertJacketTitle, close};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    // The menus must exist before giveMenusTheirAccessKeys goes through them.
    buildMenus();
    giveMenusTheirAccessKeys(this);

    // The opening state: a new jacket, the default destination, the placeholder.
    resetDestination();
    showPlaceholder();
    applyEnablingRule();

    // The fixed size is the designed client area plus the menu bar's height, so the menu bar takes
    // no room from the controls. The window is then centred on the primary screen's available area
    // when there is a screen.
    const QSize clientSize = twipsSize(9510, 6540);
    setFixedSize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_tbTitle->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    // Adds a menu item bound to a MainWindow command and gives it the object name that action()
    // later finds it by.
    const auto add = [this](QMenu *menu, const char *name, const QString &caption, void (MainWindow::*command)()) {
        QAction *item = menu->addAction(caption, this, command);
        item->setObjectName(QString::fromLatin1(name));
        return item;
    };
    QMenu *file = menuBar()->addMenu(u"&Fichier"_s);
    file->setObjectName(u"miFile"_s);
    add(file, "miNewJacket", u"&Nouvelle jaquette..."_s, &MainWindow::newJacket);
    add(file, "miOpenJacket", u"&Ouvrir une jaquette..."_s, &MainWindow::openJacket);
    m_miCreateJacket = add(file, "miCreateJacket", u"&Créer/modifier la jaquette..."_s, &MainWindow::createJacket);
    file->addSeparator()->setObjectName(u"miSeparator"_s);
    QAction *close = file->addAction(u"&Fermer"_s, this, &QWidget::close);
    close->setObjectName(u"miClose"_s);

    // The Edition menu is kept as a member because applyEnablingRule greys it along with the
    // title.
    m_miEdit = menuBar()->addMenu(u"&Edition"_s);
    m_miEdit->setObjectName(u"miEdit"_s);
    add(m_miEdit, "miConvertJacketTitle", u"&Convertir le titre de la jaquette au format \"MovieCovers\"..."_s,
        &MainWindow::convertTitle);

    QMenu *goTo = menuBar()->addMenu(u"&Se rendre sur..."_s);
    goTo->setObjectName(u"miGoTo"_s);
    add(goTo, "miEncyFilmWebSite", u"&Le site Web d'EncyFilm"_s, &MainWindow::openEncyFilm);
}

// Looks an item up by object name among the window's children; an unknown name gives null.
QAction *MainWindow::action(const QString &name) const
{
    return findChild<QAction *>(name);
}

QMenu *MainWindow::menu(const QString &name) const
{
    return findChild<QMenu *>(name);
}

QString MainWindow::destinationFolder() const
{
    return m_lDestFolder->folder();
}

// Reads the fields into a record in file-line order. Combos give their edit text, so typed values
// count as well as list entries, and the summary comes whole, with its line breaks.
JacketRecord MainWindow::record() const
{
    JacketRecord record;
    record.title = m_tbTitle->text();
    record.directors = m_tbDirectors->text();
    record.year = m_tbYear->text();
    record.nationalities = m_cbNationalities->currentText();
    record.genres = m_cbGenres->currentText();
    record.duration = m_tbDuration->text();
    record.actors = m_tbActors->text();
    record.summary = m_tbSummary->toPlainText();
    record.distributor = m_tbDistributor->text();
    return record;
}

void MainWindow::setRecord(const JacketRecord &record)
{
    // A line of a .film file goes into its field whole, so that it is written back as it was read:
    // the one-line guard is for what the user pastes.
    const auto setWhole = [](QLineEdit *line, const QString &text) {
        const QValidator *guard = line->validator();
        line->setValidator(nullptr);
        line->setText(text);
        line->setValidator(guard);
    };
    setWhole(m_tbTitle, record.title);
    setWhole(m_tbDirectors, record.directors);
    setWhole(m_tbYear, record.year);
    setWhole(m_cbNationalities->lineEdit(), record.nationalities);
    setWhole(m_cbGenres->lineEdit(), record.genres);
    setWhole(m_tbDuration, record.duration);
    setWhole(m_tbActors, record.actors);
    m_tbSummary->setPlainText(record.summary);
    setWhole(m_tbDistributor, record.distributor);
    // setText leaves the cursor at the end; moving it back to the start shows the beginning of a
    // long value.
    for (QLineEdit *line : {m_tbTitle, m_tbDirectors, m_tbYear, m_tbDuration, m_tbActors, m_tbDistributor})
        line->setCursorPosition(0);
}

void MainWindow::applyEnablingRule()
{
    // Only a truly empty title disables the commands. A title of blanks still enables them, and
    // createJacket then refuses it because it yields no name.
    const bool titled = !m_tbTitle->text().isEmpty();
    m_bCreateJacket->setEnabled(titled);
    m_bConvertJacketTitle->setEnabled(titled);
    m_miEdit->setEnabled(titled);
    // Both the menu and its menu-bar action are disabled, so the Edition title greys out and its
    // item cannot run.
    m_miEdit->menuAction()->setEnabled(titled);
    m_miCreateJacket->setEnabled(titled);
}

// The box is sized by FitPicture from the full size when the loader reported one, and from the
// image itself otherwise, so the box follows the original's proportions.
void MainWindow::showPicture(const QImage &picture, const QSize &fullSize)
{
    m_iImage->setPicture(picture);
    const QSizeF box = FitPicture(QSizeF(fullSize.isValid() ? fullSize : picture.size()));
    m_iImage->resize(twips(box.width()), twips(box.height()));
}

void MainWindow::showPlaceholder()
{
    // The placeholder is rendered at the interface scale times the device pixel ratio so that it
    // stays sharp, while the box follows its nominal size.
    showPicture(CoverPicture::placeholder(interfaceScale() * devicePixelRatioF()),
                QSize(CoverPicture::PlaceholderWidth, CoverPicture::PlaceholderHeight));
}

void MainWindow::setDestinationFolder(const QString &folder)
{
    m_lDestFolder->setFolder(folder);
}

// Every plain notice goes through the message service with a single OK button.
void MainWindow::message(const QString &text, MessageIcon icon)
{
    m_services.messages.show(this, {text, ProgramTitle, icon, MessageButtons::Ok, MessageAnswer::Ok});
}

// Resets everything tied to the previous jacket, so that accepted losses and the pending question
// about dropped content never carry over. OpenedJacketFile is left as it is, but IsOpenedJacket
// false makes the next save a new jacket.
void MainWindow::newJacket()
{
    m_acceptedLosses.clear();
    m_droppedOnRewrite.reset();
    setRecord(JacketRecord());
    m_state.ChosenPicture.clear();
    showPlaceholder();
    m_state.IsOpenedJacket = false;
    applyEnablingRule();
    m_tbTitle->setFocus();
}

void MainWindow::openJacket()
{
    // The dialog starts in the destination folder; when it is cancelled, the placeholder is shown
    // and nothing is opened.
    FileDialogRequest request;
    request.title = u"Ouvrir une jaquette..."_s;
    request.filter = u"Fichiers FILM (*.film)|*.film"_s;
    request.initialFolder = destinationFolder();
    request.flags = FileDialogFlags::Open;
    const std::optional<QString> path = m_services.dialogs.openFile(this, request);
    if (!path) {
        showPlaceholder();
        return;
    }
    openJacketFile(*path);
}

bool MainWindow::openJacketFile(const QString &path)
{
    // A file that cannot be read, or larger than any jacket, is refused before anything changes: the
    // window keeps what it showed, and no jacket is opened that a save would write over the file.
    JacketRecord read;
    const FilmReading reading = readFilmFile(path, read);
    if (!reading.read()) {
        message(fileNotOpenedMessage(path, reading.problem), MessageIcon::Error);
        return false;
    }
    // The path is stored before newJacket, which does not touch OpenedJacketFile. newJacket then
    // clears the fields, losses and picture before the record read from the file goes in.
    m_state.OpenedJacketFile = path;
    newJacket();
    setRecord(read);
    // The destination becomes the file's own folder, so the next browse, folder opening or new
    // jacket starts there.
    setDestinationFolder(GetPathFromFullFileName(path));
    // The picture path is the file's path with .jpg in place of its extension, e.g. …/Mon film/Mon
    // film.film gives …/Mon film/Mon film.jpg. When that picture is missing or unreadable, the
    // placeholder stands in.
    m_state.OpenedJacketPicture = SubExt(path) + u".jpg"_s;
    m_state.IsOpenedJacket = true;
    m_state.ChosenPicture.clear();
    QSize fullSize;
    if (const std::optional<QImage> picture = CoverPicture::load(m_state.OpenedJacketPicture, &fullSize))
        showPicture(*picture, fullSize);
    else
        showPlaceholder();
    m_tbTitle->setFocus();
    // A file read only in part is remembered here, so the next save asks before rewriting it
    // without the rest; a notice also says so now.
    if (!reading.keepsEverything()) {
        m_droppedOnRewrite = reading;
        message(reading.openingNotice(path), MessageIcon::Exclamation);
    }
    return true;
}

void MainWindow::createJacket()
{
    // m_busy blocks a second call while keepAlive lets events through during a copy; the enabled
    // check refuses a direct call while the title is empty.
    if (m_busy || !m_bCreateJacket->isEnabled())
        return;
    // The title is put back into the field trimmed before it is checked and saved, e.g. "  Mon
    // film " becomes "Mon film"; only blanks are trimmed.
    const QString title = trimSpaces(m_tbTitle->text());
    if (title != m_tbTitle->text())
        m_tbTitle->setText(title);
    if (jacketName(title).isEmpty()) {
        message(TitleMessage, MessageIcon::Information);
        m_tbTitle->selectAll();
        m_tbTitle->setFocus();
        return;
    }
    // The summary is saved on one line, and the field is updated so that it shows what will be
    // written.
    const QString summary = joinedSummary(m_tbSummary->toPlainText());
    if (summary != m_tbSummary->toPlainText())
        m_tbSummary->setPlainText(summary);

    // The record is read only after both rewrites, so it holds the trimmed title and the joined
    // summary.
    const JacketRecord written = record();
    if (!mayLoseCharacters(written))
        return;
    // What the opened file holds beyond the jacket goes only with the user's yes.
    if (m_state.IsOpenedJacket && m_droppedOnRewrite &&
        m_services.messages.show(this, {m_droppedOnRewrite->rewriteQuestion(m_state.OpenedJacketFile),
                                        ProgramTitle, MessageIcon::Exclamation, MessageButtons::YesNo,
                                        MessageAnswer::No}) != MessageAnswer::Yes)
        return;

    JacketCommand command;
    // Asked by the command when a new jacket's folder already exists; No is the default answer, so
    // Enter leaves the folder alone and the outcome is Declined.
    command.reuseExistingFolder = [this](const QString &name) {
        const QString question =
            u"Le répertoire \""_s + name + u"\" existe déjà. Voulez-vous le remplacer ?"_s;
        return m_services.messages.show(this, {question, ProgramTitle, MessageIcon::Exclamation,
                                               MessageButtons::YesNo, MessageAnswer::No}) == MessageAnswer::Yes;
    };
    // During a long picture copy the window repaints but takes no command.
    QPointer<QWidget> focused = QApplication::focusWidget();
    bool frozen = false;
    // Only the first call disables the window, so a write that never calls keepAlive leaves it
    // untouched; frozen, captured by reference, tells the code below whether to re-enable it.
    command.keepAlive = [this, &frozen] {
        if (!frozen) {
            frozen = true;
            centralWidget()->setEnabled(false);
            menuBar()->setEnabled(false);
        }
        QCoreApplication::processEvents();
    };
    // m_busy stays set for the whole command, so closeEvent and a re-entered createJacket refuse
    // while processEvents runs.
    m_busy = true;
    const JacketOutcome outcome = command.createOrModify(written, destinationFolder(), m_state);
    m_busy = false;
    if (frozen) {
        centralWidget()->setEnabled(true);
        menuBar()->setEnabled(true);
        if (focused)
            focused->setFocus();
    }
    // Once the opened file was rewritten (even when the picture failed after it), it holds nothing
    // more to drop.
    if (m_droppedOnRewrite && outcome != JacketOutcome::Declined) {
        // The file is read again instead of trusting the outcome: only a read that keeps
        // everything clears the pending question, so a write that did not reach the file leaves it
        // to be asked again.
        JacketRecord reread;
        const FilmReading now = readFilmFile(m_state.OpenedJacketFile, reread);
        if (now.read() && now.keepsEverything())
            m_droppedOnRewrite.reset();
    }
    // Written and Failed get a notice; NoName and Declined end quietly, because nothing was
    // written or the user has just answered.
    switch (outcome) {
    case JacketOutcome::Written:
        message(SuccessMessage, MessageIcon::Information);
        break;
    case JacketOutcome::Failed:
        message(ErrorMessage, MessageIcon::Error);
        break;
    case JacketOutcome::NoName:
    case JacketOutcome::Declined:
        break;
    }
}

// Maps a file line from 0 to 8, as in JacketRecord::field, to its widget; nationalities come
// before genres here as in the file, though the window shows them after.
QWidget *MainWindow::fieldOf(int line) const
{
    const std::array<QWidget *, JacketRecord::FieldCount> fields{
        m_tbTitle,    m_tbDirectors, m_tbYear,    m_cbNationalities, m_cbGenres,
        m_tbDuration, m_tbActors,    m_tbSummary, m_tbDistributor};
    return fields[std::size_t(line)];
}

bool MainWindow::mayLoseCharacters(const JacketRecord &record)
{
    // The fields in the order the window shows them, each named by its caption.
    static constexpr int shownOrder[JacketRecord::FieldCount] = {0, 1, 2, 4, 5, 3, 6, 7, 8};
    // findings gathers the losses of every field not yet accepted, each named by its widget's
    // accessible name; first is the first such field in window order, the one to go back to.
    QList<LostCharacters> findings;
    int first = -1;
    for (const int line : shownOrder) {
        const QString &text = record.field(line);
        // A field already accepted with this exact text is not asked about again; any change to it
        // asks anew.
        if (m_acceptedLosses.contains(line) && m_acceptedLosses.value(line) == text)
            continue;
        const qsizetype before = findings.size();
        collectLostCharacters(findings, fieldOf(line)->accessibleName(), text);
        if (first < 0 && findings.size() > before)
            first = line;
    }
    if (findings.isEmpty())
        return true;
    // Cancel is the default answer, so Enter does not save with losses.
    MessageRequest request{LossQuestionStart + u"\r\n\r\n"_s + describeLostCharacters(findings, 9) +
                               u"\r\n\r\n"_s + LossQuestionEnd,
                           ProgramTitle, MessageIcon::Exclamation, MessageButtons::OkCancel, MessageAnswer::Cancel};
    request.okCaption = u"&Enregistrer quand même"_s;
    request.cancelCaption = u"Annuler"_s;
    if (m_services.messages.show(this, request) == MessageAnswer::Ok) {
        // On OK, every field that still holds such a character is remembered with its text,
        // including fields skipped above.
        for (int line = 0; line < JacketRecord::FieldCount; ++line)
            if (firstCharacterWindows1252Lacks(record.field(line)) >= 0)
                m_acceptedLosses.insert(line, record.field(line));
        return true;
    }
    // Back to the first field to correct, its first such character selected.
    const QString &text = record.field(first);
    const qsizetype at = firstCharacterWindows1252Lacks(text);
    // A character outside the 16-bit range takes two code units, a high and then a low surrogate,
    // so the selection covers both.
    const int length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    QWidget *field = fieldOf(first);
    field->setFocus(Qt::OtherFocusReason);
    if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->lineEdit()->setSelection(int(at), length);
    else if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setSelection(int(at), length);
    else if (field == m_tbSummary) {
        QTextCursor cursor = m_tbSummary->textCursor();
        cursor.setPosition(int(at));
        cursor.setPosition(int(at + length), QTextCursor::KeepAnchor);
        m_tbSummary->setTextCursor(cursor);
    }
    return false;
}

void MainWindow::convertTitle()
{
    if (!m_bConvertJacketTitle->isEnabled())
        return;
    // The cursor goes back to its old index rather than staying at the end, where setText leaves
    // it.
    const int cursor = m_tbTitle->cursorPosition();
    m_tbTitle->setText(toFrenchCapitals(m_tbTitle->text()));
    m_tbTitle->setCursorPosition(cursor);
}

// Only a picture that loads becomes ChosenPicture; a cancel or an unreadable file leaves both the
// state and the shown picture as they were.
void MainWindow::choosePicture()
{
    FileDialogRequest request;
    request.title = u"Sélectionner une image..."_s;
    request.filter = u"Images JPEG (*.jpg)|*.jpg"_s;
    request.flags = FileDialogFlags::Open;
    const std::optional<QString> path = m_services.dialogs.openFile(this, request);
    if (!path)
        return;
    QSize fullSize;
    const std::optional<QImage> picture = CoverPicture::load(*path, &fullSize);
    if (!picture)
        return;
    m_state.ChosenPicture = *path;
    showPicture(*picture, fullSize);
}

void MainWindow::browseForDestination()
{
    const std::optional<QString> chosen = m_services.dialogs.browseForFolder(
        this, u"Veuillez sélectionner le répertoire de destination :"_s, destinationFolder());
    // A cancelled or empty choice keeps the current destination; otherwise the choice goes through
    // AddBSIfNecessary before it is shown.
    if (!chosen || chosen->isEmpty())
        return;
    QString folder = *chosen;
    setDestinationFolder(AddBSIfNecessary(folder));
}

void MainWindow::resetDestination()
{
    setDestinationFolder(SpecialFolders::defaultDestinationFolder());
}

void MainWindow::openDestination()
{
    if (!m_services.desktop.openFolder(destinationFolder()))
        message(DestinationNotOpenedMessage, MessageIcon::Error);
}

void MainWindow::openMovieCovers()
{
    // The link turns to its visited colour only when the address did open.
    if (m_services.desktop.openAddress(m_lMovieCoversLink->text()))
        m_lMovieCoversLink->setVisited(true);
    else
        message(addressNotOpenedText(m_lMovieCoversLink->text()), MessageIcon::Error);
}

void MainWindow::openEncyFilm()
{
    if (!m_services.desktop.openAddress(EncyFilmAddress))
        message(addressNotOpenedText(EncyFilmAddress), MessageIcon::Error);
}

// Return and Enter in a chained field move the focus to the next field, or open the picture
// chooser from the last one. The combo test matches events that arrive through a combo's inner
// line edit.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (const auto &[from, to] : std::as_const(m_enterChain)) {
                auto *combo = qobject_cast<QComboBox *>(from);
                if (watched != from && !(combo && watched == combo->lineEdit()))
                    continue;
                if (combo && combo->view()->isVisible())
                    return false; // Enter picks the highlighted entry of the open list
                // Enter never adds a line break to the summary: it moves on like in every field.
                if (to)
                    to->setFocus(Qt::OtherFocusReason);
                else
                    choosePicture();
                return true;
            }
        }
    }
    // Other keys and events go on to the base filter, so typing is unaffected.
    return QMainWindow::eventFilter(watched, event);
}

// Events are still processed while a write runs, so a close request then is ignored instead of
// destroying the window under the command.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Each showing puts the focus back in the title, on top of the focus set in the constructor.
    m_tbTitle->setFocus();
}

} // namespace velmora::jacket
