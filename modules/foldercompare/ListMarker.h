#pragma once
// The marks of FolderLens's two lists, on the window's side: once "&Comparer" has given its
// verdict, mark() matches both lists by name (ListDifferences) and marks their rows; the marks
// go as soon as either list is emptied or built again. In a focused list, F8 selects the next
// marked row and Maj+F8 the previous one.
#include <QObject>

class QTableView;

namespace velmora::folderlens {

class EntryListModel;

class ListMarker : public QObject
{
public:
    ListMarker(QTableView *list1, EntryListModel *model1, QTableView *list2, EntryListModel *model2,
               QObject *parent = nullptr);

    void mark();
    // Selects the next (or previous) marked row of a list; false when there is none.
    static bool goToMarkedRow(QTableView *list, bool forward);

private:
    void clearBoth();

    EntryListModel *m_model1;
    EntryListModel *m_model2;
};

} // namespace velmora::folderlens
