#include "AccountBook.h"

#include "RegionalText.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velmora::accountbook {

namespace {

// parseNumber(numberText(x)) gives x back for any whole number of hundredths of fewer than 15
// digits: such a balance is carried to the next row as computed instead of being read again.
constexpr double ExactlyWrittenBelow = 1e12;

std::optional<qint64> dayOf(const QString &dateText)
{
    const std::optional<QDate> date = parseDate(dateText);
    if (!date)
        return std::nullopt;
    return date->toJulianDay();
}

} // namespace

std::optional<double> signedAmount(const QString &operation)
{
    if (operation.size() < 2)
        return std::nullopt;
    const std::optional<double> amount = parseNumber(operation.mid(2));
    if (!amount)
        return std::nullopt;
    return operation.at(0) == u'+' ? *amount : -*amount;
}

AccountBook::AccountBook(QObject *parent) : QAbstractTableModel(parent)
{
}

void AccountBook::clear()
{
    beginResetModel();
    m_rows.clear();
    m_ordered = true;
    endResetModel();
}

void AccountBook::replaceRows(std::vector<OperationRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_ordered = m_rows.size() < 2;
    endResetModel();
}

bool AccountBook::sortByDate()
{
    std::vector<qint64> days;
    days.reserve(m_rows.size());
    bool converted = true;
    for (const OperationRow &row : m_rows) {
        const std::optional<qint64> day = dayOf(row.date);
        if (!day) {
            converted = false;
            break;
        }
        days.push_back(*day);
    }
    // The rows before the first date that does not convert are put in order.
    std::vector<std::size_t> order(days.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return days[a] < days[b]; });
    bool moved = false;
    for (std::size_t i = 0; i < order.size() && !moved; ++i)
        moved = order[i] != i;
    if (moved) {
        beginResetModel();
        std::vector<OperationRow> sorted;
        sorted.reserve(m_rows.size());
        for (std::size_t index : order)
            sorted.push_back(std::move(m_rows[index]));
        for (std::size_t i = order.size(); i < m_rows.size(); ++i)
            sorted.push_back(std::move(m_rows[i]));
        m_rows = std::move(sorted);
        endResetModel();
    }
    m_ordered = converted;
    return converted;
}

bool AccountBook::recomputeBalances(int from)
{
    if (from < 0)
        from = 0;
    if (from >= count())
        return true;
    double previous = 0;
    if (from > 0) {
        const std::optional<double> before = parseNumber(m_rows[std::size_t(from - 1)].balance);
        if (!before)
            return false;
        previous = *before;
    }
    bool converted = true;
    int last = from - 1;
    for (int r = from; r < count(); ++r) {
        OperationRow &row = m_rows[std::size_t(r)];
        const std::optional<double> amount = signedAmount(row.operation);
        if (!amount) {
            converted = false;
            break;
        }
        const double balance = roundHalfEven2(previous + *amount);
        row.balance = numberText(balance);
        last = r;
        if (std::fabs(balance) < ExactlyWrittenBelow) {
            previous = balance;
        } else {
            const std::optional<double> written = parseNumber(row.balance);
            if (!written) {
                converted = false;
                break;
            }
            previous = *written;
        }
    }
    if (last >= from)
        emit dataChanged(index(from, BalanceColumn), index(last, BalanceColumn), {Qt::DisplayRole});
    return converted;
}

int AccountBook::insertionPosition(const QString &date) const
{
    const std::optional<qint64> day = dayOf(date);
    const qint64 newDay = day.value_or(0);
    if (m_ordered) {
        // Rows in date order: the first later row by bisection.
        const auto later = std::upper_bound(m_rows.begin(), m_rows.end(), newDay,
                                            [](qint64 d, const OperationRow &row) {
                                                const std::optional<qint64> rowDay = dayOf(row.date);
                                                return rowDay && d < *rowDay;
                                            });
        return int(later - m_rows.begin());
    }
    // Rows left out of order by a damaged file: the first later row counted from the top; rows whose
    // date does not convert are passed over.
    for (int r = 0; r < count(); ++r) {
        const std::optional<qint64> rowDay = dayOf(m_rows[std::size_t(r)].date);
        if (rowDay && *rowDay > newDay)
            return r;
    }
    return count();
}

int AccountBook::insertOperation(const QString &date, const QString &description, const QString &operation)
{
    const int position = insertionPosition(date);
    beginInsertRows({}, position, position);
    m_rows.insert(m_rows.begin() + position, OperationRow{date, description, operation, QString()});
    endInsertRows();
    (void)recomputeBalances(position); // a damaged row further down stops the balances there
    return position;
}

void AccountBook::deleteOperation(int index)
{
    if (index < 0 || index >= count())
        return;
    beginRemoveRows({}, index, index);
    m_rows.erase(m_rows.begin() + index);
    endRemoveRows();
    (void)recomputeBalances(index);
}

int AccountBook::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int AccountBook::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AccountBook::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count())
        return {};
    const OperationRow &r = row(index.row());
    switch (index.column()) {
    case DateColumn:
        return r.date;
    case DescriptionColumn:
        return r.description;
    case OperationColumn:
        return r.operation;
    case BalanceColumn:
        return r.balance;
    default:
        return {};
    }
}

QVariant AccountBook::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DateColumn:
        return QStringLiteral("Date");
    case DescriptionColumn:
        return QStringLiteral("Description");
    case OperationColumn:
        return QStringLiteral("Opération");
    case BalanceColumn:
        return QStringLiteral("Solde");
    default:
        return {};
    }
}

Qt::ItemFlags AccountBook::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace velmora::accountbook
