#pragma once
// The balance chart of the account book: a window that shows the running balance over time as a
// line, and the deposits and withdrawals of each month as bars, with the same figures as tables
// for those who do not read the chart (screen readers): one row per month, and one row per point of
// the line (each date's balance).
//
// It follows the book while it is open: every change of the book (rows inserted, removed, balances
// recomputed, a book opened) schedules one redraw, so that a burst of changes costs one. The
// charts are moved by keys: "+" and "-" zoom, the arrows scroll, Home or 0 shows everything again;
// the bars also by a scroll bar under them, and their axis says which months it shows of how many.
// The picture of both charts is saved as PNG or printed through the suite's printing layer.
//
// The charts take their colours from the window's palette (ChartColours), light or dark, and follow
// it when the desktop changes it; printing draws them in the light colours of paper. The window
// opens centred on the main window.
#include "BalanceHistory.h"
#include "ChartColours.h"

#include <QDateTime>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollBar;
class QPushButton;
class QTableView;
class QTableWidget;
class QTabWidget;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QLineSeries;
class QBarSeries;
class QBarSet;
class QDateTimeAxis;
class QValueAxis;
class QBarCategoryAxis;
QT_END_NAMESPACE

namespace velmora {
class FileDialogs;
class MessageBoxes;
class PrinterSelection;
class PrinterSystem;
} // namespace velmora

namespace velmora::accountbook {

class BalancePointsModel;
class ChartView;

class ChartWindow : public QWidget
{
    Q_OBJECT
public:
    struct Services
    {
        MessageBoxes &messages;
        FileDialogs &files;
        PrinterSelection &printerDialog;
        PrinterSystem &printers;
    };

    // bookTitle gives the book's file name (empty for an unnamed book) when a file or a print needs it.
    ChartWindow(const AccountBook &book, Services services, std::function<QString()> bookTitle,
                QWidget *owner);
    ~ChartWindow() override;

    // The figures shown, as last drawn.
    [[nodiscard]] const BalanceHistory &history() const { return m_history; }
    // Draws the book's figures now (the window otherwise does so once the event loop runs).
    void refresh();
    // How many times the figures were drawn.
    [[nodiscard]] int draws() const { return m_draws; }
    // The charts, as saved and printed.
    [[nodiscard]] QWidget *chartsPage() const { return m_chartsPage; }

    [[nodiscard]] QChartView *balanceView() const;
    [[nodiscard]] QChartView *monthsView() const;
    [[nodiscard]] QLineSeries *balanceSeries() const { return m_line; }
    [[nodiscard]] QBarSet *depositsSet() const { return m_deposits; }
    [[nodiscard]] QBarSet *withdrawalsSet() const { return m_withdrawals; }
    [[nodiscard]] QDateTimeAxis *dateAxis() const { return m_dateAxis; }
    [[nodiscard]] QBarCategoryAxis *monthAxis() const { return m_monthAxis; }
    // Moves the bars month by month; shown while some months are out of sight.
    [[nodiscard]] QScrollBar *monthsScrollBar() const { return m_monthsScroll; }
    [[nodiscard]] QTableWidget *table() const { return m_table; }
    // Every point of the balance line, one row per date.
    [[nodiscard]] QTableView *pointsTable() const { return m_pointsTable; }
    // The colours the charts are drawn in.
    [[nodiscard]] const ChartColours &colours() const { return m_colours; }
    [[nodiscard]] QTabWidget *tabs() const { return m_tabs; }
    [[nodiscard]] QLabel *emptyNote() const { return m_emptyNote; }

    // The picture of both charts, at their size on the screen.
    [[nodiscard]] QImage picture() const;

    void saveImageCommand();
    void printCommand();

    // The months the bar chart shows at first and after Home.
    static constexpr int MonthsShown = 8;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class ChartView;
    void schedule();
    void resetBalanceView();
    void resetMonthsView();
    // Moves the shown part of a chart: zoom (factor < 1 shows less), or scroll by a share of what
    // is shown (negative: to the left).
    void zoomBalance(double factor);
    void scrollBalance(double share);
    void zoomMonths(double factor);
    void scrollMonths(int months);
    void showMonths(int first, int last);
    // The axis title and the scroll bar after the shown months changed.
    void updateMonthsShown();
    void fillTable();
    void applyColours(const ChartColours &colours);
    void showError(const QString &text);

    const AccountBook &m_book;
    Services m_services;
    std::function<QString()> m_bookTitle;
    BalanceHistory m_history;
    bool m_pending = false;
    int m_draws = 0;

    QTabWidget *m_tabs;
    QWidget *m_chartsPage;
    ChartView *m_balanceView;
    ChartView *m_monthsView;
    QLabel *m_emptyNote;
    QTableWidget *m_table;
    BalancePointsModel *m_points;
    QTableView *m_pointsTable;
    QPushButton *m_bSaveImage;
    QPushButton *m_bPrint;
    QPushButton *m_bClose;

    QChart *m_balanceChart;
    QLineSeries *m_line;
    QDateTimeAxis *m_dateAxis;
    QValueAxis *m_balanceAxis;
    QChart *m_monthsChart;
    QBarSeries *m_bars;
    QBarSet *m_deposits;
    QBarSet *m_withdrawals;
    QBarCategoryAxis *m_monthAxis;
    QScrollBar *m_monthsScroll;
    QValueAxis *m_amountAxis;
    ChartColours m_colours;
    bool m_placed = false;

    // The shown part of each chart, and whether the user moved it (a redraw then keeps it).
    QDateTime m_shownFrom, m_shownTo;
    bool m_balanceMoved = false;
    int m_firstMonth = 0, m_lastMonth = -1;
    bool m_monthsMoved = false;
};

} // namespace velmora::accountbook
