#pragma once
// The points of the balance line as a table, one row per date the line passes through: the date
// and the balance after that date's last operation. It is what a screen reader reads in place of
// the line, so it holds every point, however many the book has; texts are made when asked for.
#include "BalanceHistory.h"

#include <QAbstractTableModel>

namespace velmora::accountbook {

class BalancePointsModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { DateColumn, BalanceColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Takes the points of a new drawing of the line.
    void setPoints(std::vector<BalancePoint> points);
    [[nodiscard]] const std::vector<BalancePoint> &points() const { return m_points; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    std::vector<BalancePoint> m_points;
};

} // namespace velmora::accountbook
