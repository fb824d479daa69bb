#pragma once
// The folder tree of a side: from the root of the side's drive down to the current folder, which
// is open and selected with its sub-folders under it. A double click or Enter on a folder makes it
// the current one (onOpen); a single click only selects. A link to a folder shows among the
// folders with the link icon and its target as tooltip; entering it makes the link's path the
// current folder, whose listing is then the target's.
#include <QByteArray>
#include <QTreeWidget>
#include <functional>

namespace velmora::folderlens {

class FolderTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit FolderTree(QWidget *parent = nullptr);

    // Shows the folders from root (a mount point) down to folder.
    void showFolder(const QByteArray &root, const QByteArray &folder);
    [[nodiscard]] QByteArray folder() const { return m_folder; }
    // The folder an item stands for.
    [[nodiscard]] static QByteArray pathOf(const QTreeWidgetItem *item);
    // Whether an item stands for a link to a folder.
    [[nodiscard]] static bool isLink(const QTreeWidgetItem *item);
    // The item of the current folder.
    [[nodiscard]] QTreeWidgetItem *currentFolderItem() const { return m_currentItem; }

    std::function<void(const QByteArray &folder)> onOpen;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Folders are shown by their indentation and icons alone: no expand arrows, which would offer
    // to fold a tree that always shows the path to the current folder.
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}

private:
    void open(QTreeWidgetItem *item);

    QByteArray m_folder;
    QTreeWidgetItem *m_currentItem = nullptr;
};

} // namespace velmora::folderlens
