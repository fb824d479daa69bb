#include "EntryListModel.h"

namespace velmora::folderlens {

int EntryListModel::rowCount(const QModelIndex &parent) const
{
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
    // A name its column cuts shows whole in its tooltip.
    if (role == Qt::ToolTipRole && index.column() == 0)
        return entry.name;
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
    beginInsertRows({}, first, first + int(entries.size()) - 1);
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
    endResetModel();
}

} // namespace velmora::folderlens
