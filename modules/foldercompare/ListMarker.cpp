/*
 * Ties the marks of the two lists to the window: mark() fills both models from ListDifferences,
 * compareContents starts a ContentComparison on the matched rows of equal size, and the poll timer
 * calls collect, which copies each outcome into both rows' marks and moves the progress bars until
 * the comparison ends. A reset of either model clears both lists' marks and drops a running
 * comparison; updateActions keeps the commands' enabled state in step with comparing() and
 * pairsToCompare().
 */
#include "ListMarker.h"

#include "ContentComparison.h"
#include "EntryListModel.h"
#include "ListDifferences.h"
#include "MarkedNameDelegate.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProgressBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

namespace velmora::folderlens {

ListMarker::ListMarker(QTableView *list1, EntryListModel *model1, QTableView *list2, EntryListModel *model2,
                       QObject *parent)
    : QObject(parent), m_model1(model1), m_model2(model2)
{
    for (QTableView *list : {list1, list2}) {
        list->setItemDelegate(new MarkedNameDelegate(list));
        for (const bool forward : {true, false}) {
            // WidgetWithChildrenShortcut lets only the list holding the focus answer F8, so each
            // list steps through its own marks, beeping when none is left that way.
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

    m_compareContents = new QAction(QStringLiteral("Comparer le &contenu"), this);
    m_stop = new QAction(QStringLiteral("&Arrêter"), this);
    m_stop->setShortcut(QKeySequence(Qt::Key_Escape));
    // The window context, with the action added to the window below, makes Échap work wherever the
    // focus is in it.
    m_stop->setShortcutContext(Qt::WindowShortcut);
    // The window hears Échap while a comparison runs.
    list1->window()->addAction(m_stop);
    connect(m_compareContents, &QAction::triggered, this, [this] { compareContents(); });
    connect(m_stop, &QAction::triggered, this, [this] { stopComparison(); });
    for (QTableView *list : {list1, list2}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint &position) { showMenu(list, position); });
    }
    m_poll = new QTimer(this);
    // Every 50 ms collect takes what the comparison thread has produced; the timer runs only from
    // the start of a comparison to its end.
    m_poll->setInterval(50);
    connect(m_poll, &QTimer::timeout, this, [this] { collect(); });
    updateActions();
}

ListMarker::~ListMarker() = default;

void ListMarker::setProgressBars(QProgressBar *bar1, QProgressBar *bar2)
{
    m_bar1 = bar1;
    m_bar2 = bar2;
}

void ListMarker::updateActions()
{
    m_compareContents->setEnabled(!comparing() && pairsToCompare() > 0);
    m_stop->setEnabled(comparing());
}

void ListMarker::showMenu(QTableView *list, const QPoint &position)
{
    updateActions();
    QMenu menu(list);
    menu.addAction(m_compareContents);
    menu.addAction(m_stop);
    menu.exec(list->viewport()->mapToGlobal(position));
}

int ListMarker::pairsToCompare() const
{
    int n = 0;
    const QList<EntryMark> &marks = m_model1->marks();
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const qint32 j = marks.at(i).other;
        // A pair counts when list 1's row has a partner inside list 2 and a non-empty size text
        // equal to its partner's; compareContents applies the same test, so both must change
        // together.
        if (j >= 0 && j < m_model2->entries().size() && !m_model1->entries().at(i).size.isEmpty() &&
            m_model1->entries().at(i).size == m_model2->entries().at(j).size)
            ++n;
    }
    return n;
}

void ListMarker::compareContents()
{
    if (comparing())
        return;
    QList<ContentComparison::Pair> pairs;
    const QList<EntryMark> &marks = m_model1->marks();
    const QList<FolderEntry> &entries1 = m_model1->entries();
    const QList<FolderEntry> &entries2 = m_model2->entries();
    const auto path = [](const EntryListModel *model, qsizetype row) {
        const FolderListing &source = model->source();
        // The path uses the raw bytes the listing gave, or the UTF-8 of the text past the listed
        // names, as ListDifferences matches rows.
        const QByteArray name = row < source.names().size() ? source.names().at(row).raw : model->entries().at(row).name.toUtf8();
        return FolderListing::childPath(source.folder(), name);
    };
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const qint32 j = marks.at(i).other;
        if (j < 0 || j >= entries2.size() || entries1.at(i).size.isEmpty() || entries1.at(i).size != entries2.at(j).size)
            continue;
        pairs.append({int(i), int(j), path(m_model1, i), path(m_model2, j), entries1.at(i).size.toLongLong()});
    }
    if (pairs.isEmpty())
        return;
    m_comparison = std::make_unique<ContentComparison>(std::move(pairs));
    // beforePair is set before start so the thread has it from its first pair.
    m_comparison->beforePair = beforePair;
    if (onBusy)
        onBusy(true);
    for (QProgressBar *bar : {m_bar1, m_bar2})
        if (bar)
            bar->setValue(0);
    updateActions();
    m_comparison->start();
    m_poll->start();
}

void ListMarker::stopComparison()
{
    // Only asks the comparison to stop; collect sees it finish on a later tick and does the
    // clean-up and onBusy(false).
    if (m_comparison)
        m_comparison->stop();
}

void ListMarker::collect()
{
    if (!m_comparison)
        return;
    // Read before the outcomes are taken, so when it is true every outcome made up to then is
    // taken in this call, before the reset below discards the comparison.
    const bool finished = m_comparison->finished();
    const auto apply = [](EntryListModel *model, int row, const ContentComparison::Outcome &outcome) {
        EntryMark mark = model->mark(row);
        // Only the content kinds are replaced; the name, size and date kinds set by mark() stay.
        mark.kinds &= ~(EntryMark::ContentSame | EntryMark::ContentDiffers | EntryMark::Unreadable);
        mark.kinds |= outcome.kind;
        mark.firstDifference = outcome.firstDifference;
        mark.reason = outcome.reason;
        model->setMark(row, mark);
    };
    for (const ContentComparison::Outcome &outcome : m_comparison->takeOutcomes()) {
        apply(m_model1, outcome.row1, outcome);
        apply(m_model2, outcome.row2, outcome);
    }
    const qint64 total = m_comparison->bytesTotal();
    // Bytes, not pairs, set the percent: 250 of 1000 bytes gives 25; with no bytes to read it is
    // 100.
    const int percent = total > 0 ? int(m_comparison->bytesDone() * 100 / total) : 100;
    for (QProgressBar *bar : {m_bar1, m_bar2})
        if (bar)
            bar->setValue(finished ? 0 : qBound(0, percent, 100));
    if (!finished)
        return;
    m_poll->stop();
    m_comparison.reset();
    updateActions();
    if (onBusy)
        onBusy(false);
}

void ListMarker::mark()
{
    auto [marks1, marks2] = ListDifferences::mark({m_model1->entries(), m_model1->source().names()},
                                                  {m_model2->entries(), m_model2->source().names()});
    m_model1->setMarks(std::move(marks1), m_model2->entries(), 1);
    m_model2->setMarks(std::move(marks2), m_model1->entries(), 2);
    updateActions();
}

void ListMarker::clearBoth()
{
    // The buttons that empty a list are disabled while contents are compared; should a list be
    // emptied all the same, what the comparison finds no longer belongs to its rows.
    if (m_comparison) {
        m_comparison.reset();
        m_poll->stop();
        for (QProgressBar *bar : {m_bar1, m_bar2})
            if (bar)
                bar->setValue(0);
        if (onBusy)
            onBusy(false);
    }
    m_model1->clearMarks();
    m_model2->clearMarks();
    updateActions();
}

bool ListMarker::goToMarkedRow(QTableView *list, bool forward)
{
    const auto *model = static_cast<const EntryListModel *>(list->model());
    const QModelIndex current = list->currentIndex();
    // With no current row the search starts just outside the list, -1 going forward or rowCount
    // going back, so the first or last marked row can be found.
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
