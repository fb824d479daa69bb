/*
 * A Qt table model over the points of the balance line. setPoints replaces them through a full
 * model reset. data builds the date or balance text only when a view asks for it, using the
 * regional text functions.
 */
#include "BalancePointsModel.h"

#include "RegionalText.h"

namespace velmora::accountbook {

void BalancePointsModel::setPoints(std::vector<BalancePoint> points)
{
    // Unchanged points skip the reset, so redrawing the same line leaves attached views untouched.
    if (points == m_points)
        return;
    beginResetModel();
    m_points = std::move(points);
    endResetModel();
}

int BalancePointsModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_points.size());
}

int BalancePointsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BalancePointsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const BalancePoint &point = m_points[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Any column other than DateColumn gets the balance text.
        return index.column() == DateColumn ? shortDateText(point.date) : numberText(point.balance);
    case Qt::TextAlignmentRole:
        return index.column() == BalanceColumn ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                               : QVariant();
    default:
        return {};
    }
}

QVariant BalancePointsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DateColumn:
        return QStringLiteral("Date");
    case BalanceColumn:
        return QStringLiteral("Solde en fin de journée");
    default:
        return {};
    }
}

} // namespace velmora::accountbook
