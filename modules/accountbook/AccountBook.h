#pragma once
// The account book: dated operations, each kept as the four texts its list shows (date,
// description, operation, balance), in ascending date order with a running balance.
//
// Every date and figure is converted from its text when it is needed, through the suite's regional
// conversions (parseDate, parseNumber, numberText, roundHalfEven2): the one conversion that the
// entry dialogs check with is the one that sorts, places and balances, so a row that passed a
// check never breaks a later computation. The book is also the model of the window's list, which
// shows its rows in this order; rows are numbered from 0 here.
//
// An operation text is a sign character, a space and the amount ("+ 1500", "- 450,5"): the amount
// counts as a deposit after "+" and as a withdrawal after any other sign. Each balance is the one
// before it plus the signed amount, rounded to two decimals, halves to the even neighbour.
#include <QAbstractTableModel>
#include <QLocale>
#include <QString>

#include <limits>
#include <optional>
#include <vector>

namespace velmora::accountbook {

struct OperationRow
{
    QString date;
    QString description;
    QString operation;
    QString balance;

    friend bool operator==(const OperationRow &, const OperationRow &) = default;
};

// The signed amount of an operation text; nullopt when the text after its first two characters
// does not convert to a number.
[[nodiscard]] std::optional<double> signedAmount(const QString &operation);

inline const QString DepositSign = QStringLiteral("+ ");
inline const QString WithdrawalSign = QStringLiteral("- ");

// The row an entry makes, before the book places and balances it: the date text as given, the
// description ("Aucune" when empty), and the sign followed by the number text of the amount rounded
// to two decimals. The entry dialogs and the statement import both build their rows here.
[[nodiscard]] OperationRow enteredRow(const QString &date, const QString &description, const QString &sign,
                                      double amount);

class AccountBook final : public QAbstractTableModel
{
public:
    enum Column { DateColumn, DescriptionColumn, OperationColumn, BalanceColumn, ColumnCount };

    explicit AccountBook(QObject *parent = nullptr);

    [[nodiscard]] int count() const { return int(m_rows.size()); }
    [[nodiscard]] const OperationRow &row(int index) const
    {
        if (!m_pendingBalances.empty())
            writeBalance(std::size_t(index));
        return m_rows[std::size_t(index)];
    }
    [[nodiscard]] const std::vector<OperationRow> &rows() const
    {
        writeBalances();
        return m_rows;
    }
    // A row's description alone, for the lookups that need no balance.
    [[nodiscard]] const QString &description(int index) const { return m_rows[std::size_t(index)].description; }

    void clear();
    // Replaces every row as it is (the rows of a file being read); no sort, no balance.
    void replaceRows(std::vector<OperationRow> rows);

    // Stable: rows of one date keep their order. false, leaving the rows before it sorted, at the
    // first date that does not convert.
    [[nodiscard]] bool sortByDate();
    // sortByDate() then recomputeBalances(0), with the same results on failure, converting the
    // texts of each row once and in stored order (the rows of a file being read). When stored
    // balances are given (one per row, in stored order), the rows come without balance texts and
    // those whose balance is not recomputed take their stored one.
    [[nodiscard]] bool sortAndBalance(const std::vector<QStringView> &storedBalances = {});
    // Recomputes the balances of rows from..last; false at the first row whose operation text or
    // previous balance does not convert (the rows before it keep their new balances).
    [[nodiscard]] bool recomputeBalances(int from);
    // Inserts before the first row whose date is later than date (after every row of the same
    // date) and balances from there on; returns the new row's number. The date must convert.
    int insertOperation(const QString &date, const QString &description, const QString &operation);
    // Inserts rows (date texts that convert) with exactly the result of insertOperation() called on
    // each in turn: each new row after every row of its date already there, new rows of one date in
    // the order given. Balances once from the first new row, in one model reset; returns the new
    // rows' numbers, in the order given. days and amounts, when given, are the Julian days of the
    // rows' dates and the signed amounts of their operation texts (the caller's own, spared a
    // second conversion; they must be what the texts convert to).
    std::vector<int> insertOperations(const std::vector<OperationRow> &rows, const std::vector<qint64> &days = {},
                                      const std::vector<double> &amounts = {});
    // Removes a row and balances the rows that follow it.
    void deleteOperation(int index);
    // Removes the rows at the given places (any order) and balances once from the first of them.
    void deleteOperations(std::vector<int> indices);
    // Puts a row back at the place it was taken from (its former neighbours around it), balancing
    // from there on: what undoes deleteOperation.
    void restoreOperation(int index, const OperationRow &row);
    // Puts back every row of a book that was emptied, texts as they were, in order as they were.
    void restoreRows(std::vector<OperationRow> rows, bool ordered);
    [[nodiscard]] bool ordered() const { return m_ordered; }

    // The Julian day of each row's date and the signed amount of each row's operation, one per row,
    // as parseDate and signedAmount give them; Unconverted and NaN where the text does not convert.
    // Converted once and kept while the rows and the default locale stay as they are.
    static constexpr qint64 Unconverted = std::numeric_limits<qint64>::min();
    [[nodiscard]] const std::vector<qint64> &days() const;
    [[nodiscard]] const std::vector<double> &amounts() const;

    // The model of the window's list.
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void reorder(const std::vector<std::size_t> &order);
    [[nodiscard]] int insertionPosition(const QString &date) const;

    // The days and amounts of the rows: dropped when rows change, except where the change keeps
    // them itself.
    void convertValues() const;
    void dropValues() { m_valuesKept = false; }
    [[nodiscard]] bool valuesKept() const { return m_valuesKept && m_valuesLocale == QLocale(); }
    void keepValues(std::vector<qint64> days, std::vector<double> amounts);

    // Balances are written as text when a row is first asked for (most of a long book is never
    // shown): until then each is kept as its value, all in the locale they were computed under.
    // NaN where the row's text stands; empty when none waits. Inserts and deletes keep them in
    // step with the rows; a reorder writes them first.
    void writeBalance(std::size_t index) const;
    void writeBalances() const;
    // Ready to take values computed now: one slot per row, any values of other settings written.
    void preparePending();

    std::vector<OperationRow> m_rows;
    mutable std::vector<double> m_pendingBalances;
    QLocale m_pendingLocale;
    mutable std::vector<qint64> m_days;
    mutable std::vector<double> m_amounts;
    mutable bool m_valuesKept = false;
    mutable QLocale m_valuesLocale;
    // True while the rows are known to be in date order (not after rows were replaced unsorted).
    bool m_ordered = true;
};

} // namespace velmora::accountbook
