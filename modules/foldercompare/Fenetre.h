#pragma once
// Fenetre, FolderLens's one window: two sides, "Premier répertoire" and "Second répertoire", each
// with a drive selector, a folder tree, a summary, a list of files and a progress bar, and the
// commands for both sides in the "Options" row at the bottom.
//
// A side's file names (FolderListing) are read when its folder becomes current; "&Créer la liste"
// reads their sizes and dates (ListBuilder) into the side's EntryListModel, adding the rows read
// during each 20 ms at once and then letting the event loop run, so the window stays painted and
// the other side stays usable while a large folder is listed. While a list is built the window
// refuses to close. "&Comparer" (ListComparison), the exports (ListingExport) and the printouts
// (ListingPrintout) read the built lists. Every modal thing comes through the suite's seams, and
// failures end their command without a word. After the verdict, ListMarker marks the rows of both
// lists and compares their contents on request; while it compares, the window holds as it does
// while a list is built.
#include "EntryListModel.h"
#include "FolderListing.h"
#include "ListingExport.h"
#include "MountedDrives.h"

#include <QComboBox>
#include <QDateTime>
#include <QHash>
#include <QWidget>
#include <functional>

class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace velmora {
class FileDialogs;
class MessageBoxes;
class PrinterSelection;
class PrinterSystem;
} // namespace velmora

namespace velmora::folderlens {

class FolderTree;
class ListMarker;

// The drive selector; it reads the drives again before it drops down.
class DriveSelector : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override;
};

class Fenetre : public QWidget
{
    // No Q_OBJECT: the meta-object compiler does not read accented class names, and the window
    // declares no signal or slot of its own.
public:
    struct Services
    {
        MountedDrives &drives;
        MessageBoxes &messages;
        FileDialogs &files;
        PrinterSelection &printerDialog;
        PrinterSystem &printers;
    };

    // Both sides start in workingFolder.
    Fenetre(Services services, const QString &workingFolder, QWidget *parent = nullptr);

    struct Side
    {
        int number = 1;
        QGroupBox *frame = nullptr;
        DriveSelector *drive = nullptr;
        FolderTree *dir = nullptr;
        QPlainTextEdit *text = nullptr;
        QTableView *listView = nullptr;
        EntryListModel *model = nullptr;
        QProgressBar *progressBar = nullptr;
        QPushButton *createList = nullptr;
        QPushButton *printList = nullptr;
        QPushButton *exportList = nullptr;

        FolderListing listing;          // File1 / File2
        QString summary;                // what Text1 / Text2 holds, lines joined by CR LF
        QString driveMount;             // the drive shown in the selector
        QHash<QString, QByteArray> lastFolders; // the folder last current on each drive
    };

    [[nodiscard]] Side &side(int number) { return number == 1 ? m_side1 : m_side2; }
    [[nodiscard]] bool listingInProgress() const { return m_listingInProgress; }
    [[nodiscard]] ListMarker &marker() const { return *m_marker; }
    [[nodiscard]] QPushButton *button(const QString &name) const;

    // The handlers.
    void driveChange(int sideNumber, int index);
    void folderChange(int sideNumber, const QByteArray &folder);
    void bCreateList_Click(int sideNumber);
    void bPrintList_Click(int sideNumber);
    void bExportList_Click(int sideNumber);
    void bCompare_Click();
    void bPrintAll_Click();
    void bExportLists1And2_Click();
    void bClearAll_Click();

    // The moment written in headers; tests fix it.
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    // Hands control to the event loop while a list is built; tests act here.
    std::function<void()> yieldToEvents;
    // How long a list is read between two passes of the event loop.
    int yieldBudgetMs = 20;

    // The width of the "Nom" column in average characters, at the least.
    static constexpr int NameRoomCharacters = 40;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildSide(Side &side, const QString &caption, const QRect &frame, int left, int progressLeft, int createLeft,
                   int printLeft);
    QPushButton *addButton(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry);
    static void fitColumns(QTableView *list);
    void fillDrives(Side &side);
    void showDriveOf(Side &side, const QByteArray &folder);
    [[nodiscard]] QString mountPointHolding(const QByteArray &folder) const;
    [[nodiscard]] ListSection section(const Side &side) const;
    void print(const QList<ListSection> &sections);
    void exportTo(const QList<ListSection> &sections);

    Services m_services;
    QList<MountedDrive> m_drives;
    Side m_side1;
    Side m_side2;
    QGroupBox *m_frame3 = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_compare = nullptr;
    QPushButton *m_clearAll = nullptr;
    QPushButton *m_printAll = nullptr;
    QPushButton *m_exportLists1And2 = nullptr;
    ListMarker *m_marker = nullptr;
    bool m_listingInProgress = false;
    QString m_exportName = QStringLiteral("Liste");
};

} // namespace velmora::folderlens
