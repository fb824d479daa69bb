/*
 * Shows a one-column tree: the chain of folders from a root down to the current folder, each one
 * expanded under the one before, with the current folder's sub-folders as closed children. Every
 * item stores its byte path under PathRole. Items that are symbolic links also store the link's
 * target under LinkRole, which isLink tests. A double-click or Return/Enter only passes the item's
 * path to onOpen. showFolder clears and rebuilds the whole tree on every call.
 */
#include "FolderTree.h"

#include "FolderListing.h"
#include "Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora::folderlens {

namespace {

// Both roles sit above Qt::UserRole, so they do not collide with Qt's own roles.
constexpr int PathRole = Qt::UserRole + 1;
constexpr int LinkRole = Qt::UserRole + 2;

// The path that a symbolic link holds, or nothing when path is no link.
std::optional<QByteArray> linkTarget(const QByteArray &path)
{
    struct stat st;
    // lstat, not stat, so the link itself is examined rather than its target.
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return std::nullopt;
    // For a link, st_size is the length of its target, so "/mnt/data" gives a 10-byte buffer; a
    // size of 0 falls back to 4095. readlink writes no terminator, so the buffer is cut to the
    // count it returns, and a failure (-1) leaves it empty.
    QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : 4095) + 1, '\0');
    const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
    target.truncate(n > 0 ? qsizetype(n) : 0);
    return target;
}

// An item that stands for a link to a folder: the link's own icon, its target as tooltip, and
// the same said to a screen reader.
void markAsLink(QTreeWidgetItem *item, const QByteArray &target, const QIcon &icon)
{
    // The tooltip and the screen-reader description read the same, such as "Lien vers /mnt/data".
    const QString text = QStringLiteral("Lien vers ") + FolderListing::displayText(target);
    item->setIcon(0, icon);
    item->setData(0, LinkRole, target);
    item->setToolTip(0, text);
    item->setData(0, Qt::AccessibleDescriptionRole, text);
}

} // namespace

FolderTree::FolderTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    // With no decoration and no user expansion, the chain always stays open as showFolder laid it
    // out.
    setItemsExpandable(false);
    setIndentation(scaledPixels(10));
    setUniformRowHeights(true);
    // Without this line, a double-click would also collapse or expand the item it opens.
    setExpandsOnDoubleClick(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Long names are cut with an ellipsis, since there is no horizontal scroll bar.
    setTextElideMode(Qt::ElideRight);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { open(item); });
}

QByteArray FolderTree::pathOf(const QTreeWidgetItem *item)
{
    // A null item gives an empty path.
    return item ? item->data(0, PathRole).toByteArray() : QByteArray();
}

bool FolderTree::isLink(const QTreeWidgetItem *item)
{
    // Only markAsLink sets LinkRole, so only link items pass.
    return item && item->data(0, LinkRole).isValid();
}

void FolderTree::showFolder(const QByteArray &root, const QByteArray &folder)
{
    m_folder = folder;
    // Deletes every previous item; m_currentItem is reset below before anything else uses it.
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon openLinkIcon = style()->standardIcon(QStyle::SP_DirLinkOpenIcon);
    const QIcon closedLinkIcon = style()->standardIcon(QStyle::SP_DirLinkIcon);

    // The chain of folders from the root to the current one.
    QList<QByteArray> chain{root};
    // Root "/" and folder "/home/ann" give the chain "/", "/home", "/home/ann"; a leading empty
    // part, as in "/a" after a root "/mnt/usb", is skipped.
    if (folder != root && folder.startsWith(root)) {
        QByteArray path = root;
        for (const QByteArray &part : folder.mid(root.size()).split('/')) {
            if (part.isEmpty())
                continue;
            path = FolderListing::childPath(path, part);
            chain.append(path);
        }
    } else if (folder != root) {
        // A folder outside the root is shown alone as the top item, under its full path.
        chain = {folder};
    }

    QTreeWidgetItem *parent = nullptr;
    for (const QByteArray &path : chain) {
        // The top item shows its whole path; the items below it show only their last component.
        const QByteArray name = parent ? path.mid(path.lastIndexOf('/') + 1) : path;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, FolderListing::displayText(name));
        item->setData(0, PathRole, path);
        item->setIcon(0, openIcon);
        // The top item is never checked for being a link.
        if (parent)
            if (const auto target = linkTarget(path))
                markAsLink(item, *target, openLinkIcon);
        item->setExpanded(true);
        parent = item;
    }
    m_currentItem = parent;
    // The sub-folders are read again on each call, in the listing's order.
    const QList<ListedName> children = FolderListing::subfolders(folder);
    QList<QTreeWidgetItem *> items;
    items.reserve(children.size());
    for (const ListedName &child : children) {
        // Items are built without a parent and then added in a single addChildren call.
        auto *item = new QTreeWidgetItem;
        item->setText(0, child.text);
        const QByteArray path = FolderListing::childPath(folder, child.raw);
        item->setData(0, PathRole, path);
        item->setIcon(0, closedIcon);
        if (const auto target = linkTarget(path))
            markAsLink(item, *target, closedLinkIcon);
        items.append(item);
    }
    m_currentItem->addChildren(items);
    m_currentItem->setExpanded(true);
    setCurrentItem(m_currentItem);
    // The current folder becomes the selected item and is scrolled to the middle of the view.
    scrollToItem(m_currentItem, QAbstractItemView::PositionAtCenter);
}

void FolderTree::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter open the current item; every other key keeps the base navigation.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        open(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void FolderTree::open(QTreeWidgetItem *item)
{
    // Nothing happens when there is no item or no onOpen handler.
    if (item && onOpen)
        onOpen(pathOf(item));
}

} // namespace velmora::folderlens
