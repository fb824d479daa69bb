#include "ModuleListView.h"

#include "Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QStyle>
#include <QTreeView>

namespace velmora::launcher {

namespace {

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

} // namespace

ModuleListView::ModuleListView(QWidget *parent)
    : QWidget(parent), m_list(new QListView), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("ListView"));
    m_model.setColumnCount(2);

    m_list->setObjectName(QStringLiteral("ListViewIcons"));
    m_list->setModel(&m_model);
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideRight);

    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_list);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    setFocusProxy(m_list);
    setMode(LargeIcons);
}

QTreeView *ModuleListView::details()
{
    // The details view is made the first time it is shown: most sessions never ask for it, and
    // the launcher starts faster without it.
    if (m_details)
        return m_details;
    m_details = new QTreeView;
    m_details->setObjectName(QStringLiteral("ListViewDetails"));
    m_details->setModel(&m_model);
    m_details->setSelectionModel(m_list->selectionModel());
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    m_details->setUniformRowHeights(true);
    m_details->setAllColumnsShowFocus(true);
    m_details->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_details->setSelectionMode(QAbstractItemView::SingleSelection);
    m_details->setIconSize(QSize(scaledPixels(16), scaledPixels(16)));
    m_details->header()->setStretchLastSection(false);
    m_details->header()->setSectionsMovable(false);
    m_details->setColumnWidth(0, m_columnWidth);
    m_details->setColumnWidth(1, m_columnWidth);
    m_stack->addWidget(m_details);
    m_details->installEventFilter(this);
    m_details->viewport()->installEventFilter(this);
    return m_details;
}

void ModuleListView::clear()
{
    m_model.removeRows(0, m_model.rowCount());
    m_widestName = -1;
    updateCells();
}

void ModuleListView::updateCells()
{
    // Cells as wide as the longest name, so that no name is cut in the small-icon and list modes.
    if (m_mode != SmallIcons && m_mode != List)
        return;
    // The names are measured the first time a mode needs them: shaping hundreds of names costs
    // more than building their pictures, and the large-icon mode wraps names in its fixed cells.
    if (m_widestName < 0) {
        const QFontMetrics metrics(m_list->font());
        m_widestName = 0;
        for (int row = 0; row < m_model.rowCount(); ++row)
            m_widestName = qMax(m_widestName, metrics.horizontalAdvance(itemText(row)));
    }
    const int margin = m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1;
    const int width = qMax(scaledPixels(MinimumCellWidth), m_list->iconSize().width() + m_widestName + 4 * margin + scaledPixels(8));
    const int height = qMax(QFontMetrics(m_list->font()).height(), m_list->iconSize().height()) + scaledPixels(4);
    if (m_list->gridSize() != QSize(width, height))
        m_list->setGridSize(QSize(width, height));
}

void ModuleListView::addItem(const QString &text, const QImage &large, const QImage &small, const QString &dateText)
{
    // The pictures are drawn at the screen's pixel density: each is marked with the ratio of its
    // pixels to the size the list shows it at, so that it is shown unscaled and sharp.
    QIcon icon;
    QPixmap largePicture = QPixmap::fromImage(large);
    largePicture.setDevicePixelRatio(qMax(1.0, large.width() / double(scaledPixels(32))));
    QPixmap smallPicture = QPixmap::fromImage(small);
    smallPicture.setDevicePixelRatio(qMax(1.0, small.width() / double(scaledPixels(16))));
    icon.addPixmap(largePicture);
    icon.addPixmap(smallPicture);
    auto *name = new QStandardItem(icon, text);
    name->setToolTip(text);
    auto *date = new QStandardItem(dateText);
    m_model.appendRow({name, date});
    if (m_widestName < 0)
        return;
    const int width = QFontMetrics(m_list->font()).horizontalAdvance(text);
    if (width > m_widestName) {
        m_widestName = width;
        updateCells();
    }
}

int ModuleListView::count() const
{
    return m_model.rowCount();
}

QString ModuleListView::itemText(int row) const
{
    return m_model.index(row, 0).data().toString();
}

QString ModuleListView::itemSubText(int row) const
{
    return m_model.index(row, 1).data().toString();
}

int ModuleListView::selectedRow() const
{
    // A click or an arrow key in the icon and list modes selects the name's cell only, the details
    // mode the whole row: either is a selected item.
    const QModelIndexList indexes = m_list->selectionModel()->selectedIndexes();
    return indexes.isEmpty() ? -1 : indexes.first().row();
}

void ModuleListView::selectRow(int row)
{
    const QModelIndex index = m_model.index(row, 0);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ModuleListView::setMode(Mode mode)
{
    m_mode = mode;
    switch (mode) {
    case LargeIcons:
        m_list->setViewMode(QListView::IconMode);
        m_list->setFlow(QListView::LeftToRight);
        m_list->setWrapping(true);
        m_list->setIconSize(QSize(scaledPixels(32), scaledPixels(32)));
        m_list->setGridSize(QSize(scaledPixels(104), scaledPixels(70)));
        m_list->setSpacing(scaledPixels(4));
        m_list->setUniformItemSizes(false);
        break;
    case SmallIcons:
        m_list->setViewMode(QListView::ListMode);
        m_list->setFlow(QListView::LeftToRight);
        m_list->setWrapping(true);
        m_list->setIconSize(QSize(scaledPixels(16), scaledPixels(16)));
        m_list->setSpacing(0);
        m_list->setUniformItemSizes(false);
        break;
    case List:
        m_list->setViewMode(QListView::ListMode);
        m_list->setFlow(QListView::TopToBottom);
        m_list->setWrapping(true);
        m_list->setIconSize(QSize(scaledPixels(16), scaledPixels(16)));
        m_list->setSpacing(0);
        m_list->setUniformItemSizes(false);
        break;
    case Details:
        break;
    }
    // Re-applied after every change: a view mode switch resets the movement.
    m_list->setMovement(QListView::Static);
    updateCells();
    QWidget *shown = mode == Details ? static_cast<QWidget *>(details()) : m_list;
    const bool hadFocus = m_stack->currentWidget() && m_stack->currentWidget()->hasFocus();
    m_stack->setCurrentWidget(shown);
    setFocusProxy(shown);
    if (hadFocus)
        shown->setFocus();
}

void ModuleListView::setHeaders(const QString &first, const QString &second)
{
    m_model.setHorizontalHeaderLabels({first, second});
}

void ModuleListView::setColumnWidths(int pixels)
{
    m_columnWidth = qMax(0, pixels);
    if (m_details) {
        m_details->setColumnWidth(0, m_columnWidth);
        m_details->setColumnWidth(1, m_columnWidth);
    }
}

int ModuleListView::columnWidth(int column) const
{
    return m_details ? m_details->columnWidth(column) : (column == 0 || column == 1 ? m_columnWidth : 0);
}

QAbstractItemView *ModuleListView::currentView() const
{
    return m_mode == Details ? static_cast<QAbstractItemView *>(m_details) : m_list;
}

bool ModuleListView::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *view = nullptr;
    if (watched == m_list || watched == m_list->viewport())
        view = m_list;
    else if (m_details && (watched == m_details || watched == m_details->viewport()))
        view = m_details;
    if (!view)
        return QWidget::eventFilter(watched, event);
    if (watched == m_list && event->type() == QEvent::FontChange && m_widestName >= 0) {
        // Another font: the names are measured again when the cells need them.
        m_widestName = -1;
        updateCells();
    }

    const bool onViewport = watched == view->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (onViewport)
            m_pressed = view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        if (onViewport) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = view->indexAt(mouse->position().toPoint());
            const bool click = index.isValid() && m_pressed.isValid() && index.row() == m_pressed.row();
            m_pressed = QPersistentModelIndex();
            if (click)
                Q_EMIT itemClicked();
            Q_EMIT mouseButtonReleased(buttonCode(mouse->button()), mouse->modifiers(),
                                       mouse->globalPosition().toPoint());
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (onViewport) {
            // The view's own double-click handling (editing, activation) is not wanted; the press
            // part still selects the item under the mouse.
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_pressed = view->indexAt(mouse->position().toPoint());
            if (m_pressed.isValid())
                selectRow(m_pressed.row());
            Q_EMIT doubleClicked();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (!onViewport) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                Q_EMIT keyPressed(13);
                return true;
            }
            if (!key->text().isEmpty())
                Q_EMIT keyPressed(key->text().at(0).unicode());
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::launcher
