#pragma once
// The entries a side's list view shows, in three columns: "Nom", "Taille (en octets)", "Date de
// modification". Rows are added in batches, each announced once, so that a view (and a screen
// reader following it) hears of a few large insertions rather than of thousands of rows one by one.
//
// Once "&Comparer" has matched both lists, each row may carry a mark (EntryMark): its words are
// added to the name's tooltip and accessible text, and MarkRole gives its kinds to the view that
// draws the sign. A list emptied or built again loses its marks.
#include "EntryMark.h"
#include "FolderEntry.h"
#include "FolderListing.h"

#include <QAbstractTableModel>
#include <QList>

namespace velmora::folderlens {

class EntryListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The kinds of a row's mark (EntryMark::Kind bits, 0 for none), on every column.
    static constexpr int MarkRole = Qt::UserRole + 1;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

    void append(QList<FolderEntry> &&entries);
    void clear();

    // The listing the rows were read from, row for row (the raw names reach the files).
    void setSource(const FolderListing &listing) { m_source = listing; }
    [[nodiscard]] const FolderListing &source() const { return m_source; }

    // Marks every row; `other` is the other side's list, which the words of a mark quote, and
    // `side` this list's side (1 or 2).
    void setMarks(QList<EntryMark> marks, const QList<FolderEntry> &other, int side);
    // Replaces one row's mark (a content comparison's outcome).
    void setMark(int row, const EntryMark &mark);
    void clearMarks();
    [[nodiscard]] const QList<EntryMark> &marks() const { return m_marks; }
    [[nodiscard]] EntryMark mark(int row) const { return row >= 0 && row < m_marks.size() ? m_marks.at(row) : EntryMark{}; }
    // The words of a row's mark; empty for a row without one.
    [[nodiscard]] QString markText(int row) const;
    // The next marked row after `row` (forward) or before it; -1 when there is none. From -1
    // forward, the first marked row; from rowCount() backward, the last.
    [[nodiscard]] int markedRow(int row, bool forward) const;

    [[nodiscard]] const QList<FolderEntry> &entries() const { return m_entries; }

private:
    QList<FolderEntry> m_entries;
    FolderListing m_source;
    QList<EntryMark> m_marks;
    QList<FolderEntry> m_other;
    int m_side = 1;
};

} // namespace velmora::folderlens
