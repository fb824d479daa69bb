#pragma once
// The marks of FolderLens's two lists, on the window's side: once "&Comparer" has given its
// verdict, mark() matches both lists by name (ListDifferences) and marks their rows; the marks
// go as soon as either list is emptied or built again. In a focused list, F8 selects the next
// marked row and Maj+F8 the previous one.
//
// Once marked, the lists' context menu (right click or the menu key) offers "Comparer le contenu":
// every pair of matched files of the same size is compared byte by byte (ContentComparison) on a
// thread of its own, the progress bars of both sides showing the bytes done, and each pair's row
// marked as it is done. "Arrêter" in that menu, or Échap, stops it; the pairs done keep their marks.
// While it runs, onBusy(true) lets the window refuse to close and to rebuild a list.
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QProgressBar;
class QTableView;
class QTimer;

namespace velmora::folderlens {

class ContentComparison;
class EntryListModel;

class ListMarker : public QObject
{
public:
    ListMarker(QTableView *list1, EntryListModel *model1, QTableView *list2, EntryListModel *model2,
               QObject *parent = nullptr);

    ~ListMarker() override;

    void mark();

    void setProgressBars(QProgressBar *bar1, QProgressBar *bar2);
    // Called with true when a content comparison starts, false when it has ended.
    std::function<void(bool)> onBusy;

    // The context menu's commands.
    [[nodiscard]] QAction *compareContentsAction() const { return m_compareContents; }
    [[nodiscard]] QAction *stopAction() const { return m_stop; }
    [[nodiscard]] bool comparing() const { return m_comparison != nullptr; }
    // The pairs a content comparison would read now.
    [[nodiscard]] int pairsToCompare() const;
    void compareContents();
    void stopComparison();
    // Reads what the comparison found so far (the window does it on a timer).
    void collect();
    // Tests hold the comparison's thread here (see ContentComparison::beforePair).
    std::function<void(qsizetype)> beforePair;
    // Selects the next (or previous) marked row of a list; false when there is none.
    static bool goToMarkedRow(QTableView *list, bool forward);

private:
    void clearBoth();
    void updateActions();
    void showMenu(QTableView *list, const QPoint &position);

    EntryListModel *m_model1;
    EntryListModel *m_model2;
    QProgressBar *m_bar1 = nullptr;
    QProgressBar *m_bar2 = nullptr;
    QAction *m_compareContents = nullptr;
    QAction *m_stop = nullptr;
    QTimer *m_poll = nullptr;
    std::unique_ptr<ContentComparison> m_comparison;
};

} // namespace velmora::folderlens
