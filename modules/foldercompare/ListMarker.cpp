#include "ListMarker.h"

#include "EntryListModel.h"
#include "ListDifferences.h"
#include "MarkedNameDelegate.h"

#include <QApplication>
#include <QShortcut>
#include <QTableView>

namespace velmora::folderlens {

ListMarker::ListMarker(QTableView *list1, EntryListModel *model1, QTableView *list2, EntryListModel *model2,
                       QObject *parent)
    : QObject(parent), m_model1(model1), m_model2(model2)
{
    for (QTableView *list : {list1, list2}) {
        list->setItemDelegate(new MarkedNameDelegate(list));
        for (const bool forward : {true, false}) {
            auto *shortcut = new QShortcut(QKeySequence(forward ? Qt::Key_F8 : (Qt::SHIFT | Qt::Key_F8)), list);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, list, [list, forward] {
                if (!goToMarkedRow(list, forward))
                    QApplication::beep();
            });
        }
    }
    for (EntryListModel *model : {model1, model2})
        connect(model, &QAbstractItemModel::modelReset, this, [this] { clearBoth(); });
}

void ListMarker::mark()
{
    auto [marks1, marks2] = ListDifferences::mark({m_model1->entries(), m_model1->source().names()},
                                                  {m_model2->entries(), m_model2->source().names()});
    m_model1->setMarks(std::move(marks1), m_model2->entries(), 1);
    m_model2->setMarks(std::move(marks2), m_model1->entries(), 2);
}

void ListMarker::clearBoth()
{
    m_model1->clearMarks();
    m_model2->clearMarks();
}

bool ListMarker::goToMarkedRow(QTableView *list, bool forward)
{
    const auto *model = static_cast<const EntryListModel *>(list->model());
    const QModelIndex current = list->currentIndex();
    const int from = current.isValid() ? current.row() : (forward ? -1 : model->rowCount());
    const int row = model->markedRow(from, forward);
    if (row < 0)
        return false;
    const QModelIndex target = model->index(row, 0);
    list->setCurrentIndex(target);
    list->scrollTo(target);
    return true;
}

} // namespace velmora::folderlens
