#include "FolderTree.h"

#include "FolderListing.h"
#include "Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace velmora::folderlens {

namespace {

constexpr int PathRole = Qt::UserRole + 1;

} // namespace

FolderTree::FolderTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(scaledPixels(10));
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { open(item); });
}

QByteArray FolderTree::pathOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, PathRole).toByteArray() : QByteArray();
}

void FolderTree::showFolder(const QByteArray &root, const QByteArray &folder)
{
    m_folder = folder;
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain of folders from the root to the current one.
    QList<QByteArray> chain{root};
    if (folder != root && folder.startsWith(root)) {
        QByteArray path = root;
        for (const QByteArray &part : folder.mid(root.size()).split('/')) {
            if (part.isEmpty())
                continue;
            path = FolderListing::childPath(path, part);
            chain.append(path);
        }
    } else if (folder != root) {
        chain = {folder};
    }

    QTreeWidgetItem *parent = nullptr;
    for (const QByteArray &path : chain) {
        const QByteArray name = parent ? path.mid(path.lastIndexOf('/') + 1) : path;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, FolderListing::displayText(name));
        item->setData(0, PathRole, path);
        item->setIcon(0, openIcon);
        item->setExpanded(true);
        parent = item;
    }
    m_currentItem = parent;
    const QList<ListedName> children = FolderListing::subfolders(folder);
    QList<QTreeWidgetItem *> items;
    items.reserve(children.size());
    for (const ListedName &child : children) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, child.text);
        item->setData(0, PathRole, FolderListing::childPath(folder, child.raw));
        item->setIcon(0, closedIcon);
        items.append(item);
    }
    m_currentItem->addChildren(items);
    m_currentItem->setExpanded(true);
    setCurrentItem(m_currentItem);
    scrollToItem(m_currentItem, QAbstractItemView::PositionAtCenter);
}

void FolderTree::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        open(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void FolderTree::open(QTreeWidgetItem *item)
{
    if (item && onOpen)
        onOpen(pathOf(item));
}

} // namespace velmora::folderlens
