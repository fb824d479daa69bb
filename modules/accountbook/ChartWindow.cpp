/*
 * Shows an account book's balance history in its own window with three tabs: a balance line chart
 * above monthly deposit and withdrawal bars, a table of months, and a table of balances by date.
 * Every change signal of the book goes to schedule, which folds a burst of changes into one
 * deferred refresh. refresh recomputes balanceHistory into m_history and refills all series, axes
 * and tables, keeping the range the user zoomed or scrolled to unless the book became empty.
 * ChartView turns keys into calls of the window's zoom, scroll and reset methods, which keep the
 * shown range in m_shownFrom/m_shownTo and m_firstMonth/m_lastMonth. Colours follow the palette,
 * and printing briefly switches to paper colours to render the charts.
 */
#include "ChartWindow.h"

#include "AtomicFile.h"
#include "BalancePointsModel.h"
#include "ExportPath.h"
#include "FileDialogs.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PrinterSelection.h"
#include "PrinterSystem.h"
#include "RegionalText.h"
#include "SuiteWidgets.h"
#include "Twips.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace velmora::accountbook {

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");
// One day in milliseconds, the unit of the date axis: 86,400,000.
constexpr qint64 DayMs = 24 * 3600 * 1000;
// How many pixels of a picture an inch of paper gets when printed.
constexpr double PrintScale = 3;

qint64 msOf(const QDate &date)
{
    // The x value of a point: local midnight of its date in milliseconds since the epoch, the unit
    // QDateTimeAxis works in.
    return date.startOfDay().toMSecsSinceEpoch();
}

QString monthCaption(const QDate &month)
{
    // Category labels of the month axis; showMonths later finds its range by these texts.
    return month.toString(QStringLiteral("MM/yyyy"));
}

// Axis labels in the user's regional number form, whole numbers once the values are large.
void setAmountRange(QValueAxis *axis, double low, double high)
{
    // A flat range, such as every balance being 0, is widened to -1..1 so the axis never has zero
    // span.
    if (high <= low) {
        low -= 1;
        high += 1;
    }
    // A little room above and below, so that no point lies on the chart's edge.
    const double room = (high - low) * 0.05;
    // The room is added only on sides away from zero, so a range starting at 0 keeps 0 as its
    // edge: 0..1000 becomes 0..1050 before applyNiceNumbers rounds it.
    axis->setRange(low < 0 ? low - room : low, high > 0 ? high + room : high);
    axis->applyNiceNumbers();
    // Decided on the rounded span: 20 or more shows whole numbers, less shows two decimals.
    axis->setLabelFormat(axis->max() - axis->min() >= 20 ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
}

} // namespace

// A chart view that moves its chart by keys.
class ChartView final : public QChartView
{
public:
    // balance picks which of the window's methods the keys call: the line chart's or the month
    // bars'.
    ChartView(QChart *chart, ChartWindow &window, bool balance)
        : QChartView(chart), m_window(window), m_balance(balance)
    {
        setFocusPolicy(Qt::StrongFocus);
        setRenderHint(QPainter::Antialiasing);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // A factor below 1 shows less (zooms in); 0.5 halves the shown span, 2 doubles it.
        const auto zoom = [this](double factor) {
            m_balance ? m_window.zoomBalance(factor) : m_window.zoomMonths(factor);
        };
        const auto scroll = [this](int direction) {
            // The line moves by a tenth of its shown span per press, the bars by one whole month.
            m_balance ? m_window.scrollBalance(0.1 * direction) : m_window.scrollMonths(direction);
        };
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoom(0.5);
            break;
        case Qt::Key_Minus:
            zoom(2);
            break;
        case Qt::Key_Left:
            scroll(-1);
            break;
        case Qt::Key_Right:
            scroll(1);
            break;
        case Qt::Key_Home:
        case Qt::Key_0:
            m_balance ? m_window.resetBalanceView() : m_window.resetMonthsView();
            break;
        // Other keys go to the base view and are not accepted here.
        default:
            QChartView::keyPressEvent(event);
            return;
        }
        event->accept();
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QChartView::focusInEvent(event);
        // Repainted so that the focus frame drawn in drawForeground appears or disappears at once.
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QChartView::focusOutEvent(event);
        viewport()->update();
    }
    // The focused chart shows a frame, as any control that takes keys does.
    void drawForeground(QPainter *painter, const QRectF &rect) override
    {
        QChartView::drawForeground(painter, rect);
        if (!hasFocus())
            return;
        painter->save();
        // The frame is drawn in viewport pixels, not scene coordinates; the adjusted rectangle
        // keeps the 2-pixel pen inside the view.
        painter->resetTransform();
        QPen pen(palette().color(QPalette::Highlight));
        pen.setWidth(2);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(viewport()->rect().adjusted(1, 1, -2, -2));
        painter->restore();
    }

private:
    ChartWindow &m_window;
    bool m_balance;
};

ChartWindow::ChartWindow(const AccountBook &book, Services services, std::function<QString()> bookTitle,
                         QWidget *owner)
    : QWidget(owner, Qt::Window), m_book(book), m_services(services), m_bookTitle(std::move(bookTitle))
{
    setObjectName(QStringLiteral("ChartWindow"));
    setWindowTitle(QStringLiteral("Graphique du solde"));
    setAccessibleName(windowTitle());

    // The balance over time.
    m_line = new QLineSeries;
    m_line->setName(QStringLiteral("Solde"));
    m_balanceChart = new QChart;
    m_balanceChart->setTitle(QStringLiteral("Solde au fil du temps"));
    m_balanceChart->addSeries(m_line);
    m_balanceChart->legend()->hide();
    // Axis labels use the default locale's number form.
    m_balanceChart->setLocalizeNumbers(true);
    m_balanceChart->setLocale(QLocale());
    m_dateAxis = new QDateTimeAxis;
    m_dateAxis->setFormat(DateFormat);
    m_dateAxis->setTickCount(5);
    m_balanceAxis = new QValueAxis;
    m_balanceChart->addAxis(m_dateAxis, Qt::AlignBottom);
    m_balanceChart->addAxis(m_balanceAxis, Qt::AlignLeft);
    // Each axis is added to the chart before the series is attached to it, as Qt Charts requires.
    m_line->attachAxis(m_dateAxis);
    m_line->attachAxis(m_balanceAxis);

    // Deposits and withdrawals per month.
    m_deposits = new QBarSet(QStringLiteral("Dépôts"));
    m_withdrawals = new QBarSet(QStringLiteral("Retraits"));
    m_bars = new QBarSeries;
    m_bars->append(m_deposits);
    m_bars->append(m_withdrawals);
    m_monthsChart = new QChart;
    m_monthsChart->setTitle(QStringLiteral("Dépôts et retraits par mois"));
    m_monthsChart->addSeries(m_bars);
    m_monthsChart->legend()->setAlignment(Qt::AlignRight);
    m_monthsChart->setLocalizeNumbers(true);
    m_monthsChart->setLocale(QLocale());
    m_monthAxis = new QBarCategoryAxis;
    m_amountAxis = new QValueAxis;
    m_monthsChart->addAxis(m_monthAxis, Qt::AlignBottom);
    m_monthsChart->addAxis(m_amountAxis, Qt::AlignLeft);
    m_bars->attachAxis(m_monthAxis);
    m_bars->attachAxis(m_amountAxis);
    // Both charts share square corners, small margins and the window's font, bold for titles; this
    // runs after all axes are added so chart->axes() lists them.
    for (QChart *chart : {m_balanceChart, m_monthsChart}) {
        chart->setBackgroundRoundness(0);
        chart->setMargins(QMargins(scaledPixels(4), scaledPixels(4), scaledPixels(4), scaledPixels(4)));
        QFont title = font();
        title.setBold(true);
        chart->setTitleFont(title);
        for (QAbstractAxis *axis : chart->axes()) {
            axis->setLabelsFont(font());
            axis->setTitleFont(font());
        }
        chart->legend()->setFont(font());
    }

    m_chartsPage = new QWidget;
    m_chartsPage->setObjectName(QStringLiteral("chartsPage"));
    m_emptyNote = new QLabel(QStringLiteral("Le carnet de comptes ne contient aucune opération : "
                                            "les graphiques sont vides."),
                             m_chartsPage);
    m_emptyNote->setObjectName(QStringLiteral("lEmptyNote"));
    m_emptyNote->setWordWrap(true);
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_balanceView = new ChartView(m_balanceChart, *this, true);
    m_balanceView->setObjectName(QStringLiteral("cvBalance"));
    m_balanceView->setAccessibleName(QStringLiteral("Solde au fil du temps"));
    m_balanceView->setAccessibleDescription(
        QStringLiteral("+ et - agrandissent et réduisent, les flèches font défiler, Origine montre tout."));
    m_monthsView = new ChartView(m_monthsChart, *this, false);
    m_monthsView->setObjectName(QStringLiteral("cvMonths"));
    m_monthsView->setAccessibleName(QStringLiteral("Dépôts et retraits par mois"));
    m_monthsView->setAccessibleDescription(m_balanceView->accessibleDescription());
    auto *chartsLayout = new QVBoxLayout(m_chartsPage);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    // The note sits above both charts and refresh shows it only when the history has no points.
    chartsLayout->addWidget(m_emptyNote);
    chartsLayout->addWidget(m_balanceView, 1);
    chartsLayout->addWidget(m_monthsView, 1);
    m_monthsScroll = new QScrollBar(Qt::Horizontal);
    m_monthsScroll->setObjectName(QStringLiteral("sbMonths"));
    m_monthsScroll->setAccessibleName(QStringLiteral("Mois affichés"));
    m_monthsScroll->setFocusPolicy(Qt::NoFocus); // the arrows of the chart itself move it by keys
    m_monthsScroll->hide();
    chartsLayout->addWidget(m_monthsScroll);
    // The scroll bar's value is the first month shown; dragging keeps the number of months shown:
    // 10..21 moved to 5 becomes 5..16. An unchanged value causes no redraw.
    connect(m_monthsScroll, &QScrollBar::valueChanged, this, [this](int first) {
        if (first == m_firstMonth)
            return;
        showMonths(first, first + (m_lastMonth - m_firstMonth));
        m_monthsMoved = true;
    });

    m_table = new QTableWidget(0, 4);
    m_table->setObjectName(QStringLiteral("tMonths"));
    m_table->setAccessibleName(QStringLiteral("Dépôts, retraits et solde par mois"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Mois"), QStringLiteral("Dépôts"),
                                        QStringLiteral("Retraits"), QStringLiteral("Solde en fin de mois")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table instead of moving from cell to cell.
    m_table->setTabKeyNavigation(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    // Every point of the line, for those who cannot follow the line itself.
    m_points = new BalancePointsModel(this);
    m_pointsTable = new QTableView;
    m_pointsTable->setObjectName(QStringLiteral("tBalances"));
    m_pointsTable->setAccessibleName(QStringLiteral("Solde à chaque date"));
    m_pointsTable->setModel(m_points);
    m_pointsTable->verticalHeader()->hide();
    m_pointsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pointsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pointsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pointsTable->setTabKeyNavigation(false);
    m_pointsTable->setWordWrap(false);
    m_pointsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setAccessibleName(QStringLiteral("Vues"));
    m_tabs->addTab(m_chartsPage, QStringLiteral("&Graphique"));
    m_tabs->addTab(m_table, QStringLiteral("&Tableau"));
    m_tabs->addTab(m_pointsTable, QStringLiteral("Solde par &date"));

    m_bSaveImage = new QPushButton(QStringLiteral("&Enregistrer l'image..."));
    m_bSaveImage->setObjectName(QStringLiteral("bSaveImage"));
    m_bSaveImage->setAccessibleName(QStringLiteral("Enregistrer l'image..."));
    m_bPrint = new QPushButton(QStringLiteral("&Imprimer..."));
    m_bPrint->setObjectName(QStringLiteral("bPrint"));
    m_bPrint->setAccessibleName(QStringLiteral("Imprimer..."));
    m_bClose = new QPushButton(QStringLiteral("&Fermer"));
    m_bClose->setObjectName(QStringLiteral("bClose"));
    m_bClose->setAccessibleName(QStringLiteral("Fermer"));
    for (QPushButton *button : {m_bSaveImage, m_bPrint, m_bClose}) {
        // Not auto-default, so Enter in the window presses none of them.
        button->setAutoDefault(false);
        button->setMinimumHeight(twips(345));
        // Widths and heights come in twips, turned into pixels, never narrower than the button's
        // own text needs.
        button->setMinimumWidth(std::max(twips(1215), button->sizeHint().width()));
    }
    connect(m_bSaveImage, &QPushButton::clicked, this, &ChartWindow::saveImageCommand);
    connect(m_bPrint, &QPushButton::clicked, this, &ChartWindow::printCommand);
    connect(m_bClose, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window from any of its widgets.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    escape->setContext(Qt::WindowShortcut);

    auto *separator = new SeparatorLine(this);
    separator->setObjectName(QStringLiteral("iSeparator"));
    separator->setFixedHeight(std::max(2, twips(30)));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_bSaveImage);
    buttons->addWidget(m_bPrint);
    buttons->addStretch(1);
    buttons->addWidget(m_bClose);

    const int margin = twips(120);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, margin, 0, margin);
    layout->setSpacing(twips(90));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(margin, 0, margin, 0);
    body->addWidget(m_tabs, 1);
    layout->addLayout(body, 1);
    layout->addWidget(separator);
    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(margin, 0, margin, 0);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);

    // As large as the main window, which the suite sizes to fit the screen at every desktop font.
    // Never below what its layout needs, which it would grow to when shown, away from its centre.
    resize((owner ? owner->size() : twipsSize(9510, 6540)).expandedTo(minimumSizeHint()));
    // Centred on the main window, inside the free area of its screen, where the desktop lets a
    // program place its windows.
    if (QWidget *main = owner ? owner->window() : nullptr) {
        // move() places the window's frame, which is not there before it is first shown: the main
        // window's frame stands for it.
        const QPoint frameOffset = main->geometry().topLeft() - main->frameGeometry().topLeft();
        // The window's future frame size, assuming its frame is as thick as the main window's.
        const QSize frameSize = size() + main->frameGeometry().size() - main->size();
        QPoint topLeft = main->geometry().center() - rect().center() - frameOffset;
        if (const QScreen *screen = main->screen()) {
            const QRect area = screen->availableGeometry();
            // Clamped so the whole frame lies in the available area; when the window is larger
            // than that area, std::max runs last and the left or top edge stays visible.
            topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - frameSize.width())));
            topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - frameSize.height())));
        }
        move(topLeft);
    }

    // Every kind of book change leads to the same full recomputation, coalesced by schedule.
    connect(&m_book, &QAbstractItemModel::modelReset, this, &ChartWindow::schedule);
    connect(&m_book, &QAbstractItemModel::layoutChanged, this, &ChartWindow::schedule);
    connect(&m_book, &QAbstractItemModel::rowsInserted, this, &ChartWindow::schedule);
    connect(&m_book, &QAbstractItemModel::rowsRemoved, this, &ChartWindow::schedule);
    connect(&m_book, &QAbstractItemModel::rowsMoved, this, &ChartWindow::schedule);
    connect(&m_book, &QAbstractItemModel::dataChanged, this, &ChartWindow::schedule);
    // Colours are applied before the first refresh, so the charts are never drawn in the default
    // theme.
    applyColours(ChartColours::fromPalette(palette()));
    refresh();
}

ChartWindow::~ChartWindow() = default;

QChartView *ChartWindow::balanceView() const
{
    return m_balanceView;
}

QChartView *ChartWindow::monthsView() const
{
    return m_monthsView;
}

void ChartWindow::schedule()
{
    // While a refresh is pending, further signals add nothing: a burst of changes leads to one
    // refresh.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is checked again because showEvent may already have refreshed and cleared it
        // before the timer ran.
        if (m_pending)
            refresh();
    });
}

void ChartWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A pending refresh is done at once when shown, before the first paint, instead of waiting for
    // the timer.
    if (m_pending)
        refresh();
}

void ChartWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new desktop theme (light to dark) or a palette set on the window.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyColours(ChartColours::fromPalette(palette()));
}

void ChartWindow::applyColours(const ChartColours &colours)
{
    // Kept so printCommand can put the screen colours back after rendering in paper colours.
    m_colours = colours;
    // The view's own background shows round the chart's panel: both in the panel's colour.
    for (QChartView *view :
         {static_cast<QChartView *>(m_balanceView), static_cast<QChartView *>(m_monthsView)})
        view->setBackgroundBrush(colours.panel);
    for (QChart *chart : {m_balanceChart, m_monthsChart}) {
        chart->setBackgroundBrush(colours.panel);
        chart->setBackgroundPen(QPen(colours.panel));
        chart->setTitleBrush(colours.text);
        chart->legend()->setLabelColor(colours.text);
        chart->legend()->setBorderColor(colours.grid);
        for (QAbstractAxis *axis : chart->axes()) {
            axis->setLabelsColor(colours.text);
            axis->setTitleBrush(colours.text);
            axis->setLinePenColor(colours.axis);
            axis->setGridLineColor(colours.grid);
            axis->setMinorGridLineColor(colours.grid);
        }
    }
    QPen line = m_line->pen();
    line.setColor(colours.line);
    // At least 2 pixels wide, more at higher scaling.
    line.setWidthF(std::max(2.0, double(scaledPixels(2))));
    m_line->setPen(line);
    // The brush fills the point markers in the line's colour.
    m_line->setBrush(colours.line);
    m_deposits->setColor(colours.deposits);
    m_deposits->setBorderColor(colours.deposits);
    m_withdrawals->setColor(colours.withdrawals);
    m_withdrawals->setBorderColor(colours.withdrawals);
}

void ChartWindow::refresh()
{
    // Cleared first, so a timer queued earlier finds nothing to do.
    m_pending = false;
    ++m_draws;
    m_history = balanceHistory(m_book);

    QList<QPointF> points;
    points.reserve(qsizetype(m_history.points.size()));
    // low and high start at 0 so the axis always includes zero: balances from 100 to 500 give an
    // axis from 0 to 525 before rounding.
    double low = 0, high = 0;
    for (const BalancePoint &point : m_history.points) {
        points.append(QPointF(double(msOf(point.date)), point.balance));
        low = std::min(low, point.balance);
        high = std::max(high, point.balance);
    }
    m_line->replace(points);
    // Point markers only for 60 points or fewer; more would crowd the line.
    m_line->setPointsVisible(points.size() <= 60);
    setAmountRange(m_balanceAxis, low, high);
    m_points->setPoints(m_history.points);

    QList<qreal> deposits, withdrawals;
    QStringList months;
    deposits.reserve(qsizetype(m_history.months.size()));
    withdrawals.reserve(qsizetype(m_history.months.size()));
    double most = 0;
    for (const MonthFigures &month : m_history.months) {
        deposits.append(month.deposits);
        withdrawals.append(month.withdrawals);
        months.append(monthCaption(month.month));
        most = std::max({most, month.deposits, month.withdrawals});
    }
    // All old values and categories are removed before the new ones are appended, keeping sets and
    // categories the same length and order.
    m_deposits->remove(0, m_deposits->count());
    m_withdrawals->remove(0, m_withdrawals->count());
    m_monthAxis->clear();
    m_monthAxis->append(months);
    m_deposits->append(deposits);
    m_withdrawals->append(withdrawals);
    // The bars always start at 0 and reach the largest monthly deposit or withdrawal.
    setAmountRange(m_amountAxis, 0, most);

    const bool empty = m_history.points.empty();
    m_emptyNote->setVisible(empty);

    // A range the user moved is kept across refreshes; an emptied book always goes back to the
    // default view.
    if (!m_balanceMoved || empty)
        resetBalanceView();
    else
        m_dateAxis->setRange(m_shownFrom, m_shownTo);
    if (!m_monthsMoved || empty)
        resetMonthsView();
    else
        showMonths(m_firstMonth, m_lastMonth);
    fillTable();
}

void ChartWindow::resetBalanceView()
{
    m_balanceMoved = false;
    // With no points the axis shows the current calendar month.
    if (m_history.points.empty()) {
        const QDate today = QDate::currentDate();
        m_shownFrom = QDate(today.year(), today.month(), 1).startOfDay();
        m_shownTo = m_shownFrom.addMonths(1);
    } else {
        m_shownFrom = m_history.points.front().date.startOfDay();
        m_shownTo = m_history.points.back().date.startOfDay();
        // A single date, or all points on one day, would give a zero range: it is widened by a day
        // on each side.
        if (m_shownTo <= m_shownFrom) {
            m_shownFrom = m_shownFrom.addDays(-1);
            m_shownTo = m_shownTo.addDays(1);
        }
    }
    m_dateAxis->setRange(m_shownFrom, m_shownTo);
}

void ChartWindow::zoomBalance(double factor)
{
    if (m_history.points.empty())
        return;
    const qint64 from = m_shownFrom.toMSecsSinceEpoch();
    const qint64 to = m_shownTo.toMSecsSinceEpoch();
    const qint64 first = msOf(m_history.points.front().date);
    const qint64 last = msOf(m_history.points.back().date);
    const double middle = (double(from) + double(to)) / 2;
    // Never less than two days, never more than everything.
    double half = std::max(double(DayMs), (double(to) - double(from)) * factor / 2);
    const double whole = std::max(double(last - first), 2.0 * DayMs);
    // A span as wide as the history, or wider, returns to the view of everything and clears the
    // moved flag.
    if (2 * half >= whole) {
        resetBalanceView();
        return;
    }
    double start = middle - half;
    double end = middle + half;
    // A window past either end is shifted back inside, keeping its width: days 0..20 zoomed by 2
    // over a 100-day history give -20..40, shifted to 0..60.
    if (start < double(first)) {
        end += double(first) - start;
        start = double(first);
    }
    if (end > double(last)) {
        start -= end - double(last);
        end = double(last);
    }
    m_shownFrom = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(start)));
    m_shownTo = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(end)));
    m_balanceMoved = true;
    m_dateAxis->setRange(m_shownFrom, m_shownTo);
}

void ChartWindow::scrollBalance(double share)
{
    if (m_history.points.empty())
        return;
    const qint64 from = m_shownFrom.toMSecsSinceEpoch();
    const qint64 to = m_shownTo.toMSecsSinceEpoch();
    // The limits include the current range, so a range already wider than the data is never pulled
    // further in.
    const qint64 first = std::min(from, msOf(m_history.points.front().date));
    const qint64 last = std::max(to, msOf(m_history.points.back().date));
    qint64 step = qint64(std::llround(double(to - from) * share));
    // The step is held between moving back to the first point and forward to the last: 30 days
    // shown with share 0.1 step 3 days; at the last point the step becomes 0 and nothing changes.
    step = std::clamp(step, first - from, last - to);
    if (step == 0)
        return;
    m_shownFrom = QDateTime::fromMSecsSinceEpoch(from + step);
    m_shownTo = QDateTime::fromMSecsSinceEpoch(to + step);
    m_balanceMoved = true;
    m_dateAxis->setRange(m_shownFrom, m_shownTo);
}

void ChartWindow::showMonths(int first, int last)
{
    const int count = int(m_history.months.size());
    // No months: first 0 and last -1, so the count shown is 0 and updateMonthsShown hides the
    // scroll bar.
    if (count == 0) {
        m_firstMonth = 0;
        m_lastMonth = -1;
        updateMonthsShown();
        return;
    }
    // last is clamped first and first within 0..last, so the negative first that resetMonthsView
    // passes when there are fewer than MonthsShown months becomes 0.
    last = std::clamp(last, 0, count - 1);
    first = std::clamp(first, 0, last);
    m_firstMonth = first;
    m_lastMonth = last;
    // The category axis is given its range by the label texts of the first and last month.
    m_monthAxis->setRange(m_monthAxis->at(first), m_monthAxis->at(last));
    updateMonthsShown();
}

void ChartWindow::updateMonthsShown()
{
    const int count = int(m_history.months.size());
    const int shown = m_lastMonth - m_firstMonth + 1;
    m_monthAxis->setTitleText(shownMonthsText(m_history.months, m_firstMonth, m_lastMonth));
    m_monthAxis->setTitleVisible(count > 0);
    // Signals are blocked so that setting the value does not reach the valueChanged handler and
    // redraw the months again.
    const QSignalBlocker quiet(m_monthsScroll);
    // With 30 months and 12 shown the bar runs from 0 to 18, a page being the months shown.
    m_monthsScroll->setRange(0, std::max(0, count - shown));
    m_monthsScroll->setPageStep(std::max(1, shown));
    m_monthsScroll->setValue(m_firstMonth);
    // The bar appears only when some months are hidden.
    m_monthsScroll->setVisible(count > 0 && shown < count);
}

void ChartWindow::resetMonthsView()
{
    m_monthsMoved = false;
    const int count = int(m_history.months.size());
    showMonths(count - MonthsShown, count - 1);
}

void ChartWindow::zoomMonths(double factor)
{
    const int count = int(m_history.months.size());
    if (count == 0)
        return;
    const int shown = m_lastMonth - m_firstMonth + 1;
    // The new count is rounded and held between 1 and all months: 3 months shown with factor 2
    // gives 6.
    const int wanted = std::clamp(int(std::lround(shown * factor)), 1, count);
    if (wanted == shown)
        return;
    // Around the last month shown, the recent months being the ones read most.
    showMonths(m_lastMonth - wanted + 1, m_lastMonth + std::max(0, wanted - (m_lastMonth + 1)));
    m_monthsMoved = true;
}

void ChartWindow::scrollMonths(int months)
{
    const int count = int(m_history.months.size());
    const int shown = m_lastMonth - m_firstMonth + 1;
    // first is held between 0 and the last start that still shows the same number of months.
    const int first = std::clamp(m_firstMonth + months, 0, std::max(0, count - shown));
    if (count == 0 || first == m_firstMonth)
        return;
    showMonths(first, first + shown - 1);
    m_monthsMoved = true;
}

void ChartWindow::fillTable()
{
    // Month names come from the default locale, in full with the year.
    const QLocale locale;
    // Setting the row count drops rows beyond the new count; every remaining cell is replaced with
    // a new item owned by the table.
    m_table->setRowCount(int(m_history.months.size()));
    int row = 0;
    for (const MonthFigures &month : m_history.months) {
        const QString texts[] = {locale.toString(month.month, QStringLiteral("MMMM yyyy")),
                                 numberText(month.deposits), numberText(month.withdrawals),
                                 numberText(month.balance)};
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            // Only the three amount columns are right-aligned.
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        }
        ++row;
    }
}

QImage ChartWindow::picture() const
{
    // Grabs the charts page as it is on screen, with the empty note and the month scroll bar when
    // they are visible.
    return m_chartsPage->grab().toImage();
}

void ChartWindow::showError(const QString &text)
{
    m_services.messages.show(this, {text, ProgramTitle, MessageIcon::Error, MessageButtons::Ok, MessageAnswer::Ok});
}

void ChartWindow::saveImageCommand()
{
    // No path means the user cancelled, and nothing is written.
    const std::optional<QString> path = askExportPath(
        this, m_services.files, m_services.messages,
        {QStringLiteral("Enregistrer l'image"), QStringLiteral("Images PNG (*.png)|*.png"), m_bookTitle(),
         QStringLiteral("Graphique du solde"), QStringLiteral("png")});
    if (!path)
        return;
    // The PNG is encoded in memory first, so a failing encoder never touches the file; only
    // complete bytes are written atomically.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    QString reason;
    bool written = writer.write(picture());
    if (!written)
        reason = writer.errorString();
    else
        written = writeFileAtomically(*path, bytes, &reason);
    if (written)
        return;
    // The reason from the encoder or from the file write follows the fixed message.
    showError(QStringLiteral("Erreur :\r\n\r\nUne erreur s'est produite lors de l'enregistrement de l'image.\r\n\r\n") +
              reason);
}

void ChartWindow::printCommand()
{
    // No printer means no print job was started, and nothing happens.
    std::unique_ptr<Printer> printer = startPrintJob(this, m_services.printerDialog, m_services.printers);
    if (!printer)
        return;
    const QString title = m_bookTitle();
    const QString heading = QStringLiteral("Graphique du solde - Carnet de comptes Velmora : ") +
                            (title.isEmpty() ? QStringLiteral("Sans nom") : title);
    // The server's job list names what is printing.
    printer->setTitle(heading);
    printer->setFontSize(10);
    printer->print(heading + QStringLiteral("\r\n\r\n"));
    // The charts drawn anew at a finer grain than the screen's, for paper: dark on white, whatever
    // the desktop's theme.
    const QSize size = m_chartsPage->size();
    // The page is drawn at three pixels per screen pixel: an 800x600 page gives a 2400x1800 image,
    // which the pixel ratio lets the widgets draw at their usual size.
    QImage image(size * PrintScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(PrintScale);
    image.fill(Qt::white);
    {
        QPalette paper = palette();
        paper.setColor(QPalette::Window, Qt::white);
        paper.setColor(QPalette::WindowText, Qt::black);
        // The screen colours are saved, the paper colours applied only for rendering, then put
        // back, so the window on screen keeps its theme.
        const ChartColours onScreen = m_colours;
        applyColours(ChartColours::fromPalette(paper));
        QPainter painter(&image);
        m_chartsPage->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        applyColours(onScreen);
    }
    // The ratio is set back to 1 before the image is handed to the printer.
    image.setDevicePixelRatio(1);
    // The picture gets the full printable width and the height left below the heading.
    printer->drawPicture(image, printer->printableWidth(), printer->printableHeight() - printer->currentY());
    // endDocument returning false leads to the failure report; otherwise a notice is reported.
    if (!printer->endDocument())
        reportPrintFailure(this, m_services.messages, *printer);
    else
        reportPrintNotice(this, m_services.messages, *printer);
}

} // namespace velmora::accountbook
