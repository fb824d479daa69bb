#pragma once
// The entries a side's list view shows, in three columns: "Nom", "Taille (en octets)", "Date de
// modification". Rows are added in batches, each announced once, so that a view (and a screen
// reader following it) hears of a few large insertions rather than of thousands of rows one by one.
#include "FolderEntry.h"

#include <QAbstractTableModel>
#include <QList>

namespace velmora::folderlens {

class EntryListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

    void append(QList<FolderEntry> &&entries);
    void clear();

    [[nodiscard]] const QList<FolderEntry> &entries() const { return m_entries; }

private:
    QList<FolderEntry> m_entries;
};

} // namespace velmora::folderlens
