/*
 * Serves one side's entries to a flat three-column table and lays each row's EntryMark over them.
 * MarkRole, the tooltips and the accessible texts read m_marks, whose words
 * ListDifferences::describe builds from the mark and from the matched entry in m_other. Rows are
 * added only by append(), one insertion per batch. clear() drops the rows, the source listing and
 * the marks together. m_marks can be shorter than the rows, so every lookup checks its bounds.
 */
#include "EntryListModel.h"

#include "ListDifferences.h"

namespace velmora::folderlens {

int EntryListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no rows, which keeps the model a flat table.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int EntryListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const FolderEntry &entry = m_entries.at(index.row());
    // Rows past the end of m_marks, such as rows appended after marking, read as unmarked (0).
    if (role == MarkRole)
        return index.row() < m_marks.size() ? int(m_marks.at(index.row()).kinds) : 0;
    // A name its column cuts shows whole in its tooltip, above the words of its mark.
    if (role == Qt::ToolTipRole) {
        const QString words = markText(index.row());
        // On the name column, the tooltip is the name with the words on the next line. On the
        // other columns it is the words alone, or nothing for an unmarked row.
        if (index.column() == 0)
            return words.isEmpty() ? entry.name : entry.name + u'\n' + words;
        return words.isEmpty() ? QVariant() : QVariant(words);
    }
    if (role == Qt::AccessibleTextRole && index.column() == 0) {
        const QString words = markText(index.row());
        // Example: a marked "a.txt" reads as "a.txt (" plus its words plus ")".
        return words.isEmpty() ? entry.name : entry.name + QStringLiteral(" (") + words + u')';
    }
    // The accessible text of the size and date columns falls through to the displayed values.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case 0:
        return entry.name;
    case 1:
        return entry.size;
    case 2:
        return entry.date;
    }
    return {};
}

QVariant EntryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The tooltip gives a caption that its narrow column cuts.
    if (orientation != Qt::Horizontal ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole))
        return {};
    switch (section) {
    case 0:
        return QStringLiteral("Nom");
    case 1:
        return QStringLiteral("Taille (en octets)");
    case 2:
        return QStringLiteral("Date de modification");
    }
    return {};
}

void EntryListModel::append(QList<FolderEntry> &&entries)
{
    if (entries.isEmpty())
        return;
    const int first = int(m_entries.size());
    // Example: with 10 rows and a batch of 5, rows 10 to 14 are announced.
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    // An empty model takes over the whole list rather than appending its items one by one.
    if (m_entries.isEmpty())
        m_entries = std::move(entries);
    else
        m_entries.append(std::move(entries));
    endInsertRows();
    // QList's append leaves the moved-from items in place: the caller gets an empty list back.
    entries.clear(); // NOLINT(bugprone-use-after-move): emptied on purpose
}

void EntryListModel::clear()
{
    beginResetModel();
    m_entries.clear();
    // The source listing goes too, so a cleared model holds nothing of the former folder.
    m_source = {};
    m_marks.clear();
    m_other.clear();
    endResetModel();
}

void EntryListModel::setMarks(QList<EntryMark> marks, const QList<FolderEntry> &other, int side)
{
    // Marks are padded with unmarked entries, or cut, so there is exactly one per row.
    marks.resize(m_entries.size());
    m_marks = std::move(marks);
    // The other side's entries are kept so that a mark's other index can be looked up when its
    // words are built.
    m_other = other;
    m_side = side;
    if (!m_entries.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 2));
}

void EntryListModel::setMark(int row, const EntryMark &mark)
{
    if (row < 0 || row >= m_entries.size())
        return;
    // This covers a row marked before any setMarks() call.
    if (m_marks.size() != m_entries.size())
        m_marks.resize(m_entries.size());
    m_marks[row] = mark;
    emit dataChanged(index(row, 0), index(row, 2));
}

void EntryListModel::clearMarks()
{
    if (m_marks.isEmpty())
        return;
    m_marks.clear();
    m_other.clear();
    if (!m_entries.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 2));
}

QString EntryListModel::markText(int row) const
{
    if (row < 0 || row >= m_marks.size() || !m_marks.at(row).marked())
        return {};
    const EntryMark &m = m_marks.at(row);
    // An index outside the other list passes nullptr, and describe() then has no matched entry to
    // quote.
    const FolderEntry *other = m.other >= 0 && m.other < m_other.size() ? &m_other.at(m.other) : nullptr;
    return ListDifferences::describe(m, other, m_side);
}

int EntryListModel::markedRow(int row, bool forward) const
{
    const int n = int(m_marks.size());
    if (forward) {
        // Any negative row starts the forward search at row 0.
        for (int r = qMax(row + 1, 0); r < n; ++r)
            if (m_marks.at(r).marked())
                return r;
    } else {
        // Example: with 5 marks, a row of 5 or more starts the backward search at row 4.
        for (int r = qMin(row - 1, n - 1); r >= 0; --r)
            if (m_marks.at(r).marked())
                return r;
    }
    return -1;
}

} // namespace velmora::folderlens
