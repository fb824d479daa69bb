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
    // The amount text is read where it lies in the operation text, without a copy.
    const std::optional<double> amount =
        parseNumber(QString::fromRawData(operation.constData() + 2, operation.size() - 2));
    if (!amount)
        return std::nullopt;
    return operation.at(0) == u'+' ? *amount : -*amount;
}

OperationRow enteredRow(const QString &date, const QString &description, const QString &sign, double amount)
{
    QString operation;
    operation.reserve(sign.size() + 24); // the sign and any amount's text, in one allocation
    operation += sign;
    appendNumberText(operation, roundHalfEven2(amount));
    return {date, description.isEmpty() ? QStringLiteral("Aucune") : description, std::move(operation),
            QString()};
}

AccountBook::AccountBook(QObject *parent) : QAbstractTableModel(parent) {}

void AccountBook::clear()
{
    beginResetModel();
    m_rows.clear();
    m_pendingBalances.clear();
    m_ordered = true;
    dropValues();
    endResetModel();
}

void AccountBook::replaceRows(std::vector<OperationRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_pendingBalances.clear();
    m_ordered = m_rows.size() < 2;
    dropValues();
    endResetModel();
}

namespace {

// The stored order of the rows in ascending order of their days, rows of one day in stored order.
// Days that lie close together are counted out in one pass; others are merge sorted.
std::vector<std::size_t> stableOrderByDay(const std::vector<qint64> &days)
{
    std::vector<std::size_t> order(days.size());
    if (days.empty())
        return order;
    const auto [low, high] = std::minmax_element(days.begin(), days.end());
    const qint64 first = *low;
    const quint64 span = quint64(*high - first) + 1;
    if (span <= 4 * quint64(days.size()) + 4096) {
        std::vector<std::size_t> start(std::size_t(span) + 1, 0);
        for (const qint64 day : days)
            ++start[std::size_t(day - first) + 1];
        for (std::size_t k = 1; k < start.size(); ++k)
            start[k] += start[k - 1];
        for (std::size_t i = 0; i < days.size(); ++i)
            order[start[std::size_t(days[i] - first)]++] = i;
        return order;
    }
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return days[a] < days[b]; });
    return order;
}

// The balance after previous and amount, and its text; the value the next row starts from is the
// text read back (the value itself while it is written exactly). A sum beyond the double range has
// no number text: the row keeps the text it had.
std::optional<double> nextBalance(double previous, double amount, QString &text)
{
    const double balance = roundHalfEven2(previous + amount);
    if (!std::isfinite(balance))
        return std::nullopt;
    text.resize(0); // the row's former balance text is written over, in its own storage
    appendNumberText(text, balance);
    if (std::fabs(balance) < ExactlyWrittenBelow)
        return balance;
    return parseNumber(text);
}

// nextBalance for a row whose text may wait: a balance that is written exactly is kept as its
// value in pending (the text stays empty); another is written now, as it is read back.
std::optional<double> nextPendingBalance(double previous, double amount, QString &text, double &pending)
{
    const double balance = roundHalfEven2(previous + amount);
    if (!std::isfinite(balance))
        return std::nullopt;
    if (std::fabs(balance) < ExactlyWrittenBelow) {
        pending = balance;
        return balance;
    }
    pending = std::nan(""); // the text is written now and stands
    return nextBalance(previous, amount, text);
}

} // namespace

void AccountBook::writeBalance(std::size_t index) const
{
    Q_ASSERT(m_pendingBalances.size() == m_rows.size());
    const double value = m_pendingBalances[index];
    if (std::isnan(value))
        return;
    if (!(m_pendingLocale == QLocale())) {
        writeBalances(); // the texts of another locale than today's default, all in one batch
        return;
    }
    // The rows are the book's own; only a text that stood for its value is filled in.
    QString &text = const_cast<QString &>(m_rows[index].balance);
    text.resize(0);
    appendNumberText(text, value);
    m_pendingBalances[index] = std::nan("");
}

void AccountBook::writeBalances() const
{
    if (m_pendingBalances.empty())
        return;
    Q_ASSERT(m_pendingBalances.size() == m_rows.size());
    const RegionalBatch batch(m_pendingLocale);
    for (std::size_t i = 0; i < m_pendingBalances.size(); ++i) {
        const double value = m_pendingBalances[i];
        if (std::isnan(value))
            continue;
        QString &text = const_cast<QString &>(m_rows[i].balance);
        text.resize(0);
        appendNumberText(text, value);
    }
    m_pendingBalances.clear();
}

void AccountBook::preparePending()
{
    // Values computed under other settings than today's are written in theirs first: the values
    // waiting are always of one locale.
    if (!m_pendingBalances.empty() && !(m_pendingLocale == QLocale()))
        writeBalances();
    if (m_pendingBalances.empty())
        m_pendingBalances.assign(m_rows.size(), std::nan(""));
    m_pendingLocale = QLocale();
}

void AccountBook::reorder(const std::vector<std::size_t> &order)
{
    writeBalances();
    bool moved = false;
    for (std::size_t i = 0; i < order.size() && !moved; ++i)
        moved = order[i] != i;
    if (!moved)
        return;
    beginResetModel();
    // In place, cycle by cycle: row j takes the row that stood at order[j]. The rows are taken in an
    // order unrelated to where they lie: the next row of a cycle is asked for while this one moves,
    // so that memory fetches overlap a little instead of following one another.
    std::vector<bool> placed(m_rows.size(), false);
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == start)
            continue;
        OperationRow first = std::move(m_rows[start]);
        std::size_t j = start;
        while (order[j] != start) {
            const std::size_t from = order[j];
            __builtin_prefetch(&m_rows[order[from]]);
            m_rows[j] = std::move(m_rows[from]);
            placed[j] = true;
            j = from;
        }
        m_rows[j] = std::move(first);
        placed[j] = true;
    }
    dropValues();
    endResetModel();
}

void AccountBook::convertValues() const
{
    const RegionalBatch batch;
    m_days.clear();
    m_amounts.clear();
    m_days.reserve(m_rows.size());
    m_amounts.reserve(m_rows.size());
    for (const OperationRow &row : m_rows) {
        m_days.push_back(dayOf(row.date).value_or(Unconverted));
        m_amounts.push_back(signedAmount(row.operation).value_or(std::nan("")));
    }
    m_valuesKept = true;
    m_valuesLocale = QLocale();
}

void AccountBook::keepValues(std::vector<qint64> days, std::vector<double> amounts)
{
    Q_ASSERT(days.size() == m_rows.size() && amounts.size() == m_rows.size());
    m_days = std::move(days);
    m_amounts = std::move(amounts);
    m_valuesKept = true;
    m_valuesLocale = QLocale();
}

const std::vector<qint64> &AccountBook::days() const
{
    if (!valuesKept())
        convertValues();
    return m_days;
}

const std::vector<double> &AccountBook::amounts() const
{
    if (!valuesKept())
        convertValues();
    return m_amounts;
}

bool AccountBook::sortByDate()
{
    writeBalances();
    const RegionalBatch batch;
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
    reorder(stableOrderByDay(days));
    m_ordered = converted;
    return converted;
}

bool AccountBook::sortAndBalance(const std::vector<QStringView> &storedBalances)
{
    writeBalances();
    const RegionalBatch batch;
    const std::size_t n = m_rows.size();
    const bool stored = storedBalances.size() == n;
    std::vector<qint64> days;
    days.reserve(n);
    for (const OperationRow &row : m_rows) {
        const std::optional<qint64> day = dayOf(row.date);
        if (!day) {
            for (std::size_t i = 0; stored && i < n; ++i)
                m_rows[i].balance = storedBalances[i].toString();
            return sortByDate();
        }
        days.push_back(*day);
    }
    std::vector<std::optional<double>> amounts;
    amounts.reserve(n);
    for (const OperationRow &row : m_rows)
        amounts.push_back(signedAmount(row.operation));
    const std::vector<std::size_t> order = stableOrderByDay(days);

    // The days and amounts in date order, read in that order from here on.
    std::vector<qint64> sortedDays(n);
    std::vector<double> sortedAmounts(n);
    for (std::size_t r = 0; r < n; ++r) {
        sortedDays[r] = days[order[r]];
        sortedAmounts[r] = amounts[order[r]].value_or(std::nan(""));
    }
    // The balances of rows up to the first amount that does not convert are computed anew; the
    // other rows take their stored balances now, while the rows are still in stored order.
    std::size_t balanced = 0;
    while (balanced < n && !std::isnan(sortedAmounts[balanced]))
        ++balanced;
    if (stored && balanced < n) {
        std::vector<bool> replaced(n, false);
        for (std::size_t r = 0; r < balanced; ++r)
            replaced[order[r]] = true;
        for (std::size_t i = 0; i < n; ++i)
            if (!replaced[i])
                m_rows[i].balance = storedBalances[i].toString();
    }

    reorder(order);
    m_ordered = true;
    keepValues(std::move(sortedDays), std::move(sortedAmounts));
    const std::vector<double> &rowAmounts = m_amounts;
    bool complete = balanced == n;
    double previous = 0;
    std::vector<double> pending(n, std::nan(""));
    for (std::size_t r = 0; r < balanced; ++r) {
        const std::optional<double> next = nextPendingBalance(previous, rowAmounts[r], m_rows[r].balance, pending[r]);
        if (!next) {
            // A balance beyond the double range: the rows after it keep their stored balances, and
            // so does this row when its sum itself overflowed (its text was never written).
            complete = false;
            const std::size_t keptFrom = m_rows[r].balance.isEmpty() ? r : r + 1;
            for (std::size_t later = keptFrom; stored && later < balanced; ++later)
                m_rows[later].balance = storedBalances[order[later]].toString();
            break;
        }
        previous = *next;
    }
    m_pendingBalances = std::move(pending);
    m_pendingLocale = QLocale();
    if (balanced > 0)
        emit dataChanged(index(0, BalanceColumn), index(int(balanced) - 1, BalanceColumn), {Qt::DisplayRole});
    return complete;
}

bool AccountBook::recomputeBalances(int from)
{
    const RegionalBatch batch;
    if (from < 0)
        from = 0;
    if (from >= count())
        return true;
    preparePending();
    double previous = 0;
    if (from > 0) {
        const double waiting = m_pendingBalances[std::size_t(from - 1)];
        const std::optional<double> before =
            std::isnan(waiting) ? parseNumber(m_rows[std::size_t(from - 1)].balance) : waiting;
        if (!before)
            return false;
        previous = *before;
    }
    bool converted = true;
    int last = from - 1;
    const std::vector<double> &rowAmounts = amounts();
    for (int r = from; r < count(); ++r) {
        OperationRow &row = m_rows[std::size_t(r)];
        const double amount = rowAmounts[std::size_t(r)];
        if (std::isnan(amount)) {
            converted = false;
            break;
        }
        const std::optional<double> next =
            nextPendingBalance(previous, amount, row.balance, m_pendingBalances[std::size_t(r)]);
        last = r;
        if (!next) {
            converted = false;
            break;
        }
        previous = *next;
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
        const auto later =
            std::upper_bound(m_rows.begin(), m_rows.end(), newDay, [](qint64 d, const OperationRow &row) {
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
    const bool kept = valuesKept();
    beginInsertRows({}, position, position);
    m_rows.insert(m_rows.begin() + position, OperationRow{date, description, operation, QString()});
    if (!m_pendingBalances.empty())
        m_pendingBalances.insert(m_pendingBalances.begin() + position, std::nan(""));
    if (kept) {
        m_days.insert(m_days.begin() + position, dayOf(date).value_or(Unconverted));
        m_amounts.insert(m_amounts.begin() + position, signedAmount(operation).value_or(std::nan("")));
    } else {
        dropValues();
    }
    endInsertRows();
    (void)recomputeBalances(position); // a damaged row further down stops the balances there
    return position;
}

std::vector<int> AccountBook::insertOperations(const std::vector<OperationRow> &rows,
                                               const std::vector<qint64> &days, const std::vector<double> &newAmounts)
{
    const RegionalBatch batch;
    std::vector<int> positions;
    if (rows.empty())
        return positions;
    std::vector<qint64> newDays = days;
    if (newDays.size() != rows.size()) {
        newDays.clear();
        newDays.reserve(rows.size());
        for (const OperationRow &row : rows)
            newDays.push_back(dayOf(row.date).value_or(0));
    }
    const std::vector<qint64> &oldDays = this->days();
    const bool oldConverted =
        m_ordered && std::find(oldDays.begin(), oldDays.end(), Unconverted) == oldDays.end();
    if (!oldConverted) {
        // Rows left out of order by a damaged file: one at a time, as the dialogs would.
        for (const OperationRow &row : rows)
            positions.push_back(insertOperation(row.date, row.description, row.operation));
        // A later row inserted at or above an earlier one moves it down.
        for (std::size_t i = 0; i < positions.size(); ++i)
            for (std::size_t j = i + 1; j < positions.size(); ++j)
                if (positions[j] <= positions[i])
                    ++positions[i];
        return positions;
    }

    // The new rows in date order (stable), merged after the rows already there on equal dates.
    // The days and amounts of the rows are merged alongside them.
    const std::vector<std::size_t> order = stableOrderByDay(newDays);
    const std::vector<double> &oldAmounts = amounts();
    const std::size_t total = m_rows.size() + rows.size();
    std::vector<OperationRow> merged;
    std::vector<qint64> mergedDays;
    std::vector<double> mergedAmounts;
    std::vector<double> mergedPending;
    const bool pending = !m_pendingBalances.empty();
    merged.reserve(total);
    mergedDays.reserve(total);
    mergedAmounts.reserve(total);
    if (pending)
        mergedPending.reserve(total);
    positions.assign(rows.size(), 0);
    std::size_t old = 0;
    int first = -1;
    const auto takeOld = [&] {
        mergedDays.push_back(oldDays[old]);
        mergedAmounts.push_back(oldAmounts[old]);
        if (pending)
            mergedPending.push_back(m_pendingBalances[old]);
        merged.push_back(std::move(m_rows[old++]));
    };
    for (const std::size_t k : order) {
        while (old < m_rows.size() && oldDays[old] <= newDays[k])
            takeOld();
        if (first < 0)
            first = int(merged.size());
        positions[k] = int(merged.size());
        mergedDays.push_back(days.size() == rows.size() ? days[k] : dayOf(rows[k].date).value_or(Unconverted));
        mergedAmounts.push_back(newAmounts.size() == rows.size()
                                    ? newAmounts[k]
                                    : signedAmount(rows[k].operation).value_or(std::nan("")));
        if (pending)
            mergedPending.push_back(std::nan(""));
        merged.push_back(OperationRow{rows[k].date, rows[k].description, rows[k].operation, QString()});
    }
    while (old < m_rows.size())
        takeOld();
    beginResetModel();
    m_rows = std::move(merged);
    if (pending)
        m_pendingBalances = std::move(mergedPending);
    keepValues(std::move(mergedDays), std::move(mergedAmounts));
    endResetModel();
    (void)recomputeBalances(first); // a damaged row further down stops the balances there
    return positions;
}

void AccountBook::deleteOperation(int index)
{
    if (index < 0 || index >= count())
        return;
    const bool kept = valuesKept();
    beginRemoveRows({}, index, index);
    m_rows.erase(m_rows.begin() + index);
    if (!m_pendingBalances.empty())
        m_pendingBalances.erase(m_pendingBalances.begin() + index);
    if (kept) {
        m_days.erase(m_days.begin() + index);
        m_amounts.erase(m_amounts.begin() + index);
    } else {
        dropValues();
    }
    endRemoveRows();
    (void)recomputeBalances(index);
}

void AccountBook::deleteOperations(std::vector<int> indices)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    while (!indices.empty() && indices.back() >= count())
        indices.pop_back();
    while (!indices.empty() && indices.front() < 0)
        indices.erase(indices.begin());
    if (indices.empty())
        return;
    if (indices.size() == 1) {
        deleteOperation(indices.front());
        return;
    }
    const bool kept = valuesKept();
    std::vector<bool> gone(m_rows.size(), false);
    for (const int i : indices)
        gone[std::size_t(i)] = true;
    const auto compact = [&](auto &values) {
        std::size_t to = 0;
        for (std::size_t from = 0; from < values.size(); ++from)
            if (!gone[from])
                values[to++] = std::move(values[from]);
        values.resize(to);
    };
    beginResetModel();
    compact(m_rows);
    if (!m_pendingBalances.empty())
        compact(m_pendingBalances);
    if (kept) {
        compact(m_days);
        compact(m_amounts);
    } else {
        dropValues();
    }
    endResetModel();
    (void)recomputeBalances(indices.front());
}

void AccountBook::restoreOperation(int index, const OperationRow &row)
{
    index = std::clamp(index, 0, count());
    const bool kept = valuesKept();
    beginInsertRows({}, index, index);
    m_rows.insert(m_rows.begin() + index, OperationRow{row.date, row.description, row.operation, row.balance});
    if (!m_pendingBalances.empty())
        m_pendingBalances.insert(m_pendingBalances.begin() + index, std::nan(""));
    if (kept) {
        m_days.insert(m_days.begin() + index, dayOf(row.date).value_or(Unconverted));
        m_amounts.insert(m_amounts.begin() + index, signedAmount(row.operation).value_or(std::nan("")));
    } else {
        dropValues();
    }
    endInsertRows();
    // The balances from it on are what they were before it was taken out, unless a row below it
    // stops the computation (a damaged book): then the row keeps the balance it had.
    (void)recomputeBalances(index);
}

void AccountBook::restoreRows(std::vector<OperationRow> rows, bool ordered)
{
    replaceRows(std::move(rows));
    m_ordered = ordered;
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
