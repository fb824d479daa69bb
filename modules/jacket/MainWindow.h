#pragma once
// MainWindow, the jacket creator's one window.
//
// The user fills in the nine fields of a jacket (JacketRecord), chooses its cover picture (ImageBox,
// by a double click or Enter in the distributor's field) and a destination folder (FolderLabel: the
// default "Mes jaquettes" of SpecialFolders, the folder browser, or the folder of an opened jacket),
// then writes the jacket with JacketCommand. Enter walks the fields in a fixed chain and never leaves
// a line break in the summary. The create and convert commands are enabled exactly while the title
// holds text. A jacket is either new or opened (JacketState): an opened one is written back into
// its own .film file (FilmFile). Message boxes, file dialogs, the folder browser, the file manager
// and the web links go through the suite's seams.
//
// The .film file is Windows-1252: a field holding characters the code page lacks shows a warning
// sign while it is typed or pasted, and the create command names those characters by field and asks
// whether to write them as "?" or to correct them first; a field's text accepted so is not asked
// about again until the next new or opened jacket.
//
// Nothing of an opened file is dropped unannounced: a file that cannot be read, or is larger than
// any jacket, is refused at opening with its path and the reason; lines after the ninth and the end
// of lines longer than their field are named when the file opens, and the create command asks
// before it rewrites the file without them (No writes nothing).
#include "FilmReading.h"
#include "JacketRecord.h"
#include "JacketState.h"

#include <QHash>
#include <QMainWindow>
#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace velmora {
class DesktopServices;
class FileDialogs;
class MessageBoxes;
enum class MessageIcon;
} // namespace velmora

namespace velmora::jacket {

class FolderLabel;
class ImageBox;
class LinkLabel;

inline const QString ProgramTitle = QStringLiteral("CoverSmith");
inline const QString MovieCoversAddress = QStringLiteral("https://moviecovers.example/");
inline const QString EncyFilmAddress = QStringLiteral("https://www.encyfilm.example/jaquettes.html");
inline const QString DestinationNotOpenedMessage =
    QStringLiteral("Impossible d'ouvrir le répertoire de destination dans le gestionnaire de fichiers.");

// The 37 genres and 97 nationalities offered by the two lists, in their order.
[[nodiscard]] const QStringList &genreList();
[[nodiscard]] const QStringList &nationalityList();

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    struct Services
    {
        MessageBoxes &messages;
        FileDialogs &dialogs;
        DesktopServices &desktop;
    };

    explicit MainWindow(Services services, QWidget *parent = nullptr);
    ~MainWindow() override;

    [[nodiscard]] const JacketState &state() const { return m_state; }
    [[nodiscard]] QString destinationFolder() const;
    [[nodiscard]] JacketRecord record() const;
    void setRecord(const JacketRecord &record);
    [[nodiscard]] QAction *action(const QString &name) const;
    [[nodiscard]] QMenu *menu(const QString &name) const;
    [[nodiscard]] ImageBox *imageBox() const { return m_iImage; }

    // The commands, as their buttons, menu items and keys run them.
    void newJacket();
    void openJacket();
    // Opens the .film file at path (chosen in the dialog, or given on the command line). A file that
    // cannot be read, or is larger than any jacket, is refused with a message naming it and why, and
    // nothing changes; what the fields cannot hold is told at once and asked about before the file
    // is rewritten. False when the file was refused.
    bool openJacketFile(const QString &path);
    void createJacket();
    void convertTitle();
    void choosePicture();
    void browseForDestination();
    void resetDestination();
    void openDestination();
    void openMovieCovers();
    void openEncyFilm();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildMenus();
    void applyEnablingRule();
    // Fitted to fullSize, the picture's own size, when it was decoded reduced.
    void showPicture(const QImage &picture, const QSize &fullSize = {});
    void showPlaceholder();
    void setDestinationFolder(const QString &folder);
    void message(const QString &text, MessageIcon icon);
    // The question about characters the .film file would lose; false when the user chose to correct
    // them (the focus is then on the first of them).
    bool mayLoseCharacters(const JacketRecord &record);
    // The field of a line of the .film file (0 for the title).
    [[nodiscard]] QWidget *fieldOf(int line) const;

    Services m_services;
    JacketState m_state;
    bool m_busy = false;

    FolderLabel *m_lDestFolder;
    QLineEdit *m_tbTitle;
    QLineEdit *m_tbDirectors;
    QLineEdit *m_tbYear;
    QComboBox *m_cbGenres;
    QLineEdit *m_tbDuration;
    QComboBox *m_cbNationalities;
    QLineEdit *m_tbActors;
    QPlainTextEdit *m_tbSummary;
    QLineEdit *m_tbDistributor;
    ImageBox *m_iImage;
    LinkLabel *m_lMovieCoversLink;
    QPushButton *m_bCreateJacket;
    QPushButton *m_bConvertJacketTitle;
    QMenu *m_miEdit = nullptr;
    QAction *m_miCreateJacket = nullptr;
    // The fields that Enter leaves, each with where the focus goes next.
    QList<QPair<QWidget *, QWidget *>> m_enterChain;
    // The text of each field (by line) that the user accepted to write with "?".
    QHash<int, QString> m_acceptedLosses;
    // What the opened .film file holds beyond the nine fields, until the user agreed to its rewrite.
    std::optional<FilmReading> m_droppedOnRewrite;
};

} // namespace velmora::jacket
